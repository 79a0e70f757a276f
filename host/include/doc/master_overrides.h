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
#include <vector>

#include "doc/uid.h"
#include "ids/id_type.h"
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

// The override command: for each of its master items, with the document
// page it is overridden on, a copy of the item (the whole item under its
// layer, when a member of a group is named) on the page's spread, in that
// spread's layer for the item's document layer, placed where the page shows
// the master item; both lists record it, and the page no longer shows the
// master's item. An item already overridden on the page is not copied
// again: its local item is the result. The item must lie on a master spread
// that the page applies, at any depth of masters based on masters; else the
// command fails and changes nothing. One undo step "Override Master Item";
// views are told of the new items as of any items added.
//
//   InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kOverrideMasterItemsCmdBoss));
//   InterfacePtr<IOverrideMasterItemsCmdData> data(command.get(), IID_IOVERRIDEMASTERITEMSCMDDATA);
//   data->Set(UIDList(db, masterItem), {page});
//   CmdUtils::ProcessCommand(command.get());
//   UIDRef local = data->GetResult(0);
constexpr ClassID kOverrideMasterItemsCmdBoss{5126};
constexpr ZQIID IID_IOVERRIDEMASTERITEMSCMDDATA{5124};
// Host-chosen (the override command: 0xF1B000-0xF1B00F).
constexpr ImplementationID kOverrideMasterItemsCmdImpl{0xF1B000};
constexpr ImplementationID kOverrideMasterItemsCmdDataImpl{0xF1B001};

class IOverrideMasterItemsCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IOVERRIDEMASTERITEMSCMDDATA;
    // The master items and, entry by entry, the document page each is
    // overridden on.
    virtual void Set(const UIDList& masterItems, const std::vector<UID>& pages) = 0;
    virtual const UIDList& GetMasterItems() const = 0;
    virtual const std::vector<UID>& GetPages() const = 0;
    // After the command: the local item standing in for entry `index`
    // (kInvalidUIDRef out of range or before the command).
    virtual UIDRef GetResult(int32 index) const = 0;
    virtual void SetResults(const UIDList& locals) = 0;
};

namespace qvh::overrides {
// Records that `master` is overridden on `owner` (a page or a spread) by
// `local`, in both lists; false (nothing changed) when either object lacks
// its list.
bool Add(IDataBase* db, UID owner, UID master, UID local);
// Whether `master` is overridden on the page `page`.
bool IsOverriddenOn(IDataBase* db, UID master, UID page);
// The local item standing in for `master` on `page` (kInvalidUID: none).
UID LocalItemOn(IDataBase* db, UID master, UID page);
// Whether a master item spans pages of its master spread: `item` its bounds,
// `pages` its spread's pages' bounds in their order, all in the spread's
// coordinates. An item inside one page is that page's alone; one that covers
// a page's whole width, or reaches across a page's edge into the next, shows
// on several. Only left and right edges count (a spread's pages stand side
// by side), with the tolerance of real comparisons.
bool ItemSpansPages(const ZQRect& item, const std::vector<ZQRect>& pages);
// Whether the page `page` leaves the master item `master` out: the page
// overrides it, or the item spans pages of its master spread and another page
// of `page`'s spread overrides it under the same placement of the master
// spread (the local copy made there covers this page's part of the item too).
bool IsLeftOutOn(IDataBase* db, UID master, UID page);
// The placement of the master spread `masterSpread` on the document page
// `page` (master spread coordinates to the page's spread's): through the
// master page of the page's masters that lies on it; false when none does.
bool MasterToPageMatrix(IDataBase* db, UID page, UID masterSpread, ZQMatrix* out);
} // namespace qvh::overrides
QVHOST_PUBLIC_END
