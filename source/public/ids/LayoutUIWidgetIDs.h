#pragma once
// Widget IDs of the layout widget and the widgets of a layout window.
#include "ids/id_type.h"

constexpr WidgetID kLayoutWidgetID{118787};
constexpr WidgetID kDocStatusPanelWidgetID{118876};
constexpr WidgetID kSecondLayoutPaneWidgetID{118873};
constexpr WidgetID kSplitLayoutPanelWidgetID{118872};
// The children of a pane besides the layout widget: the scroll bars, the
// rulers, the third widget of the ruler area and the pane's optional widget.
constexpr WidgetID kLayoutHorizontalScrollBarWidgetID{118786};
constexpr WidgetID kLayoutVerticalScrollBarWidgetID{118785};
constexpr WidgetID kHorizontalRulerWidgetID{118788};
constexpr WidgetID kVerticalRulerWidgetID{118789};
constexpr WidgetID kRulerCornerWidgetID{118790};
constexpr WidgetID kPaneOptionalWidgetID{118917};
// The OpenGL surface inside the layout widget, where the view draws on the GPU.
constexpr WidgetID kLayoutOpenGLViewWidgetID{118950};
// The overlay child of the OpenGL surface (a widget of the host).
constexpr WidgetID kLayoutOpenGLOverlayWidgetID{118951};
// The tool-box buttons of the selection and direct selection tools.
constexpr WidgetID kPointerToolWidgetID{118801};
constexpr WidgetID kDirectSelectToolWidgetID{118799};
// The tool-box buttons of the rotate, scale and shear tools.
constexpr WidgetID kRotateToolWidgetID{118802};
constexpr WidgetID kScaleToolWidgetID{118803};
constexpr WidgetID kShearToolWidgetID{118804};
// The tool-box button of the hand tool.
constexpr WidgetID kGrabberHandToolWidgetID{118800};
// The buttons of their own of the group alert and of the overrideable group
// alert (beside the host's OK and Cancel).
constexpr WidgetID kGroupAlertLockGroupWidgetID{118894};
constexpr WidgetID kGroupAlertOverrideWidgetID{118889};
// The status area of a layout window: the zoom box, the page navigation
// panel (a panel of its own, chosen here) with its page box and its four
// buttons.
constexpr WidgetID kLayoutZoomBoxWidgetID{118791};
constexpr WidgetID kPageNavigatePanelWidgetID{0xF1D001};
constexpr WidgetID kPageNavigateWidgetID{118793};
constexpr WidgetID kFirstPageButtonWidgetID{118794};
constexpr WidgetID kLastPageButtonWidgetID{118795};
constexpr WidgetID kNextPageButtonWidgetID{118796};
constexpr WidgetID kPreviousPageButtonWidgetID{118797};
