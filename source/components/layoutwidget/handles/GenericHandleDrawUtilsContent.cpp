// The content grab zone of a graphic frame and the lookup of a frame's
// content: the frame of a content, the content of a frame, the content
// under a point, and the square over which the pointer reaches the content.
#include <algorithm>
#include <cmath>

#include "handles/GenericHandleDrawUtils.h"
#include "handles/HandleDrawing.h"
#include "handles/RolloverSupport.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "utils/LayoutRectConversions.h"
#include "utils/NonMarkingZEBGraphicsContext.h"
#include "doc/database.h"
#include "doc/page_item.h"
#include "doc/item_shape.h"
#include "cmd/command_data.h"
#include "om/object_model.h"
#include "public/includes/ZQRealHelpers.h"
#include "gfx/hit_test.h"
#include "gfx/path_combination.h"
#include "om/object_model.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "widgets/control_view.h"
#include "widgets/handle_shape.h"
#include "widgets/rollover_state.h"
#include "utils/SelectionOfView.h"

namespace rollover {

using handles::kTolerance;

ZQReal GrabSide(ZQReal W, ZQReal H) {
    const ZQReal w3 = kGrabShareSmall * W, h3 = kGrabShareSmall * H;
    ZQReal s;
    if (w3 + kTolerance < kGrabSideStep || h3 + kTolerance < kGrabSideStep) {
        s = w3 - kTolerance <= h3 ? w3 : h3;
    } else {
        const ZQReal w7 = kGrabShareLarge * W, h7 = kGrabShareLarge * H;
        if (w7 - kTolerance <= kGrabSideStep || h7 - kTolerance <= kGrabSideStep) s = kGrabSideStep;
        else s = w7 - kTolerance <= h7 ? w7 : h7;
    }
    if (s > kGrabSideMax + kTolerance) s = kGrabSideMax;
    if (s < kGrabSideMin - kTolerance) s = kGrabSideMin;
    // Too much of a small frame.
    if (s > w3 + kTolerance && s > h3 + kTolerance) return 0;
    if (s <= W - kGrabMargin + kTolerance && s <= H - kGrabMargin + kTolerance) return s;
    return 0;
}

bool PassesFrameTest(IZQUnknown* item) {
    InterfacePtr<IFrameData> frame(item, IID_IFRAMEDATA);
    if (!frame || !frame->IsGraphicFrame() || frame->HasTextContent()) return false;
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    return hierarchy && hierarchy->GetChildCount() > 0;
}

bool PassesContainerTest(IZQUnknown* item) {
    Utils<IPageItemTypeUtils> types;
    return item && types && (types->IsGroup(item) || types->IsOtherContainer(item));
}

namespace {
// The suite of the concrete selection that takes part.
InterfacePtr<ISelectionDataSuite> SelectionDataSuite(IControlView* view) {
    return layoutselection::QuerySuiteOfView<ISelectionDataSuite>(view);
}
} // namespace

bool IsSelectedInView(IControlView* view, IZQUnknown* item) {
    InterfacePtr<ISelectionDataSuite> suite = SelectionDataSuite(view);
    return suite && item && suite->IsItemSelected(item);
}

bool ViewHasSelectionDataSuite(IControlView* view) { return static_cast<bool>(SelectionDataSuite(view)); }

namespace {
// The selection tool's hit test reaches a graphic frame through its
// content; the frame is what the pointer is over.
UID FrameOfContentHit(IDataBase* db, UID hit, ClassID handlerClass) {
    if (handlerClass != kPtrHitTestHandlerBoss || !db || hit == kInvalidUID) return hit;
    InterfacePtr<IHierarchy> hierarchy(static_cast<IHierarchy*>(db->Instantiate(hit, IID_IHIERARCHY)));
    InterfacePtr<IHierarchy> parent(hierarchy ? hierarchy->QueryParent() : nullptr);
    if (!parent || !PassesFrameTest(parent.get()) || PassesContainerTest(parent.get())) return hit;
    return parent->GetChildUID(0) == hit ? GetUIDRef(parent.get()).GetUID() : hit;
}
} // namespace

IGeometry* QueryViewHit(IControlView* view, const ZQPoint& point, ClassID handlerClass) {
    Utils<ILayoutUIUtils> layout;
    if (!layout || !view) return nullptr;
    const ZQIID iid = IID_IGEOMETRY;
    InterfacePtr<IGeometry> hit(static_cast<IGeometry*>(
        layout->QueryHitItemAtPoint(view, &point, nullptr, handlerClass, &iid, kPointerHitReach, 1, 1)));
    if (!hit) return nullptr;
    const UIDRef ref = GetUIDRef(hit.get());
    const UID frame = FrameOfContentHit(ref.GetDataBase(), ref.GetUID(), handlerClass);
    if (frame == ref.GetUID()) return hit.forget();
    return static_cast<IGeometry*>(ref.GetDataBase()->Instantiate(frame, IID_IGEOMETRY));
}

UID FirstHitAmong(IControlView* view, const ZQPoint& point, ClassID handlerClass, const UIDList& candidates) {
    Utils<ILayoutUIUtils> layout;
    if (!layout || !view || candidates.IsEmpty()) return kInvalidUID;
    UIDList items = candidates;
    InterfacePtr<IUIDListData> hits(layout->HitTestAtPoint(view, &point, nullptr, handlerClass, &items,
                                                           kCandidateTolerance, 0, 1, 1, 0));
    const UIDList* list = hits ? hits->GetItemList() : nullptr;
    return list && !list->IsEmpty() ? FrameOfContentHit(list->GetDataBase(), list->At(0), handlerClass) : kInvalidUID;
}

bool IsLive(const UIDRef& ref) {
    return ref.GetDataBase() && ref.GetUID() != kInvalidUID && ref.GetDataBase()->IsValidUID(ref.GetUID());
}

ZQMatrix InnerToPasteboardOf(IZQUnknown* item) {
    InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
    return transform ? InnerToPasteboardMatrix(transform.get()) : ZQMatrix{};
}

UIDList AncestorsCarrying(IZQUnknown* item, ZQIID iid) {
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    const UIDRef ref = item ? GetUIDRef(item) : UIDRef{};
    UIDList out(ref.GetDataBase());
    for (InterfacePtr<IHierarchy> at(hierarchy ? hierarchy->QueryParent() : nullptr); at;
         at = InterfacePtr<IHierarchy>(at->QueryParent())) {
        InterfacePtr<IZQUnknown> carried(at.get(), iid);
        if (carried) out.Append(GetUIDRef(at.get()).GetUID());
    }
    return out;
}

} // namespace rollover

