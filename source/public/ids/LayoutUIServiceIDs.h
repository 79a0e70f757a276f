#pragma once
// Service IDs the layout plug-in provides or signals.
#include "ids/id_type.h"

// Services.
constexpr ServiceID kLayoutActionService{118786};
// Signalled after the open-layout-window command opened (or tried to open) a window.
constexpr ServiceID kOpenLayoutSignalResponderService{118789};
// Providers of this service carry a selection filter that the layout
// selection suite runs on every selection change.
constexpr ServiceID kLayoutSelectFilterService{118785};
