// What page items offer the hit-test walk: the visit entry (IID_IHITTESTVISIT), their
// paths in a port (IID_IPATHHITTEST), frame data (IID_IFRAMEDATA), the bounds-first mark (IID_IBOUNDSFIRST),
// and the utilities that classify items (IID_IPAGEITEMTYPEUTILS) and say whether one is
// hidden (IID_IVISIBILITYUTILS).
#include <algorithm>
#include <utility>
#include <cmath>
#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/page_item.h"
#include "sel/selection.h"
#include "widgets/control_view.h"
#include "doc/spread.h"
#include "gfx/graphics_port.h"
#include "gfx/hit_test.h"
#include "ids/host_class_ids.h"
#include "doc_objects.h"
#include "path_edges.h"
#include "runtime/alloc.h"
#include "testkit/hooks/gfx/hit_test.h"
#include "testkit/hooks/runtime/alloc.h"
#include "testkit/hooks/sel/selection.h"

namespace qvh::detail {
namespace {

// Tests only: every edge, no index (qvh::test::ScopedPlainPathEdges).
bool gPlainEdges = false;

// Null sends the callers on to their slower ways: the list of edges made afresh, then the port.
// Both hit tests check the index for null before asking it anything, so the plain mode needs no
// branch of its own there.
std::shared_ptr<const PathEdgeIndex> IndexOf(const IPathGeometry* path) {
    return gPlainEdges ? nullptr : PathEdgesOf(path);
}

// This list answers IsSplineClass and also decides in Contribute which classes get the path hit
// test, the frame data and the bounds-first mark. A class added here gets all of them at once.
const ClassID kSplineClasses[] = {kRectangleItemBoss, kOvalItemBoss, kPolygonItemBoss,
                                  kPathItemBoss,      kImageFrameBoss, kTextFrameBoss};

bool IsSplineClass(ClassID c) {
    return std::find(std::begin(kSplineClasses), std::end(kSplineClasses), c) != std::end(kSplineClasses);
}

// Hands the visitor the item's boss rather than this interface, so that the visitor can ask it for
// whatever else it needs. The visitor's answer goes back unchanged; without a visitor it is 0.
class HitTestVisit final : public CZQUnknown<IHitTestVisit>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 Visit(IBaseVisitor* visitor) override { return visitor ? visitor->VisitNode(fBoss) : 0; }
};

// The item's paths in view units when every segment is straight (the
// common case of long paths: polygons and traced outlines): edges as point
// pairs, the closing edge of each closed subpath included; nothing when a
// segment is curved (those go through the port's own path).
bool StraightEdges(IPathGeometry* path, const ZQMatrix& m, std::vector<ViewEdge>& edges, bool closeOpen) {
    // On a curved segment the edges of the segments before it are already in the list, so a caller
    // may use the list only when the answer is true. A path without points answers true and adds
    // nothing.
    for (int32_t p = 0; p < path->GetNumPaths(); ++p) {
        const int32_t n = path->GetNumPoints(p);
        if (n == 0) continue;
        const bool open = path->IsPathOpen(p) != 0;
        ZQPathPoint prev = path->GetPathPoint(p, 0);
        const ZQPathPoint first = prev;
        ZQPoint at = m.Transform(first.anchor);
        const ZQPoint start = at;
        // The step i == n is the closing edge back to the first point. A closed triangle (n = 3)
        // gives 0-1, 1-2 and 2-0; left open it gives the first two. A closed subpath of one point
        // gives one edge of no length.
        for (int32_t i = 1; i <= n; ++i) {
            if (i == n && open && !closeOpen) break;
            const ZQPathPoint next = i == n ? first : path->GetPathPoint(p, i);
            // Straight means that both handles facing the segment lie exactly on their anchors. A
            // handle pulled out along the line itself still counts as curved and sends the whole
            // item to the port. The gap of an open path is looked at only when closeOpen is set,
            // as the loop has ended before it otherwise.
            if (!(prev.right == prev.anchor && next.left == next.anchor)) return false;
            // The closing edge ends on the stored start rather than on a point transformed again,
            // so the outline meets itself exactly, as the winding count needs.
            const ZQPoint to = i == n ? start : m.Transform(next.anchor);
            edges.push_back({at, to});
            at = to;
            prev = next;
        }
    }
    return true;
}

// Both tests go from cheap to dear: the index of the path's edges, then a list of straight edges
// made for this call, then the port's own path for curves. The three must agree on what is hit, so
// a change of tolerance or of closing in one belongs in the others too.
class PathHitTest final : public CZQUnknown<IPathHitTest>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    // A stroke is not painted across the gap of an open path, so the gap stays open here.
    void PutPathIntoPort(IGraphicsPort* port) const override { PutIntoPort(port, false); }

