#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The gesture-recognition library: turns the pen strokes of a gesture into
// shapes (lines, rectangles, ellipses, triangles, polygons, blocks of text,
// scribbles) and aligns them to the objects around them. The recognition is
// the host's own, small and deterministic (the README says what it
// recognizes and how); it runs on a worker thread of each processor and
// answers through the callback the caller registers.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace GestureRecognition {

template <typename T>
using GRSmartPtr = std::shared_ptr<T>;

// One sampled point of a stroke: pasteboard x and y, and seconds since the
// caller's epoch.
struct StrokePoint {
    float x = 0.0f;
    float y = 0.0f;
    double time = 0.0;
    StrokePoint() = default;
    StrokePoint(float px, float py, double t) : x(px), y(py), time(t) {}
    ~StrokePoint() = default;
};
static_assert(sizeof(StrokePoint) == 16);

// A view of one stroke: it points at the caller's points and copies none.
// The library copies what a view shows when it is handed a batch, so a
// caller may grow its points as soon as SetLatestStrokes has answered.
struct Stroke {
    const StrokePoint* points = nullptr;
    int32_t count = 0;
    int32_t id = 0;
    float scale = 1.0f;
    bool ended = false;
    uint8_t valid = 0;  // callers set 1 for a view they filled
    Stroke() = default;
    ~Stroke() = default;
    Stroke(const Stroke&) = default;
    Stroke& operator=(const Stroke&) = default;
    // A copy of `other`; with `asEnded`, the copy says the stroke has ended
    // whatever `other` says (a caller that knows no more points will come).
    Stroke(const Stroke& other, bool asEnded) : Stroke(other) { ended = other.ended || asEnded; }
};
static_assert(sizeof(Stroke) == 24);

// A rectangle kept as its edges. Callers also fill one as left, top, width
// and height (an alignment area): the two helpers make each reading plain.
struct Rect {
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    static Rect FromEdges(float left, float top, float right, float bottom) { return {left, top, right, bottom}; }
    static Rect FromLeftTopWidthHeight(float left, float top, float width, float height) {
        return {left, top, left + width, top + height};
    }
    float Width() const { return maxX - minX; }
    float Height() const { return maxY - minY; }
};

// The features of an existing object that alignment may snap to.
enum ExistingObjectFeature : uint8_t {
    kAlignLeftEdge = 0x02,
    kAlignRightEdge = 0x04,
    kAlignTopEdge = 0x08,
    kAlignBottomEdge = 0x10,
    kAlignHorizontalCentre = 0x20,  // the centre's x
    kAlignVerticalCentre = 0x40,    // the centre's y
};

// An object already on the spread, as alignment input: its bounds
// (pasteboard left, top, width, height) and the features it offers.
struct ExistingObject {
    uint8_t flags = 0;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    ExistingObject() = default;
    ~ExistingObject() = default;
};
static_assert(sizeof(ExistingObject) == 20);

// The categories of the shapes a collection holds.
enum class EnumToType : int32_t {
    kShape = 0,          // line 5, rectangle 3, ellipse 2, scribble 1
    kText = 1,           // text 4: extra 1 the size kind (1 small, 2 large, 3 sized by its box), extra 2 the lines
    kInk = 2,            // strokes that made no shape; callers leave them be
    kPolygon = 3,        // polygon 12: extra 1 the sides
    kTriangle = 4,       // a triangle with its apex mid-edge, type 11: extra 1 where the apex points
    kRightTriangle = 5,  // a triangle with its right angle in a corner, type 11: extra 1 which corner
};

// Shape types the library answers.
enum ShapeType : int32_t {
    kNoShape = 0,
    kScribble = 1,
    kEllipse = 2,
    kRectangle = 3,
    kText = 4,
    kLine = 5,
    kTriangle = 11,
    kPolygon = 12,
};

// Where a triangle's apex points (category 4) and which corner holds a right
// triangle's right angle (category 5), as the extra word says.
enum TriangleOrientation : int32_t {
    kApexUp = 0, kApexDown = 1, kApexLeft = 2, kApexRight = 3,
    kRightAngleBottomLeft = 0, kRightAngleBottomRight = 1, kRightAngleTopLeft = 2, kRightAngleTopRight = 3,
};

// Names one shape of a collection; index -1 marks the end.
struct ShapeObjID {
    int32_t category = 0;
    int32_t index = -1;
};

// A shape's attributes. A line's bounds are its two ends in drawing order
// (min the start, max the end), so they say its direction.
struct TypeData {
    int32_t type = kNoShape;
    Rect bounds;
    int32_t extra1 = 0;
    int32_t extra2 = 0;
};

// The strokes a shape is made of (views that carry only the ID, the count
// and the flags; their points are not kept).
struct ConsumedStrokes {
    int32_t count = 0;
    std::vector<GRSmartPtr<Stroke>> strokes;
};

// What a recognition found: one record per shape.
struct ShapeRecord {
    int32_t category = 0;
    TypeData data;
    Rect alignedBounds;
    bool aligned = false;
    std::vector<int32_t> strokeIDs;
};

// The shapes of one batch. Copies share the shapes: alignment through a copy
// is seen by every copy.
class ShapeCollectionIterator {
public:
    explicit ShapeCollectionIterator(std::vector<ShapeRecord> shapes);
    ShapeCollectionIterator(const ShapeCollectionIterator&) = default;
    ShapeCollectionIterator& operator=(const ShapeCollectionIterator&) = default;

