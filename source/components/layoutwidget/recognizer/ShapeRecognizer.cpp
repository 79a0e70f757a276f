/*
 * Runs stroke recognition as a round trip between two threads. Both recognize calls store their
 * alignment inputs and go through StartBatch, which records the client and gives the strokes to
 * the processor. The answer arrives in OnStrokesProcessed, is sorted into consumed strokes,
 * scribbles and shapes, and goes back to the client through Deliver. fBatchID is the gate: while
 * it is not kIdle no other batch starts, so the alignment fields read on the library's thread stay
 * unchanged. A Reset or Cancel during a batch takes effect in Deliver.
 */
#include "recognizer/ShapeRecognizer.h"

#include "om/session.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"
#include "session/usage_log.h"

QV_REGISTER_IMPLEMENTATION(ShapeRecognizer, kShapeRecognizerImpl)

namespace GR = GestureRecognition;

namespace {

// Everything the library recognizes.
constexpr int32_t kRecognitionMode = 1023;

// The library's logging, forwarded to the session's usage log; each looks
// the service up again, as the session may have none by then.
void LogEvent(const std::string& group, const std::string& name, const std::string& value) {
    InterfacePtr<IUsageLogService> log(GetExecutionContextSession(), IID_IUSAGELOGSERVICE);
    if (log) log->Log(group, name, value, 0);
}

// Without a log `handle` keeps the value the library passed in.
void LogGroupEvent(const std::string& group, const std::string& name, const std::string& subgroup, int& handle) {
    InterfacePtr<IUsageLogService> log(GetExecutionContextSession(), IID_IUSAGELOGSERVICE);
    if (!log) return;
    IUsageLogService::GroupEventRecord record;
    handle = log->OpenGroupEvent(group, name, subgroup, &record);
}

void LogGroupField(int handle, const std::string& key, const std::string& value) {
    InterfacePtr<IUsageLogService> log(GetExecutionContextSession(), IID_IUSAGELOGSERVICE);
    if (!log) return;
    IUsageLogService::GroupEventRecord record;
    // The record is a fresh one, so it must be given the handle of the group opened earlier before
    // a field is added.
    record.handle = handle;
    log->AddGroupEventField(handle, key, value, &record);
}

ZQRect Widened(const GR::Rect& r) { return {r.minX, r.minY, r.maxX, r.maxY}; }

} // namespace

// The result of one batch, delivered on the main thread.
class LayoutGestureRecognitionTask : public Dispatcher::Task {
public:
    explicit LayoutGestureRecognitionTask(ShapeRecognizer* recognizer) : fRecognizer(recognizer) {}
    void Run() override { fRecognizer->Deliver(fConsumed, fScribbles, fShapes); }

    // Filled on the library's thread before the task is scheduled, and read by Run afterwards.
    std::vector<int32> fConsumed;
    std::vector<int32> fScribbles;
    std::vector<RecognizedShape> fShapes;

private:
    ShapeRecognizer* fRecognizer;  // lives as long as the workspace, which ends the dispatcher first
};

ShapeRecognizer::ShapeRecognizer(IZQUnknown* boss) : CZQUnknown(boss) {
    fDispatcher = Dispatcher::Create(0);
    InterfacePtr<IUsageLogService> log(GetExecutionContextSession(), IID_IUSAGELOGSERVICE);
    const bool logging = log && log->IsLoggingOn();
    // Logging is decided once, here: if it is off now, the processor gets null for all three
    // functions, and switching it on later does not reach this recognizer.
    fProcessor = std::make_unique<GR::ShapeRecognitionProcessorInterface>(
        kRecognitionMode, this, logging ? &LogEvent : nullptr, logging ? &LogGroupEvent : nullptr,
        logging ? &LogGroupField : nullptr);
    fProcessor->RegisterProcessedStrokeCallBack(&ShapeRecognizer::OnStrokesProcessed);
}

ShapeRecognizer::~ShapeRecognizer() {
    if (fDispatcher) fDispatcher->Terminate();
    // The processor's worker is done with this recognizer once it is gone.
    fProcessor.reset();
    // Released last, because a worker that is still finishing a batch calls ScheduleTask through
    // this pointer until the processor is gone.
    fDispatcher.reset();
}

bool16 ShapeRecognizer::StartBatch(const std::vector<GR::Stroke>& strokes, ShapeRecognitionCallback callback,
                                   void* client) {
    // An earlier Cancel is forgotten here, even if the batch turns out to be empty. With no
    // strokes fBatchID stays kIdle, and the result 0 tells the client that no callback will come.
    fCallback = callback;
    fClient = client;
    fCancelled = 0;
    if (strokes.empty()) return 0;
    const int count = static_cast<int>(strokes.size());
    fBatchID = fProcessor->SetLatestStrokes(strokes.data(), count);
    // A library that starts no batch answers -1: nothing will come, so the
    // client must not wait for it.
    return fBatchID != kIdle;
}

bool16 ShapeRecognizer::RecognizeStrokes(const std::vector<GR::Stroke>& strokes, ShapeRecognitionCallback callback,
                                         void* client) {
    if (IsRecognitionRunning()) return 0;
    fAlignmentMode = 0;
    fExistingObjects.clear();
    return StartBatch(strokes, callback, client);
}

