/*
 * Holds a document window's layout view together with its rulers and scroll bars, and keeps them
 * in step as the panel is shown, hidden, resized or activated. The children are looked up by
 * widget ID whenever they are needed; the scroll bar sync is the one helper object the panel owns.
 * Showing attaches observers, sync and rulers, and hiding undoes this, with fShown making sure
 * that observers are attached once and detached once. A resize keeps the centre of the view, then
 * fits it again if its fit mode asks for that.
 */
#include "window/LayoutPanel.h"

#include <cmath>

#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutController.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "view/QLLayoutControlView.h"
#include "view/QLLayoutPanorama.h"
#include "window/QV_UI_LayoutPanelView.h"
#include "cmd/command.h"
#include "doc/doc_utils.h"
#include "doc/document.h"
#include "om/object_model.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/selection.h"
#include "sel/selection_highlight.h"
#include "session/active_context.h"
#include "session/locale.h"
#include "session/presentation_mode.h"
#include "session/ruler_prefs.h"
#include "session/workspace.h"
#include "subj/observer.h"
#include "widgets/control_view.h"
#include "widgets/pane_widget_utils.h"
#include "widgets/panel_control_data.h"
#include "widgets/panorama.h"
#include "widgets/ruler.h"
#include "widgets/scroll_bar.h"
#include "widgets/widget_parent.h"
#include "win/document_window.h"

// The panel's persistent state is the hosted widget's.
QV_REGISTER_IMPLEMENTATION_WITH(LayoutPanel, kLayoutPanelImpl, &ReadWriteHostedWidgetView, nullptr, nullptr)

namespace {

// Slack for comparing real coordinates, so that rounding noise does not count as a change of size.
constexpr ZQReal kTolerance = 1e-8;
// The scroll bars' thickness, which the layout widget keeps clear of (less
// the one unit by which it reaches under each bar).
constexpr ZQReal kScrollBarThickness = 16.0;
// Below this extent (plus the bars' thickness) a pane lays nothing out.
constexpr ZQReal kMinimumLayoutExtent = 32.0;
// A pane this small (or a size this small) has no meaningful centre.
constexpr ZQReal kTinySize = 1.00000001;

bool16 IsTouchModeOn() {
    Utils<ITouchModeUtils> touch;
    return touch && touch->IsTouchModeOn();
}

// The locales in which the pane's optional widget is not offered.
bool IsOptionalWidgetHiddenLocale() {
    // Only the high byte of the locale word decides: 0x0203 is masked to 0x0200 and matches,
    // 0x0103 becomes 0x0100 and does not.
    const uint16 featureSet = WLocaleSetting::GetLocale().GetLocaleWord() & 0xFF00;
    return featureSet == 0xFF00 || featureSet == 0x0200;
}

} // namespace

LayoutPanel::LayoutPanel(IZQUnknown* boss) : QLBasePanelView(boss) {
    auto* node = new (std::nothrow) QV_UI_LayoutPanelView(this);
    if (!node) {
        QV_ASSERT_FAIL("LayoutPanel::LayoutPanel failed to allocate the QV_UI_LayoutPanelView instance");
        Set_UI_Node(nullptr);  // the panel stays without a node
        return;
    }
    Set_UI_Node(node);
    SetClipToSelfEnabled(true);
}

LayoutPanel::~LayoutPanel() {
    // Hide normally gives the sync up; this releases one that is still held when the panel goes
    // without being hidden.
    if (IScrollBarPanoramaSync* sync = std::exchange(fSync, nullptr)) sync->Release();
}

// The pointer is borrowed and must not be released; it is null when the panel has no such child.
IControlView* LayoutPanel::FindChild(const WidgetID& id) const {
    InterfacePtr<IPanelControlData> panel(fBoss, IID_IPANELCONTROLDATA);
    return panel ? panel->FindWidget(id, IPanelControlData::kAnyDepth) : nullptr;
}

// The result carries a reference, so callers put it in an InterfacePtr.
IZQUnknown* LayoutPanel::QueryWindow() const {
    InterfacePtr<IWidgetParent> parent(fBoss, IID_IWIDGETPARENT);
    return parent ? parent->QueryParentFor(IID_IWINDOW) : nullptr;
}

// The caller owns the reference returned. Callers that can do without the layout widget pass
// false, which keeps the lookup silent.
ILayoutControlData* LayoutPanel::QueryControlData(bool reportMissingWidget) const {
    IControlView* layoutWidget = FindChild(kLayoutWidgetID);
    if (!layoutWidget) {
        if (reportMissingWidget) QV_ASSERT_FAIL("lw");
        return nullptr;
    }
    return static_cast<ILayoutControlData*>(layoutWidget->QueryInterface(IID_ILAYOUTCONTROLDATA));
}

