// The graphic tree: graphics, their counts and lifetimes, appending children
// and keeping the groups' bounds up to date as they grow.
#include "graphics.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

#include "atoms.h"
#include "child_grid.h"
#include "graphics_internal.h"
#include "procs.h"
#include "runtime/assert.h"

namespace qvi {
namespace {

const ClassInfo kLeafClass{"ZEBGraphicLeaf", {}};
const ClassInfo kGroupClass{"ZEBGraphicGroup", {}};
const ClassInfo kMetadataClass{"ZEBGraphicMetadata", {}};

// The shared-buffer procedures, reached as any client reaches them: the
// buffers' layout is their file's own.
void* BufferData(TYVSharedBufferPtr buffer) {
    static const auto proc = reinterpret_cast<TYVSharedBuffGetBufferProc>(
        ProcAddressAt(ProcIndex("TYVSharedBuffInterface", "TYVSharedBuffGetBufferProc")));
    return proc(buffer);
}

size_t BufferSize(TYVSharedBufferPtr buffer) {
    static const auto proc = reinterpret_cast<TYVSharedBuffGetSizeProc>(
        ProcAddressAt(ProcIndex("TYVSharedBuffInterface", "TYVSharedBuffGetSizeProc")));
    return proc(buffer);
}

Box Union(const Box& a, const Box& b) {
    if (IsNothing(a)) return b;
    if (IsNothing(b)) return a;
    return {std::fmin(a.left, b.left), std::fmin(a.top, b.top), std::fmax(a.right, b.right),
            std::fmax(a.bottom, b.bottom)};
}

Box Intersection(const Box& a, const Box& b) {
    if (IsNothing(a) || IsNothing(b)) return NothingBox();
    const Box out{std::fmax(a.left, b.left), std::fmax(a.top, b.top), std::fmin(a.right, b.right),
                  std::fmin(a.bottom, b.bottom)};
    return IsNothing(out) ? NothingBox() : out;
}

// What a group's children give it once gathered: a clip group paints no
// more than its clip.
Box Limited(const Group& group, const Box& box) {
    if (group.groupKind != GroupKind::kClip) return box;
    return Intersection(box, MapBox(group.clipMatrix, PathBox(group.clipPath)));
}

// Whether `target` is `root` or a group under it.
bool Contains(const Graphic& root, const Group& target) {
    if (root.kind != GraphicKind::kGroup) return false;
    std::vector<const Group*> pending{static_cast<const Group*>(&root)};
    while (!pending.empty()) {
        const Group* g = pending.back();
        pending.pop_back();
        if (g == &target) return true;
        for (const Graphic* child : g->children)
            if (child->kind == GraphicKind::kGroup) pending.push_back(static_cast<const Group*>(child));
    }
    return false;
}

// Grows the groups above `group` by what it paints now, up to the root.
void GrowAncestors(Group& group) {
    Group* child = &group;
    for (Group* parent = group.parent; parent; child = parent, parent = parent->parent)
        parent->bounds = Limited(*parent, Union(parent->bounds, BoxInParent(*child)));
}

bool IsGraphicClass(const ClassInfo* info) {
    return info == &kLeafClass || info == &kGroupClass || info == &kMetadataClass;
}

// The object behind `handle` when its class is `info` (or any graphic's for
// nil `info`).
template <class T>
T* Checked(TYVObjectPtr handle, const ClassInfo* info, bool quiet, const char* what) {
    if (!handle) {
        if (!quiet) QV_ASSERT_FAIL("imaging: nil is not a %s", what);
        return nullptr;
    }
    auto* object = reinterpret_cast<Object*>(handle);
    if (object->magic != Object::kMagic) {
        if (!quiet) QV_ASSERT_FAIL("imaging: %p is not a live library object", static_cast<void*>(handle));
        return nullptr;
    }
    const ClassInfo* c = object->primary.classInfo;
    if (info ? c == info : IsGraphicClass(c)) return static_cast<T*>(object);
    if (!quiet) QV_ASSERT_FAIL("imaging: %p is not a %s", static_cast<void*>(handle), what);
    return nullptr;
}

} // namespace

Box NothingBox() { return {INFINITY, INFINITY, -INFINITY, -INFINITY}; }

bool IsNothing(const Box& box) { return !(box.right >= box.left && box.bottom >= box.top); }

Box PathBox(const PathData& path) {
    Box box = NothingBox();
    for (size_t i = 0; i + 1 < path.coords.size(); i += 2) {
        const double x = path.coords[i], y = path.coords[i + 1];
        box.left = std::fmin(box.left, x), box.right = std::fmax(box.right, x);
        box.top = std::fmin(box.top, y), box.bottom = std::fmax(box.bottom, y);
    }
    return box;
}

Box BoxInParent(const Graphic& graphic) {
    switch (graphic.kind) {
    case GraphicKind::kLeaf: return static_cast<const Leaf&>(graphic).bounds;
    case GraphicKind::kGroup: {
        const auto& group = static_cast<const Group&>(graphic);
        return MapBox(group.matrix, group.bounds);
    }
    case GraphicKind::kMetadata: break;
    }
    return NothingBox();
}

Box UnionLimited(const Group& group, const Box& bounds, const Box& box) { return Limited(group, Union(bounds, box)); }

bool ContainsGroup(const Graphic& root, const Group& target) {
    return &root == &target || (target.everAppended && Contains(root, target));
}

void RecomputeBounds(Group& group) {
    Box box = NothingBox();
    for (const Graphic* child : group.children) box = Union(box, BoxInParent(*child));
    group.bounds = Limited(group, box);
}

void BoundsChanged(Group& group) {
    for (Group* parent = group.parent; parent; parent = parent->parent) RecomputeBounds(*parent);
}

void AppendPath(cairo_t* cr, const PathData& path) {
    size_t c = 0;
    for (uint8_t op : path.ops) {
        const double* p = path.coords.data() + c;
        switch (op) {
        case 0: cairo_move_to(cr, p[0], p[1]), c += 2; break;
        case 1: cairo_line_to(cr, p[0], p[1]), c += 2; break;
        case 2: cairo_curve_to(cr, p[0], p[1], p[2], p[3], p[4], p[5]), c += 6; break;
        default: cairo_close_path(cr); break;
        }
    }
}

Box StrokeBox(const PathData& path, double width) {
    const Box pathBox = PathBox(path);
    if (IsNothing(pathBox) || !(width > 0)) return pathBox;
    // Cairo works in 24.8 fixed point: far out, ask for a generous box
    // instead (no join reaches further than half the miter limit, 10, times
    // the width).
    const double far = 1e6;
    if (std::fabs(pathBox.left) > far || std::fabs(pathBox.right) > far || std::fabs(pathBox.top) > far ||
        std::fabs(pathBox.bottom) > far || width > far) {
        const double grow = 5 * width;
        return {pathBox.left - grow, pathBox.top - grow, pathBox.right + grow, pathBox.bottom + grow};
    }
    // A scratch context per thread, stroking with the line settings of the
    // host's ports (cairo's defaults: butt caps, miter joins, limit 10). The
    // pen is round in user space, so the user-space extents, mapped, hold
    // everything the stroke paints under any matrix. Dashes only paint less.
    struct Scratch {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* cr = cairo_create(surface);
        ~Scratch() {
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
        }
    };
    thread_local Scratch scratch;
    cairo_t* cr = scratch.cr;
    cairo_new_path(cr);
    cairo_identity_matrix(cr);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, 10.0);
    cairo_set_dash(cr, nullptr, 0, 0);
    AppendPath(cr, path);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cairo_stroke_extents(cr, &x0, &y0, &x1, &y1);
    cairo_new_path(cr);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS || !(x1 >= x0 && y1 >= y0)) {
        const double grow = 5 * width;
        return {pathBox.left - grow, pathBox.top - grow, pathBox.right + grow, pathBox.bottom + grow};
    }
    // A path of moves alone strokes nothing; its box still bounds it.
    if (x0 == 0 && y0 == 0 && x1 == 0 && y1 == 0) return pathBox;
    return {x0, y0, x1, y1};
}

