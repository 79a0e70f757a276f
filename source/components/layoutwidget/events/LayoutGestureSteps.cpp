// The continuous touch gestures, one call per step: rotation, magnification
// and panning, and what the end of a document gesture does in touch mode.
//
// Rotation and magnification act on the selected items (the selection's
// transform suite, every step inside the gesture's one command sequence) or
// on the document (the spread turns by quarter turns, the view zooms about
// the fingers). Panning always scrolls the view.
#include <cmath>

#include "events/LayoutEventHandler.h"
#include "public/includes/ZQRealHelpers.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "tracking/LayoutGestureCapture.h"
#include "tracking/TrackingFeedback.h"
#include "utils/ScreenResolution.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "doc/doc_utils.h"
#include "doc/document.h"
#include "om/object_model.h"
#include "ids/host_class_ids.h"
#include "ids/host_iids.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "session/presentation_mode.h"
#include "widgets/control_view.h"
#include "toolkit/ql_utils.h"
#include "widgets/panorama.h"
#include "tracking/resize_tracking.h"
#include "widgets/tools.h"

namespace {

// Rotation: nothing turns before the fingers have turned this far.
constexpr float kRotationStart = 3.0f;
// Item rotation in touch mode snaps to multiples of 45 degrees caught this
// close, holds there for this much drift and then lets go with a jump.
constexpr ZQReal kSnapGrid = 45.0;
constexpr ZQReal kSnapCatch = 7.00000001;
constexpr float kSnapHold = 15.0f;
constexpr float kSnapRelease = 12.0f;
// Document rotation: a quarter turn for this much turning of the fingers.
constexpr float kSpreadTurnAngle = 45.0f;
// The zoom factors (1.0 is 100 %) a magnify may reach.
constexpr ZQReal kGestureMinZoom = 0.04999999;
constexpr ZQReal kGestureMaxZoom = 40.00000001;
// Percentage points within which the zoom counts as near 100 % or near the
// zoom that fits the page.
constexpr ZQReal kSnapWindow = 10.00000001;
// Pan: the fingers move more than this (window pixels) before the view follows.
constexpr float kPanDeadBand = 3.0f;
// A pan ending between this zoom and the fit-page zoom re-centres the page.
constexpr ZQReal kPanRecentreMin = 29.99999999;
// The fit-page scale is kept within the zoom range.
constexpr ZQReal kFitMinScale = 0.05;
constexpr ZQReal kFitMaxScale = 40.0;

// The kind of modal cursor a rotation holds.
constexpr int32 kGestureCursorKind = 3;
// The tracking feedback kinds of the view's integer data.
constexpr int32 kFeedbackNone = 0;
constexpr int32 kFeedbackRotateItem = 7;
constexpr int32 kFeedbackMagnify = 11;
// The view's flag (a boolean data) that a document magnify is under way.
constexpr ZQIID IID_IGESTUREZOOMINGFLAG{5685};
// The read-out value for "near the fit-page zoom".
constexpr int32 kReadOutFitPage = 2;

// Selections during which a rotation does nothing (text being edited, a
// table), and the tool under which a rotation never turns items.
constexpr ClassID kTextSelectionClass{66906};
constexpr ClassID kTableSelectionClass{119557};
constexpr ClassID kPageToolClass{24326};

// The rotate-by-a-quarter-turn-command's constant parts.
const Transform::CoordinateSpace kCoordinates{kPasteboardSpace, ZQMatrix{}};

// The transform record of a turn by `degrees`, counter-clockwise as the
// page is seen (the pasteboard's y runs down): the identity rotated by the
// negated angle.
Transform::TransformValue MakeRotationMatrix(double degrees) {
    const double radians = -degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    Transform::TransformValue value;
    value.matrix = ZQMatrix{c, s, -s, c, 0, 0};
    return value;
}

// As the layout utilities and the window's title count zooms: in device
// pixels, the view's scale factor times its window pixels.
float ViewScaleFactor(IControlView* view) { return view ? QV::os_utils::GetViewScaleFactorReal(view) : 1.0f; }

bool TouchModeOn() {
    Utils<ITouchModeUtils> touch;
    return touch && touch->IsTouchModeOn();
}

ISelectionManager* QueryViewSelection(IZQUnknown* boss) {
    Utils<ISelectionUtils> selection;
    return selection ? selection->QueryViewSelectionManager(boss) : nullptr;
}

ITransformSuite* QuerySelectionTransformSuite(ISelectionManager* manager) {
    Utils<ISelectionUtils> selection;
    return selection && manager ? static_cast<ITransformSuite*>(selection->QuerySuite(IID_ITRANSFORMSUITE, manager))
                                : nullptr;
}

ZQRect BoundsOf(const UIDRef& object) {
    Utils<IBoundsUtils> bounds;
    return bounds ? bounds->GetBounds(object, kPasteboardSpace, ZQMatrix{}, 0) : ZQRect{};
}

void SetZoomReadOut(int32 value) {
    InterfacePtr<IIntData> readOut(GetExecutionContextSession(), IID_IZOOMREADOUT);
    if (readOut) readOut->Set(value);
}

} // namespace

