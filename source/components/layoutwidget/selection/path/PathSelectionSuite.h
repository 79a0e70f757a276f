#pragma once
// The selected path points of the layout selection (direct selection), on
// the abstract selection. Every change goes to the layout concrete
// selection's IPathPointSelection inside an undo-with-previous,
// redo-with-next sequence, keeps the selected items in step with the points
// and is reported as a highlight message in path mode and as the path-point
// mark of the pending change.
#include "runtime/alloc.h"
#include "sel/selection_suites.h"

class IConcreteSelection;

class PathSelectionSuite : public CZQUnknown<IPathSelectionSuite>, public qvh::HostAllocated {
public:
    explicit PathSelectionSuite(IZQUnknown* boss);

    void SetPathSelectionMode(bool16 mode) override;
    bool16 GetPathSelectionMode() const override;
    ErrorCode SelectPathPoint(const UIDRef& item, const PointSelector& point, bool16 flag) override;
    ErrorCode SelectPathPoints(const UIDRef& item, const std::vector<PointSelector>& points, bool16 flag) override;
    ErrorCode SelectPathSelectionList(const PathSelectionList& list, bool16 flag) override;
    ErrorCode SelectAllPoints(const UIDList& items, bool16 flag) override;
    ErrorCode ReplacePathSelection(const PathSelectionList& list, bool16 flag) override;
    ErrorCode ChangePathSelection(const PathSelectionList& toDeselect, const PathSelectionList& toSelect,
                                  bool16 flag) override;
    ErrorCode ReplaceByItems(const UIDList& items, bool16 flag) override;
    ErrorCode SelectItemPoints(const UIDRef& item, const std::vector<PointSelector>& points, bool16 flag) override;
    ErrorCode DeselectItemPoints(const UIDRef& item, const std::vector<PointSelector>& points, bool16 flag) override;
    ErrorCode DeselectPathSelectionList(const PathSelectionList& list, bool16 flag) override;
    ErrorCode DeselectPointsOfItems(const UIDList& items, bool16 flag) override;
    ErrorCode DeselectAllPoints(bool16 flag) override;
    bool16 IsPointSelectionEmpty() const override;
    bool16 HasSelectedPoints(const UIDRef& item) const override;
    bool16 IsPointSelected(const UIDRef& item, const PointSelector& point) const override;
    int32_t CountItemsWithSelectedPoints() const override;
    void GetItemsWithSelectedPoints(UIDList* items) const override;
    void GetSelectedPoints(const UIDRef& item, std::vector<PointSelector>* points) const override;
    const PathSelectionList* GetPathSelectionList() const override;
    bool16 IsItemPathSelected(const UIDRef& item) const override;
    bool16 IsAnchorSelected(const UIDRef& item, int32_t point) const override;
    ZQRect GetSelectedPointsBounds(IControlView* view) const override;
    bool16 TakesNoPoints(const UIDRef& item) const override;

private:
    InterfacePtr<IPathPointSelection> Points() const;
    void Highlight(const UIDList& items);
    void MarkChanged();
    void SyncItems(bool16 keepPathItems);
};
