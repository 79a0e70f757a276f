#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The bridge between the host's widgets and the toolkit's node tree.
//
// A hosted widget owns one toolkit node (one reference) that stands for it
// in its window's node tree: the node's user data holds the widget's
// IControlView*, its local rectangle is the frame's size (left-top (0, 0))
// and its translation the frame's left-top, both kept in step with the frame;
// its shown state follows Show and Hide. The window's paint reaches the
// widget through its node, which calls QL_Draw.
//
// Classes, each deriving from the one before:
//   AbstractControlView -> QLHostedWidgetView -> QLAbstractControlView
//     -> QLBasePanelView -> QLPanelView
//   QLAbstractControlView -> QLControlView
#include <cstdint>

#include "widgets/control_view.h"

class IZQStream;

namespace inkloom {
class Inkloom;
}
namespace qelui::ui {
class UI_Node;
}

// How a child's frame follows its parent's size when the parent is resized
// (flags; 0 keeps the frame as it is). With both kBindLeft and kBindRight the
// child stretches; with kBindRight alone it moves with the right edge.
enum FrameBinding : uint32_t {
    kBindNone = 0,
    kBindLeft = 0x1,
    kBindTop = 0x2,
    kBindRight = 0x4,
    kBindBottom = 0x8,
    kBindAll = 0xF,
};

class QLHostedWidgetView : public AbstractControlView {
public:
    // Makes the widget's default node (a sub-view that draws QL_Draw under
    // its children).
    explicit QLHostedWidgetView(IZQUnknown* boss);
    ~QLHostedWidgetView() override;

    // The frame, then the node's rectangle and translation; a change of size
    // lays out the children that have a frame binding.
    void SetFrame(const ZQRect& frame, bool16 invalidate) override;
    void Resize(const ZQPoint& size, bool16 invalidate) override;
    void Show(bool16 doShow = 1) override;
    void Hide() override;
    // The whole view (or `region`) is painted again; immediate paints at once.
    void ForceRedraw(HRGN region, bool16 immediate) override;
    // Leaves the key focus when it holds it.
    void DoAutoDetach() override;

    // Persistent state: frame, widget ID, resource ID, shown, enabled,
    // frame binding.
    virtual void ReadWrite(IZQStream* stream, ImplementationID id);

    // The toolkit node. Set_UI_Node adopts the reference the caller holds on
    // `node` (nil leaves the widget without one), releases the node it had,
    // and puts the widget in the node's user data and the frame on it.
    void Set_UI_Node(qelui::ui::UI_Node* node);
    qelui::ui::UI_Node* Get_UI_Node() const { return fNode; }

    // The region (window pixels) the widget paints: its bounding box. The
    // caller deletes it.
    virtual HRGN CreateDrawRegion();
    // The widget's paint, in the node's coordinates (the frame's left-top at
    // (0, 0)). Does nothing here.
    virtual void QL_Draw(inkloom::Inkloom* drawer) const;
    // The older draw entry of the widget library; the host never calls it.
    virtual void Draw(IZQUnknown* viewPort, HRGN region);

    uint32_t GetFrameBinding() const { return fBinding; }
    void SetFrameBinding(uint32_t binding) { fBinding = binding; }

private:
    void UpdateNodeGeometry();
    void LayoutBoundChildren(const ZQRect& oldFrame, const ZQRect& newFrame);

    qelui::ui::UI_Node* fNode = nullptr;  // one reference
    uint32_t fBinding = kBindNone;
};

class QLAbstractControlView : public QLHostedWidgetView {
public:
    using QLHostedWidgetView::QLHostedWidgetView;
};

// A panel: a widget with children (its boss carries IPanelControlData).
class QLBasePanelView : public QLAbstractControlView {
public:
    using QLAbstractControlView::QLAbstractControlView;

    // The children's DoPostCreate, first to last (each panel passes it on to
    // its own children, so the whole tree below gets it top-down).
    void DoPostCreate() override;
    // Shows or hides the panel; the children are told
    // (ParentsVisibleStateChanged) and the panel is painted again.
    void Show(bool16 doShow = 1) override;
    void Hide() override;
    // Passed on to every child, first to last.
    void WindowActivated() override;
    void WindowDeactivated() override;
    void WindowClosed() override;
    // Passed on to every child, then the panel is painted again.
    void InvalidateTransform() override;
    // Whether the panel's node clips its drawing to its rectangle.
    void SetClipToSelfEnabled(bool16 clip);
};

class QLPanelView : public QLBasePanelView {
public:
    using QLBasePanelView::QLBasePanelView;
};

class QLControlView : public QLAbstractControlView {
public:
    using QLAbstractControlView::QLAbstractControlView;
};

// Host widget kinds built on the bridge (host-chosen numbers of the widget
// area): a plain panel and a plain control that paint a flat background, and
// a split panel with one or two panes (interfaces IID_ISPLITSTATE and IID_IPANECONTAINER).
constexpr ImplementationID kHostToolkitPanelViewImpl{0xF03301};
constexpr ImplementationID kHostToolkitControlViewImpl{0xF03302};
constexpr ImplementationID kHostSplitPanelViewImpl{0xF03303};
constexpr ImplementationID kHostSplitStateImpl{0xF03304};
constexpr ImplementationID kHostPaneContainerImpl{0xF03305};
// Control view, widget parent and panel data.
constexpr ClassID kHostToolkitPanelBoss{0xF03301};
// Control view and widget parent.
constexpr ClassID kHostToolkitWidgetBoss{0xF03302};
// The panel's interfaces, a subject, the split state and the pane container.
constexpr ClassID kHostSplitPanelBoss{0xF03303};
QVHOST_PUBLIC_END