// --- Rotation -------------------------------------------------------------------

bool16 LayoutEventHandler::RotateGestureStep(IEvent* e) {
    if (!fRotateAllowed) return 1;
    fMagnifyAllowed = fPanAllowed = 0;
    InterfacePtr<ISelectionManager> manager(QueryViewSelection(fBoss));
    if (manager && (manager->SelectionExists(kTextSelectionClass, 2) || manager->SelectionExists(kTableSelectionClass, 2)))
        return 1;

    const bool wasFresh = fGestureFresh != 0;
    // The session shows the tracking state (the handler's boss keeps no
    // label data of its own): the rotation holds the cursor it began with.
    const bool sessionFeedback = UseSessionTrackingFeedback(fBoss) != 0;
    if (!fGestureCmdSequence.IsOpen()) {
        fGestureCmdSequence.Open();
        fGestureFresh = 0;
        InterfacePtr<ITransformSuite> suite(QuerySelectionTransformSuite(manager.get()));
        if (!fGestureCursor && sessionFeedback) {
            fGestureCursor = AcquireModalCursor(kGestureCursorKind);
            fSavedCursor = CursorSpec{};
            fSavedCursor.cursorID = qvh::GetCurrentCursor();
        }
        Utils<IToolboxUtils> toolbox;
        InterfacePtr<ITool> tool(toolbox ? toolbox->QueryActiveTool(kPointerToolBoss) : nullptr);
        const bool pageTool = tool && ::GetClass(tool.get()) == kPageToolClass;
        if (!pageTool && suite && suite->CanTransform(kCoordinates, 8)) {
            if (fGestureTarget) fGestureTarget->Release();
            fGestureTarget = suite.forget();
        }
        InterfacePtr<IZQUnknown> controlData(fBoss, IID_ILAYOUTCONTROLDATA);
        InterfacePtr<IIntData> feedback(fBoss, IID_IINTDATA);
        if (controlData && fGestureCursor && sessionFeedback) {
            Utils<ITrackingFeedbackUtils> tracking;
            if (tracking) tracking->BeginTracking(kFeedbackRotateItem);
        } else if (controlData && feedback) {
            UIDList items;
            feedback->Set(GetSelectedShapeItems(items) && items.Length() == 1 ? kFeedbackRotateItem : kFeedbackNone);
        }
        if (LayoutGestureCapture* capture = CurrentCapture(); capture && capture->IsUnclaimed())
            capture->Claim(LayoutGestureCapture::kGestureRotate,
                           fGestureTarget ? LayoutGestureCapture::kGestureSubjectType_Item
                                          : LayoutGestureCapture::kGestureSubjectType_Document,
                           0);
    }

    const float d = static_cast<float>(e->GetGestureDegrees());
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    Utils<ILayoutUIUtils> utils;
    InterfacePtr<IPointData> where(fBoss, IID_IPOINTDATA);
    if (view && utils && where) {
        POINT global;
        GetGesturePoint(global, e);
        where->Set(view->GetContentToWindowMatrix().Transform(utils->GlobalToContentPoint(global, view.get())));
    }

    fGestureAngle += d;
    const float r = std::floor(d + 0.5f);
    if (std::fabs(r) < kZQRealTolerance || std::fabs(fGestureAngle) <= kRotationStart) return 1;

    if (fGestureTarget) {
        double amount = r;
        const bool touch = TouchModeOn();
        if (touch) {
            std::vector<double> angles;
            fGestureTarget->GetRotationAngles(kCoordinates, angles);
            if (angles.size() == 1) {
                const double a = angles[0];
                QV_ASSERT_MSG(a >= -kZQRealTolerance && a <= 360.00000001,
                              "inCurrentRotAngle >= 0 && inCurrentRotAngle <= 360");
                const float k0 = static_cast<float>(static_cast<int32>(a / kSnapGrid));
                double snap = -1.0;
                for (float k : {k0, k0 + 1.0f})
                    if (std::fabs(a - kSnapGrid * k) <= kSnapCatch) {
                        snap = kSnapGrid * k;
                        break;
                    }
                if (snap >= 0.0 && static_cast<float>(snap) != fSnapAngle && !wasFresh) {
                    fSnapAngle = static_cast<float>(snap);
                    amount = snap - a;
                    fGestureAngle = static_cast<float>(fGestureAngle - d + amount);
                    fSnapBase = fGestureAngle;
                } else if (fSnapAngle == -1.0f) {
                    amount = r;
                } else {
                    const float drift = fGestureAngle - fSnapBase;
                    if (std::fabs(drift) > kSnapHold) {
                        amount = drift > 0 ? kSnapRelease : -kSnapRelease;
                        fSnapAngle = -1.0f;
                        fSnapBase = 0;
                    } else {
                        amount = 0;
                    }
                }
            }
        }
        if (std::fabs(amount) >= kZQRealTolerance) {
            const ErrorCode code =
                fGestureTarget->Transform(kCoordinates, fGestureReference, MakeRotationMatrix(amount), 0);
            if (code != kSuccess) {
                FailGesture(e, code);
                return 0;
            }
        }
        if (touch && !SuppressesGestureSprite()) RefreshGestureSprite();
        if (fGestureCursor && sessionFeedback) {
            CursorSpec adjusted = fSavedCursor;
            Utils<ITrackingFeedbackUtils> tracking;
            if (tracking) tracking->AdjustCursor(adjusted.cursorID);
            fGestureCursor->ChangeCursor(fSavedCursor.cursorID);
        }
        return 1;
    }

    // The document: outside touch mode the spread turns a quarter at a time.
    if (TouchModeOn() || std::fabs(fGestureAngle) <= kSpreadTurnAngle) return 1;
    InterfacePtr<ILayoutControlData> controlData(fBoss, IID_ILAYOUTCONTROLDATA);
    const UIDRef spread = controlData ? controlData->GetSpreadRef() : UIDRef::gNull;
    if (spread.GetDataBase() && spread.GetUID() != kInvalidUID) {
        const Transform::TransformValue turn = MakeRotationMatrix(fGestureAngle >= 0 ? 90.0 : -90.0);
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTransformPageItemsCmdBoss));
        if (command) {
            command->SetItemList(UIDList(spread));
            InterfacePtr<IBoundsConstraintCmdData> constraint(command.get(), IID_IBOUNDSCONSTRAINTCMDDATA);
            if (constraint) constraint->Set(0, nullptr, Transform::CoordinateSpace{kSpreadSpace, ZQMatrix{}});
            InterfacePtr<ITransformCmdData> data(command.get(), IID_ITRANSFORMCMDDATA);
            if (data)
                data->Set(kCoordinates, Transform::TransformOrigin{{kInnerSpace, ZQMatrix{}}, ZQPoint{0, 0}}, turn, 2);
            if (fGestureCursor && sessionFeedback) fGestureCursor->ChangeCursor(fSavedCursor.cursorID);
            CmdUtils::ProcessCommand(command.get());
            InterfacePtr<IPanorama> panorama(fBoss, IID_IPANORAMA);
            ZQPoint centre = BoundsOf(spread).GetCenter();
            InterfacePtr<ICommand> zoom(utils && panorama && view
                                            ? utils->CreateZoomCmd(view.get(), panorama->GetXScaleFactor(1), 0, 1,
                                                                   &centre, 0)
                                            : nullptr);
            if (zoom) CmdUtils::ProcessCommand(zoom.get());
        }
    }
    fGestureAngle = 0;
    return 1;
}

