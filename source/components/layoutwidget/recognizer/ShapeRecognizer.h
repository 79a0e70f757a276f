#pragma once
// The session's shape recognizer (IShapeRecognizer on the session
// workspace): it hands one batch of strokes at a time to the
// gesture-recognition library, turns the library's answer (on the library's
// thread) into recognized shapes and delivers them to the client through a
// task that the main-thread dispatcher runs.
#include <memory>
#include <vector>

#include "public/interfaces/IShapeRecognizer.h"
#include "recognition/gesture_recognition.h"
#include "runtime/alloc.h"
#include "runtime/main_thread_queue.h"

class ShapeRecognizer : public CZQUnknown<IShapeRecognizer>, public qvh::HostAllocated {
public:
    explicit ShapeRecognizer(IZQUnknown* boss);
    ~ShapeRecognizer() override;

    bool16 RecognizeStrokes(const std::vector<GestureRecognition::Stroke>& strokes, ShapeRecognitionCallback callback,
                            void* client) override;
    bool16 RecognizeStrokesWithAlignment(const std::vector<GestureRecognition::Stroke>& strokes,
                                         const std::vector<GestureRecognition::ExistingObject>& existing,
                                         const GestureRecognition::Rect& bounds, ShapeRecognitionCallback callback,
                                         void* client) override;
    bool16 IsRecognitionRunning() override { return fBatchID != kIdle; }
    void Reset() override;
    void Cancel() override;

    // One recognized shape of the library's collection; a category the
    // recognizer does not know gives shape type 0, which is dropped.
    static RecognizedShape BuildShape(GestureRecognition::ShapeCollectionIterator& shapes,
                                      const GestureRecognition::GRSmartPtr<GestureRecognition::ShapeObjID>& shape,
                                      bool aligned);

private:
    friend class LayoutGestureRecognitionTask;
    static constexpr int32 kIdle = -1;

    bool16 StartBatch(const std::vector<GestureRecognition::Stroke>& strokes, ShapeRecognitionCallback callback,
                      void* client);
    // The library's answer, on the library's thread: it reads only what stays
    // fixed while the batch runs and hands the result to the dispatcher.
    static void OnStrokesProcessed(GestureRecognition::GRSmartPtr<GestureRecognition::ShapeCollectionIterator> shapes,
                                   const int& batchID, void* context);
    // The task's work, on the main thread.
    void Deliver(const std::vector<int32>& consumed, const std::vector<int32>& scribbles,
                 const std::vector<RecognizedShape>& shapes);

    int32 fBatchID = kIdle;
    bool16 fAlignmentMode = 0;
    std::vector<GestureRecognition::ExistingObject> fExistingObjects;
    GestureRecognition::Rect fAlignmentBounds;
    ShapeRecognitionCallback fCallback = nullptr;
    void* fClient = nullptr;
    bool16 fResetPending = 0;
    bool16 fCancelled = 0;
    std::unique_ptr<GestureRecognition::ShapeRecognitionProcessorInterface> fProcessor;
    std::shared_ptr<Dispatcher> fDispatcher;
};
