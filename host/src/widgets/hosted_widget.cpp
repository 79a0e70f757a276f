/*
 * Ties a widget, the control view on a boss, to a node in the toolkit's tree, with each able to
 * reach the other. The view holds the frame and visibility, which UpdateNodeGeometry copies to the
 * node; the node finds the view through its user data when it paints or is asked about focus. A
 * size change also runs down to the children, by their binding flags. Panels pass show, window and
 * transform notices to the children listed in their boss's panel data. In the split panel, a pane
 * container reads the split state on the same boss and places two panes.
 */
#include "widgets/hosted_widget.h"

#include <algorithm>
#include <cmath>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/stream.h"
#include "ids/host_impl_ids.h"
#include "om/session.h"
#include "session/application.h"
#include "subj/subject.h"
#include "toolkit/inkloom.h"
#include "toolkit/ql_utils.h"
#include "toolkit/ui_node.h"
#include "widgets/event_handler.h"
#include "widgets/panel_control_data.h"
#include "widgets/split_panel.h"
#include "widgets/widget_parent.h"

namespace {

using qelui::ui::UI_Node;

// Goes from the session to the application to the policy, and gives null if any step is missing.
// The result carries a reference, which the callers hand to an InterfacePtr.
IKeyFocusPolicy* QueryPolicy() {
    ISession* session = GetExecutionContextSession();
    if (!session) return nullptr;
    InterfacePtr<IApplication> application(session->QueryApplication());
    return application ? static_cast<IKeyFocusPolicy*>(application->QueryInterface(IID_IKEYFOCUSPOLICY)) : nullptr;
}

IWidgetStateQuery* QueryStateQuery() {
    ISession* session = GetExecutionContextSession();
    return session ? static_cast<IWidgetStateQuery*>(session->QueryInterface(IID_IWIDGETSTATEQUERY)) : nullptr;
}

// The node a hosted widget has unless it brings its own: a sub-view that
// draws the widget under its children and asks the widget's event handler
// and the application's key-focus policy about the focus.
class HostedWidgetNode final : public qelui::ui::UI_SubView {
public:
    // The node's own flag decides first, then the state query may still hide the widget. A node
    // without a widget, or a session without a state query, goes by the flag alone.
    bool UI_IsShown() const override {
        if (!UI_Node::UI_IsShown()) return false;
        IControlView* widget = ql_utils::GetWidgetFromUI_Node(this);
        if (!widget) return true;
        InterfacePtr<IWidgetStateQuery> query(QueryStateQuery());
        return !(query && query->IsWidgetHidden(widget) == 1);
    }
    // Mirrors UI_IsShown: the node's own flag or the state query can disable it, and neither can
    // undo the other's answer.
    bool UI_IsDisabled() const override {
        if (UI_Node::UI_IsDisabled()) return true;
        IControlView* widget = ql_utils::GetWidgetFromUI_Node(this);
        if (!widget) return false;
        InterfacePtr<IWidgetStateQuery> query(QueryStateQuery());
        return query && query->IsWidgetDisabled(widget) == 1;
    }
    void UI_Draw(inkloom::Inkloom* drawer) override {
        // Paints the widget before the child nodes, so children appear on top. The cast yields
        // null for a node without a widget or with a view of another class; then just the children
        // are drawn.
        if (auto* hosted = dynamic_cast<QLHostedWidgetView*>(ql_utils::GetWidgetFromUI_Node(this)))
            hosted->QL_Draw(drawer);
        UI_DrawChildren(drawer);
    }
    bool UI_CanTakeKeyboardFocus() const override {
        // The answer comes from the event handler on the widget's boss. A widget without a handler
        // takes no focus.
        InterfacePtr<IEventHandler> handler(ql_utils::GetWidgetFromUI_Node(this), IID_IEVENTHANDLER);
        return handler && handler->CanHaveKeyFocus();
    }
    bool UI_TakesKeyboardFocusOnTab() const override {
        InterfacePtr<IEventHandler> handler(ql_utils::GetWidgetFromUI_Node(this), IID_IEVENTHANDLER);
        return handler && handler->WantsTabKeyFocus();
    }
    // Asks in a fixed order: the Tab check, the widget's own ability, then the policy. False means
    // that the focus was not taken here or by a parent that was asked in its place.
    bool UI_GainKeyboardFocus(int32_t reason) override {
        if (reason == qelui::ui::kFocusReasonTab && !UI_TakesKeyboardFocusOnTab()) return false;
        // A widget that cannot hold the focus passes the request up with the same reason, so the
        // parent node runs its own checks, including the one for Tab.
        if (!UI_CanTakeKeyboardFocus())
            if (UI_Node* parent = UI_GetParentNode()) return parent->UI_GainKeyboardFocus(reason);
        IControlView* widget = ql_utils::GetWidgetFromUI_Node(this);
        InterfacePtr<IKeyFocusPolicy> policy(QueryPolicy());
        // Without a policy, as when there is no session, the toolkit's own focus handling decides.
        if (!policy) return UI_Node::UI_GainKeyboardFocus(reason);
        if (!policy->CanTakeKeyFocus(widget, reason)) return false;
        const bool gained = UI_Node::UI_GainKeyboardFocus(reason);
        // The policy hears of the focus after the node really has it; a refused gain is not
        // reported.
        if (gained) policy->KeyFocusTaken(widget, reason);
        return gained;
    }
    void UI_LoseKeyboardFocus() override {
        IControlView* widget = ql_utils::GetWidgetFromUI_Node(this);
        InterfacePtr<IKeyFocusPolicy> policy(QueryPolicy());
        // The policy may veto the loss. The node then keeps the focus, and the caller gets no sign
        // of it, since nothing is returned.
        if (policy && !policy->CanGiveUpKeyFocus(widget)) return;
        UI_Node::UI_LoseKeyboardFocus();
        if (policy) policy->KeyFocusGivenUp(widget);
    }
};

// Calls f on a snapshot of the children in list order: a child removed during the calls is still
// told, and one added during them is not. A boss without panel data has no children here, so
// nothing is called.
template <typename F>
void ForEachChild(IZQUnknown* boss, F&& f) {
    InterfacePtr<IPanelControlData> panel(boss, IID_IPANELCONTROLDATA);
    if (!panel) return;
    // Children may leave while they are told; hold them.
    std::vector<IControlView*> children;
    for (int32 i = 0; i < panel->Length(); ++i)
        if (IControlView* child = panel->GetWidget(i)) {
            child->AddRef();
            children.push_back(child);
        }
    for (IControlView* child : children) f(child);
    for (IControlView* child : children) child->Release();
}

} // namespace

