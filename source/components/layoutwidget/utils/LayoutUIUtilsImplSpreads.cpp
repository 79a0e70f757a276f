// The layout utility service: which spreads and pages a layout view shows.
//
// Spread bounds come from the host's bounds utility in pasteboard space; the
// "flag" of a bounds request picks the stroke bounds (0) or the path bounds
// (1). A master spread that is current in a view stands for the whole
// document in every query here: a view shows one master spread at a time.
#include <cfloat>

#include "public/interfaces/ILayoutControlData.h"
#include "utils/LayoutUIUtilsImpl.h"
#include "public/includes/ZQRealHelpers.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/doc_utils.h"
#include "doc/document.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "ids/host_class_ids.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "widgets/control_view.h"
#include "widgets/panorama.h"
#include "public/ids/LayoutUIInterfaceIDs.h"

namespace {

// The starting distance of the nearest-spread and nearest-page searches.
constexpr ZQReal kFarAway = 8.98846567431158e307;
// Spreads are drawn when they come within this many units above or below.
constexpr ZQReal kSpreadDrawMargin = 36.0;
// Screen units of pasteboard shown above the first and below the last spread.
constexpr ZQReal kSpreadsBoundsMargin = 36.0;
// A later page must be this much nearer the view's centre to be the visible page.
constexpr ZQReal kVisiblePageMargin = 2.0;
// The current spread counts as fully visible when it fits inset by this much.
constexpr ZQReal kFullyVisibleInset = 4.0;

// The vertical search, its gap distances and the page centres use path bounds. Spread centres, the
// draw margin test and the fully-visible test use stroke bounds. Swapping the flag shifts an edge
// by whatever the strokes add, so the two are not interchangeable.
enum BoundsFlag : int32 { kStrokeBoundsFlag = 0, kPathBoundsFlag = 1 };

// The bounds of an object in pasteboard coordinates; empty without the utility.
ZQRect PasteboardBounds(const UIDRef& object, int32 flag) {
    Utils<IBoundsUtils> bounds;
    return bounds ? bounds->GetBounds(object, kPasteboardSpace, ZQMatrix{}, flag) : ZQRect{};
}

// Without the spread utility the answer is no, so the queries that filter through here leave the
// spread out rather than guess.
bool SpreadTakesPart(const UIDRef& spread) {
    Utils<ISpreadUtils> spreads;
    return spreads && spreads->AcceptsSpread(spread);
}

// A spread counts as a master when it answers to the master spread interface; no list is
// consulted.
bool IsMasterSpread(const UIDRef& spread) {
    InterfacePtr<IMasterSpread> master(spread, IID_IMASTERSPREAD);
    return static_cast<bool>(master);
}

// The document a view shows: its control data's, else its context's.
IDocument* DocumentOfView(IControlView* view, ILayoutControlData* controlData) {
    // Control data decides alone once it is there: if it gives no document, the view's context is
    // not tried as a second source.
    if (controlData) return controlData->GetDocument();
    return view ? GetDocumentFromView(view) : nullptr;
}

// The pasteboard point at the view's centre: its panorama's centre, or the
// centre of what it shows when it has no panorama.
ZQPoint ViewCenter(IControlView* view) {
    InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
    if (panorama) return panorama->GetViewCenter();
    return view ? view->GetContentBounds_().GetCenter() : ZQPoint{};
}

// Whether two rectangles overlap or touch (closed intervals on both axes).
bool MeetsOrAbuts(const ZQRect& a, const ZQRect& b) {
    // With a band running from -DBL_MAX to DBL_MAX the horizontal tests pass for ordinary bounds,
    // which leaves only the vertical ones. A bottom edge at 64 meets a top edge at 64.
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Of the two middle spreads of an even run, the one nearer the view's centre
// (the first when the second is not nearer by more than the tolerance).
bool FirstIsNearer(const UIDRef& first, const UIDRef& second, const ZQPoint& center) {
    ZQReal d1 = ZQPointDistance(PasteboardBounds(first, kStrokeBoundsFlag).GetCenter(), center);
    ZQReal d2 = ZQPointDistance(PasteboardBounds(second, kStrokeBoundsFlag).GetCenter(), center);
    // The tolerance is added to the second distance, so a tie, or a difference that is only
    // rounding, goes to the first spread.
    return d1 <= d2 + kZQRealTolerance;
}

} // namespace

// Returns a half-open range [first, end) of spread list indices, compared on the vertical axis
// only. Take spreads at 0..100, 200..300 and 400..500, listed in that order. A rectangle from 250
// to 450 gives {1, 3}, the second and third spreads. One from 120 to 180 meets none and gives {1,
// 1}, the position of the gap. The halving relies on the spreads being ordered top to bottom.
std::pair<int32, int32> LayoutUIUtilsImpl::BinarySearchSpreadsByBounds(IDataBase* database, ISpreadList* spreads,
                                                                       const ZQRect& rect) {
    if (!database || !spreads) return {0, 0};
    UIDList ordered(database);
    Utils<ISpreadUtils> spreadUtils;
    if (spreadUtils) spreadUtils->GetSpreadsTopToBottom(database, &ordered);
    // Bounds are fetched on demand for the spreads the search probes, which avoids asking the
    // utility about every spread in a long document.
    auto bounds = [&](int32 k) { return PasteboardBounds(ordered.GetRef(k), kPathBoundsFlag); };
    // Both tests ask for a gap wider than the tolerance, so a spread that only touches the
    // rectangle's edge is neither before nor after and counts as met.
    auto whollyBefore = [&](const ZQRect& b) { return rect.top - kZQRealTolerance > b.bottom; };
    auto whollyAfter = [&](const ZQRect& b) { return b.top - kZQRealTolerance > rect.bottom; };

    // Throughout the loop, spreads before lo are wholly above the rectangle and those from lo +
    // len on are wholly below it. Only the len spreads between are still undecided.
    int32 lo = 0;
    int32 len = ordered.Length();
    while (len > 0) {
        const int32 half = len / 2;
        const int32 mid = lo + half;
        const ZQRect b = bounds(mid);
        if (whollyBefore(b)) {
            lo = mid + 1;
            len = len - half - 1;
        } else if (whollyAfter(b)) {
            len = half;
        } else {
            // The first spread in [lo, mid) that is not wholly before the rectangle.
            int32 first = lo;
            // Spread mid already meets the rectangle, so the search stops short of it. If
            // everything in [lo, mid) lies above, first ends up equal to mid.
            for (int32 count = mid - lo; count > 0;) {
                const int32 step = count / 2;
                if (whollyBefore(bounds(first + step))) {
                    first += step + 1;
                    count -= step + 1;
                } else {
                    count = step;
                }
            }
            // The first spread in [mid + 1, lo + len) that is wholly after it.
            int32 end = mid + 1;
            for (int32 count = lo + len - (mid + 1); count > 0;) {
                const int32 step = count / 2;
                if (!whollyAfter(bounds(end + step))) {
                    end += step + 1;
                    count -= step + 1;
                } else {
                    count = step;
                }
            }
            // The search ran over top-to-bottom positions, while callers walk the spread list, so
            // both ends are translated to list indices. The end is exclusive: it starts at mid +
            // 1, so end - 1 is a valid position, and the 1 is added back after the translation.
            return {spreads->GetSpreadIndex(ordered.At(first)), spreads->GetSpreadIndex(ordered.At(end - 1)) + 1};
        }
    }
    // Nothing met the rectangle, and lo is the first spread below it. When there is none, as when
    // the ordered list is empty, the spread count stands for the position past the end.
    const int32 at = lo < ordered.Length() ? spreads->GetSpreadIndex(ordered.At(lo)) : spreads->GetSpreadCount();
    return {at, at};
}

// Gives the spreads the rectangle meets vertically, or one neighbour when it falls in a gap. The
// result can still be empty, because even that neighbour must pass SpreadTakesPart.
UIDList LayoutUIUtilsImpl::GetSpreadRangeInRect(IControlView* view, const ZQRect& rect) {
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    if (controlData && IsMasterSpread(controlData->GetSpreadRef())) return UIDList(controlData->GetSpreadRef());
    IDocument* document = DocumentOfView(view, controlData.get());
    if (!document) return {};
    IDataBase* database = document->GetDataBase();
    UIDList result(database);
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    if (!spreads) return result;

    const auto [m, n] = BinarySearchSpreadsByBounds(database, spreads.get(), rect);
    const int32 count = spreads->GetSpreadCount();
    // The two ends were mapped from vertical order to list order, and this states that the mapping
    // kept them in sequence. If m came out greater than n, neither branch below would run and the
    // result would be empty.
    QV_ASSERT_MSG(m <= n && m <= count && n <= count,
                  "m <= n && m <= spreads->GetSpreadCount() && n <= spreads->GetSpreadCount()");
    auto addIfTakesPart = [&](int32 index) {
        UID uid = spreads->GetNthSpreadUID(index);
        if (uid != kInvalidUID && SpreadTakesPart(UIDRef(database, uid))) result.Append(uid);
    };
    if (m < n) {
        // The lower clamp and the test against count keep the walk inside the list whatever the
        // search returned.
        for (int32 i = std::max(m, 0); i < n && i < count; ++i) addIfTakesPart(i);
    } else if (m == n && count > 0) {
        // No spread meets the rectangle: the nearer neighbour of the gap.
        int32 pick;
        if (m <= 0) {
            pick = 0;
        } else if (m >= count) {
            pick = count - 1;
        } else {
            // Here m - 1 is the spread above the gap and m the one below. For a rectangle from 110
            // to 130 between spreads at 0..100 and 200..300, with its centre horizontally within
            // both, the distances are 20 and 80, so m - 1 is picked. A tie goes to m.
            const ZQPoint center = rect.GetCenter();
            ZQReal before = PasteboardBounds(UIDRef(database, spreads->GetNthSpreadUID(m - 1)), kPathBoundsFlag)
                                .DistanceTo(center);
            ZQReal after =
                PasteboardBounds(UIDRef(database, spreads->GetNthSpreadUID(m)), kPathBoundsFlag).DistanceTo(center);
            pick = before < after - kZQRealTolerance ? m - 1 : m;
        }
        addIfTakesPart(pick);
    }
    return result;
}

// The content bounds are taken as the rectangle, so a view scrolled into the gap between two
// spreads still reports the nearer one if it takes part.
UIDList LayoutUIUtilsImpl::GetSpreadsInView(IControlView* view) {
    if (!view) return {};
    return GetSpreadRangeInRect(view, view->GetContentBounds_());
}

// Gives the area the spreads cover in pasteboard space, with a margin added at top and bottom
// only. GetSpreadsNearRect compares its rectangle with this enlarged area, so changing the margin
// also moves the point where that method treats a rectangle as above or below the spreads.
ZQRect LayoutUIUtilsImpl::GetSpreadItemsBounds(IControlView* view) {
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    ZQRect all;
    if (controlData && IsMasterSpread(controlData->GetSpreadRef())) {
        all = PasteboardBounds(controlData->GetSpreadRef(), kStrokeBoundsFlag);
    } else {
        IDocument* document = DocumentOfView(view, controlData.get());
        InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
        const int32 count = spreads ? spreads->GetSpreadCount() : 0;
        // Stroke bounds are only the requested kind. The resolved kind may differ, which is why
        // both box getters are handled in the loop.
        const int32 kind = Geometry::ResolvePreferredBounds(Geometry::kStrokeBounds);
        for (int32 i = 0; i < count; ++i) {
            InterfacePtr<ISpread> spread(spreads->QueryNthSpread(i));
            ZQRect bounds;
            if (spread && SpreadTakesPart(GetUIDRef(spread.get()))) {
                InterfacePtr<IGeometry> geometry(spread.get(), IID_IGEOMETRY);
                InterfacePtr<ITransform> transform(spread.get(), IID_ITRANSFORM);
                const ZQMatrix toPasteboard = transform ? InnerToPasteboardMatrix(transform.get()) : ZQMatrix{};
                if (geometry && kind == Geometry::kStrokeBounds) bounds = geometry->GetStrokeBoundingBox(toPasteboard);
                else if (geometry && kind == Geometry::kPathBounds) bounds = geometry->GetPathBoundingBox(toPasteboard);
            }
            // The first spread's bounds replace the initial rectangle instead of being united with
            // it, so the default value of `all` is not an operand of the union.
            all = i == 0 ? bounds : all.Union(bounds);
        }
    }
    InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
    if (panorama) {
        // Dividing by the vertical scale turns a fixed screen distance into pasteboard units: at a
        // scale of 2 the margin is 18 units, at 0.5 it is 72. Without a panorama no margin is
        // added.
        const ZQReal margin = kSpreadsBoundsMargin / panorama->GetYScaleFactor(1);
        all.top -= margin;
        all.bottom += margin;
    }
    return all;
}

// Differs from GetSpreadRangeInRect in walking the whole list, using stroke bounds and widening
// each spread by the draw margin, so spreads just outside the rectangle are included too.
UIDList LayoutUIUtilsImpl::GetSpreadsNearRect(IControlView* view, const ZQRect& rect) {
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    if (controlData && IsMasterSpread(controlData->GetSpreadRef())) return UIDList(controlData->GetSpreadRef());
    IDocument* document = DocumentOfView(view, controlData.get());
    if (!document) return {};
    IDataBase* database = document->GetDataBase();
    UIDList result(database);
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    const int32 count = spreads ? spreads->GetSpreadCount() : 0;
    if (count == 0) return result;

    const ZQRect all = GetSpreadItemsBounds(view);
    if (rect.ContainsRect(all)) {
        for (int32 i = 0; i < count; ++i) result.Append(spreads->GetNthSpreadUID(i));
        return result;
    }
    // The band keeps only the rectangle's vertical extent, so scrolling sideways past the spreads
    // does not drop them.
    const ZQRect band{-DBL_MAX, rect.top, DBL_MAX, rect.bottom};
    if (!band.Intersects(all)) {
        if (all.top + kZQRealTolerance >= rect.bottom) {  // above every spread
            result.Append(spreads->GetNthSpreadUID(0));
            return result;
        }
        if (rect.top >= all.bottom - kZQRealTolerance) {  // below every spread
            result.Append(spreads->GetNthSpreadUID(count - 1));
            return result;
        }
        // Two vertical ranges that do not intersect should have been caught as above or below. If
        // execution continues after the report, the loop below still chooses by distance.
        QV_ASSERT_FAIL("0");
    }
    const ZQPoint center = rect.GetCenter();
    ZQReal nearestDistance = kFarAway;
    UID nearest = kInvalidUID;
    for (int32 i = 0; i < count; ++i) {
        const UIDRef spread(database, spreads->GetNthSpreadUID(i));
        // A negative inset grows the rectangle. A spread from 100 to 200 becomes 64 to 236, so a
        // band starting at 230 still takes it in.
        const ZQRect grown = PasteboardBounds(spread, kStrokeBoundsFlag).Inset(0.0, -kSpreadDrawMargin);
        if (MeetsOrAbuts(grown, band) && SpreadTakesPart(spread)) {
            result.Append(spread.GetUID());
            continue;
        }
        const ZQReal distance = grown.DistanceTo(center);
        // The nearest spread is a fallback, used only if the band met none. A later spread must be
        // nearer by more than the tolerance, so ties stay with the earlier one.
        if (distance < nearestDistance - kZQRealTolerance) {
            nearestDistance = distance;
            nearest = spread.GetUID();
        }
    }
    if (result.IsEmpty() && nearest != kInvalidUID) result.Append(nearest);
    return result;
}

// Picks one spread to stand for the view: the middle one of those GetSpreadsInView returns. With
// three that is index 1; with four, indices 1 and 2 compete on distance to the view's centre.
UID LayoutUIUtilsImpl::GetVisibleSpreadUID(IControlView* view, ISpreadList* spreads) {
    if (!view) {
        QV_ASSERT_FAIL("LayoutUIUtils::GetVisibleSpreadUID - layoutView should not be NIL.  This will probably crash!");
        return kInvalidUID;
    }
    if (!spreads) {
        QV_ASSERT_FAIL("LayoutUIUtils::GetVisibleSpreadUID - spreadList should not be NIL.  This will probably crash!");
        return kInvalidUID;
    }
    if (spreads->GetSpreadCount() == 0) return kInvalidUID;
    const UIDList inView = GetSpreadsInView(view);
    const int32 n = inView.Length();
    if (n == 0) return kInvalidUID;
    // The middle spread; of the two middle ones, the one nearer the centre.
    UID chosen = inView.At(n / 2);
    if (n % 2 == 0 && FirstIsNearer(inView.GetRef(n / 2 - 1), inView.GetRef(n / 2), ViewCenter(view)))
        chosen = inView.At(n / 2 - 1);
    // The UID goes through the list's index and back, so what is returned is the given list's own
    // entry, not simply the UID found in the view.
    return spreads->GetNthSpreadUID(spreads->GetSpreadIndex(chosen));
}

// Makes the same middle choice as GetVisibleSpreadUID, but resolves it against the master list. In
// a view of ordinary spreads the lookups are expected to fail, and GetVisiblePageUID relies on
// that to move on to the spread list.
UID LayoutUIUtilsImpl::GetVisibleMasterSpreadUID(IControlView* view, IMasterSpreadList* masters) {
    if (!view || !masters) return kInvalidUID;
    const UIDList inView = GetSpreadsInView(view);
    const int32 n = inView.Length();
    if (n == 0) return kInvalidUID;
    int32 index;
    if (n % 2 == 1) {
        index = masters->GetMasterSpreadIndex(inView.At(n / 2));
    } else {
        const int32 first = masters->GetMasterSpreadIndex(inView.At(n / 2 - 1));
        const int32 second = masters->GetMasterSpreadIndex(inView.At(n / 2));
        // Both middle spreads must be masters before their distances are compared; a negative
        // index for either one rules out the pair.
        if (first < 0 || second < 0) index = -1;
        else index = FirstIsNearer(inView.GetRef(n / 2 - 1), inView.GetRef(n / 2), ViewCenter(view)) ? first : second;
    }
    return masters->GetNthMasterSpreadUID(index);
}

// Finds the page whose centre is nearest the view's centre, within the given spread or else within
// the spread the view mainly shows. The result is kInvalidUID when no spread is found or the
// spread has no pages.
UID LayoutUIUtilsImpl::GetVisiblePageUID(IControlView* view, ISpread* spread) {
    if (!view) {
        QV_ASSERT_FAIL("LayoutUIUtils::GetVisiblePageUID, nil layoutView?");
        return kInvalidUID;
    }
    const ZQPoint center = ViewCenter(view);
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    IDocument* document = DocumentOfView(view, controlData.get());
    if (!document) return kInvalidUID;
    IDataBase* database = document->GetDataBase();

    InterfacePtr<ISpread> searched;
    if (spread) {
        // The caller keeps its own reference. The smart pointer releases one when it goes away, so
        // one is added here to keep the count balanced.
        spread->AddRef();
        searched.reset(spread);
    } else {
        InterfacePtr<IMasterSpreadList> masters(document, IID_IMASTERSPREADLIST);
        const UID master = GetVisibleMasterSpreadUID(view, masters.get());
        // Masters are tried first, and the index test confirms the UID belongs to the master list
        // before it is opened as a spread. Otherwise the ordinary spread list is asked.
        if (master != kInvalidUID && masters && masters->GetMasterSpreadIndex(master) >= 0) {
            searched = InterfacePtr<ISpread>(UIDRef(database, master), IID_ISPREAD);
        } else {
            InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
            if (spreads) searched = InterfacePtr<ISpread>(UIDRef(database, GetVisibleSpreadUID(view, spreads.get())),
                                                          IID_ISPREAD);
        }
    }
    if (!searched) return kInvalidUID;

    // Page UIDs mean something only within their own database, so they are paired with that of the
    // searched spread, which a caller may have supplied, rather than the view's document.
    IDataBase* spreadDataBase = GetDataBase(searched.get());
    ZQReal best = kFarAway;
    UID bestPage = kInvalidUID;
    for (int32 i = 0; i < searched->GetNumPages(); ++i) {
        const UID page = searched->GetNthPageUID(i);
        const ZQReal distance =
            ZQPointDistance(PasteboardBounds(UIDRef(spreadDataBase, page), kPathBoundsFlag).GetCenter(), center);
        // The margin favours earlier pages, so near-equal distances do not flip the answer. With
        // pages at distances 50, 49 and 47, the first is taken, the second is refused because 49 +
        // 2 is not below 50, and the third wins because 47 + 2 is.
        if (best - kZQRealTolerance > distance + kVisiblePageMargin) {
            best = distance;
            bestPage = page;
        }
    }
    return bestPage;
}

UID LayoutUIUtilsImpl::GetFrontVisiblePageUID() {
    InterfacePtr<ILayoutControlData> controlData(QueryFrontLayoutControlData());
    InterfacePtr<IControlView> view(controlData.get(), IID_ICONTROLVIEW);
    if (!view) return kInvalidUID;
    // With a master spread current, the UID returned is that of the master spread itself; the
    // other path returns a page's UID.
    if (IsMasterSpread(controlData->GetSpreadRef())) {
        InterfacePtr<IMasterSpreadList> masters(controlData->GetDocument(), IID_IMASTERSPREADLIST);
        return GetVisibleMasterSpreadUID(view.get(), masters.get());
    }
    return GetVisiblePageUID(view.get(), nullptr);
}

bool16 LayoutUIUtilsImpl::IsCurrentSpreadFullyVisible(IControlView* view) {
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    if (!controlData) return 0;
    // Shrinking the spread first lets each edge run up to 4 units out of view. A spread from 0 to
    // 600 is tested as 4 to 596, so a view showing 3 to 597 on that axis still passes.
    const ZQRect spread = PasteboardBounds(controlData->GetSpreadRef(), kStrokeBoundsFlag)
                              .Inset(kFullyVisibleInset, kFullyVisibleInset);
    return view->GetContentBounds_().ContainsRect(spread) ? 1 : 0;
}

int32 LayoutUIUtilsImpl::GetItemVisibilityInView(ILayoutControlData* controlData, IZQUnknown* item) {
    if (!controlData || !item) return kItemNotVisible;
    IDocument* document = controlData->GetDocument();
    // An item from another document cannot be visible here, and its coordinates would refer to a
    // different pasteboard, so it is turned away before any geometry is compared.
    if (!document || GetDataBase(item) != document->GetDataBase()) return kItemNotVisible;
    InterfacePtr<IControlView> view(controlData, IID_ICONTROLVIEW);
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    if (!view || !geometry) return kItemNotVisible;
    InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
    const ZQMatrix toPasteboard = transform ? InnerToPasteboardMatrix(transform.get()) : ZQMatrix{};
    const ZQRect inner = Geometry::GetBounds(geometry.get(), Geometry::ResolvePreferredBounds(Geometry::kPathBounds));
    // The item's bounds are in its inner space and the view's are in pasteboard space, so they
    // must be transformed before the comparison. An item without a transform is compared with the
    // default matrix.
    const ZQRect bounds = toPasteboard.Transform(inner);
    const ZQRect shown = view->GetContentBounds_();
    // Containment is tested first because a fully contained item normally intersects the view as
    // well and would otherwise be reported as partly visible.
    if (shown.ContainsRect(bounds)) return kItemFullyVisible;
    if (shown.Intersects(bounds)) return kItemPartlyVisible;
    return kItemNotVisible;
}

// Moves the view's current spread to the visible one through a command, and only when the current
// spread has left the view.
void LayoutUIUtilsImpl::SetCurrentSpreadToVisible(IControlView* view) {
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    IDocument* document = controlData ? controlData->GetDocument() : nullptr;
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    if (!spreads) return;
    const UID visible = GetVisibleSpreadUID(view, spreads.get());
    if (visible == kInvalidUID) return;
    // A current spread that is still partly in view is kept, even if another is nearer the centre.
    // A current master is what GetSpreadsInView returns, so a master view is left alone as well.
    if (GetSpreadsInView(view).Contains(controlData->GetSpreadRef().GetUID())) return;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetSpreadCmdBoss));
    InterfacePtr<ILayoutCmdData> data(command.get(), IID_ILAYOUTCMDDATA);
    if (!command || !data) return;
    // The document, the control data and the target spread must all be set before the command is
    // processed, since it is handed over with just these inputs.
    data->Set(GetUIDRef(document), controlData.get());
    command->SetItemList(UIDList(document->GetDataBase(), visible));
    CmdUtils::ProcessCommand(command.get());
}

