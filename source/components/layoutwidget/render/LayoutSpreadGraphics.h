#pragma once
// The recorded graphics of spreads: what the renderer's cached path (and the
// GPU path) plays back instead of drawing the spreads straight into the view.
//
// A spread is recorded once into a graphic group of the imaging library
// through the host's recording port; before each use the graphic is walked
// and the parts that must not show in this drawing are hidden (their
// visibility set to the invisible mask): parts whose "GraphicVisibility"
// value answers no for the drawing's data, and what lies between a metadata
// marker that hides and the marker of the same identity that ends its range.
// Main thread only.
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "private/imaging/TYVGlue.h"
#include "doc/uid.h"
#include "runtime/geometry.h"

class IDocument;
class IZQUnknown;
struct GraphicsData;

// The visibility value of a hidden graphic.
constexpr int16_t kInvisibleMask = 0x4020;

// A recorded spread graphic: a graphic group with the graphic-base and
// graphic-group tables; a nil reference stands for nothing to draw.
struct SpreadGraphic {
    TYV_NT_MT::TYVRef ref;
    const TYV_NT_MT::ZEBGraphicBaseProcs* baseProcs = nullptr;
    const TYV_NT_MT::ZEBGraphicGroupProcs* groupProcs = nullptr;
};

// The draw-options word a spread's drawing cache keys its graphics by: the
// view draw flags without 0x80 (low half) and the view's draw-options set
// ID, 2 when `boss` has none (high half).
uint64_t SpreadDrawOptionsWord(IZQUnknown* boss, uint32_t viewDrawFlags);

// `group` (its count handed over) as a spread graphic, with the tables. Nil
// reference when either table cannot be bound.
SpreadGraphic MakeGraphicGroupValue(TYV_NT_MT::TYVRef group);
// A new empty graphic group as a spread graphic.
SpreadGraphic MakeGraphicGroupValue();

// Records `spread` for the layout view `boss` (the layout widget's boss):
// an empty group when the spread utility rejects it or its bounds are
// empty; nil when the recording gave no group. The items of `excluded` are
// left out of the recording. `option` is handed to the recording port.
// The recording as the spread's drawing cache keeps it (the graphic is that
// placed on the pasteboard) goes to `recorded` when asked for: the same
// object for as long as the spread does not change.
SpreadGraphic CreateSpreadGraphic(IZQUnknown* boss, const UIDList& excluded, const UIDRef& spread,
                                  uint32_t viewDrawFlags, int16_t option, TYV_NT_MT::TYVRef* recorded = nullptr);

// Hides what must not show in the drawing of `data` (see the top). The
// value is the caller's copy and is released here. Answers whether what it
// set depended on `data` (some part's "GraphicVisibility" was asked): when
// not, the graphic shows whole in every drawing, and walking it again before
// it changes sets nothing new.
//
// `shownBefore`: recordings an earlier drawing saw show whole. A graphic
// right under one of them (one of its pieces) is passed over with what lies
// under it while no hidden range is open: it asked nothing then and sets
// nothing now. A recording made again after a change of a few items shares
// all other pieces with the one before, so its walk costs the changed items.
struct ShownWholeRecording {
    TYV_NT_MT::TYVRef recording;
    std::shared_ptr<const std::unordered_set<TYVObjectPtr>> pieces;
};
bool ApplyGraphicVisibility(SpreadGraphic graphic, GraphicsData* data,
                            const std::vector<ShownWholeRecording>* shownBefore = nullptr);
// ApplyGraphicVisibility over the given graphics alone, each with what lies
// under it: the pieces a recording made again put in place of those of one
// seen whole before, which shares all else with it. Answers whether it
// asked `data`: when not, the new recording too shows whole.
bool ApplyGraphicVisibilityToPieces(const std::vector<TYVObjectPtr>& pieces, GraphicsData* data);
// The graphics right under `recording` (a group), for ShownWholeRecording.
std::shared_ptr<const std::unordered_set<TYVObjectPtr>> RecordingPieces(const TYV_NT_MT::TYVRef& recording);

// What the visibility walk carries from graphic to graphic.
struct GraphicVisibilityContext {
    TYVSharedBufferPtr mask = nullptr;   // the invisible mask (2 bytes)
    void* maskData = nullptr;
    std::size_t maskSize = 0;
    GraphicsData* data = nullptr;
    TYV_NT_MT::TYVStringAtomRef openMarker;   // the identity of the hidden range open now
    uint8_t visible = 1;
    bool askedData = false;   // some "GraphicVisibility" was asked about `data`
    const std::vector<ShownWholeRecording>* shownBefore = nullptr;
};
// The walk's callback (kind, graphic, context) as the library calls it.
int32_t GraphicVisibilityCallback(int32_t kind, TYVObjectPtr graphic, void* context);
// Gives a leaf (through the graphic table) or a group (through the group
// table) the context's mask (visible 0) or no visibility (visible 1).
void SetGraphicVisibility(GraphicVisibilityContext& context, TYVObjectPtr graphic, bool visible);
void SetGroupVisibility(GraphicVisibilityContext& context, TYVObjectPtr group, bool visible);

// A dictionary of the library as a client value: the object and the method
// tables of both dictionary classes; all nil when either class cannot be had.
struct DictionaryValue {
    TYV_NT_MT::TYVRef ref;
    const TYV_NT_MT::TYVMethodSlot* methods = nullptr;        // "QXODictionary"
    const TYV_NT_MT::TYVMethodSlot* constMethods = nullptr;   // "ConstQXODictionary"
};
// `dictionary` (its count handed over) as a dictionary value.
DictionaryValue MakeDictionaryValue(TYV_NT_MT::TYVRef dictionary);
// The named dictionary of a group, the dictionary of a metadata graphic.
DictionaryValue GetGroupDictionary(TYVObjectPtr group);
DictionaryValue GetMetadataDictionary(TYVObjectPtr metadata);
// The value of `key` in the dictionary, nil when missing.
void* GetDictionaryValue(const DictionaryValue& dictionary, const char* key);

// The drawing caches: the eighth operation of the item drawing cache of
// every spread, page, master spread and master page of `document`.
void SweepDocumentItemCaches(IDocument* document);

// A closed rectangle path for the imaging library: points (x, y) with a code
// each (0 move, 1 line, 3 close). 64 points inline; beyond, the buffer
// doubles through the library's memory table, and when it cannot grow the
// path takes no more points.
class RectanglePath {
public:
    struct Point {
        float x, y;
        int32_t code;
    };
    static constexpr int32_t kInlinePoints = 64;
    RectanglePath(int32_t left, int32_t top, int32_t right, int32_t bottom);
    RectanglePath() = default;
    ~RectanglePath();
    RectanglePath(const RectanglePath&) = delete;
    RectanglePath& operator=(const RectanglePath&) = delete;

    // Adds a point; false when it could not be taken.
    bool Add(float x, float y, int32_t code);
    // Adds the first point again with the close code, unless the last code is the close code.
    void Close();
    int32_t Count() const { return fCount; }
    int32_t Capacity() const { return fCapacity; }
    const Point* Points() const { return fPoints; }

private:
    bool Grow();

    Point fInline[kInlinePoints]{};
    Point* fPoints = fInline;
    int32_t fCount = 0;
    int32_t fCapacity = kInlinePoints;
};