// ---------------------------------------------------------------------------
// QLHostedWidgetView

QLHostedWidgetView::QLHostedWidgetView(IZQUnknown* boss) : AbstractControlView(boss) {
    // If the allocation fails the view goes on without a node; the methods below therefore test
    // fNode before they use it.
    fNode = new (std::nothrow) HostedWidgetNode();
    if (fNode) {
        fNode->SetUserData(static_cast<IControlView*>(this));
        UpdateNodeGeometry();
    }
}

// Goes through the setter so that the node loses its pointer to this view before the view is gone.
QLHostedWidgetView::~QLHostedWidgetView() { Set_UI_Node(nullptr); }

// Swaps the node and keeps its place in the tree. No reference is added here, yet the node is
// released when it is replaced, so the caller hands over one reference with it.
void QLHostedWidgetView::Set_UI_Node(qelui::ui::UI_Node* node) {
    // Setting the same node again must do nothing: going on would release the node and then keep
    // using it.
    if (node == fNode) return;
    UI_Node* parent = nullptr;
    int32_t index = -1;
    if (fNode) {
        parent = fNode->UI_GetParentNode();
        // The place must be read before the node leaves its parent, as it is lost afterwards. The
        // new node is then added at this index, which keeps the sibling order.
        index = parent ? parent->UI_GetChildIndex(fNode) : -1;
        // The node may outlive the widget (someone else holds it): it no
        // longer stands for it.
        fNode->SetUserData(std::any());
        fNode->UI_RemoveFromParent();
        fNode->ReleaseRefCount();
    }
    fNode = node;
    // With no new node the old parent and index are dropped, so a node set later starts without a
    // parent.
    if (!fNode) return;
    fNode->SetUserData(static_cast<IControlView*>(this));
    UpdateNodeGeometry();
    if (parent) parent->UI_AddChild(fNode, index);
}