Box LeafBoundsInGroup(const Leaf& leaf) {
    Box local = NothingBox();
    switch (leaf.leafKind) {
    case LeafKind::kFill:
    case LeafKind::kHairline: local = PathBox(leaf.path); break;
    case LeafKind::kStroke: local = StrokeBox(leaf.path, leaf.stroke.width); break;
    case LeafKind::kImage:
        if (leaf.image) local = {0, 0, double(leaf.image->width), double(leaf.image->height)};
        break;
    case LeafKind::kHairlineFrame: local = {leaf.frame[0], leaf.frame[1], leaf.frame[2], leaf.frame[3]}; break;
    case LeafKind::kGlyphs:
        if (leaf.glyphs) local = leaf.glyphs->ink;
        break;
    case LeafKind::kGuide:
        local = {std::fmin(leaf.guide[0], leaf.guide[2]), std::fmin(leaf.guide[1], leaf.guide[3]),
                 std::fmax(leaf.guide[0], leaf.guide[2]), std::fmax(leaf.guide[1], leaf.guide[3])};
        break;
    }
    return MapBox(leaf.matrix, local);
}

// --- The graphics ---

Graphic::~Graphic() { Release(ObjectFromHandle(visibility)); }

GlyphRun::~GlyphRun() {
    if (face) cairo_font_face_destroy(face);
}

Leaf::Leaf() noexcept : Graphic(kLeafClass, &DestroyAs<Leaf>, GraphicKind::kLeaf) { bounds = NothingBox(); }

Group::Group() noexcept : Graphic(kGroupClass, &DestroyAs<Group>, GraphicKind::kGroup) { bounds = NothingBox(); }

