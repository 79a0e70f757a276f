// The layout utility service: presentation mode of a layout window, the
// mouse-poll timer that runs while a window presents, the presentation
// background colour, the themed background and item frames of a view, and
// the theme colours of a view.
#include <utility>
#include <vector>

#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutController.h"
#include "utils/ILayoutViewUtils.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "utils/LayoutUIUtilsImpl.h"
#include "ids/host_misc_ids.h"
#include "runtime/shutdown_notifier.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_port.h"
#include "gfx/theme_colors.h"
#include "om/object_model.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "runtime/timer.h"
#include "sel/selection.h"
#include "session/active_context.h"
#include "session/application.h"
#include "session/color_utils.h"
#include "session/pointer_activity.h"
#include "session/presentation_mode.h"
#include "session/view_mode.h"
#include "subj/subject.h"
#include "widgets/control_view.h"
#include "widgets/input_state.h"
#include "widgets/panel_control_data.h"
#include "widgets/panorama.h"
#include "widgets/widget_utils.h"
#include "win/document_window.h"

namespace {

// The mouse-poll timer's period, and how many still ticks pass before the
// pointer counts as still.
constexpr int32 kMousePollPeriodMs = 100;
constexpr int32 kMousePollStillTicks = 30;

// The colour kind entering presentation mode selects.
constexpr uint32 kPresentationBackgroundKind = 8;

// The first pane's widget whose frame the layout widget takes in the mode.
constexpr WidgetID kPresentationFrameWidgetID{118798};
// The window's widgets hidden during the mode besides the first pane's children.
constexpr WidgetID kPresentationHiddenWindowWidgets[] = {WidgetID{118908}, WidgetID{1536}, WidgetID{118917}};

int32 MousePollTimerCallback(void* context) {
    if (context) static_cast<LayoutUIUtilsImpl*>(context)->OnMousePollTick();
    return kMousePollPeriodMs;
}

bool TouchModeOn() {
    Utils<ITouchModeUtils> touch;
    return touch && touch->IsTouchModeOn();
}

ZQRGBComponents ThemeRGB(uint32 colorID, IControlView* view) {
    const ql_utils::ThemeColor color = ql_utils::GetThemeColor(colorID, view);
    return {static_cast<ZQReal>(color.red), static_cast<ZQReal>(color.green), static_cast<ZQReal>(color.blue)};
}

// Processes the view-mode command for the view and its document.
void ProcessSetViewMode(IDocument* document, ILayoutControlData* controlData, int16 mode) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetPreviewPrefsCmdBoss));
    if (!command) return;
    InterfacePtr<ILayoutCmdData> layout(command.get(), IID_ILAYOUTCMDDATA);
    InterfacePtr<IPreviewPrefs> prefs(command.get(), IID_IPREVIEWPREFS);
    if (!layout || !prefs) return;
    layout->Set(document ? GetUIDRef(document) : UIDRef::gNull, controlData);
    prefs->SetViewMode(mode);
    CmdUtils::ProcessCommand(command.get());
}

// The window's widgets hidden during the mode that are not the first pane's children.
std::vector<IControlView*> HiddenWindowWidgets(IPanelControlData* windowPanel) {
    std::vector<IControlView*> widgets;
    for (const WidgetID& id : kPresentationHiddenWindowWidgets)
        if (IControlView* widget = windowPanel->FindWidget(id, IPanelControlData::kAnyDepth)) widgets.push_back(widget);
    return widgets;
}

} // namespace

// --- The test -------------------------------------------------------------------

bool16 LayoutUIUtilsImpl::IsPresentationMode(IZQUnknown* window) {
    Utils<IPresentationModeUtils> presentation;
    if (!window) return presentation ? presentation->IsPresentationModeOn(nullptr) : 0;
    if (TouchModeOn()) return 0;
    if (!presentation || !presentation->IsPresentationModeOn(window)) return 0;
    InterfacePtr<IWindowRestoreData> restoreData(window, IID_IWINDOWRESTOREDATA);
    return restoreData ? restoreData->IsActive() : 0;
}

// --- The switch -------------------------------------------------------------------