namespace qvh::detail {
// Lays a child out at `frame`. A child that keeps its place and only changes
// size is resized, so that what it does on a resize (keep its centre, stay
// fitted) runs; any other change sets its frame.
void PlaceWidget(IControlView* child, const ZQRect& frame, bool16 invalidate) {
    // Works on frames: going from (10, 10, 50, 30) to (10, 10, 80, 30) keeps left and top and so
    // resizes to 70 by 20, while going to (20, 10, 60, 30) sets the frame. An equal frame causes
    // no call at all.
    const ZQRect was = child->GetFrame();
    if (frame == was) return;
    if (frame.left == was.left && frame.top == was.top)
        child->Resize({frame.Width(), frame.Height()}, invalidate);
    else
        child->SetFrame(frame, invalidate);
}
} // namespace qvh::detail

// Copies the view's frame and visibility to the node. It must run after a change of frame, since
// the node keeps its own copy.
void QLHostedWidgetView::UpdateNodeGeometry() {
    if (!fNode) return;
    const ZQRect frame = GetFrame();
    // The node's matrix takes the frame's origin and its local rect starts at zero. A frame of
    // (10, 20, 110, 70) gives the origin 10, 20 and a rect 100 wide and 50 high, so drawing code
    // works from 0, 0.
    fNode->UI_SetSelfToParentMatrix({static_cast<float>(frame.left), static_cast<float>(frame.top), 1.0f, 1.0f});
    fNode->UI_SetLocalRect({0.0f, 0.0f, static_cast<float>(frame.Width()), static_cast<float>(frame.Height())});
    const bool shown = GetVisibleState() != 0;
    // The qualified call reads the node's own flag. The override would also ask the state query,
    // and a widget hidden by that query would then look out of step with its view.
    if (fNode->UI_Node::UI_IsShown() != shown) fNode->UI_Node::UI_Show(shown);
}

// Stores the new frame, brings the node into step and then lays out the bound children, who need
// both the old and the new size.
void QLHostedWidgetView::SetFrame(const ZQRect& frame, bool16 invalidate) {
    const ZQRect old = GetFrame();
    // The place it leaves is painted again too (the window's business: not
    // a request of the widget's own).
    if (invalidate && !(old == frame)) InvalidateWindow(nullptr, nullptr, 0);
    AbstractControlView::SetFrame(frame, invalidate);
    UpdateNodeGeometry();
    // A plain move leaves the children alone, because their nodes sit inside this one and move
    // along with it.
    if (old.Width() != frame.Width() || old.Height() != frame.Height()) LayoutBoundChildren(old, frame);
}

// Moves the edges of bound children by the change in size. Say the width grows from 200 to 260 and
// a child spans 10 to 50: bound left and right it becomes 10 to 110, bound right alone it becomes
// 70 to 110, and bound left alone it stays.
void QLHostedWidgetView::LayoutBoundChildren(const ZQRect& oldFrame, const ZQRect& newFrame) {
    const ZQReal dw = newFrame.Width() - oldFrame.Width();
    const ZQReal dh = newFrame.Height() - oldFrame.Height();
    ForEachChild(fBoss, [&](IControlView* child) {
        auto* hosted = dynamic_cast<QLHostedWidgetView*>(child);
        // A child that is not a QLHostedWidgetView has no binding to ask for and keeps its frame.
        const uint32_t b = hosted ? hosted->GetFrameBinding() : kBindNone;
        if (b == kBindNone) return;
        ZQRect f = child->GetFrame();
        if ((b & kBindLeft) && (b & kBindRight)) f.right += dw;
        else if (b & kBindRight) f = f.MoveRel(dw, 0);
        if ((b & kBindTop) && (b & kBindBottom)) f.bottom += dh;
        else if (b & kBindBottom) f = f.MoveRel(0, dh);
        // A shrinking parent can push the right edge past the left one: a child at 10 to 60, bound
        // on both sides, would end at -40 when the width drops by 100. It is cut to zero width at
        // 10 instead.
        if (f.right < f.left) f.right = f.left;
        if (f.bottom < f.top) f.bottom = f.top;
        qvh::detail::PlaceWidget(child, f, 1);
    });
}

