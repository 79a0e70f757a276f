#pragma once
// Banded drawing as a layout view does it, for the band-task tests and the
// thread tests: a host with the imaging glue loaded, a view boss with the
// plug-in's offscreen cache, a port on a plain image, and a scene (a
// document's spread with a recorded graphic of it that crosses band edges
// at fractions of a pixel).
#include <gtest/gtest.h>

#include <cairo.h>

#include <atomic>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "render/bands/CLayoutDrawTask.h"
#include "render/bands/ILayoutDrawThreadUtils.h"
#include "public/interfaces/IQLOffscreenViewPortCache.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "render/bands/LayoutDrawBands.h"
#include "render/bands/LayoutDrawTask.h"
#include "render/bands/LayoutDrawThreadUtils.h"
#include "render/bands/LayoutDrawThreadsMgr.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "render/bands/OPPDrawTask.h"
#include "private/imaging/TYVCreation.h"
#include "private/imaging/TYVGlue.h"
#include "private/imaging/TYVProcTables.h"
#include "doc/document.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "gfx/graphics_context.h"
#include "gfx/recording_port.h"
#include "gfx/draw_manager.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "gfx/gruser.h"
#include "gfx/offscreen.h"
#include "gfx/view_port.h"
#include "imaging/imaging_record.h"
#include "imaging/zeb_procs.h"
#include "om/object_model.h"
#include "om/registry.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "testkit/doc_builder.h"
#include "testkit/testkit.h"
#include "toolkit/ui_window.h"
#include "widgets/control_view.h"
#include "widgets/draw_flags_utils.h"
#include "widgets/widget_ids.h"
#include "widgets/widget_parent.h"
#include "win/proofing.h"
#include "win/regions.h"
#include "testkit/picture.h"
#include "testkit/host_hooks.h"

namespace band_drawing_test {

constexpr ClassID kBandTestViewBoss{0xF0EE21};
// A window of the test views: it carries the host's proofing setup.
constexpr ClassID kBandTestWindowBoss{0xF0EE22};
const UIDRef kNoSpread{};
// What a test paints the pixels with before a draw, to see what the draw changed.
constexpr uint32_t kGuard = 0xA5A5A5A5u;

// The hardware concurrency the managers of a test see.
inline std::atomic<uint32_t>& Concurrency() {
    static std::atomic<uint32_t> concurrency{1};
    return concurrency;
}
inline uint32_t TestConcurrency() { return Concurrency().load(); }
inline void SetConcurrency(uint32_t n) { Concurrency().store(n); }

// The layout draw flags of the session: the cached path, and multi-threaded
// drawing when `on`.
inline void SetMultiThreadedDrawing(bool on) {
    if (CScrollDrawFlagsUtils* flags = qvh::test::HostScrollDrawFlags())
        flags->SetLayoutDrawFlags(kLayoutDrawFlagCachedPath | (on ? kLayoutDrawFlagMultiThreaded : 0u));
}

inline void DefineBandViewBoss(qvh::test::BossScopes& scopes) {
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    ASSERT_TRUE(om);
    if (!qvh::FindImplementation(kQLLayoutOffscreenViewPortCacheImpl))
        HandImplementationsTo(om.get(), kLayoutUIPluginID, ImplementationListHead());
    scopes.Define({
        {kBandTestViewBoss, kHostWidgetBoss, {{IID_IQLOFFSCREENVIEWPORTCACHE, kQLLayoutOffscreenViewPortCacheImpl}}},
        {kBandTestWindowBoss, std::nullopt, {{IID_IPROOFING, kHostProofingImpl}}}});
}

// A host whose imaging glue is loaded as the plug-in loads it.
class BandDrawingTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        DefineBandViewBoss(fBosses);
        TYV_NT_MT::test::ResetGlueForTesting();
        ASSERT_EQ(TYV_NT_MT::LoadImagingGlue(GRUser::Instance()->GetAddrProc()), 1);
        SetMultiThreadedDrawing(false);
        qvh::AssertionLog::Clear();
    }
    void TearDown() override {
        SetMultiThreadedDrawing(false);
        qelui::ui::UI_Window::SetDefaultScaleFactor(1.0f);
        TYV_NT_MT::test::ResetGlueForTesting();
        HostTest::TearDown();
    }
};