using namespace rollover;
using handles::kTolerance;

namespace {

// The matrix info's first two values: the rotation and skew parts.
bool IsAxisAligned(const ZQMatrix& m) { return std::abs(m.b) <= kTolerance && std::abs(m.c) <= kTolerance; }

ZQRect ViewBounds(IControlView* view) { return ToZQRect(view->GetBBox()); }

// Whether a click at the pasteboard point would reach the frame.
bool IsFrameHitAt(IControlView* view, const ZQPoint& p, IGeometry* frame) {
    const UIDRef ref = GetUIDRef(frame);
    const UID first = FirstHitAmong(view, p, kPtrHitTestHandlerBoss, UIDList(ref));
    if (first != ref.GetUID()) return false;
    if (IsSelectedInView(view, frame)) return true;
    InterfacePtr<IGeometry> hit(QueryViewHit(view, p, kPtrHitTestHandlerBoss));
    if (!hit) return false;
    if (GetUIDRef(hit.get()) == ref) return true;
    Utils<IGenericHandleDrawUtils> utils;
    InterfacePtr<IGeometry> content(utils ? utils->QueryContentAtPoint(view, hit.get(), p, 2) : nullptr);
    return content && GetUIDRef(content.get()) == ref;
}

bool CentreCounts(IControlView* view, const ZQPoint& c, IGeometry* frame) {
    return IsFrameHitAt(view, c, frame) && ViewBounds(view).PointIn(view->GetContentToWindowMatrix().Transform(c));
}

// The largest piece of the paths' interior that a horizontal or vertical
// band through the visible box at `f` crosses, in inner coordinates.
// `pathIndex` -1 takes every path of the frame, else that one alone.
ZQRect FindGrabBoxAtFraction(IControlView* view, ZQReal f, IGeometry* frame, IPathGeometry* paths, int32 pathIndex,
                             const ZQMatrix& N) {
    const ZQMatrix T = N * view->GetContentToWindowMatrix();
    const ZQMatrix Ti = T.Inverse();
    const ZQRect Vis = ViewBounds(view);
    const ZQRect Vi = Ti.Transform(Vis);
    std::vector<ZQPoint> single;
    ZQRect G = frame->GetPathBoundingBox();
    if (pathIndex >= 0) {
        for (int32_t k = 0; k < paths->GetNumPoints(pathIndex); ++k) single.push_back(paths->GetPathPoint(pathIndex, k).anchor);
        if (single.size() < 3) return {};
        G = {single[0].x, single[0].y, single[0].x, single[0].y};
        for (const ZQPoint& q : single)
            G = {std::min(G.left, q.x), std::min(G.top, q.y), std::max(G.right, q.x), std::max(G.bottom, q.y)};
    }
    const ZQRect X = handles::Intersection(T.Transform(G), Vis);
    if (X.IsEmpty() || X.Width() < kMinBandExtent - kTolerance || X.Height() < kMinBandExtent - kTolerance) return {};
    const ZQRect Xi = Ti.Transform(X);

    InterfacePtr<IPathCombiner> combiner(CreateObject2<IPathCombiner>(kPathCombinerBoss));
    if (!combiner) return {};
    ZQReal bestArea = 0;
    ZQRect grab{};
    for (int pass = 0; pass < 2; ++pass) {
        ZQRect band = Xi;
        if (pass == 0) {
            band.top = Xi.top + f * Xi.Height();
            band.bottom = band.top;
            band = band.Inset(-1, -3);
        } else {
            band.left = Xi.left + f * Xi.Width();
            band.right = band.left;
            band = band.Inset(-3, -1);
        }
        combiner->Clear();
        if (pathIndex < 0) combiner->AddPath(paths, 1);
        else combiner->AddPolygon(single);
        combiner->AddPolygon({band.LeftTop(), {band.right, band.top}, band.RightBottom(), {band.left, band.bottom}});
        std::vector<std::vector<ZQPoint>> pieces;
        if (combiner->Intersect(&pieces, 0, 1, 3.0) != 0) continue;
        for (const auto& piece : pieces) {
            ZQRect S{piece[0].x, piece[0].y, piece[0].x, piece[0].y};
            for (const ZQPoint& q : piece) S = {std::min(S.left, q.x), std::min(S.top, q.y), std::max(S.right, q.x),
                                               std::max(S.bottom, q.y)};
            S = handles::Intersection(S, Vi);
            if (S.IsEmpty()) continue;
            const ZQPoint centre = N.Transform(S.GetCenter());
            if (!CentreCounts(view, centre, frame)) continue;
            const ZQReal area = std::floor(S.Height() * S.Width());
            const ZQPoint sc = S.GetCenter();
            ZQRect candidate = pass == 0 ? ZQRect{sc.x - S.Width() / 2, Xi.top, sc.x + S.Width() / 2, Xi.bottom}
                                         : ZQRect{Xi.left, sc.y - S.Height() / 2, Xi.right, sc.y + S.Height() / 2};
            if (area > bestArea + kTolerance) {
                bestArea = area;
                grab = candidate;
            } else if (std::abs(area - bestArea) <= kTolerance && !grab.IsEmpty()) {
                const ZQPoint gc = grab.GetCenter();
                if ((pass == 0 && sc.x < gc.x - kTolerance) || (pass == 1 && sc.y < gc.y - kTolerance)) grab = candidate;
            }
        }
    }
    return grab;
}

ZQReal AreaOf(const ZQRect& r) { return r.IsEmpty() ? 0 : std::floor(r.Height() * r.Width()); }

// The part of the frame around whose centre the zone is placed, pasteboard.
ZQRect FindVisibleGrabBox(IControlView* view, IGeometry* frame, const ZQMatrix& N) {
    const ZQMatrix T = N * view->GetContentToWindowMatrix();
    const ZQRect Vis = ViewBounds(view);
    const ZQRect X = handles::Intersection(T.Transform(frame->GetStrokeBoundingBox()), Vis);
    if (X.IsEmpty()) return {};
    const ZQRect Xi = T.Inverse().Transform(X);
    const ZQRect XiPasteboard = N.Transform(Xi);
    const ZQPoint c = XiPasteboard.GetCenter();
    if (IsAxisAligned(T) && IsFrameHitAt(view, c, frame) &&
        Vis.PointIn(view->GetContentToWindowMatrix().Transform(c)))
        return XiPasteboard;

    InterfacePtr<IPathGeometry> paths(frame, IID_IPATHGEOMETRY);
    if (!paths || paths->GetNumPaths() == 0) return {};
    ZQRect best = FindGrabBoxAtFraction(view, 0.5, frame, paths.get(), -1, N);
    ZQReal bestArea = AreaOf(best);
    if (!(bestArea > kTolerance)) best = {};
    if (best.IsEmpty()) {
        for (const ZQReal f : {0.25, 0.75}) {
            const ZQRect box = FindGrabBoxAtFraction(view, f, frame, paths.get(), -1, N);
            if (AreaOf(box) > bestArea + kTolerance) {
                best = box;
                bestArea = AreaOf(box);
            }
        }
    }
    if (best.IsEmpty()) {
        // One path at a time: a frame of several shapes gets its zone in one of them.
        for (int32_t i = 0; i < paths->GetNumPaths(); ++i) {
            const ZQRect box = FindGrabBoxAtFraction(view, 0.5, frame, paths.get(), i, N);
            if (AreaOf(box) > bestArea + kTolerance) {
                best = box;
                bestArea = AreaOf(box);
            }
        }
    }
    return best.IsEmpty() ? ZQRect{} : N.Transform(best);
}

} // namespace