void QLHostedWidgetView::Resize(const ZQPoint& size, bool16 invalidate) { AbstractControlView::Resize(size, invalidate); }

void QLHostedWidgetView::Show(bool16 doShow) {
    const bool shown = doShow != 0;
    // Read before the base call, which may change the state. The window is then invalidated for a
    // real change and not for a repeated call.
    const bool changed = (GetVisibleState() != 0) != shown;
    AbstractControlView::Show(doShow);
    if (fNode && fNode->UI_Node::UI_IsShown() != shown) fNode->UI_Show(shown);
    if (changed) InvalidateWindow(nullptr, nullptr, 0);
}

// The qualified call stays in this class, so a subclass that extends Show has to override Hide as
// well, as QLBasePanelView does.
void QLHostedWidgetView::Hide() { QLHostedWidgetView::Show(0); }

void QLHostedWidgetView::ForceRedraw(HRGN region, bool16 immediate) { AbstractControlView::ForceRedraw(region, immediate); }

void QLHostedWidgetView::DoAutoDetach() {
    AbstractControlView::DoAutoDetach();
    InterfacePtr<IKeyFocusHandler> focus(QueryKeyFocusHandler(nullptr));
    // A detached widget must not go on holding the key focus. Focus held by another widget is left
    // as it is.
    if (focus && focus->GetKeyFocusWidget() == this) focus->ReleaseKeyFocus(1);
}

// Serves both directions: the locals start with the current values, and the stream either writes
// them or replaces them. The order of the calls is the stored format, so a field moved or added
// here changes what can be read back.
void QLHostedWidgetView::ReadWrite(IZQStream* stream, ImplementationID) {
    if (!stream) return;
    ZQRect frame = GetFrame();
    stream->XferReal(frame.left);
    stream->XferReal(frame.top);
    stream->XferReal(frame.right);
    stream->XferReal(frame.bottom);
    uint32_t widget = GetWidgetID().Get(), rsrc = GetRsrcID().Get(), binding = fBinding;
    stream->XferUInt32(widget);
    stream->XferUInt32(rsrc);
    bool16 visible = GetVisibleState(), enabled = IsEnabled();
    stream->XferBool(visible);
    stream->XferBool(enabled);
    stream->XferUInt32(binding);
    // Values are applied once the whole record has been read without failure, so a broken stream
    // leaves the widget as it was.
    if (stream->IsReading() && !stream->Failed()) {
        SetFrame(frame, 0);
        SetWidgetID(WidgetID{widget});
        SetRsrcID(RsrcID{rsrc});
        fBinding = binding;
        AbstractControlView::Enable(enabled, 0);
        // Being qualified, this call skips the panel's override, so children get no visibility
        // notice while the widget is read.
        if ((GetVisibleState() != 0) != (visible != 0)) QLHostedWidgetView::Show(visible);
    }
}

HRGN QLHostedWidgetView::CreateDrawRegion() {
    const RECT box = GetBBox();
    return CreateRectRgnIndirect(&box);
}

// Draws nothing by default; subclasses with a look of their own override it, and the node then
// goes on to its children.
void QLHostedWidgetView::QL_Draw(inkloom::Inkloom*) const {}

// Empty because painting runs through the node and QL_Draw, not through a window region.
void QLHostedWidgetView::Draw(IZQUnknown*, HRGN) {}

// ---------------------------------------------------------------------------
// QLBasePanelView

void QLBasePanelView::DoPostCreate() {
    ForEachChild(fBoss, [](IControlView* child) { child->DoPostCreate(); });
}

void QLBasePanelView::Show(bool16 doShow) {
    QLHostedWidgetView::Show(doShow);
    // Children are told on every call, even if the panel's state did not change. Any nonzero value
    // reaches them as 1.
    ForEachChild(fBoss, [&](IControlView* child) { child->ParentsVisibleStateChanged(doShow ? 1 : 0); });
}

void QLBasePanelView::Hide() { QLBasePanelView::Show(0); }

