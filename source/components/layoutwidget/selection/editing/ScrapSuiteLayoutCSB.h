#pragma once
// The scrap suite of the layout selection: whether the selected page items
// (or selected path points) can be copied, duplicated or cleared, and doing
// it. Cut and Paste are the host base's, around Copy and Clear.
#include "sel/scrap.h"

class IPathSelectionSuite;

class ScrapSuiteLayoutCSB : public CScrapSuite_Extensible {
public:
    explicit ScrapSuiteLayoutCSB(IZQUnknown* boss);

    bool16 CanClear() override;
    bool16 CanCopy(IClipboardController* controller) override;
    bool16 CanDuplicate() override;
    bool16 TargetHoldsItems() override;
    bool16 CanCopySelection() override;
    bool16 TakesScrap() override { return 1; }
    bool16 HasItems() override;
    bool16 CanPasteAtPoint(IControlView* view, const ZQPoint& point) override;
    void PrepareFlavor(IDataExchangeController* controller, int32_t argument) override;
    ErrorCode Clear() override;
    ErrorCode Copy(IClipboardController* controller) override;
    ErrorCode Duplicate(const ZQPoint* offset, IControlView* view, bool16 scroll) override;
    ErrorCode Deselect() override;
    ErrorCode CopyToScrap(IClipboardController* controller) override;
    ClassID GetDeleteCommandClass() override { return kDeleteCmdBoss; }

private:
    UIDList TargetItems() const;
    InterfacePtr<IPathSelectionSuite> PathSuite() const;
    bool PointSelectionActive() const;
};

namespace scrapsuite {
// Whether every item with selected points (narrowed by the path utility
// against `targetItems`) keeps its points whole: the selection stands for
// those items as a whole, not for parts of paths. False without such items.
bool PathOnly(IPathSelectionSuite* pathSuite, const UIDList& targetItems);
// The UI locale's gate of the duplicate test and others: the high byte of
// the locale word is 0xFF or 0x02.
bool LocaleGate();
} // namespace scrapsuite
