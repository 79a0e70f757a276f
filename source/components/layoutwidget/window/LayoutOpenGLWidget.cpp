/*
 * Runs the GPU surface of a layout view, from making the compositor to painting. Attaching makes
 * the compositor for the platform window, primes it with an empty pass and hands it to the
 * renderer found on the parent widget. Painting turns the clip into a region and lets that
 * renderer draw, or gives the region back to the controller while updates are off. Detaching takes
 * the compositor away from the renderer, but the widget keeps it for the next attach. Without a
 * compositor, painting does nothing here.
 */
#include "window/LayoutOpenGLWidget.h"

#include <cmath>
#include <new>

#include "inval/QLLayoutController.h"
#include "private/imaging/TYVCreation.h"
#include "private/imaging/TYVError.h"
#include "private/imaging/TYVProcTables.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutController.h"
#include "public/interfaces/ILayoutRenderer.h"
#include "public/interfaces/IZEBDocumentCtxData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "render/GfxCompositor.h"
#include "view/QLLayoutControlView.h"
#include "window/Layout_OS_ViewContainer.h"
#include "imaging/zeb_procs.h"
#include "runtime/assert.h"
#include "doc/document.h"
#include "session/application.h"
#include "session/session_data.h"
#include "toolkit/inkloom.h"
#include "widgets/panel_control_data.h"
#include "widgets/widget_parent.h"
#include "win/regions.h"

// The widget has no persistent state of its own: the hosted widget's.
QV_REGISTER_IMPLEMENTATION_WITH(LayoutOpenGLWidget, kLayoutOpenGLWidgetImpl, &ReadWriteHostedWidgetView, nullptr,
                                nullptr)

using namespace TYV_NT_MT;

namespace {

// Session data key 20: true while a layout view paints.
constexpr QuorvaneSessionDataStoreKeyType kLayoutViewPaintingKey = 20;

class PaintingKeyScope {
public:
    // The key is set for the lifetime of the object, so each way out of a paint clears it. The
    // destructor removes the key instead of restoring an earlier value, so these scopes must not
    // be nested: the inner one would clear the key for the outer one.
    PaintingKeyScope() {
        QuorvaneSessionDataManager::Instance().Insert(kLayoutViewPaintingKey, QuorvaneSessionDataValue(uint16{1}));
    }
    ~PaintingKeyScope() { QuorvaneSessionDataManager::Instance().RemoveKey(kLayoutViewPaintingKey); }
    PaintingKeyScope(const PaintingKeyScope&) = delete;
    PaintingKeyScope& operator=(const PaintingKeyScope&) = delete;
};

// The compositor window's arguments besides the platform window and the
// context ID: the library's values.
constexpr int32_t kCompositorKind = 1;
constexpr int32_t kCompositorFlags = 0;
constexpr int32_t kCompositorVersion = 1;
// Priming composites the empty window with this mode.
constexpr int32_t kPrimingMode = 2;

// A null error pointer means success, so calls can be wrapped directly.
void Check(TYVErrorPtr error) {
    if (error) ThrowTYVError(error);
}

// The layout widget that holds this widget (borrowed), nil when none.
IControlView* ParentWidget(const IZQUnknown* self) {
    InterfacePtr<IWidgetParent> parent(const_cast<IZQUnknown*>(self), IID_IWIDGETPARENT);
    if (!parent) return nullptr;
    InterfacePtr<IControlView> view(parent->GetParent(), IID_ICONTROLVIEW);
    return view.get();
}

// Accepts null, which lets a scope own a region whose creation failed.
void DeleteRegion(HRGN region) {
    if (region && !DeleteObject(region))
        QV_ASSERT_FAIL("The GDI object was not deleted. Error code: %d", static_cast<int>(GetLastError()));
}

} // namespace

LayoutOpenGLWidget::LayoutOpenGLWidget(IZQUnknown* boss) : QLBasePanelView(boss) {
    auto* node = new (std::nothrow) QV_UI_LayoutOpenGLView(this);
    // Reported without a text: there is nothing to say beyond the place.
    if (!node) qvh::ReportAssertion("", __FILE__, __LINE__);
    // The node may be null here when the allocation failed, which is why ForceRedraw tests it
    // before use.
    Set_UI_Node(node);
}

LayoutOpenGLWidget::~LayoutOpenGLWidget() {
    if (fRenderer) fRenderer->Release();
}

void LayoutOpenGLWidget::Resize(const ZQPoint& dimensions, bool16 invalidate) {
    QLHostedWidgetView::Resize(dimensions, invalidate);
    // The base has taken the new size by now, so the compositor window is resized after it. The
    // renderer's cached port is given up too, even without a compositor, so that none from before
    // the resize is kept.
    if (fCompositor) {
        GfxCompositor client;
        client.Set(fCompositor);
        client.ResizeWindow();
    }
    if (fRenderer) fRenderer->ReleaseCachedPort();
}

void LayoutOpenGLWidget::ForceRedraw(HRGN region, bool16 now) {
    if (ScreenUpdatesHeld()) return;
    qelui::ui::UI_Node* node = Get_UI_Node();
    if (!node) return;
    if (region) {
        RECT box{};
        GetRgnBox(region, &box);
        // Edges to the nearest integer, halves upwards.
        auto round = [](float edge) { return std::floor(edge + 0.5f); };
        const float left = round(static_cast<float>(box.left)), top = round(static_cast<float>(box.top));
        const float right = round(static_cast<float>(box.right)), bottom = round(static_cast<float>(box.bottom));
        // The region and the parent's box share one coordinate system, while the node wants
        // positions relative to the origin. With the parent's box at (100, 40), a region from
        // (110, 60) to (150, 90) becomes (10, 20) to (50, 50). Without a parent the widget's own
        // box gives the origin.
        IControlView* parent = ParentWidget(this);
        const RECT origin = parent ? parent->GetBBox() : GetBBox();
        const qelui::ui::RectF rect{left - origin.left, top - origin.top, right - origin.left, bottom - origin.top};
        node->UI_Invalidate(&rect, 0);
    } else {
        // A null region stands for the whole node.
        node->UI_Invalidate(nullptr, 0);
    }
    if (now) node->UI_UpdateNow(0xFFFFFFFF);
}

