#pragma once
// The session's shape recognizer (on the session workspace): one batch of a
// gesture's strokes at a time, recognized by the gesture-recognition library
// off the main thread, the result handed to the client's callback on the
// main thread, never inside the call that started the batch.
#include <vector>

#include "ids/id_type.h"
#include "om/unknown.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "recognition/gesture_recognition.h"
#include "runtime/geometry.h"

// One recognized shape. Which of the attribute fields a shape carries
// depends on its category: text its size kind and line count, a polygon its
// sides, a triangle its orientation; the others are 0.
struct RecognizedShape {
    int32 category = 0;
    int32 shapeType = 0;
    ZQRect bounds{0, 0, 0, 0};
    int32 textSizeKind = 0;
    int32 lineCount = 0;
    int32 sideCount = 0;
    int32 orientation = 0;
    std::vector<int32> consumedStrokeIDs;
};

using ShapeRecognitionCallback = void (*)(const std::vector<int32>& consumedStrokeIDs,
                                          const std::vector<int32>& scribbleStrokeIDs,
                                          const std::vector<RecognizedShape>& shapes, void* client);

class IShapeRecognizer : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISHAPERECOGNIZER;
    // Starts a batch; false (and nothing changes) while one runs, false and no
    // answer when there are no strokes or the library starts no batch.
    virtual bool16 RecognizeStrokes(const std::vector<GestureRecognition::Stroke>& strokes,
                                    ShapeRecognitionCallback callback, void* client) = 0;
    // The same, the shapes aligned to the existing objects within `bounds`.
    virtual bool16 RecognizeStrokesWithAlignment(const std::vector<GestureRecognition::Stroke>& strokes,
                                                 const std::vector<GestureRecognition::ExistingObject>& existing,
                                                 const GestureRecognition::Rect& bounds,
                                                 ShapeRecognitionCallback callback, void* client) = 0;
    virtual bool16 IsRecognitionRunning() = 0;
    // Forgets earlier batches; while one runs, it takes effect when its result comes.
    virtual void Reset() = 0;
    // The running batch's result (if any) is dropped, not delivered.
    virtual void Cancel() = 0;
};
