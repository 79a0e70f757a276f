#pragma once
// The graphic tree of the graphics manager: groups, leaves and metadata
// graphics, as recorded (imaging_record.h) and played back by drawing ports
// (zeb_procs.h). Shared by the tree's procedures (graphics.cpp and friends)
// and the playback (playback.cpp and friends).
//
// A tree is built by one thread; once its root is finalised it is only read,
// by any number of threads at once, except the visibility buffers, which the
// main thread changes only while no one plays the tree back.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <cairo.h>

#include "object.h"

namespace qvi {

enum class GraphicKind : int32_t { kLeaf = 0, kGroup = 1, kMetadata = 2 };

// Row-vector matrix as ZQMatrix (x' = a x + c y + tx, y' = b x + d y + ty).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

// A path in some user space: segments 0 move (2 coords), 1 line (2),
// 2 curve (6), 3 close (0).
struct PathData {
    std::vector<uint8_t> ops;
    std::vector<double> coords;
};

// A box {left, top, right, bottom}; empty when right <= left or bottom <= top.
struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool IsEmpty() const { return !(right > left && bottom > top); }
};

struct Graphic : Object {
    Graphic(const ClassInfo& info, DestroyProc destroy, GraphicKind graphicKind) noexcept
        : Object(info, destroy), kind(graphicKind) {}
    ~Graphic();
    GraphicKind kind;
    // Counted; nil: drawn. Changed only while no one plays the tree back.
    TYVSharedBufferPtr visibility = nullptr;
    // Not counted; set when appended to a group.
    struct Group* parent = nullptr;
    // Appended to a group at some time: only such a graphic can lie under
    // another (the cycle check passes over the others).
    bool everAppended = false;
};

enum class LeafKind : int32_t {
    kFill,            // path filled (non-zero or even-odd)
    kStroke,          // path stroked with `stroke`
    kImage,           // image pixels under `matrix` (pixel space to group space)
    kHairline,        // path stroked one device pixel wide
    kHairlineFrame,   // rectangle `frame` framed one device pixel wide, inside
    kGuide,           // segment (guide[0..3]) one device pixel wide, snapped
    kGlyphs,          // `glyphs` shown in the colour (cairo's glyph drawing)
};

struct StrokeStyle {
    double width = 1;
    std::vector<double> dashes;
    double dashPhase = 0;
};

// Image pixels, shared between the copies of a leaf: the host's format,
// ARGB32 premultiplied, `rowBytes` apart. Read only once recorded; players
// wrap them in surfaces of their own.
struct ImagePixels {
    std::vector<uint8_t> bytes;
    int32_t width = 0;
    int32_t height = 0;
    int32_t rowBytes = 0;
};

// A run of glyphs of one face at one size: glyph indices with their origins
// in the leaf's user space, and what their ink can cover there.
struct GlyphRun {
    GlyphRun() = default;
    ~GlyphRun();
    GlyphRun(const GlyphRun&) = delete;
    GlyphRun& operator=(const GlyphRun&) = delete;
    cairo_font_face_t* face = nullptr;   // counted
    double size = 0;
    std::vector<cairo_glyph_t> glyphs;
    Box ink;
};

struct Leaf : Graphic {
    Leaf() noexcept;
    LeafKind leafKind = LeafKind::kFill;
    // User space (or pixel space for images) to the group's space.
    Matrix matrix;
    PathData path;
    bool evenOdd = false;
    double red = 0, green = 0, blue = 0, alpha = 1;   // not premultiplied
    StrokeStyle stroke;
    double frame[4] = {0, 0, 0, 0};
    double guide[4] = {0, 0, 0, 0};
    std::shared_ptr<const ImagePixels> image;
    std::shared_ptr<const GlyphRun> glyphs;
    // What the leaf can paint, in the group's space, strokes included
    // (hairlines: the path's box; players grow it by a device pixel or two).
    Box bounds;
};

