#include "handles/AdornmentDrawing.h"
#include "view/QLLayoutControlView.h"
#include "render/LayoutViewOverlay.h"

#include <climits>
#include <cmath>

#include "utils/LayoutRectConversions.h"
#include "public/includes/ZQRealHelpers.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutController.h"
#include "public/interfaces/ILayoutRenderer.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/interfaces/IQLOffscreenViewPortCache.h"
#include "session/gpu_info.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "inval/QLLayoutController.h"
#include "cmd/command.h"
#include "cmd/window_activated_cmd.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/item_drawing_cache.h"
#include "gfx/draw_manager.h"
#include "gfx/graphics_context.h"
#include "gfx/offscreen.h"
#include "gfx/view_port.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/selection.h"
#include "session/action_manager.h"
#include "session/active_context.h"
#include "session/application.h"
#include "session/drawing_context.h"
#include "session/locale.h"
#include "session/purge_notification.h"
#include "session/session_data.h"
#include "subj/subject.h"
#include "toolkit/inkloom.h"
#include "toolkit/ql_utils.h"
#include "widgets/event_handler.h"
#include "widgets/panel_control_data.h"
#include "widgets/paint_pass.h"
#include "widgets/panorama.h"
#include "tracking/tracking.h"
#include "win/document_window.h"

namespace {

// The session data key that is set while a layout view paints.
constexpr QuorvaneSessionDataStoreKeyType kLayoutViewPaintingKey = 20;

// Widgets the view looks for among its children, at any depth.
constexpr WidgetID kRegionObserverWidgetID{119555};

// Observers of the layout widget's boss, by the interface they answer under.
constexpr ZQIID kReferencePointObserverIID{118815};
constexpr ZQIID kReferencePointProtocol{118818};
constexpr ZQIID kMenuObserverIID{118837};
constexpr ZQIID kMenuManagerIID{53764};
constexpr ZQIID kViewObserverIID{118833};
constexpr ZQIID kReferencePointToolObserverIID{118817};
constexpr ZQIID kPageItemDeselectObserverIID{118835};
constexpr ZQIID kSelectionHighlightObserverIID{118842};

// The part of an active context that names its selection.
constexpr ZQIID kSelectionContextPart{386};

// The view scale factor at which the area to paint grows by one window unit
// on every side: at that factor a window unit is not a whole number of device
// pixels, and the pixels the area's edges only partly cover are painted too.
constexpr float kInsetScaleFactor = 1.5f;

// The feature sets in which a disabled view ignores its window's activation.
bool IsRestrictedLocale() {
    const uint16 set = WLocaleSetting::GetLocale().GetLocaleWord() & 0xFF00;
    return set == 0xFF00 || set == 0x0200;
}

// A rectangle of the drawer's surface (left, top, width, height) as a RECT.
void SetSysRectLTWH(RECT* rect, int32 left, int32 top, int32 width, int32 height) {
    rect->left = left;
    rect->top = top;
    rect->right = left + width;
    rect->bottom = top + height;
}

bool HasArea(const RECT& box) { return box.right - box.left != 0 && box.bottom - box.top != 0; }

RECT BoxOf(HRGN region) {
    RECT box{};
    if (region) GetRgnBox(region, &box);
    return box;
}

IApplication* QueryApplication() {
    ISession* session = GetExecutionContextSession();
    return session ? session->QueryApplication() : nullptr;
}

// Removes the paint key on every path out of the paint.
class PaintingKeyScope {
public:
    PaintingKeyScope() {
        QuorvaneSessionDataManager::Instance().Insert(kLayoutViewPaintingKey, QuorvaneSessionDataValue(uint16{1}));
    }
    ~PaintingKeyScope() { QuorvaneSessionDataManager::Instance().RemoveKey(kLayoutViewPaintingKey); }
    PaintingKeyScope(const PaintingKeyScope&) = delete;
    PaintingKeyScope& operator=(const PaintingKeyScope&) = delete;
};

// The subject of the application's menus (the boss whose 53764 is the menu
// manager), nil while the application has no menu manager.
InterfacePtr<ISubject> QueryMenuSubject() {
    InterfacePtr<IApplication> application(QueryApplication());
    if (!application) return {};
    InterfacePtr<IActionManager> actions(application->QueryActionManager());
    InterfacePtr<IZQUnknown> menus(actions.get(), kMenuManagerIID);
    return InterfacePtr<ISubject>(menus.get(), IID_ISUBJECT);
}

} // namespace

QV_REGISTER_IMPLEMENTATION_WITH(QLLayoutControlView, kQLLayoutControlViewImpl, &ReadWriteHostedWidgetView, nullptr,
                                nullptr)

void ReadWriteHostedWidgetView(IZQUnknown* object, IZQStream* stream, ImplementationID id) {
    // `object` is what the registration's create made: a hosted widget view.
    if (object) static_cast<QLHostedWidgetView*>(object)->ReadWrite(stream, id);
}

