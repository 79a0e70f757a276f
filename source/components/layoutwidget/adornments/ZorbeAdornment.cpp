/*
 * Draws and hit-tests a badge on a graphic frame whose content links to a service asset, and turns
 * a press on the cart into a purchase. Drawing, painted bounds and hit testing each ask
 * GetBadgeState afresh and then GetBadgePosition, so a change to either reaches all three. A hit
 * writes the handle kind and the adornment's class into the selector, and QueryTracker and
 * QueryTip answer only a selector marked that way. The tracker receives the frame through its item
 * list, the tip learns the picture from a flag on the boss. The two icons are kept after first
 * use; the badge state is not.
 */
#include "adornments/ZorbeAdornment.h"

#include <cmath>
#include <vector>

#include "adornments/AdornmentSupport.h"
#include "cmd/command_data.h"
#include "doc/adornments.h"
#include "doc/database.h"
#include "doc/links.h"
#include "doc/page_item.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_data.h"
#include "gfx/hit_test.h"
#include "handles/HandleDrawing.h"
#include "om/object_model.h"
#include "om/session.h"
#include "om/utils.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIIconIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "public/interfaces/ILayoutHitTestSuite.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"
#include "sel/concrete_selection.h"
#include "sel/layout_target.h"
#include "sel/selection.h"
#include "sel/selection_ids.h"
#include "session/usage_log.h"
#include "session/workspace.h"
#include "widgets/control_view.h"
#include "widgets/handle_shape.h"
#include "widgets/tools.h"
#include "tracking/TrackerTriple.h"

QV_REGISTER_IMPLEMENTATION(ZorbeAdornment, kZorbeAdornmentImpl)
QV_REGISTER_IMPLEMENTATION(ZorbeTracker, kZorbeTrackerImpl)
QV_REGISTER_IMPLEMENTATION(ZorbeTrackerRegister, kZorbeTrackerRegisterImpl)
QV_REGISTER_IMPLEMENTATION(ZorbePurchaseCartHandleTip, kZorbePurchaseCartHandleTipImpl)

namespace {

constexpr int32 kCartIcon = kZorbeCartIconRsrcID;
constexpr int32 kInSyncIcon = kZorbeInSyncIconRsrcID;
// The badge's centre lies this far inside the item's top right corner.
constexpr ZQReal kBadgeInset = 15.0;
// The smallest frame that shows the badge, in window units, either way up.
constexpr ZQReal kMinShortSide = 70.0;
constexpr ZQReal kMinLongSide = 100.0;

// An item without geometry gives an empty rectangle instead of an error.
ZQRect InnerBounds(IZQUnknown* item) {
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    return geometry ? geometry->GetStrokeBoundingBox() : ZQRect{};
}

// The length of the matrix's second row, so a rotated item still gives its true vertical scale: c
// = 3 and d = 4 give 5, where d alone would give 4.
ZQReal YScale(const ZQMatrix& m) { return std::sqrt(m.c * m.c + m.d * m.d); }

bool SelectionToolOrNone() { return adornments::SelectionToolActive(true); }

// The asset key of the link of `item`'s content, "" when its content comes
// from no asset of the service. `checkState`: a missing link has none.
std::string AssetKeyOf(IZQUnknown* item, bool checkState) {
    // Only the first child is looked at: the frame carries the adornment, but the link belongs to
    // the content inside it.
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    IDataBase* db = ::GetDataBase(item);
    if (!hierarchy || !db || hierarchy->GetChildCount() == 0) return {};
    const UID child = hierarchy->GetChildUID(0);
    if (child == kInvalidUID) return {};
    // The link directory hangs on the root of the item's own database, so the lookup stays within
    // the document that holds the item.
    InterfacePtr<ILinkDirectory> directory(static_cast<ILinkDirectory*>(db->Instantiate(db->GetRootUID(), IID_ILINKDIRECTORY)));
    std::vector<UID> links;
    if (!directory || !directory->GetLinksOf(child, links)) return {};
    // Content placed without a link has none; a content of several links is
    // a broken directory.
    if (links.empty()) return {};
    if (links.size() != 1) QV_ASSERT_FAIL("queryResult.size() == 1");
    InterfacePtr<ILink> link(static_cast<ILink*>(db->Instantiate(links[0], IID_ILINK)));
    InterfacePtr<ILinkResource> resource(
        link ? static_cast<ILinkResource*>(db->Instantiate(link->GetResourceUID(), IID_ILINKRESOURCE)) : nullptr);
    Utils<IZorbeUtils> zorbe;
    if (!resource || !zorbe) return {};
    const URI uri = resource->GetURI();
    // Drawing and hit testing pass true, so a missing link hides the badge; the tracker passes
    // false and still gets the key of such a link.
    if (checkState && resource->GetState() == kLinkStateMissing) return {};
    if (!zorbe->IsZorbeURI(uri)) return {};
    return ZQString(uri.GetComponent(2)).GetUTF8String();
}

bool BadgesShown() {
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession() ? GetExecutionContextSession()->QueryWorkspace()
                                                                    : nullptr);
    InterfacePtr<IBadgePrefs> prefs(workspace.get(), IID_IBADGEPREFS);
    // Without a preferences interface the badges count as shown.
    return !prefs || prefs->GetShowContentBadges();
}

