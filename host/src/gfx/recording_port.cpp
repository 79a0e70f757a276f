// The recording port boss (class kRecordingPortBoss): IRecordingPort, IRecordingPortCache,
// IViewPort, IGraphicsPort (recorded), IRasterPort and the drawing manager.
// What is recorded, and how, is described in recording_port.h.
//
// The port checks every call as the raster port does (same refusals, same
// assertion texts), keeps its own graphics state stack (matrix, colour,
// opacity, line width, dash, clip and clip stack) and answers the clip
// bounds from the clips it recorded (their boxes in view units, mapped into
// the current user space; without a clip, a box far larger than any
// drawing). Main thread only, as every port.
#include "recording_port.h"

#include <cairo.h>

#include <cmath>
#include <utility>
#include <vector>

#include "../imaging/imaging_library.h"
#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "port_state.h"
#include "gfx/fonts.h"
#include "fonts_internal.h"
#include "gfx/draw_manager.h"
#include "gfx/graphics_port.h"
#include "gfx/recording_port.h"
#include "gfx/view_port.h"
#include "imaging/imaging_record.h"
#include "om/object_model.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"

namespace qvh::gfx::detail {

namespace {

using LookupProc = void* (*)(const char*, const char*, const char*);

template <class Proc>
Proc BindBase(const char* shortName, const char* longName) {
    auto lookup = reinterpret_cast<LookupProc>(qvh::imaging::LibrarySymbol("QVImaging_GetAddrProc"));
    return lookup ? reinterpret_cast<Proc>(lookup("TYVContainerInterface", shortName, longName)) : nullptr;
}

} // namespace

void RetainImagingObject(TYVObjectPtr object) {
    static const auto addRef = BindBase<TYVContainerAddRefProc>("AddRef", "TYVAddRefContainerV2Proc");
    if (object && addRef) addRef(object);
}

void ReleaseImagingObject(TYVObjectPtr object) {
    static const auto release = BindBase<TYVContainerReleaseProc>("Release", "TYVReleaseContainerProc");
    if (object && release) release(object);
}

} // namespace qvh::gfx::detail

