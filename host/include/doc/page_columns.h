#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The column settings of a page (IID_IPAGECOLUMNS on every page): the gutter
// between its columns, in points. A page made without one has
// kDefaultColumnGutter; the file's page key "gutter" (0 to kMaxColumnGutter)
// sets it, and a file keeps it when it is not the default. Undoable as every
// change of a document.
#include "om/unknown.h"
#include "runtime/geometry.h"

// Host-chosen.
constexpr ZQIID IID_IPAGECOLUMNS{0xF19010};
constexpr ImplementationID kPageColumnsImpl{0xF19011};

constexpr ZQReal kDefaultColumnGutter = 12;
constexpr ZQReal kMaxColumnGutter = 1440;

class IPageColumns : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPAGECOLUMNS;
    virtual ZQReal GetGutter() const = 0;
    // Kept within 0 and kMaxColumnGutter; a value that is no number is refused.
    virtual void SetGutter(ZQReal gutter) = 0;
};
QVHOST_PUBLIC_END
