// The procedures the stand-in does not implement yet. Each name has its own
// stub, so a wrong call says which procedure it reached: the stub answers a
// new error object "not implemented: <long name>" (its one count passes to
// the caller). It never pretends to succeed.
//
// A stub is called through the procedure's own calling convention. Callers of
// a procedure that answers an error get that error; callers of a procedure
// that answers something else read the error's address where they expect
// their result (a nonzero value), and output arguments are left as the caller
// preset them (nil).
#include <array>
#include <string>
#include <utility>

#include "errors.h"
#include "procs.h"

namespace qvi {
namespace {

template <size_t Index>
TYVErrorPtr NotImplemented() {
    return NewCoreError(kNotImplemented, std::string("not implemented: ") + kProcNames[Index].longName);
}

using StubProc = TYVErrorPtr (*)();

constexpr auto kStubs = []<size_t... Index>(std::index_sequence<Index...>) {
    return std::array<StubProc, kProcCount>{&NotImplemented<Index>...};
}(std::make_index_sequence<kProcCount>{});

} // namespace

void* StubAddress(size_t index) { return reinterpret_cast<void*>(kStubs[index]); }

} // namespace qvi
