#include "toolkit/ui_window.h"
#include "widgets/cursors.h"
#include "../widgets/cursor_dispatch.h"
#include "widgets/input_state.h"

#include "../dnd/drag_drop_internal.h"

#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <chrono>
#include <thread>

#include "../files/atomic_file.h"
#include "../files/png_file.h"
#include "runtime/assert.h"
#include "runtime/event_loop.h"
#include "session/shortcuts.h"
#include "toolkit/gesture_capture.h"
#include "toolkit/inkloom.h"
#include "toolkit/ql_utils.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/hosted_widget.h"
#include "widgets/panel_control_data.h"
#include "widgets/widget_parent.h"
#include "widgets/input_state.h"
#include "widgets/tips.h"
#include "widgets/tools.h"
#include "tracking/tracking.h"
#include "x11_output.h"
#include "../tracking/tracking_internal.h"
#include "../widgets/dispatch_internal.h"

namespace qelui::ui {
namespace {

std::vector<UI_Window*>& Windows() {
    static std::vector<UI_Window*> windows;
    return windows;
}

float& DefaultScale() {
    static float scale = 1.0f;
    return scale;
}

IZQUnknown* BossOf(const IControlView* view) {
    if (!view) return nullptr;
    InterfacePtr<IZQUnknown> boss(const_cast<IControlView*>(view), IID_IZQUNKNOWN);
    return boss.get();  // the boss outlives this borrowed pointer's use
}

// The node a widget stands as (nil for a widget that is not hosted).
UI_Node* NodeOf(IControlView* view) {
    auto* hosted = dynamic_cast<QLHostedWidgetView*>(view);
    return hosted ? hosted->Get_UI_Node() : nullptr;
}

void PlaceNode(UI_Node* node, IControlView* view) {
    const ZQRect frame = view->GetFrame();
    node->UI_SetSelfToParentMatrix({static_cast<float>(frame.left), static_cast<float>(frame.top), 1.0f, 1.0f});
    node->UI_SetLocalRect({0.0f, 0.0f, static_cast<float>(frame.Width()), static_cast<float>(frame.Height())});
    const bool shown = view->GetVisibleState() != 0;
    // The node's own state, quietly: the widget already knows.
    if (node->UI_Node::UI_IsShown() != shown) node->UI_Node::UI_Show(shown);
}

// Makes `parentNode`'s widget children, from `index` on, the nodes of the
// widgets below `view` (nodeless widgets are left out with what they hold).
void SyncChildren(IControlView* view, UI_Node* node) {
    InterfacePtr<IPanelControlData> panel(view, IID_IPANELCONTROLDATA);
    std::vector<UI_Node*> wanted;
    if (panel) {
        int32 index = 0;
        for (int32 i = 0; i < panel->Length(); ++i) {
            IControlView* child = panel->GetWidget(i);
            UI_Node* childNode = child ? NodeOf(child) : nullptr;
            if (!childNode) continue;
            // Other nodes the panel's node holds (not widgets) keep their places.
            while (index < node->UI_GetChildCount() && node->UI_GetChild(index) != childNode &&
                   !ql_utils::IsUI_NodeMappedToAWidget(node->UI_GetChild(index)))
                ++index;
            if (node->UI_GetChild(index) != childNode) node->UI_AddChild(childNode, index);
            ++index;
            wanted.push_back(childNode);
            PlaceNode(childNode, child);
            SyncChildren(child, childNode);
        }
    }
    // Widget nodes whose widgets left the panel leave the node.
    std::vector<UI_Node*> stale;
    for (int32 i = 0; i < node->UI_GetChildCount(); ++i) {
        UI_Node* c = node->UI_GetChild(i);
        if (ql_utils::IsUI_NodeMappedToAWidget(c) && std::find(wanted.begin(), wanted.end(), c) == wanted.end())
            stale.push_back(c);
    }
    for (UI_Node* c : stale) node->UI_RemoveChild(c);
}

// A button going down, the later clicks of a series included.
bool IsPress(IEvent::EventType type) {
    return type == IEvent::kLButtonDn || type == IEvent::kRButtonDn || type == IEvent::kButtonDblClk ||
           type == IEvent::kButtonTrplClk;
}

} // namespace

bool UI_Window::IsSupportedScaleFactor(float f) { return f == 1.0f || f == 1.25f || f == 1.5f || f == 2.0f; }

float UI_Window::GetDefaultScaleFactor() { return DefaultScale(); }

bool UI_Window::SetDefaultScaleFactor(float factor) {
    if (!IsSupportedScaleFactor(factor)) return false;
    DefaultScale() = factor;
    return true;
}

int64_t UI_Window::DevicePixels(int32_t width, int32_t height, float factor) {
    return static_cast<int64_t>(std::ceil(width * static_cast<double>(factor))) *
           static_cast<int64_t>(std::ceil(height * static_cast<double>(factor)));
}

void UI_Window::FitDevicePixels() {
    // Both sides by one ratio, so that the window keeps its shape.
    while (DevicePixels(fWidth, fHeight, fScale) > kMaxDevicePixels) {
        const double ratio = std::sqrt(static_cast<double>(kMaxDevicePixels) / DevicePixels(fWidth, fHeight, fScale));
        fWidth = std::max(1, static_cast<int32_t>(std::floor(fWidth * ratio)));
        fHeight = std::max(1, static_cast<int32_t>(std::floor(fHeight * ratio)));
    }
}

UI_Window::UI_Window(int32_t width, int32_t height)
    : fWidth(std::max(width, 1)), fHeight(std::max(height, 1)), fScale(DefaultScale()) {
    FitDevicePixels();
    fRoot = new UI_SubView();
    fRoot->SetWindow(this);
    fRoot->UI_SetLocalRect({0.0f, 0.0f, static_cast<float>(fWidth), static_cast<float>(fHeight)});
    fInvalid = CreateRectRgn(0, 0, 0, 0);
    MakeSurface();
    Invalidate(nullptr);
    Windows().push_back(this);
    if (qvh::EventLoop* loop = qvh::EventLoop::Current()) {
        fLoop = loop;
        fPaintHook = loop->AddHook(qvh::EventLoop::Stage::kPaint, [this] { return Paint(); });
    }
    // X11 output (when the host has a display): an X11 window showing this one.
    qvh::detail::x11::WindowCreated(*this);
}

namespace {
// The window whose DispatchEvent runs now.
UI_Window* gDispatching = nullptr;
} // namespace

UI_Window::~UI_Window() {
    qvh::detail::LetGoOfTrackerInWindow(*this);
    qvh::detail::DragWindowClosing(*this);
    if (gDispatching == this) gDispatching = nullptr;
    qvh::detail::TipsForgetWindow(*this);
    qvh::detail::x11::WindowDestroyed(*this);
    if (fLoop && qvh::EventLoop::Current() == fLoop) fLoop->RemoveHook(fPaintHook);
    std::erase(Windows(), this);
    SetContentView(nullptr);
    fRoot->SetWindow(nullptr);
    fRoot->ReleaseRefCount();
    if (fInvalid) DeleteObject(fInvalid);
    DeleteOverlays();
    if (fSurface) cairo_surface_destroy(fSurface);
}

std::vector<UI_Window*> UI_Window::AllWindows() { return Windows(); }

UI_Window* UI_Window::FindForView(const IControlView* view) {
    if (!view || Windows().empty()) return nullptr;
    IZQUnknown* boss = BossOf(view);
    for (int depth = 0; boss && depth < 10000; ++depth) {
        for (UI_Window* window : Windows())
            if (window->fContent && BossOf(window->fContent) == boss) return window;
        InterfacePtr<IWidgetParent> parent(boss, IID_IWIDGETPARENT);
        boss = parent ? parent->GetParent() : nullptr;
    }
    return nullptr;
}

void UI_Window::MakeSurface() {
    // The saved pixels belong to the old surface: the overlays are drawn
    // again by the next paint, over the new content.
    ForgetOverlayPixels();
    if (fSurface) cairo_surface_destroy(fSurface);
    fSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, GetPixelWidth(), GetPixelHeight());
    cairo_t* cr = cairo_create(fSurface);
    cairo_set_source_rgb(cr, ((fBackground >> 16) & 0xFF) / 255.0, ((fBackground >> 8) & 0xFF) / 255.0,
                         (fBackground & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // X11 output: the X11 window takes the surface's size.
    qvh::detail::x11::WindowSurfaceChanged(*this);
}

int32_t UI_Window::GetPixelWidth() const { return static_cast<int32_t>(std::ceil(fWidth * fScale)); }
int32_t UI_Window::GetPixelHeight() const { return static_cast<int32_t>(std::ceil(fHeight * fScale)); }

uint32_t UI_Window::GetPixel(int32_t x, int32_t y) const {
    if (!fSurface || x < 0 || y < 0 || x >= GetPixelWidth() || y >= GetPixelHeight()) return 0;
    cairo_surface_flush(fSurface);
    const unsigned char* data = cairo_image_surface_get_data(fSurface);
    const int stride = cairo_image_surface_get_stride(fSurface);
    return *reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4);
}

void UI_Window::SetSize(int32_t width, int32_t height) {
    fWidth = std::max(width, 1);
    fHeight = std::max(height, 1);
    FitDevicePixels();
    fRoot->UI_SetLocalRect({0.0f, 0.0f, static_cast<float>(fWidth), static_cast<float>(fHeight)});
    MakeSurface();
    if (fContent) fContent->SetFrame(ZQRect{0, 0, static_cast<ZQReal>(fWidth), static_cast<ZQReal>(fHeight)}, 0);
    Invalidate(nullptr);
}

bool UI_Window::SetScaleFactor(float factor) {
    if (!IsSupportedScaleFactor(factor)) {
        QV_ASSERT_FAIL("UI_Window::SetScaleFactor - unsupported scale factor %g", static_cast<double>(factor));
        return false;
    }
    if (factor == fScale) return true;
    fScale = factor;
    const int32_t width = fWidth, height = fHeight;
    FitDevicePixels();
    if (width != fWidth || height != fHeight) {
        fRoot->UI_SetLocalRect({0.0f, 0.0f, static_cast<float>(fWidth), static_cast<float>(fHeight)});
        if (fContent) fContent->SetFrame(ZQRect{0, 0, static_cast<ZQReal>(fWidth), static_cast<ZQReal>(fHeight)}, 0);
    }
    MakeSurface();
    Invalidate(nullptr);
    return true;
}

void UI_Window::SetContentView(IControlView* view) {
    if (view == fContent) return;
    if (view) view->AddRef();
    if (fContent) {
        if (UI_Node* node = NodeOf(fContent)) node->UI_RemoveFromParent();
        fContent->Release();
    }
    fContent = view;
    if (fContent) {
        fContent->SetFrame(ZQRect{0, 0, static_cast<ZQReal>(fWidth), static_cast<ZQReal>(fHeight)}, 0);
        SynchronizeNodes();
    }
    Invalidate(nullptr);
}

void UI_Window::SynchronizeNodes() {
    if (!fContent) return;
    UI_Node* node = NodeOf(fContent);
    if (!node) return;
    if (node->UI_GetParentNode() != fRoot) fRoot->UI_AddChild(node, 0);
    PlaceNode(node, fContent);
    SyncChildren(fContent, node);
}

void UI_Window::Invalidate(const RECT* windowRect) {
    RECT bounds{0, 0, fWidth, fHeight};
    RECT r = bounds;
    if (windowRect && !IntersectRect(&r, windowRect, &bounds)) return;
    HRGN add = CreateRectRgnIndirect(&r);
    CombineRgn(fInvalid, fInvalid, add, RGN_OR);
    DeleteObject(add);
}

void UI_Window::InvalidateRegion(HRGN windowRegion) {
    if (!windowRegion) return Invalidate(nullptr);
    HRGN add = CreateRectRgn(0, 0, fWidth, fHeight);
    CombineRgn(add, add, windowRegion, RGN_AND);
    CombineRgn(fInvalid, fInvalid, add, RGN_OR);
    DeleteObject(add);
}

bool UI_Window::HasInvalidArea() const {
    RECT box{};
    return GetRgnBox(fInvalid, &box) != NULLREGION && !IsRectEmpty(&box);
}

HRGN UI_Window::CopyInvalidRegion() const {
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(copy, fInvalid, nullptr, RGN_COPY);
    return copy;
}

namespace {

// Whether `v` is a whole number (within the rounding of a product such as
// 0.1 * 30).
bool IsWhole(double v) { return std::fabs(v - std::round(v)) < 1e-6; }

// The window-unit edge nearest to device edge `device` at `scale` that keeps
// the window units on its side within the device edge: rounded up for a
// left or top edge, down for a right or bottom one.
LONG WindowUnitEdgeWithin(double device, double scale, bool roundUp) {
    const double units = device / scale;
    return static_cast<LONG>(roundUp ? std::ceil(units - 1e-9) : std::floor(units + 1e-9));
}

// Unites the window-unit rectangle `node` and its shown descendants cover
// (rounded outward) into `region`.
void AddCovered(const UI_Node* node, HRGN region) {
    if (!node->UI_IsShown() || node->UI_ReceivesEventsFromOS()) return;
    const RectF g = node->UI_GetGlobalRect();
    if (!g.IsEmpty()) {
        HRGN part = CreateRectRgn(static_cast<int>(std::floor(g.left)), static_cast<int>(std::floor(g.top)),
                                  static_cast<int>(std::ceil(g.right)), static_cast<int>(std::ceil(g.bottom)));
        CombineRgn(region, region, part, RGN_OR);
        DeleteObject(part);
    }
    for (int32_t i = 0; i < node->UI_GetChildCount(); ++i) AddCovered(node->UI_GetChild(i), region);
}

// What is drawn over `node`'s own drawing: its child nodes and every node
// painted after it (the later siblings of it and of its ancestors).
void AddDrawnOver(const UI_Node* node, HRGN region) {
    for (int32_t i = 0; i < node->UI_GetChildCount(); ++i) AddCovered(node->UI_GetChild(i), region);
    for (const UI_Node* n = node; n->UI_GetParentNode(); n = n->UI_GetParentNode()) {
        const UI_Node* parent = n->UI_GetParentNode();
        for (int32_t i = parent->UI_GetChildIndex(n) + 1; i < parent->UI_GetChildCount(); ++i)
            AddCovered(parent->UI_GetChild(i), region);
    }
}

} // namespace

bool UI_Window::ScrollArea(const RECT& area, int32_t dx, int32_t dy, IControlView* owner) {
    // Overlays stay where they are on the window: off while the pixels move.
    TakeOffOverlays();
    struct PutBack {
        UI_Window* window;
        ~PutBack() { window->PutBackOverlays(); }
    } putBack{this};
    const RECT bounds{0, 0, fWidth, fHeight};
    RECT r{};
    if (!IntersectRect(&r, &area, &bounds)) return false;
    HRGN whole = CreateRectRgnIndirect(&r);
    auto invalidateWhole = [&] {
        CombineRgn(fInvalid, fInvalid, whole, RGN_OR);
        DeleteObject(whole);
        return false;
    };
    const double s = fScale;
    const double ddx = static_cast<double>(dx) * s;
    const double ddy = static_cast<double>(dy) * s;
    if (!fSurface || !IsWhole(ddx) || !IsWhole(ddy)) return invalidateWhole();
    // The device pixels wholly inside the area.
    const int32_t pw = GetPixelWidth(), ph = GetPixelHeight();
    const int32_t left = std::max<int32_t>(0, static_cast<int32_t>(std::ceil(r.left * s - 1e-6)));
    const int32_t top = std::max<int32_t>(0, static_cast<int32_t>(std::ceil(r.top * s - 1e-6)));
    const int32_t right = std::min<int32_t>(pw, static_cast<int32_t>(std::floor(r.right * s + 1e-6)));
    const int32_t bottom = std::min<int32_t>(ph, static_cast<int32_t>(std::floor(r.bottom * s + 1e-6)));
    const int64_t mx = std::llround(ddx), my = std::llround(ddy);
    if (std::llabs(mx) >= right - left || std::llabs(my) >= bottom - top) return invalidateWhole();

    // Where the moved pixels land (device pixels), and the copy row by row
    // (bottom up when moving down, so that no row is read after it was
    // written; memmove copes with the overlap within a row).
    const int32_t dl = left + static_cast<int32_t>(std::max<int64_t>(mx, 0));
    const int32_t dr = right + static_cast<int32_t>(std::min<int64_t>(mx, 0));
    const int32_t dt = top + static_cast<int32_t>(std::max<int64_t>(my, 0));
    const int32_t db = bottom + static_cast<int32_t>(std::min<int64_t>(my, 0));
    if (mx != 0 || my != 0) {
        cairo_surface_flush(fSurface);
        unsigned char* data = cairo_image_surface_get_data(fSurface);
        const size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(fSurface));
        const size_t bytes = static_cast<size_t>(dr - dl) * 4;
        auto copyRow = [&](int32_t y) {
            unsigned char* to = data + static_cast<size_t>(y) * stride + static_cast<size_t>(dl) * 4;
            const unsigned char* from =
                data + static_cast<size_t>(y - my) * stride + static_cast<size_t>(dl - mx) * 4;
            std::memmove(to, from, bytes);
        };
        if (my > 0)
            for (int32_t y = db - 1; y >= dt; --y) copyRow(y);
        else
            for (int32_t y = dt; y < db; ++y) copyRow(y);
        cairo_surface_mark_dirty(fSurface);
    }