// The one item of the selection's target; false when it holds none or
// several.
bool SelectionHoldsOneItem(IConcreteSelection* selection) {
    InterfacePtr<ILayoutTarget> target(selection, IID_ILAYOUTTARGET);
    return target && target->GetItemList(0, 0).Length() == 1;
}

} // namespace

// The adornment owns both icons and hands out a plain pointer, so a caller must not delete it.
// Each picture is made when it is first asked for.
ColorizedIcon* ZorbeAdornment::QueryBadgeIcon(bool inSync) {
    std::unique_ptr<ColorizedIcon>& icon = inSync ? fInSyncIcon : fCartIcon;
    if (!icon) {
        icon = std::make_unique<ColorizedIcon>(kLayoutUIPluginID, inSync ? kInSyncIcon : kCartIcon, 1);
        icon->UseOriginalAlpha(1);
    }
    return icon.get();
}

ZQPoint ZorbeAdornment::GetBadgePosition(const ZQRect& b, const ZQMatrix& M, bool inSync) {
    ColorizedIcon* icon = QueryBadgeIcon(inSync);
    // Centring goes by the visible part of the picture, so a transparent margin in the artwork
    // does not add to the size that is halved below.
    const ZQRect N = icon ? icon->GetNonTransparentBounds({0, 0, 0}) : ZQRect{};
    // The inset is meant in window units, enlarged by the interface scale factor.
    const ZQReal d = kBadgeInset * ScalingUtils::GetBoundingBoxScaleFactor();
    const ZQReal sx = MatrixXScale(M), sy = YScale(M);
    // Dividing by the item's scale cancels what M multiplies in again, so the inset looks the same
    // at every zoom. With d = 15 and a scale of 2, dx is 7.5 inner units, which M turns back into
    // 15. A scale near zero gets no inset, which avoids dividing by it.
    const ZQReal dx = sx > adornments::kTolerance ? d / sx : 0, dy = sy > adornments::kTolerance ? d / sy : 0;
    const ZQPoint p = M.Transform(ZQPoint{b.right - dx, b.top + dy});
    // Steps back from the centre to the top left corner by half the visible size, rounded to whole
    // units: a width of 20 gives floor(10.5) = 10, a width of 21 gives 11.
    return {p.x - std::floor((N.Width() + 1) / 2), p.y - std::floor((N.Height() + 1) / 2)};
}

// The state starts out hidden and each early return leaves it so; only the size test at the end
// can show the badge. A null selection skips the test on the number of selected items.
ZorbeBadgeState ZorbeAdornment::GetBadgeState(IZQUnknown* item, const ZQMatrix& M, const ZQRect& bounds,
                                              IConcreteSelection* selection) {
    ZorbeBadgeState state;
    Utils<IPageItemTypeUtils> types;
    const bool graphicFrame = types && item && types->IsGraphicFrameItem(item);
    // Only a graphic frame shows the badge: the others never ask the
    // selection, whose list of all its items is a copy (asked of each of
    // thousands of selected items, it grew with the square of their number).
    if (!graphicFrame) return state;
    bool several = false;
    if (selection) {
        InterfacePtr<ILayoutTarget> target(selection, IID_ILAYOUTTARGET);
        const int32 count = target ? target->GetItemList(0, 0).Length() : 0;
        // An empty selection hides the badge at once; with several items the link is never looked
        // up and the test after it hides the badge.
        if (count == 0) return state;
        several = count != 1;
    }
    if (!BadgesShown()) return state;
    if (!SelectionToolOrNone()) return state;
    // Without an asset of the service the badge stays hidden; an asset not
    // bought yet shows the cart.
    bool cart = false;
    if (graphicFrame && !several) {
        const std::string key = AssetKeyOf(item, true);
        Utils<IZorbeUtils> zorbe;
        if (!key.empty() && zorbe && zorbe->IsKnownAsset(key)) {
            // The two answers are independent. A licensed asset that is out of sync sets neither
            // and shows no badge; if both are set, the callers pick the picture by inSync, so the
            // in-sync mark wins over the cart.
            cart = !zorbe->IsLicensed(key);
            InterfacePtr<IZorbeAssetState> assets(GetExecutionContextSession(), IID_IZORBEASSETSTATE);
            if (assets) state.inSync = !assets->IsOutOfSync(key);
        }
    }
    if (!graphicFrame || several || (!cart && !state.inSync)) return state;
    const ZQRect r = M.Transform(bounds);
    const ZQReal w = r.Width(), h = r.Height();
    // The tolerance keeps a frame of exactly 70 by 100 from failing through rounding.
    const ZQReal shortSide = kMinShortSide - adornments::kTolerance, longSide = kMinLongSide - adornments::kTolerance;
    // Either orientation passes: 80 by 120 and 120 by 80 show the badge, while 80 by 90 fails for
    // want of a long side and 300 by 60 for want of a short one.
    state.hidden = !((w >= shortSide && h >= longSide) || (h >= shortSide && w >= longSide));
    return state;
}