// --- Construction and destruction ---------------------------------------------

QLLayoutControlView::QLLayoutControlView(IZQUnknown* boss) : QLPanelView(boss) {
    // A session without the purge notification never purges the view.
    InterfacePtr<IPurgeNotification> purge(GetExecutionContextSession(), IID_IPURGENOTIFICATION);
    if (purge) purge->RegisterPurgeProc(&QLLayoutControlView::PurgeCallback, this, 1);
    ql_utils::UpdateToolTipOnMouseMoveUtility(this);
}

QLLayoutControlView::~QLLayoutControlView() {
    InterfacePtr<IPurgeNotification> purge(GetExecutionContextSession(), IID_IPURGENOTIFICATION);
    if (purge) purge->UnregisterPurgeProc(&QLLayoutControlView::PurgeCallback, this);
}

// --- Frame and the OpenGL child -------------------------------------------------

IControlView* QLLayoutControlView::FindOpenGLChild() const {
    InterfacePtr<IPanelControlData> panel(fBoss, IID_IPANELCONTROLDATA);
    return panel ? panel->FindWidget(kLayoutOpenGLViewWidgetID, IPanelControlData::kAnyDepth) : nullptr;
}

void QLLayoutControlView::SetFrame(const ZQRect& frame, bool16 invalidate) {
    QLHostedWidgetView::SetFrame(frame, invalidate);
    // The OpenGL surface covers the whole view.
    if (IControlView* child = FindOpenGLChild())
        child->SetFrame(frame.MoveRel(-frame.left, -frame.top), invalidate);
}

void QLLayoutControlView::InvalidateTransform() { QLBasePanelView::InvalidateTransform(); }

// The widget library's older draw entry: the paint arrives in QL_Draw.
void QLLayoutControlView::Draw(IZQUnknown*, HRGN) {}

HRGN QLLayoutControlView::CreateDrawRegion() { return QLHostedWidgetView::CreateDrawRegion(); }

void QLLayoutControlView::ForceRedraw(HRGN region, bool16 immediate) {
    if (ScreenUpdatesHeld()) return;
    if (IControlView* child = FindOpenGLChild()) child->ForceRedraw(region, 0);
    QLHostedWidgetView::ForceRedraw(region, immediate);
}

// --- Matrices -------------------------------------------------------------------

ZQMatrix QLLayoutControlView::ComputeRelativeMatrix(const ZQMatrix& a, const ZQMatrix& b) {
    if (std::fabs(a.a - b.a) < kZQRealTolerance && std::fabs(a.b - b.b) < kZQRealTolerance &&
        std::fabs(a.c - b.c) < kZQRealTolerance && std::fabs(a.d - b.d) < kZQRealTolerance)
        return ZQMatrix::Translation(b.tx - a.tx, b.ty - a.ty);
    return a.Inverse() * b;  // through A's inverse first, then B
}

ZQMatrix QLLayoutControlView::PanoramaTransform() const {
    // The panorama maps content to the view's own drawing coordinates (its
    // frame's left-top at (0, 0)). The host's panorama does not hand that
    // transform out, so it is made from what it does give: the view's
    // content-to-window matrix, moved back by the view's place in its window.
    InterfacePtr<IPanorama> panorama(fBoss, IID_IPANORAMA);
    if (!panorama) return ZQMatrix{};
    const ZQRect frame = GetWindowFrame();
    return GetContentToWindowMatrix() * ZQMatrix::Translation(-frame.left, -frame.top);
}

FloatMatrix3x3 QLLayoutControlView::CaretTransform(const ZQMatrix& d) {
    FloatMatrix3x3 m = IdentityFloatMatrix3x3();
    // The scale of each axis, with its sign (a mirrored view keeps its mirror).
    const ZQReal xLength = std::hypot(d.a, d.b);
    const ZQReal yLength = std::hypot(d.c, d.d);
    const float sx = static_cast<float>(d.a < 0 ? -xLength : xLength);
    const float sy = static_cast<float>(d.d < 0 ? -yLength : yLength);
    if (!(sx == 1.0f && sy == 1.0f)) ConcatFloatMatrix3x3(m, ScaleFloatMatrix3x3(sx, sy));
    ConcatFloatMatrix3x3(m, TranslationFloatMatrix3x3(static_cast<float>(d.GetXTranslation()),
                                                      static_cast<float>(d.GetYTranslation())));
    return m;
}

// --- The paint ------------------------------------------------------------------