    // Invalid from now on: the area but for the window units whose device
    // pixels all received moved pixels (the paint widens window units
    // outward to whole device pixels), ...
    RECT kept{WindowUnitEdgeWithin(dl, s, true), WindowUnitEdgeWithin(dt, s, true),
              WindowUnitEdgeWithin(dr, s, false), WindowUnitEdgeWithin(db, s, false)};
    HRGN add = CreateRectRgnIndirect(&r);
    if (kept.right > kept.left && kept.bottom > kept.top) {
        HRGN keptRegion = CreateRectRgnIndirect(&kept);
        CombineRgn(add, add, keptRegion, RGN_DIFF);
        DeleteObject(keptRegion);
    }
    // ... and what was invalid within the area, where its pixels went.
    HRGN moved = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(moved, fInvalid, whole, RGN_AND);
    OffsetRgn(moved, dx, dy);
    CombineRgn(moved, moved, whole, RGN_AND);
    CombineRgn(add, add, moved, RGN_OR);
    // What others draw over the owner stays where it is: painted again
    // there, and where the move took its pixels.
    if (UI_Node* node = owner ? NodeOf(owner) : nullptr) {
        SynchronizeNodes();
        HRGN over = CreateRectRgn(0, 0, 0, 0);
        AddDrawnOver(node, over);
        CombineRgn(over, over, whole, RGN_AND);
        CombineRgn(add, add, over, RGN_OR);
        OffsetRgn(over, dx, dy);
        CombineRgn(over, over, whole, RGN_AND);
        CombineRgn(add, add, over, RGN_OR);
        DeleteObject(over);
    }
    CombineRgn(fInvalid, fInvalid, add, RGN_OR);
    DeleteObject(moved);
    DeleteObject(add);
    DeleteObject(whole);
    // X11 output: the moved pixels go to the X11 window at once.
    qvh::detail::x11::WindowPainted(*this, r);
    return mx != 0 || my != 0;
}

