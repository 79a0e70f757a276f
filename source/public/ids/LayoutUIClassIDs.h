#pragma once
// Class IDs of the layout plug-in: its boss classes and the messages it broadcasts
// (messages are class IDs).
#include "ids/host_class_ids.h"
#include "ids/id_type.h"

constexpr ClassID kAltTextOverlayAdornmentBoss{118980};
constexpr ClassID kSelectionPillAdornmentBoss{123406};

// The idle task that reads queued images (IIdleTask).
constexpr ClassID kImageProcessingIdleTaskBoss{118820};

// The view commands. The scroll-to-point command's class is the one its
// callers create; the other three take the numbers of their implementations.
constexpr ClassID kScrollToPointCmdBoss{118808};
constexpr ClassID kCenterItemsInViewCmdBoss{119010};
constexpr ClassID kFitPageItemInWindowCmdBoss{118877};
constexpr ClassID kScrollToSelectionCmdBoss{118801};
// The view-mode command.
constexpr ClassID kSetPreviewPrefsCmdBoss{118833};
// Broadcast by the fit command on its view and by the scroll-to-point
// command on the view's panorama (protocol IID_IPANORAMA).
constexpr ClassID kFitPageItemInWindowMsg{118828};
constexpr ClassID kScrollToPointMsg{118808};
// Broadcast by the view-mode command on the workspace and on the view
// (protocol IID_IPREVIEWPREFS).
constexpr ClassID kSetPreviewPrefsMsg{118833};
// Broadcast by the default reference point command on the session workspace.
constexpr ClassID kSetDefaultRefPointPositionMsg{118984};

// A pane of a layout window (the layout panel and its companions) and a
// layout scroll bar.
constexpr ClassID kLayoutPanelBoss{118798};
constexpr ClassID kLayoutScrollBarBoss{118897};
// The binding of a window's scroll bars to its layout view's panorama.
constexpr ClassID kScrollBarLayoutSyncBoss{118815};

// The provider of the opened-layout-window signal service (its
// implementation's number).
constexpr ClassID kOpenLayoutSignalRespServiceBoss{118951};
// The provider of the draw-event handler service that carries the handler
// hiding non-printing items in preview (its service implementation's number).
constexpr ClassID kPreviewNonPrintDrawServiceBoss{118853};

// Messages (class-ID space) of a layout view's state.
constexpr ClassID kActiveSpreadChangedMsg{118995};
constexpr ClassID kActiveLayerChangedMsg{118996};

// The layout widget's boss and the boss of a layout window (the class the
// host's window utilities know layout windows by).
constexpr ClassID kLayoutWidgetBoss{118787};
constexpr ClassID kLayoutPresentationBoss = kLayoutWindowClass;
// The command that opens a layout window.
constexpr ClassID kOpenLayoutPresentationCmdBoss{118812};
// A click that reaches the layout widget of the active pane is broadcast on
// the layout widget's subject (protocol IID_ILAYOUTCLICKPROTOCOL, data: the
// IEvent) before the widget handles it.
constexpr ClassID kLayoutWidgetClickMsg{118787};

// The plug-in's two start-up services (their implementations' numbers). The
// GPU sniffer's service is defined first, so that the host, which runs the
// services in the order of their definitions, starts reading the report
// before the layout's service asks whether the GPU can be used.
constexpr ClassID kQVGPUSnifferStartupServiceBoss{112769};
constexpr ClassID kLayoutStartupServiceBoss{118924};

// The layout selection: the boss of its factory (a provider of the host's
// selection-factory service) and the providers of the three selection
// filters; each takes the number of its implementation.
constexpr ClassID kLayoutSelectionFactoryBoss{118983};
constexpr ClassID kHiddenLockedSelectionFilterBoss{118821};
constexpr ClassID kCrossSpreadSelectionFilterBoss{118825};
constexpr ClassID kParentChildSelectionFilterBoss{118802};
