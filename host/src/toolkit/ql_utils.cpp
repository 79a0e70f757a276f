/*
 * Links nodes to the widgets stored in their user data, records the views that asked for tool tip
 * updates, and answers the scale factor for a view. The tool tip record is one list for the whole
 * process, which grows until the test hook clears it.
 */
#include "toolkit/ql_utils.h"

#include <algorithm>

#include "toolkit/ui_window.h"
#include "widgets/control_view.h"
#include "testkit/hooks/toolkit/ql_utils.h"

namespace ql_utils {
namespace {
std::vector<const IControlView*>& ToolTips() {
    static std::vector<const IControlView*> list;
    return list;
}
} // namespace

IControlView* GetWidgetFromUI_Node(const qelui::ui::UI_Node* node) {
    if (!node) return nullptr;
    // The pointer form of any_cast gives null when the user data is empty or holds another type,
    // where the reference form would throw.
    auto* held = std::any_cast<IControlView*>(&node->GetUserData());
    return held ? *held : nullptr;
}

bool IsUI_NodeMappedToAWidget(const qelui::ui::UI_Node* node) { return GetWidgetFromUI_Node(node) != nullptr; }

// Repeated calls add the view again. The list owns nothing, and its entries are only compared,
// never dereferenced.
void UpdateToolTipOnMouseMoveUtility(IControlView* view) { ToolTips().push_back(view); }

bool WantsToolTips(const IControlView* view) {
    return view && std::find(ToolTips().begin(), ToolTips().end(), view) != ToolTips().end();
}

namespace test {
const std::vector<const IControlView*>& ToolTipUpdates() { return ToolTips(); }
void ClearToolTipUpdates() { ToolTips().clear(); }
} // namespace test

} // namespace ql_utils

namespace QV::os_utils {

float GetViewScaleFactorReal(const IControlView* view) {
    // A view without a window falls back to the default scale.
    if (qelui::ui::UI_Window* window = qelui::ui::UI_Window::FindForView(view)) return window->GetScaleFactor();
    return qelui::ui::UI_Window::GetDefaultScaleFactor();
}

float GetEffectiveScaleFactor(const IControlView* view) { return GetViewScaleFactorReal(view); }

} // namespace QV::os_utils