bool UI_Window::Paint() {
    if (fPainting || !HasInvalidArea()) return false;
    fPainting = true;
    // Held across the paint: a widget's draw may close the window's content.
    UI_Node* root = fRoot;
    root->AddRefCount();
    SynchronizeNodes();
    HRGN region = fInvalid;
    fInvalid = CreateRectRgn(0, 0, 0, 0);
    const auto paintStart = std::chrono::steady_clock::now();
    TakeOffOverlays();
    PaintRegion(region);
    PutBackOverlays();
    if (fPaintSlowdown > 1)
        std::this_thread::sleep_for((std::chrono::steady_clock::now() - paintStart) * (fPaintSlowdown - 1));
    // X11 output: the painted part goes to the X11 window.
    RECT painted{};
    GetRgnBox(region, &painted);
    qvh::detail::x11::WindowPainted(*this, painted);
    DeleteObject(region);
    root->ReleaseRefCount();
    ++fPaintCount;
    fPainting = false;
    return true;
}

bool UI_Window::DrawDirectly(const RECT& area, const std::function<void(inkloom::Inkloom* drawer)>& painter) {
    if (!fSurface || !painter) return false;
    const int32_t pw = GetPixelWidth(), ph = GetPixelHeight();
    const int32_t l = std::max<int32_t>(0, static_cast<int32_t>(std::floor(area.left * fScale)));
    const int32_t t = std::max<int32_t>(0, static_cast<int32_t>(std::floor(area.top * fScale)));
    const int32_t r = std::min<int32_t>(pw, static_cast<int32_t>(std::ceil(area.right * fScale)));
    const int32_t b = std::min<int32_t>(ph, static_cast<int32_t>(std::ceil(area.bottom * fScale)));
    if (r <= l || b <= t) return false;
    // Within a paint the overlays are off already and go back when it ends.
    const bool putBack = !fOverlaysOff;
    TakeOffOverlays();
    cairo_t* cr = cairo_create(fSurface);
    cairo_rectangle(cr, l, t, r - l, b - t);
    cairo_clip(cr);
    cairo_scale(cr, fScale, fScale);
    {
        inkloom::Inkloom drawer(cr);
        drawer.GetSurface()->SetUpdateRects({{l, t, r - l, b - t}});
        painter(&drawer);
    }
    cairo_destroy(cr);
    cairo_surface_flush(fSurface);
    if (putBack) PutBackOverlays();
    ++fDirectDrawCount;
    fDirectDrawnPixels += static_cast<int64_t>(r - l) * (b - t);
    qvh::detail::x11::WindowPainted(*this, area);
    return true;
}

