#pragma once
// The place gun's tracker: a click or a drag in the layout view places what
// the front document's place gun holds.
//
// - A press with an empty gun starts nothing (reported). A click places the
//   current item at its natural size, top left at the click; a drag fits it
//   to the dragged rectangle in its own proportions (Shift frees them).
//   A drag that stays within three pixels of the press on either axis is a
//   click.
// - A contact sheet: with two or more items loaded, the arrow keys during a
//   drag (or Command and Shift held at the press) lay a grid of cells over
//   the rectangle, one item per cell: Up and Right add a row or a column,
//   Down and Left take one away (with Command they change the gaps), PageUp
//   and PageDown widen and narrow both gaps. The grid outlives the tracker.
// - Option/Alt alone over a graphic frame replaces its picture ("Replace").
// - Every placement of one gesture is one undo step; a placement whose later
//   step fails is taken back, and a failed cell ends the sheet.
// - Main thread only.
#include <vector>

#include "doc/uid.h"
#include "place/PlaceGridRules.h"
#include "runtime/geometry.h"
#include "tracking/path_creation_tracking.h"

class IDocument;
class IItemsToPlaceData;
class IPlacePISpriteData;
struct PlaceGunItem;

class PlacePITracker : public CPathCreationTracker {
public:
    explicit PlacePITracker(IZQUnknown* boss);
    ~PlacePITracker() override;

    bool16 BeginTracking(IEvent* event) override;
    void ContinueTracking(const ZQPoint& where, bool16 mouseDidMove) override;
    bool16 EndTracking(IEvent* event) override;
    void AbortTracking(IEvent* event) override;
    void ConvertToPasteboardConstrained(const ZQPoint& point, ZQPoint& out) override;
    // With the document's layout grid on, the corner goes onto whole grid
    // cells; else the base's snapping.
    ZQPoint ComputeAdjustedPoint(const ZQPoint& where) override;
    void CompletelyCreateItem(IEvent* event) override;
    void KeyDuringTracking(int32 virtualKey) override {}
    void DrawCreationFeedback(GraphicsData* gd) override;

    // 6 while the drag keeps the content's proportions, else 1.
    virtual int32 GetPlaceTrackingKind() const;
    // The corner `point` in the content's proportions, unless grid mode or
    // Shift frees it.
    virtual void UpdatePlacement(ZQPoint& point);
    // Whether `point` (pasteboard) lies more than three pixels from the
    // start on both axes.
    virtual bool16 MovedMinimumDistance(const ZQPoint& point) const;
    // Places the gun's current item once (new frame, into a frame, or in
    // place of a frame's picture); the first item made or filled.
    virtual UIDRef PlaceOrReplace(const UIDRef& parent, const std::vector<ZQPoint>& points, IEvent* event,
                                  int32* placeResult);
    // After a placement: the layout grid's text step and the gun's advance.
    virtual void ApplyCJKGrid(const UIDRef& newItem, const UIDRef& parent, const std::vector<ZQPoint>& points,
                              int32 placeResult);
    // Fits the new frame's content, when the host's fitting accepts it.
    virtual void FitPlacedFrame(const UIDRef& newItem, const UIDRef& parent, const std::vector<ZQPoint>& points);
    virtual void PostProcessNewItem(const UIDRef& parent, const UIDRef& newItem) {}
    bool16 SufficientSize(const std::vector<ZQPoint>&) const override { return 1; }
    virtual void ComputePlaceTransform(ZQPoint& point);
    virtual void GetPlaceRectSize(ZQReal& height, ZQReal& width) const;
    virtual bool16 HasPlaceRect() const;
    virtual bool16 IsPlaceItemSpecialKind() const { return 0; }
    virtual void UpdateSpriteData();
    virtual bool16 PrepareBeginTracking(IEvent* event);
    virtual bool16 HasMultiplePlaceItems() const;

    // The grid every place tracker of the process shares.
    static place::Grid& SharedGrid();
    bool16 IsGridMode() const { return fGridMode; }
    const ZQRect& GetPlaceRect() const { return fPlaceRect; }
    bool16 SelectsContainer() const { return fSelectContainer; }

protected:
    IDocument* QueryDocument() const;
    IItemsToPlaceData* QueryItemsToPlace() const;
    IPlacePISpriteData* QuerySpriteData() const;
    // Puts the layout grid's switch back as the press found it.
    void RestoreLayoutGrid();
    // Replaces the view's selection by `items`.
    void SelectPlaced(const UIDList& items);
    // The page under the press sets both gaps of the contact sheet to its
    // column gutter; off every page the gaps keep their values.
    void SeedGapsFromPage();

    ZQRect fPlaceRect{0, 0, 0, 0};
    int32 fGridMode = 0;
    int32 fBeginModifiers = 0;
    UID fGridStory{0};
    UIDList fPlacedItems;
    bool16 fSelectContainer = 0;
    // The layout grid's switch as the press found it: the end of the drag
    // puts it back (nothing of placing turns it on for good, or off).
    int32 fLayoutGridAtPress = -1;
    // Where the press began (pasteboard), for the page whose spacing
    // seeds the gaps.
    ZQPoint fPressPasteboard{0, 0};
    bool fPressKnown = false;
};