void ZorbeAdornment::DrawAdornmentHandleShapeImmediate(IHandleShape* item, int32, GraphicsData* gd,
                                                       IConcreteSelection* selection) {
    if (!item || !gd || !gd->context) return;
    const ZQRect b = InnerBounds(item);
    const ZQMatrix M = gd->context->GetCurrentTransform();
    const ZorbeBadgeState state = GetBadgeState(item, M, b, selection);
    if (state.hidden) return;
    ColorizedIcon* icon = QueryBadgeIcon(state.inSync);
    if (!icon) return;
    const ZQPoint at = GetBadgePosition(b, M, state.inSync);
    // The position is already in window units, so the port draws with an identity matrix; under
    // the item's matrix it would be transformed twice. The saver must be made before the matrix is
    // replaced, so that it can restore the old one.
    handles::PortStateSaver saved(gd->graphicsPort);
    if (gd->graphicsPort) gd->graphicsPort->SetCurrentMatrix(ZQMatrix{});
    icon->Draw(gd->context->GetViewPort(), at, {0, 0, 0});
}

ZQRect ZorbeAdornment::GetPaintedAdornmentBounds(IHandleShape* item, int32, const ZQRect& bounds,
                                                 const ZQMatrix& matrix) {
    const ZQRect b = InnerBounds(item);
    // There is no selection to ask here, so the badge's area can be reported for a frame that a
    // draw with several items selected leaves without a badge.
    const ZorbeBadgeState state = GetBadgeState(item, matrix, bounds, nullptr);
    ColorizedIcon* icon = state.hidden ? nullptr : QueryBadgeIcon(state.inSync);
    // With no badge to show, the caller's bounds go back unchanged.
    if (!icon) return bounds;
    const ZQRect r = icon->GetBounds();
    const ZQPoint at = GetBadgePosition(b, matrix, state.inSync);
    return {at.x, at.y, at.x + r.Width(), at.y + r.Height()};
}

// The selector is written only on a hit, and a caller that passes none still gets the yes or no
// answer.
bool16 ZorbeAdornment::HitTest(IHandleShape* item, int32, GraphicsData* gd, const ZQRect& hit,
                               PointSelector* selector, bool16) {
    if (!item || !gd || !gd->context) return 0;
    const ZQRect b = InnerBounds(item);
    const ZQMatrix M = gd->context->GetCurrentTransform();
    // The selection of the view being hit, with its layout hit-test suite.
    Utils<ISelectionUtils> selections;
    InterfacePtr<ISelectionManager> manager(selections && gd->controlView
                                                ? selections->QueryViewSelectionManager(gd->controlView)
                                                : nullptr);
    InterfacePtr<IConcreteSelection> layout(manager ? manager->QueryConcreteSelectionBoss(kConcreteLayoutSelectionBoss)
                                                    : nullptr);
    InterfacePtr<ILayoutHitTestSuite> hitSuite(layout.get(), IID_ILAYOUTHITTESTSUITE);
    // Without a selection manager for the view, or a layout selection that offers the hit-test
    // suite, nothing is hit.
    if (!manager || !hitSuite) return 0;
    const ZorbeBadgeState state = GetBadgeState(item, M, b, layout.get());
    if (state.hidden) return 0;
    if (layout && (!SelectionHoldsOneItem(layout.get()) || !SelectionToolOrNone())) return 0;
    ColorizedIcon* icon = QueryBadgeIcon(state.inSync);
    if (!icon) return 0;
    const ZQRect r = icon->GetBounds();
    const ZQPoint at = GetBadgePosition(b, M, state.inSync);
    // The whole icon rectangle counts, transparent margin included, just as in the painted bounds.
    if (!ZQRect{at.x, at.y, at.x + r.Width(), at.y + r.Height()}.Intersects(hit)) return 0;
    if (selector) {
        selector->path = state.inSync ? kZorbeInSyncHandle : kZorbeCartHandle;
        selector->point = 0;
        // Marks the hit as this adornment's own; QueryTracker and QueryTip compare this value
        // before they answer.
        selector->extra = static_cast<int32>(::GetClass(this).Get());
    }
    return 1;
}

