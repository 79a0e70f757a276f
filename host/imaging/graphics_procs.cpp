// The procedures of graphics, graphic groups and metadata graphics, and the
// factories of groups and metadata graphics.
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "atoms.h"
#include "errors.h"
#include "graphics_internal.h"
#include "imaging/zeb_procs.h"
#include "procs.h"

namespace qvi {
namespace {

TYVErrorPtr Bad(const std::string& text) { return NewCoreError(kBadArgument, text); }

// Each procedure names itself in what it reports.
TYVErrorPtr NotA(const char* where, const char* what) { return Bad(std::string(where) + ": not a " + what); }

// Tells the class by the text of its name, which may be nil, rather than by the address of a class
// record as ImageOf does.
bool IsSharedBuffer(const Object* object) {
    return object && object->primary.className && std::strcmp(object->primary.className, "TYVSharedBuffer") == 0;
}

// What GetBoundingBox answers: the box in single precision, rounded
// outwards, {0, 0, 0, 0} for nothing.
void StoreBox(const Box& box, float out[4]) {
    // An empty box has no edges worth reporting, so it is answered as zeros before any rounding.
    if (IsNothing(box)) {
        out[0] = out[1] = out[2] = out[3] = 0;
        return;
    }
    const double values[4] = {box.left, box.top, box.right, box.bottom};
    for (int i = 0; i < 4; ++i) {
        // The cast rounds to the nearest float, which can fall inside the box. A left edge of 0.1
        // becomes about 0.1000000015, so it is stepped down to about 0.0999999940; a right edge of
        // 0.1 gets the same float, which already lies outside, and keeps it. Values a float holds
        // exactly are not moved.
        float f = static_cast<float>(values[i]);
        const bool low = i < 2;
        if (low ? double(f) > values[i] : double(f) < values[i]) f = std::nextafter(f, low ? -INFINITY : INFINITY);
        out[i] = f;
    }
}

// --- Any graphic ---

int32_t GetType(TYVObjectPtr handle) {
    // There is no error to return here, so a handle that does not resolve to a graphic is answered
    // with -1.
    const Graphic* graphic = GraphicOf(handle, true);
    return graphic ? static_cast<int32_t>(graphic->kind) : -1;
}

// Serves both the graphic and the group table, with `where` naming the procedure called. A nil
// buffer clears the visibility. Unlike the matrix, the dictionary and the children, it may still
// be changed after the group is finalised.
TYVErrorPtr SetVisibilityOf(const char* where, Graphic* graphic, TYVSharedBufferPtr buffer) {
    if (!graphic) return NotA(where, "graphic");
    Object* object = nullptr;
    if (buffer) {
        object = ObjectFromHandle(buffer);
        if (!IsSharedBuffer(object)) return NotA(where, "shared buffer");
    }
    // The new buffer is counted before the old one is released. If the same buffer is set again
    // and the graphic holds its last count, the other order would destroy it while it is being
    // stored.
    AddRef(object);
    Object* previous = ObjectFromHandle(graphic->visibility);
    graphic->visibility = buffer;
    Release(previous);
    return nullptr;
}

// The output is cleared before the graphic is checked, so a refused call leaves nil there and not
// an old pointer.
TYVErrorPtr GetVisibilityOf(const char* where, const Graphic* graphic, TYVSharedBufferPtr* buffer) {
    if (!buffer) return Bad(std::string(where) + ": nil output");
    *buffer = nullptr;
    if (!graphic) return NotA(where, "graphic");
    // This count belongs to the caller, who has to release the buffer. With no visibility set, the
    // answer is nil and no error.
    AddRef(ObjectFromHandle(graphic->visibility));
    *buffer = graphic->visibility;
    return nullptr;
}

TYVErrorPtr GetBoundingBoxOf(const char* where, const Graphic* graphic, float box[4]) {
    if (!box) return Bad(std::string(where) + ": nil output");
    // A wrong handle both zeroes the box and reports an error, so the zeros alone do not tell it
    // from a graphic that paints nothing.
    if (!graphic) {
        box[0] = box[1] = box[2] = box[3] = 0;
        return NotA(where, "graphic");
    }
    // The box is in the space of the group that holds the graphic, not in the graphic's own.
    StoreBox(BoxInParent(*graphic), box);
    return nullptr;
}

TYVErrorPtr SetVisibility(TYVObjectPtr graphic, TYVSharedBufferPtr buffer) {
    return SetVisibilityOf("ZEBGraphicSetVisibility", GraphicOf(graphic), buffer);
}
TYVErrorPtr GetVisibility(TYVObjectPtr graphic, TYVSharedBufferPtr* buffer) {
    return GetVisibilityOf("ZEBGraphicGetVisibility", GraphicOf(graphic), buffer);
}
TYVErrorPtr GetBoundingBox(TYVObjectPtr graphic, float box[4]) {
    return GetBoundingBoxOf("ZEBGraphicGetBoundingBox", GraphicOf(graphic), box);
}

// --- Groups ---

TYVErrorPtr GroupSetVisibility(TYVObjectPtr group, TYVSharedBufferPtr buffer) {
    // The group forms differ from the graphic ones in resolving the handle with GroupOf; a handle
    // it turns down arrives as nullptr and is refused by the shared function.
    return SetVisibilityOf("ZEBGraphicGroupSetVisibility", GroupOf(group), buffer);
}
TYVErrorPtr GroupGetVisibility(TYVObjectPtr group, TYVSharedBufferPtr* buffer) {
    return GetVisibilityOf("ZEBGraphicGroupGetVisibility", GroupOf(group), buffer);
}
TYVErrorPtr GroupGetBoundingBox(TYVObjectPtr group, float box[4]) {
    return GetBoundingBoxOf("ZEBGraphicGroupGetBoundingBox", GroupOf(group), box);
}

TYVErrorPtr SetGroupMatrix(TYVObjectPtr handle, const float values[6]) {
    const char* where = "ZEBGraphicGroupSetGroupMatrix";
    Group* group = GroupOf(handle);
    if (!group) return NotA(where, "graphic group");
    if (!values) return Bad(std::string(where) + ": nil matrix");
    // All six values are checked before one is stored, so a refused matrix leaves the group as it
    // was. A NaN or an infinity let in here would spread into the bounds worked out from it.
    for (int i = 0; i < 6; ++i)
        if (!std::isfinite(values[i])) return Bad(std::string(where) + ": a non-finite matrix is refused");
    if (group->finalised) return Bad(std::string(where) + ": the group is finalised");
    group->matrix = {values[0], values[1], values[2], values[3], values[4], values[5]};
    // Has to follow the store: the groups above gather their bounds again from what this group
    // paints under its new matrix.
    BoundsChanged(*group);
    return nullptr;
}

TYVErrorPtr GetGroupMatrix(TYVObjectPtr handle, float values[6]) {
    const char* where = "ZEBGraphicGroupGetGroupMatrix";
    if (!values) return Bad(std::string(where) + ": nil output");
    const Group* group = GroupOf(handle);
    if (!group) return NotA(where, "graphic group");
    const Matrix& m = group->matrix;
    const double in[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    // The order is a, b, c, d, tx, ty, the same as SetGroupMatrix takes. Reading is allowed on a
    // finalised group too.
    for (int i = 0; i < 6; ++i) values[i] = static_cast<float>(in[i]);
    return nullptr;
}

TYVErrorPtr SetGroupNamedDict(TYVObjectPtr handle, TYVObjectPtr dictionary) {
    const char* where = "ZEBGraphicGroupSetGroupNamedDict";
    Group* group = GroupOf(handle);
    if (!group) return NotA(where, "graphic group");
    Object* object = ObjectFromHandle(dictionary);
    // Nil passes and takes the dictionary away; a handle that is not nil has to be a dictionary,
    // and one that resolves to no object is refused as well.
    if (dictionary && !IsDictionary(object)) return NotA(where, "dictionary");
    if (group->finalised) return Bad(std::string(where) + ": the group is finalised");
    // Counted before the previous one is released, for the same reason as in SetVisibilityOf: both
    // may be the same object.
    AddRef(object);
    Object* previous = ObjectFromHandle(group->namedDict);
    group->namedDict = dictionary;
    Release(previous);
    return nullptr;
}

TYVErrorPtr GetGroupNamedDict(TYVObjectPtr handle, TYVObjectPtr* dictionary) {
    const char* where = "ZEBGraphicGroupGetGroupNamedDict";
    if (!dictionary) return Bad(std::string(where) + ": nil output");
    *dictionary = nullptr;
    const Group* group = GroupOf(handle);
    if (!group) return NotA(where, "graphic group");
    // The caller receives a count of its own and has to release the dictionary.
    AddRef(ObjectFromHandle(group->namedDict));
    *dictionary = group->namedDict;
    return nullptr;
}

TYVErrorPtr AppendGraphic(TYVObjectPtr groupHandle, TYVObjectPtr graphicHandle) {
    const char* where = "ZEBGraphicGroupAppendGraphic";
    Group* group = GroupOf(groupHandle);
    if (!group) return NotA(where, "graphic group");
    Graphic* graphic = GraphicOf(graphicHandle);
    if (!graphic) return NotA(where, "graphic");
    if (group->finalised) return Bad(std::string(where) + ": the group is finalised");
    // A cycle would give the walk in IterateGraphics no end: with B inside A, appending A to B
    // would make it enter A, B, A, B and so on, its stack growing each time.
    if (!AppendChild(*group, *graphic))
        return Bad(std::string(where) + ": a group cannot be appended to itself or to a group under it");
    return nullptr;
}

TYVErrorPtr FinalizeGroup(TYVObjectPtr handle) {
    Group* group = GroupOf(handle);
    if (!group) return NotA("ZEBGraphicGroupFinalizeGroup", "graphic group");
    // From here on the matrix, the named dictionary and the list of children are refused changes
    // by the procedures above. The groups underneath are finalised with it.
    Finalise(*group);
    return nullptr;
}

int32_t IsFinalized(TYVObjectPtr handle) {
    const Group* group = GroupOf(handle);
    // Answers 0 both for an open group and for a handle that is no group.
    return group && group->finalised ? 1 : 0;
}

// Reports each child before that child's own children; the root itself is not reported. The
// callback steers the walk: 1 ends it, 2 passes over the children of the group just reported, and
// other answers go on into it. For a root holding a leaf, a group with one leaf inside, and a last
// leaf, the order is leaf, group, inner leaf, last leaf; answering 2 at the group drops only the
// inner leaf.
TYVErrorPtr IterateGraphics(TYVObjectPtr handle, ZEBIterateGraphicsCallback callback, void* context) {
    const char* where = "ZEBGraphicGroupIterateGraphics";
    const Group* root = GroupOf(handle);
    if (!root) return NotA(where, "graphic group");
    if (!callback) return Bad(std::string(where) + ": nil callback");
    // Depth first, by index, so that the walk needs no recursion.
    std::vector<std::pair<const Group*, size_t>> stack{{root, 0}};
    while (!stack.empty()) {
        // These are references into the vector, so the emplace_back below may leave them dangling.
        // They are not used after it and are bound afresh on each turn.
        auto& [group, next] = stack.back();
        // The size is read again on each turn, so children that the callback appends to an open
        // group still being walked are reported too.
        if (next >= group->children.size()) {
            stack.pop_back();
            continue;
        }
        // The index moves on before the callback and before a group is pushed, so that when the
        // walk comes back to this level it goes on with the next child and does not repeat this
        // one.
        Graphic* child = group->children[next++];
        // The handle is lent without a count; a callback that wants to keep the graphic takes its
        // own.
        const int32_t answer = callback(static_cast<int32_t>(child->kind), HandleOf(child), context);
        if (answer == 1) break;
        if (answer != 2 && child->kind == GraphicKind::kGroup) stack.emplace_back(static_cast<const Group*>(child), 0);
    }
    // A walk ended early by the callback is a success as well.
    return nullptr;
}

// --- Metadata graphics ---

TYVErrorPtr GetMetadataType(TYVObjectPtr handle, int32_t* type) {
    const char* where = "ZEBGraphicGetMetadataType";
    if (!type) return Bad(std::string(where) + ": nil output");
    *type = 0;
    const Metadata* metadata = MetadataOf(handle);
    if (!metadata) return NotA(where, "metadata graphic");
    *type = metadata->type;
    return nullptr;
}

// The atom is handed out as stored, with no count added for the caller, unlike the dictionary in
// GetMetadataDict.
TYVErrorPtr GetMetadataGState(TYVObjectPtr handle, TYVAtomPtr* identity) {
    const char* where = "ZEBGraphicGetMetadataGState";
    if (!identity) return Bad(std::string(where) + ": nil output");
    *identity = nullptr;
    const Metadata* metadata = MetadataOf(handle);
    if (!metadata) return NotA(where, "metadata graphic");
    *identity = metadata->identity;
    return nullptr;
}

TYVErrorPtr GetMetadataDict(TYVObjectPtr handle, TYVObjectPtr* dictionary) {
    const char* where = "ZEBGraphicGetMetadataDict";
    if (!dictionary) return Bad(std::string(where) + ": nil output");
    *dictionary = nullptr;
    const Metadata* metadata = MetadataOf(handle);
    if (!metadata) return NotA(where, "metadata graphic");
    // Counted for the caller, who has to release it; nil when the graphic was made without a
    // dictionary.
    AddRef(ObjectFromHandle(metadata->dictionary));
    *dictionary = metadata->dictionary;
    return nullptr;
}

// --- Factories ---

// The arguments after the result describe content that this library's
// groups never carry (they are accepted and not used): a new group is empty,
// open, with the identity matrix.
using NewGroupProc = TYVErrorPtr (*)(TYVObjectPtr* result, void*, void*, int32_t, void*, void*, void*, void*, void*);

TYVErrorPtr NewGroup(TYVObjectPtr* result, void*, void*, int32_t, void*, void*, void*, void*, void*) {
    if (!result) return Bad("ZEBNewGraphicGroupV3: nil output");
    // The nothrow form turns a failed allocation into an error value, so that no exception leaves
    // through the procedure's address.
    auto* group = new (std::nothrow) Group;
    *result = HandleOf(group);
    return group ? nullptr : CoreError(kOutOfMemory);
}

TYVErrorPtr NewMetadata(TYVObjectPtr* result, int32_t type, TYVAtomPtr identity, TYVObjectPtr dictionary) {
    const char* where = "ZEBNewGraphicNewZEBGraphicMetadata";
    if (!result) return Bad(std::string(where) + ": nil output");
    *result = nullptr;
    Object* dict = ObjectFromHandle(dictionary);
    // Checked before the allocation, so a refusal has nothing to undo.
    if (dictionary && !IsDictionary(dict)) return NotA(where, "dictionary");
    auto* metadata = new (std::nothrow) Metadata;
    if (!metadata) return CoreError(kOutOfMemory);
    metadata->type = type;
    // The identity is kept only if its count could be taken. Otherwise the field stays as a new
    // Metadata has it, and the graphic is still made.
    if (identity && AtomAddRef(identity)) metadata->identity = identity;
    AddRef(dict);
    metadata->dictionary = dictionary;
    *result = HandleOf(metadata);
    return nullptr;
}

constexpr const char* kGraphic = "ZEBGraphicInterface";
constexpr const char* kGroup = "ZEBGraphicGroupInterface";
constexpr const char* kMetadata = "ZEBGraphicMetadataInterface";
// Each entry pairs a place in the address table with a function. A name counts only together with
// its table: ZEBGraphicSetVisibility stands in both the graphic and the group table and leads to a
// different function in each.
const ProcAddress kGraphicProcs[] = {
    Implements<ZEBGraphicGetTypeProc>(ProcIndex(kGraphic, "ZEBGraphicGetType"), &GetType),
    Implements<ZEBGraphicSetVisibilityProc>(ProcIndex(kGraphic, "ZEBGraphicSetVisibility"), &SetVisibility),
    Implements<ZEBGraphicGetVisibilityProc>(ProcIndex(kGraphic, "ZEBGraphicGetVisibility"), &GetVisibility),
    Implements<ZEBGraphicGetBoundingBoxProc>(ProcIndex(kGraphic, "ZEBGraphicGetBoundingBox"), &GetBoundingBox),

    Implements<ZEBGraphicGroupSetGroupMatrixProc>(ProcIndex(kGroup, "ZEBGraphicGroupSetGroupMatrix"), &SetGroupMatrix),
    Implements<ZEBGraphicGroupGetGroupMatrixProc>(ProcIndex(kGroup, "ZEBGraphicGroupGetGroupMatrix"), &GetGroupMatrix),
    Implements<ZEBGraphicGroupSetGroupNamedDictProc>(ProcIndex(kGroup, "ZEBGraphicGroupSetGroupNamedDict"),
                                                     &SetGroupNamedDict),
    Implements<ZEBGraphicGroupGetGroupNamedDictProc>(ProcIndex(kGroup, "ZEBGraphicGroupGetGroupNamedDict"),
                                                     &GetGroupNamedDict),
    Implements<ZEBGraphicGroupAppendGraphicProc>(ProcIndex(kGroup, "ZEBGraphicGroupAppendGraphic"), &AppendGraphic),
    Implements<ZEBGraphicGroupFinalizeGroupProc>(ProcIndex(kGroup, "ZEBGraphicGroupFinalizeGroup"), &FinalizeGroup),
    Implements<ZEBGraphicGroupIsFinalizedProc>(ProcIndex(kGroup, "ZEBGraphicGroupIsFinalized"), &IsFinalized),
    Implements<ZEBGraphicGroupIterateGraphicsProc>(ProcIndex(kGroup, "ZEBGraphicGroupIterateGraphics"),
                                                   &IterateGraphics),
    Implements<ZEBGraphicSetVisibilityProc>(ProcIndex(kGroup, "ZEBGraphicSetVisibility"), &GroupSetVisibility),
    Implements<ZEBGraphicGetVisibilityProc>(ProcIndex(kGroup, "ZEBGraphicGetVisibility"), &GroupGetVisibility),
    Implements<ZEBGraphicGetBoundingBoxProc>(ProcIndex(kGroup, "ZEBGraphicGroupGetBoundingBox"), &GroupGetBoundingBox),

    Implements<ZEBGraphicGetMetadataTypeProc>(ProcIndex(kMetadata, "ZEBGraphicGetMetadataType"), &GetMetadataType),
    Implements<ZEBGraphicGetMetadataGStateProc>(ProcIndex(kMetadata, "ZEBGraphicGetMetadataGState"),
                                                &GetMetadataGState),
    Implements<ZEBGraphicGetMetadataDictProc>(ProcIndex(kMetadata, "ZEBGraphicGetMetadataDict"), &GetMetadataDict),

    Implements<NewGroupProc>(ProcIndex("ZEBNewGraphicGroupInterface", "ZEBNewGraphicGroupV3"), &NewGroup),
    Implements<ZEBNewGraphicNewZEBGraphicMetadataProc>(
        ProcIndex("ZEBNewGraphicInterface", "ZEBNewGraphicNewZEBGraphicMetadata"), &NewMetadata),
};

} // namespace

// The span views a static array, so it stays valid after the call.
std::span<const ProcAddress> GraphicProcs() { return kGraphicProcs; }

} // namespace qvi