namespace {

// The document the window shows, not referenced.
IDocument* WindowDocument(IZQUnknown* window) {
    InterfacePtr<IPresentationViews> views(window, IID_IPRESENTATIONVIEWS);
    return views ? views->GetDocument() : nullptr;
}

// The panorama of a widget (any interface of its boss), a reference added.
IPanorama* QueryPanorama(IZQUnknown* widget) {
    return widget ? static_cast<IPanorama*>(widget->QueryInterface(IID_IPANORAMA)) : nullptr;
}

// Zooms a view whose fit mode keeps a fit (page, spread, everything) onto
// what it fits, when the view has an area to fit into.
void KeepFit(IControlView* layoutWidget, ILayoutControlData* controlData) {
    // Only kinds 1 to 3 keep a fit; 0 or 4 returns here and leaves the zoom alone. A box one pixel
    // wide or high gives nothing to fit into, so it is left alone too.
    const uint32 fitKind = controlData->GetViewFlags();
    if (fitKind < 1 || fitKind > 3) return;
    const RECT box = layoutWidget->GetBBox();
    if (box.right - box.left <= 1 || box.bottom - box.top <= 1) return;
    Utils<ILayoutUIUtils> utils;
    ZQPoint point{0.0, 0.0};
    InterfacePtr<ICommand> zoom(
        utils ? utils->CreateZoomCmd(layoutWidget, -1.0, static_cast<int32>(fitKind), 1, &point, 1) : nullptr);
    if (zoom) CmdUtils::ProcessCommand(zoom.get());
}

void InvalidateWholeView(IControlView* layoutWidget) {
    InterfacePtr<ILayoutController> controller(layoutWidget, IID_ILAYOUTCONTROLLER);
    if (controller) controller->InvalidateContentRect(nullptr, true);
}

} // namespace

void LayoutPanel::DoPostCreate() {
    InterfacePtr<IZQUnknown> window(QueryWindow());
    if (!window) return;
    if (IsVisible(0)) {
        IControlView* layoutWidget = FindChild(kLayoutWidgetID);
        InterfacePtr<IPanorama> panorama(QueryPanorama(layoutWidget));
        auto* layoutPanorama = dynamic_cast<LayoutPanorama*>(panorama.get());
        // The state is restored before the sync is made, so the scroll bars are initialised from a
        // panorama that already has its position.
        const bool fresh = layoutPanorama && layoutPanorama->RestoreViewState();
        CreateScrollBarSync();
        AttachRulers();
        // A fresh view (no earlier view or saved state placed it) in a window
        // that opens at its size gets no resize: when it keeps a fit it is
        // fitted now, or it would show the document at 100 %.
        InterfacePtr<ILayoutControlData> controlData(QueryControlData(false));
        if (fresh && layoutWidget && controlData && controlData->GetDocument())
            KeepFit(layoutWidget, controlData.get());
    }
    // The base is called for a hidden panel as well, but not for one without a window.
    QLBasePanelView::DoPostCreate();
}

void LayoutPanel::DoAutoAttach() {
    QLBasePanelView::DoAutoAttach();
    InterfacePtr<IObserver> observer(fBoss, IID_IOBSERVER);
    // The observer is attached after the base and detached before it, so it works only while the
    // panel itself is attached.
    if (observer) observer->AutoAttach();
}

void LayoutPanel::DoAutoDetach() {
    InterfacePtr<IObserver> observer(fBoss, IID_IOBSERVER);
    if (observer) observer->AutoDetach();
    QLBasePanelView::DoAutoDetach();
}

void LayoutPanel::CreateScrollBarSync() {
    // Both DoPostCreate and Show come here, and whichever is first makes the sync. Hide clears the
    // field, so the next Show makes a new one.
    if (fSync) return;
    fSync = static_cast<IScrollBarPanoramaSync*>(
        CreateObject(kScrollBarLayoutSyncBoss, IID_ISCROLLBARPANORAMASYNC, GetObjectModelInstance()));
    if (!fSync) return;
    InterfacePtr<IPanorama> panorama(QueryPanorama(FindChild(kLayoutWidgetID)));
    fSync->Init(FindChild(kLayoutHorizontalScrollBarWidgetID), FindChild(kLayoutVerticalScrollBarWidgetID),
                panorama.get(), 0);
}