void QLLayoutControlView::QL_Draw(inkloom::Inkloom* drawer) const {
    // Code the paint reaches can tell by the key that a layout view paints.
    PaintingKeyScope paintingKey;
    if (!drawer) {
        QV_ASSERT_FAIL("QLLayoutControlView::QL_Draw - nil drawer");
        return;
    }
    if (ScreenUpdatesHeld()) return;
    // While the renderer draws on the GPU (and has not fallen back to the
    // processor), the OpenGL surface draws the view and this paint stops
    // here.
    {
        InterfacePtr<ILayoutRenderer> renderer(fBoss, IID_ILAYOUTRENDERER);
        if (renderer && renderer->IsGPUActive()) return;
    }

    // What the paint repairs, rectangle by rectangle: a scroll's strip and
    // a ruler along another side would otherwise make one box of the whole
    // view, copied and overlaid again though its pixels only moved.
    const ZQMatrix clipToWindow = ComputeRelativeMatrix(PanoramaTransform(), GetContentToWindowMatrix());
    const bool inset = QV::os_utils::GetViewScaleFactorReal(this) == kInsetScaleFactor;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    for (const inkloom::IntRect& clip : drawer->GetSurface()->GetClipRects()) {
        RECT clipRect;
        SetSysRectLTWH(&clipRect, clip.left, clip.top, clip.width, clip.height);
        ZQRect r = clipToWindow.Transform(ToZQRect(clipRect));
        if (inset) r = r.Inset(-1.0, -1.0);
        if (r.IsEmpty()) continue;
        const RECT area = ToSys(r);
        HRGN part = CreateRectRgnIndirect(&area);
        CombineRgn(region, region, part, RGN_OR);
        QLDeleteRegion(part);
    }
    if (HasArea(BoxOf(region))) DrawViewRegion(drawer, region);
    QLDeleteRegion(region);
}

void QLLayoutControlView::DrawViewRegion(inkloom::Inkloom* drawer, HRGN region) const {
    // A view without a spread draws nothing and clears nothing.
    InterfacePtr<ILayoutControlData> controlData(fBoss, IID_ILAYOUTCONTROLDATA);
    if (!controlData) return;
    const UIDRef& spread = controlData->GetSpreadRef();
    if (spread.GetDataBase() == nullptr || spread.GetUID() == kInvalidUID) return;
    InterfacePtr<ILayoutController> controller(fBoss, IID_ILAYOUTCONTROLLER);
    if (!controller) return;

    // A paint inside a paint draws nothing: the whole view becomes invalid
    // again, with a pending copy and a new paint request.
    if (drawing) {
        controller->InvalidateContentRect(nullptr, true);
        return;
    }
    drawing = true;

    const RECT bbox = GetBBox();
    HRGN viewRegion = CreateRectRgnIndirect(&bbox);
    HRGN accumulation = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(accumulation, accumulation, region, RGN_OR);
    HRGN content = controller->CopyContentRegion();
    if (HasArea(BoxOf(content))) CombineRgn(accumulation, accumulation, content, RGN_OR);
    HRGN overlay = controller->CopyOverlayRegion();
    if (HasArea(BoxOf(overlay))) CombineRgn(accumulation, accumulation, overlay, RGN_OR);
    CombineRgn(accumulation, accumulation, viewRegion, RGN_AND);
    QLDeleteRegion(viewRegion);

    const RECT box = BoxOf(accumulation);
    if (HasArea(box)) {
        if (controller->IsUpdateEnabled()) {
            // The view's selection stays held while the pass draws its feedback.
            InterfacePtr<ISelectionManager> selection;
            if (!ToZQRect(box).IsEmpty()) {
                Utils<ISelectionUtils> selectionUtils;
                if (selectionUtils) selection.reset(selectionUtils->QueryViewSelectionManager(controlData.get()));
            }
            if (controller->GetSecondFlag()) DrawRegionThroughOffscreens(drawer, accumulation);
        } else {
            // Held updates: the whole merged area goes back to the
            // controller, to be drawn once updates are enabled again.
            controller->InvalidateOverlayRegion(accumulation, true);
        }
    }

    QLDeleteRegion(accumulation);
    QLDeleteRegion(content);
    QLDeleteRegion(overlay);
    drawing = false;

    InterfacePtr<IPaintPassNotice> notice(fBoss, IID_IPAINTPASSNOTICE);
    if (notice) notice->PaintPassEnded();
}

bool QLLayoutControlView::DrawRegionThroughOffscreens(inkloom::Inkloom* drawer, HRGN region) const {
    Utils<ILayoutUIUtils> layoutUtils;
    InterfacePtr<IControlView> frontView(layoutUtils ? layoutUtils->QueryFrontView() : nullptr);
    const bool isFront = frontView.get() == static_cast<const IControlView*>(this);

    // Tell the session which window draws, and how.
    InterfacePtr<IZQUnknown> windowViews(QueryParentFor(IID_IPRESENTATIONVIEWS));
    InterfacePtr<IWindow> window(windowViews.get(), IID_IWINDOW);
    InterfacePtr<ISessionDrawingContext> drawingContext(GetExecutionContextSession(), IID_ISESSIONDRAWINGCONTEXT);
    if (drawingContext)
        drawingContext->RecordDrawingWindow(
            isFront ? ISessionDrawingContext::kFrontWindowMode : ISessionDrawingContext::kOtherWindowMode,
            window.get());
    else
        QV_ASSERT_FAIL("Failed to find context on the session boss");

    const bool drew = isFront ? OffscreenFrontView(drawer, region) : OffscreenNonFrontView(drawer, region);
    if (drew) {
        InterfacePtr<ILayoutController> controller(fBoss, IID_ILAYOUTCONTROLLER);
        if (controller) controller->ClearOverlayRegion();
    }

    if (drawingContext)
        drawingContext->ResetDrawingWindow(nullptr);
    else
        QV_ASSERT_FAIL("Failed to find context on the session boss");
    return drew;
}

