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

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "../doc/database_internal.h"
#include "../doc/item_drawing_cache_internal.h"
#include "../imaging/imaging_library.h"
#include "doc/database.h"
#include "draw_manager_internal.h"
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
#include "testkit/hooks/gfx/draw_manager.h"
#include "testkit/hooks/runtime/alloc.h"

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

// What recording a spread again from its changed items needs, kept with
// the spread's recording (item_drawing_cache_internal.h) and carried on from
// each recording to the next.
struct SpreadIndex {
    // A group of the recording that layers' items went into: the root, or a
    // clip or greekable group made while the spread (not an item) was
    // recorded; where it lies in its parent.
    struct Place {
        TYVObjectPtr group;   // not counted: the recording holds it
        int32_t parent;       // in `groups`; -1 for the root
        int32_t index;        // among the parent's children
    };
    // A layer's item, placed as one graphic: where, under which state, and
    // from what its drawing read.
    struct Slot {
        UID item;
        int32_t group;
        int32_t index;
        ZQMatrix matrix;
        bool clipped;
        ZQRect clipBounds;
        std::vector<UID> reads;
    };
    DataBaseContentStamp stamp;   // what the recording shows
    ZQRect clip;                  // what the caller clipped it to
    std::vector<Place> groups;
    std::vector<Slot> slots;
    // What the walk read itself, and what deciding the items it left out
    // read (sorted): a change of any of it takes a walk again.
    std::vector<UID> walkReads;
    // The last recording made again from the one before, and what it put
    // in place of that one's graphics (none counted).
    TYVObjectPtr lastBefore = nullptr, lastAfter = nullptr;
    std::vector<TYVObjectPtr> lastPlaced;
    // The slots whose item's drawing read an object.
    std::unordered_map<UID, std::vector<int32_t>> readers;

    void AddReaders(int32_t slot) {
        for (UID uid : slots[static_cast<size_t>(slot)].reads) readers[uid].push_back(slot);
    }
    void RemoveReaders(int32_t slot) {
        for (UID uid : slots[static_cast<size_t>(slot)].reads) {
            auto found = readers.find(uid);
            if (found == readers.end()) continue;
            auto& list = found->second;
            list.erase(std::remove(list.begin(), list.end(), slot), list.end());
            if (list.empty()) readers.erase(found);
        }
    }
};

