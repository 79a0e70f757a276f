#pragma once
// Interface IDs of the layout plug-in's own interfaces and protocols.
#include "ids/id_type.h"
// The plug-in's classes, which the interface users create by class.
#include "LayoutUIIDs.h"

constexpr ZQIID IID_ILAYOUTCONTROLDATA{118796};
constexpr ZQIID IID_IPATHSELECTIONDOCOBSERVER{118807};
constexpr ZQIID IID_ILAYOUTCONTROLLER{118810};
constexpr ZQIID IID_IIMAGEPROCESSINGQUEUE{118812};
constexpr ZQIID IID_IREFERENCEPOINTSELECTIONOBSERVER{118816};
constexpr ZQIID IID_IREFERENCEPOINTSPREADOBSERVER{118819};
constexpr ZQIID IID_ILAYOUTACTION{118820};
constexpr ZQIID IID_IOPENLAYOUTPRESENTATIONCMDDATA{118821};
constexpr ZQIID IID_ILAYOUTINVALOBSERVER{118836};
constexpr ZQIID IID_ILAYOUTSCROLLINGINFO{118844};
constexpr ZQIID IID_ILAYOUTUIUTILS{118846};
constexpr ZQIID IID_IGUIDEZOOMFACTOROBSERVER{118849};
constexpr ZQIID IID_ILAYOUTMASTERLISTOBSERVER{118850};
constexpr ZQIID IID_ILAYOUTMASTERPAGEOBSERVER{118851};
constexpr ZQIID IID_IGENERICHANDLEDRAWUTILS{118856};
constexpr ZQIID IID_IACTIVESPREADPROTOCOL{118858};
constexpr ZQIID IID_ISPLITWINDOWUTILS{118864};
constexpr ZQIID IID_ICENTERITEMSINVIEWCMDDATA{118855};
constexpr ZQIID IID_ILAYOUTHIERARCHYOBSERVER{118791};
constexpr ZQIID IID_ILAYOUTPAGEITEMOBSERVER{118792};
constexpr ZQIID IID_IZEBGPUINFO{118887};
constexpr ZQIID IID_ILAYOUTRENDERER{118894};
constexpr ZQIID IID_IZEBDOCUMENTCTXDATA{118895};
constexpr ZQIID IID_IGPUUTILS{118899};
// The layout widget's observer of its panorama (an observer IID).
constexpr ZQIID IID_ILAYOUTVIEWOBSERVER{118833};
// No number is fixed for the floor colour of presentation mode; it takes the
// number of its implementation.
constexpr ZQIID IID_IPRESENTATIONMODEFLOORCOLOR{112794};
// No number is fixed for the control view helper; taken from the plug-in's block.
constexpr ZQIID IID_ILAYOUTCONTROLVIEWHELPER{119031};
// Nor for the import preview; it takes the number of its implementation.
constexpr ZQIID IID_IIMPORTPREVIEW{118786};
// Nor for the snap-to handler's helper; a number no other space of the plug-in uses.
constexpr ZQIID IID_ISNAPTOINVALHANDLERHELPER{119024};
// Nor for the banded drawing of one spread; it takes the number of its implementation.
constexpr ZQIID IID_ILAYOUTDRAWTHREADUTILS{112765};

// Messages (class-ID space) of a layout view's state.
constexpr ClassID kActiveSpreadChangedMsg{118995};
constexpr ClassID kActiveLayerChangedMsg{118996};

// Services.
constexpr ServiceID kLayoutActionService{118786};
// Signalled after the open-layout-window command opened (or tried to open) a window.
constexpr ServiceID kOpenLayoutSignalResponderService{118789};

// Invalidation handlers the plug-in attaches to a document's database.
constexpr InvalHandlerID kLayoutStateInvalHandlerID{2049};
constexpr InvalHandlerID kSnapToInvalHandlerID{118785};
constexpr InvalHandlerID kScreenInvalHandlerID{2051};

// The layout widget's boss and the widgets of a layout window.
constexpr ClassID kLayoutWidgetBoss{118787};
constexpr ClassID kLayoutPresentationBoss{118785};
// The command that opens a layout window.
constexpr ClassID kOpenLayoutPresentationCmdBoss{118812};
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
// A click that reaches the layout widget of the active pane is broadcast on
// the layout widget's subject (data: the IEvent) before the widget handles it.
constexpr ZQIID IID_ILAYOUTCLICKPROTOCOL{118878};
constexpr ClassID kLayoutWidgetClickMsg{118787};