namespace {

// The platform bitmap of an offscreen, with a reference; nil without one.
QLPlatformBitmap* QueryBitmap(IOffscreen* offscreen) {
    return offscreen ? offscreen->QueryPlatformBitmap() : nullptr;
}

struct BitmapRef {
    QLPlatformBitmap* bitmap = nullptr;
    BitmapRef() = default;
    explicit BitmapRef(QLPlatformBitmap* b) : bitmap(b) {}
    BitmapRef(const BitmapRef&) = delete;
    BitmapRef& operator=(const BitmapRef&) = delete;
    ~BitmapRef() {
        if (bitmap) bitmap->Release();
    }
    void reset(QLPlatformBitmap* b) {
        if (bitmap) bitmap->Release();
        bitmap = b;
    }
    QLPlatformBitmap* get() const { return bitmap; }
    bool usable() const { return bitmap && !bitmap->IsUnusable(); }
};

// The view's own pointer is the token of what its background offscreen holds.
uint64_t TokenOf(const IControlView* view) { return reinterpret_cast<uint64_t>(view); }

// The port drawing state of a context's view port (the drawing manager of
// its port); nil without one.
InterfacePtr<IDrawManager> DrawingStateOf(IGraphicsContext* context) {
    return InterfacePtr<IDrawManager>(qvh::gfx::QueryDrawManager(context));
}

constexpr const char* kFrontCaller = "QLLayoutControlView::OffscreenFrontView";
constexpr const char* kOtherCaller = "QLLayoutControlView::OffscreenNonFrontView";

} // namespace

