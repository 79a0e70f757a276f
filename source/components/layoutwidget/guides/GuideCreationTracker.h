#pragma once
// The tracker that drags a new ruler guide out of a ruler (or a guide of
// each kind out of the box where the rulers meet).
//
// - The press: the kind comes from the boss's IGuideTrackerData (1
//   horizontal, 2 vertical, 3 one of each); Option/Alt held swaps horizontal
//   and vertical, and so does a spread turned a quarter. The spread is the
//   view's current one.
// - While the button is held a line (two for both kinds) runs across the
//   page under the pointer, or across the spread while Command is held or
//   the pointer is over no page, through the pointer's snapped point.
// - The release makes the guide there when the pointer is inside the view
//   (not over a ruler) and inside the spread's pasteboard, kGuideSpreadInset
//   from its edges: one undo step "Add New Guide". A single new guide is
//   selected when nothing else (or only guides) was; a pair is not. A
//   release elsewhere, or Escape, makes nothing and leaves no undo step.
// - Main thread only.
#include <vector>

#include "doc/uid.h"
#include "guides/GuideSpreadFrame.h"
#include "runtime/geometry.h"
#include "tracking/path_creation_tracking.h"
#include "tracking/scoped_command_sequence.h"

class ICommand;

class GuideCreationTracker : public CPathCreationTracker {
public:
    explicit GuideCreationTracker(IZQUnknown* boss);

    bool16 StartCreation(IEvent* event) override;
    void ConvertToPasteboardConstrained(const ZQPoint& point, ZQPoint& out) override;
    void MakePath(const ZQPoint& from, const ZQPoint& to) override;
    void CompletelyCreateItem(IEvent* event) override;
    void AbortTracking(IEvent* event) override;
    void DrawCreationFeedback(GraphicsData* gd) override;
    RECT CreationFeedbackArea() const override;

    // The kind the drag makes now (the stored type, swapped as the keys and
    // the spread say).
    int32 GetEffectiveKind() const;
    // The session's tracking kind for the kind: 3 horizontal, 2 vertical,
    // 4 both.
    int32 GetTrackingKind() const;
    // The guides the release made (empty before it, or when it made none).
    const UIDList& GetNewGuides() const { return fNewGuides; }

private:
    // The lines of the kind through the pasteboard point `at`: each from
    // one end to the other, pasteboard.
    struct Line {
        ZQPoint from, to;
    };
    std::vector<Line> LinesThrough(const ZQPoint& at) const;
    // Whether the global point lies inside the view's visible content.
    bool InsideView(const POINT& global, ZQPoint* pasteboard) const;
    // A new-guide command for one guide of `kind` through the inner point.
    ICommand* CreateNewGuideCmd(const UIDRef& layer, const ZQPoint& inner, int32 kind, UID owner);
    void SelectNewGuide();
    void UpdateCursor();

    guides::SpreadFrame fFrame;
    ScopedCommandSequence fSequence{"Add New Guide"};
    bool16 fOptionDown = 0;
    ZQPoint fCorner{0, 0};
    std::vector<Line> fLines;
    UIDList fNewGuides;
};