Group::~Group() {
    // A child that outlives its group must not lead its later growth here.
    // (The children of a finalised group are finalised and grow no more.)
    // The chunks let the children go.
    if (!finalised)
        for (Graphic* child : children)
            if (child->parent == this) child->parent = nullptr;
    Release(ObjectFromHandle(namedDict));
}

ChildList::Chunk::~Chunk() {
    for (Graphic* child : items) Release(child);
}

ChildList::Chunk& ChildList::OwnChunk(size_t chunk) {
    std::shared_ptr<Chunk>& at = fChunks[chunk];
    if (at.use_count() > 1) {
        auto own = std::make_shared<Chunk>();
        own->items = at->items;
        for (Graphic* child : own->items) AddRef(child);
        at = std::move(own);
    }
    at->seen = false;
    return *at;
}

void ChildList::push_back(Graphic* child) {
    if (fSize % kChunk == 0) fChunks.push_back(std::make_shared<Chunk>());
    OwnChunk(fChunks.size() - 1).items.push_back(child);
    ++fSize;
}

void ChildList::Set(size_t i, Graphic* child) {
    Chunk& chunk = OwnChunk(i / kChunk);
    Graphic*& slot = chunk.items[i % kChunk];
    Graphic* old = slot;
    slot = child;
    Release(old);
}

Metadata::Metadata() noexcept : Graphic(kMetadataClass, &DestroyAs<Metadata>, GraphicKind::kMetadata) {}

Metadata::~Metadata() {
    DeleteAtom(identity);
    Release(ObjectFromHandle(dictionary));
}

Graphic* GraphicOf(TYVObjectPtr handle, bool quiet) {
    return Checked<Graphic>(handle, nullptr, quiet, "graphic");
}
Group* GroupOf(TYVObjectPtr handle, bool quiet) { return Checked<Group>(handle, &kGroupClass, quiet, "graphic group"); }
Leaf* LeafOf(TYVObjectPtr handle, bool quiet) { return Checked<Leaf>(handle, &kLeafClass, quiet, "leaf graphic"); }
Metadata* MetadataOf(TYVObjectPtr handle, bool quiet) {
    return Checked<Metadata>(handle, &kMetadataClass, quiet, "metadata graphic");
}

bool IsHidden(const Graphic& graphic) {
    if (!graphic.visibility) return false;
    const void* data = BufferData(graphic.visibility);
    if (!data || BufferSize(graphic.visibility) < sizeof(uint16_t)) return false;
    uint16_t value = 0;
    std::memcpy(&value, data, sizeof value);
    return value == kInvisibleValue;
}

bool AppendChild(Group& group, Graphic& child) {
    if (group.finalised) return false;
    if (&child == &group || (group.everAppended && Contains(child, group))) return false;
    AddRef(&child);
    child.everAppended = true;
    group.children.push_back(&child);
    group.grid.reset();
    group.moved.clear();
    // A graphic appended to several groups keeps the first (still alive) as
    // its parent: that is the one its later growth reaches.
    if (!child.parent) child.parent = &group;
    group.bounds = Limited(group, Union(group.bounds, BoxInParent(child)));
    GrowAncestors(group);
    return true;
}

void Finalise(Group& group) {
    std::vector<Group*> pending{&group};
    while (!pending.empty()) {
        Group* g = pending.back();
        pending.pop_back();
        g->finalised = true;
        // A copy that took the places of too many children lists them all again.
        const bool stale = g->grid && (g->grid->ChildCount() != static_cast<int32_t>(g->children.size()) ||
                                       g->moved.size() > kMostMovedChildren);
        if (stale || (!g->grid && g->children.size() >= ChildGrid::kLeastChildren)) {
            g->grid = ChildGrid::Build(*g);
            g->moved.clear();
        }
        g->children.VisitUnseen([&](Graphic* child) {
            if (child->kind == GraphicKind::kGroup && !static_cast<Group*>(child)->finalised)
                pending.push_back(static_cast<Group*>(child));
        });
    }
}

Box MapBox(const Matrix& m, const Box& box) {
    if (IsNothing(box)) return NothingBox();
    const double xs[4] = {box.left, box.right, box.right, box.left};
    const double ys[4] = {box.top, box.top, box.bottom, box.bottom};
    Box out = NothingBox();
    for (int i = 0; i < 4; ++i) {
        const double x = m.a * xs[i] + m.c * ys[i] + m.tx, y = m.b * xs[i] + m.d * ys[i] + m.ty;
        out.left = std::fmin(out.left, x), out.right = std::fmax(out.right, x);
        out.top = std::fmin(out.top, y), out.bottom = std::fmax(out.bottom, y);
    }
    return out;
}

Matrix Multiply(const Matrix& a, const Matrix& b) {
    return {a.a * b.a + a.b * b.c,   a.a * b.b + a.b * b.d,           a.c * b.a + a.d * b.c,
            a.c * b.b + a.d * b.d,   a.tx * b.a + a.ty * b.c + b.tx,  a.tx * b.b + a.ty * b.d + b.ty};
}

} // namespace qvi