namespace {

const qvh::imaging::RecordingProcs* gTestProcs = nullptr;

using qvh::gfx::detail::ReleaseImagingObject;
using qvh::gfx::detail::RetainImagingObject;

// Host-chosen implementation IDs of the recording port's interfaces (the
// graphics ports' range, 0xF09400-0xF094FF).
constexpr ImplementationID kRecordingPortImpl{0xF09410};
constexpr ImplementationID kRecordingPortCacheImpl{0xF09411};
constexpr ImplementationID kRecordingViewPortImpl{0xF09412};
constexpr ImplementationID kRecordingGraphicsPortImpl{0xF09413};
constexpr ImplementationID kRecordingRasterPortImpl{0xF09414};

// Without a clip, what drawing can reach (view units).
constexpr ZQReal kUnbounded = 1e9;

using qvh::gfx::detail::CairoAccepts;
using qvh::gfx::detail::Clamp01;
using qvh::gfx::detail::Finite;
using qvh::gfx::detail::FiniteMatrix;

QVImagingMatrix ToImaging(const ZQMatrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

bool Check(bool ok, const char* text) { return qvh::gfx::detail::CheckPortCall(ok, text); }

// A path in user space, as the recording API takes it.
struct Path {
    std::vector<uint8_t> ops;
    std::vector<double> coords;
    bool hasCurrentPoint = false;
    ZQPoint subpathStart;

    bool Empty() const { return ops.empty(); }
    void Clear() {
        ops.clear();
        coords.clear();
        hasCurrentPoint = false;
    }
    void Move(ZQReal x, ZQReal y) {
        ops.push_back(0);
        coords.insert(coords.end(), {x, y});
        hasCurrentPoint = true;
        subpathStart = {x, y};
    }
    void Line(ZQReal x, ZQReal y) {
        ops.push_back(1);
        coords.insert(coords.end(), {x, y});
    }
    void Curve(ZQReal x1, ZQReal y1, ZQReal x2, ZQReal y2, ZQReal x3, ZQReal y3) {
        ops.push_back(2);
        coords.insert(coords.end(), {x1, y1, x2, y2, x3, y3});
    }
    void Close() {
        if (!hasCurrentPoint) return;
        ops.push_back(3);
    }
    void Rect(ZQReal x, ZQReal y, ZQReal w, ZQReal h) {
        Move(x, y);
        Line(x + w, y);
        Line(x + w, y + h);
        Line(x, y + h);
        Close();
    }
    // Every point mapped by `m`.
    void Map(const ZQMatrix& m) {
        for (size_t i = 0; i + 1 < coords.size(); i += 2) {
            const ZQPoint p = m.Transform(ZQPoint{coords[i], coords[i + 1]});
            coords[i] = p.x;
            coords[i + 1] = p.y;
        }
        subpathStart = m.Transform(subpathStart);
    }
    QVImagingPath View() const {
        return {ops.data(), static_cast<int32_t>(ops.size()), coords.data(), static_cast<int32_t>(coords.size())};
    }
    // The box of the points (control points included).
    ZQRect Box() const {
        if (coords.empty()) return {};
        ZQRect box{coords[0], coords[1], coords[0], coords[1]};
        for (size_t i = 0; i + 1 < coords.size(); i += 2) {
            box.left = std::min(box.left, coords[i]);
            box.right = std::max(box.right, coords[i]);
            box.top = std::min(box.top, coords[i + 1]);
            box.bottom = std::max(box.bottom, coords[i + 1]);
        }
        return box;
    }
};

struct ClipMark {
    TYVObjectPtr group;  // where drawing went at the PushClip
    ZQRect bounds;
    bool clipped;
};

struct RecState : qvh::gfx::detail::PaintAttributes {
    ZQMatrix matrix;  // user space to view units
    // The group drawing goes to (the root or a clip or greekable child; not
    // counted: the root owns it).
    TYVObjectPtr group = nullptr;
    // The clip: the box of the clip paths in view units, when clipped.
    bool clipped = false;
    ZQRect clipBounds;
    std::vector<ClipMark> clipMarks;
};

struct Greekable {
    TYVObjectPtr parent, text, greek;
};

class RecordingGraphicsPort final : public qvh::gfx::detail::GraphicsStatePort<RecordingGraphicsPort, RecState>,
                                    public qvh::gfx::detail::RecordingSink,
                                    public qvh::HostAllocated {
public:
    explicit RecordingGraphicsPort(IZQUnknown* boss) : GraphicsStatePort(boss) {}
    // The shared state operations apply the matrix and restore through this port.
    friend class qvh::gfx::detail::GraphicsStatePort<RecordingGraphicsPort, RecState>;
    // A recording has no pixels (IRasterPort::GetImagePort).
    static TYVObjectPtr ImagePortOf(IZQUnknown*) { return nullptr; }
    ~RecordingGraphicsPort() {
        for (const ItemMark& mark : fItemMarks) ReleaseImagingObject(mark.graphic);
        ReleaseImagingObject(fRoot);
        ReleaseImagingObject(fCached);
    }

    // --- IRecordingPort ---
    void Init() {
        ReleaseImagingObject(fRoot);
        fRoot = nullptr;
        fFinished = false;
        fState = RecState{};
        fSaved.clear();
        fPath.Clear();
        fGreekables.clear();
        for (const ItemMark& mark : fItemMarks) ReleaseImagingObject(mark.graphic);
        fItemMarks.clear();
        fKeepItems = false;
        fProcs = gTestProcs ? gTestProcs : qvh::imaging::Recording();
        if (fProcs) fRoot = fProcs->newGroup(nullptr);
        fState.group = fRoot;
    }
    TYVObjectPtr GetRecordedGraphic() {
        if (fCached) {
            RetainImagingObject(fCached);
            return fCached;
        }
        if (!fRoot || !fProcs) return nullptr;
        if (!fFinished) {
            fProcs->finish(fRoot);
            fFinished = true;
        }
        RetainImagingObject(fRoot);
        return fRoot;
    }

    // --- IRecordingPortCache ---
    void UseCachedGraphic(TYVObjectPtr graphic) {
        RetainImagingObject(graphic);
        ReleaseImagingObject(fCached);
        fCached = graphic;
    }
    bool16 IsUsingCachedGraphic() const { return fCached ? 1 : 0; }
    void KeepItemGraphics(bool16 keep, uint64_t drawOptions) {
        fKeepItems = keep != 0;
        fItemWord = drawOptions;
    }

    // --- IRasterPort, IViewPort ---
    void SetRasterMatrix(const ZQMatrix& m) {
        if (!CairoAccepts(m) || !CairoAccepts(fState.matrix * m)) {
            QV_ASSERT_FAIL("IRasterPort::SetMatrix: a matrix that cannot be inverted is refused");
            return;
        }
        fRaster = m;
    }
    ZQMatrix GetRasterMatrix() const { return fRaster; }

    // --- Path ---
    void NewPath() override { fPath.Clear(); }
    void MoveTo(ZQReal x, ZQReal y) override {
        if (!Check(Finite({x, y}), "IGraphicsPort::MoveTo: a non-finite point is refused")) return;
        fPath.Move(x, y);
    }
    void LineTo(ZQReal x, ZQReal y) override {
        if (!Check(Finite({x, y}), "IGraphicsPort::LineTo: a non-finite point is refused")) return;
        if (!Check(fPath.hasCurrentPoint, "IGraphicsPort::LineTo: no current point")) return;
        fPath.Line(x, y);
    }
    void CurveTo(ZQReal x1, ZQReal y1, ZQReal x2, ZQReal y2, ZQReal x3, ZQReal y3) override {
        if (!Check(Finite({x1, y1, x2, y2, x3, y3}), "IGraphicsPort::CurveTo: a non-finite point is refused")) return;
        if (!Check(fPath.hasCurrentPoint, "IGraphicsPort::CurveTo: no current point")) return;
        fPath.Curve(x1, y1, x2, y2, x3, y3);
    }
    void ClosePath() override { fPath.Close(); }
    void RectanglePath(const ZQRect& r) override { RectanglePath(r.left, r.top, r.right - r.left, r.bottom - r.top); }
    void RectanglePath(ZQReal x, ZQReal y, ZQReal w, ZQReal h) override {
        if (!Check(Finite({x, y, w, h}), "IGraphicsPort::RectanglePath: a non-finite rectangle is refused")) return;
        fPath.Clear();
        fPath.Rect(x, y, w, h);
    }
    void PolygonPath(const ZQPoint* points, int32 count) override {
        if (!Check(count >= 0 && (points || count == 0), "IGraphicsPort::PolygonPath: no points")) return;
        for (int32 i = 0; i < count; ++i)
            if (!Check(Finite({points[i].x, points[i].y}), "IGraphicsPort::PolygonPath: a non-finite point is refused"))
                return;
        fPath.Clear();
        if (count == 0) return;
        fPath.Move(points[0].x, points[0].y);
        for (int32 i = 1; i < count; ++i) fPath.Line(points[i].x, points[i].y);
        fPath.Close();
    }
    void AddRectToPath(const ZQRect& r) override {
        if (!Check(Finite({r.left, r.top, r.right, r.bottom}),
                   "IGraphicsPort::AddRectToPath: a non-finite rectangle is refused"))
            return;
        fPath.Rect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }

    // --- State (the rest is GraphicsStatePort's) ---
    void RestoreSavedState() {
        RecState state = std::move(fSaved.back());
        fSaved.pop_back();
        SetState(std::move(state));
    }

    // --- Painting ---
    void Fill() override {
        if (Recording() && !fPath.Empty()) {
            const QVImagingPath path = fPath.View();
            const QVImagingMatrix m = ToImaging(fState.matrix);
            const QVImagingColor color = Color();
            fProcs->fill(fState.group, &path, &m, &color, 0);
        }
        fPath.Clear();
    }
    void Stroke() override {
        if (Recording() && !fPath.Empty()) {
            const QVImagingPath path = fPath.View();
            const QVImagingMatrix m = ToImaging(fState.matrix);
            const QVImagingColor color = Color();
            const QVImagingStroke stroke{fState.lineWidth, fState.dash.empty() ? nullptr : fState.dash.data(),
                                         static_cast<int32_t>(fState.dash.size()), fState.dashPhase};
            fProcs->stroke(fState.group, &path, &m, &color, &stroke);
        }
        fPath.Clear();
    }
    void FillRect(const ZQRect& r) override {
        if (!Check(Finite({r.left, r.top, r.right, r.bottom}), "IGraphicsPort::FillRect: a non-finite rectangle is refused"))
            return;
        if (r.IsEmpty()) return;
        KeepingPath([&] {
            fPath.Rect(r.left, r.top, r.Width(), r.Height());
            Fill();
        });
    }
    void FrameRect(const ZQRect& r) override {
        if (!Check(Finite({r.left, r.top, r.right, r.bottom}),
                   "IGraphicsPort::FrameRect: a non-finite rectangle is refused"))
            return;
        if (r.IsEmpty()) return;
        KeepingPath([&] {
            fPath.Rect(r.left, r.top, r.Width(), r.Height());
            Stroke();
        });
    }
    void DrawImage(const PortImage& image, const ZQMatrix& imageToUser) override {
        if (!Check(image.pixels && image.width > 0 && image.height > 0 && image.rowBytes % 4 == 0 &&
                       image.rowBytes / 4 >= image.width,
                   "IGraphicsPort::DrawImage: an image without usable pixels is refused"))
            return;
        if (!Check(CairoAccepts(imageToUser) && CairoAccepts(imageToUser * fState.matrix * fRaster),
                   "IGraphicsPort::DrawImage: a matrix that cannot be inverted is refused"))
            return;
        if (!Recording()) return;
        const QVImagingMatrix m = ToImaging(imageToUser * fState.matrix);
        fProcs->image(fState.group, image.pixels, image.width, image.height, image.rowBytes, &m, fState.opacity);
    }

    void ShowGlyphs(IPMFont* font, const GlyphRecord* records, int32 count, int32, bool16) override {
        qvh::gfx::detail::GlyphRun run;
        if (!Check(qvh::gfx::detail::GlyphRunOf(font, records, count, &run), qvh::gfx::detail::kRefusedGlyphRun))
            return;
        // The ink a glyph can cover: its origin to one size right, a size up
        // and half down (a unit more on every side).
        const double size = run.size;
        ZQRect ink{};
        for (int32 i = 0; i < count; ++i) {
            const cairo_glyph_t& g = run.glyphs[i];
            const ZQRect one{g.x - size - 1, g.y - size - 1, g.x + 2 * size + 1, g.y + size / 2 + 1};
            ink = i == 0 ? one : ink.Union(one);
        }
        RecordGlyphs(run.face, size, run.glyphs.data(), count, ink);
    }

    // --- Clipping ---
    void Clip() override { ClipToPath(); }
    void ClipToRect(const ZQRect& r) override {
        if (!Check(Finite({r.left, r.top, r.right, r.bottom}),
                   "IGraphicsPort::ClipToRect: a non-finite rectangle is refused"))
            return;
        KeepingPath([&] {
            // An empty rectangle leaves the path empty: nothing stays visible.
            if (!r.IsEmpty()) fPath.Rect(r.left, r.top, r.Width(), r.Height());
            ClipToPath();
        });
    }
    void PushClip() override { fState.clipMarks.push_back({fState.group, fState.clipBounds, fState.clipped}); }
    void PopClip() override {
        if (!Check(!fState.clipMarks.empty(), "IGraphicsPort::PopClip: no pushed clip")) return;
        const ClipMark mark = fState.clipMarks.back();
        fState.clipMarks.pop_back();
        fState.group = mark.group;
        fState.clipBounds = mark.bounds;
        fState.clipped = mark.clipped;
    }
    ZQRect GetClipBounds() const override {
        const ZQRect view = fState.clipped ? fState.clipBounds : ZQRect{-kUnbounded, -kUnbounded, kUnbounded, kUnbounded};
        if (view.IsEmpty()) return {};
        return fState.matrix.Inverse().Transform(view);
    }

    // --- RecordingSink ---
    void RecordHairline() override {
        if (Recording() && !fPath.Empty()) {
            const QVImagingPath path = fPath.View();
            const QVImagingMatrix m = ToImaging(fState.matrix);
            const QVImagingColor color = Color();
            fProcs->hairline(fState.group, &path, &m, &color);
        }
        fPath.Clear();
    }
    void RecordHairlineFrame(const ZQRect& r) override {
        fPath.Clear();
        if (!Check(Finite({r.left, r.top, r.right, r.bottom}), "IGraphicsPort: a non-finite frame is refused")) return;
        if (!Recording() || r.IsEmpty()) return;
        const double rect[4] = {r.left, r.top, r.right, r.bottom};
        const QVImagingMatrix m = ToImaging(fState.matrix);
        const QVImagingColor color = Color();
        fProcs->hairlineFrame(fState.group, rect, &m, &color);
    }
    void RecordGuide(ZQReal x0, ZQReal y0, ZQReal x1, ZQReal y1) override {
        fPath.Clear();
        if (!Check(Finite({x0, y0, x1, y1}), "IGraphicsPort: a non-finite guide is refused")) return;
        if (!Recording()) return;
        const QVImagingMatrix m = ToImaging(fState.matrix);
        const QVImagingColor color = Color();
        fProcs->guide(fState.group, x0, y0, x1, y1, &m, &color);
    }
    bool RecordGlyphs(cairo_font_face_t* face, ZQReal size, const cairo_glyph_t* glyphs, int count,
                      const ZQRect& ink) override {
        fPath.Clear();
        if (!fProcs || !fProcs->glyphs) return false;
        if (!Recording() || count <= 0) return true;
        std::vector<QVImagingGlyph> run;
        run.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            run.push_back({static_cast<uint32_t>(glyphs[i].index), glyphs[i].x, glyphs[i].y});
        const double box[4] = {ink.left, ink.top, ink.right, ink.bottom};
        const QVImagingMatrix m = ToImaging(fState.matrix);
        const QVImagingColor color = Color();
        fProcs->glyphs(fState.group, face, size, run.data(), count, box, &m, &color);
        return true;
    }
    void BeginGreekable(ZQReal textSize) override {
        Greekable g{fState.group, nullptr, nullptr};
        if (Recording() && std::isfinite(textSize)) {
            const QVImagingMatrix m = ToImaging(fState.matrix);
            if (!fProcs->greekable(fState.group, textSize, &m, &g.text, &g.greek)) g.text = g.greek = nullptr;
        }
        fGreekables.push_back(g);
        // Without a greekable group (nothing recorded), both parts go nowhere.
        fState.group = g.text;
    }
    void SwitchToGreek() override {
        if (!Check(!fGreekables.empty(), "IGraphicsPort: greek boxes without greekable text")) return;
        fState.group = fGreekables.back().greek;
    }
    void EndGreekable() override {
        if (!Check(!fGreekables.empty(), "IGraphicsPort: the end of greekable text without its start")) return;
        fState.group = fGreekables.back().parent;
        fGreekables.pop_back();
    }

    bool ItemGraphicsWord(uint64_t* drawOptions) const override {
        if (!fKeepItems || !fProcs || !fProcs->append) return false;
        *drawOptions = fItemWord;
        return true;
    }
    bool AppendGraphic(TYVObjectPtr graphic) override {
        if (!Recording()) return true;
        return fProcs->append && fProcs->append(fState.group, graphic) != 0;
    }
    void BeginItemGraphic() override {
        ItemMark mark{fState.group, nullptr};
        if (Recording() && fProcs->append) mark.graphic = fProcs->newGroup(nullptr);
        if (mark.graphic) fState.group = mark.graphic;
        fItemMarks.push_back(mark);
    }
    TYVObjectPtr EndItemGraphic() override {
        if (!Check(!fItemMarks.empty(), "IGraphicsPort: the end of an item's graphic without its start")) return nullptr;
        const ItemMark mark = fItemMarks.back();
        fItemMarks.pop_back();
        fState.group = mark.parent;
        if (!mark.graphic) return nullptr;
        if (!fProcs->append(mark.parent, mark.graphic)) {
            ReleaseImagingObject(mark.graphic);
            return nullptr;
        }
        return mark.graphic;
    }

private:
    // Whether drawing is recorded now: a recording is open and not finished,
    // no cached graphic stands in for it, and drawing goes to a group.
    bool Recording() const { return fProcs && fRoot && !fFinished && !fCached && fState.group; }

    QVImagingColor Color() const { return {fState.red, fState.green, fState.blue, fState.opacity}; }

    // The path stays where it is in view units while the user space changes.
    void MovePathTo(const ZQMatrix& from, const ZQMatrix& to) {
        if (fPath.Empty() && !fPath.hasCurrentPoint) return;
        if (from == to) return;
        fPath.Map(from * to.Inverse());
    }

    void SetState(RecState state) {
        MovePathTo(fState.matrix, state.matrix);
        fState = std::move(state);
    }

    void SetMatrixChecked(const ZQMatrix& m, const char* where) {
        if (!CairoAccepts(m) || !CairoAccepts(m * fRaster)) {
            QV_ASSERT_FAIL("%s: a matrix that cannot be inverted is refused", where);
            return;
        }
        MovePathTo(fState.matrix, m);
        fState.matrix = m;
    }

    template <typename Work>
    void KeepingPath(Work work) {
        Path kept = std::move(fPath);
        fPath.Clear();
        work();
        fPath = std::move(kept);
    }

    // The clip becomes its intersection with the current path (consumed).
    void ClipToPath() {
        const ZQRect box = fPath.Empty() ? ZQRect{} : fState.matrix.Transform(fPath.Box());
        if (fPath.Empty()) {
            // Nothing stays visible: what follows is not recorded at all.
            fState.group = nullptr;
        } else if (Recording()) {
            const QVImagingPath path = fPath.View();
            const QVImagingMatrix m = ToImaging(fState.matrix);
            if (TYVObjectPtr clip = fProcs->clipGroup(fState.group, &path, &m, 0)) fState.group = clip;
        }
        if (!fState.clipped) {
            fState.clipBounds = box;
            fState.clipped = true;
        } else {
            ZQRect& c = fState.clipBounds;
            c = {std::max(c.left, box.left), std::max(c.top, box.top), std::min(c.right, box.right),
                 std::min(c.bottom, box.bottom)};
            if (c.IsEmpty()) c = {};
        }
        if (box.IsEmpty()) fState.clipBounds = {};
        fPath.Clear();
    }

    const qvh::imaging::RecordingProcs* fProcs = nullptr;
    TYVObjectPtr fRoot = nullptr;      // counted
    bool fFinished = false;
    TYVObjectPtr fCached = nullptr;    // counted
    ZQMatrix fRaster;
    Path fPath;
    std::vector<Greekable> fGreekables;
    struct ItemMark {
        TYVObjectPtr parent;    // where drawing went before
        TYVObjectPtr graphic;   // counted; nil: nothing recorded
    };
    std::vector<ItemMark> fItemMarks;
    bool fKeepItems = false;
    uint64_t fItemWord = 0;
};

RecordingGraphicsPort* PortOf(IZQUnknown* boss) {
    InterfacePtr<IGraphicsPort> port(boss, IID_IGRAPHICSPORT);
    return dynamic_cast<RecordingGraphicsPort*>(port.get());  // the boss keeps it
}

class RecordingPort final : public CZQUnknown<IRecordingPort>, public qvh::HostAllocated {
public:
    explicit RecordingPort(IZQUnknown* boss) : CZQUnknown(boss) {}
    void Init() override {
        if (RecordingGraphicsPort* port = PortOf(fBoss)) port->Init();
    }
    TYVObjectPtr GetRecordedGraphic() override {
        RecordingGraphicsPort* port = PortOf(fBoss);
        return port ? port->GetRecordedGraphic() : nullptr;
    }
};

class RecordingPortCache final : public CZQUnknown<IRecordingPortCache>, public qvh::HostAllocated {
public:
    explicit RecordingPortCache(IZQUnknown* boss) : CZQUnknown(boss) {}
    void UseCachedGraphic(TYVObjectPtr graphic) override {
        if (RecordingGraphicsPort* port = PortOf(fBoss)) port->UseCachedGraphic(graphic);
    }
    bool16 IsUsingCachedGraphic() const override {
        RecordingGraphicsPort* port = PortOf(fBoss);
        return port ? port->IsUsingCachedGraphic() : 0;
    }
    void KeepItemGraphics(bool16 keep, uint64_t drawOptions) override {
        if (RecordingGraphicsPort* port = PortOf(fBoss)) port->KeepItemGraphics(keep, drawOptions);
    }
};

using RecordingViewPort = qvh::gfx::detail::PortViewPort<RecordingGraphicsPort, &PortOf>;
using RecordingRasterPort = qvh::gfx::detail::PortRasterMatrix<RecordingGraphicsPort, &PortOf>;

void Contribute(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<RecordingPort>(kRecordingPortImpl);
    qvh::detail::RegisterHostImplementation<RecordingPortCache>(kRecordingPortCacheImpl);
    qvh::detail::RegisterHostImplementation<RecordingViewPort>(kRecordingViewPortImpl);
    qvh::detail::RegisterHostImplementation<RecordingGraphicsPort>(kRecordingGraphicsPortImpl);
    qvh::detail::RegisterHostImplementation<RecordingRasterPort>(kRecordingRasterPortImpl);
    // The drawing manager is the raster ports' own (draw_manager.cpp).
    contribution.bosses.push_back({kRecordingPortBoss,
                                   std::nullopt,
                                   {{IID_IRECORDINGPORT, kRecordingPortImpl},
                                    {IID_IRECORDINGPORTCACHE, kRecordingPortCacheImpl},
                                    {IID_IVIEWPORT, kRecordingViewPortImpl},
                                    {IID_IGRAPHICSPORT, kRecordingGraphicsPortImpl},
                                    {IID_IRASTERPORT, kRecordingRasterPortImpl},
                                    {IID_IDRAWMANAGER, kDrawManagerImpl}}});
}
qvh::detail::HostBossContributorRegistrar gRecordingPortContributor(&Contribute);

} // namespace

qvh::gfx::detail::RecordingSink* qvh::gfx::detail::RecordingSink::Of(IGraphicsPort* port) {
    return dynamic_cast<RecordingGraphicsPort*>(port);
}

void qvh::test::SetRecordingProcs(const qvh::imaging::RecordingProcs* procs) { gTestProcs = procs; }