void LayoutOpenGLWidget::DoAutoAttach() {
    AbstractControlView::DoAutoAttach();
    // Runs before the renderer is looked up, because the renderer is given the result below. A
    // compositor kept from an earlier attach is used again.
    if (!fCompositor && dynamic_cast<qelui::ui::OS_Window*>(Get_UI_Node())) MakeCompositor();
    IControlView* parent = ParentWidget(this);
    InterfacePtr<ILayoutRenderer> renderer(parent, IID_ILAYOUTRENDERER);
    if (renderer) {
        // A second attach without a detach between them must not leak the reference already held.
        // The new one is moved out of the smart pointer, so no further AddRef is needed.
        if (fRenderer) fRenderer->Release();
        fRenderer = renderer.forget();
        // A nil compositor makes the renderer go to the processor.
        fRenderer->SetGfxCache(fCompositor.Get());
    }
}

void LayoutOpenGLWidget::MakeCompositor() {
    auto* window = dynamic_cast<qelui::ui::OS_Window*>(Get_UI_Node());
    if (!window) return;
    // The context ID stays 0 when the view has no document or the document carries no context
    // data.
    uint32 contextID = 0;
    IControlView* parent = ParentWidget(this);
    InterfacePtr<ILayoutControlData> controlData(parent, IID_ILAYOUTCONTROLDATA);
    IDocument* document = controlData ? controlData->GetDocument() : nullptr;
    InterfacePtr<IZEBDocumentCtxData> context(document, IID_IZEBDOCUMENTCTXDATA);
    if (context) contextID = context->GetContextID();
    // The host has no colour profile for the window (its colour
    // management is device RGB): the compositor gets no colour space.
    TYVRef compositor = NewZEBCompositorWindow(window->GetPlatformWindow(false), kCompositorKind,
                                               static_cast<int32_t>(contextID), nullptr, nullptr, kCompositorFlags,
                                               kCompositorVersion);
    // A compositor whose procedures cannot be bound is of no use, so it is dropped; fCompositor
    // then stays nil and the next attach tries again.
    if (compositor && !BindZEBCompositorProcs()) compositor = TYVRef();
    fCompositor = std::move(compositor);
    if (fCompositor) PrimeCompositor();
}

void LayoutOpenGLWidget::PrimeCompositor() {
    GfxCompositor client;
    client.Set(fCompositor);
    TYVRef area = gfx_area::New();
    int32_t bounds[4];
    client.GetBounds(bounds);
    // The pass covers the full bounds of the compositor, and is skipped if no area could be made.
    gfx_area::AddRect(area, bounds);
    if (area) {
        const ZEBCompositorProcs* procs = BindZEBCompositorProcs();
        uint32_t flags = 0;
        // Starting and ending belong together: an error from the start is raised by Check before
        // the end is called.
        Check(procs->Proc<ZEBCompositorStartCompositingProc>(ZEBCompositorProcs::IndexOf("StartCompositing"))(
            fCompositor.Get(), kPrimingMode, area.Get(), nullptr, &flags));
        Check(procs->Proc<ZEBCompositorEndCompositingProc>(ZEBCompositorProcs::IndexOf("EndCompositing"))(
            fCompositor.Get(), nullptr));
    }
    if (client.HasError() && fRenderer) fRenderer->SetGfxCache(nullptr);
}

void LayoutOpenGLWidget::DoAutoDetach() {
    QLHostedWidgetView::DoAutoDetach();
    // The field is cleared first, so the destructor finds null and does not release a second time.
    // The renderer must let go of the compositor before this reference is returned.
    if (ILayoutRenderer* renderer = std::exchange(fRenderer, nullptr)) {
        renderer->ResetGfxCache();
        renderer->Release();
    }
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    if (IControlView* overlay = panel ? panel->FindWidget(kLayoutOpenGLOverlayWidgetID, 9999) : nullptr) {
        // The overlay is hidden while it is still in the panel, then taken out.
        overlay->Hide();
        panel->RemoveWidget(overlay);
    }
}

void LayoutOpenGLWidget::QL_Draw(inkloom::Inkloom* drawer) const {
    if (!fCompositor || !drawer) return;
    const inkloom::IntRect clip = drawer->GetSurface()->GetClipBounds();
    PaintingKeyScope paintingKey;
    // The clip comes as a position and a size, the region needs edges: left 10, top 20, width 300,
    // height 200 gives the rectangle (10, 20, 310, 220).
    const RECT rect{clip.left, clip.top, clip.left + clip.width, clip.top + clip.height};
    HRGN region = CreateRectRgnIndirect(&rect);
    // Declared after the painting key, so the region is deleted before the key is removed, also on
    // the early return below.
    struct RegionScope {
        HRGN region;
        ~RegionScope() { DeleteRegion(region); }
    } regionScope{region};
    if (!fRenderer || !region) return;
    InterfacePtr<ILayoutController> controller(fRenderer, IID_ILAYOUTCONTROLLER);
    // While updates are off nothing is drawn; the area is marked invalid instead, so that the need
    // to paint it is not lost.
    if (controller && controller->IsUpdateEnabled()) fRenderer->DrawSelection(region);
    else if (controller) controller->InvalidateOverlayRegion(region, true);
}
