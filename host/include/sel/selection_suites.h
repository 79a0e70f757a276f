#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The suites of the layout selection: those on the abstract selection that
// change it (the layout selection suite, 384, and the path selection suite,
// IID_IPATHSELECTIONSUITE, which the host's selection tracker and the plug-in's tools call),
// and those on the layout concrete selection that the host asks about it
// (snapshot, selection data, tool change, context menu, document layout).
// The plug-in implements them; a selection without them answers nil.
#include <vector>

#include "cmd/command.h"
#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "runtime/zq_string.h"
#include "sel/layout_target.h"
#include "sel/selection_ids.h"
#include "win/regions.h"

class IControlView;
class IHierarchy;
class ITool;
class ISelectionManager;

namespace Selection {
// The selection actions: replace the selection by the items, add them, or
// set (or clear) the key object only.
enum Action : int32_t { kReplace = 0, kAddTo = 1, kSetKey = 3 };
// Where the view goes after a selection: nowhere, into view when none of the
// selection is visible, centred on the selection.
enum LayoutScrollChoice : int32_t { kDontScroll = 0, kScrollIntoViewIfNecessary = 1, kAlwaysCenterInView = 2 };
} // namespace Selection

// 384 on the abstract selection.
class ILayoutSelectionSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILAYOUTSELECTIONSUITE;
    virtual void SelectPageItems(const UIDList& items, int32_t action, int32_t scrollChoice) = 0;
    virtual void SelectTargetItems(IZQUnknown* targetBoss, int32_t action, int32_t scrollChoice) = 0;
    // The marquee (the view, a rectangle in pasteboard coordinates).
    virtual void SelectItemsInRect(IControlView* view, const ZQRect& rect, int32_t action, uint32_t iterateFlags,
                                   bool16 toggle, int32_t scrollChoice) = 0;
    virtual void SelectAll(IHierarchy* spread, int32_t ignored, int32_t scrollChoice) = 0;
    virtual void SetKeyObject(const UIDRef& item) = 0;
    virtual void DeselectPageItems(const UIDList& items) = 0;
    virtual void DeselectItemsWithoutInterface(const ZQIID& iid) = 0;
    virtual void DeselectAllExcept(const UID& item) = 0;
    virtual void DeselectAll() = 0;
    virtual bool16 IsSelectionEmpty() const = 0;
    virtual bool16 IsItemSelected(const UID& item) const = 0;
    virtual void SelectItems(const UIDList& items, int32_t action, int32_t scrollChoice, bool16 resetPathPoints) = 0;
};

// IID_IPATHSELECTIONSUITE on the abstract selection: the selected path points.
class IPathSelectionSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPATHSELECTIONSUITE;
    virtual void SetPathSelectionMode(bool16 mode) = 0;
    virtual bool16 GetPathSelectionMode() const = 0;
    virtual ErrorCode SelectPathPoint(const UIDRef& item, const PointSelector& point, bool16 flag) = 0;
    virtual ErrorCode SelectPathPoints(const UIDRef& item, const std::vector<PointSelector>& points, bool16 flag) = 0;
    virtual ErrorCode SelectPathSelectionList(const PathSelectionList& list, bool16 flag) = 0;
    virtual ErrorCode SelectAllPoints(const UIDList& items, bool16 flag) = 0;
    virtual ErrorCode ReplacePathSelection(const PathSelectionList& list, bool16 flag) = 0;
    virtual ErrorCode ChangePathSelection(const PathSelectionList& toDeselect, const PathSelectionList& toSelect,
                                          bool16 flag) = 0;
    virtual ErrorCode ReplaceByItems(const UIDList& items, bool16 flag) = 0;
    virtual ErrorCode SelectItemPoints(const UIDRef& item, const std::vector<PointSelector>& points, bool16 flag) = 0;
    virtual ErrorCode DeselectItemPoints(const UIDRef& item, const std::vector<PointSelector>& points, bool16 flag) = 0;
    virtual ErrorCode DeselectPathSelectionList(const PathSelectionList& list, bool16 flag) = 0;
    virtual ErrorCode DeselectPointsOfItems(const UIDList& items, bool16 flag) = 0;
    virtual ErrorCode DeselectAllPoints(bool16 flag) = 0;
    virtual bool16 IsPointSelectionEmpty() const = 0;
    virtual bool16 HasSelectedPoints(const UIDRef& item) const = 0;
    virtual bool16 IsPointSelected(const UIDRef& item, const PointSelector& point) const = 0;
    virtual int32_t CountItemsWithSelectedPoints() const = 0;
    virtual void GetItemsWithSelectedPoints(UIDList* items) const = 0;
    virtual void GetSelectedPoints(const UIDRef& item, std::vector<PointSelector>* points) const = 0;
    virtual const PathSelectionList* GetPathSelectionList() const = 0;
    virtual bool16 IsItemPathSelected(const UIDRef& item) const = 0;
    virtual bool16 IsAnchorSelected(const UIDRef& item, int32_t point) const = 0;
    // The bounds of the selected points' handles in `view`.
    virtual ZQRect GetSelectedPointsBounds(IControlView* view) const = 0;
    virtual bool16 TakesNoPoints(const UIDRef& item) const = 0;
};

