#pragma once
// Hit queries of a layout view, on its widget boss beside the control data:
// the host's layout-view hit test (widgets/layout_view_hit_test.h), which the
// view's helper implements.
#include "widgets/layout_view_hit_test.h"

using ILayoutControlViewHelper = ILayoutViewHitTest;
