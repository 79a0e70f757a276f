#pragma once
// The GPU context data of a document (on the document's boss): the context
// ID that a compositor made for a window of the document is given, unique in
// the process, and a list of values for callers outside this plug-in.
#include <cstdint>

#include "public/ids/LayoutUIInterfaceIDs.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class IZEBDocumentCtxData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IZEBDOCUMENTCTXDATA;
    // The document's context ID: assigned on the first call (1 for the first
    // document of the process to ask, then 2, ...), the same afterwards.
    virtual uint32 GetContextID() = 0;
    // The first value of the list; the list must not be empty.
    virtual uintptr_t GetFirstValue() = 0;
    // Appends a value (not owned); a list at its maximum length raises
    // std::length_error "list too long".
    virtual void AppendValue(uintptr_t value) = 0;
};