// What a snapshot suite hands the host: the class of the CSB that made it.
class SelectionSnapshotData {
public:
    virtual ~SelectionSnapshotData() = default;
    virtual ClassID GetConcreteSelectionClass() const = 0;
};

// 410 on a concrete selection.
class ISelectionSnapshotSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISELECTIONSNAPSHOTSUITE;
    virtual void CopySelectionToTarget(IZQUnknown* targetBoss) = 0;
    // A new snapshot, owned by the caller.
    virtual SelectionSnapshotData* CreateSnapshot() = 0;
    virtual void RestoreSelection(const SelectionSnapshotData* snapshot, int32_t ignored, bool16 flag) = 0;
    virtual bool16 SelectionIsEmpty(const SelectionSnapshotData* snapshot) = 0;
    virtual bool16 IsSnapshotValid(const SelectionSnapshotData* snapshot, const UIDRef& spread) = 0;
};

// 459 on a concrete selection: geometry and extent of the selection.
class ISelectionDataSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISELECTIONDATASUITE;
    virtual ZQRect GetSelectionBounds(IControlView* view) = 0;       // pasteboard
    virtual ZQRect GetSelectionViewBounds(IControlView* view) = 0;   // view
    virtual HRGN GetSelectionViewRegion(IControlView* view) = 0;     // owned by the caller; nil allowed
    virtual ZQPoint GetSelectionCenter(IControlView* view) = 0;
    virtual ZQPoint GetSelectionViewCenter(IControlView* view) = 0;
    virtual bool16 IsItemSelected(IZQUnknown* item) = 0;
    virtual bool16 HasSelection() = 0;
    virtual int32_t GetSelectionCount() = 0;
    virtual void GetSelectedItems(UIDList& items) = 0;
    // The union of the selected items' painted handle bounds under `matrix`.
    virtual ZQRect GetHandleBounds(IControlView* view, const ZQMatrix& matrix) = 0;
};

// 464 on a concrete selection: told when the active tool changes.
class IToolChangeSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITOOLCHANGESUITE;
    virtual void ToolChanged(ITool* tool, IControlView* view) = 0;
    virtual void ToolChangeFinished() = 0;
};

// The host's base of tool change suites: the general adaptation of a
// selection to a new tool. Host choice: nothing of the selection has to
// change for the host's tools, so the handlers only count the calls.
class CToolChangeSuite : public CZQUnknown<IToolChangeSuite>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    virtual void HandlePointerTools(ITool* tool, IControlView* view);
    virtual void HandlePathManipulation(ITool* tool, IControlView* view);
    virtual void HandlePointerTool(ITool* tool, IControlView* view);
    virtual void HandleTextTool(ITool* tool, IControlView* view);
    virtual void HandleFrameGridTool(ITool* tool, IControlView* view);
    virtual void ApplyFrameType(ISelectionManager* manager);
    int32_t PointerToolsHandled() const { return fPointerTools; }

private:
    int32_t fPointerTools = 0;
};

// 325 on a concrete selection.
class IContextMenuSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ICONTEXTMENUSUITE;
    virtual bool16 IsContextMenuAvailable() = 0;
    virtual ZQString GetContextMenuName() = 0;
};

// On a concrete selection: whether the selection takes part in the document
// layout operations.
class IDocumentLayoutSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDOCUMENTLAYOUTSUITE;
    virtual bool16 CanApplyDocumentLayout() = 0;
};
QVHOST_PUBLIC_END
