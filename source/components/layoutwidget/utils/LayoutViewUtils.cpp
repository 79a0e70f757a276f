// The layout view utilities: the windows of a document as a group.
#include "utils/LayoutViewUtils.h"

#include <algorithm>
#include <cmath>

#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "cmd/command.h"
#include "doc/doc_utils.h"
#include "doc/document.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/selection.h"
#include "session/locale.h"
#include "widgets/control_view.h"
#include "widgets/panel_control_data.h"
#include "widgets/panorama.h"
#include "widgets/split_panel.h"
#include "widgets/widget_parent.h"
#include "widgets/widget_utils.h"
#include "win/presentation.h"
#include "public/ids/LayoutUIInterfaceIDs.h"

QV_REGISTER_IMPLEMENTATION(LayoutViewUtils, kLayoutViewUtilsImpl)

namespace {

constexpr ZQReal kTolerance = 1e-8;
// ZoomViews steps each view to its next zoom factor when asked for this scale.
constexpr ZQReal kNextZoomFactorScale = -1.0;

// The relative place of `value` within [low, low + extent] carried into
// [targetLow, targetLow + targetExtent]. A source without extent on this axis
// gives no relative place: the point lands on the middle of the target.
ZQReal MapAxis(ZQReal value, ZQReal low, ZQReal extent, ZQReal targetLow, ZQReal targetExtent) {
    if (std::fabs(extent) < kTolerance) return targetLow + targetExtent / 2.0;
    return (value - low) / extent * targetExtent + targetLow;
}

} // namespace

int32 NearestSpreadBoundsIndex(const std::vector<ZQRect>& rects, const ZQPoint& point) {
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].PointIn(point)) return static_cast<int32>(i);
    int32 best = -1;
    ZQReal bestDistance = std::ldexp(1.0, 1023);
    for (size_t i = 0; i < rects.size(); ++i) {
        const ZQReal distance = rects[i].DistanceTo(point);
        if (distance < bestDistance - kTolerance) {
            best = static_cast<int32>(i);
            bestDistance = distance;
        }
    }
    return best;
}

LayoutViewUtils::LayoutViewUtils(IZQUnknown* boss) : CZQUnknown(boss) {}

LayoutViewUtils::~LayoutViewUtils() = default;

// --- Zooming, spread bounds, points between spreads ------------------------

void LayoutViewUtils::ZoomViews(const std::vector<IControlView*>& views, const std::vector<ZQPoint>& centres,
                                int16 direction, ZQReal scale, int32 zoomKind) {
    if (!centres.empty() && centres.size() != views.size())
        QV_ASSERT_FAIL("Non-matching vector lengths, something is wrong.");
    Utils<ILayoutUIUtils> layoutUtils;
    if (!layoutUtils) return;
    for (size_t i = 0; i < views.size(); ++i) {
        IControlView* view = views[i];
        if (!view) continue;
        ZQReal viewScale = scale;
        if (std::fabs(scale - kNextZoomFactorScale) < kTolerance)
            viewScale = layoutUtils->GetNextZoomFactor(view, static_cast<uint32>(direction), 1);
        ZQPoint centre = i < centres.size() ? centres[i] : view->GetContentBounds_().GetCenter();
        InterfacePtr<ICommand> command(layoutUtils->CreateZoomCmd(view, viewScale, zoomKind, 1, &centre, 0));
        // A view that cannot make its zoom command (no current spread, no
        // visible page for a fit) fails like a command that answers an error.
        if (!command) return;
        if (CmdUtils::ProcessCommand(command.get()) != kSuccess) return;
    }
}

void LayoutViewUtils::GetSpreadBounds(std::vector<ZQRect>& bounds, IDocument* document) {
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    Utils<IBoundsUtils> boundsUtils;
    if (!spreads || !boundsUtils) return;
    IDataBase* database = document->GetDataBase();
    const int32 count = spreads->GetSpreadCount();
    for (int32 i = 0; i < count; ++i) {
        const UIDList spread(database, spreads->GetNthSpreadUID(i));
        bounds.push_back(boundsUtils->GetBounds(spread, kPasteboardSpace, ZQMatrix{}, 1));
    }
}