bool16 LayoutEventHandler::SuppressesGestureSprite() const {
    // One item whose sprite its own parent draws (a graphic inside a frame
    // being edited) shows its rotation without the gesture's sprite; the
    // host has no such parents, so the sprite always shows.
    return 0;
}

// --- Magnification ------------------------------------------------------------

bool16 LayoutEventHandler::MagnifyGestureStep(IEvent* e) {
    if (!fMagnifyAllowed) return 1;
    fRotateAllowed = fPanAllowed = 0;
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    InterfacePtr<IPanorama> panorama(view.get(), IID_IPANORAMA);
    if (!panorama) return 1;
    Utils<ILayoutUIUtils> utils;
    LayoutGestureCapture* capture = CurrentCapture();
    POINT global;
    GetGesturePoint(global, e);

    bool item = false;
    if (fMagnifyFirstStep) {
        InterfacePtr<ISelectionManager> manager(QueryViewSelection(fBoss));
        Utils<ISelectionUtils> selection;
        InterfacePtr<ISelectionDataSuite> data(
            capture && capture->fContentItem != UID{0} && selection && manager
                ? static_cast<ISelectionDataSuite*>(selection->QuerySuite(IID_ISELECTIONDATASUITE, manager.get()))
                : nullptr);
        item = data != nullptr;
        if (item) {
            fMagnifyCentre = data->GetSelectionBounds(view.get()).GetCenter();
            if (fGestureCmdSequence.IsOpen()) QV_ASSERT_FAIL("!fGestureCmdSequence");
            else fGestureCmdSequence.Open();
        } else if (utils) {
            fMagnifyCentre = utils->GlobalToContentPoint(global, view.get());
        }
        if (capture && capture->IsUnclaimed())
            capture->Claim(LayoutGestureCapture::kGestureMagnify,
                           item ? LayoutGestureCapture::kGestureSubjectType_Item
                                : LayoutGestureCapture::kGestureSubjectType_Document,
                           0);
        InterfacePtr<IPointData> where(fBoss, IID_IPOINTDATA);
        if (where) where->Set(view->GetContentToWindowMatrix().Transform(fMagnifyCentre));
        InterfacePtr<IIntData> feedback(fBoss, IID_IINTDATA);
        if (feedback) feedback->Set(kFeedbackMagnify);
        fMagnifyFirstStep = 0;
    } else {
        item = capture && capture->fGestureSubjectType == LayoutGestureCapture::kGestureSubjectType_Item;
    }

    const double f = static_cast<float>(e->GetGestureMagnifyFactor());
    double z = item ? f + 1.0 : (f + 1.0) * panorama->GetXScaleFactor(1);
    z = std::floor(z * 100.0 + 0.5) / 100.0;
    if (capture) capture->fMagnifyFactor = f;
    fGestureFresh = 0;
    if (z < kGestureMinZoom || z > kGestureMaxZoom) return 1;
    double p = 0;
    ZoomScaleToPercent(p, z);
    const int32 n = ZQRealToInt32(p);

    const bool touch = TouchModeOn();
    if (!item) {
        ZoomAboutPoint(z, global);
        SetZoomReadOut(IsNearActualSize(p) ? 100 : IsNearFitPage(p) ? kReadOutFitPage : n);
        InterfacePtr<IBoolData> zooming(fBoss, IID_IGESTUREZOOMINGFLAG);
        if (zooming) zooming->Set(1);
        if (touch) RefreshGestureSprite();
        return 1;
    }
    InterfacePtr<ISelectionManager> manager(QueryViewSelection(fBoss));
    InterfacePtr<ITransformSuite> suite(QuerySelectionTransformSuite(manager.get()));
    QV_ASSERT_MSG(suite != nullptr, "iTransformSuite");
    if (suite && suite->GetSelectionKind() == 1) {
        Transform::TransformValue scale;
        scale.matrix = ZQMatrix{z, 0, 0, z, 0, 0};
        const ErrorCode code = suite->Transform(kCoordinates, fGestureReference, scale, 0);
        if (code != kSuccess) {
            FailGesture(e, code);
            return 0;
        }
        InterfacePtr<IIntData> feedback(fBoss, IID_IINTDATA);
        if (feedback) feedback->Set(kFeedbackNone);
        if (touch) RefreshGestureSprite();
    }
    return 1;
}

