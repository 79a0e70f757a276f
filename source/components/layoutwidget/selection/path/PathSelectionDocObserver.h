#pragma once
// Renumbers the view's selected path points when a path-editing command has
// changed the points of a path (attached by the layout control data to the
// document for the path-geometry protocol).
#include "subj/observer.h"
#include "sel/layout_target.h"

class PathSelectionDocObserver : public CObserver {
public:
    explicit PathSelectionDocObserver(IZQUnknown* boss);
    void Update(const ClassID& message, ISubject* subject, const ZQIID& protocol, void* changedBy) override;

    // What one edit does to the selected points `selected` of one item:
    // the selectors that leave and those that come (renumbered).
    struct Renumbering {
        std::vector<PointSelector> out, in;
    };
    // `pointCount` is the count of path `path` before the edit (for a
    // removal) or now (for the others); `open` whether that path is open.
    static Renumbering RemovePoints(const std::vector<PointSelector>& selected, int32_t path, int32_t first,
                                    int32_t count, int32_t pointCount);
    static Renumbering ClosePath(const std::vector<PointSelector>& selected, int32_t path, int32_t pointCount);
    static Renumbering ReversePath(const std::vector<PointSelector>& selected, int32_t path, int32_t pointCount,
                                   bool open);
    static Renumbering KeepPath(const std::vector<PointSelector>& selected, int32_t path);
    static Renumbering DeletePath(const std::vector<PointSelector>& selected, int32_t path);
};