void UI_Window::PaintRegion(HRGN region) {
    std::vector<RECT> rects;
    GetRegionRectData(region, rects);
    std::vector<inkloom::IntRect> update;
    cairo_t* cr = cairo_create(fSurface);
    const int32_t pw = GetPixelWidth(), ph = GetPixelHeight();
    for (const RECT& r : rects) {
        const int32_t l = std::max<int32_t>(0, static_cast<int32_t>(std::floor(r.left * fScale)));
        const int32_t t = std::max<int32_t>(0, static_cast<int32_t>(std::floor(r.top * fScale)));
        const int32_t rr = std::min<int32_t>(pw, static_cast<int32_t>(std::ceil(r.right * fScale)));
        const int32_t b = std::min<int32_t>(ph, static_cast<int32_t>(std::ceil(r.bottom * fScale)));
        if (rr <= l || b <= t) continue;
        update.push_back({l, t, rr - l, b - t});
        cairo_rectangle(cr, l, t, rr - l, b - t);
    }
    if (update.empty()) {
        cairo_destroy(cr);
        return;
    }
    cairo_clip(cr);
    cairo_set_source_rgb(cr, ((fBackground >> 16) & 0xFF) / 255.0, ((fBackground >> 8) & 0xFF) / 255.0,
                         (fBackground & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_scale(cr, fScale, fScale);
    {
        inkloom::Inkloom drawer(cr);
        drawer.GetSurface()->SetUpdateRects(std::move(update));
        fRoot->UI_DispatchDraw(&drawer);
    }
    cairo_destroy(cr);
    cairo_surface_flush(fSurface);
}

// ---- the overlay layer

struct UI_Window::Overlay {
    uint64_t id = 0;
    bool shown = false;
    RECT bounds{};  // window units
    int32_t l = 0, t = 0, r = 0, b = 0;  // the device pixels it covers
    OverlayPainter painter;
    std::vector<uint32_t> saved;   // the pixels under it while it is on the surface
};

void UI_Window::ForgetOverlayPixels() {
    for (Overlay* overlay : fOverlays) overlay->saved.clear();
}

void UI_Window::DeleteOverlays() {
    for (Overlay* overlay : fOverlays) delete overlay;
    fOverlays.clear();
}

UI_Window::Overlay* UI_Window::FindOverlay(uint64_t id) {
    for (Overlay* overlay : fOverlays)
        if (overlay->id == id) return overlay;
    return nullptr;
}

uint64_t UI_Window::AddOverlay() {
    auto* overlay = new Overlay;
    overlay->id = fNextOverlay++;
    fOverlays.push_back(overlay);
    return overlay->id;
}

void UI_Window::TakeOffOverlays() {
    if (fOverlaysOff || !fSurface) return;
    fOverlaysOff = true;
    cairo_surface_flush(fSurface);
    unsigned char* data = cairo_image_surface_get_data(fSurface);
    const size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(fSurface));
    for (auto it = fOverlays.rbegin(); it != fOverlays.rend(); ++it) {
        Overlay* o = *it;
        if (!o->shown || o->saved.empty()) continue;
        const size_t w = static_cast<size_t>(o->r - o->l);
        for (int32_t y = o->t; y < o->b; ++y)
            std::memcpy(data + static_cast<size_t>(y) * stride + static_cast<size_t>(o->l) * 4,
                        o->saved.data() + static_cast<size_t>(y - o->t) * w, w * 4);
        o->saved.clear();
    }
    cairo_surface_mark_dirty(fSurface);
}

void UI_Window::PutBackOverlays() {
    if (!fOverlaysOff || !fSurface) return;
    fOverlaysOff = false;
    const int32_t pw = GetPixelWidth(), ph = GetPixelHeight();
    for (Overlay* o : fOverlays) {
        if (!o->shown) continue;
        o->l = std::max<int32_t>(0, static_cast<int32_t>(std::floor(o->bounds.left * fScale)));
        o->t = std::max<int32_t>(0, static_cast<int32_t>(std::floor(o->bounds.top * fScale)));
        o->r = std::min<int32_t>(pw, static_cast<int32_t>(std::ceil(o->bounds.right * fScale)));
        o->b = std::min<int32_t>(ph, static_cast<int32_t>(std::ceil(o->bounds.bottom * fScale)));
        if (o->r <= o->l || o->b <= o->t) continue;
        cairo_surface_flush(fSurface);
        const unsigned char* data = cairo_image_surface_get_data(fSurface);
        const size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(fSurface));
        const size_t w = static_cast<size_t>(o->r - o->l);
        o->saved.resize(w * static_cast<size_t>(o->b - o->t));
        for (int32_t y = o->t; y < o->b; ++y)
            std::memcpy(o->saved.data() + static_cast<size_t>(y - o->t) * w,
                        data + static_cast<size_t>(y) * stride + static_cast<size_t>(o->l) * 4, w * 4);
        if (!o->painter) continue;
        cairo_t* cr = cairo_create(fSurface);
        cairo_rectangle(cr, o->l, o->t, o->r - o->l, o->b - o->t);
        cairo_clip(cr);
        cairo_scale(cr, fScale, fScale);
        {
            inkloom::Inkloom drawer(cr);
            o->painter(&drawer);
        }
        cairo_destroy(cr);
        cairo_surface_flush(fSurface);
    }
}

