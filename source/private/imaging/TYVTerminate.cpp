#include "private/imaging/TYVTerminate.h"

namespace TYV_NT_MT {

namespace {
// Constant-initialised, so nodes of any source file can push during static initialisation.
constinit LazyTerminateList gTerminateList;
} // namespace

LazyTerminateList& TYVTerminateList() { return gTerminateList; }

LazyTerminate::LazyTerminate(int32_t level, LazyTerminateList& list) : fOwner(&list), fLevel(level) {
    fNext = list.head;
    if (fNext) fNext->fPrevious = this;
    list.head = this;
    ++list.count;
}

LazyTerminate::~LazyTerminate() {
    if (fPrevious) fPrevious->fNext = fNext;
    else if (fOwner->head == this) fOwner->head = fNext;
    if (fNext) fNext->fPrevious = fPrevious;
    --fOwner->count;
}

} // namespace TYV_NT_MT