    // The first shape, or the end marker when there is none.
    GRSmartPtr<ShapeObjID> Begin();
    // The shape after the last one answered, or the end marker.
    GRSmartPtr<ShapeObjID> GetNext();
    // The shape's attributes when its category is `kind`; otherwise (and for
    // a shape not in this collection) a record of type kNoShape.
    TypeData GetAttrib(EnumToType kind, const GRSmartPtr<ShapeObjID>& shape) const;
    // The bounds alignment gave the shape, its own bounds when it was not aligned.
    Rect GetAlignedBounds(const GRSmartPtr<ShapeObjID>& shape) const;
    ConsumedStrokes GetStrokesConsumedByShape(const GRSmartPtr<ShapeObjID>& shape) const;

    size_t Size() const;
    // For alignment: the shared records.
    std::vector<ShapeRecord>& Records();

private:
    const ShapeRecord* Find(const GRSmartPtr<ShapeObjID>& shape) const;
    std::shared_ptr<std::vector<ShapeRecord>> fShapes;
    int32_t fNext = 0;
};

// Snaps the shapes' bounds to existing objects: each edge (and, when no edge
// of that direction snapped, the centre) moves to the nearest feature an
// object offers within the tolerance. Lines and scribbles are not aligned;
// nor is a shape that lies outside the alignment area.
class AlignmentInterface {
public:
    AlignmentInterface(const ExistingObject* objects, const int& count, const Rect& area);
    void PerformAlignment(ShapeCollectionIterator shapes);
    // Host choice: the distance in pasteboard units within which an edge snaps.
    static constexpr float kTolerance = 6.0f;

private:
    std::vector<ExistingObject> fObjects;
    Rect fArea;
};

// One stroke as the library keeps it once a batch has been handed over.
struct StrokeCopy {
    int32_t id = 0;
    float scale = 1.0f;
    bool ended = false;
    std::vector<StrokePoint> points;
};

// What recognizes a batch. The library has one of its own; a caller (a test)
// may put another in place for the processors made after it (same threading).
class RecognitionEngine {
public:
    virtual ~RecognitionEngine() = default;
    // Whether the engine takes the batch; a batch it refuses gets batch ID -1
    // and no answer.
    virtual bool Accepts(const std::vector<StrokeCopy>& strokes) { return !strokes.empty(); }
    virtual std::vector<ShapeRecord> Recognize(const std::vector<StrokeCopy>& strokes) = 0;
    // Whether the answer comes on the caller's thread, inside SetLatestStrokes
    // (true), or on the processor's worker (false).
    virtual bool AnswersOnCallerThread() const { return false; }
};

// The library's own recognition of one batch; `mode` as the processor's
// (ProcessorMode bits).
std::vector<ShapeRecord> RecognizeShapes(const std::vector<StrokeCopy>& strokes, int32_t mode = 1023);
// The engine processors made from now on use; nil puts the library's own back.
void SetRecognitionEngine(std::shared_ptr<RecognitionEngine> engine);

// The caller's logging: (group, name, value); (group, name, subgroup,
// handle out); (handle, key, value).
using LogEventCallback = void (*)(const std::string&, const std::string&, const std::string&);
using LogGroupEventCallback = void (*)(const std::string&, const std::string&, const std::string&, int&);
using LogGroupFieldCallback = void (*)(int, const std::string&, const std::string&);

using ProcessedStrokeCallBack = void (*)(GRSmartPtr<ShapeCollectionIterator>, const int& batchID, void* context);

// The recognition processor: one batch after another, each recognized on
// the processor's worker thread and answered through the registered
// callback, once per batch, on that thread.
class ShapeRecognitionProcessorInterface {
public:
    // `mode` selects what is recognized (bits, all set by 1023: lines,
    // rectangles, ellipses, triangles, polygons, text, scribbles); the
    // logging callbacks may be nil.
    ShapeRecognitionProcessorInterface(int32_t mode, void* context, LogEventCallback logEvent,
                                       LogGroupEventCallback logGroupEvent, LogGroupFieldCallback logGroupField);
    ~ShapeRecognitionProcessorInterface();
    ShapeRecognitionProcessorInterface(const ShapeRecognitionProcessorInterface&) = delete;
    ShapeRecognitionProcessorInterface& operator=(const ShapeRecognitionProcessorInterface&) = delete;

    void RegisterProcessedStrokeCallBack(ProcessedStrokeCallBack callback);
    // Copies the strokes and answers the batch's ID (> 0) at once, or -1 when
    // no batch starts (no strokes). Recognition goes on asynchronously.
    int SetLatestStrokes(const Stroke* strokes, const int& count);
    // Forgets earlier batches: those queued and not started never answer.
    void ResetProcessor();

    struct State;

private:
    std::shared_ptr<State> fState;
};

// Mode bits.
enum ProcessorMode : int32_t {
    kRecognizeLines = 0x001,
    kRecognizeRectangles = 0x002,
    kRecognizeEllipses = 0x004,
    kRecognizeTriangles = 0x008,
    kRecognizePolygons = 0x010,
    kRecognizeText = 0x020,
    kRecognizeScribbles = 0x040,
    kRegularizeShapes = 0x080,  // near squares, circles and level lines come out exact
    kAllModes = 1023,
};

} // namespace GestureRecognition
QVHOST_PUBLIC_END