void UI_Window::ShowOverlay(uint64_t id, const RECT& windowBounds, OverlayPainter painter) {
    Overlay* overlay = FindOverlay(id);
    if (!overlay) return;
    RECT before = overlay->shown ? overlay->bounds : RECT{};
    TakeOffOverlays();
    overlay->shown = true;
    overlay->bounds = windowBounds;
    overlay->painter = std::move(painter);
    PutBackOverlays();
    RECT changed{};
    UnionRect(&changed, &before, &windowBounds);
    qvh::detail::x11::WindowPainted(*this, changed);
}

void UI_Window::EraseOverlay(uint64_t id) {
    Overlay* overlay = FindOverlay(id);
    if (!overlay || !overlay->shown) return;
    TakeOffOverlays();
    overlay->shown = false;
    const RECT before = overlay->bounds;
    overlay->bounds = RECT{};
    PutBackOverlays();
    qvh::detail::x11::WindowPainted(*this, before);
}

void UI_Window::RemoveOverlay(uint64_t id) {
    EraseOverlay(id);
    for (auto it = fOverlays.begin(); it != fOverlays.end(); ++it)
        if ((*it)->id == id) {
            delete *it;
            fOverlays.erase(it);
            return;
        }
}

bool UI_Window::IsOverlayShown(uint64_t id) const {
    for (const Overlay* overlay : fOverlays)
        if (overlay->id == id) return overlay->shown;
    return false;
}

