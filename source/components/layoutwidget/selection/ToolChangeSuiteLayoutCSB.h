#pragma once
// Told when the active tool changes: the host's base adapts the selection
// to the tool; in the locales that show pages with their items, the page of
// the selected item becomes the selected page.
#include "sel/selection_suites.h"

class ToolChangeSuiteLayoutCSB : public CToolChangeSuite {
public:
    explicit ToolChangeSuiteLayoutCSB(IZQUnknown* boss);
    void ToolChanged(ITool* tool, IControlView* view) override;
    void ToolChangeFinished() override {}

    // The locale gate of the page step: the high byte of the locale word is
    // 0xFF or 0x01.
    static bool LocaleSelectsPages(uint16_t localeWord);

private:
    void SelectPageOfSelection(IControlView* view);
};
