#pragma once
// Interface IDs of the layout plug-in's own interfaces, observers and protocols
// (protocols are interface IDs).
#include "ids/id_type.h"
#include "sel/selection_ids.h"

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
constexpr ZQIID IID_ITRANSFORMUIUTILS{118841};
constexpr ZQIID IID_IGUIDEZOOMFACTOROBSERVER{118849};
constexpr ZQIID IID_ILAYOUTMASTERLISTOBSERVER{118850};
constexpr ZQIID IID_ILAYOUTMASTERPAGEOBSERVER{118851};
constexpr ZQIID IID_IGENERICHANDLEDRAWUTILS{118856};
constexpr ZQIID IID_IACTIVESPREADPROTOCOL{118858};
constexpr ZQIID IID_ISPLITWINDOWUTILS{118864};
constexpr ZQIID IID_ICENTERITEMSINVIEWCMDDATA{118855};
constexpr ZQIID IID_ILAYOUTHIERARCHYOBSERVER{118791};
constexpr ZQIID IID_ILAYOUTPAGEITEMOBSERVER{118792};
// IID_IZEBGPUINFO is the host's: session/gpu_info.h.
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

// The hit tests of the layout selection (on the layout concrete selection)
// and of the pages under a point: no numbers are fixed; they take the
// numbers of their implementations.
constexpr ZQIID IID_ILAYOUTHITTESTSUITE{119000};
constexpr ZQIID IID_IPAGEHITTESTSUITE{112693};

// How a tracker reads the selection of its own view (on the abstract selection).
constexpr ZQIID IID_ILAYOUTTRACKERACCESS{118830};
// The layout selection: the text cache, its focus observer and idle task on
// the layout concrete selection, the path selection data, the view's
// observer that deselects locked and hidden items (an observer IID). No
// number is fixed for the path selection data; it takes one that only the
// implementation space uses (IID_IPOINTERTOOLMOUSEWATCHER, which it had, is the selection tool's
// mouse watcher's).
constexpr ZQIID IID_ILAYOUTTEXTCACHE{118853};
constexpr ZQIID IID_ITEXTCACHEFOCUSOBSERVER{118854};
constexpr ZQIID IID_ITEXTIDLETASK{118852};
constexpr ZQIID IID_IPATHSELECTIONDATA{119030};
constexpr ZQIID IID_IPAGEITEMDESELECTOBSERVER{118835};
// The CSB's document observer sits under the observer number itself.
constexpr ZQIID IID_ISELECTIONATTRIBUTEOBSERVER{282};
// Keys of the layout selection's pending change: the key object changed;
// the selected path points changed.
constexpr ZQIID kKeyObjectChangeKey{118876};
constexpr ZQIID kPathPointChangeKey{118808};
// The layout policy suite, on the abstract selection and on each concrete
// selection; the spread selection's suite and its layout target.
constexpr ZQIID IID_ILAYOUTPOLICYSUITE{118865};
// The page selection's suite and its page target are the host's
// selection IDs (the host's page tool selects through them).


// The selection tool: the live-corner state on its boss; on the pointer
// tracker's boss, the flag a caller sets to embed its click in another
// tool's and the answer that such a click became a drag on empty space.
constexpr ZQIID IID_ILIVESHAPEDATA{118872};
constexpr ZQIID IID_IEMBEDDEDSELECTIONCLICK{118888};
constexpr ZQIID IID_IEMPTYAREADRAG{118889};
// The selection tool's two hover watchers on its boss (the mouse watcher and
// the event watcher), which the tool starts when it becomes active.
constexpr ZQIID IID_IPOINTERTOOLMOUSEWATCHER{118831};
constexpr ZQIID IID_IPOINTERTOOLEVENTWATCHER{118832};
// The selection tool's observer of the tool, the view and its scroll and zoom.
constexpr ZQIID IID_IPOINTERTOOLOBSERVER{118834};
// The in-sync flag of the Zorbe badge's boss (an IBoolData).
constexpr ZQIID IID_IZORBEINSYNCFLAG{118896};
// What the place tracker reads of the place gun, and the grid its sprite
// draws.
constexpr ZQIID IID_IITEMSTOPLACEDATA{118873};
constexpr ZQIID IID_IPLACEPISPRITEDATA{118804};

// The reference point's observers on the layout widget.
constexpr ZQIID IID_ILAYOUTREFERENCEPOINTOBSERVER{118815};
constexpr ZQIID IID_IREFERENCEPOINTTOOLOBSERVER{118817};

// The pen strokes of a drawing gesture, on the drawing tracker's boss, and
// the session's shape recognizer, on the session workspace.
constexpr ZQIID IID_IDRAWINGTRACKERSTROKESDATA{118884};
constexpr ZQIID IID_ISHAPERECOGNIZER{118885};
// The page navigation widget's state, and the observers of the page box and
// the zoom box as their bosses know them besides IID_IOBSERVER.
constexpr ZQIID IID_IPAGENAVIGATEWIDGETDATA{118845};
constexpr ZQIID IID_IPAGENAVIGATEEDITBOXOBSERVER{118825};
constexpr ZQIID IID_ISCALEEDITBOXOBSERVER{118822};
