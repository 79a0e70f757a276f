#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Interface IDs of the host. Numbers the callers use are copied exactly; an
// interface that callers never number takes a host-chosen number from the
// block 0xF00000-0xF0FFFF, which no plug-in uses.
#include "ids/id_type.h"

constexpr ZQIID IID_ICONTROLLINGUNKNOWN{257};
constexpr ZQIID IID_IOBJECTMODEL{260};
constexpr ZQIID IID_IZQUNKNOWN{306};

// Host-chosen.
constexpr ZQIID IID_ISESSION{0xF00001};
constexpr ZQIID IID_IPLUGIN{0xF00002};
constexpr ZQIID IID_ISTARTUPSHUTDOWNSERVICE{0xF00003};
constexpr ZQIID IID_ISERVICEPROVIDER{0xF00004};
constexpr ZQIID IID_IUTILSBOSSMARKER{0xF00005};

// Subjects and observers.
constexpr ZQIID IID_ISUBJECT{281};
constexpr ZQIID IID_IOBSERVER{282};
// Documents and databases.
constexpr ZQIID IID_IDOCUMENT{3586};
constexpr ZQIID IID_IDATABASE{0xF00010};

// Session, application, workspaces and subjects' neighbours (host-chosen
// numbers of this area: 0xF02000-0xF02FFF).
constexpr ZQIID IID_ISERVICEREGISTRY{288};
constexpr ZQIID IID_IACTIVECONTEXT{290};
constexpr ZQIID IID_IDOCUMENTLIST{272};
constexpr ZQIID IID_IUSAGELOGSERVICE{90472};
constexpr ZQIID IID_IAPPLICATION{0xF02001};
constexpr ZQIID IID_IHOSTSESSIONOBJECTS{0xF02002};

// Documents: the document boss and its lists (numbers the callers use).
constexpr ZQIID IID_ISPREADLIST{1281};
constexpr ZQIID IID_IPAGELIST{1324};
constexpr ZQIID IID_IMASTERSPREADLIST{5121};
constexpr ZQIID IID_ILAYERLIST{769};
constexpr ZQIID IID_IACTIVELAYER{773};
constexpr ZQIID IID_ICURRENTSPREAD{1320};
constexpr ZQIID IID_IDOCUMENTWINDOWLIST{91190};
constexpr ZQIID IID_IWORKSPACE{8705};
constexpr ZQIID IID_IPAGESETUPPREFS{1301};
constexpr ZQIID IID_ISWATCHLIST{7938};
constexpr ZQIID IID_ISWATCH{332};
constexpr ZQIID IID_IHYPERLINKDESTINATIONSET{79105};
constexpr ZQIID IID_IHYPERLINKDESTINATION{79107};
constexpr ZQIID IID_IHYPERLINKDESTINATIONEXCLUDED{79117};
// Spreads, pages, layers, page items.
constexpr ZQIID IID_ISPREAD{1282};
constexpr ZQIID IID_IMASTERSPREAD{5122};
constexpr ZQIID IID_IAPPLIEDMASTER{5127};
constexpr ZQIID IID_IPAGELAYOUTPOLICY{1340};
constexpr ZQIID IID_IDOCUMENTLAYER{770};
constexpr ZQIID IID_ISPREADLAYER{771};
constexpr ZQIID IID_IHIERARCHY{11268};
constexpr ZQIID IID_IGEOMETRY{5832};
constexpr ZQIID IID_ITRANSFORM{11271};
constexpr ZQIID IID_IPATHGEOMETRY{5839};
constexpr ZQIID IID_IGUIDEDATA{13057};
constexpr ZQIID IID_IMULTICOLUMNTEXTFRAME{51730};
// Document utilities on the utilities boss.
constexpr ZQIID IID_ITEXTFRAMEUTILS{650};
constexpr ZQIID IID_ISPREADUTILS{1352};
constexpr ZQIID IID_ISPREADVALUEUTILS{2098};
constexpr ZQIID IID_ISPREADPAGEUTILS{11333};
constexpr ZQIID IID_IBOUNDSUTILS{11354};
// Command data.
constexpr ZQIID IID_IINTDATA{4098};
constexpr ZQIID IID_IBOOLDATA{4099};
constexpr ZQIID IID_IUIDDATA{4100};
constexpr ZQIID IID_ILAYOUTCMDDATA{4101};
constexpr ZQIID IID_IUIDLISTDATA{4102};
constexpr ZQIID IID_INEWPAGECMDDATA{1284};
constexpr ZQIID IID_IAPPLYMASTERCMDDATA{1331};
constexpr ZQIID IID_IPAGELAYOUTPOLICYCMDDATA{1373};
constexpr ZQIID IID_IMOVECMDDATA{11280};
constexpr ZQIID IID_INEWMASTERSPREADCMDDATA{5123};
constexpr ZQIID IID_ITRANSFORMCMDDATA{11304};
constexpr ZQIID IID_IBOUNDSCONSTRAINTCMDDATA{2096};
// Undo support: view-state undo on a view's boss; the undo support object of a database.
// On concrete selection bosses the same number is a link to the selection's manager instead.
constexpr ZQIID IID_IVIEWUNDOSUPPORT{358};
constexpr ZQIID IID_ISECONDPHASEUNDOREGISTRY{90383};
constexpr ZQIID IID_IUNDOSUPPORTVIEWLINK{90391};
// Host-chosen, documents and commands (0xF01000-0xF01FFF).
constexpr ZQIID IID_ICOMMAND{0xF01001};
constexpr ZQIID IID_IPAGEITEMDATA{0xF01002};
constexpr ZQIID IID_IPLACEDIMAGE{0xF01003};
constexpr ZQIID IID_ITEXTSTORY{0xF01004};
constexpr ZQIID IID_IFRAMELIST{0xF01005};
constexpr ZQIID IID_ISAVEDWINDOWSTATE{0xF01006};
constexpr ZQIID IID_IFILLCOLORCMDDATA{0xF01008};
constexpr ZQIID IID_IPASTEBOARDPREFS{0xF0100A};
// The protocol of the notices undo and redo send on a document's subject.
constexpr ZQIID IID_IUNDOREDOPROTOCOL{0xF01009};
QVHOST_PUBLIC_END