bool QLLayoutControlView::OffscreenFrontView(inkloom::Inkloom* drawer, HRGN region) const {
    // The front window draws through two offscreens of the view's offscreen
    // cache: the background one, where the renderer renders the document
    // where the controller says it is invalid, and the session's shared
    // foreground one, a copy of the background with the selection feedback
    // (and the text caret) drawn over it, which is then copied to the
    // screen; without a selection the background goes to the screen
    // directly. A pass without a usable offscreen ends without drawing and
    // without clearing anything, so the controller keeps its regions.
    InterfacePtr<IQLOffscreenViewPortCache> cache(fBoss, IID_IQLOFFSCREENVIEWPORTCACHE);
    InterfacePtr<ILayoutControlData> controlData(fBoss, IID_ILAYOUTCONTROLDATA);
    InterfacePtr<ILayoutController> controller(fBoss, IID_ILAYOUTCONTROLLER);
    if (!cache || !controller) return false;
    Utils<ISelectionUtils> selectionUtils;
    InterfacePtr<ISelectionManager> selection(
        selectionUtils && controlData ? selectionUtils->QueryViewSelectionManager(controlData.get()) : nullptr);
    IControlView* self = const_cast<QLLayoutControlView*>(this);
    // What is drawn over the content (the selection, the badges, a
    // tracker's feedback such as a marquee) goes through the foreground, so
    // that the background keeps the content and the overlay leaves no trace
    // when it goes.
    const bool hasSelection = layout_overlay::ViewDrawsOverContent(selection.get(), self);

    InterfacePtr<IOffscreen> background(cache->GetOffscreen(self));
    InterfacePtr<IOffscreen> foreground(hasSelection ? cache->ForwardToSessionA(self) : nullptr);
    BitmapRef backgroundBitmap(QueryBitmap(background.get()));
    BitmapRef foregroundBitmap(QueryBitmap(foreground.get()));
    if (!backgroundBitmap.usable()) return false;
    if (hasSelection && !foregroundBitmap.usable()) return false;

    // What must be rendered: the whole view when the background holds
    // another view's pixels, else what the controller says is invalid.
    RECT R = BoxOf(region);
    HRGN contentRegion = nullptr;
    bool render = false;
    if (cache->GetContentToken() != TokenOf(this)) {
        R = GetBBox();
        contentRegion = CreateRectRgnIndirect(&R);
        render = true;
    } else {
        contentRegion = controller->CopyContentRegion();
        render = HasArea(BoxOf(contentRegion));
    }
    cache->SetContentToken(TokenOf(this));
    controller->ClearContentRegion();

    const ZQMatrix contentToWindow = GetContentToWindowMatrix();
    InterfacePtr<IViewPort> backgroundPort(background->QueryViewPort());
    QLOffscreenGraphicsContext backgroundContext(backgroundPort.get(), contentToWindow, self, contentRegion);
    InterfacePtr<IDrawManager> drawingState = DrawingStateOf(&backgroundContext);
    if (render) {
        InterfacePtr<ILayoutRenderer> renderer(fBoss, IID_ILAYOUTRENDERER);
        if (renderer) renderer->DrawDocument(&backgroundContext, &contentRegion, backgroundBitmap.get(), drawer);
        if (drawingState) drawingState->EndDrawing();
    }
    QLDeleteRegion(contentRegion);

    // A drawing still in progress (interrupted) is copied by a later pass.
    if (!(drawingState && drawingState->IsDrawing())) {
        const ZQMatrix windowToDrawing = ComputeRelativeMatrix(contentToWindow, PanoramaTransform());
        const RECT Rs = R;
        const RECT Rd = ToSys(windowToDrawing.Transform(ToZQRect(R)));
        if (hasSelection) {
            InterfacePtr<IViewPort> foregroundPort(foreground->QueryViewPort());
            const ZQMatrix m = backgroundContext.GetContentToViewTransform();
            if (!(m == contentToWindow)) QV_ASSERT_FAIL("mmm == pb2windowMatrix");
            QLOffscreenGraphicsContext foregroundContext(foregroundPort.get(), m, self, region);
            // The text caret needs the host's text offscreen, which answers
            // "not active" until text editing exists: the selection path runs.
            backgroundBitmap.get()->CopyToBitmap(foregroundBitmap.get(), Rs, Rs, ZQMatrix{}, region,
                                                  kOffscreenCopyBackgroundToForeground, kFrontCaller, 0);
            InterfacePtr<ILayoutRenderer> renderer(fBoss, IID_ILAYOUTRENDERER);
            if (renderer) renderer->DrawPanelOverlay(&foregroundContext, selection.get(), region);
            foregroundBitmap.get()->CopyToDrawer(drawer, Rs, Rd, windowToDrawing, region,
                                                 kOffscreenCopyForegroundToScreen, kFrontCaller, 0);
        } else {
            // The panel overlay (widget kPanelOverlayWidgetID, utility 36618) does not
            // exist in the host yet: the background goes to the screen.
            backgroundBitmap.get()->CopyToDrawer(drawer, Rs, Rd, windowToDrawing, region,
                                                 kOffscreenCopyBackgroundToScreenFront, kFrontCaller, 0);
        }
        NotifyRegionObserverWidget(region);
    }

    // Whatever became invalid while drawing is drawn again.
    HRGN again = controller->CopyContentRegion();
    if (HasArea(BoxOf(again))) controller->InvalidateContentRegion(again, true);
    QLDeleteRegion(again);
    return true;
}

