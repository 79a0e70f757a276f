#pragma once
// Class IDs of the layout plug-in: its boss classes and the messages it broadcasts
// (messages are class IDs).
#include "ids/host_class_ids.h"
#include "ids/id_type.h"

constexpr ClassID kAltTextOverlayAdornmentBoss{118980};
constexpr ClassID kSelectionPillAdornmentBoss{123406};
// The component of the action that shows or hides the alt-text badges (the
// number of its implementation).
constexpr ClassID kAltTextAdornmentActionComponentBoss{112810};

// The idle task that reads queued images (IIdleTask).
constexpr ClassID kImageProcessingIdleTaskBoss{118820};

// The view commands. The scroll-to-point and scroll-to-selection commands'
// classes are the ones their callers create; the centring command takes the
// number of its implementation; the fit command a number of its own (its
// implementation's number is the bleed mode tool's class).
constexpr ClassID kScrollToPointCmdBoss{118808};
constexpr ClassID kCenterItemsInViewCmdBoss{119010};
constexpr ClassID kFitPageItemInWindowCmdBoss{211322};
constexpr ClassID kScrollToSelectionCmdBoss{118789};
// The view-mode command.
constexpr ClassID kSetPreviewPrefsCmdBoss{118833};
// The command that sets the hand tool's preference, and (host-chosen) the
// boss of its script provider.
constexpr ClassID kSetGrabberPrefsCmdBoss{118867};
constexpr ClassID kGrabberPrefsScriptProviderBoss{0xF15010};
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
// hiding non-printing items in preview (a number of its own: its service
// implementation's number is the shear tracker's class).
constexpr ClassID kPreviewNonPrintDrawServiceBoss{118991};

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

// Hit-test handler bosses: each carries one handler (IBaseHandler), its hit
// rectangle and its hit list. The bosses the tools name, then one boss for
// each further handler, numbered as its implementation.
constexpr ClassID kPtrHitTestHandlerBoss{118904};
constexpr ClassID kPtrSelectThroughHitTestHandlerBoss{118905};
constexpr ClassID kDirSelHitTestHandlerBoss{118906};
constexpr ClassID kDirSelSelectThroughHitTestHandlerBoss{118907};
constexpr ClassID kItemPickHitTestHandlerBoss{118908};
constexpr ClassID kColorThemePickHitTestHandlerBoss{118909};
constexpr ClassID kPlaceHitTestHandlerBoss{118910};
constexpr ClassID kHandleDrawHitTestHandlerBoss{118913};
constexpr ClassID kGroupHitTestHandlerBoss{118918};
constexpr ClassID kGroupSelectHitTestHandlerBoss{118919};
constexpr ClassID kPtrOMPHitTestHandlerBoss{119019};
constexpr ClassID kDirSelOMPHitTestHandlerBoss{119021};
constexpr ClassID kDirSelMPHitTestHandlerBoss{119028};
constexpr ClassID kDirSelMPLLHitTestHandlerBoss{119027};
constexpr ClassID kDirSelNoGuidesHitTestHandlerBoss{119037};
constexpr ClassID kDirSelGroupHitTestHandlerBoss{119034};
constexpr ClassID kDirSelExceptSplinesHitTestHandlerBoss{112723};
constexpr ClassID kDirSelExceptSplinesLLHitTestHandlerBoss{112724};
constexpr ClassID kSolidHitTestHandlerBoss{119022};
constexpr ClassID kSolidLLHitTestHandlerBoss{112725};
constexpr ClassID kSolidTOPLLHitTestHandlerBoss{119029};
constexpr ClassID kSolidTOPMPHitTestHandlerBoss{119025};
constexpr ClassID kSolidMPLLHitTestHandlerBoss{119031};
constexpr ClassID kSolidMPDDHitTestHandlerBoss{119016};
constexpr ClassID kPtrSolidTOPOMPHitTestHandlerBoss{119032};
constexpr ClassID kSolidTOPOMPHitTestHandlerBoss{119035};
constexpr ClassID kTOPOnlyPathHitTestHandlerBoss{119026};
constexpr ClassID kPageItemActionHitTestHandlerBoss{119038};
// The provider of the draw-event handler service that carries the handler
// keeping hidden items out of hit tests (its service implementation's number).
constexpr ClassID kVisibilityHitDrawEventServiceBoss{118911};
// The plug-in's two start-up services (their implementations' numbers). The
// GPU sniffer's service is defined first, so that the host, which runs the
// services in the order of their definitions, starts reading the report
// before the layout's service asks whether the GPU can be used.
constexpr ClassID kQVGPUSnifferStartupServiceBoss{112769};
constexpr ClassID kLayoutStartupServiceBoss{118924};