// --- Panning ------------------------------------------------------------------

bool16 LayoutEventHandler::PanGestureStep(IEvent* e) {
    LayoutGestureCapture* capture = CurrentCapture();
    if (!capture) return 1;
    bool first = false;
    if (capture->IsUnclaimed()) {
        capture->Claim(LayoutGestureCapture::kGesturePan, LayoutGestureCapture::kGestureSubjectType_Document, 1);
        first = true;
    }
    if (!fPanAllowed) return 1;
    fRotateAllowed = fMagnifyAllowed = 0;
    auto* host = dynamic_cast<QLEvent*>(e);
    const qelui::ui::PointerEvent* pointer = host ? host->GetPointerEvent() : nullptr;
    if (!pointer) return 1;
    const qelui::ui::PointF p = pointer->position;
    if (first) {
        capture->fLastPanPosition = p;
        return 1;
    }
    const qelui::ui::PointF d{capture->fLastPanPosition.x - p.x, capture->fLastPanPosition.y - p.y};
    InterfacePtr<IPanorama> panorama(fBoss, IID_IPANORAMA);
    if ((std::fabs(d.x) > kPanDeadBand || std::fabs(d.y) > kPanDeadBand) && panorama) {
        const ZQReal s = panorama->GetXScaleFactor(1);
        // The view moves by whole device pixels, so that the window's pixels
        // move with it and only the strips it uncovers are drawn (whole
        // content units would be a fraction of a pixel at most zooms, and
        // the whole view would be drawn at every step); what the fingers
        // moved beyond them is kept for the next step, so that the point
        // under the fingers stays under them at any zoom.
        InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
        const double factor = view ? QV::os_utils::GetViewScaleFactorReal(view.get()) : 1.0;
        auto wholePixels = [factor](double windowPixels) {
            int32 n = ZQRealToInt32(windowPixels);
            while (n != 0 && std::fabs(n * factor - std::round(n * factor)) > 1e-6) n += n > 0 ? -1 : 1;
            return n;
        };
        const int32 nx = wholePixels(d.x), ny = wholePixels(d.y);
        panorama->ScrollBy(ZQPoint{nx / s, ny / s}, 1, nullptr);
        capture->fLastPanPosition = qelui::ui::PointF{p.x + static_cast<float>(d.x - nx), p.y + static_cast<float>(d.y - ny)};
    }
    return 1;
}

