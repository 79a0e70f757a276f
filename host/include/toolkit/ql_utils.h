#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Helpers between the toolkit's nodes and the host's widgets.
#include <vector>

#include "toolkit/ui_node.h"

class IControlView;

namespace ql_utils {

// Whether the node stands for a widget: its user data holds a non-nil
// IControlView*.
bool IsUI_NodeMappedToAWidget(const qelui::ui::UI_Node* node);
// The widget the node stands for (borrowed), nil when none.
IControlView* GetWidgetFromUI_Node(const qelui::ui::UI_Node* node);
// The view asks for tips: while the pointer rests over it, its window shows
// the tip of what lies under the pointer (widgets/tips.h).
void UpdateToolTipOnMouseMoveUtility(IControlView* view);
// Whether `view` asked for tips (compared by address: the view need not be
// alive).
bool WantsToolTips(const IControlView* view);

} // namespace ql_utils

namespace QV::os_utils {

// The operating system's display scale factor of the view: its window's
// (1.0, 1.25, 1.5 or 2.0); the default for a view in no window.
float GetViewScaleFactorReal(const IControlView* view);
// The scale factor drawing uses for the view (the same factor here).
float GetEffectiveScaleFactor(const IControlView* view);

} // namespace QV::os_utils
QVHOST_PUBLIC_END