void LayoutUIUtilsImpl::RestoreWindowArrangement(IZQUnknown* window) {
    if (!window || TouchModeOn()) return;

    InterfacePtr<IPresentationViews> views(window, IID_IPRESENTATIONVIEWS);
    IDocument* document = views ? views->GetDocument() : nullptr;
    InterfacePtr<IPanelControlData> windowPanel(window, IID_IPANELCONTROLDATA);
    InterfacePtr<IActiveContext> context(window, IID_IACTIVECONTEXT);
    if (!document || !windowPanel || !context) return;
    IControlView* firstPane = windowPanel->FindWidget(kDocStatusPanelWidgetID, IPanelControlData::kAnyDepth);
    InterfacePtr<IPanelControlData> paneChildren(firstPane, IID_IPANELCONTROLDATA);
    IControlView* layoutWidget =
        paneChildren ? paneChildren->FindWidget(kLayoutWidgetID, IPanelControlData::kAnyDepth) : nullptr;
    if (!layoutWidget) return;

    // The layout widget becomes its window's context view.
    Utils<ISelectionUtils> selection;
    if (selection) selection->MakeViewContextView(layoutWidget);

    InterfacePtr<IWindowRestoreData> restoreData(window, IID_IWINDOWRESTOREDATA);
    if (!restoreData) {
        QV_ASSERT_FAIL("restoreData");
        return;
    }
    Utils<IWidgetUtils> widgetUtils;
    InterfacePtr<IControlView> frameWidget(
        widgetUtils ? static_cast<IControlView*>(
                          widgetUtils->QueryRelatedWidget(firstPane, kPresentationFrameWidgetID, IID_ICONTROLVIEW))
                    : nullptr);
    InterfacePtr<IControlView> view(static_cast<IControlView*>(context->QueryContextInterface(IID_ICONTROLVIEW)));
    InterfacePtr<ILayoutControlData> controlData(view.get(), IID_ILAYOUTCONTROLDATA);
    InterfacePtr<IPanorama> panorama(view.get(), IID_IPANORAMA);
    if (!controlData || !panorama) return;

    Utils<ILayoutViewUtils> viewUtils;
    Utils<IPresentationModeUtils> presentation;
    IControlView* splitPanel = windowPanel->FindWidget(kSplitLayoutPanelWidgetID, IPanelControlData::kAnyDepth);

    if (!restoreData->IsActive()) {
        // Enter. The host's windows need no preparation, its selections no
        // notice, and it has no live-shape mode (78621 / 78607): the
        // live-shape state is stored as off.
        restoreData->SetLiveShapeModeWasOn(0);

        const bool16 split = viewUtils ? viewUtils->IsWindowSplit(window) : 0;
        restoreData->SetWasSplit(split);
        if (split) viewUtils->UnsplitWindow(window);

        const uint32 viewFlags = controlData->GetViewFlags();
        const ZQReal scale = panorama->GetXScaleFactor(1);
        restoreData->SetViewFlags(viewFlags);
        restoreData->SetXScale(scale);
        if (viewFlags != 1) {
            ZQPoint point{0.0, 0.0};
            InterfacePtr<ICommand> fit(CreateZoomCmd(view.get(), scale, 1, 1, &point, 1));
            if (fit) CmdUtils::ProcessCommand(fit.get());
        }

        std::vector<WidgetID> hidden;
        for (int32 i = 0; paneChildren && i < paneChildren->Length(); ++i) {
            IControlView* child = paneChildren->GetWidget(i);
            if (!child || child == layoutWidget || !child->IsVisible(0)) continue;
            child->Hide();
            hidden.push_back(paneChildren->GetWidgetID(i));
        }
        restoreData->SetHiddenWidgets(hidden);
        for (IControlView* widget : HiddenWindowWidgets(windowPanel.get()))
            if (widget->IsVisible(0)) widget->Hide();

        if (splitPanel) {
            const ZQRect lw = layoutWidget->GetFrame();
            const ZQRect sp = splitPanel->GetFrame();
            restoreData->SetFrameMargins({lw.left, lw.top, sp.right - lw.right, sp.bottom - lw.bottom});
        }
        if (frameWidget) layoutWidget->SetFrame(frameWidget->GetFrame(), 1);

        InterfacePtr<IPreviewPrefs> viewMode(controlData.get(), IID_IPREVIEWPREFS);
        restoreData->SetViewMode(viewMode ? viewMode->GetViewMode() : int16{IPreviewPrefs::kNormal});
        // The host's documents carry no background colour preference
        // and the host has no colour utility (IID_ICOLORUTILS): no colour to remember.
        restoreData->SetBackgroundColorID(0);

        SelectPresentationBackgroundColor(kPresentationBackgroundKind, window);
        ProcessSetViewMode(document, controlData.get(), IPreviewPrefs::kPreview);

        // The control data carries no draw-options set (458) yet: nothing to
        // store or change.
        if (presentation) presentation->SetPresentationMode(1, window);
        restoreData->SetActive(1);

        InterfacePtr<ILayoutController> controller(this, IID_ILAYOUTCONTROLLER);
        if (controller) controller->InvalidateContentRect(nullptr, true);

        // The host has no switch that the mode turns off (IID_IINTERFACEPREFSUTILS): stored as off.
        restoreData->SetThemeStateWasOn(0);
        StartMousePollTimer();
        return;
    }

    // Leave.
    StopMousePollTimer();
    restoreData->SetActive(0);
    if (presentation) presentation->SetPresentationMode(0, window);

    ProcessSetViewMode(document, controlData.get(), static_cast<int16>(restoreData->GetViewMode()));

    if (splitPanel) {
        const ZQRect margins = restoreData->GetFrameMargins();
        const ZQRect sp = splitPanel->GetFrame();
        layoutWidget->SetFrame({margins.left, margins.top, sp.right - margins.right, sp.bottom - margins.bottom}, 1);
    }

    {
        ZQPoint point{0.0, 0.0};
        InterfacePtr<ICommand> zoom(CreateZoomCmd(view.get(), restoreData->GetXScale(),
                                                  static_cast<int32>(restoreData->GetViewFlags()), 1, &point, 1));
        if (zoom) CmdUtils::ProcessCommand(zoom.get());
    }

    for (const WidgetID& id : restoreData->GetHiddenWidgets())
        if (IControlView* widget = paneChildren ? paneChildren->FindWidget(id, IPanelControlData::kAnyDepth) : nullptr)
            widget->Show(1);
    for (IControlView* widget : HiddenWindowWidgets(windowPanel.get())) widget->Show(1);

    if (restoreData->GetWasSplit() && viewUtils) viewUtils->SplitWindow(window);
    // The host has no refresh utility, and its headless main window
    // repaints in the event loop's paint phase.
}