// The layout's tools (also the tracker types that name them) and the view
// mode tools, whose types the move tracker answers.
constexpr ClassID kPointerToolBoss{118800};
constexpr ClassID kRotateToolBoss{118801};
constexpr ClassID kDirectSelectToolBoss{118806};
constexpr ClassID kGrabberHandToolBoss{118821};
constexpr ClassID kGroupSelectToolBoss{118829};
constexpr ClassID kScaleToolBoss{118842};
constexpr ClassID kShearToolBoss{118852};
constexpr ClassID kNormalViewModeToolID{118874};
constexpr ClassID kBleedModeToolID{118877};
constexpr ClassID kSlugModeToolID{118878};
// Tracker types that name no tool.
constexpr ClassID kResizeTrackerType{118802};
// kMoveTrackerType is the host's: ids/host_class_ids.h.
// The layout's trackers.
constexpr ClassID kRotateTrackerBoss{118796};
constexpr ClassID kPointerTrackerBoss{118797};
constexpr ClassID kGraphicItemResizeTrackerBoss{118805};
constexpr ClassID kDirectSelectTrackerBoss{118809};
constexpr ClassID kGroupSelectTrackerBoss{118811};
// The plain selection tracker of the layout: no number is fixed; it takes its
// implementation's.
constexpr ClassID kLayoutSelectionTrackerBoss{118881};
constexpr ClassID kGrabberHandTrackerBoss{118822};
constexpr ClassID kScaleTrackerBoss{118841};
constexpr ClassID kMoveTrackerBoss{118844};
// The move tracker of page items that may become a drag and drop (the
// generic page-item context's move tracker).
constexpr ClassID kGenericItemDDMoveTrackerBoss{118799};
constexpr ClassID kShearTrackerBoss{118853};
// The bosses of the four tracker registers (their implementations' numbers).
constexpr ClassID kLayoutTrackerRegisterBoss{118823};
constexpr ClassID kImageTrackerRegisterBoss{118887};
constexpr ClassID kEPSTrackerRegisterBoss{118888};
constexpr ClassID kGenericTrackerRegisterBoss{112640};
constexpr ClassID kGroupTrackerRegisterBoss{112654};
// Serves the Group and Ungroup actions.
constexpr ClassID kGroupComponentBoss{112651};
// Broadcast on the layout event handler's subject when it starts a tracker
// (protocol IID_ITRACKER, data: the tracker).
constexpr ClassID kLayoutTrackerBeginMessage{118993};

// The layout selection: the boss of its factory (a provider of the host's
// selection-factory service) and the providers of the three selection
// filters; each filter takes the number of its implementation, but the
// hidden and locked filter's, which the grabber hand tool has, takes the
// filter service's, and the parent-child filter's, whose implementation
// number is the resize tracker type, has a number of its own. The factory's
// implementation number is the flex-gap tracker's class number, so its boss
// has a number of its own too.
constexpr ClassID kLayoutSelectionFactoryBoss{211320};
// The factory of the pages' concrete selection (a selection-factory provider).
constexpr ClassID kSpreadSelectionFactoryBoss{0xF14000};
// The boss of the flex-gap tracker: a press on a gap of a selected flex item.
constexpr ClassID kFlexGapTrackerBoss{118983};
// Live corners: the drag of a diamond, the click on the mode switch, their
// tracker types, and the drawing of the adornments with the selection.
constexpr ClassID kLiveCornerAdornmentTrackerBoss{0xF16050};
constexpr ClassID kLiveModeEnableTrackerBoss{0xF16051};
constexpr ClassID kLiveCornerDrawServiceBoss{0xF16052};
constexpr ClassID kLiveCornerTrackerType{0xF16053};
constexpr ClassID kLiveModeSwitchTrackerType{0xF16054};
// The feedback of page items dragged over a flex container: its insertion bar.
constexpr ClassID kFlexDDSpriteBoss{0xF16055};
constexpr ClassID kHiddenLockedSelectionFilterBoss{118834};
constexpr ClassID kCrossSpreadSelectionFilterBoss{118825};
constexpr ClassID kParentChildSelectionFilterBoss{211321};
// The OpenGL surface inside a layout widget (a host-only number: the
// surface boss has no number of its own elsewhere).
constexpr ClassID kLayoutOpenGLWidgetBoss{210700};