// A view of the test boss with its offscreen, and the drawing data of a draw
// into that offscreen (its transformation left to the test); with
// `inWindow`, the view sits in a window with a proofing setup.
struct BandView {
    BandView(const ZQRect& frame, float scale, bool inWindow = false) {
        qelui::ui::UI_Window::SetDefaultScaleFactor(scale);
        view = InterfacePtr<IControlView>(CreateObject2<IControlView>(kBandTestViewBoss));
        if (!view) return;
        view->SetFrame(frame, 0);
        if (inWindow) {
            window = InterfacePtr<IProofing>(CreateObject2<IProofing>(kBandTestWindowBoss));
            InterfacePtr<IWidgetParent> parent(view.get(), IID_IWIDGETPARENT);
            if (parent && window) parent->SetParent(window.get());
        }
        cache = InterfacePtr<IQLOffscreenViewPortCache>(view.get(), IID_IQLOFFSCREENVIEWPORTCACHE);
        if (!cache) return;
        offscreen = InterfacePtr<IOffscreen>(cache->GetOffscreen(view.get()));
        if (!offscreen) return;
        viewPort = InterfacePtr<IViewPort>(offscreen->QueryViewPort());
        graphicsPort = InterfacePtr<IGraphicsPort>(viewPort.get(), IID_IGRAPHICSPORT);
        rasterPort = InterfacePtr<IRasterPort>(viewPort.get(), IID_IRASTERPORT);
        data.controlView = view.get();
        data.graphicsPort = graphicsPort.get();
        data.rasterPort = rasterPort.get();
        data.deviceScale = scale;
        data.contentToWindow = view->GetContentToWindowMatrix();
    }
    bool Ready() const { return offscreen && graphicsPort && rasterPort && Info().baseAddress; }
    PlatformBitmapInfo Info() const {
        QLPlatformOffscreen* platform = offscreen ? offscreen->GetPlatformOffscreen() : nullptr;
        return platform ? platform->GetPlatformBitmapInfo() : PlatformBitmapInfo{};
    }
    int32_t PixelWidth() const { return Info().bounds.right - Info().bounds.left; }
    int32_t PixelHeight() const { return Info().bounds.bottom - Info().bounds.top; }
    void Flush() const {
        if (QLPlatformOffscreen* platform = offscreen->GetPlatformOffscreen()) cairo_surface_flush(platform->GetSurface());
    }
    void Fill(uint32_t pixel) {
        Flush();
        const PlatformBitmapInfo info = Info();
        for (int32_t y = 0; y < PixelHeight(); ++y)
            for (int32_t x = 0; x < PixelWidth(); ++x)
                qvh::test::SetArgbAt(info.baseAddress, info.rowBytes, x, y, pixel);
        cairo_surface_mark_dirty(offscreen->GetPlatformOffscreen()->GetSurface());
    }
    uint32_t Pixel(int32_t x, int32_t y) const {
        const PlatformBitmapInfo info = Info();
        return qvh::test::ArgbAt(info.baseAddress, info.rowBytes, x, y);
    }
    // The pixels row by row, without the padding at the rows' ends.
    std::vector<uint8_t> Bytes() const {
        Flush();
        const PlatformBitmapInfo info = Info();
        return qvh::test::PixelBytes(info.baseAddress, info.rowBytes, PixelWidth(), PixelHeight());
    }

    InterfacePtr<IProofing> window;
    InterfacePtr<IControlView> view;
    InterfacePtr<IQLOffscreenViewPortCache> cache;
    InterfacePtr<IOffscreen> offscreen;
    InterfacePtr<IViewPort> viewPort;
    InterfacePtr<IGraphicsPort> graphicsPort;
    InterfacePtr<IRasterPort> rasterPort;
    GraphicsData data;
};

