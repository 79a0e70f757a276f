// Placeholder spans until the graphic tree and the ports land; each area
// replaces its own line when it files its procedures.
#include "procs.h"

namespace qvi {
std::span<const ProcAddress> GraphicProcs() { return {}; }
std::span<const ProcAddress> DictionaryProcs() { return {}; }
std::span<const ProcAddress> ColorEngineProcs() { return {}; }
std::span<const ProcAddress> ImageProcs() { return {}; }
std::span<const ProcAddress> PortProcs() { return {}; }
} // namespace qvi
