#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// IID_IDOCUMENTSTATUS on the document boss: the document's status as window titles show
// it: converted from an older file, read-only, saved with plug-ins that are
// missing now, modified.
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_IDOCUMENTSTATUS{43790};

class IDocumentStatus : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDOCUMENTSTATUS;

    // Whether the document's status marks apply in every feature set
    // (callers of the limited feature sets 0x02 and 0xFF show marks only when
    // this answers true). True unless the host set it otherwise.
    virtual bool16 GetStatusMarksApply() const = 0;
    virtual bool16 IsConverted() const = 0;
    virtual bool16 IsReadOnly() const = 0;
    // As the document answers them (IDocument).
    virtual bool16 HasMissingPlugIns() const = 0;
    virtual bool16 IsModified() const = 0;

    // Host side: the opener records how it opened the document (converted and
    // read-only are false, marks apply, until it does).
    virtual void SetStatusMarksApply(bool16 apply) = 0;
    virtual void SetConverted(bool16 converted) = 0;
    virtual void SetReadOnly(bool16 readOnly) = 0;
};

// Host-chosen number of the documents area.
constexpr ImplementationID kDocumentStatusImpl{0xF01E01};
QVHOST_PUBLIC_END
