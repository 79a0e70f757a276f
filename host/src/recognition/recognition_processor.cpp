// The recognition processor: a worker thread per processor takes the batches
// in the order they came and answers each through the registered callback.
// The shape collection and the alignment of its shapes live here too.
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <thread>

#include "recognition/gesture_recognition.h"

namespace GestureRecognition {

// ---- The shape collection ----

ShapeCollectionIterator::ShapeCollectionIterator(std::vector<ShapeRecord> shapes)
    : fShapes(std::make_shared<std::vector<ShapeRecord>>(std::move(shapes))) {}

GRSmartPtr<ShapeObjID> ShapeCollectionIterator::Begin() {
    fNext = 0;
    return GetNext();
}

GRSmartPtr<ShapeObjID> ShapeCollectionIterator::GetNext() {
    auto id = std::make_shared<ShapeObjID>();
    if (fNext < static_cast<int32_t>(fShapes->size())) {
        id->category = (*fShapes)[fNext].category;
        id->index = fNext++;
    }
    return id;
}

const ShapeRecord* ShapeCollectionIterator::Find(const GRSmartPtr<ShapeObjID>& shape) const {
    if (!shape || shape->index < 0 || shape->index >= static_cast<int32_t>(fShapes->size())) return nullptr;
    return &(*fShapes)[shape->index];
}

TypeData ShapeCollectionIterator::GetAttrib(EnumToType kind, const GRSmartPtr<ShapeObjID>& shape) const {
    const ShapeRecord* record = Find(shape);
    if (!record || record->category != static_cast<int32_t>(kind)) return {};
    return record->data;
}

Rect ShapeCollectionIterator::GetAlignedBounds(const GRSmartPtr<ShapeObjID>& shape) const {
    const ShapeRecord* record = Find(shape);
    if (!record) return {};
    return record->aligned ? record->alignedBounds : record->data.bounds;
}

ConsumedStrokes ShapeCollectionIterator::GetStrokesConsumedByShape(const GRSmartPtr<ShapeObjID>& shape) const {
    ConsumedStrokes consumed;
    const ShapeRecord* record = Find(shape);
    if (!record) return consumed;
    for (int32_t id : record->strokeIDs) {
        auto stroke = std::make_shared<Stroke>();
        stroke->id = id;
        stroke->ended = true;
        stroke->valid = 1;
        consumed.strokes.push_back(stroke);
    }
    consumed.count = static_cast<int32_t>(consumed.strokes.size());
    return consumed;
}

size_t ShapeCollectionIterator::Size() const { return fShapes->size(); }

std::vector<ShapeRecord>& ShapeCollectionIterator::Records() { return *fShapes; }

// ---- Alignment ----

AlignmentInterface::AlignmentInterface(const ExistingObject* objects, const int& count, const Rect& area)
    : fArea(area) {
    if (objects && count > 0) fObjects.assign(objects, objects + count);
}

namespace {

bool Finite(float v) { return std::isfinite(v); }

// The nearest of `candidates` to `value` within the tolerance, if any.
bool Snap(float value, const std::vector<float>& candidates, float& snapped) {
    float best = AlignmentInterface::kTolerance;
    bool found = false;
    for (float c : candidates) {
        const float d = std::fabs(c - value);
        if (d <= best) best = d, snapped = c, found = true;
    }
    return found;
}

} // namespace

void AlignmentInterface::PerformAlignment(ShapeCollectionIterator shapes) {
    std::vector<float> lefts, rights, tops, bottoms, centreXs, centreYs;
    for (const ExistingObject& o : fObjects) {
        if (!Finite(o.x) || !Finite(o.y) || !Finite(o.width) || !Finite(o.height)) continue;
        const float left = o.x, right = o.x + o.width, top = o.y, bottom = o.y + o.height;
        // An edge of the object may take either edge of a shape beside it.
        if (o.flags & kAlignLeftEdge) lefts.push_back(left), rights.push_back(left);
        if (o.flags & kAlignRightEdge) lefts.push_back(right), rights.push_back(right);
        if (o.flags & kAlignTopEdge) tops.push_back(top), bottoms.push_back(top);
        if (o.flags & kAlignBottomEdge) tops.push_back(bottom), bottoms.push_back(bottom);
        if (o.flags & kAlignHorizontalCentre) centreXs.push_back((left + right) / 2);
        if (o.flags & kAlignVerticalCentre) centreYs.push_back((top + bottom) / 2);
    }
    const bool anyArea = fArea.maxX > fArea.minX && fArea.maxY > fArea.minY;
    for (ShapeRecord& shape : shapes.Records()) {
        Rect b = shape.data.bounds;
        shape.alignedBounds = b;
        shape.aligned = true;
        const bool alignable = shape.category != static_cast<int32_t>(EnumToType::kInk) &&
                               shape.data.type != kLine && shape.data.type != kScribble && shape.data.type != kNoShape;
        if (!alignable) continue;
        if (anyArea && (b.maxX < fArea.minX || b.minX > fArea.maxX || b.maxY < fArea.minY || b.minY > fArea.maxY))
            continue;
        float v = 0;
        bool horizontal = false, vertical = false;
        if (Snap(b.minX, lefts, v)) b.minX = v, horizontal = true;
        if (Snap(b.maxX, rights, v)) b.maxX = v, horizontal = true;
        if (Snap(b.minY, tops, v)) b.minY = v, vertical = true;
        if (Snap(b.maxY, bottoms, v)) b.maxY = v, vertical = true;
        if (!horizontal && Snap((b.minX + b.maxX) / 2, centreXs, v)) {
            const float shift = v - (b.minX + b.maxX) / 2;
            b.minX += shift, b.maxX += shift;
        }
        if (!vertical && Snap((b.minY + b.maxY) / 2, centreYs, v)) {
            const float shift = v - (b.minY + b.maxY) / 2;
            b.minY += shift, b.maxY += shift;
        }
        // Snapping never turns a shape inside out.
        if (b.maxX > b.minX && b.maxY > b.minY) shape.alignedBounds = b;
    }
}

// ---- The engine and the processor ----

namespace {

std::mutex gEngineMutex;
std::shared_ptr<RecognitionEngine> gEngine;

class OwnEngine : public RecognitionEngine {
public:
    explicit OwnEngine(int32_t mode) : fMode(mode) {}
    std::vector<ShapeRecord> Recognize(const std::vector<StrokeCopy>& strokes) override {
        return RecognizeShapes(strokes, fMode);
    }

private:
    int32_t fMode;
};

} // namespace

void SetRecognitionEngine(std::shared_ptr<RecognitionEngine> engine) {
    std::lock_guard lock(gEngineMutex);
    gEngine = std::move(engine);
}

struct ShapeRecognitionProcessorInterface::State {
    struct Batch {
        int id = 0;
        std::vector<StrokeCopy> strokes;
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Batch> queue;
    bool stopping = false;
    ProcessedStrokeCallBack callback = nullptr;
    void* context = nullptr;
    int nextBatch = 0;
    int batchesSinceReset = 0;
    std::shared_ptr<RecognitionEngine> engine;
    LogEventCallback logEvent = nullptr;
    LogGroupEventCallback logGroupEvent = nullptr;
    LogGroupFieldCallback logGroupField = nullptr;
    std::thread worker;