// --- The presentation background colour -------------------------------------------

void LayoutUIUtilsImpl::SelectPresentationBackgroundColor(uint32 kind, IZQUnknown* window) {
    InterfacePtr<IPresentationViews> views(window, IID_IPRESENTATIONVIEWS);
    IDocument* document = views ? views->GetDocument() : nullptr;
    // Without the colour utility there is no colour to select.
    Utils<IColorUtils> colors;
    if (!colors || !document) return;
    const ColorRecord record = colors->GetColorRecord(kind, document);
    const uint32 identifier = colors->GetColorIdentifier(record.color.GetUID(), document);

    ISession* session = GetExecutionContextSession();
    InterfacePtr<IPresentationBackgroundColor> current(session, IID_IPRESENTATIONBACKGROUNDCOLOR);
    if (!current || current->GetColorIdentifier() == identifier) return;
    current->SetColorIdentifier(identifier);
    InterfacePtr<ISubject> subject(session, IID_ISUBJECT);
    if (subject)
        subject->Change(kPresentationBackgroundColorChangedMsg, IID_IPRESENTATIONBACKGROUNDCOLOR,
                        static_cast<ILayoutUIUtils*>(this));
}

// --- The mouse-poll timer ------------------------------------------------------------

namespace {
// The utility whose mouse-poll timer runs (there is one utilities object per
// session). A timer still running when the session ends would keep it alive
// through the reference it holds, so it is stopped at shutdown.
LayoutUIUtilsImpl* gPolling = nullptr;
bool gShutdownHooked = false;
void StopMousePollTimerAtShutdown() {
    gShutdownHooked = false;
    if (LayoutUIUtilsImpl* utils = std::exchange(gPolling, nullptr)) utils->StopMousePollTimer();
}
} // namespace