bool QLLayoutControlView::OffscreenNonFrontView(inkloom::Inkloom* drawer, HRGN region) const {
    // Another window renders into its background offscreen like the front
    // one. What is drawn over the content (the selection, the badges) must
    // never go into that offscreen: it keeps its pixels from pass to pass, so
    // an overlay drawn there again on every repaint would pile up (a badge
    // darkening each time), and would stay when the overlay goes. The
    // overlay is drawn over a copy of the background instead (the session's
    // scratch foreground, whose pixels no pass relies on), and the copy goes
    // to the screen.
    InterfacePtr<IQLOffscreenViewPortCache> cache(fBoss, IID_IQLOFFSCREENVIEWPORTCACHE);
    InterfacePtr<ILayoutController> controller(fBoss, IID_ILAYOUTCONTROLLER);
    InterfacePtr<ILayoutControlData> controlData(fBoss, IID_ILAYOUTCONTROLDATA);
    IControlView* self = const_cast<QLLayoutControlView*>(this);
    const ZQMatrix contentToWindow = GetContentToWindowMatrix();
    const ZQMatrix windowToDrawing = ComputeRelativeMatrix(contentToWindow, PanoramaTransform());
    const RECT R = BoxOf(region);
    InterfacePtr<IOffscreen> background(cache ? cache->GetOffscreen(self) : nullptr);

    HRGN contentRegion = nullptr;
    bool render = false;
    if (cache && cache->GetContentToken() != TokenOf(this)) {
        const RECT whole = GetBBox();
        contentRegion = CreateRectRgnIndirect(&whole);
        render = true;
    } else if (controller) {
        contentRegion = controller->CopyContentRegion();
        render = HasArea(BoxOf(contentRegion));
    }
    BitmapRef bitmap(QueryBitmap(background.get()));
    if (!background || !bitmap.get() || !controller) {
        QLDeleteRegion(contentRegion);
        NotifyRegionObserverWidget(region);
        return false;
    }
    InterfacePtr<IViewPort> port(background->QueryViewPort());
    InterfacePtr<ILayoutRenderer> renderer(fBoss, IID_ILAYOUTRENDERER);
    if (render) {
        QLOffscreenGraphicsContext context(port.get(), contentToWindow, self, contentRegion);
        cache->SetContentToken(TokenOf(this));
        controller->ClearContentRegion();
        if (renderer) renderer->DrawDocument(&context, &contentRegion, bitmap.get(), drawer);
        if (InterfacePtr<IDrawManager> state = DrawingStateOf(&context)) state->EndDrawing();
        HRGN again = controller->CopyContentRegion();
        if (HasArea(BoxOf(again))) controller->InvalidateContentRegion(again, true);
        QLDeleteRegion(again);
    }

    Utils<ISelectionUtils> selectionUtils;
    InterfacePtr<ISelectionManager> selection(
        selectionUtils && controlData ? selectionUtils->QueryViewSelectionManager(controlData.get()) : nullptr);
    NotifyRegionObserverWidget(region);
    // Without a usable copy the content goes to the screen without its
    // overlay: better than marking the cached content.
    const bool drawsOver = renderer && layout_overlay::ViewDrawsOverContent(selection.get(), self);
    InterfacePtr<IOffscreen> copy(drawsOver ? cache->ForwardToSessionA(self) : nullptr);
    BitmapRef copyBitmap(QueryBitmap(copy.get()));
    const RECT Rs = ToSys(ToZQRect(R));
    const RECT Rd = ToSys(windowToDrawing.Transform(ToZQRect(R)));
    if (copyBitmap.usable()) {
        InterfacePtr<IViewPort> copyPort(copy->QueryViewPort());
        QLOffscreenGraphicsContext overlayContext(copyPort.get(), contentToWindow, self, region);
        bitmap.get()->CopyToBitmap(copyBitmap.get(), Rs, Rs, ZQMatrix{}, region, kOffscreenCopyBackgroundToForeground,
                                   kOtherCaller, 0);
        renderer->DrawPanelOverlay(&overlayContext, selection.get(), region);
        copyBitmap.get()->CopyToDrawer(drawer, Rs, Rd, windowToDrawing, region, kOffscreenCopyBackgroundToScreenOther,
                                       kOtherCaller, 0);
        if (selection &&
            (selection->SelectionExists(ClassID{119557}, 2) || selection->SelectionExists(ClassID{66906}, 2)))
            renderer->DrawPanelOverlay(&overlayContext, selection.get(), region);
    } else {
        bitmap.get()->CopyToDrawer(drawer, Rs, Rd, windowToDrawing, region, kOffscreenCopyBackgroundToScreenOther,
                                   kOtherCaller, 0);
    }

    QLDeleteRegion(contentRegion);
    NotifyRegionObserverWidget(region);
    return true;
}

void QLLayoutControlView::NotifyRegionObserverWidget(HRGN region) const {
    (void)region;
    InterfacePtr<IPanelControlData> panel(fBoss, IID_IPANELCONTROLDATA);
    IControlView* observer = panel ? panel->FindWidget(kRegionObserverWidgetID, IPanelControlData::kAnyDepth) : nullptr;
    if (!observer) return;
    // The widget's region observer (IID_ICLICKPOINTRECEIVER) hands out the object that is
    // told (this view, the region); the host has no such widget yet.
}

// --- Observers ------------------------------------------------------------------

void QLLayoutControlView::DoAutoAttach() {
    AbstractControlView::DoAutoAttach();

    InterfacePtr<ISubject> subject(fBoss, IID_ISUBJECT);
    InterfacePtr<IObserver> referencePoint(fBoss, kReferencePointObserverIID);
    if (subject && referencePoint)
        subject->AttachObserver(referencePoint.get(), kReferencePointProtocol, kReferencePointObserverIID,
                                kImmediateAttachment);

    InterfacePtr<IObserver> menu(fBoss, kMenuObserverIID);
    if (menu) {
        InterfacePtr<ISubject> menuSubject = QueryMenuSubject();
        if (menuSubject) menuSubject->AttachObserver(menu.get(), kMenuManagerIID, kMenuObserverIID, kImmediateAttachment);
    }

    for (ZQIID iid : {kViewObserverIID, kReferencePointToolObserverIID, kPageItemDeselectObserverIID}) {
        InterfacePtr<IObserver> observer(fBoss, iid);
        if (observer) observer->AutoAttach();
    }
    InterfacePtr<IObserver> highlight(fBoss, kSelectionHighlightObserverIID);
    if (highlight) highlight->AutoAttach();

    // With the OpenGL surface the renderer makes its one-time GPU decision.
    if (FindOpenGLChild()) {
        InterfacePtr<ILayoutRenderer> renderer(fBoss, IID_ILAYOUTRENDERER);
        if (renderer) renderer->InitGPU();
    }
}