void QLBasePanelView::WindowActivated() {
    // The panel's own handling runs before the children's; a child that is itself a panel passes
    // the notice further down.
    AbstractControlView::WindowActivated();
    ForEachChild(fBoss, [](IControlView* child) { child->WindowActivated(); });
}

void QLBasePanelView::WindowDeactivated() {
    AbstractControlView::WindowDeactivated();
    ForEachChild(fBoss, [](IControlView* child) { child->WindowDeactivated(); });
}

void QLBasePanelView::WindowClosed() {
    AbstractControlView::WindowClosed();
    ForEachChild(fBoss, [](IControlView* child) { child->WindowClosed(); });
}

void QLBasePanelView::InvalidateTransform() {
    AbstractControlView::InvalidateTransform();
    // Children are told too, as their place in the window depends on the panel's transform. Nested
    // panels carry this on to the whole subtree.
    ForEachChild(fBoss, [](IControlView* child) { child->InvalidateTransform(); });
    InvalidateWindow(nullptr, nullptr, 0);
}

void QLBasePanelView::SetClipToSelfEnabled(bool16 clip) {
    if (UI_Node* node = Get_UI_Node()) node->UI_SetClipToSelfEnabled(clip != 0);
}

// ---------------------------------------------------------------------------
// Host widget kinds

namespace {

class HostToolkitPanelView final : public QLPanelView {
public:
    using QLPanelView::QLPanelView;
    void QL_Draw(inkloom::Inkloom* drawer) const override {
        // Just the size of the frame is used: the node's matrix has already moved the origin to
        // the frame's top left.
        const ZQRect f = GetFrame();
        drawer->FillRect(0, 0, static_cast<float>(f.Width()), static_cast<float>(f.Height()), 0xE8E8E8);
    }
};

// A plain control: a flat box with an outline.
class HostToolkitControlView final : public QLControlView {
public:
    using QLControlView::QLControlView;
    void QL_Draw(inkloom::Inkloom* drawer) const override {
        const ZQRect f = GetFrame();
        const float w = static_cast<float>(f.Width()), h = static_cast<float>(f.Height());
        drawer->FillRect(0, 0, w, h, 0xD4D4D4);
        drawer->FrameRect(0, 0, w, h, 0x909090);
    }
};

// Remembers whether the split panel shows one pane or two. It does no layout itself; it sends a
// notice through the boss's subject, and UpdatePanes reads the state when it is called.
class HostSplitState final : public CZQUnknown<ISplitState>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void SetState(int32 kind, int32 value) override {
        if (kind != kPaneState) return;
        // Any nonzero value means split. Going from 0 to 2 sends a notice, but going on from 2 to
        // 3 does not, as both count as split.
        const bool single = value == 0;
        if (single == fSingle) return;
        fSingle = single;
        InterfacePtr<ISubject> subject(fBoss, IID_ISUBJECT);
        // Sent after fSingle is stored, so an observer that asks IsSingle gets the new answer.
        if (subject) subject->Change(kSplitStateChangedMsg, IID_ISPLITSTATE, this);
    }
    int32 GetPaneIndex() const override { return 0; }
    bool16 IsSingle() const override { return fSingle ? 1 : 0; }

private:
    bool fSingle = true;
};