    // The paths into the port; `area` closes the open ones, as their fill
    // is painted.
    void PutIntoPort(IGraphicsPort* port, bool area) const {
        InterfacePtr<IPathGeometry> path(fBoss, IID_IPATHGEOMETRY);
        if (!port || !path) return;
        for (int32_t p = 0; p < path->GetNumPaths(); ++p) {
            const int32_t n = path->GetNumPoints(p);
            if (n == 0) continue;
            // With `area` set, every subpath counts as closed from here on: the loop draws the
            // segment back to the first point and ClosePath follows.
            const bool open = path->IsPathOpen(p) != 0 && !area;
            ZQPathPoint first = path->GetPathPoint(p, 0), prev = first;
            port->MoveTo(first.anchor.x, first.anchor.y);
            for (int32_t i = 1; i <= n; ++i) {
                if (i == n && open) break;
                ZQPathPoint next = i == n ? first : path->GetPathPoint(p, i);
                // The same exact test as in StraightEdges, so a segment is a line or a curve alike
                // in both ways of testing.
                if (prev.right == prev.anchor && next.left == next.anchor) port->LineTo(next.anchor.x, next.anchor.y);
                else
                    port->CurveTo(prev.right.x, prev.right.y, next.left.x, next.left.y, next.anchor.x, next.anchor.y);
                prev = next;
            }
            // The segment back to the first point is already drawn by the loop, since it may be a
            // curve, which ClosePath alone would replace by a straight line.
            if (!open) port->ClosePath();
        }
    }

    // The port must offer the hit-test query, which gives the matrix and tests curved paths; a
    // port without it hits nothing.
    bool16 StrokeHitTest(IGraphicsPort* port, const ZQRect& rect) const override {
        InterfacePtr<IHitTestQuery> query(port, IID_IHITTESTQUERY);
        if (!query) return 0;
        InterfacePtr<IPageItemData> data(fBoss, IID_IPAGEITEMDATA);
        // An item without a stroke colour is not turned away: its weight counts as 0, and its
        // outline can still be hit as a thin line.
        const bool painted = data && data->GetStrokeColor().kind != ItemColor::kNone;
        const ZQReal weight = painted ? data->GetStrokeWeight() : 0;
        // Straight paths are tested on their edges directly, each edge
        // rejected by its box first; the host's own geometry keeps an index
        // of its edges, so that only those near the rectangle are looked at.
        InterfacePtr<IPathGeometry> path(fBoss, IID_IPATHGEOMETRY);
        const ZQMatrix m = query->GetCurrentMatrix();
        // The root of the determinant's absolute value is the matrix's mean scale, and a mirrored
        // matrix gives the same. With a = d = 2 and b = c = 0 it is 2, so a weight of 3 becomes 6
        // in the view and `half` is 3. Uneven scaling is averaged: a = 4 and d = 1 also give 2.
        const ZQReal scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
        // The stroke is at least one view unit wide, so `half` never falls below 0.5. Without this
        // an unpainted or very thin outline would have no width to hit.
        const ZQReal half = std::max(weight * scale, 1.0) / 2;
        if (auto index = IndexOf(path.get()); index && index->StrokeIsStraight())
            return index->StrokeHit(m, rect, half) ? 1 : 0;
        // Reached when there is no index or when the index holds curves. For a path with curves
        // StraightEdges then answers false and the port takes over.
        std::vector<ViewEdge> edges;
        if (path && StraightEdges(path.get(), m, edges, false)) {
            for (const ViewEdge& e : edges)
                if (EdgeNearRect(e, rect, half)) return 1;
            return 0;
        }
        // The port's current path is emptied before and after: what was left in it would be hit as
        // part of this item, and this item's path as part of the next thing drawn. The weight goes
        // over as the item holds it, not scaled as `half` is.
        port->NewPath();
        PutPathIntoPort(port);
        const bool16 hit = query->StrokeHitTest(rect, weight);
        port->NewPath();
        return hit;
    }