// The children of a group, in drawing order. Each is counted once by the
// chunk that holds it; chunks are shared between a group and its copies,
// and a chunk is copied (its children counted again) only when a group that
// shares it changes one of its children: a copy of a group of many children
// costs its chunks, not its children, and so does letting one go.
class ChildList {
public:
    static constexpr size_t kChunk = 256;
    size_t size() const { return fSize; }
    bool empty() const { return fSize == 0; }
    Graphic* operator[](size_t i) const { return fChunks[i / kChunk]->items[i % kChunk]; }
    // Takes the caller's count of `child`.
    void push_back(Graphic* child);
    // Child `i` becomes `child` (the caller's count taken); the old one's
    // count goes.
    void Set(size_t i, Graphic* child);
    // Calls `visit` with each child of the chunks not yet seen by a visit,
    // which all count as seen afterwards (the finalising walk: children of
    // chunks it saw are finalised already).
    template <typename Visit>
    void VisitUnseen(Visit visit) {
        for (const std::shared_ptr<Chunk>& chunk : fChunks) {
            if (chunk->seen) continue;
            for (Graphic* child : chunk->items) visit(child);
            chunk->seen = true;
        }
    }

    class const_iterator {
    public:
        const_iterator(const ChildList* list, size_t at) : fList(list), fAt(at) {}
        Graphic* operator*() const { return (*fList)[fAt]; }
        const_iterator& operator++() {
            ++fAt;
            return *this;
        }
        bool operator!=(const const_iterator& other) const { return fAt != other.fAt; }

    private:
        const ChildList* fList;
        size_t fAt;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, fSize}; }

private:
    struct Chunk {
        Chunk() = default;
        Chunk(const Chunk&) = delete;
        Chunk& operator=(const Chunk&) = delete;
        ~Chunk();
        std::vector<Graphic*> items;   // each counted
        bool seen = false;
    };
    // The chunk holding child `i`, made this list's own first.
    Chunk& OwnChunk(size_t chunk);
    std::vector<std::shared_ptr<Chunk>> fChunks;
    size_t fSize = 0;
};

// A child put in place of another in a copied group (its index), with
// what it paints in the group's space (child_grid.h).
struct MovedChild {
    int32_t index;
    Box box;
};
class ChildGrid;

enum class GroupKind : int32_t {
    kPlain,
    kClip,        // children clipped to `clipPath` under `clipMatrix`
    kGreekable,   // children[0] the text, children[1] its greek boxes
};

struct Group : Graphic {
    Group() noexcept;
    ~Group();
    GroupKind groupKind = GroupKind::kPlain;
    Matrix matrix;                  // group space to parent space
    ChildList children;
    TYVObjectPtr namedDict = nullptr;   // counted; nil: none
    bool finalised = false;
    // Clip groups.
    PathData clipPath;
    Matrix clipMatrix;
    bool clipEvenOdd = false;
    // Greekable groups: the text size in the user units of `textMatrix`
    // (user space to group space).
    double textSize = 0;
    Matrix textMatrix;
    // Of the children, in group space (not parent space), kept up to date as
    // children are appended; players cull with it.
    Box bounds;
    // Where the children lie, for groups of many (child_grid.h): set when
    // the group is finalised or copied; `moved` the children put in place
    // of others since the grid was built.
    std::shared_ptr<const ChildGrid> grid;
    std::vector<MovedChild> moved;
};

struct Metadata : Graphic {
    Metadata() noexcept;
    ~Metadata();
    int32_t type = 0;
    TYVAtomPtr identity = nullptr;      // counted; nil: none
    TYVObjectPtr dictionary = nullptr;  // counted; nil: none
};

// The graphic behind a handle; nil (reported unless `quiet`) for what is not
// a live graphic (of the kind asked for).
Graphic* GraphicOf(TYVObjectPtr handle, bool quiet = false);
Group* GroupOf(TYVObjectPtr handle, bool quiet = false);
Leaf* LeafOf(TYVObjectPtr handle, bool quiet = false);
Metadata* MetadataOf(TYVObjectPtr handle, bool quiet = false);

// The visibility buffer's value says "not drawn" (0x4020).
bool IsHidden(const Graphic& graphic);

// Appends (a count taken), growing the group's bounds; false (nothing
// changed) for a finalised group or a cycle.
bool AppendChild(Group& group, Graphic& child);

// The box under a matrix (the four corners mapped).
Box MapBox(const Matrix& m, const Box& box);
// a * b: first a, then b (row vectors).
Matrix Multiply(const Matrix& a, const Matrix& b);

} // namespace qvi