void QLLayoutControlView::DoAutoDetach() {
    QLHostedWidgetView::DoAutoDetach();

    InterfacePtr<ISubject> subject(fBoss, IID_ISUBJECT);
    InterfacePtr<IObserver> referencePoint(fBoss, kReferencePointObserverIID);
    if (subject && referencePoint)
        subject->DetachObserver(referencePoint.get(), kReferencePointProtocol, kReferencePointObserverIID,
                                kImmediateAttachment);

    InterfacePtr<IObserver> menu(fBoss, kMenuObserverIID);
    if (menu) {
        InterfacePtr<ISubject> menuSubject = QueryMenuSubject();
        if (menuSubject) menuSubject->DetachObserver(menu.get(), kMenuManagerIID, kMenuObserverIID, kImmediateAttachment);
    }

    for (ZQIID iid : {kViewObserverIID, kReferencePointToolObserverIID, kPageItemDeselectObserverIID,
                      kSelectionHighlightObserverIID}) {
        InterfacePtr<IObserver> observer(fBoss, iid);
        if (observer) observer->AutoDetach();
    }

    if (IControlView* child = FindOpenGLChild()) child->Hide();
}

// --- Window events --------------------------------------------------------------

bool QLLayoutControlView::IsViewOrDescendant(const IControlView* view) const {
    if (!view) return false;
    if (view == static_cast<const IControlView*>(this)) return true;
    // Depth first through the panels below this view.
    struct Search {
        static bool In(IZQUnknown* boss, const IControlView* wanted, int depth) {
            if (depth > IPanelControlData::kAnyDepth) return false;
            InterfacePtr<IPanelControlData> panel(boss, IID_IPANELCONTROLDATA);
            if (!panel) return false;
            for (int32 i = 0; i < panel->Length(); ++i) {
                IControlView* child = panel->GetWidget(i);
                if (!child) continue;
                if (child == wanted || In(child, wanted, depth + 1)) return true;
            }
            return false;
        }
    };
    return Search::In(fBoss, view, 1);
}

void QLLayoutControlView::WindowActivated() {
    const bool restricted = IsRestrictedLocale();
    if (restricted && !IsEnabled()) return;

    // The session's context follows this window.
    InterfacePtr<IZQUnknown> window(QueryParentFor(IID_IWINDOW));
    InterfacePtr<IActiveContext> windowContext(window.get(), IID_IACTIVECONTEXT);
    ISession* session = GetExecutionContextSession();
    if (IActiveContext* userContext = session ? session->GetActiveContext() : nullptr)
        userContext->SetContextDelegate(windowContext.get());

    QLBasePanelView::WindowActivated();

    // The key focus stays where it is when it lies in this view; otherwise
    // the view's event handler takes it.
    InterfacePtr<IApplication> application(QueryApplication());
    InterfacePtr<IKeyFocusHandler> keyFocus(application.get(), IID_IKEYFOCUSHANDLER);
    InterfacePtr<IEventHandler> focused(keyFocus ? keyFocus->QueryKeyFocus() : nullptr);
    InterfacePtr<IControlView> focusedView(focused.get(), IID_ICONTROLVIEW);
    if (!focused || !IsViewOrDescendant(focusedView.get())) {
        InterfacePtr<IEventHandler> handler(fBoss, IID_IEVENTHANDLER);
        if (handler) {
            InterfacePtr<IKeyFocusHandler> taker(QueryKeyFocusHandler(handler.get()));
            if (taker) taker->SetKeyFocus(handler.get(), 1);
        }
    }

    // In the restricted feature sets the host's utility 9230 and the
    // window's interface 9222 are told as well; the host has neither yet.

    {
        GlobalErrorStatePreserver preserver;
        ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kWindowActivatedCmdBoss));
        if (command) CmdUtils::ProcessCommand(command.get());
        // The tool-box utilities (411) are told the view's class and make the
        // active tool active once more; they come with the tools.
    }
}

void QLLayoutControlView::WindowDeactivated() {
    if (IsRestrictedLocale() && !IsEnabled()) return;
    // The host's utility 9230 would be told here whatever the locale; the
    // host has none yet.
    QLBasePanelView::WindowDeactivated();

    InterfacePtr<IApplication> application(QueryApplication());
    InterfacePtr<IKeyFocusHandler> keyFocus(application.get(), IID_IKEYFOCUSHANDLER);
    InterfacePtr<IEventHandler> handler(fBoss, IID_IEVENTHANDLER);
    if (!keyFocus || !handler) return;
    InterfacePtr<IEventHandler> focused(keyFocus->QueryKeyFocus());
    if (focused.get() == handler.get()) keyFocus->ReleaseKeyFocus(1);
}

