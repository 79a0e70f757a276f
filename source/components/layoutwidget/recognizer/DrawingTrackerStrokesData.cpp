/*
 * Stores a drawing as a list of strokes and tracks how far each one has been submitted for
 * recognition and processed as a scribble. BeginStroke, AddStrokePoint and EndStroke must come in
 * that order, and they work on the last stroke in the list while also widening the bounds of the
 * whole drawing. GetStrokes can mark the points it passes on as submitted, and
 * GetUnprocesseScribblePoints returns only points marked that way. PurgeFinishedScribbles removes
 * scribbles once both marks reach their last point. Removal shifts indexes, so a stroke ID is the
 * lasting way to refer to a stroke.
 */
#include "recognizer/DrawingTrackerStrokesData.h"

#include <algorithm>
#include <atomic>

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"

QV_REGISTER_IMPLEMENTATION(DrawingTrackerStrokesData, kDrawingTrackerStrokesDataImpl)

namespace {

// One counter for the whole process: incremented before each use, so the
// first stroke gets 1.
std::atomic<int32> gLastStrokeID{0};

// A point this far outside an edge (or less) does not move the edge: the
// bounds stay put under the float noise of narrowed points.
constexpr double kBoundsSlack = 1e-8;
// A stroke no larger than this either way is a tap rather than a stroke.
constexpr double kTinyStrokeSize = 3.00000001;
// Two points of one stroke never share a time: the later one is moved by this.
constexpr double kSameTimeStep = 0.001;
constexpr int kPointsReserved = 10;

} // namespace

// The next stroke gets ID 1 again, which is unique only if no earlier strokes are still held.
void DrawingTrackerStrokesData::RestartStrokeIDsForTesting() { gLastStrokeID = 0; }

// The first point sets all four edges, since an empty rectangle has no edges to compare with.
// After that an edge jumps to the point itself: with right at 10, an x of 10.000000005 changes
// nothing, while 10.1 makes it 10.1.
void DrawingTrackerStrokesData::Bounds::Grow(const ZQPoint& p) {
    if (!any) {
        rect = {p.x, p.y, p.x, p.y};
        any = true;
        return;
    }
    if (rect.left - kBoundsSlack > p.x) rect.left = p.x;
    if (p.x > rect.right + kBoundsSlack) rect.right = p.x;
    if (rect.top - kBoundsSlack > p.y) rect.top = p.y;
    if (p.y > rect.bottom + kBoundsSlack) rect.bottom = p.y;
}

// Only the coordinates lose precision; the time stays a double. Bounds are grown from the original
// point, not from this result.
GestureRecognition::StrokePoint DrawingTrackerStrokesData::Narrowed(const ZQPoint& point, double time) {
    return GestureRecognition::StrokePoint(static_cast<float>(point.x), static_cast<float>(point.y), time);
}

// The pointer leads into fStrokes, so use it before strokes are added or removed. Null means that
// no stroke has this ID.
DrawingTrackerStrokesData::DrawingStroke* DrawingTrackerStrokesData::FindByID(int32 strokeID) {
    for (DrawingStroke& s : fStrokes)
        if (s.strokeID == strokeID) return &s;
    return nullptr;
}

void DrawingTrackerStrokesData::BeginStroke(const ZQPoint& point, double time) {
    if (!fStrokes.empty()) {
        if (!fStrokes.back().ended)
            QV_ASSERT_FAIL("DrawingTrackerStrokesData::BeginStroke called before ending previous stroke!");
        // Set even after the assertion, so every stroke before the last one counts as ended.
        fStrokes.back().ended = 1;
    }
    DrawingStroke stroke;
    stroke.strokeID = ++gLastStrokeID;
    stroke.points.reserve(kPointsReserved);
    // A stroke enters the list with one point already in it, which is why GetStrokeData can read
    // the front point without a check.
    stroke.points.push_back(Narrowed(point, time));
    stroke.bounds.Grow(point);
    fStrokes.push_back(std::move(stroke));
    fBounds.Grow(point);
}