    // An item without a fill colour answers 0 even for a point well inside its outline; its stroke
    // is left to StrokeHitTest.
    bool16 PaintedFillHitTest(IGraphicsPort* port, const ZQRect& rect) const override {
        InterfacePtr<IHitTestQuery> query(port, IID_IHITTESTQUERY);
        InterfacePtr<IPageItemData> data(fBoss, IID_IPAGEITEMDATA);
        InterfacePtr<IPathGeometry> path(fBoss, IID_IPATHGEOMETRY);
        // An open path is filled as if closed: its fill is hit the same way.
        if (!query || !data || !path || data->GetFillColor().kind == ItemColor::kNone) return 0;
        if (auto index = IndexOf(path.get()); index && index->FillIsStraight())
            return index->FillHit(query->GetCurrentMatrix(), rect) ? 1 : 0;
        std::vector<ViewEdge> edges;
        // The open subpaths are closed here (the last argument), unlike in the stroke test: a
        // winding count means nothing on an outline with a gap.
        if (StraightEdges(path.get(), query->GetCurrentMatrix(), edges, true)) {
            // An edge in the rectangle, or the rectangle's centre inside by
            // the non-zero winding rule.
            const ZQReal px = (rect.left + rect.right) / 2, py = (rect.top + rect.bottom) / 2;
            // When no edge meets the rectangle, it lies wholly inside or wholly outside, so its
            // centre speaks for all of it. Inside two nested squares drawn the same way round the
            // sum is 2 or -2, a hit; drawn opposite ways it is 0, a hole.
            int winding = 0;
            for (const ViewEdge& e : edges) {
                // The sum may be unfinished at this return; an edge in the rectangle decides by
                // itself.
                if (EdgeMeetsRect(e, rect)) return 1;
                winding += EdgeWinding(e, px, py);
            }
            return winding != 0 ? 1 : 0;
        }
        port->NewPath();
        PutIntoPort(port, true);
        const bool16 hit = query->FillHitTest(rect);
        port->NewPath();
        return hit;
    }
};

// The answers follow from the item's class, read from its database at each call, and for some from
// its children. Nothing is kept here, so nothing has to be refreshed when the item changes.
class FrameData final : public CZQUnknown<IFrameData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 IsFillWanted() const override {
        const ClassID c = GetClass();
        return c == kImageFrameBoss || c == kTextFrameBoss ? 1 : 0;
    }
    // An image frame counts even when empty and a text frame does not count even with children.
    // The other shapes count once they hold something: a rectangle with one child answers 1, an
    // empty one 0.
    bool16 IsGraphicFrame() const override {
        const ClassID c = GetClass();
        if (c == kImageFrameBoss) return 1;
        if (c == kTextFrameBoss) return 0;
        InterfacePtr<IHierarchy> hierarchy(fBoss, IID_IHIERARCHY);
        return hierarchy && hierarchy->GetChildCount() > 0 ? 1 : 0;
    }
    bool16 HasTextContent() const override { return GetClass() == kTextFrameBoss ? 1 : 0; }
    // Only image and text frames name a content, and it is their first child; an empty frame gives
    // kInvalidUID. A rectangle with a child has none here, though IsGraphicFrame answers 1 for it.
    UID GetContentUID() const override {
        const ClassID c = GetClass();
        if (c != kImageFrameBoss && c != kTextFrameBoss) return kInvalidUID;
        InterfacePtr<IHierarchy> hierarchy(fBoss, IID_IHIERARCHY);
        return hierarchy && hierarchy->GetChildCount() > 0 ? hierarchy->GetChildUID(0) : kInvalidUID;
    }
    int32 GetTextFrameKind(int32) const override { return GetClass() == kTextFrameBoss ? 1 : 0; }
    bool16 TakesSeveralPaths() const override { return GetClass() == kTextFrameBoss ? 0 : 1; }
    ICommand* CreateScrapCopyCommand(const UIDRef&) override { return nullptr; }