void LayoutPanel::AttachRulers() {
    // Can be called repeatedly: it sets the links, visibility and frame anew each time and adds
    // nothing up.
    IControlView* layoutWidget = FindChild(kLayoutWidgetID);
    IControlView* horizontal = FindChild(kHorizontalRulerWidgetID);
    IControlView* vertical = FindChild(kVerticalRulerWidgetID);
    InterfacePtr<IPanorama> panorama(QueryPanorama(layoutWidget));

    // The rulers scroll and zoom with the view.
    for (IControlView* ruler : {vertical, horizontal}) {
        InterfacePtr<IPanorama> rulerPanorama(QueryPanorama(ruler));
        if (rulerPanorama) rulerPanorama->SetPrimaryPanorama(panorama.get());
    }
    for (IControlView* ruler : {horizontal, vertical}) {
        InterfacePtr<IRulerLayoutWidget> link(ruler, IID_IRULERLAYOUTWIDGET);
        if (link) link->SetLayoutWidget(layoutWidget);
    }

    // Without a document or its ruler preferences the rulers stay hidden.
    bool16 rulersShown = 0;
    InterfacePtr<ILayoutControlData> controlData(
        layoutWidget ? static_cast<ILayoutControlData*>(layoutWidget->QueryInterface(IID_ILAYOUTCONTROLDATA))
                     : nullptr);
    if (IDocument* document = controlData ? controlData->GetDocument() : nullptr) {
        InterfacePtr<IRulerPrefs> prefs(static_cast<IRulerPrefs*>(QueryPreferences(IID_IRULERPREFS, document)));
        if (prefs) rulersShown = prefs->GetShowRulers();
    }

    IControlView* corner = FindChild(kRulerCornerWidgetID);
    // All three widgets are needed; if one is missing, neither visibility nor the frame of the
    // layout widget changes.
    if (horizontal && vertical && corner) {
        horizontal->Show(rulersShown);
        vertical->Show(rulersShown);
        corner->Show(rulersShown);
        // The layout widget starts where the rulers end. With a vertical ruler 20 wide and a
        // horizontal one 18 high its left and top become 20 and 18, and with hidden rulers 0 and
        // 0. Right and bottom stay, so the widget changes size instead of moving.
        const ZQReal left = rulersShown ? vertical->GetFrame().Width() : 0.0;
        const ZQReal top = rulersShown ? horizontal->GetFrame().Height() : 0.0;
        if (layoutWidget) {
            ZQRect frame = layoutWidget->GetFrame();
            frame.left = left;
            frame.top = top;
            layoutWidget->SetFrame(frame, 1);
        }
    }
    if (layoutWidget) InvalidateWholeView(layoutWidget);
}

// Undoes the links of AttachRulers, so the rulers no longer refer to the layout widget or its
// panorama. The layout widget's frame is left as it is; the next AttachRulers sets it.
void LayoutPanel::DetachRulers() {
    IControlView* horizontal = FindChild(kHorizontalRulerWidgetID);
    IControlView* vertical = FindChild(kVerticalRulerWidgetID);
    for (IControlView* ruler : {vertical, horizontal}) {
        InterfacePtr<IPanorama> rulerPanorama(QueryPanorama(ruler));
        if (rulerPanorama) rulerPanorama->SetPrimaryPanorama(nullptr);
    }
    for (IControlView* ruler : {horizontal, vertical}) {
        InterfacePtr<IRulerLayoutWidget> link(ruler, IID_IRULERLAYOUTWIDGET);
        if (link) link->SetLayoutWidget(nullptr);
    }
    for (IControlView* widget : {horizontal, vertical, FindChild(kRulerCornerWidgetID)})
        if (widget) widget->Hide();
}

void LayoutPanel::Show(bool16 doShow) {
    InterfacePtr<IZQUnknown> window(QueryWindow());
    // Hiding through Show(0), or showing without a window, goes to the base alone and leaves
    // observers, sync and fShown untouched.
    if (!window || !doShow) {
        QLBasePanelView::Show(doShow);
        return;
    }
    IDocument* document = WindowDocument(window.get());
    {
        InterfacePtr<ILayoutControlData> controlData(QueryControlData(true));
        if (controlData && document) {
            Utils<ISpreadUtils> spreads;
            // The spread is chosen before the base makes the panel visible. This happens on each
            // showing with a document, not only on the first.
            if (spreads) controlData->SetSpread(spreads->GetDocumentSpreadRef(document), 1, 0);
        }
    }
    QLBasePanelView::Show(doShow);
    // A panel already shown has its observers; attaching them again would need a second detach,
    // which Hide does not make.
    if (fShown) return;

    {
        InterfacePtr<ILayoutControlData> controlData(QueryControlData(true));
        if (controlData) {
            controlData->ShowActiveLayer();
            // Without a document there is nothing to attach to (and nothing
            // that Hide could detach).
            if (document) {
                controlData->AttachDocumentObservers(document);
                controlData->AttachWorkspaceObservers(document);
            }
            if (IsOptionalWidgetHiddenLocale())
                if (IControlView* optional = FindChild(kPaneOptionalWidgetID)) optional->Hide();
        }
    }
    // DoPostCreate may have done both already. The sync is then kept, and the rulers are simply
    // set up again.
    CreateScrollBarSync();
    AttachRulers();
    fShown = 1;
}