IGeometry* GenericHandleDrawUtils::QueryRolloverContent(IGeometry* frame) {
    if (!frame || !PassesFrameTest(frame) || PassesContainerTest(frame)) return nullptr;
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    InterfacePtr<IHierarchy> child(hierarchy ? hierarchy->QueryChild(0) : nullptr);
    return child ? static_cast<IGeometry*>(child->QueryInterface(IID_IGEOMETRY)) : nullptr;
}

bool16 GenericHandleDrawUtils::HasRolloverContent(IGeometry* frame) {
    if (!frame) return 0;
    InterfacePtr<IGeometry> content(QueryRolloverContent(frame));
    return content ? 1 : 0;
}

IGeometry* GenericHandleDrawUtils::QueryContentFrame(IGeometry* item) {
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    if (!hierarchy) return nullptr;
    // Text content has no frame of its own in this host: its columns are the
    // frame's children and carry no handle shape.
    const UIDList frames = AncestorsCarrying(item, IID_IHANDLESHAPE);
    if (frames.IsEmpty()) return nullptr;
    return static_cast<IGeometry*>(frames.GetDataBase()->Instantiate(frames.At(0), IID_IGEOMETRY));
}

bool16 GenericHandleDrawUtils::IsRolloverContent(IGeometry* item) {
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    if (!hierarchy) return 0;
    InterfacePtr<IGeometry> frame(QueryContentFrame(item));
    InterfacePtr<IGeometry> content(frame ? QueryRolloverContent(frame.get()) : nullptr);
    return content && GetUIDRef(content.get()) == GetUIDRef(item) ? 1 : 0;
}