private:
    // An object without a database gets class 0, which the comparisons above treat as none of the
    // frame classes.
    ClassID GetClass() const {
        const UIDRef ref = GetUIDRef(fBoss);
        return ref.GetDataBase() ? ref.GetDataBase()->GetClass(ref.GetUID()) : ClassID{0};
    }
};

// Contribute adds this to the spline classes alone, so groups, guides and placed images get no
// such mark from here.
class BoundsFirst final : public CZQUnknown<IBoundsFirst>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 TestBoundsFirst() const override { return 1; }
};

// Expects an object: the callers below test for null first. Class 0 stands for an object without a
// database.
ClassID ClassOf(IZQUnknown* object) {
    const UIDRef ref = GetUIDRef(object);
    return ref.GetDataBase() ? ref.GetDataBase()->GetClass(ref.GetUID()) : ClassID{0};
}

// An object without page item data counts as not having the trait.
bool16 ItemHasTrait(IZQUnknown* item, const char* trait) {
    InterfacePtr<IPageItemData> data(item, IID_IPAGEITEMDATA);
    return data && data->HasTrait(trait) ? 1 : 0;
}

// Two sources answer here: the object's class for the built-in kinds, and named traits in its page
// item data for the rest. Some methods take an object and others a UIDRef, which is instantiated
// only when its data is needed; a class is read from the database alone.
class PageItemTypeUtils final : public CZQUnknown<IPageItemTypeUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 IsSplineItem(IZQUnknown* item) override { return item && IsSplineClass(ClassOf(item)) ? 1 : 0; }
    bool16 IsWholeRolloverFrame(IZQUnknown* item) override { return ItemHasTrait(item, "wholeRollover"); }
    bool16 IsTextFrame(IZQUnknown* item) override { return item && ClassOf(item) == kTextFrameBoss ? 1 : 0; }
    bool16 HasOwnRolloverTracker(IZQUnknown* item) override { return ItemHasTrait(item, "ownRolloverTracker"); }
    bool16 IsGroup(IZQUnknown* item) override { return item && ClassOf(item) == kGroupItemBoss ? 1 : 0; }
    bool16 IsTextColumn(IZQUnknown* item) override {
        const ClassID c = item ? ClassOf(item) : ClassID{0};
        return c == kMultiColumnItemBoss || c == kColumnFrameBoss ? 1 : 0;
    }
    bool16 IsTextOnPath(IZQUnknown* item) override { return ItemHasTrait(item, "textOnPath"); }
    bool16 IsRepresentedItem(IZQUnknown* item) override { return ItemHasTrait(item, "represented"); }
    bool16 IsOtherContainer(IZQUnknown* item) override { return ItemHasTrait(item, "container"); }
    // For text frames alone, a hit on the content counts as one on the item.
    bool16 ContentHitIsItemHit(IZQUnknown* itemHierarchy) override {
        return itemHierarchy && ClassOf(itemHierarchy) == kTextFrameBoss ? 1 : 0;
    }
    bool16 IsGroupItem(IZQUnknown* item) override { return item && ClassOf(item) == kGroupItemBoss ? 1 : 0; }
    bool16 IsPathItem(IZQUnknown* item) override {
        if (!item) return 0;
        const ClassID c = ClassOf(item);
        return IsSplineClass(c) || c == kImageFrameBoss || c == kTextFrameBoss ? 1 : 0;
    }
    bool16 IsGraphicFrameItem(IZQUnknown* item) override { return item && ClassOf(item) == kImageFrameBoss ? 1 : 0; }
    bool16 IsPlacedContent(const UIDRef& item) override {
        return item.GetDataBase() && item.GetDataBase()->GetClass(item.GetUID()) == kImageItemBoss ? 1 : 0;
    }
    bool16 IsMultiColumnItem(const UIDRef& item) override {
        return item.GetDataBase() && item.GetDataBase()->GetClass(item.GetUID()) == kMultiColumnItemBoss ? 1 : 0;
    }
    // Host choice: every item of the stand-in host draws on a spread, through
    // its own shape; no parent draws in place of its children.
    bool16 InvalidatesInPlaceOfChildren(IShape*) override { return 0; }
    bool16 IsDrawnWithoutParent(IHierarchy*) override { return 0; }
    bool16 IsDrawnOffSpread(IHierarchy*) override { return 0; }
    bool16 IsDrawnWithoutSpread(const UIDRef&) override { return 0; }
    void CountItemKinds(const UIDList& items, int32_t, int32_t, void*, void*, void*, int32_t* guides, void*,
                        void*) override {
        // Without a place for the guide count there is nothing to do. Otherwise the count starts
        // again from 0 at each call and is not added to what the caller held; an empty list gives
        // 0.
        if (!guides) return;
        *guides = 0;
        for (int32_t i = 0; i < items.Length(); ++i)
            if (IsGuideItem(items.GetRef(i))) ++*guides;
    }
    bool16 IsGuideItem(const UIDRef& item) override {
        return item.GetDataBase() && item.GetDataBase()->GetClass(item.GetUID()) == kGuideItemBoss ? 1 : 0;
    }
    bool16 KeepsPointsWhole(IZQUnknown* item) override { return item && ClassOf(item) == kGuideItemBoss ? 1 : 0; }
    bool16 CannotRepeat(const UIDRef& item) override { return RefHasTrait(item, "noRepeat"); }
    bool16 IsFlexLayoutItem(const UIDRef& item) override { return RefHasTrait(item, "flexLayout"); }
    bool16 HasEditableFlexGaps(const UIDRef& item) override {
        // This test must stay ahead of the lines below: it is false for a reference without a
        // database, which they use unchecked.
        if (!IsFlexLayoutItem(item)) return 0;
        InterfacePtr<IPageItemData> data(static_cast<IPageItemData*>(
            item.GetDataBase()->Instantiate(item.GetUID(), IID_IPAGEITEMDATA)));
        return data && !data->IsLocked() ? 1 : 0;
    }
    // Nested means that the parent is itself a page item. A rectangle in a group answers 1; one
    // placed straight on a spread layer answers 0, since its parent is the layer. No object, or
    // one without a parent, gives 0.
    bool16 IsNestedItem(IZQUnknown* item) override {
        InterfacePtr<IHierarchy> node(item ? static_cast<IHierarchy*>(item->QueryInterface(IID_IHIERARCHY)) : nullptr);
        InterfacePtr<IHierarchy> parent(node ? node->QueryParent() : nullptr);
        return parent && IsPageItemOwner(parent.get()) ? 1 : 0;
    }
    // A page item (on a spread layer), not a spread, page or layer.
    static bool IsPageItemOwner(IHierarchy* node) { return node->GetLayerUID() != kInvalidUID; }