// --- The end of a document gesture in touch mode -----------------------------

bool16 LayoutEventHandler::FinishDocumentMagnify() {
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    InterfacePtr<IPanorama> panorama(fBoss, IID_IPANORAMA);
    double p = 0;
    if (panorama) ZoomScaleToPercent(p, panorama->GetXScaleFactor(1));
    Utils<ILayoutUIUtils> utils;
    if (utils && view) {
        InterfacePtr<ICommand> zoom;
        if (IsNearActualSize(p)) {
            double scale = 0;
            ZoomPercentToScale(scale, 1.0);
            ZQPoint centre{0, 0};
            zoom.reset(utils->CreateZoomCmd(view.get(), scale, 0, 1, &centre, 1));
        } else if (IsNearFitPage(p)) {
            ZQPoint centre{0, 0};
            const UID page = utils->GetFrontVisiblePageUID();
            InterfacePtr<ILayoutControlData> controlData(fBoss, IID_ILAYOUTCONTROLDATA);
            IDocument* document = controlData ? controlData->GetDocument() : nullptr;
            if (page != UID{0} && document) centre = BoundsOf(UIDRef(document->GetDataBase(), page)).GetCenter();
            zoom.reset(utils->CreateZoomCmd(view.get(), -1.0, 2, 1, &centre, 1));
        }
        if (zoom) CmdUtils::ProcessCommand(zoom.get());
    }
    InterfacePtr<IBoolData> zooming(fBoss, IID_IGESTUREZOOMINGFLAG);
    if (zooming) zooming->Set(0);
    return 1;
}

