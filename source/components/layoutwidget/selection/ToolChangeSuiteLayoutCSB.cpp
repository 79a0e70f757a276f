#include "selection/ToolChangeSuiteLayoutCSB.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "doc/page_item.h"
#include "om/utils.h"
#include "sel/layout_target.h"
#include "sel/selection.h"
#include "session/locale.h"
#include "widgets/control_view.h"
#include "widgets/tools.h"
#include "utils/SelectionOfView.h"

QV_REGISTER_IMPLEMENTATION(ToolChangeSuiteLayoutCSB, kToolChangeSuiteLayoutCSBImpl)

namespace {
// Tools with this property select the page of what they work on.
constexpr uint32_t kSelectsPagesProperty = 0x1000;
} // namespace

ToolChangeSuiteLayoutCSB::ToolChangeSuiteLayoutCSB(IZQUnknown* boss) : CToolChangeSuite(boss) {}

bool ToolChangeSuiteLayoutCSB::LocaleSelectsPages(uint16_t localeWord) {
    const uint16_t high = static_cast<uint16_t>((localeWord & 0xFF00) + 0x100);
    return (high & 0xFDFF) == 0;
}

void ToolChangeSuiteLayoutCSB::ToolChanged(ITool* tool, IControlView* view) {
    const bool gate = LocaleSelectsPages(static_cast<uint16_t>(WLocaleSetting::GetLocale().GetLocaleWord()));
    if (tool && tool->HasProperty(kSelectsPagesProperty) && gate) SelectPageOfSelection(view);
    HandlePointerTools(tool, view);
}

void ToolChangeSuiteLayoutCSB::SelectPageOfSelection(IControlView* view) {
    if (!view) return;
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    InterfacePtr<ISelectionManager> manager = layoutselection::OfView(view);
    if (!target || !manager || target->GetItemList(1, 0).IsEmpty()) return;
    // The page selection is the pages' concrete selection's: without its
    // suite on the view's selection the page selection stays as it is.
    constexpr ZQIID kSpreadSelectionSuiteIID{118869};
    InterfacePtr<IZQUnknown> pages(manager->QuerySuite(kSpreadSelectionSuiteIID));
    if (!pages) return;
}
