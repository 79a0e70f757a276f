#pragma once
// The pen strokes of one drawing gesture, in pasteboard coordinates with
// times in seconds since the tracker's epoch: the points of every stroke from
// pen-down to pen-up, the bounds of each stroke and of them all, and what the
// recognizer and the tracker keep about each stroke (consumed by a shape, a
// scribble, how far it has been handed to the recognizer and tested against
// page items). Main thread only. Misuse is reported to the assertion service
// and the call goes on.
#include <vector>

#include "ids/id_type.h"
#include "om/unknown.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "recognition/gesture_recognition.h"
#include "runtime/geometry.h"

// What GetStrokeData copies of one stroke; a failed lookup gives the values
// below.
struct DrawingStrokeInfo {
    bool16 consumed = 0;
    ZQPoint startPoint{0, 0};
    ZQRect bounds{0, 0, 0, 0};
    bool16 tiny = 0;
};

class IDrawingTrackerStrokesData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDRAWINGTRACKERSTROKESDATA;
    // Closes the current stroke if it is still open (reported: the caller
    // should have ended it) and starts a new one at the point.
    virtual void BeginStroke(const ZQPoint& point, double time) = 0;
    // Appends a point to the current stroke; a point at the same time as the
    // one before it is moved a millisecond later.
    virtual void AddStrokePoint(const ZQPoint& point, double time) = 0;
    // Appends the last point and closes the current stroke; a stroke that
    // stays within a few units both ways is marked tiny.
    virtual void EndStroke(const ZQPoint& point, double time) = 0;
    virtual int32 GetStrokeCount() = 0;
    virtual void GetStrokeData(int32 index, DrawingStrokeInfo& info) = 0;
    virtual void GetStrokeDataByID(const int32& strokeID, DrawingStrokeInfo& info) = 0;
    // Views of every stroke with points, for the recognizer: each points at
    // the stroke's own point storage, valid until the stroke next changes (the
    // library copies what it is handed). With `markSubmitted`, every stroke's
    // points count as handed over.
    virtual void GetStrokes(std::vector<GestureRecognition::Stroke>& strokes, bool16 markSubmitted) = 0;
    // Replaces the set of consumed strokes; `changed` gets the IDs whose flag
    // changed, in stroke order. True when any did.
    virtual bool16 SetConsumedStrokes(const std::vector<int32>& consumed, std::vector<int32>& changed) = 0;
    virtual void SetScribbleStrokes(const std::vector<int32>& scribbles) = 0;
    // The points of a scribble handed to the recognizer and not yet tested
    // against page items; with `markProcessed` they count as tested.
    virtual void GetUnprocesseScribblePoints(const int32& strokeID, std::vector<ZQPoint>& points,
                                             bool16 markProcessed) = 0;
    // Removes the scribbles that are ended, wholly handed over and wholly
    // tested. True when any was removed.
    virtual bool16 PurgeFinishedScribbles() = 0;
    // The current stroke's bounds, or the bounds of all when there is none.
    virtual ZQRect GetLastStrokeBounds() = 0;
    virtual ZQRect GetStrokesBounds() = 0;
    virtual void ClearStrokes() = 0;
};
