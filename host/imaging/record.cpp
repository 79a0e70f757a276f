// Recording drawings into graphic trees: the exported functions of
// imaging_record.h. Every function checks all of its input before changing
// anything, so a refused call leaves the tree as it was.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "graphics_internal.h"
#include "qvimaging_api.h"
#include "runtime/assert.h"

namespace qvi {
namespace {

// Pixel data larger than this is refused rather than copied.
constexpr int64_t kMaxImageBytes = int64_t(1) << 30;

bool Finite(double v) { return std::isfinite(v); }

// A nil matrix is the identity.
bool ReadMatrix(const char* where, const QVImagingMatrix* in, Matrix* out) {
    if (!in) {
        *out = Matrix{};
        return true;
    }
    // Nothing is written to `out` until all six numbers pass. Being finite is the one condition
    // tested here; a matrix that cannot be inverted gets through.
    if (!(Finite(in->a) && Finite(in->b) && Finite(in->c) && Finite(in->d) && Finite(in->tx) && Finite(in->ty))) {
        QV_ASSERT_FAIL("%s: a non-finite matrix is refused", where);
        return false;
    }
    *out = {in->a, in->b, in->c, in->d, in->tx, in->ty};
    return true;
}

// Works in passes: counts and pointers, then the coordinates the segments call for, then the
// coordinates' values, and last the copy. `out` is written after all of them, so a refused path
// leaves it empty as the caller made it.
bool ReadPath(const char* where, const QVImagingPath* in, PathData* out) {
    if (!in) {
        QV_ASSERT_FAIL("%s: nil path", where);
        return false;
    }
    // A nil array is accepted when its count is 0, so a path without segments is valid and reads
    // as two empty vectors.
    if (in->opCount < 0 || in->coordCount < 0 || (in->opCount > 0 && !in->ops) ||
        (in->coordCount > 0 && !in->coords)) {
        QV_ASSERT_FAIL("%s: a path with negative counts or nil arrays is refused", where);
        return false;
    }
    // Held in 64 bits because a 32-bit `opCount` at six coordinates a segment passes what 32 bits
    // hold. Segments 0, 1, 2, 3 need 2 + 2 + 6 + 0 = 10 coordinates.
    int64_t needed = 0;
    for (int32_t i = 0; i < in->opCount; ++i) {
        switch (in->ops[i]) {
        case 0:
        case 1: needed += 2; break;
        case 2: needed += 6; break;
        case 3: break;
        default: QV_ASSERT_FAIL("%s: unknown path segment %d", where, int(in->ops[i])); return false;
        }
    }
    // The count must match exactly, not just be large enough, so that walking the segments uses up
    // the coordinates with none missing and none left over.
    if (needed != in->coordCount) {
        QV_ASSERT_FAIL("%s: the path's segments need %lld coordinates, not %d", where, static_cast<long long>(needed),
                       int(in->coordCount));
        return false;
    }
    for (int32_t i = 0; i < in->coordCount; ++i) {
        if (!Finite(in->coords[i])) {
            QV_ASSERT_FAIL("%s: a path with non-finite coordinates is refused", where);
            return false;
        }
    }
    out->ops.assign(in->ops, in->ops + in->opCount);
    out->coords.assign(in->coords, in->coords + in->coordCount);
    return true;
}

// Writes straight into the leaf, after the checks. Components are not clamped: a value below 0 or
// above 1 is stored as given.
bool ReadColor(const char* where, const QVImagingColor* in, Leaf& leaf) {
    if (!in) {
        QV_ASSERT_FAIL("%s: nil colour", where);
        return false;
    }
    if (!(Finite(in->red) && Finite(in->green) && Finite(in->blue) && Finite(in->alpha))) {
        QV_ASSERT_FAIL("%s: a non-finite colour is refused", where);
        return false;
    }
    leaf.red = in->red, leaf.green = in->green, leaf.blue = in->blue, leaf.alpha = in->alpha;
    return true;
}

// The group to record into: live, and open.
Group* OpenGroup(const char* where, TYVObjectPtr handle) {
    // The answer is a borrowed pointer; no count is added, so the caller's handle must stay alive
    // through the call.
    Group* group = GroupOf(handle, true);
    if (!group) {
        QV_ASSERT_FAIL("%s: %p is not a graphic group", where, static_cast<void*>(handle));
        return nullptr;
    }
    if (group->finalised) {
        QV_ASSERT_FAIL("%s: the group is finalised", where);
        return nullptr;
    }
    return group;
}

// Appends a leaf whose contents are set, with its bounds; the group takes
// the leaf's only count.
int32_t AppendLeaf(Group& group, Leaf* leaf) {
    // The bounds come from the leaf's contents, so path, matrix, stroke, image or glyphs must be
    // complete before this point.
    leaf->bounds = LeafBoundsInGroup(*leaf);
    const bool appended = AppendChild(group, *leaf);
    // This drops the count the leaf was created with. After a successful append the group's own
    // count keeps the leaf; after a refused one this destroys it, so callers must not use the leaf
    // afterwards.
    Release(leaf);
    return appended ? 1 : 0;
}

// The deleter is `Release`, not `delete`, because leaves are counted objects. A recording function
// can therefore return at a failed check and the half-filled leaf goes away by itself. The pointer
// is nil when memory runs out, which callers test before filling it.
std::unique_ptr<Leaf, void (*)(Leaf*)> NewLeaf(LeafKind kind) {
    auto* leaf = new (std::nothrow) Leaf;
    if (leaf) leaf->leafKind = kind;
    return {leaf, [](Leaf* l) {
                if (l) Release(l);
            }};
}

// A new group appended to `parent`, the parent's count alone keeping it.
Group* AppendNewGroup(Group& parent, Group* group) {
    // As with leaves, the creation count is dropped whatever the outcome. The pointer returned is
    // thus borrowed from the parent, and after a refusal the group is gone and nil is answered.
    const bool appended = AppendChild(parent, *group);
    Release(group);
    return appended ? group : nullptr;
}

// Uses capacity rather than size, to count the memory the vectors hold and not just the part in
// use.
int64_t PathBytes(const PathData& path) {
    return static_cast<int64_t>(path.ops.capacity() * sizeof(uint8_t) + path.coords.capacity() * sizeof(double));
}

// Walks the tree with its own stack, so a deeply nested tree does not use up the call stack.
// Leaves and groups are counted at each place they are reached, but pixel data once: two leaves on
// one 100 x 50 image add two `Leaf` sizes and a single block of 20000 pixel bytes.
int64_t CountBytes(const Group& root) {
    int64_t bytes = sizeof(Group) + PathBytes(root.clipPath);
    std::vector<const ImagePixels*> images;
    std::vector<const Group*> pending{&root};
    while (!pending.empty()) {
        const Group* group = pending.back();
        pending.pop_back();
        bytes += static_cast<int64_t>(group->children.size() * sizeof(Graphic*));
        for (const Graphic* child : group->children) {
            if (!child) continue;
            if (child->kind == GraphicKind::kGroup) {
                const auto* g = static_cast<const Group*>(child);
                bytes += sizeof(Group) + PathBytes(g->clipPath);
                pending.push_back(g);
            } else if (child->kind == GraphicKind::kLeaf) {
                const auto* leaf = static_cast<const Leaf*>(child);
                bytes += sizeof(Leaf) + PathBytes(leaf->path) +
                         static_cast<int64_t>(leaf->stroke.dashes.capacity() * sizeof(double));
                // Only gathered here; the bytes are added after the walk, when duplicates can be
                // removed.
                if (leaf->image) images.push_back(leaf->image.get());
                if (leaf->glyphs)
                    bytes += static_cast<int64_t>(sizeof(GlyphRun) + leaf->glyphs->glyphs.capacity() * sizeof(cairo_glyph_t));
            } else {
                bytes += sizeof(Metadata);
            }
        }
    }
    // `std::unique` removes neighbouring duplicates only, so the pointers are sorted first to
    // bring equal ones together.
    std::sort(images.begin(), images.end());
    images.erase(std::unique(images.begin(), images.end()), images.end());
    for (const ImagePixels* image : images) bytes += static_cast<int64_t>(image->bytes.capacity());
    return bytes;
}

// Counts leaves by place, not by object: a leaf reachable along two ways counts twice. Groups and
// metadata add nothing themselves, so two leaves beside a group of three give 5.
int64_t CountLeaves(const Group& root) {
    int64_t count = 0;
    std::vector<const Group*> pending{&root};
    while (!pending.empty()) {
        const Group* group = pending.back();
        pending.pop_back();
        for (const Graphic* child : group->children) {
            if (child->kind == GraphicKind::kLeaf) ++count;
            if (child->kind == GraphicKind::kGroup) pending.push_back(static_cast<const Group*>(child));
        }
    }
    return count;
}

} // namespace
} // namespace qvi