// The index of a recording being made: its groups by handle, and what the
// walk read (an open collector, closed when the recording is answered).
struct IndexInProgress {
    IDataBase* database = nullptr;
    UID spread;
    std::shared_ptr<SpreadIndex> index;
    std::unordered_map<TYVObjectPtr, int32_t> groupIds;
    std::optional<qvh::detail::ReadCollector> walk;
    std::vector<UID> leftOutReads;
    bool usable = true;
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
        fInProgress.reset();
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
            KeepIndex();
        }
        RetainImagingObject(fRoot);
        return fRoot;
    }

    TYVObjectPtr RecordChangedItems(IGraphicsContext* context, const UIDRef& spread, uint32 flags, const ZQRect& clip) {
        fInProgress.reset();
        if (!fKeepItems || !fProcs || !fProcs->append || !fProcs->childCount || !fProcs->copyGroup ||
            !fProcs->replace || !fRoot || fFinished || fCached || !fItemMarks.empty())
            return nullptr;
        IDataBase* db = spread.GetDataBase();
        if (!db || !qvh::detail::IsLiveDatabase(db) || spread.GetUID() == kInvalidUID) return nullptr;
        std::shared_ptr<void> stored;
        std::vector<UID> invalidated;
        TYVObjectPtr before = qvh::detail::FindSpreadRecording(db, spread.GetUID(), fItemWord, &stored, &invalidated);
        TYVObjectPtr after = nullptr;
        if (before && stored && static_cast<SpreadIndex*>(stored.get())->clip == clip)
            after = RecordAgain(context, db, spread.GetUID(), flags, before,
                                std::static_pointer_cast<SpreadIndex>(stored), invalidated);
        ReleaseImagingObject(before);
        if (after) return after;
        // Recorded whole: what the next call needs is gathered on the way.
        fInProgress.emplace();
        fInProgress->database = db;
        fInProgress->spread = spread.GetUID();
        fInProgress->index = std::make_shared<SpreadIndex>();
        fInProgress->index->stamp = GetContentStamp(db);
        fInProgress->index->clip = clip;
        fInProgress->index->groups.push_back({fRoot, -1, 0});
        fInProgress->groupIds.emplace(fRoot, 0);
        fInProgress->walk.emplace(db);
        return nullptr;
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
            else if (fInProgress && fItemMarks.empty()) fInProgress->usable = false;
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
        const bool appended = fProcs->append && fProcs->append(fState.group, graphic) != 0;
        if (appended && fAgain && fState.group == fAgain->scratch) fAgain->placed = graphic;
        return appended;
    }
    void BeginItemGraphic() override {
        ItemMark mark{fState.group, nullptr};
        if (Recording() && fProcs->append) mark.graphic = fProcs->newGroup(nullptr);
        if (mark.graphic) fState.group = mark.graphic;
        fItemMarks.push_back(mark);
    }
    void NoteLayerItem(UID item, qvh::gfx::detail::LayerItemDrawn drawn, const std::vector<UID>& reads) override {
        using qvh::gfx::detail::LayerItemDrawn;
        if (fAgain) {
            fAgain->drawn = drawn;
            fAgain->reads = reads;
            return;
        }
        if (!fInProgress || !fInProgress->usable) return;
        IndexInProgress& progress = *fInProgress;
        switch (drawn) {
        case LayerItemDrawn::kNotKept: progress.usable = false; return;
        case LayerItemDrawn::kLeftOut:
            progress.leftOutReads.insert(progress.leftOutReads.end(), reads.begin(), reads.end());
            return;
        case LayerItemDrawn::kPlaced: break;
        }
        // Under an empty clip nothing is recorded, now or when drawn again.
        if (!Recording()) return;
        const auto group = progress.groupIds.find(fState.group);
        const int32_t count = fProcs->childCount(fState.group);
        if (group == progress.groupIds.end() || count <= 0) {
            progress.usable = false;
            return;
        }
        progress.index->slots.push_back(SpreadIndex::Slot{item, group->second, count - 1, fState.matrix,
                                                          fState.clipped, fState.clipBounds, reads});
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
        if (fAgain && mark.parent == fAgain->scratch) fAgain->placed = mark.graphic;
        return mark.graphic;
    }