// Adornments of page items and what they hand out. The lock and the
// missing-font warning are the host's classes (doc/adornments.h); the badge
// of the Zorbe content service and its register take host-only numbers.
constexpr ClassID kZorbeAdornmentBoss{211240};
constexpr ClassID kZorbeTrackerRegisterBoss{211241};
// The place tracker, entered for the layout widget with the host's
// place-gun tool (a host-only number).
constexpr ClassID kPlacePITrackerBoss{211250};
// The lock tracker, entered for the layout widget with tracker type 118862.
constexpr ClassID kLockTrackerBoss{118863};
// The purchase tracker of the Zorbe badge: its context and type.
constexpr ClassID kZorbeTrackerBoss{118968};
constexpr ClassID kZorbeTrackerContext{118971};
constexpr ClassID kZorbeTrackerType{4358};

// The transform reference point: the default-position command (the move
// command's class is the host's, sel/reference_point.h), its tracker, the
// provider of its draw handler, and the boss that answers for a selection
// holding nothing.
constexpr ClassID kSetDefaultRefPointPositionCmdBoss{118865};
constexpr ClassID kReferencePointTrackerBoss{118838};
constexpr ClassID kReferencePointTrackerType{118883};
constexpr ClassID kReferencePointTrackerRegisterBoss{118839};
constexpr ClassID kReferencePointDrawServiceBoss{118873};
constexpr ClassID kReferencePointEmptySelectionBoss{118855};

// The Move, Rotate, Scale and Shear dialogs: the Object menu's actions that
// open them (host-only numbers), and the panels of their views, which carry
// each dialog's controller and observer.
constexpr ClassID kTransformDialogsActionBoss{211265};
constexpr ClassID kMoveDialogBoss{211266};
constexpr ClassID kRotateDialogBoss{211267};
constexpr ClassID kScaleDialogBoss{211268};
constexpr ClassID kShearDialogBoss{211269};
// The drawing tool's tracker, with the strokes of its gesture (no number is
// given for it: one of this plug-in's test-range numbers).
constexpr ClassID kDrawingTrackerBoss{0xF1F000};
// The provider of the layout action that keeps views up with master items.
constexpr ClassID kMasterPageLayoutActionBoss{0xF1B020};
// The widgets of the status area (numbers chosen here).
constexpr ClassID kPageNavigatePanelBoss{0xF1D101};
constexpr ClassID kPageNavigateButtonBoss{0xF1D102};
constexpr ClassID kPageNavigateBoxBoss{0xF1D103};
constexpr ClassID kLayoutZoomBoxBoss{0xF1D104};

// Ruler guides: the tracker that drags a new guide out of a ruler, and the
// register that enters the guide trackers (a host-only number).
constexpr ClassID kGuideCreationTrackerBoss{118884};
constexpr ClassID kGuideTrackerRegisterBoss{0xF1E100};
// The tracker that drags guides already made (a host-only number).
constexpr ClassID kGuideMoveTrackerBoss{0xF1E101};
// The guide options dialog's panel and the guides' action component
// (host-only numbers).
constexpr ClassID kGuideOptionsDialogBoss{0xF1E102};
constexpr ClassID kGuidesActionBoss{0xF1E103};
