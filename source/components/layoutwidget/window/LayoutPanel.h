#pragma once
// One pane of a layout window: the panel that holds the pane's layout widget,
// its two scroll bars and its rulers.
//
// The panel binds the scroll bars to the layout widget's panorama through a
// scroll-bar sync, couples the rulers to the panorama, keeps the layout
// widget clear of the scroll bars, keeps the view centre when the pane is
// resized, attaches the view state to the document when it is first shown,
// and marks its pane active or inactive when the session's active context
// moves between panes. Its drawing is its toolkit node's
// (QV_UI_LayoutPanelView), which draws the children.
//
// Main thread only.
#include "widgets/hosted_widget.h"

class IControlView;
class ILayoutControlData;
class IPanorama;
class IScrollBarPanoramaSync;

class LayoutPanel : public QLBasePanelView {
public:
    explicit LayoutPanel(IZQUnknown* boss);
    ~LayoutPanel() override;

    void DoPostCreate() override;
    // The pane's observer (on its boss under IID_IOBSERVER) attaches and
    // detaches with the widget.
    void DoAutoAttach() override;
    void DoAutoDetach() override;
    // Moves or resizes the pane; while it is visible and not in presentation
    // mode its children are laid out again.
    void SetFrame(const ZQRect& frame, bool16 invalidate) override;
    // Resizes the pane keeping the view's centre (or, for a pane that was
    // tiny, taking the centre it has after the resize); a fitted view is
    // fitted again.
    void Resize(const ZQPoint& size, bool16 invalidate) override;
    // Showing sets the view's spread anew; the first showing also attaches
    // the view state to the window's document and binds scroll bars and rulers.
    void Show(bool16 doShow = 1) override;
    // Undoes what the first Show did.
    void Hide() override;
    void WindowActivated() override;
    void WindowDeactivated() override;
    // Nothing: the panel's drawing is its toolkit node's.
    void QL_Draw(inkloom::Inkloom* drawer) const override;

    // -1 never activated, 1 after activation, 0 after deactivation.
    int32 GetActiveState() const { return fActiveState; }
    // Whether the document attachment of the first Show is in place.
    bool16 IsShownOnDocument() const { return fShown; }
    // The scroll-bar sync, not referenced (nil before it is made and after Hide).
    IScrollBarPanoramaSync* GetScrollBarSync() const { return fSync; }

    // The child `id` at any depth (borrowed), nil when missing.
    IControlView* FindChild(const WidgetID& id) const;

private:
    // The window the pane is in (the ancestor with the document-window
    // interface), a reference added; nil outside a window.
    IZQUnknown* QueryWindow() const;
    // The view state of the layout widget, a reference added, or nil.
    ILayoutControlData* QueryControlData(bool reportMissingWidget) const;

    void CreateScrollBarSync();
    void AttachRulers();
    void DetachRulers();
    void LayoutChildren();
    // Tells the selection highlight of the layout view that the pane's
    // activation changed (only when the layout view is visible).
    void TellSelectionHighlight();

    IScrollBarPanoramaSync* fSync = nullptr;  // one reference owned
    bool16 fShown = 0;
    int32 fActiveState = -1;
};