ZQPoint& LayoutViewUtils::MapPointBetweenSpreads(ZQPoint& out, const ZQPoint& source, const ZQPoint& destination,
                                                 const std::vector<ZQRect>& spreadBounds) {
    const int32 from = NearestSpreadBoundsIndex(spreadBounds, source);
    const int32 to = NearestSpreadBoundsIndex(spreadBounds, destination);
    if (from < 0 || to < 0) {
        // No spread to carry the point between: it stays where it is.
        QV_ASSERT_FAIL("MapPointBetweenSpreads needs the bounds of at least one spread");
        out = source;
        return out;
    }
    const ZQRect& s = spreadBounds[static_cast<size_t>(from)];
    const ZQRect& d = spreadBounds[static_cast<size_t>(to)];
    out = ZQPoint{MapAxis(source.x, s.left, s.Width(), d.left, d.Width()),
                  MapAxis(source.y, s.top, s.Height(), d.top, d.Height())};
    return out;
}

// --- Splitting and the views of a document ---------------------------------

namespace {

// Widgets of a pane that only one pane of a split window shows (set by the
// window's view resource; the pane's optional widget 118917 is another):
// 118914 stands at the right of 118881, which widens by its width when it goes.
constexpr WidgetID kPaneSideWidgetID{118914};
constexpr WidgetID kPaneWideWidgetID{118881};

// The feature sets in which windows are never split.
bool SplitIsUnavailable() {
    const uint16 featureSet = WLocaleSetting::GetLocale().GetLocaleWord() & 0xff00;
    return featureSet == 0xff00 || featureSet == 0x0200;
}

InterfacePtr<IControlView> FindInPane(IControlView* pane, const WidgetID& id) {
    Utils<IWidgetUtils> widgetUtils;
    if (!widgetUtils || !pane) return {};
    return InterfacePtr<IControlView>(
        static_cast<IControlView*>(widgetUtils->QueryRelatedWidget(pane, id, IID_ICONTROLVIEW)));
}

// Moves the right edge of `widget` by `dx`, painting it again.
void WidenBy(IControlView* widget, ZQReal dx) {
    ZQRect frame = widget->GetFrame();
    frame.right += dx;
    widget->SetFrame(frame, 1);
}

// The pane the split state names, among the container's panes (borrowed).
IControlView* DesignatedPane(ISplitState* state, IPaneContainer* container) {
    InterfacePtr<IPanelControlData> panes(container->QueryPanelData());
    return panes ? panes->GetWidget(state->GetPaneIndex()) : nullptr;
}

// The window's split panel found at any depth (borrowed), nil when none.
IControlView* FindSplitPanel(IZQUnknown* window) {
    InterfacePtr<IPanelControlData> panel(window, IID_IPANELCONTROLDATA);
    return panel ? panel->FindWidget(kSplitLayoutPanelWidgetID, IPanelControlData::kAnyDepth) : nullptr;
}

// The layout widget of pane `paneID` at any depth below `panel` (borrowed).
IControlView* LayoutWidgetOfPane(IPanelControlData* panel, const WidgetID& paneID) {
    IControlView* pane = panel->FindWidget(paneID, IPanelControlData::kAnyDepth);
    InterfacePtr<IPanelControlData> paneChildren(pane, IID_IPANELCONTROLDATA);
    return paneChildren ? paneChildren->FindWidget(kLayoutWidgetID, IPanelControlData::kAnyDepth) : nullptr;
}

} // namespace