private:
    // While an item is drawn again on its own: what it drew.
    struct Again {
        TYVObjectPtr scratch = nullptr;   // the group it is drawn into
        TYVObjectPtr placed = nullptr;    // its graphic there (not counted)
        qvh::gfx::detail::LayerItemDrawn drawn = qvh::gfx::detail::LayerItemDrawn::kNotKept;
        std::vector<UID> reads;
    };
    struct Drawn {
        int32_t slot;
        TYVObjectPtr graphic;   // counted
    };

    // A group made in `parent` while the spread itself is recorded (not an item).
    void NoteGroup(TYVObjectPtr group, TYVObjectPtr parent) {
        if (!fInProgress || !fItemMarks.empty() || fAgain) return;
        IndexInProgress& progress = *fInProgress;
        const auto found = progress.groupIds.find(parent);
        if (found == progress.groupIds.end()) return;   // a group under one not followed
        const auto id = static_cast<int32_t>(progress.index->groups.size());
        progress.index->groups.push_back({group, found->second, fProcs->childCount(parent) - 1});
        progress.groupIds.emplace(group, id);
    }

    // The finished recording's index goes to the spread's cache (or, when
    // some item kept no graphic, the spread's cache keeps none).
    void KeepIndex() {
        if (!fInProgress) return;
        IndexInProgress& progress = *fInProgress;
        std::vector<UID> walkReads = progress.walk->Reads();
        progress.walk.reset();
        if (qvh::detail::IsLiveDatabase(progress.database)) {
            if (!progress.usable) {
                qvh::detail::KeepSpreadRecording(progress.database, progress.spread, fItemWord, nullptr, nullptr);
            } else {
                SpreadIndex& index = *progress.index;
                walkReads.insert(walkReads.end(), progress.leftOutReads.begin(), progress.leftOutReads.end());
                std::sort(walkReads.begin(), walkReads.end());
                walkReads.erase(std::unique(walkReads.begin(), walkReads.end()), walkReads.end());
                index.walkReads = std::move(walkReads);
                for (int32_t slot = 0; slot < static_cast<int32_t>(index.slots.size()); ++slot) index.AddReaders(slot);
                qvh::detail::KeepSpreadRecording(progress.database, progress.spread, fItemWord, fRoot, progress.index);
            }
        }
        fInProgress.reset();
    }

    // The spread recorded again from `before` and its index (see
    // IRecordingPortCache::RecordChangedItems); nil when it cannot be.
    TYVObjectPtr RecordAgain(IGraphicsContext* context, IDataBase* db, UID spread, uint32 flags, TYVObjectPtr before,
                             std::shared_ptr<SpreadIndex> index, const std::vector<UID>& invalidated) {
        std::vector<UID> changed = invalidated;
        if (!GetChangedSince(db, index->stamp, &changed)) return nullptr;
        std::vector<int32_t> again;
        for (UID uid : changed) {
            if (std::binary_search(index->walkReads.begin(), index->walkReads.end(), uid)) return nullptr;
            // What no drawing read does not change the picture.
            const auto readers = index->readers.find(uid);
            if (readers != index->readers.end()) again.insert(again.end(), readers->second.begin(), readers->second.end());
        }
        std::sort(again.begin(), again.end());
        again.erase(std::unique(again.begin(), again.end()), again.end());
        index->stamp = GetContentStamp(db);
        if (again.empty()) {
            qvh::detail::KeepSpreadRecording(db, spread, fItemWord, before, index);
            RetainImagingObject(before);
            return before;
        }

        // Each item drawn again on its own, under the state it was drawn in.
        std::vector<Drawn> drawn;
        bool failed = false;
        for (int32_t slot : again) {
            TYVObjectPtr graphic = DrawSlotAgain(context, db, flags, *index, slot, &failed);
            if (failed) break;
            drawn.push_back({slot, graphic});
        }
        TYVObjectPtr after = failed ? nullptr : Splice(*index, drawn);
        // The recording holds the graphics now (their handles stay good).
        for (const Drawn& d : drawn) ReleaseImagingObject(d.graphic);
        if (!after) {
            // The index no longer says what the recording holds: record whole.
            qvh::detail::KeepSpreadRecording(db, spread, fItemWord, nullptr, nullptr);
            return nullptr;
        }
        index->lastBefore = before;
        index->lastAfter = after;
        index->lastPlaced.clear();
        for (const Drawn& d : drawn) index->lastPlaced.push_back(d.graphic);
        qvh::detail::KeepSpreadRecording(db, spread, fItemWord, after, index);
        return after;
    }

    // What item `slot` draws now, as the graphic to take its old one's
    // place (counted; an empty group when it draws nothing now).
    TYVObjectPtr DrawSlotAgain(IGraphicsContext* context, IDataBase* db, uint32 flags, SpreadIndex& index,
                               int32_t slot, bool* failed) {
        SpreadIndex::Slot& s = index.slots[static_cast<size_t>(slot)];
        TYVObjectPtr scratch = fProcs->newGroup(nullptr);
        if (!scratch) {
            *failed = true;
            return nullptr;
        }
        // The port records into the scratch group under the item's state;
        // the recording in progress (empty) is set aside meanwhile.
        const RecState saved = fState;
        auto savedStack = std::move(fSaved);
        fSaved.clear();
        fState = RecState{};
        fState.matrix = s.matrix;
        fState.clipped = s.clipped;
        fState.clipBounds = s.clipBounds;
        fState.group = scratch;
        Again again;
        again.scratch = scratch;
        fAgain = &again;
        const bool ok = qvh::gfx::detail::DrawLayerItem(context, db, s.item, flags);
        fAgain = nullptr;
        fState = saved;
        fSaved = std::move(savedStack);
        fPath.Clear();
        using qvh::gfx::detail::LayerItemDrawn;
        const int32_t count = fProcs->childCount(scratch);
        if (!ok || again.drawn == LayerItemDrawn::kNotKept || count > 1 ||
            (again.drawn == LayerItemDrawn::kPlaced) != (count == 1)) {
            ReleaseImagingObject(scratch);
            *failed = true;
            return nullptr;
        }
        index.RemoveReaders(slot);
        // An item left out now still answers for what decided it, so that
        // it is drawn again when that changes.
        s.reads = again.reads;
        index.AddReaders(slot);
        if (count == 1 && again.placed) {
            RetainImagingObject(again.placed);
            ReleaseImagingObject(scratch);
            return again.placed;
        }
        if (count == 1) {
            ReleaseImagingObject(scratch);
            *failed = true;
            return nullptr;
        }
        fProcs->finish(scratch);
        return scratch;
    }

    // A copy of the recording with the drawn slots' graphics in place: the
    // groups on the way from the root to each are copied (deepest first, so
    // that each copy is complete when it takes its place), the rest shared.
    // The index then names the copies. Nil when the library refuses a step.
    TYVObjectPtr Splice(SpreadIndex& index, const std::vector<Drawn>& drawn) {
        std::unordered_map<int32_t, TYVObjectPtr> copies;   // counted
        std::vector<int32_t> order;
        for (const Drawn& d : drawn)
            for (int32_t g = index.slots[static_cast<size_t>(d.slot)].group; g >= 0 && !copies.count(g);
                 g = index.groups[static_cast<size_t>(g)].parent) {
                copies.emplace(g, nullptr);
                order.push_back(g);
            }
        auto depth = [&](int32_t g) {
            int32_t d = 0;
            for (; g > 0; g = index.groups[static_cast<size_t>(g)].parent) ++d;
            return d;
        };
        std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return depth(a) > depth(b); });
        bool ok = true;
        for (int32_t g : order) {
            copies[g] = fProcs->copyGroup(index.groups[static_cast<size_t>(g)].group);
            ok = ok && copies[g];
        }
        for (const Drawn& d : drawn) {
            const SpreadIndex::Slot& slot = index.slots[static_cast<size_t>(d.slot)];
            ok = ok && fProcs->replace(copies[slot.group], slot.index, d.graphic);
        }
        for (int32_t g : order) {
            const SpreadIndex::Place& place = index.groups[static_cast<size_t>(g)];
            if (place.parent >= 0) ok = ok && fProcs->replace(copies[place.parent], place.index, copies[g]);
        }
        TYVObjectPtr root = ok ? copies[0] : nullptr;
        if (root) {
            fProcs->finish(root);
            RetainImagingObject(root);
            for (int32_t g : order) index.groups[static_cast<size_t>(g)].group = copies[g];
        }
        for (auto& [g, copy] : copies) ReleaseImagingObject(copy);
        return root;
    }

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
            if (TYVObjectPtr clip = fProcs->clipGroup(fState.group, &path, &m, 0)) {
                NoteGroup(clip, fState.group);
                fState.group = clip;
            }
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
    // The index of the recording being made, while one is gathered.
    std::optional<IndexInProgress> fInProgress;
    Again* fAgain = nullptr;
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
    TYVObjectPtr RecordChangedItems(IGraphicsContext* context, const UIDRef& spread, uint32 viewDrawFlags,
                                    const ZQRect& clip) override {
        RecordingGraphicsPort* port = PortOf(fBoss);
        return port ? port->RecordChangedItems(context, spread, viewDrawFlags, clip) : nullptr;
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

bool qvh::gfx::GetRecordedAgainChanges(const UIDRef& spread, uint64_t drawOptions, TYVObjectPtr recording,
                                       TYVObjectPtr* before, std::vector<TYVObjectPtr>* placed) {
    if (!recording || !spread.GetDataBase() || !qvh::detail::IsLiveDatabase(spread.GetDataBase())) return false;
    std::shared_ptr<void> stored;
    TYVObjectPtr latest =
        qvh::detail::FindSpreadRecording(spread.GetDataBase(), spread.GetUID(), drawOptions, &stored, nullptr);
    ReleaseImagingObject(latest);
    const auto* index = static_cast<const SpreadIndex*>(stored.get());
    if (latest != recording || !index || index->lastAfter != recording) return false;
    if (before) *before = index->lastBefore;
    if (placed) *placed = index->lastPlaced;
    return true;
}

qvh::gfx::detail::RecordingSink* qvh::gfx::detail::RecordingSink::Of(IGraphicsPort* port) {
    return dynamic_cast<RecordingGraphicsPort*>(port);
}

void qvh::test::SetRecordingProcs(const qvh::imaging::RecordingProcs* procs) { gTestProcs = procs; }
