#pragma once
// How an implemented procedure is filed: its index in the names data and its
// address. Each area of the library lists the procedures it implements; every
// other name answers its not-implemented stub.
#include <cstddef>
#include <span>

#include "imaging/imaging_procs.h"
#include "names.h"

namespace qvi {

struct ProcAddress {
    size_t index;
    void* address;
};

// `Proc` is the procedure's calling convention from imaging_procs.h, so an
// implementation whose signature differs does not compile.
template <class Proc>
ProcAddress Implements(size_t index, Proc proc) {
    return {index, reinterpret_cast<void*>(proc)};
}

std::span<const ProcAddress> ContainerProcs();
std::span<const ProcAddress> ErrorProcs();
std::span<const ProcAddress> StringProcs();
std::span<const ProcAddress> MemoryProcs();
std::span<const ProcAddress> SharedBufferProcs();
// The graphic tree: graphics, groups, metadata, dictionaries, the colour
// engine's options (graphics.cpp and friends).
std::span<const ProcAddress> GraphicProcs();
std::span<const ProcAddress> DictionaryProcs();
std::span<const ProcAddress> ColorEngineProcs();
// Images, image lists, colour spaces, ports and render options, and the
// playback of graphics (images.cpp, ports.cpp, playback.cpp and friends).
std::span<const ProcAddress> ImageProcs();
std::span<const ProcAddress> PortProcs();

// The not-implemented stub of procedure `index`: a distinct function per name.
void* StubAddress(size_t index);

// The address procedure `index` answers: its implementation or its stub.
void* ProcAddressAt(size_t index);

} // namespace qvi