RECT UI_Window::GetOverlayBounds(uint64_t id) const {
    for (const Overlay* overlay : fOverlays)
        if (overlay->id == id && overlay->shown) return overlay->bounds;
    return RECT{};
}

UI_Window* UI_Window::GetDispatchingWindow() { return gDispatching; }

bool UI_Window::DispatchEvent(IEvent* event) {
    if (!event) return false;
    struct Dispatching {
        UI_Window* before;
        explicit Dispatching(UI_Window* now) : before(gDispatching) { gDispatching = now; }
        ~Dispatching() { gDispatching = before; }
    } dispatching(this);
    qvh::detail::NoteInputEvent(event);
    // A tip goes before anything the event does is drawn.
    qvh::detail::TipsSeeEvent(*this, event);
    if (fContent) {
        const POINT g = event->GlobalWhere();
        event->SetWindowWhere(fContent->GlobalToWindow(ZQPoint{static_cast<ZQReal>(g.x), static_cast<ZQReal>(g.y)}));
    }
    // The cursor follows what a press would do where the pointer rests, as
    // the pointer moves and the keys change (the cursor manager asks the
    // provider of the widget under the pointer).
    if (const IEvent::EventType kind = event->GetType();
        fContent && fRoot && (kind == IEvent::kMouseMove || kind == IEvent::kKeyDown || kind == IEvent::kKeyUp)) {
        const bool keyEvent = kind != IEvent::kMouseMove;
        const POINT at = keyEvent ? GetGlobalMouseLocation() : event->GlobalWhere();
        SynchronizeNodes();
        const ZQPoint w = fContent->GlobalToWindow(ZQPoint{static_cast<ZQReal>(at.x), static_cast<ZQReal>(at.y)});
        IControlView* widget = nullptr;
        for (UI_Node* node = fRoot->UI_FindNodeAt({static_cast<float>(w.x), static_cast<float>(w.y)}); node && !widget;
             node = node->UI_GetParentNode()) {
            IControlView* candidate = ql_utils::GetWidgetFromUI_Node(node);
            InterfacePtr<ICursorRegion> region(candidate, IID_ICURSORREGION);
            if (region) widget = candidate;
        }
        if (widget) qvh::detail::UpdateCursorForEvent(event, widget);
    }
    if (qvh::detail::WatchEvent(event)) {
        event->SetUI_DoEventHandledState(1);
        return true;
    }
    // A captured gesture has its steps, wherever they happen.
    if (event->GetType() == IEvent::kGesture) {
        auto* host = dynamic_cast<QLEvent*>(event);
        GestureCapture* capture = UI_NodeManager::Get(false)->GetGestureCapture();
        if (capture && host && host->GetPointerEvent()) {
            // The capture may be let go while it handles the step.
            capture->RetainObject();
            const bool handled = capture->DispatchCapturedEvent(host->GetPointerEvent());
            capture->ReleaseObject();
            if (handled) event->SetUI_DoEventHandledState(1);
            return handled;
        }
    }
    // A running tracker's handler sees every event first.
    bool16 trackerHandled = 0;
    if (qvh::detail::DeliverToTrackerHandler(event, &trackerHandled)) {
        if (trackerHandled) event->SetUI_DoEventHandledState(1);
        return trackerHandled != 0;
    }
    const IEvent::EventType type = event->GetType();
    if (type == IEvent::kKeyDown || type == IEvent::kKeyUp || type == IEvent::kKeyCmd) {
        InterfacePtr<IKeyFocusHandler> focus(QueryKeyFocusHandler(nullptr));
        InterfacePtr<IEventHandler> handler(focus ? focus->QueryKeyFocus() : nullptr);
        // A key the focus does not take is a shortcut's, if it has one.
        const bool handled = (handler && DeliverEvent(handler.get(), event)) || qvh::Shortcuts::Dispatch(event);
        if (handled) event->SetUI_DoEventHandledState(1);
        return handled;
    }
    if (!fContent) return false;
    SynchronizeNodes();
    const POINT g = event->GlobalWhere();
    const ZQPoint w = fContent->GlobalToWindow(ZQPoint{static_cast<ZQReal>(g.x), static_cast<ZQReal>(g.y)});
    // The handlers of the enabled widgets from the one under the point up to
    // the window's content, held so that a handler that changes the tree
    // leaves the rest of the dispatch sound.
    std::vector<InterfacePtr<IEventHandler>> chain;
    for (UI_Node* node = fRoot->UI_FindNodeAt({static_cast<float>(w.x), static_cast<float>(w.y)}); node;
         node = node->UI_GetParentNode()) {
        if (node->UI_IsDisabled()) continue;
        IControlView* widget = ql_utils::GetWidgetFromUI_Node(node);
        if (!widget) continue;
        InterfacePtr<IEventHandler> handler(widget, IID_IEVENTHANDLER);
        if (handler) chain.push_back(std::move(handler));
    }
    // A press goes down: each panel's handler sees it before its children's,
    // and one that declines passes it on towards the widget under the point
    // (a layout pane decides whether the press only switches to it). Every
    // other pointer event goes up from the widget under the point.
    if (IsPress(type)) std::reverse(chain.begin(), chain.end());
    for (const InterfacePtr<IEventHandler>& handler : chain) {
        if (DeliverEvent(handler.get(), event)) {
            event->SetUI_DoEventHandledState(1);
            return true;
        }
    }
    return false;
}