bool16 LayoutEventHandler::FinishDocumentPan() {
    InterfacePtr<IPanorama> panorama(fBoss, IID_IPANORAMA);
    double p = 0, fit = 0, fitPercent = 0;
    if (panorama) ZoomScaleToPercent(p, panorama->GetXScaleFactor(1));
    ZoomScaleToPercent(fitPercent, GetFitPageScale(fit));
    const float F = static_cast<float>(fitPercent);
    if (p < kPanRecentreMin || p > F + kZQRealTolerance) return 1;
    InterfacePtr<ILayoutControlData> controlData(fBoss, IID_ILAYOUTCONTROLDATA);
    Utils<ILayoutUIUtils> utils;
    const UID page = utils ? utils->GetFrontVisiblePageUID() : UID{0};
    IDocument* document = controlData ? controlData->GetDocument() : nullptr;
    if (!controlData || page == UID{0} || !document) return 1;
    if (panorama) panorama->ScrollViewCenterTo(BoundsOf(UIDRef(document->GetDataBase(), page)).GetCenter(), 1);
    if (fGestureStartPage != UID{0} && fGestureStartPage != page && TouchModeOn()) {
        Utils<ITouchModeUtils> touch;
        if (touch) touch->WriteUsageEvent("TWSGestures", "GesPanPageChange");
    }
    return 1;
}

// --- Zoom percentages -----------------------------------------------------------

double& LayoutEventHandler::ZoomScaleToPercent(double& out, const double& scale) const {
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    out = scale * kPointsPerInch / ScreenResolution(view.get()) * 100.0;
    const float factor = ViewScaleFactor(view.get());
    if (factor != 1.0f) out *= factor;
    return out;
}

double& LayoutEventHandler::ZoomPercentToScale(double& out, const double& factor) const {
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    out = ScreenResolution(view.get()) * factor / kPointsPerInch;
    const float scaleFactor = ViewScaleFactor(view.get());
    if (scaleFactor != 1.0f) out /= scaleFactor;
    return out;
}

bool16 LayoutEventHandler::IsNearActualSize(double percent) const { return std::fabs(percent - 100.0) <= kSnapWindow; }

bool16 LayoutEventHandler::IsNearFitPage(double percent) const {
    double fit = 0, fitPercent = 0;
    ZoomScaleToPercent(fitPercent, GetFitPageScale(fit));
    return std::fabs(percent - static_cast<float>(fitPercent)) <= kSnapWindow;
}

double& LayoutEventHandler::GetFitPageScale(double& out) const {
    out = -1.0;
    InterfacePtr<ILayoutControlData> controlData(fBoss, IID_ILAYOUTCONTROLDATA);
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    InterfacePtr<IPanorama> panorama(fBoss, IID_IPANORAMA);
    if (!controlData || !view || !panorama) return out;
    const UIDRef& spread = controlData->GetSpreadRef();
    if (!spread.GetDataBase() || spread.GetUID() == kInvalidUID) return out;
    UID page = kInvalidUID;
    controlData->GetVisiblePage(page);
    if (page == kInvalidUID) return out;
    // The page with its margins around it (the host's pages have none).
    const ZQRect R = BoundsOf(UIDRef(spread.GetDataBase(), page));
    const RECT V = view->GetBBox();
    // (The host's panorama keeps no inset around the content.)
    const ZQReal inset = 0;
    if (!(R.Width() > 0) || !(R.Height() > 0)) return out;
    const ZQReal byWidth = (V.right - V.left - 2 * inset) / R.Width();
    const ZQReal byHeight = (V.bottom - V.top - 2 * inset) / R.Height();
    ZQReal s = byHeight < byWidth - kZQRealTolerance ? byHeight : byWidth;
    s = std::floor(s / 0.01 + 0.5) * 0.01;
    if (s > kGestureMaxZoom) s = kFitMaxScale;
    if (s < kGestureMinZoom) s = kFitMinScale;
    out = s;
    return out;
}