// A raster port on a transparent image of `width` x `height` pixels (view
// units are its pixels), and the drawing data of a draw into it.
struct TargetPort {
    TargetPort(int32_t w, int32_t h) : width(w), height(h) {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        viewPort = InterfacePtr<IViewPort>(qvh::gfx::CreateRasterPort(surface));
        graphicsPort = InterfacePtr<IGraphicsPort>(viewPort.get(), IID_IGRAPHICSPORT);
        rasterPort = InterfacePtr<IRasterPort>(viewPort.get(), IID_IRASTERPORT);
        data.graphicsPort = graphicsPort.get();
        data.rasterPort = rasterPort.get();
        data.deviceScale = 1.0;
    }
    ~TargetPort() {
        rasterPort = {};
        graphicsPort = {};
        viewPort = {};
        cairo_surface_destroy(surface);
    }
    TargetPort(const TargetPort&) = delete;
    TargetPort& operator=(const TargetPort&) = delete;
    bool Ready() const { return graphicsPort && rasterPort; }
    std::vector<uint8_t> Bytes() const { return qvh::test::PixelBytes(surface); }

    int32_t width, height;
    cairo_surface_t* surface = nullptr;
    InterfacePtr<IViewPort> viewPort;
    InterfacePtr<IGraphicsPort> graphicsPort;
    InterfacePtr<IRasterPort> rasterPort;
    GraphicsData data;
};

inline RECT ImageBounds(TYVObjectPtr image) {
    int32_t bounds[4] = {0, 0, 0, 0};
    const TYV_NT_MT::ZEBImageProcs* images = TYV_NT_MT::BindZEBImageProcs();
    if (images) {
        if (TYVErrorPtr error = images->Proc<ZEBImageGetBoundsProc>(
                TYV_NT_MT::ZEBImageProcs::IndexOf("GetBounds"))(image, bounds))
            TYV_NT_MT::ThrowTYVError(error);
    }
    return RECT{bounds[0], bounds[1], bounds[2], bounds[3]};
}

inline const void* ImageBase(TYVObjectPtr image) {
    const TYV_NT_MT::ZEBImageProcs* images = TYV_NT_MT::BindZEBImageProcs();
    return images ? images->Proc<ZEBImagePeekBaseAddrProc>(TYV_NT_MT::ZEBImageProcs::IndexOf("PeekBaseAddr"))(image)
                  : nullptr;
}

inline bool HasInk(const std::vector<uint8_t>& bytes) {
    for (uint8_t byte : bytes)
        if (byte != 0) return true;
    return false;
}

// The largest difference of one byte (a channel of a pixel) of the two.
inline int MaxChannelDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return 256;
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(int(a[i]) - int(b[i])));
    return most;
}

inline size_t DifferingBytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

// One spread of a document and a recorded graphic of it in pasteboard
// coordinates: a pale ground, a translucent diagonal, a translucent disc and
// thin bars whose edges fall on fractions of device rows at every scale the
// tests use, so that any band edge cutting them shows.
struct Scene {
    IDocument* document = nullptr;
    UIDRef spread;
    TYV_NT_MT::TYVRef graphic;
    // An object of the library that is not a graphic group.
    TYV_NT_MT::TYVRef notAGroup;
    ZQMatrix contentToWindow;
    ZQRect viewFrame;
    // The view's size in window pixels.
    int32_t width = 0, height = 0;
    std::list<SpreadGraphicEntry> Entries() const { return {{spread, graphic}}; }
};

inline QVImagingMatrix Identity() { return {1, 0, 0, 1, 0, 0}; }

inline bool RecordPolygon(const qvh::imaging::RecordingProcs& r, TYVObjectPtr group, const std::vector<double>& xy,
                          QVImagingColor color) {
    std::vector<uint8_t> ops(xy.size() / 2, 1);
    ops.front() = 0;
    ops.push_back(3);
    const QVImagingPath path{ops.data(), static_cast<int32_t>(ops.size()), xy.data(), static_cast<int32_t>(xy.size())};
    const QVImagingMatrix m = Identity();
    return r.fill(group, &path, &m, &color, 0) == 1;
}