IGeometry* GenericHandleDrawUtils::QueryContentAtPoint(IControlView* view, IGeometry* frame, const ZQPoint& point,
                                                       int32 flags) {
    if (!view || !frame) return nullptr;
    // A text frame's content counts as the frame itself: there is no content
    // to reach inside it (the frame-content utility answers nothing).
    if (Utils<IPageItemTypeUtils> types; types && types->ContentHitIsItemHit(frame)) return nullptr;
    if (!PassesContainerTest(frame)) return nullptr;
    const UIDRef ref = GetUIDRef(frame);
    UIDList candidates(ref.GetDataBase());
    if (!(flags & 0x2)) {
        InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
        for (int32_t i = hierarchy ? hierarchy->GetChildCount() - 1 : -1; i >= 0; --i) {
            const UID child = hierarchy->GetChildUID(i);
            InterfacePtr<IHandleShape> shape(UIDRef(ref.GetDataBase(), child), IID_IHANDLESHAPE);
            if (shape) candidates.Append(child);
        }
    } else {
        // The frames inside that pass the frame test, front-most first.
        InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
        std::vector<UID> found;
        std::vector<InterfacePtr<IHierarchy>> stack;
        if (hierarchy) stack.emplace_back(hierarchy.get(), IID_IHIERARCHY);
        while (!stack.empty()) {
            InterfacePtr<IHierarchy> at = std::move(stack.back());
            stack.pop_back();
            for (int32_t i = 0; i < at->GetChildCount(); ++i) {
                InterfacePtr<IHierarchy> child(at->QueryChild(i));
                if (!child) continue;
                if (PassesFrameTest(child.get())) found.push_back(GetUIDRef(child.get()).GetUID());
                stack.push_back(std::move(child));
            }
        }
        for (auto it = found.rbegin(); it != found.rend(); ++it) candidates.Append(*it);
    }
    const UID first = FirstHitAmong(view, point, kPtrHitTestHandlerBoss, candidates);
    if (first == kInvalidUID) return nullptr;
    InterfacePtr<IGeometry> hit(static_cast<IGeometry*>(ref.GetDataBase()->Instantiate(first, IID_IGEOMETRY)));
    if (!hit) return nullptr;
    if ((flags & 0x2) && HasRolloverContent(hit.get())) return hit.forget();
    if ((flags & 0x4) && PassesContainerTest(hit.get())) return QueryContentAtPoint(view, hit.get(), point, flags);
    return hit.forget();
}