bool Screenshot(const UI_Window& window, const std::string& path, std::string* error) {
    cairo_surface_t* surface = window.GetSurface();
    if (!surface) {
        if (error) *error = "the window has no surface";
        return false;
    }
    cairo_surface_flush(surface);
    // Written whole or not at all: a picture that cannot be finished leaves
    // an older one at the name as it was, and nothing planted at the name
    // (a link, a pipe) takes the picture elsewhere. Not flushed to the disk
    // as a document is: the user waits for the picture, not for the disk.
    std::string failure;
    const bool written = qvh::detail::WriteFileAtomically(
        path,
        [&](int fd, std::string* why) {
            const int copy = ::dup(fd);
            FILE* file = copy >= 0 ? ::fdopen(copy, "wb") : nullptr;
            if (!file) {
                const int saved = errno;
                if (copy >= 0) ::close(copy);
                errno = saved;
                return false;
            }
            const bool encoded = qvh::detail::WritePNGFile(surface, file, why);
            const int writeError = std::ferror(file) ? errno : 0;
            const bool closed = std::fclose(file) == 0;
            if (encoded && closed) return true;
            if (writeError) {
                errno = writeError;
                why->clear();
            }
            return false;
        },
        &failure, qvh::detail::Flush::kNotFlushed);
    if (!written) {
        if (error) *error = failure;
        return false;
    }
    return true;
}

} // namespace qelui::ui