void LayoutPanel::Hide() {
    // Comes before the base hides the panel, because TellSelectionHighlight skips a layout view
    // that is not visible.
    WindowDeactivated();
    QLBasePanelView::Hide();
    InterfacePtr<IZQUnknown> window(QueryWindow());
    if (!window) return;
    {
        InterfacePtr<ILayoutControlData> controlData(QueryControlData(true));
        IDocument* document = WindowDocument(window.get());
        // Only what the first Show attached is detached: a pane hidden twice,
        // or hidden before it was ever shown, detaches nothing.
        if (controlData && document && fShown) {
            controlData->DetachDocumentObservers(document);
            controlData->DetachWorkspaceObservers(document);
        }
    }
    if (IScrollBarPanoramaSync* sync = std::exchange(fSync, nullptr)) {
        // The sync is cut off from the scroll bars and the panorama before the release, so it no
        // longer works on them even if something else still holds a reference.
        sync->Init(nullptr, nullptr, nullptr, 0);
        sync->Release();
    }
    DetachRulers();
    // Lets the next Show attach everything again.
    fShown = 0;
}

void LayoutPanel::SetFrame(const ZQRect& frame, bool16 invalidate) {
    QLHostedWidgetView::SetFrame(frame, invalidate);
    if (!IsVisible(0)) return;
    Utils<ILayoutUIUtils> utils;
    // In presentation mode the children keep the frames they have.
    if (utils && utils->IsPresentationMode(nullptr)) return;
    LayoutChildren();
}

void LayoutPanel::LayoutChildren() {
    const ZQRect inner = GetInnerContentFrame();
    IControlView* layoutWidget = FindChild(kLayoutWidgetID);
    if (!layoutWidget) return;
    // In touch mode the scroll bars take no room.
    const ZQReal m = IsTouchModeOn() ? 0.0 : kScrollBarThickness;
    ZQRect frame = layoutWidget->GetFrame();

    // The widget reaches one unit under the scroll bar: with inner.right 800 the limit is 800 - 16
    // + 1 = 785, or 801 in touch mode. The frame is only ever cut back, so a right edge of 900
    // becomes 785 while one of 700 stays.
    const ZQReal right = inner.right - m + 1.0;
    // With scroll bars the pane must be wider than 16 + 32 = 48; at 48 or less the old frame is
    // kept, so the widget is not squeezed to nothing.
    if (inner.Width() > m + kMinimumLayoutExtent + kTolerance && frame.right > right + kTolerance) {
        frame.right = right;
        layoutWidget->SetFrame(frame, 1);
        // The horizontal ruler ends where the layout widget does.
        if (IControlView* ruler = FindChild(kHorizontalRulerWidgetID)) {
            ZQRect rulerFrame = ruler->GetFrame();
            rulerFrame.right = right;
            ruler->SetFrame(rulerFrame, 1);
        }
    }
    const ZQReal bottom = inner.bottom - m + 1.0;
    if (inner.Height() > m + kMinimumLayoutExtent + kTolerance && frame.bottom > bottom + kTolerance) {
        // The frame already carries a right edge cut above, so setting it a second time keeps both
        // changes.
        frame.bottom = bottom;
        layoutWidget->SetFrame(frame, 1);
        if (IControlView* ruler = FindChild(kVerticalRulerWidgetID)) {
            ZQRect rulerFrame = ruler->GetFrame();
            rulerFrame.bottom = bottom;
            ruler->SetFrame(rulerFrame, 1);
        }
    }
}