bool16 ShapeRecognizer::RecognizeStrokesWithAlignment(const std::vector<GR::Stroke>& strokes,
                                                      const std::vector<GR::ExistingObject>& existing,
                                                      const GR::Rect& bounds, ShapeRecognitionCallback callback,
                                                      void* client) {
    // This test must precede the assignments: the library's thread works on
    // fExistingObjects.data(), and assigning the vector during a batch could free that memory
    // under it. A refused call leaves the running batch's callback and client as they were.
    if (IsRecognitionRunning()) return 0;
    fAlignmentMode = 1;
    fExistingObjects = existing;
    fAlignmentBounds = bounds;
    return StartBatch(strokes, callback, client);
}

RecognizedShape ShapeRecognizer::BuildShape(GR::ShapeCollectionIterator& shapes,
                                            const GR::GRSmartPtr<GR::ShapeObjID>& shape, bool aligned) {
    RecognizedShape result;
    result.category = shape->category;
    const auto kind = static_cast<GR::EnumToType>(shape->category);
    switch (kind) {
        case GR::EnumToType::kShape:
        case GR::EnumToType::kText:
        case GR::EnumToType::kPolygon:
        case GR::EnumToType::kTriangle:
        case GR::EnumToType::kRightTriangle: {
            // The meaning of extra1 depends on the kind: a value of 6 becomes sideCount 6 for a
            // polygon, but the orientation for either triangle kind and the text size kind for
            // text. kShape uses neither extra.
            const GR::TypeData data = shapes.GetAttrib(kind, shape);
            result.shapeType = data.type;
            result.bounds = Widened(data.bounds);
            if (kind == GR::EnumToType::kText) {
                result.textSizeKind = data.extra1;
                result.lineCount = data.extra2;
            } else if (kind == GR::EnumToType::kPolygon) {
                result.sideCount = data.extra1;
            } else if (kind != GR::EnumToType::kShape) {
                result.orientation = data.extra1;
            }
            break;
        }
        // Returns before any strokes are collected, so a category not listed above claims none of
        // them.
        default:
            QV_ASSERT_FAIL("Unexpected shape type in RecognizedShape ctor!");
            result.shapeType = 0;
            return result;
    }
    // Counts on PerformAlignment having run on this same collection, which OnStrokesProcessed sees
    // to before it builds the first shape.
    if (aligned) result.bounds = Widened(shapes.GetAlignedBounds(shape));
    const GR::ConsumedStrokes consumed = shapes.GetStrokesConsumedByShape(shape);
    for (const auto& stroke : consumed.strokes)
        if (stroke) result.consumedStrokeIDs.push_back(stroke->id);
    return result;
}

void ShapeRecognizer::OnStrokesProcessed(GR::GRSmartPtr<GR::ShapeCollectionIterator> shapes, const int& /*batchID*/,
                                         void* context) {
    auto* self = static_cast<ShapeRecognizer*>(context);
    if (!self || !shapes) return;
    const bool aligned = self->fAlignmentMode != 0;
    if (aligned) {
        const int count = static_cast<int>(self->fExistingObjects.size());
        GR::AlignmentInterface(self->fExistingObjects.data(), count, self->fAlignmentBounds).PerformAlignment(*shapes);
    }
    auto task = std::make_shared<LayoutGestureRecognitionTask>(self);
    for (auto shape = shapes->Begin(); shape && shape->index != -1; shape = shapes->GetNext()) {
        // Strokes left as ink appear in neither list, so the client is not told of them as
        // consumed or as scribbles.
        if (shape->category == static_cast<int32_t>(GR::EnumToType::kInk)) continue;
        RecognizedShape recognized = BuildShape(*shapes, shape, aligned);
        if (recognized.shapeType == 0) continue;
        // A scribble made of stroke 7 adds 7 to fScribbles and gives no shape; another shape made
        // of strokes 3 and 4 adds both to fConsumed and itself to fShapes. The IDs are copied
        // before the shape is moved away.
        std::vector<int32>& into = recognized.shapeType == GR::kScribble ? task->fScribbles : task->fConsumed;
        into.insert(into.end(), recognized.consumedStrokeIDs.begin(), recognized.consumedStrokeIDs.end());
        if (recognized.shapeType != GR::kScribble) task->fShapes.push_back(std::move(recognized));
    }
    self->fDispatcher->ScheduleTask(std::move(task), 1);
}

void ShapeRecognizer::Deliver(const std::vector<int32>& consumed, const std::vector<int32>& scribbles,
                              const std::vector<RecognizedShape>& shapes) {
    // Must come first: otherwise Reset would take the batch as still running and put itself off
    // again, and a callback that starts the next batch would be refused.
    fBatchID = kIdle;
    // Resetting before the callback keeps it from clearing a batch that the callback starts. A
    // postponed reset alone does not hold back the results; a cancel does.
    if (fResetPending || fCancelled) Reset();
    if (!fCancelled && fCallback) fCallback(consumed, scribbles, shapes, fClient);
}

void ShapeRecognizer::Reset() {
    if (IsRecognitionRunning()) {
        QV_ASSERT_FAIL("ShapeRecognizer::Reset: Recognition batch is running!");
        // Deliver carries out the reset once the batch is over.
        fResetPending = 1;
        return;
    }
    fResetPending = 0;
    fProcessor->ResetProcessor();
}

// Does not stop a running batch: new requests are still refused until its Deliver has dropped the
// results and reset the processor.
void ShapeRecognizer::Cancel() {
    fCancelled = 1;
    if (!IsRecognitionRunning()) Reset();
}