class HostPaneContainer final : public CZQUnknown<IPaneContainer>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    IPanelControlData* QueryPanelData() override {
        return static_cast<IPanelControlData*>(fBoss->QueryInterface(IID_IPANELCONTROLDATA));
    }
    // Places the first two children inside the panel's inner frame; further children are not
    // touched. With layout 0 it leaves the frames alone and at most asks for a repaint.
    void UpdatePanes(bool16 layout, bool16 invalidate) override {
        InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
        InterfacePtr<IPanelControlData> panel(fBoss, IID_IPANELCONTROLDATA);
        InterfacePtr<ISplitState> state(fBoss, IID_ISPLITSTATE);
        if (!view || !panel) return;
        if (layout) {
            const ZQRect inner = view->GetInnerContentFrame();
            // A boss without a split state is laid out as a single pane.
            const bool single = !state || state->IsSingle();
            IControlView* first = panel->GetWidget(0);
            IControlView* second = panel->GetWidget(1);
            if (single) {
                if (first) qvh::detail::PlaceWidget(first, inner, invalidate);
                // The second pane is hidden but keeps its old frame; it gets a new one when the
                // panel is split again.
                if (second && second->GetVisibleState()) second->Hide();
            } else {
                // Rounded down so that the panes meet on a whole coordinate. An inner frame from 0
                // to 301 gives 150.5, so the first pane spans 0 to 150 and the second 150 to 301.
                const ZQReal middle = std::floor(inner.left + inner.Width() / 2);
                if (first) qvh::detail::PlaceWidget(first, ZQRect{inner.left, inner.top, middle, inner.bottom}, invalidate);
                if (second) {
                    qvh::detail::PlaceWidget(second, ZQRect{middle, inner.top, inner.right, inner.bottom}, invalidate);
                    // Shown after it is placed, so it does not appear in its old frame first.
                    if (!second->GetVisibleState()) second->Show(1);
                }
            }
        }
        if (invalidate) view->InvalidateRect(nullptr);
    }
};

// The split panel keeps its panes laid out as its size changes.
class HostSplitPanelView final : public QLPanelView {
public:
    using QLPanelView::QLPanelView;
    void SetFrame(const ZQRect& frame, bool16 invalidate) override {
        const ZQRect old = GetFrame();
        // The base call comes first: UpdatePanes reads the inner frame, which must already have
        // the new size. It also lets the pane layout overrule whatever the binding flags did to
        // the panes.
        QLPanelView::SetFrame(frame, invalidate);
        if (old.Width() == frame.Width() && old.Height() == frame.Height()) return;
        InterfacePtr<IPaneContainer> panes(fBoss, IID_IPANECONTAINER);
        if (panes) panes->UpdatePanes(1, invalidate);
    }
};

// Registers the implementations and then describes the bosses that name them by ID.
void ContributeHostedWidgets(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<HostToolkitPanelView>(kHostToolkitPanelViewImpl);
    qvh::detail::RegisterHostImplementation<HostToolkitControlView>(kHostToolkitControlViewImpl);
    qvh::detail::RegisterHostImplementation<HostSplitPanelView>(kHostSplitPanelViewImpl);
    qvh::detail::RegisterHostImplementation<HostSplitState>(kHostSplitStateImpl);
    qvh::detail::RegisterHostImplementation<HostPaneContainer>(kHostPaneContainerImpl);
    contribution.bosses.push_back({kHostToolkitPanelBoss,
                                   std::nullopt,
                                   {{IID_ICONTROLVIEW, kHostToolkitPanelViewImpl},
                                    {IID_IWIDGETPARENT, kHostWidgetParentImpl},
                                    {IID_IPANELCONTROLDATA, kHostPanelControlDataImpl},
                                    {IID_IEVENTHANDLER, kHostEventHandlerImpl}}});
    contribution.bosses.push_back({kHostToolkitWidgetBoss,
                                   std::nullopt,
                                   {{IID_ICONTROLVIEW, kHostToolkitControlViewImpl},
                                    {IID_IWIDGETPARENT, kHostWidgetParentImpl},
                                    {IID_IEVENTHANDLER, kHostEventHandlerImpl}}});
    // The view, split state and pane container find each other, the panel data and the subject by
    // querying their shared boss, so these entries belong together.
    contribution.bosses.push_back({kHostSplitPanelBoss,
                                   std::nullopt,
                                   {{IID_ICONTROLVIEW, kHostSplitPanelViewImpl},
                                    {IID_IWIDGETPARENT, kHostWidgetParentImpl},
                                    {IID_IPANELCONTROLDATA, kHostPanelControlDataImpl},
                                    {IID_IEVENTHANDLER, kHostEventHandlerImpl},
                                    {IID_ISUBJECT, kHostSubjectImpl},
                                    {IID_ISPLITSTATE, kHostSplitStateImpl},
                                    {IID_IPANECONTAINER, kHostPaneContainerImpl}}});
}
// Constructing this static object hands the function over; nothing else here calls it.
qvh::detail::HostBossContributorRegistrar gHostedWidgetContributor(&ContributeHostedWidgets);

} // namespace
