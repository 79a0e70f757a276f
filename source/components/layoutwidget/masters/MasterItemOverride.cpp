/*
 * Turns a press on a master item seen on a document page into a local item of that page.
 * FindMasterItemUnderPress comes first and fills in the item and the page; OverrideOnPage takes
 * these and returns the local item, either one that exists or a new one made by a command. The
 * first step only looks things up, and the command is run in the second alone.
 */
#include "masters/MasterItemOverride.h"

#include "cmd/command.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/master_overrides.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "ids/host_class_ids.h"
#include "om/object_model.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "tracking/interaction_tunables.h"
#include "widgets/control_view.h"
#include "widgets/view_hit_test.h"

namespace masters {
namespace {

// The document page whose area holds `where` (pasteboard coordinates).
UID PageAt(IDataBase* db, const ZQPoint& where) {
    // Without a database the list is null, the loop does not run and the result is kInvalidUID.
    InterfacePtr<ISpreadList> spreads(db ? static_cast<ISpreadList*>(db->Instantiate(db->GetRootUID(), IID_ISPREADLIST))
                                         : nullptr);
    for (int32 s = 0; spreads && s < spreads->GetSpreadCount(); ++s) {
        InterfacePtr<ISpread> spread(spreads->QueryNthSpread(s));
        for (int32 p = 0; spread && p < spread->GetNumPages(); ++p) {
            const UID page = spread->GetNthPageUID(p);
            InterfacePtr<IGeometry> geometry(static_cast<IGeometry*>(db->Instantiate(page, IID_IGEOMETRY)));
            InterfacePtr<ITransform> transform(geometry.get(), IID_ITRANSFORM);
            if (!geometry || !transform) continue;
            const ZQRect box = InnerToPasteboardMatrix(transform.get()).Transform(geometry->GetPathBoundingBox());
            // Edges count as inside and the first page in spread order wins: with pages from x 0
            // to 600 and from 600 to 1200, a press at 600 belongs to the first.
            if (where.x >= box.left && where.x <= box.right && where.y >= box.top && where.y <= box.bottom) return page;
        }
    }
    return kInvalidUID;
}

} // namespace

bool FindMasterItemUnderPress(IControlView* view, const ZQPoint& where, MasterItemUnderPress* hit) {
    InterfacePtr<ILayoutViewHitTest> hitTest(view, IID_ILAYOUTVIEWHITTEST);
    if (!hitTest || !hit) return false;
    // The filled-area walk that takes master items as the pages show them:
    // the front item under the press, the page's own items first.
    InterfacePtr<IHierarchy> item(static_cast<IHierarchy*>(
        hitTest->QueryHitItem(where, kItemPickHitTestHandlerBoss, IID_IHIERARCHY, kPressTolerance)));
    if (!item) return false;
    const UIDRef ref = ::GetUIDRef(item.get());
    IDataBase* db = ref.GetDataBase();
    if (!db || db->GetClass(item->GetSpreadUID()) != kMasterSpreadBoss) return false;
    const UID page = PageAt(db, where);
    // A master item can reach past the page; a press on that part lies on no page, and `hit` is
    // left untouched.
    if (page == kInvalidUID) return false;
    hit->item = ref;
    hit->page = page;
    return true;
}

UIDRef OverrideOnPage(const MasterItemUnderPress& hit) {
    IDataBase* db = hit.item.GetDataBase();
    if (!db || hit.page == kInvalidUID) return kInvalidUIDRef;
    // An earlier override on this page is handed back before any command is made, so no second
    // undo step arises.
    if (const UID local = qvh::overrides::LocalItemOn(db, hit.item.GetUID(), hit.page); local != kInvalidUID)
        return UIDRef(db, local);
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kOverrideMasterItemsCmdBoss));
    InterfacePtr<IOverrideMasterItemsCmdData> data(command.get(), IID_IOVERRIDEMASTERITEMSCMDDATA);
    if (!command || !data) return kInvalidUIDRef;
    data->Set(UIDList(hit.item), {hit.page});
    if (CmdUtils::ProcessCommand(command.get()) != kSuccess) return kInvalidUIDRef;
    // One item and one page were set, so the first result is the one wanted.
    return data->GetResult(0);
}

} // namespace masters