void DrawingTrackerStrokesData::AddStrokePoint(const ZQPoint& point, double time) {
    if (fStrokes.empty()) {
        QV_ASSERT_FAIL("DrawingTrackerStrokesData::AddStrokePoint called without calling BeginStroke first!");
        // Without a stroke the point is not stored, but it still widens the bounds of the whole
        // drawing.
        fBounds.Grow(point);
        return;
    }
    DrawingStroke& stroke = fStrokes.back();
    // A point at time 2.0 straight after one stored at 2.0 is stored at 2.001.
    if (!stroke.points.empty() && time == stroke.points.back().time) time += kSameTimeStep;
    stroke.points.push_back(Narrowed(point, time));
    stroke.bounds.Grow(point);
    fBounds.Grow(point);
}

void DrawingTrackerStrokesData::EndStroke(const ZQPoint& point, double time) {
    if (fStrokes.empty()) {
        QV_ASSERT_FAIL("DrawingTrackerStrokesData::EndStroke called without calling BeginStroke first!");
        fBounds.Grow(point);
        return;
    }
    DrawingStroke& stroke = fStrokes.back();
    stroke.points.push_back(Narrowed(point, time));
    stroke.ended = 1;
    stroke.bounds.Grow(point);
    // Judged after the final point has grown the bounds, and both sides must be small: 3 by 3 is
    // tiny, 2 by 5 is not.
    stroke.tiny = stroke.bounds.rect.Width() <= kTinyStrokeSize && stroke.bounds.rect.Height() <= kTinyStrokeSize;
    fBounds.Grow(point);
}

void DrawingTrackerStrokesData::GetStrokeData(int32 index, DrawingStrokeInfo& info) {
    if (index < 0 || index >= GetStrokeCount()) {
        QV_ASSERT_FAIL("DrawingTrackerStrokesData::GetStrokeData: Bad stroke index!");
        // A bad index overwrites the caller's info with defaults, so no values from an earlier
        // call remain in it.
        info = DrawingStrokeInfo{};
        return;
    }
    const DrawingStroke& stroke = fStrokes[static_cast<size_t>(index)];
    info.consumed = stroke.consumed;
    info.startPoint = {stroke.points.front().x, stroke.points.front().y};
    info.bounds = stroke.bounds.rect;
    info.tiny = stroke.tiny;
}

void DrawingTrackerStrokesData::GetStrokeDataByID(const int32& strokeID, DrawingStrokeInfo& info) {
    // An unknown ID leaves -1 here, and GetStrokeData then handles it as a bad index.
    int32 index = -1;
    for (size_t i = 0; i < fStrokes.size(); ++i)
        if (fStrokes[i].strokeID == strokeID) {
            index = static_cast<int32>(i);
            break;
        }
    GetStrokeData(index, info);
}

void DrawingTrackerStrokesData::GetStrokes(std::vector<GestureRecognition::Stroke>& strokes, bool16 markSubmitted) {
    strokes.clear();
    if (fStrokes.empty()) return;
    strokes.reserve(fStrokes.size());
    for (DrawingStroke& stroke : fStrokes) {
        if (stroke.points.empty()) continue;
        GestureRecognition::Stroke view;
        // This points into the stroke's own storage, so it holds only until more points are added
        // or the stroke is removed.
        view.points = stroke.points.data();
        view.count = static_cast<int32_t>(stroke.points.size());
        view.id = stroke.strokeID;
        view.scale = static_cast<float>(stroke.scale);
        view.ended = stroke.ended != 0;
        view.valid = 1;
        strokes.push_back(GestureRecognition::Stroke(view, false));
        // The mark is the index of the last point, not a count: five points give 4. Points added
        // later stay unsubmitted until the next marking call.
        if (markSubmitted) stroke.lastSubmittedPoint = view.count - 1;
    }
}