inline Scene MakeScene() {
    Scene scene;
    UID spreadUID{0};
    scene.document = qvh::test::DocBuilder("Bands").Layer("Layer 1").Spread(1, &spreadUID).Build();
    if (!scene.document) return scene;
    scene.spread = UIDRef(scene.document->GetDataBase(), spreadUID);
    InterfacePtr<IShape> shape(scene.spread, IID_ISHAPE);
    if (!shape) return scene;
    const ZQRect b = shape->GetPaintedBounds(ZQMatrix());
    // The spread a quarter of its size, 10 window pixels in.
    constexpr double k = 0.25;
    scene.contentToWindow = ZQMatrix::Translation(-b.left, -b.top) * ZQMatrix::Scaling(k, k) *
                            ZQMatrix::Translation(10, 10);
    scene.width = static_cast<int32_t>(std::ceil((b.right - b.left) * k)) + 20;
    scene.height = static_cast<int32_t>(std::ceil((b.bottom - b.top) * k)) + 20;
    scene.viewFrame = {0, 0, static_cast<ZQReal>(scene.width), static_cast<ZQReal>(scene.height)};

    const qvh::imaging::RecordingProcs* r = qvh::imaging::Recording();
    if (!r) return scene;
    const QVImagingMatrix identity = Identity();
    TYVObjectPtr group = r->newGroup(&identity);
    if (!group) return scene;
    TYV_NT_MT::TYVRef held = TYV_NT_MT::TYVRef::Adopt(group);
    const double w = b.right - b.left, h = b.bottom - b.top;
    bool ok = RecordPolygon(*r, group, {b.left, b.top, b.right, b.top, b.right, b.bottom, b.left, b.bottom},
                            {0.92, 0.94, 1.0, 1.0});
    ok &= RecordPolygon(*r, group, {b.left, b.top + h * 0.1, b.right, b.top + h * 0.7, b.right, b.top + h * 0.85},
                        {0.8, 0.1, 0.1, 0.75});
    std::vector<double> disc;
    for (int i = 0; i < 48; ++i) {
        const double a = i * 2 * M_PI / 48;
        disc.push_back(b.left + w * 0.55 + std::cos(a) * w * 0.3);
        disc.push_back(b.top + h * 0.45 + std::sin(a) * w * 0.3);
    }
    ok &= RecordPolygon(*r, group, disc, {0.1, 0.5, 0.2, 0.6});
    for (int i = 0; i < 24; ++i) {
        // 0.55 window pixels high, every 7.3 window pixels.
        const double top = b.top + (3.1 + i * 7.3) / k, bottom = top + 0.55 / k;
        ok &= RecordPolygon(*r, group, {b.left + w * 0.05, top, b.right - w * 0.05, top, b.right - w * 0.05, bottom,
                                        b.left + w * 0.05, bottom},
                            {0.0, 0.0, 0.6, 0.9});
    }
    if (!ok || r->finish(group) != 1) return scene;
    scene.graphic = std::move(held);
    scene.notAGroup = TYV_NT_MT::NewZEBBaseColorSpace(1, 0, false, false, false, false);
    return scene;
}

// The spread of a document as the recording port records it through the
// drawing manager: pages, items with fills and strokes (some rotated, with
// fractional edges), text and guides, in pasteboard coordinates. Nil when
// the recording port or the library is missing.
inline TYV_NT_MT::TYVRef RecordSpread(const UIDRef& spread) {
    InterfacePtr<IRecordingPort> recording(CreateObject2<IRecordingPort>(kRecordingPortBoss));
    if (!recording) return {};
    recording->Init();
    InterfacePtr<IViewPort> viewPort(recording.get(), IID_IVIEWPORT);
    InterfacePtr<IGraphicsPort> port(recording.get(), IID_IGRAPHICSPORT);
    InterfacePtr<IDrawManager> drawing(recording.get(), IID_IDRAWMANAGER);
    if (!viewPort || !port || !drawing) return {};
    {
        ViewPortGraphicsContext context(viewPort.get(), ZQMatrix(), nullptr, nullptr);
        port->Save();
        InterfacePtr<ITransform> transform(spread, IID_ITRANSFORM);
        if (transform) port->Concat(transform->GetInnerToPasteboardMatrix());
        drawing->DrawSpread(&context, spread, 0);
        port->Restore();
    }
    return TYV_NT_MT::TYVRef::Adopt(recording->GetRecordedGraphic());
}

