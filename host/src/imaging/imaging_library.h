#pragma once
// The stand-in imaging library, loaded once from beside libqvhost.

namespace qvh::imaging {

// A symbol of the loaded imaging library; nil when the library could not be
// loaded (reported once, on the first call) or lacks the symbol.
void* LibrarySymbol(const char* name);

} // namespace qvh::imaging
