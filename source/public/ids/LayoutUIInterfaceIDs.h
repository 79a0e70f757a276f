#pragma once
// Interface IDs of the layout plug-in's own interfaces, observers and protocols
// (protocols are interface IDs).
#include "ids/id_type.h"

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
// IID_IZEBGPUINFO (118887) is the host's: session/gpu_info.h.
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

// A click that reaches the layout widget of the active pane is broadcast on
// the layout widget's subject (data: the IEvent) before the widget handles it.
constexpr ZQIID IID_ILAYOUTCLICKPROTOCOL{118878};