bool16 GenericHandleDrawUtils::HitTestContentAtPoint(IControlView* view, IGeometry* item, const ZQPoint& point) {
    if (!view || !item) return 0;
    NonMarkingZEBGraphicsContext context(view);
    GraphicsData* gd = context.GetGraphicsData();
    const ZQPoint w = gd->contentToWindow.Transform(point);
    const ZQRect R{w.x - kContentHitReach, w.y - kContentHitReach, w.x + kContentHitReach, w.y + kContentHitReach};
    InterfacePtr<IGeometry> target(QueryContentAtPoint(view, item, point, 4));
    if (!target) target = InterfacePtr<IGeometry>(item, IID_IGEOMETRY);
    InterfacePtr<IPathHitTest> hit(target.get(), IID_IPATHHITTEST);
    if (!hit || !gd->graphicsPort) return 0;
    handles::PortStateSaver state(gd->graphicsPort);
    gd->graphicsPort->Concat(InnerToPasteboardOf(target.get()));
    return hit->StrokeHitTest(gd->graphicsPort, R);
}

ZQPolygon4 GenericHandleDrawUtils::GetContentRolloverPolygon(IControlView* view, IGeometry* frame) {
    if (!frame) {
        QV_ASSERT_FAIL("Nil IGeometry, no page item to make a polygon from.");
        return {};
    }
    Utils<IInterfacePrefsUtils> prefs;
    if (!view || !prefs || prefs->GetContentRollover() != 1 || !HasRolloverContent(frame)) return {};
    const ZQMatrix N = InnerToPasteboardOf(frame);
    const ZQRect box = FindVisibleGrabBox(view, frame, N);
    if (box.IsEmpty()) return {};
    const ZQMatrix V = view->GetContentToWindowMatrix();
    const ZQRect onScreen = V.Transform(box);
    const ZQReal s = GrabSide(onScreen.Width(), onScreen.Height());
    if (s <= 0) return {};
    const ZQPoint c = box.GetCenter();
    const ZQReal hw = s / (2 * MatrixXScale(V));
    const ZQReal hh = s / (2 * std::sqrt(V.c * V.c + V.d * V.d));
    return ZQPolygon4::FromRect({c.x - hw, c.y - hh, c.x + hw, c.y + hh});
}