// A scene whose graphic is a real recorded spread (RecordSpread) of a
// document with items and (unless told otherwise) guides and text.
inline Scene MakeRecordedScene(bool withText = true, bool withGuide = true) {
    Scene scene;
    UID spreadUID{0}, story{0};
    qvh::model::ItemSpec disc;
    disc.kind = "ellipse";
    disc.bounds = {150.3, 200.7, 420.9, 470.1};
    disc.fill = ItemColor::RGB(0x30A050);
    disc.stroke = ItemColor::RGB(0x202080);
    disc.strokeWeight = 3.5;
    qvh::model::ItemSpec tilted;
    tilted.kind = "rect";
    tilted.bounds = {0, 0, 240.4, 60.2};
    tilted.transform = ZQMatrix{0.9063, 0.4226, -0.4226, 0.9063, 120.25, 480.6};
    tilted.fill = ItemColor::RGB(0xD04020);
    qvh::model::ItemSpec text;
    text.kind = "text";
    text.bounds = {60.5, 60.5, 560.5, 180.5};
    qvh::model::ItemSpec guide;
    guide.kind = "guide";
    guide.horizontal = true;
    guide.position = 333.3;
    qvh::test::DocBuilder builder("Recorded bands");
    builder.Layer("Layer 1").Spread(1, &spreadUID);
    qvh::model::ItemSpec ground;
    ground.kind = "rect";
    ground.bounds = {36.6, 36.2, 575.4, 755.8};
    ground.fill = ItemColor::RGB(0xF0E8D0);
    ground.stroke = ItemColor::RGB(0x000000);
    ground.strokeWeight = 0.75;
    builder.Item(ground);
    builder.Item(disc).Item(tilted);
    if (withGuide) builder.Item(guide);
    if (withText) {
        builder.Story("Bands of a spread drawn on many threads at once, line by line.", &story);
        text.story = story;
        builder.Item(text);
    }
    scene.document = builder.Build();
    if (!scene.document) return scene;
    scene.spread = UIDRef(scene.document->GetDataBase(), spreadUID);
    InterfacePtr<IShape> shape(scene.spread, IID_ISHAPE);
    if (!shape) return scene;
    const ZQRect b = shape->GetPaintedBounds(ZQMatrix());
    constexpr double k = 0.37;
    scene.contentToWindow = ZQMatrix::Translation(-b.left, -b.top) * ZQMatrix::Scaling(k, k) *
                            ZQMatrix::Translation(10, 10);
    scene.width = static_cast<int32_t>(std::ceil((b.right - b.left) * k)) + 20;
    scene.height = static_cast<int32_t>(std::ceil((b.bottom - b.top) * k)) + 20;
    scene.viewFrame = {0, 0, static_cast<ZQReal>(scene.width), static_cast<ZQReal>(scene.height)};
    scene.graphic = RecordSpread(scene.spread);
    scene.notAGroup = TYV_NT_MT::NewZEBBaseColorSpace(1, 0, false, false, false, false);
    return scene;
}

// The spread drawn straight into the view's offscreen by the drawing
// manager through the host's cairo port (what the view draws without
// recorded graphics).
inline void DrawDirectly(BandView& v, const Scene& scene) {
    QLOffscreenGraphicsContext context(v.viewPort.get(), scene.contentToWindow, v.view.get(), nullptr);
    InterfacePtr<IDrawManager> drawing(v.viewPort.get(), IID_IDRAWMANAGER);
    if (!drawing) return;
    v.graphicsPort->Save();
    InterfacePtr<ITransform> transform(scene.spread, IID_ITRANSFORM);
    if (transform) v.graphicsPort->Concat(transform->GetInnerToPasteboardMatrix());
    drawing->DrawSpread(&context, scene.spread, 0);
    v.graphicsPort->Restore();
}

} // namespace band_drawing_test
