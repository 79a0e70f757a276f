/*
 * Composes a navigation button's tip afresh at each request, from the button's widget ID, the kind
 * of thing shown, the view flags, the Command key and the binding. The first word names the
 * button's role rather than its place, so in a document bound right to left the first button's tip
 * begins with Last.
 */
#include "status/PageNavigationWidgetTip.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"
#include "status/IPageNavigateWidgetData.h"
#include "status/PageNavigationRules.h"
#include "status/StatusLookups.h"
#include "widgets/control_view.h"
#include "widgets/input_state.h"

QV_REGISTER_IMPLEMENTATION(PageNavigationWidgetTip, kPageNavigationWidgetTipImpl)

namespace {

// What each role steps through, as its tip names it.
const char* RoleWord(page_navigation::Button role) {
    switch (role) {
        case page_navigation::Button::kFirst: return "First";
        case page_navigation::Button::kPrevious: return "Previous";
        case page_navigation::Button::kNext: return "Next";
        case page_navigation::Button::kLast: return "Last";
    }
    return "";
}

} // namespace

ZQString PageNavigationWidgetTip::GetTipText() {
    InterfacePtr<IPageNavigateWidgetData> data(status_lookups::QueryWidgetData(fBoss));
    InterfacePtr<ILayoutControlData> controlData(status_lookups::QueryLayoutControlDataOfWidget(fBoss));
    IDocument* document = controlData ? controlData->GetDocument() : nullptr;
    if (!data || !document) return ZQString();
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    const auto button = view ? page_navigation::ButtonOfWidget(view->GetWidgetID()) : std::nullopt;
    // Reached for a widget that is none of the four buttons, and also when the boss has no control
    // view to ask for its ID.
    if (!button) {
        QV_ASSERT_FAIL("PageNavigationWidgetTip::GetTipText, Unknown widget id.");
        return ZQString();
    }
    const bool master = data->GetKind() == IPageNavigateWidgetData::kShowsMasterSpread;
    const bool command = IsCommandKeyPressed() != 0;
    // With view flags 1 the next button reads Next Spread, and Next Page while the Command key is
    // held; with other flags it is the other way round. A master spread overrides both and gives
    // Next Master Spread.
    const bool spreadWise = (controlData->GetViewFlags() == 1 ? !command : command) || master;
    const bool reversed = status_lookups::IsBoundRightToLeft(document);
    const std::string what = master ? " Master Spread" : spreadWise ? " Spread" : " Page";
    return ZQString(std::string(RoleWord(page_navigation::RoleOf(*button, reversed))) + what);
}