using namespace qvi;

extern "C" {

// The caller owns the one count of the new group. The matrix is read before allocating, so a
// refusal has nothing to free.
TYVObjectPtr QVImaging_RecordNewGroup(const QVImagingMatrix* matrix) {
    Matrix m;
    if (!ReadMatrix("QVImaging_RecordNewGroup", matrix, &m)) return nullptr;
    auto* group = new (std::nothrow) Group;
    if (!group) return nullptr;
    group->matrix = m;
    return HandleOf(group);
}

// The handle returned is borrowed: the parent's count alone keeps the clip group alive, and the
// caller must not release it. `pathToGroup` places the clip path and nothing else; the new group's
// own matrix stays at its default.
TYVObjectPtr QVImaging_RecordClipGroup(TYVObjectPtr parent, const QVImagingPath* path,
                                       const QVImagingMatrix* pathToGroup, int32_t evenOdd) {
    const char* where = "QVImaging_RecordClipGroup";
    Group* into = OpenGroup(where, parent);
    PathData clip;
    Matrix m;
    if (!into || !ReadPath(where, path, &clip) || !ReadMatrix(where, pathToGroup, &m)) return nullptr;
    auto* group = new (std::nothrow) Group;
    if (!group) return nullptr;
    group->groupKind = GroupKind::kClip;
    // The path was read into a local first, so the group is allocated only once all input has
    // passed.
    group->clipPath = std::move(clip);
    group->clipMatrix = m;
    group->clipEvenOdd = evenOdd != 0;
    return HandleOf(AppendNewGroup(*into, group));
}

int32_t QVImaging_RecordFill(TYVObjectPtr group, const QVImagingPath* path, const QVImagingMatrix* userToGroup,
                             const QVImagingColor* color, int32_t evenOdd) {
    const char* where = "QVImaging_RecordFill";
    Group* into = OpenGroup(where, group);
    auto leaf = NewLeaf(LeafKind::kFill);
    // The order matters: `into` and `leaf` are tested first because the reads after them write
    // through `leaf`. The chain stops at the first failure, and the leaf is let go on return.
    if (!into || !leaf || !ReadPath(where, path, &leaf->path) || !ReadMatrix(where, userToGroup, &leaf->matrix) ||
        !ReadColor(where, color, *leaf))
        return 0;
    leaf->evenOdd = evenOdd != 0;
    // `release()` hands over the pointer without dropping its count, since `AppendLeaf` drops it.
    // Passing `get()` instead would let the same count go twice.
    return AppendLeaf(*into, leaf.release());
}

int32_t QVImaging_RecordStroke(TYVObjectPtr group, const QVImagingPath* path, const QVImagingMatrix* userToGroup,
                               const QVImagingColor* color, const QVImagingStroke* stroke) {
    const char* where = "QVImaging_RecordStroke";
    Group* into = OpenGroup(where, group);
    auto leaf = NewLeaf(LeafKind::kStroke);
    if (!into || !leaf || !ReadPath(where, path, &leaf->path) || !ReadMatrix(where, userToGroup, &leaf->matrix) ||
        !ReadColor(where, color, *leaf))
        return 0;
    if (!stroke) {
        QV_ASSERT_FAIL("%s: nil stroke", where);
        return 0;
    }
    // A width of 0 is accepted. `dashPhase` need only be finite and may be negative, unlike the
    // dash lengths checked below.
    if (!Finite(stroke->width) || stroke->width < 0 || !Finite(stroke->dashPhase) || stroke->dashCount < 0 ||
        (stroke->dashCount > 0 && !stroke->dashes)) {
        QV_ASSERT_FAIL("%s: a negative or non-finite width or dash is refused", where);
        return 0;
    }
    // The lengths are checked before the copy, and the leaf has not reached the group yet, so one
    // bad length refuses the whole stroke without a trace in the tree.
    for (int32_t i = 0; i < stroke->dashCount; ++i) {
        if (!Finite(stroke->dashes[i]) || stroke->dashes[i] < 0) {
            QV_ASSERT_FAIL("%s: a negative or non-finite dash length is refused", where);
            return 0;
        }
    }
    leaf->stroke.width = stroke->width;
    if (stroke->dashCount > 0) leaf->stroke.dashes.assign(stroke->dashes, stroke->dashes + stroke->dashCount);
    leaf->stroke.dashPhase = stroke->dashPhase;
    return AppendLeaf(*into, leaf.release());
}

// Takes four bytes a pixel and copies them, so the caller may reuse or free `pixels` once this
// returns.
int32_t QVImaging_RecordImage(TYVObjectPtr group, const void* pixels, int32_t width, int32_t height, int32_t rowBytes,
                              const QVImagingMatrix* imageToGroup, double alpha) {
    const char* where = "QVImaging_RecordImage";
    Group* into = OpenGroup(where, group);
    auto leaf = NewLeaf(LeafKind::kImage);
    if (!into || !leaf || !ReadMatrix(where, imageToGroup, &leaf->matrix)) return 0;
    // The row test also guards the arithmetic: since `rowBytes` is a 32-bit value, passing it
    // means `width * 4` fits in 32 bits, so the product with `height` fits in 64. The limit
    // applies to the packed size, without row padding: 16384 x 16384 is exactly the limit and
    // passes, 16385 x 16384 is refused.
    if (!pixels || width <= 0 || height <= 0 || rowBytes < int64_t(width) * 4 ||
        int64_t(width) * 4 * height > kMaxImageBytes) {
        QV_ASSERT_FAIL("%s: nil pixels, an empty or oversized image or too few row bytes (%d x %d, %d)", where,
                       int(width), int(height), int(rowBytes));
        return 0;
    }
    if (!Finite(alpha)) {
        QV_ASSERT_FAIL("%s: a non-finite alpha is refused", where);
        return 0;
    }
    auto image = std::make_shared<ImagePixels>();
    image->width = width, image->height = height, image->rowBytes = width * 4;
    image->bytes.resize(size_t(image->rowBytes) * size_t(height));
    // Rows are copied one at a time to leave out the source's padding. With `width` 3 and
    // `rowBytes` 16, source rows start at 0, 16, 32 and packed rows at 0, 12, 24. Padding is not
    // read, so the last source row may end at its pixels.
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(image->bytes.data() + size_t(y) * size_t(image->rowBytes),
                    static_cast<const uint8_t*>(pixels) + size_t(y) * size_t(rowBytes), size_t(image->rowBytes));
    leaf->image = std::move(image);
    leaf->alpha = alpha;
    return AppendLeaf(*into, leaf.release());
}

int32_t QVImaging_RecordHairline(TYVObjectPtr group, const QVImagingPath* path, const QVImagingMatrix* userToGroup,
                                 const QVImagingColor* color) {
    const char* where = "QVImaging_RecordHairline";
    Group* into = OpenGroup(where, group);
    auto leaf = NewLeaf(LeafKind::kHairline);
    if (!into || !leaf || !ReadPath(where, path, &leaf->path) || !ReadMatrix(where, userToGroup, &leaf->matrix) ||
        !ReadColor(where, color, *leaf))
        return 0;
    return AppendLeaf(*into, leaf.release());
}

int32_t QVImaging_RecordHairlineFrame(TYVObjectPtr group, const double rect[4], const QVImagingMatrix* userToGroup,
                                      const QVImagingColor* color) {
    const char* where = "QVImaging_RecordHairlineFrame";
    Group* into = OpenGroup(where, group);
    auto leaf = NewLeaf(LeafKind::kHairlineFrame);
    if (!into || !leaf || !ReadMatrix(where, userToGroup, &leaf->matrix) || !ReadColor(where, color, *leaf)) return 0;
    if (!rect || !(Finite(rect[0]) && Finite(rect[1]) && Finite(rect[2]) && Finite(rect[3]))) {
        QV_ASSERT_FAIL("%s: a nil or non-finite rectangle is refused", where);
        return 0;
    }
    // The size is that of `leaf->frame`, because `rect` is a pointer here and its `sizeof` would
    // be a pointer's. The four numbers keep the caller's order; they are not sorted.
    std::memcpy(leaf->frame, rect, sizeof leaf->frame);
    return AppendLeaf(*into, leaf.release());
}

int32_t QVImaging_RecordGuide(TYVObjectPtr group, double x0, double y0, double x1, double y1,
                              const QVImagingMatrix* userToGroup, const QVImagingColor* color) {
    const char* where = "QVImaging_RecordGuide";
    Group* into = OpenGroup(where, group);
    auto leaf = NewLeaf(LeafKind::kGuide);
    if (!into || !leaf || !ReadMatrix(where, userToGroup, &leaf->matrix) || !ReadColor(where, color, *leaf)) return 0;
    if (!(Finite(x0) && Finite(y0) && Finite(x1) && Finite(y1))) {
        QV_ASSERT_FAIL("%s: a non-finite segment is refused", where);
        return 0;
    }
    // The ends are stored in user space as x0, y0, x1, y1; `leaf->matrix` carries them into the
    // group. Equal ends are accepted.
    leaf->guide[0] = x0, leaf->guide[1] = y0, leaf->guide[2] = x1, leaf->guide[3] = y1;
    return AppendLeaf(*into, leaf.release());
}

int32_t QVImaging_RecordGlyphs(TYVObjectPtr group, void* face, double size, const QVImagingGlyph* glyphs,
                               int32_t count, const double ink[4], const QVImagingMatrix* userToGroup,
                               const QVImagingColor* color) {
    const char* where = "QVImaging_RecordGlyphs";
    Group* into = OpenGroup(where, group);
    auto leaf = NewLeaf(LeafKind::kGlyphs);
    if (!into || !leaf || !ReadMatrix(where, userToGroup, &leaf->matrix) || !ReadColor(where, color, *leaf)) return 0;
    // The cast cannot be verified, so `face` must really be a cairo font face; the status test
    // after it catches nil and faces in an error state.
    auto* fontFace = static_cast<cairo_font_face_t*>(face);
    if (!fontFace || cairo_font_face_status(fontFace) != CAIRO_STATUS_SUCCESS || !Finite(size) || size <= 0 ||
        count < 0 || (count > 0 && !glyphs) || !ink ||
        !(Finite(ink[0]) && Finite(ink[1]) && Finite(ink[2]) && Finite(ink[3]))) {
        QV_ASSERT_FAIL("%s: no usable face, a size that is not positive, or bad glyphs are refused", where);
        return 0;
    }
    auto run = std::make_shared<GlyphRun>();
    // The run takes its own reference on the face, so the caller may drop its reference after the
    // call.
    run->face = cairo_font_face_reference(fontFace);
    run->size = size;
    run->ink = {ink[0], ink[1], ink[2], ink[3]};
    run->glyphs.reserve(static_cast<size_t>(count));
    // Checking and copying share one loop because the run is still private: a bad glyph halfway
    // through discards the run, and the group is unchanged. A count of 0 skips the loop and
    // records an empty run.
    for (int32_t i = 0; i < count; ++i) {
        if (!(Finite(glyphs[i].x) && Finite(glyphs[i].y))) {
            QV_ASSERT_FAIL("%s: a glyph at a non-finite place is refused", where);
            return 0;
        }
        run->glyphs.push_back({glyphs[i].index, glyphs[i].x, glyphs[i].y});
    }
    leaf->glyphs = std::move(run);
    return AppendLeaf(*into, leaf.release());
}

int32_t QVImaging_RecordGreekable(TYVObjectPtr parent, double textSize, const QVImagingMatrix* userToGroup,
                                  TYVObjectPtr* text, TYVObjectPtr* greek) {
    const char* where = "QVImaging_RecordGreekable";
    // Cleared before any check, so a caller that ignores the result finds nil rather than a stale
    // handle after a refusal.
    if (text) *text = nullptr;
    if (greek) *greek = nullptr;
    Group* into = OpenGroup(where, parent);
    Matrix m;
    if (!into || !ReadMatrix(where, userToGroup, &m)) return 0;
    if (!text || !greek || !Finite(textSize) || textSize < 0) {
        QV_ASSERT_FAIL("%s: nil outputs or a negative or non-finite text size are refused", where);
        return 0;
    }
    auto* group = new (std::nothrow) Group;
    auto* textGroup = new (std::nothrow) Group;
    auto* greekGroup = new (std::nothrow) Group;
    if (!group || !textGroup || !greekGroup) {
        Release(group), Release(textGroup), Release(greekGroup);
        return 0;
    }
    group->groupKind = GroupKind::kGreekable;
    group->textSize = textSize;
    group->textMatrix = m;
    AppendNewGroup(*group, textGroup);
    AppendNewGroup(*group, greekGroup);
    // The outer group joins the parent last, with both halves already in it. If the parent refuses
    // it, dropping its count takes the whole piece away, and the outputs are still nil.
    if (!AppendNewGroup(*into, group)) return 0;
    *text = HandleOf(textGroup);
    *greek = HandleOf(greekGroup);
    return 1;
}

// Uses `GroupOf` rather than `OpenGroup`, so a group that is already finalised is not refused here
// and answers 1.
int32_t QVImaging_RecordFinish(TYVObjectPtr group) {
    Group* g = GroupOf(group, true);
    if (!g) {
        QV_ASSERT_FAIL("QVImaging_RecordFinish: %p is not a graphic group", static_cast<void*>(group));
        return 0;
    }
    Finalise(*g);
    return 1;
}

int32_t QVImaging_RecordAppend(TYVObjectPtr group, TYVObjectPtr graphic) {
    Group* g = GroupOf(group, true);
    Graphic* child = GraphicOf(graphic, true);
    if (!g || !child) {
        QV_ASSERT_FAIL("QVImaging_RecordAppend: %p into %p: not a graphic into a graphic group",
                       static_cast<void*>(graphic), static_cast<void*>(group));
        return 0;
    }
    // No `Release` follows, unlike in `AppendLeaf`: the graphic belongs to the caller, whose count
    // is left alone. Whether the append is allowed is for `AppendChild` to decide, and its refusal
    // becomes 0.
    return AppendChild(*g, *child) ? 1 : 0;
}

// An empty group and a handle that is no group both answer 0; only the second is reported.
int32_t QVImaging_RecordChildCount(TYVObjectPtr group) {
    Group* g = GroupOf(group, true);
    if (!g) {
        QV_ASSERT_FAIL("QVImaging_RecordChildCount: %p is not a graphic group", static_cast<void*>(group));
        return 0;
    }
    return static_cast<int32_t>(g->children.size());
}

// The caller owns the copy's one count. `finalised` is not carried over, so the copy of a finished
// group is open for recording, which is how a finished tree can be changed without touching the
// original.
TYVObjectPtr QVImaging_RecordCopyGroup(TYVObjectPtr group) {
    const Group* from = GroupOf(group, true);
    if (!from) {
        QV_ASSERT_FAIL("QVImaging_RecordCopyGroup: %p is not a graphic group", static_cast<void*>(group));
        return nullptr;
    }
    auto* copy = new (std::nothrow) Group;
    if (!copy) return nullptr;
    copy->groupKind = from->groupKind;
    copy->matrix = from->matrix;
    copy->clipPath = from->clipPath;
    copy->clipMatrix = from->clipMatrix;
    copy->clipEvenOdd = from->clipEvenOdd;
    copy->textSize = from->textSize;
    copy->textMatrix = from->textMatrix;
    copy->bounds = from->bounds;
    copy->namedDict = from->namedDict;
    // Both groups now hold the dictionary's handle, so the copy needs a count of its own.
    if (copy->namedDict) AddRef(ObjectFromHandle(copy->namedDict));
    // The children are shared, each with a count more; they keep the parent
    // they had (the copy's growth is its own, see QVImaging_RecordReplace).
    copy->children = from->children;
    copy->grid = from->grid;
    // Goes with the grid: `moved` records, by child index, the boxes of children replaced while
    // the grid was kept. The copy's children have the same indexes, so the entries hold for it
    // too.
    copy->moved = from->moved;
    return HandleOf(copy);
}

int32_t QVImaging_RecordReplace(TYVObjectPtr group, int32_t index, TYVObjectPtr graphic) {
    const char* where = "QVImaging_RecordReplace";
    Group* g = OpenGroup(where, group);
    Graphic* child = GraphicOf(graphic, true);
    if (!g || !child) {
        if (g) QV_ASSERT_FAIL("%s: %p is not a graphic", where, static_cast<void*>(graphic));
        return 0;
    }
    if (index < 0 || static_cast<size_t>(index) >= g->children.size()) {
        QV_ASSERT_FAIL("%s: no child %d in a group of %zu", where, int(index), g->children.size());
        return 0;
    }
    Graphic* old = g->children[static_cast<size_t>(index)];
    // Putting a child in its own place succeeds with nothing changed.
    if (old == child) return 1;
    // Measured now because the old child may be destroyed when it is replaced below, and its box
    // decides how the bounds are updated.
    const Box oldBox = BoxInParent(*old);
    // A group inside itself would make walks such as `CountLeaves` run forever, and its counts
    // could not reach 0.
    if (child->kind == GraphicKind::kGroup && ContainsGroup(*child, *g)) {
        QV_ASSERT_FAIL("%s: a graphic that holds the group is refused", where);
        return 0;
    }
    const Box before = g->bounds;
    // Counted before the old child is let go: the new child may be held by nothing but the old
    // one's subtree, and would otherwise die with it.
    AddRef(child);
    child->everAppended = true;
    // The old child may live on in a copy of the group, so its pointer back to this group is
    // cleared, while it is certain to exist. A parent that is some other group is left alone.
    if (old->parent == g) old->parent = nullptr;
    g->children.Set(static_cast<size_t>(index), child);   // lets the old one go
    // The grid is not rebuilt; the new box is noted beside it. An index has one entry at most:
    // replacing child 5 twice updates the first entry instead of adding a second.
    if (g->grid) {
        const Box box = BoxInParent(*child);
        auto at = std::find_if(g->moved.begin(), g->moved.end(), [&](const MovedChild& m) { return m.index == index; });
        if (at != g->moved.end()) at->box = box;
        else g->moved.push_back({index, box});
    }
    // A graphic shared between groups keeps the first parent it was given.
    if (!child->parent) child->parent = g;
    // The bounds stay the union of the children's: a child that lay strictly
    // inside them leaves every edge to others, so the new child's box is
    // added; one on an edge may have held it out, so all are gathered again.
    const bool inside = !IsNothing(before) && !IsNothing(oldBox) && oldBox.left > before.left &&
                        oldBox.top > before.top && oldBox.right < before.right && oldBox.bottom < before.bottom;
    // An old child with no box added nothing to the bounds, so it too leaves them valid. With
    // bounds 0, 0, 100, 100, an old box 10, 10, 20, 20 is strictly inside and the new box is just
    // added; an old box 0, 10, 20, 20 touches the left edge and forces the full recomputation.
    const bool gone = IsNothing(oldBox);
    if ((inside || gone)) g->bounds = UnionLimited(*g, before, BoxInParent(*child));
    else RecomputeBounds(*g);
    return 1;
}

int64_t QVImaging_RecordLeafCount(TYVObjectPtr group) {
    Group* g = GroupOf(group, true);
    if (!g) {
        QV_ASSERT_FAIL("QVImaging_RecordLeafCount: %p is not a graphic group", static_cast<void*>(group));
        return 0;
    }
    return CountLeaves(*g);
}

int64_t QVImaging_RecordBytes(TYVObjectPtr group) {
    Group* g = GroupOf(group, true);
    if (!g) {
        QV_ASSERT_FAIL("QVImaging_RecordBytes: %p is not a graphic group", static_cast<void*>(group));
        return 0;
    }
    return CountBytes(*g);
}

} // extern "C"