private:
    // The counterpart of ItemHasTrait for a reference: the data is instantiated for the question
    // and let go at the end. A reference without a database has no traits.
    static bool16 RefHasTrait(const UIDRef& item, const char* trait) {
        IDataBase* db = item.GetDataBase();
        InterfacePtr<IPageItemData> data(
            db ? static_cast<IPageItemData*>(db->Instantiate(item.GetUID(), IID_IPAGEITEMDATA)) : nullptr);
        return data && data->HasTrait(trait) ? 1 : 0;
    }
};

class OwnerItemUtils final : public CZQUnknown<IOwnerItemUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Climbs to the outermost page item, so that a nested item moves with all that holds it: for a
    // rectangle in a group within another group the answer is the outer group. An item that is not
    // nested is its own answer.
    IHierarchy* QueryItemToMove(IHierarchy* item) override {
        if (!item) return nullptr;
        InterfacePtr<IHierarchy> moved(item, IID_IHIERARCHY);
        while (moved) {
            InterfacePtr<IHierarchy> up(moved->QueryParent());
            // Stops below the spread layer; climbing on would answer the layer or the spread in
            // place of an item.
            if (!up || !PageItemTypeUtils::IsPageItemOwner(up.get())) break;
            moved = std::move(up);
        }
        // The caller gets the count held here and has to release it. The query at the start took a
        // count of its own, so this also holds when the answer is the item passed in.
        return moved.forget();
    }
};