void LayoutUIUtilsImpl::StartMousePollTimer() {
    if (fTimer) return;
    fLastMouseLocation = GetGlobalMouseLocation();
    fCountdown = kMousePollStillTicks;
    fTimer = static_cast<ITimer*>(CreateObject(kTimerBoss, IID_ITIMER, GetObjectModelInstance()));
    if (!fTimer) return;
    // The running timer keeps the service alive.
    AddRef();
    fTimer->Start(&MousePollTimerCallback, kMousePollPeriodMs, this);
    if (!gShutdownHooked) {
        BaseShutdownNotifierHelper helper(kShutdownNotifierService);
        gShutdownHooked = helper.Register(&StopMousePollTimerAtShutdown) != 0;
    }
    gPolling = this;
}

void LayoutUIUtilsImpl::OnMousePollTick() {
    const POINT p = GetGlobalMouseLocation();
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IPointerActivity> activity(application.get(), IID_IPOINTERACTIVITY);
    if (p.x != fLastMouseLocation.x || p.y != fLastMouseLocation.y) {
        if (activity) activity->PointerMoved();
        fLastMouseLocation = p;
        fCountdown = kMousePollStillTicks;
    } else if (fCountdown > 0) {
        --fCountdown;
    } else if (activity) {
        activity->PointerStill();
    }
}

void LayoutUIUtilsImpl::StopMousePollTimer() {
    if (!fTimer) return;
    if (gPolling == this) gPolling = nullptr;
    // The timer goes first: dropping the reference the timer held may end
    // this object.
    ITimer* timer = std::exchange(fTimer, nullptr);
    timer->Stop();
    timer->Release();
    Release();
}

// --- Themed drawing --------------------------------------------------------------------

void LayoutUIUtilsImpl::DrawThemedFrame(IGraphicsContext* context, IDocument* document, const ZQRect& area,
                                        const UIDList* items) {
    InterfacePtr<IGraphicsPort> port(context ? context->GetViewPort() : nullptr, IID_IGRAPHICSPORT);
    if (!port) return;
    IControlView* view = context->GetView();
    const bool16 special = IsSpecialViewMode(view);
    port->Save();
    port->ClipToRect(area);

    // The host's documents carry no background preference for the special
    // view modes, so a special mode fills white.
    const ZQRGBComponents fill =
        special ? ZQRGBComponents{1.0, 1.0, 1.0} : ThemeRGB(ql_utils::kThemePasteboardColor, view);
    port->SetRGBColor(fill[0], fill[1], fill[2]);
    port->FillRect(area);

    if (!special) {
        // White frames; the host has no theme choice (IID_IINTERFACEPREFSUTILS) that would ask
        // for the outline colour.
        port->SetRGBColor(1.0, 1.0, 1.0);
        port->Save();
        IDataBase* db = items ? items->GetDataBase() : nullptr;
        for (int32 i = 0; db && i < items->Length(); ++i) {
            const UIDRef item = items->GetRef(i);
            InterfacePtr<IShape> shape(item, IID_ISHAPE);
            if (!shape) continue;
            const ZQRect box = shape->GetBoundsInSpace(IShape::kInnerCoordinateSpace, ZQMatrix{}).Inset(5.0, 5.0);
            InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
            const ZQMatrix toPasteboard = InnerToPasteboardMatrix(transform.get());
            const ZQPoint corners[4] = {toPasteboard.Transform(box.LeftTop()),
                                        toPasteboard.Transform(ZQPoint{box.right, box.top}),
                                        toPasteboard.Transform(box.RightBottom()),
                                        toPasteboard.Transform(ZQPoint{box.left, box.bottom})};
            port->MoveTo(corners[0].x, corners[0].y);
            for (int32 c = 1; c < 4; ++c) port->LineTo(corners[c].x, corners[c].y);
            port->ClosePath();
            port->Stroke();
        }
        port->Restore();
    }
    // Both saves are undone: the caller's clip and colour are as they were.
    port->Restore();
}

// --- Theme colours -------------------------------------------------------------------

ZQRGBComponents LayoutUIUtilsImpl::GetThemeAccentColorRGB(IControlView* view) {
    return ThemeRGB(ql_utils::kThemeAccentColor, view);
}

ZQRGBComponents LayoutUIUtilsImpl::GetThemePanelBackgroundColorRGB(IControlView* view) {
    return ThemeRGB(ql_utils::kThemePanelBackgroundColor, view);
}
