#pragma once
// The page selection suite on a layout view's abstract selection: the one
// way pages and spreads enter or leave the pages' concrete selection. Each
// change runs in an undo-with-previous sequence (it is undone with the step
// before it), is announced to the selection's observers and is sent to the
// highlighter as a SpreadSelectionHighlightMessage; a change that would
// leave the selection as it was sends nothing.
#include "runtime/alloc.h"
#include "sel/spread_selection.h"

class IConcreteSelection;
class ILayoutTarget;

class SpreadSelectionSuite : public CZQUnknown<ISpreadSelectionSuite>, public qvh::HostAllocated {
public:
    explicit SpreadSelectionSuite(IZQUnknown* boss);
    void SelectPages(const UIDList& pages, int32_t action, int32_t scroll) override;
    void SelectTargetPages(IZQUnknown* source, int32_t action, int32_t scroll) override;
    void Reserved() override {}
    void SelectAllPages(ISpread* spread, int32_t scroll) override;
    void SelectAllSpreads(int32_t scroll) override;
    void SetKeyObject(const UIDRef& item) override;
    UIDRef GetKeyObject() override;
    bool16 IsKeyObject(const UIDRef& item) override;
    void DeselectPages(const UIDList& pages) override;
    void SelectPage(const UID& page) override;
    void DeselectAllPages() override;
    bool16 IsSelectionEmpty() override;
    bool16 IsPageSelected(const UID& page) override;
    bool16 AllPagesHaveRepositionPolicy() override;
    UIDList GetSelectedPages() override;

    // The layout policies of pages.
    enum Policy : int32_t { kRecenter = 1, kReposition = 2, kScale = 3, kGuideSlice = 4, kUseMaster = 5 };
    // The policy a page that follows its master takes: that of the last
    // master page up its chain of applied masters; 0 when it has no master
    // page (a chain that comes back to a page already seen ends there).
    static int32_t ResolveMasterPolicy(const UIDRef& page);

private:
    // Stores `key` and reports the change of the key object.
    void ApplyKeyObject(IConcreteSelection* csb, ILayoutTarget* target, const UIDRef& key);
    // Marks the key object's suite in the pending change.
    void MarkKeyObjectSuiteChanged(IConcreteSelection* csb);
};
