#pragma once
// The small suites of the pages' concrete selection: the context menu of
// selected pages, the scrap (pages take no part in copy, cut, paste,
// duplicate or clear), what a change of tools does to the page selection,
// and scripting's view of the selected pages.
#include "runtime/alloc.h"
#include "sel/editing_suites.h"
#include "sel/scrap.h"
#include "sel/selection_suites.h"

class ContextMenuSuiteSpreadCSB : public CZQUnknown<IContextMenuSuite>, public qvh::HostAllocated {
public:
    explicit ContextMenuSuiteSpreadCSB(IZQUnknown* boss);
    bool16 IsContextMenuAvailable() override { return 1; }
    // "RtMousePage", never translated.
    ZQString GetContextMenuName() override;
};

// Every scrap question is answered no and every scrap operation refused
// (kFailure), except the deselection.
class ScrapSuiteSpreadCSB : public CZQUnknown<IScrapSuite>, public qvh::HostAllocated {
public:
    explicit ScrapSuiteSpreadCSB(IZQUnknown* boss);
    bool16 CanClear() override { return 0; }
    bool16 CanCopy(IClipboardController*) override { return 0; }
    bool16 CanCut(IClipboardController* controller) override { return CanCopy(controller) && CanClear(); }
    bool16 CanPaste(IClipboardController*) override { return 0; }
    bool16 CanPasteInside(IClipboardController*, IControlView*, const ZQPoint&) override { return 0; }
    bool16 CanDuplicate() override { return 0; }
    // Whether the page target holds pages.
    bool16 TargetHoldsItems() override;
    bool16 CanCopySelection() override { return 0; }
    bool16 TakesScrap() override { return 0; }
    bool16 HasItems() override { return 0; }
    bool16 CanPasteAtPoint(IControlView*, const ZQPoint&) override { return 0; }
    void PrepareFlavor(IDataExchangeController*, int32_t) override {}
    void BuildFlavorListForInternalize(IDataExchangeController*, std::vector<PMFlavor>*) override {}
    ErrorCode Clear() override { return kFailure; }
    ErrorCode Copy(IClipboardController*) override { return kFailure; }
    ErrorCode Cut(IClipboardController* controller) override;
    ErrorCode Paste(IClipboardController*, IControlView*, bool16) override { return kFailure; }
    ErrorCode Duplicate(const ZQPoint*, IControlView*, bool16) override { return kFailure; }
    // The selection's deselection, as the layout's scrap suite does it.
    ErrorCode Deselect() override;
    ErrorCode PasteInside(IClipboardController*, IControlView*, const ZQPoint&) override { return kFailure; }
    ErrorCode CopyToScrap(IClipboardController*) override { return kFailure; }
    ErrorCode PasteFromScrap(IDataExchangeController*, IControlView*, bool16) override { return kFailure; }
    ErrorCode PasteInsideFromScrap(IDataExchangeController*, IControlView*, const ZQPoint&) override {
        return kFailure;
    }
};

class ToolChangeSuiteSpreadCSB : public CToolChangeSuite {
public:
    explicit ToolChangeSuiteSpreadCSB(IZQUnknown* boss);
    // A tool that keeps the selection (property 0x400) changes nothing; the
    // page tool and tools that select pages go straight to the base's
    // pointer handling; any other tool, in the locales that ask for it,
    // turns the key object into the selected page item (or clears the
    // selection), then the base's pointer handling.
    void ToolChanged(ITool* tool, IControlView* view) override;
    void ToolChangeFinished() override {}

    // What the locale asks of a tool change with pages selected.
    enum class LocaleRule { kSelectKeyObject, kDeselect, kNothing };
    static LocaleRule RuleForLocale(uint16_t localeWord);

private:
    void SelectKeyObjectAsPageItem(IControlView* view);
};

class SpreadScriptSelectionSuite : public CZQUnknown<IScriptSelectionSuite>, public qvh::HostAllocated {
public:
    explicit SpreadScriptSelectionSuite(IZQUnknown* boss);
    // The script objects of the selected pages and spreads, appended.
    ErrorCode GetSelectionScriptObjects(ScriptObjectList& objects) override;
    ErrorCode GetKeyScriptObject(ScriptObjectList&) override { return kSuccess; }
    // Takes the pages, spreads and master spreads out of `objects` (the
    // others keep their order) and makes them what `receiver`'s page target
    // holds.
    ErrorCode SelectScriptObjects(ScriptObjectList& objects, IScriptRequestData* context, IZQUnknown* receiver,
                                  int32 mode) override;
};
