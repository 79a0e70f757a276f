#pragma once
// IZEBDocumentCtxData on a document's boss (see the interface).
#include <atomic>
#include <list>

#include "public/interfaces/IZEBDocumentCtxData.h"
#include "runtime/alloc.h"

class ZEBDocumentCtxData : public CZQUnknown<IZEBDocumentCtxData>, public qvh::HostAllocated {
public:
    explicit ZEBDocumentCtxData(IZQUnknown* boss);
    ~ZEBDocumentCtxData() override;

    uint32 GetContextID() override;
    uintptr_t GetFirstValue() override;
    void AppendValue(uintptr_t value) override;

    // The process-wide counter the IDs come from (0 at load; tests only).
    static uint32 LastContextIDForTesting();

private:
    uint32 fContextID = 0;   // 0: not assigned yet
    std::list<uintptr_t> fValues;
};