// Being hidden is inherited: an item is hidden when it, a parent on the way up or its document
// layer is not visible.
class VisibilityUtils final : public CZQUnknown<IVisibilityUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 IsHidden(const UIDRef& item) override {
        IDataBase* db = item.GetDataBase();
        if (!db || item.GetUID() == kInvalidUID) return 0;
        // A visible rectangle in a hidden group is found hidden at the second step. The walk
        // relies on the parents ending in a spread layer or in an object without a parent.
        for (UID at = item.GetUID(); at != kInvalidUID;) {
            InterfacePtr<IPageItemData> data(static_cast<IPageItemData*>(db->Instantiate(at, IID_IPAGEITEMDATA)));
            if (data && !data->IsVisible()) return 1;
            InterfacePtr<ISpreadLayer> layer(static_cast<ISpreadLayer*>(db->Instantiate(at, IID_ISPREADLAYER)));
            // The spread layer ends the walk, and its document layer has the last word. The spread
            // above is not asked, and a document layer that cannot be had does not hide the item.
            if (layer) {
                InterfacePtr<IDocumentLayer> docLayer(
                    static_cast<IDocumentLayer*>(db->Instantiate(layer->GetDocLayerUID(), IID_IDOCUMENTLAYER)));
                return docLayer && !docLayer->IsVisible() ? 1 : 0;
            }
            InterfacePtr<IHierarchy> hierarchy(static_cast<IHierarchy*>(db->Instantiate(at, IID_IHIERARCHY)));
            // An object without a hierarchy ends the walk like one without a parent, and the item
            // then counts as shown.
            at = hierarchy ? hierarchy->GetParentUID() : kInvalidUID;
        }
        return 0;
    }
};

class SpreadPointUtils final : public CZQUnknown<ISpreadPointUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // The document is the one of the view's selection. The point has to be in pasteboard
    // coordinates, since each spread's box is brought there before the comparison.
    UID GetSpreadUnderPoint(IControlView* view, const ZQPoint& point) override {
        InterfacePtr<IViewSelection> selection(view, IID_IVIEWSELECTION);
        IDataBase* db = selection ? selection->GetDataBase() : nullptr;
        if (!db) return kInvalidUID;
        InterfacePtr<ISpreadList> spreads(static_cast<ISpreadList*>(db->Instantiate(db->GetRootUID(), IID_ISPREADLIST)));
        for (int32_t i = 0; spreads && i < spreads->GetSpreadCount(); ++i) {
            const UID spread = spreads->GetNthSpreadUID(i);
            InterfacePtr<IGeometry> geometry(static_cast<IGeometry*>(db->Instantiate(spread, IID_IGEOMETRY)));
            InterfacePtr<ITransform> transform(static_cast<ITransform*>(db->Instantiate(spread, IID_ITRANSFORM)));
            if (!geometry || !transform) continue;
            ZQRect r = transform->GetInnerToPasteboardMatrix().Transform(geometry->GetPathBoundingBox());
            // Each box grows by half the gap on all sides, so that two spreads one gap apart meet
            // in the middle. With a gap of 40, a point 15 below a spread still belongs to it, and
            // one 25 below to the next.
            const ZQReal grow = qvh::model::kSpreadGap / 2;
            r = {r.left - grow, r.top - grow, r.right + grow, r.bottom + grow};
            // The borders count as inside, so a point on a shared border lies in both boxes, and
            // the spread that comes first in the list wins.
            if (point.x >= r.left && point.x <= r.right && point.y >= r.top && point.y <= r.bottom) return spread;
        }
        return kInvalidUID;
    }
    // The container is the item's spread, so this is null wherever GetItemSpread finds none, the
    // spread itself included.
    IHierarchy* QuerySelectionContainer(IHierarchy* item, void*, int32) override {
        const UIDRef spread = GetItemSpread(item);
        return spread.GetDataBase() ? static_cast<IHierarchy*>(spread.GetDataBase()->Instantiate(spread.GetUID(), IID_IHIERARCHY))
                                    : nullptr;
    }
    // A spread asked about itself gives an empty reference, as does an item that lies on no
    // spread; callers test the database of the answer.
    UIDRef GetItemSpread(IHierarchy* item) override {
        IDataBase* db = item ? ::GetDataBase(item) : nullptr;
        const UID spread = item ? item->GetSpreadUID() : kInvalidUID;
        if (!db || spread == kInvalidUID || ::GetUID(item) == spread) return UIDRef();
        return UIDRef(db, spread);
    }
};

