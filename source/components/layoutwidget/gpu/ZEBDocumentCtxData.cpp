/*
 * Gives a document a number drawn from a process-wide counter when it is first asked for, and
 * keeps a list of values in the order they were appended.
 */
#include "gpu/ZEBDocumentCtxData.h"

#include <stdexcept>

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"

QV_REGISTER_IMPLEMENTATION(ZEBDocumentCtxData, kZEBDocumentCtxDataImpl)

namespace {

// Changed only by atomic increment: two documents never share an ID, also
// when they ask from different threads.
std::atomic<uint32> gContextCounter{0};

} // namespace

ZEBDocumentCtxData::ZEBDocumentCtxData(IZQUnknown* boss) : CZQUnknown(boss) {}
ZEBDocumentCtxData::~ZEBDocumentCtxData() = default;

uint32 ZEBDocumentCtxData::GetContextID() {
    // 0 marks an unassigned ID, hence the + 1: the first document to ask gets 1, and its later
    // calls repeat it.
    if (fContextID == 0) fContextID = gContextCounter.fetch_add(1) + 1;
    return fContextID;
}

uintptr_t ZEBDocumentCtxData::GetFirstValue() {
    if (fValues.empty()) {
        QV_ASSERT_FAIL("ZEBDocumentCtxData::GetFirstValue on an empty list");
        // A caller cannot tell this 0 from a stored 0.
        return 0;
    }
    return fValues.front();
}

void ZEBDocumentCtxData::AppendValue(uintptr_t value) {
    if (fValues.size() >= fValues.max_size()) throw std::length_error("list too long");
    fValues.push_back(value);
}

uint32 ZEBDocumentCtxData::LastContextIDForTesting() { return gContextCounter.load(); }
