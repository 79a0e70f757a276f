#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Local overrides of master items: a master item overridden on a document
// page has a local item on that page's spread that stands in for it there.
// The page (or, for an override made for a whole spread, the spread) keeps
// its list of overrides (IID_ILOCALOVERRIDELIST: master item and local item), and the master
// item keeps where it is overridden (IID_IMASTERITEMOVERRIDES: local item and owner page or spread).
// The file gives a page's overrides as `"overrides": [{"master": UID,
// "item": UID}]`; one that names no item of a master the page applies, or
// no item of the page's own spread, is left out with one line. Where a
// master item is overridden on a page, the page no longer shows it from the
// master: the local item is drawn instead. Both lists change together, only
// through qvh::overrides::Add, recorded for undo like any change of the document.
#include <utility>

#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_ILOCALOVERRIDELIST{5129};
constexpr ZQIID IID_IMASTERITEMOVERRIDES{5133};
// Host-chosen (master overrides: 0xF16080-0xF1608F).
constexpr ImplementationID kLocalOverrideListImpl{0xF16080};
constexpr ImplementationID kMasterItemOverridesImpl{0xF16081};

class ILocalOverrideList : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILOCALOVERRIDELIST;
    virtual int32 GetCount() const = 0;
    // (master item, local item) at `index`; (0, 0) out of range.
    virtual std::pair<UID, UID> GetNth(int32 index) const = 0;
    virtual void Add(UID master, UID local) = 0;
};

class IMasterItemOverrides : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IMASTERITEMOVERRIDES;
    virtual int32 GetCount() const = 0;
    // (local item, owner page or spread) at `index`; (0, 0) out of range.
    virtual std::pair<UID, UID> GetNth(int32 index) const = 0;
    virtual void Add(UID local, UID owner) = 0;
};

namespace qvh::overrides {
// Records that `master` is overridden on `owner` (a page or a spread) by
// `local`, in both lists; false (nothing changed) when either object lacks
// its list.
bool Add(IDataBase* db, UID owner, UID master, UID local);
// Whether `master` is overridden on the page `page`.
bool IsOverriddenOn(IDataBase* db, UID master, UID page);
} // namespace qvh::overrides
QVHOST_PUBLIC_END