void LayoutViewUtils::SplitWindow(IZQUnknown* window) {
    if (SplitIsUnavailable()) return;
    InterfacePtr<IPanelControlData> panel(window, IID_IPANELCONTROLDATA);
    IControlView* firstPane = panel ? panel->FindWidget(kDocStatusPanelWidgetID, IPanelControlData::kAnyDepth) : nullptr;
    InterfacePtr<IWidgetParent> parent(firstPane, IID_IWIDGETPARENT);
    IZQUnknown* splitPanel = parent ? parent->GetParent() : nullptr;
    InterfacePtr<ISplitState> state(splitPanel, IID_ISPLITSTATE);
    if (!state) return;
    state->SetState(ISplitState::kPaneState, 1);
    InterfacePtr<IPaneContainer> container(splitPanel, IID_IPANECONTAINER);
    if (!container) return;
    if (IControlView* pane = DesignatedPane(state.get(), container.get())) {
        InterfacePtr<IControlView> side = FindInPane(pane, kPaneSideWidgetID);
        if (side && side->GetVisibleState()) {
            side->Hide();
            if (InterfacePtr<IControlView> wide = FindInPane(pane, kPaneWideWidgetID))
                WidenBy(wide.get(), -side->GetFrame().Width());
        }
        InterfacePtr<IControlView> optional = FindInPane(pane, kPaneOptionalWidgetID);
        if (optional && optional->GetVisibleState()) optional->Hide();
    }
    container->UpdatePanes(1, 1);
    // The new pane starts where the first one stands, as a further window of
    // the document does: its zoom, its scroll position, its spread and its
    // fit mode.
    if (panel) {
        InterfacePtr<ILayoutControlData> first(LayoutWidgetOfPane(panel.get(), kDocStatusPanelWidgetID),
                                               IID_ILAYOUTCONTROLDATA);
        InterfacePtr<ILayoutControlData> second(LayoutWidgetOfPane(panel.get(), kSecondLayoutPaneWidgetID),
                                                IID_ILAYOUTCONTROLDATA);
        InterfacePtr<IPanorama> from(first.get(), IID_IPANORAMA);
        InterfacePtr<IPanorama> to(second.get(), IID_IPANORAMA);
        if (first && second && from && to) {
            to->ScalePanorama(from->GetXScaleFactor(1), from->GetYScaleFactor(1));
            to->ScrollTo_neg(from->GetScrollOffset_neg(), 1, nullptr);
            second->SetSpread(first->GetSpreadRef(), 1, 0);
            second->SetViewFlags(first->GetViewFlags());
        }
    }
}

void LayoutViewUtils::UnsplitWindow(IZQUnknown* window) {
    if (SplitIsUnavailable()) return;
    IControlView* splitPanel = FindSplitPanel(window);
    InterfacePtr<ISplitState> state(splitPanel, IID_ISPLITSTATE);
    if (!state) return;
    state->SetState(ISplitState::kPaneState, 0);
    InterfacePtr<IPaneContainer> container(splitPanel, IID_IPANECONTAINER);
    if (!container) return;
    if (IControlView* pane = DesignatedPane(state.get(), container.get())) {
        InterfacePtr<IControlView> side = FindInPane(pane, kPaneSideWidgetID);
        if (side && !side->GetVisibleState()) {
            if (InterfacePtr<IControlView> wide = FindInPane(pane, kPaneWideWidgetID))
                WidenBy(wide.get(), side->GetFrame().Width());
            side->Show(1);
        }
    }
    container->UpdatePanes(1, 1);
    // The remaining pane's view becomes the one the user works in.
    InterfacePtr<IPanelControlData> panes(container->QueryPanelData());
    IControlView* remaining = panes ? panes->FindWidget(kLayoutWidgetID, IPanelControlData::kAnyDepth) : nullptr;
    Utils<ISelectionUtils> selectionUtils;
    if (remaining && selectionUtils) selectionUtils->MakeViewContextView(remaining);
}

void LayoutViewUtils::ToggleSplitWindow(IZQUnknown* window) {
    if (IsWindowSplit(window))
        UnsplitWindow(window);
    else
        SplitWindow(window);
}

bool16 LayoutViewUtils::IsWindowSplit(IZQUnknown* window) {
    if (SplitIsUnavailable()) return 0;
    InterfacePtr<ISplitState> state(FindSplitPanel(window), IID_ISPLITSTATE);
    return state && !state->IsSingle() ? 1 : 0;
}

void LayoutViewUtils::GetLayoutViewsOfDocument(std::vector<IControlView*>& views, IControlView* leaveOut,
                                               IDocument* document) {
    Utils<IDocumentWindowUtils> windowUtils;
    if (!windowUtils) return;
    std::vector<IDocumentPresentation*> layoutWindows, minimized;
    windowUtils->FindPresentations(document, layoutWindows, FindPresCriteria::is_layout,
                                   {FindPresCriteria::is_active, FindPresCriteria::is_frontmost_in_tabgroup});
    windowUtils->FindPresentations(document, minimized, FindPresCriteria::is_minimized);
    for (IDocumentPresentation* window : layoutWindows) {
        if (std::find(minimized.begin(), minimized.end(), window) != minimized.end()) continue;
        InterfacePtr<IPanelControlData> panel(window, IID_IPANELCONTROLDATA);
        if (!panel) continue;
        IControlView* first = LayoutWidgetOfPane(panel.get(), kDocStatusPanelWidgetID);
        if (first && first != leaveOut) views.push_back(first);
        IControlView* second = LayoutWidgetOfPane(panel.get(), kSecondLayoutPaneWidgetID);
        if (second && second != leaveOut && second->IsVisible(0)) views.push_back(second);
    }
}
