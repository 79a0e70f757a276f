#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Boss classes of the host. Host-chosen numbers lie in 0xF00000-0xF0FFFF.
#include "ids/id_type.h"

constexpr ClassID kSessionBoss{0xF00001};

// The class of layout windows: the document-window utility's finder knows a
// layout window by it (FindPresCriteria::is_layout). The layout plug-in
// defines its window's boss under this class and takes the number from here.
constexpr ClassID kLayoutWindowClass{118785};
constexpr ClassID kUtilsBoss{0xF00002};

// Session area (0xF02000-0xF02FFF).
constexpr ClassID kApplicationBoss{0xF02001};
constexpr ClassID kSessionWorkspaceBoss{0xF02003};
// Messages (messages are ClassIDs): the active context changed a part (protocol 290).
constexpr ClassID kActiveContextChangedMsg{0xF02101};

// Documents and their objects (host-chosen, 0xF01000-0xF01FFF).
constexpr ClassID kDocBoss{0xF01001};
constexpr ClassID kDocWorkspaceBoss{0xF01002};
constexpr ClassID kSpreadBoss{0xF01003};
constexpr ClassID kMasterSpreadBoss{0xF01004};
constexpr ClassID kPageBoss{0xF01005};
constexpr ClassID kDocLayerBoss{0xF01006};
constexpr ClassID kSpreadLayerBoss{0xF01007};
constexpr ClassID kRectangleItemBoss{0xF01010};
constexpr ClassID kOvalItemBoss{0xF01011};
constexpr ClassID kPolygonItemBoss{0xF01012};
constexpr ClassID kPathItemBoss{0xF01013};
constexpr ClassID kGroupItemBoss{0xF01014};
constexpr ClassID kImageFrameBoss{0xF01015};
constexpr ClassID kImageItemBoss{0xF01016};
constexpr ClassID kTextFrameBoss{0xF01017};
constexpr ClassID kMultiColumnItemBoss{0xF01018};
constexpr ClassID kColumnFrameBoss{0xF01019};
constexpr ClassID kTextStoryBoss{0xF01020};
constexpr ClassID kSwatchBoss{0xF01021};
constexpr ClassID kURLDestinationBoss{0xF01030};
constexpr ClassID kTextAnchorDestinationBoss{0xF01031};
constexpr ClassID kPageDestinationBoss{0xF01032};
constexpr ClassID kExternalPageDestinationBoss{0xF01033};
constexpr ClassID kUnknownDestinationBoss{0xF01034};
constexpr ClassID kUndoSupportBoss{0xF01040};
// A widget boss with the host's view-state undo support (358) and a subject:
// the stand-in for a layout widget until the window work brings the real one.
constexpr ClassID kStandInLayoutWidgetBoss{0xF01041};
// The guide item (the number callers use).
constexpr ClassID kGuideItemBoss{13057};

// Host commands (numbers the callers use).
constexpr ClassID kShowActiveLayerCmdBoss{802};
constexpr ClassID kSetSpreadCmdBoss{1291};
constexpr ClassID kSetPageCmdBoss{1338};
constexpr ClassID kNewPageCmdBoss{1288};
constexpr ClassID kMoveCmdBoss{11267};
constexpr ClassID kNewMasterSpreadCmdBoss{5124};
constexpr ClassID kTransformPageItemsCmdBoss{11332};
// Host-chosen.
constexpr ClassID kSetFillColorCmdBoss{0xF01050};

// The tracker type of the in-window move of page items (the selection
// trackers hand a press on an item to it).
constexpr ClassID kMoveTrackerType{118885};

// Messages (class-ID space) of the notices undo and redo send.
constexpr ClassID kUndoMessage{0xF01F01};
constexpr ClassID kRedoMessage{0xF01F02};
QVHOST_PUBLIC_END