void LayoutPanel::Resize(const ZQPoint& size, bool16 invalidate) {
    IControlView* layoutWidget = FindChild(kLayoutWidgetID);
    InterfacePtr<ILayoutControlData> controlData(QueryControlData(false));
    // Without a document there is no position or fit to preserve.
    if (!layoutWidget || !controlData || !controlData->GetDocument()) {
        QLHostedWidgetView::Resize(size, invalidate);
        return;
    }
    InterfacePtr<IPanorama> panorama(QueryPanorama(layoutWidget));
    const RECT box = GetBBox();
    const bool tiny = box.right <= box.left || box.bottom <= box.top || (box.right - box.left) <= kTinySize ||
                      std::fabs((box.bottom - box.top) - 1.0) <= kTolerance;
    ZQPoint centre{0.0, 0.0};
    // The centre has to be read before the base changes the size, as it depends on the extent of
    // the view. A tiny box has no useful centre, so in that case it is read after the resize
    // instead.
    if (fSync && !tiny && panorama) centre = panorama->GetViewCenter();

    QLHostedWidgetView::Resize(size, invalidate);
    // Collapsing to one unit or less stops here, so the view is not scrolled for a size that shows
    // nothing. The next resize then finds a tiny box.
    if (size.x <= kTinySize || size.y <= kTinySize) return;

    if (tiny && panorama) centre = panorama->GetViewCenter();
    // Without a sync the centre was not read before the resize and may still be (0, 0), so it must
    // not be scrolled to.
    if (!fSync) return;
    // The order matters: the sync learns the new size, the view returns to its centre, and only
    // then are the scroll bars updated, so they show the final position.
    fSync->SizeChanged();
    if (panorama) panorama->ScrollViewCenterTo(centre, 1);
    fSync->UpdateScrollBars();
    InvalidateWholeView(layoutWidget);

    // A fitted view stays fitted.
    KeepFit(layoutWidget, controlData.get());
}

void LayoutPanel::TellSelectionHighlight() {
    IControlView* layoutView = FindChild(kLayoutWidgetID);
    if (!layoutView || !layoutView->IsVisible(0)) return;
    Utils<ISelectionUtils> selection;
    InterfacePtr<ISelectionManager> manager(selection ? selection->QueryViewSelectionManager(layoutView) : nullptr);
    InterfacePtr<ISelectionHighlightSuite> suite(manager.get(), IID_ISELECTIONHIGHLIGHTSUITE);
    if (suite) suite->ViewActivationChanged(layoutView);
}

void LayoutPanel::WindowActivated() {
    InterfacePtr<IPanelControlData> children(fBoss, IID_IPANELCONTROLDATA);
    if (!children) return;
    InterfacePtr<IZQUnknown> window(QueryWindow());
    InterfacePtr<IActiveContext> context(window.get(), IID_IACTIVECONTEXT);
    IControlView* layoutView = FindChild(kLayoutWidgetID);

    bool16 active = 0;
    if (context && layoutView) {
        InterfacePtr<IControlView> contextView(
            static_cast<IControlView*>(context->QueryContextInterface(IID_ICONTROLVIEW)));
        // Window activation alone is not enough: the active context must name this panel's layout
        // view, and that view must be visible. Otherwise the value stays 0 and is passed on to the
        // children below.
        active = contextView.get() == layoutView && layoutView->IsVisible(0);
    }
    // The highlight is told only when the state changes, so repeated activations do not notify it
    // again.
    if (fActiveState != 1) {
        fActiveState = 1;
        TellSelectionHighlight();
    }
    for (int32 i = children->Length() - 1; i >= 0; --i)
        if (IControlView* child = children->GetWidget(i)) child->Enable(active, 1);
    QLBasePanelView::WindowActivated();
    if (fSync) fSync->UpdateScrollBars();
    // Must follow the loop, which gave this child the same flag as the others; here its
    // availability alone decides.
    if (IControlView* optional = FindChild(kPaneOptionalWidgetID)) {
        Utils<IPaneWidgetUtils> paneWidget;
        if (paneWidget && paneWidget->IsPaneWidgetAvailable()) optional->Enable(1, 1);
        else optional->Disable(1);
    }
}

void LayoutPanel::WindowDeactivated() {
    QLBasePanelView::WindowDeactivated();
    InterfacePtr<IPanelControlData> children(fBoss, IID_IPANELCONTROLDATA);
    if (!children) return;
    // Hide also comes through here, so a panel whose window was deactivated earlier does not tell
    // the highlight twice.
    if (fActiveState != 0) {
        fActiveState = 0;
        TellSelectionHighlight();
    }
    for (int32 i = 0; i < children->Length(); ++i)
        if (IControlView* child = children->GetWidget(i)) child->Enable(0, 1);
}

// The panel paints nothing of its own; what is seen comes from its children.
void LayoutPanel::QL_Draw(inkloom::Inkloom*) const {}