void QLLayoutControlView::WindowClosed() {
    InterfacePtr<ILayoutControlData> controlData(fBoss, IID_ILAYOUTCONTROLDATA);
    // The items' caches may hold GPU resources of this view.
    InterfacePtr<IZEBGPUInfo> gpuInfo(GetExecutionContextSession(), IID_IZEBGPUINFO);
    if (gpuInfo && gpuInfo->IsGPUUsable() && controlData) {
        Utils<ILayoutUIUtils> layoutUtils;
        if (layoutUtils) layoutUtils->InvalidateDocumentItemCaches(controlData->GetDocument());
    }

    InterfacePtr<IZQUnknown> windowViews(QueryParentFor(IID_IPRESENTATIONVIEWS));
    InterfacePtr<IActiveContext> windowContext(windowViews.get(), IID_IACTIVECONTEXT);
    QV_ASSERT(windowContext);
    ISession* session = GetExecutionContextSession();
    IActiveContext* userContext = session ? session->GetActiveContext() : nullptr;
    // Without the window's context there is nothing to untie; the rest of
    // the close goes on.
    if (windowContext && userContext) {
        InterfacePtr<IZQUnknown> userSelection(userContext->QueryContextInterface(kSelectionContextPart));
        InterfacePtr<IZQUnknown> windowSelection(windowContext->QueryContextInterface(kSelectionContextPart));
        if (userSelection.get() == windowSelection.get()) {
            QV_ASSERT_MSG(userContext->IsContextDelegate(windowContext.get()),
                          "userContext->IsContextDelegate( windowContext )");
            userContext->SetContextDelegate(userContext);
        } else {
            QV_ASSERT_MSG(!userContext->IsContextDelegate(windowContext.get()),
                          "!userContext->IsContextDelegate( windowContext )");
        }
    }
    if (windowContext) windowContext->SetContextDelegate(nullptr);

    InterfacePtr<IPresentationViews> views(windowViews.get(), IID_IPRESENTATIONVIEWS);
    if (views) views->ViewClosed(this);

    InterfacePtr<IViewSelection> iViewSelection(fBoss, IID_IVIEWSELECTION);
    QV_ASSERT(iViewSelection);
    if (iViewSelection) iViewSelection->ViewClosed();

    if (controlData) controlData->DetachFromDocument();
    QLBasePanelView::WindowClosed();
}

// --- Purge ----------------------------------------------------------------------

void QLLayoutControlView::PurgeCallback(int32 level, void* view) {
    if (!view) return;
    static_cast<QLLayoutControlView*>(view)->PurgeSpreadCaches(level);
}

void QLLayoutControlView::PurgeSpreadCaches(int32 level) {
    InterfacePtr<ILayoutControlData> controlData(fBoss, IID_ILAYOUTCONTROLDATA);
    IDocument* document = controlData ? controlData->GetDocument() : nullptr;
    if (!document) return;

    ISession* session = GetExecutionContextSession();
    IActiveContext* context = session ? session->GetActiveContext() : nullptr;
    InterfacePtr<IDocument> frontDocument(context ? static_cast<IDocument*>(context->QueryContextInterface(IID_IDOCUMENT))
                                                  : nullptr);
    const bool notFront = frontDocument.get() != document;

    bool purge = false, purgeAll = false;
    if (level >= 4) {
        purge = purgeAll = true;
    } else if (level == 3) {
        purge = true;
        purgeAll = notFront;
    } else if (level == 2) {
        purge = purgeAll = notFront;
    }

    IDataBase* database = document->GetDataBase();
    UIDList keep(database);
    if (purge && !purgeAll) {
        // The front document keeps the spreads near the view (only the
        // current one in presentation mode).
        Utils<ILayoutUIUtils> layoutUtils;
        if (layoutUtils) {
            ZQRect viewRect = ToZQRect(GetBBox());
            WindowToContentTransform(viewRect);
            keep = layoutUtils->GetSpreadsNearRect(this, viewRect);
            if (layoutUtils->IsPresentationMode(nullptr)) keep = UIDList(controlData->GetSpreadRef());
        }
    }

    if (purge) {
        auto purgeCache = [database](UID uid) {
            InterfacePtr<IItemDrawingCache> cache(UIDRef(database, uid), IID_IITEMDRAWINGCACHE);
            if (cache) cache->Purge();
        };
        InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
        for (int32 i = 0; spreads && i < spreads->GetSpreadCount(); ++i) {
            const UID spread = spreads->GetNthSpreadUID(i);
            if (!keep.Contains(spread)) purgeCache(spread);
        }
        InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
        for (int32 i = 0; pages && i < pages->GetPageCount(); ++i) purgeCache(pages->GetNthPageUID(i));
        // Master spreads hold drawing caches as spreads do, and no view
        // shows them as its own spread: every one goes, whatever is kept.
        InterfacePtr<IMasterSpreadList> masters(document, IID_IMASTERSPREADLIST);
        for (int32 i = 0; masters && i < masters->GetMasterSpreadCount(); ++i)
            purgeCache(masters->GetNthMasterSpreadUID(i));
    }

    // The renderer then updates its graphics cache (its GPU resources: none
    // without an OpenGL context).
    InterfacePtr<ILayoutRenderer> renderer(fBoss, IID_ILAYOUTRENDERER);
    if (renderer) renderer->UpdateGfxCache();
}