namespace {
// The spread a spread-value question is about: the one given, else the front
// view's current spread.
InterfacePtr<ISpread> SpreadOrFrontSpread(ILayoutUIUtils* utils, ISpread* spread) {
    // A given spread gets an extra reference for the returned pointer to release, so the caller's
    // own reference stays intact.
    if (spread) {
        spread->AddRef();
        return InterfacePtr<ISpread>(spread);
    }
    InterfacePtr<ILayoutControlData> controlData(utils->QueryFrontLayoutControlData());
    if (!controlData) return {};
    return InterfacePtr<ISpread>(controlData->GetSpreadRef(), IID_ISPREAD);
}
} // namespace

// Zero is returned when there is no spread to ask about or no value utility. The meaning of
// `value` is left to that utility, which receives it unchanged.
uintptr_t LayoutUIUtilsImpl::GetSpreadPageUIDValue(uint32 value, ISpread* spread) {
    InterfacePtr<ISpread> target = SpreadOrFrontSpread(this, spread);
    Utils<ISpreadValueUtils> values;
    return target && values ? values->GetPageUIDValue(value, target.get()) : 0;
}

uintptr_t LayoutUIUtilsImpl::GetSpreadPageIndexValue(uint32 value, ISpread* spread) {
    InterfacePtr<ISpread> target = SpreadOrFrontSpread(this, spread);
    Utils<ISpreadValueUtils> values;
    return target && values ? values->GetDocumentPageIndexValue(value, target.get()) : 0;
}
