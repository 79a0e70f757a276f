#pragma once
// The strokes of one drawing gesture (IDrawingTrackerStrokesData), on the
// drawing tracker's boss.
#include <vector>

#include "public/interfaces/IDrawingTrackerStrokesData.h"
#include "runtime/alloc.h"

class DrawingTrackerStrokesData : public CZQUnknown<IDrawingTrackerStrokesData>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    void BeginStroke(const ZQPoint& point, double time) override;
    void AddStrokePoint(const ZQPoint& point, double time) override;
    void EndStroke(const ZQPoint& point, double time) override;
    int32 GetStrokeCount() override { return static_cast<int32>(fStrokes.size()); }
    void GetStrokeData(int32 index, DrawingStrokeInfo& info) override;
    void GetStrokeDataByID(const int32& strokeID, DrawingStrokeInfo& info) override;
    void GetStrokes(std::vector<GestureRecognition::Stroke>& strokes, bool16 markSubmitted) override;
    bool16 SetConsumedStrokes(const std::vector<int32>& consumed, std::vector<int32>& changed) override;
    void SetScribbleStrokes(const std::vector<int32>& scribbles) override;
    void GetUnprocesseScribblePoints(const int32& strokeID, std::vector<ZQPoint>& points,
                                     bool16 markProcessed) override;
    bool16 PurgeFinishedScribbles() override;
    ZQRect GetLastStrokeBounds() override;
    ZQRect GetStrokesBounds() override;
    void ClearStrokes() override;

    // Stroke IDs are unique in the process, counting from 1, across gestures
    // and trackers. Tests start the count again from 1 with this.
    static void RestartStrokeIDsForTesting();

private:
    // Bounds that know whether they hold a point yet: a stroke through the
    // origin must not be taken for no stroke at all.
    struct Bounds {
        ZQRect rect{0, 0, 0, 0};
        bool any = false;
        void Grow(const ZQPoint& p);
        void Reset() { *this = {}; }
    };

    struct DrawingStroke {
        std::vector<GestureRecognition::StrokePoint> points;
        double scale = 1.0;
        bool16 ended = 0;
        int32 strokeID = 0;
        bool16 consumed = 0;
        bool16 scribble = 0;
        bool16 tiny = 0;
        int32 lastProcessedScribblePoint = -1;
        int32 lastSubmittedPoint = -1;
        Bounds bounds;
    };

    static GestureRecognition::StrokePoint Narrowed(const ZQPoint& point, double time);
    DrawingStroke* FindByID(int32 strokeID);

    std::vector<DrawingStroke> fStrokes;
    Bounds fBounds;
};