// Ties each class above to its implementation id, then names the bosses that carry it. An id used
// in an add-in below needs its registration here.
void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<SpreadPointUtils>(kSpreadPointUtilsImpl);
    RegisterHostImplementation<HitTestVisit>(kHitTestVisitImpl);
    RegisterHostImplementation<PathHitTest>(kPathHitTestImpl);
    RegisterHostImplementation<FrameData>(kFrameDataImpl);
    RegisterHostImplementation<BoundsFirst>(kBoundsFirstImpl);
    RegisterHostImplementation<PageItemTypeUtils>(kPageItemTypeUtilsImpl);
    RegisterHostImplementation<VisibilityUtils>(kVisibilityUtilsImpl);
    RegisterHostImplementation<OwnerItemUtils>(kOwnerItemUtilsImpl);
    // Master spreads inherit the spread's.
    for (ClassID c : {kSpreadBoss, kSpreadLayerBoss, kGroupItemBoss, kGuideItemBoss, kImageItemBoss,
                      kMultiColumnItemBoss, kColumnFrameBoss})
        all.addIns.push_back({c, {{IID_IHITTESTVISIT, kHitTestVisitImpl}}});
    // Only these classes have paths to test, so they alone get the last three interfaces; the
    // classes above get just the visit entry.
    for (ClassID c : kSplineClasses)
        all.addIns.push_back({c,
                              {{IID_IHITTESTVISIT, kHitTestVisitImpl},
                               {IID_IPATHHITTEST, kPathHitTestImpl},
                               {IID_IFRAMEDATA, kFrameDataImpl},
                               {IID_IBOUNDSFIRST, kBoundsFirstImpl}}});
    // The utilities belong to no single item: they sit on the utilities boss and are given the
    // item with each call.
    all.addIns.push_back({kUtilsBoss,
                          {{IID_IPAGEITEMTYPEUTILS, kPageItemTypeUtilsImpl},
                           {IID_IVISIBILITYUTILS, kVisibilityUtilsImpl},
                           {IID_IOWNERITEMUTILS, kOwnerItemUtilsImpl},
                           {IID_ISPREADPOINTUTILS, kSpreadPointUtilsImpl}}});
}
// Constructed when the program's statics are, which hands Contribute over without a call from
// elsewhere in this code.
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace

// The flag lies in an unnamed namespace; this lets code elsewhere follow the same mode.
bool PlainPathEdgesOnly() { return gPlainEdges; }
} // namespace qvh::detail

// The earlier value is kept before the flag is set, so that scopes can nest: an inner one keeps
// true and puts true back, and the outer one then restores false.
qvh::test::ScopedPlainPathEdges::ScopedPlainPathEdges() : fWas(qvh::detail::gPlainEdges) {
    qvh::detail::gPlainEdges = true;
}
// Scopes have to end in the reverse order of their start. If the outer one ended first, the inner
// one would put its true back and leave the plain mode on.
qvh::test::ScopedPlainPathEdges::~ScopedPlainPathEdges() { qvh::detail::gPlainEdges = fWas; }
