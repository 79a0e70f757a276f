#pragma once
// Hits only what belongs to the view's selection: an item counts when the
// outermost item around it is selected, or a frame with content between
// them is. It hits areas, never outlines.
//
// Two flags shared by every such handler carry the state of the item being
// handled: `active` while the outermost item of a scope is handled, and
// `selected`, whether that item (or, inside it, a frame with content) is
// selected. Each item operation opens a scope for its item and closes it
// when it returns; the flags are clear between walks.
#include "hittest/HitTestHandlers.h"

class ISelectionDataSuite;

class SelectionHitTestHandler : public HitTestHandlerCommon {
public:
    using HitTestHandlerCommon::HitTestHandlerCommon;
    ~SelectionHitTestHandler() override;

    void InitHandler(GraphicsData* data, IShape* shape) override;
    void TerminateHandler() override;
    GraphicsData* GetHandlerGraphicsDataPtr() const override { return fGraphicsData; }
    bool16 HandleSpread(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleInlineItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleTOPItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleOwnedItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleWaxAnchoredElementItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 StandardPageItemHandler(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 StandardLeafNodeHandler(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleSpreadOMP(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 DoHandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor, int32 masterTreatment,
                               int32 lockedLayerTreatment) override;

    // The shared flags (for tests: both clear between walks).
    static bool16 IsActive();
    static bool16 IsSelected();

private:
    struct Scope {
        bool ownsActive = false;
        bool saved = false;
        bool16 savedSelected = 0;
    };
    void OpenScope(Scope& scope, IShape* shape);
    void CloseScope(const Scope& scope);
    bool16 IsItemSelected(IShape* shape) const;
    void DropSuite();

    ISelectionDataSuite* fSuite = nullptr;   // one reference while a walk uses it
};

// A pointer handler for items that carry event actions: a frame counts only
// when it carries the action interface, a multi-column frame yields the
// column under the point, and a press on one of the two marker rectangles
// of a text frame or of a text on path is no hit.
class PageItemActionHitTestHandler : public PtrHitTestHandlerImpl {
public:
    using PtrHitTestHandlerImpl::PtrHitTestHandlerImpl;
    bool16 HandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleMultiColumnFrameItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleFrameItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleGroupItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleTOPItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
};
