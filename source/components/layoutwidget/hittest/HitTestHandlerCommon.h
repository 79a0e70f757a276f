#pragma once
// What the layout's hit-test handlers share beyond the host's base: the
// guard every item operation asks first, the quick reject by painted bounds,
// the facts a spline test reads about an item, the tests of its path against
// the hit rectangle, and the scope in which the port stands in the item's
// coordinates.
//
// Terms: to record an item is to append it to the hit list; to record it if
// first is to record it when the walk collects every hit or nothing is
// recorded yet. A handle operation answers non-zero when the node is hit and
// the walk is to stop.
#include "doc/item_shape.h"
#include "gfx/hit_test.h"
#include "runtime/alloc.h"

class HitTestHandlerCommon : public BaseHitTestHandlerImpl, public qvh::HostAllocated {
public:
    using BaseHitTestHandlerImpl::BaseHitTestHandlerImpl;

protected:
    // The node's shape when the item takes part: it has a shape, the
    // dispatcher does not filter it out and, unless `lockedHit`, it is not
    // locked. Nil otherwise.
    InterfacePtr<IShape> Guard(IVisitorHelper* helper, bool lockedHit = false);
    // True when the item asks for its bounds first and its painted
    // bounds miss the hit rectangle.
    bool QuickReject(IShape* shape);

    // What the spline tests read of an item.
    struct SplineFacts {
        InterfacePtr<IPathHitTest> path;
        int32 childCount = 0;
        bool hasContent = false;
        bool fillWanted = false;
        // The item carries a container hit class: a hit on its children is its own.
        bool containerHitClass = false;
        // The page-item type utility says a hit on the content is a hit on the item.
        bool contentHitIsItemHit = false;
    };
    SplineFacts ReadSplineFacts(IVisitorHelper* helper);

    // The item's outline stroked, its filled area (its path put into a new
    // port path, then the query's fill test) and its painted fill, each
    // against the hit rectangle.
    bool16 StrokeTest(const SplineFacts& facts);
    bool16 FillTest(const SplineFacts& facts);
    bool16 SecondPathTest(const SplineFacts& facts);
    // The item's bounds (IGeometry) as a rectangle path, against the hit rectangle.
    bool16 GeometryBoundsTest(IShape* shape);
    // Walks an item's children inside the port's saved state: an item with
    // content always, one without only when its filled area is hit. Answers
    // whether a child was hit; the handler's data is read anew afterwards.
    bool16 WalkChildrenInFill(IVisitorHelper* helper, IBaseVisitor* visitor, const SplineFacts& facts);

    // Walks the children with a hit list of their own; answers whether a
    // child was hit. `childrenHit` receives the children's entries.
    bool16 WalkChildrenInto(IVisitorHelper* helper, IBaseVisitor* visitor, UIDList* childrenHit);

    // While it lives, the handler holds a reference to itself and the port
    // stands in the item's coordinates.
    class PortScope {
    public:
        PortScope(HitTestHandlerCommon* handler, IShape* shape);
        PortScope(HitTestHandlerCommon* handler, const ZQMatrix& innerToWindow);
        ~PortScope();
        PortScope(const PortScope&) = delete;
        PortScope& operator=(const PortScope&) = delete;

    private:
        HitTestHandlerCommon* fHandler;
    };

    // Makes `list` the hit list (the item-list data's) and reloads it.
    void ReplaceHitList(const UIDList& list);
    // A copy of the hit list as it stands (an empty list of `db` without one).
    UIDList CopyHitList(IDataBase* db) const;

    // The text-on-path steps every family member shares: the saved shape
    // (asserting when the walk left none), its text on path and the walk of
    // that item through its parent's coordinates.
    IShape* SavedShapeOrAssert();
    UID TextOnPathOf(IShape* shape) const;
    bool16 WalkTextOnPath(IShape* shape, IBaseVisitor* visitor);

    friend class PortScope;
};