ITracker* ZorbeAdornment::QueryTracker(IHandleShape* item, int32, IControlView* view, const ZQPoint&, int32,
                                       const PointSelector& selector) {
    // An in-sync badge has nothing to sell.
    if (selector.extra != static_cast<int32>(::GetClass(this).Get()) || selector.path != kZorbeCartHandle)
        return nullptr;
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    InterfacePtr<ITracker> tracker(factory ? factory->QueryTracker(kZorbeTrackerContext, kZorbeTrackerType) : nullptr);
    if (!tracker) return nullptr;
    tracker->SetupTracker(view, nullptr, nullptr);
    InterfacePtr<IUIDListData> items(tracker.get(), IID_IUIDLISTDATA);
    if (!items) return nullptr;
    // ZorbeTracker::BeginTracking reads the frame from this list and refuses to start unless it
    // holds exactly one item.
    items->Set(UIDList(::GetUIDRef(item)));
    // Passes the reference on to the caller; the earlier returns let the smart pointer release the
    // tracker.
    return tracker.forget();
}

ITip* ZorbeAdornment::QueryTip(const PointSelector* selector) {
    if (!selector || (selector->path != kZorbeInSyncHandle && selector->path != kZorbeCartHandle) ||
        selector->extra != static_cast<int32>(::GetClass(this).Get()))
        return nullptr;
    // The tip reads the state from its boss: the state of the badge that
    // was hit, as the hit wrote it into the selector.
    InterfacePtr<IBoolData> inSync(this, IID_IZORBEINSYNCFLAG);
    // The flag must be set before the tip is handed out, since ZorbeTipText reads it only when the
    // text is asked for.
    if (inSync) inSync->Set(selector->path == kZorbeInSyncHandle ? 1 : 0);
    return static_cast<ITip*>(QueryInterface(IID_ITIP));
}

ZQString ZorbeTipText(IZQUnknown* tipBoss) {
    ZQString text;
    Utils<IToolboxUtils> toolbox;
    InterfacePtr<ITool> tool(toolbox ? toolbox->QueryActiveTool(kPointerToolBoss) : nullptr);
    if (!tool) {
        QV_ASSERT_FAIL("Active Tool not found in ZorbePurchaseCartHandleTip::GetTipText.");
        return text;
    }
    // Under any tool but the two selection tools the text stays empty.
    const ClassID cls = ::GetClass(tool.get());
    if (cls != kPointerToolBoss && cls != kDirectSelectToolBoss) return text;
    InterfacePtr<IBoolData> inSync(tipBoss, IID_IZORBEINSYNCFLAG);
    // A boss without the flag gets the cart text.
    text.SetKey(inSync && inSync->GetBool() ? "kZorbeItemInSyncTip" : "kZorbePurchaseCartTip", 0);
    return text;
}

bool16 ZorbeTracker::BeginTracking(IEvent* event) {
    // What to buy is settled before the tracking starts: a tracker that has
    // begun belongs to the host's machinery, so it cannot answer false
    // afterwards (its caller would release what the machinery holds).
    InterfacePtr<IUIDListData> data(this, IID_IUIDLISTDATA);
    const UIDList* items = data ? data->GetItemList() : nullptr;
    if (!items || items->Length() != 1) return 0;
    InterfacePtr<IHierarchy> frame(items->GetRef(0), IID_IHIERARCHY);
    if (!frame || frame->GetChildCount() == 0 || frame->GetChildUID(0) == kInvalidUID) return 0;
    const std::string key = AssetKeyOf(frame.get(), false);
    Utils<IZorbeUtils> zorbe;
    // Asks the service again rather than relying on the badge that was hit, since the asset may
    // have been licensed since then.
    if (key.empty() || !zorbe || !zorbe->IsKnownAsset(key) || zorbe->IsLicensed(key)) return 0;
    if (!CTracker::BeginTracking(event)) return 0;
    // The purchase starts only once the base class has accepted the tracking, so a refused press
    // buys nothing.
    zorbe->StartPurchase(key);
    InterfacePtr<IUsageLogService> log(GetExecutionContextSession(), IID_IUSAGELOGSERVICE);
    // Logging comes last and does not affect the result.
    if (log && log->IsLoggingOn()) log->Log("VelkaZorbe", "purchaseInitiate", "onObjectUI", 0);
    return 1;
}

void ZorbeTrackerRegister::Register(ITrackerFactory* registry) {
    // QueryTracker asks the factory for this same pair of context and type, so the two places must
    // change together.
    InstallTriples(registry, {{kZorbeTrackerContext, kZorbeTrackerType, kZorbeTrackerBoss}});
}