bool16 DrawingTrackerStrokesData::SetConsumedStrokes(const std::vector<int32>& consumed, std::vector<int32>& changed) {
    // The list replaces the old state, so a stroke left out of it becomes unconsumed. If stroke 1
    // was consumed and the list holds only 2, both flags flip and changed becomes {1, 2}. The old
    // flags are kept to find such differences; a repeated ID has no further effect.
    std::vector<bool16> before;
    before.reserve(fStrokes.size());
    for (DrawingStroke& stroke : fStrokes) {
        before.push_back(stroke.consumed);
        stroke.consumed = 0;
    }
    for (int32 id : consumed) {
        DrawingStroke* stroke = FindByID(id);
        if (!stroke) {
            QV_ASSERT_FAIL("DrawingTrackerStrokesData::SetConsumedStrokes unknown consumed stroke!");
            continue;
        }
        stroke->consumed = 1;
    }
    changed.clear();
    for (size_t i = 0; i < fStrokes.size(); ++i)
        if (fStrokes[i].consumed != before[i]) changed.push_back(fStrokes[i].strokeID);
    return !changed.empty();
}

void DrawingTrackerStrokesData::SetScribbleStrokes(const std::vector<int32>& scribbles) {
    for (int32 id : scribbles) {
        DrawingStroke* stroke = FindByID(id);
        if (!stroke) {
            QV_ASSERT_FAIL("DrawingTrackerStrokesData::SetScribbleStrokes unknown scribble stroke!");
            continue;
        }
        // Flags are only added here: a stroke missing from the list keeps the mark it has.
        stroke->scribble = 1;
    }
}

void DrawingTrackerStrokesData::GetUnprocesseScribblePoints(const int32& strokeID, std::vector<ZQPoint>& points,
                                                            bool16 markProcessed) {
    points.clear();
    DrawingStroke* stroke = FindByID(strokeID);
    if (!stroke) {
        QV_ASSERT_FAIL("DrawingTrackerStrokesData::GetUnprocesseScribblePoints: Bad stroke index!");
        return;
    }
    // Only submitted points not yet processed are returned. With 1 processed and 4 submitted,
    // points 2, 3 and 4 come back, and after marking, a repeated call returns none until more are
    // submitted.
    if (stroke->lastSubmittedPoint > stroke->lastProcessedScribblePoint) {
        const int32 last = std::min<int32>(stroke->lastSubmittedPoint, static_cast<int32>(stroke->points.size()) - 1);
        for (int32 i = stroke->lastProcessedScribblePoint + 1; i <= last; ++i)
            points.push_back({stroke->points[static_cast<size_t>(i)].x, stroke->points[static_cast<size_t>(i)].y});
    }
    if (markProcessed) stroke->lastProcessedScribblePoint = stroke->lastSubmittedPoint;
}

bool16 DrawingTrackerStrokesData::PurgeFinishedScribbles() {
    const size_t before = fStrokes.size();
    std::erase_if(fStrokes, [](const DrawingStroke& s) {
        // A scribble of five points goes only when it has ended and both marks stand at 4; one
        // point still waiting for either step keeps it.
        return s.scribble && s.ended && s.lastSubmittedPoint == static_cast<int32>(s.points.size()) - 1 &&
               s.lastProcessedScribblePoint == s.lastSubmittedPoint;
    });
    return fStrokes.size() != before;
}

ZQRect DrawingTrackerStrokesData::GetLastStrokeBounds() {
    if (fStrokes.empty()) return fBounds.rect;
    return fStrokes.back().bounds.rect;
}

// Covers strokes that were purged as well, since purging does not shrink these bounds.
ZQRect DrawingTrackerStrokesData::GetStrokesBounds() { return fBounds.rect; }

void DrawingTrackerStrokesData::ClearStrokes() {
    fStrokes.clear();
    // Reset with the strokes, so that the next drawing does not inherit the old area. The ID
    // counter runs on, and IDs from before the clearing are not reused.
    fBounds.Reset();
}