    void Answer(Batch& batch) {
        auto shapes = std::make_shared<ShapeCollectionIterator>(engine->Recognize(batch.strokes));
        ProcessedStrokeCallBack to;
        void* with;
        {
            std::lock_guard lock(mutex);
            to = callback;
            with = context;
        }
        if (to) to(shapes, batch.id, with);
    }

    void Work() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping) return;
            Batch batch = std::move(queue.front());
            queue.pop_front();
            lock.unlock();
            Answer(batch);
            lock.lock();
        }
    }
};

ShapeRecognitionProcessorInterface::ShapeRecognitionProcessorInterface(int32_t mode, void* context,
                                                                       LogEventCallback logEvent,
                                                                       LogGroupEventCallback logGroupEvent,
                                                                       LogGroupFieldCallback logGroupField)
    : fState(std::make_shared<State>()) {
    fState->context = context;
    fState->logEvent = logEvent;
    fState->logGroupEvent = logGroupEvent;
    fState->logGroupField = logGroupField;
    {
        std::lock_guard lock(gEngineMutex);
        fState->engine = gEngine;
    }
    if (!fState->engine) fState->engine = std::make_shared<OwnEngine>(mode);
    if (!fState->engine->AnswersOnCallerThread()) fState->worker = std::thread([state = fState.get()] { state->Work(); });
}

ShapeRecognitionProcessorInterface::~ShapeRecognitionProcessorInterface() {
    {
        std::lock_guard lock(fState->mutex);
        fState->stopping = true;
        fState->queue.clear();
    }
    fState->wake.notify_all();
    if (fState->worker.joinable()) fState->worker.join();
}

void ShapeRecognitionProcessorInterface::RegisterProcessedStrokeCallBack(ProcessedStrokeCallBack callback) {
    std::lock_guard lock(fState->mutex);
    fState->callback = callback;
}

int ShapeRecognitionProcessorInterface::SetLatestStrokes(const Stroke* strokes, const int& count) {
    State::Batch batch;
    if (strokes && count > 0) {
        batch.strokes.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const Stroke& view = strokes[i];
            StrokeCopy copy;
            copy.id = view.id;
            copy.scale = view.scale;
            copy.ended = view.ended;
            if (view.points && view.count > 0) copy.points.assign(view.points, view.points + view.count);
            batch.strokes.push_back(std::move(copy));
        }
    }
    if (!fState->engine->Accepts(batch.strokes)) return -1;
    {
        std::lock_guard lock(fState->mutex);
        batch.id = ++fState->nextBatch;
        ++fState->batchesSinceReset;
    }
    if (fState->logEvent)
        fState->logEvent("Gesture Recognition", "Strokes Submitted", std::to_string(batch.strokes.size()));
    const int id = batch.id;
    if (fState->engine->AnswersOnCallerThread()) {
        fState->Answer(batch);
        return id;
    }
    {
        std::lock_guard lock(fState->mutex);
        fState->queue.push_back(std::move(batch));
    }
    fState->wake.notify_one();
    return id;
}

void ShapeRecognitionProcessorInterface::ResetProcessor() {
    int batches;
    {
        std::lock_guard lock(fState->mutex);
        fState->queue.clear();
        batches = fState->batchesSinceReset;
        fState->batchesSinceReset = 0;
    }
    if (fState->logGroupEvent) {
        int handle = 0;
        fState->logGroupEvent("Gesture Recognition", "Processor Reset", "Batches", handle);
        if (fState->logGroupField) fState->logGroupField(handle, "batches", std::to_string(batches));
    }
}

} // namespace GestureRecognition
