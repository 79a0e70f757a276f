#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// IDs of the host's selection area: interfaces the callers number keep their
// numbers; host-chosen ones lie in 0xF05000-0xF050FF.
#include "ids/id_type.h"

constexpr ZQIID IID_ISELECTIONMANAGER{495};
constexpr ZQIID IID_IVIEWSELECTION{1632};
constexpr ZQIID IID_ISELECTIONUTILS{90371};

// The interfaces of a concrete selection boss (CSB).
constexpr ZQIID IID_ICONCRETESELECTION{382};
constexpr ZQIID IID_ILAYOUTTARGET{383};
// Two uses exist: 358 is the view-state undo support on a view's boss and
// the manager link on a concrete selection's boss.
constexpr ZQIID IID_ISELECTIONMANAGERLINK{358};
constexpr ZQIID IID_ISELECTIONCHANGEBROADCASTER{477};
constexpr ZQIID IID_IPENDINGSELECTIONMESSAGE{483};
constexpr ZQIID IID_IPATHPOINTSELECTION{118788};
// 406 on a concrete selection: its highlighter (on the abstract selection
// the same number is the selection highlight suite).
constexpr ZQIID IID_ISELECTIONHIGHLIGHTER{406};
// Suites on the abstract selection (ASB) that act on the layout selection.
constexpr ZQIID IID_ILAYOUTSELECTIONSUITE{384};
constexpr ZQIID IID_IPATHSELECTIONSUITE{118840};
// Suites of concrete selections.
constexpr ZQIID IID_ICONTEXTMENUSUITE{325};
constexpr ZQIID IID_ISELECTIONSNAPSHOTSUITE{410};
constexpr ZQIID IID_ISELECTIONDATASUITE{459};
constexpr ZQIID IID_ITOOLCHANGESUITE{464};
// Selection filters, announced by service providers of kLayoutSelectFilterService.
constexpr ZQIID IID_ISELECTIONFILTER{118805};
// Host-chosen: the factory of concrete selections, the document layout
// suite, the item questions of selections.
constexpr ZQIID IID_ISELECTIONFACTORY{0xF05010};
constexpr ZQIID IID_IDOCUMENTLAYOUTSUITE{0xF05012};
constexpr ZQIID IID_ISELECTIONITEMUTILS{0xF05013};
// The abstract selection's own observer of its concrete selections.
constexpr ZQIID IID_ISELECTIONRELAYOBSERVER{0xF05014};

// Protocols: a concrete selection broadcasts its highlight messages on its
// subject under 397; the abstract selection relays them to the views'
// highlight observers under 407. The selection's changes (the pending
// changes, queued to the end of the outermost change) go out on the
// abstract selection's subject under IID_ISELECTIONCHANGEDPROTOCOL.
constexpr ZQIID kSelectionHighlightProtocol{397};
constexpr ZQIID kSelectionHighlightRelayProtocol{407};
constexpr ZQIID IID_ISELECTIONCHANGEDPROTOCOL{0xF05020};
// The message of a broadcast pending change.
constexpr ClassID kSelectionChangedMessage{11363};

// The abstract selection of one view: the boss whose ISelectionManager the
// view's selection holds.
constexpr ClassID kAbstractSelectionBoss{0xF05001};
// The owner class of a layout view's selection, handed to the factories.
constexpr ClassID kLayoutSelectionOwnerClass{91138};
// Concrete selection classes (the layout's, the pages', and two the host
// only names).
constexpr ClassID kConcreteLayoutSelectionBoss{11362};
// The pages' concrete selection, and the free-standing copy of a page
// selection (its page target alone).
constexpr ClassID kConcreteSpreadSelectionBoss{118955};
constexpr ClassID kUniformLayoutTargetBoss{118956};
// The page selection suite on the abstract selection; the page target
// (an ILayoutTarget holding pages and spreads) on the pages' concrete selection.
constexpr ZQIID IID_ISPREADSELECTIONSUITE{118869};
constexpr ZQIID IID_ISPREADLAYOUTTARGET{118870};
constexpr ClassID kLayoutSelectionSnapshotBoss{11361};
constexpr ClassID kConcreteTextSelectionBoss{66906};
constexpr ClassID kConcreteTableSelectionBoss{119557};
// The boss of one text focus (a range of one story).
constexpr ClassID kTextFocusBoss{0xF05002};

// Providers of this service carry an ISelectionFactory beside their
// IR7ServiceProvider: the abstract selection asks each for its concrete
// selections.
constexpr ServiceID kSelectionFactoryService{0xF05001};

constexpr ImplementationID kSelectionManagerImpl{0xF05001};
constexpr ImplementationID kViewSelectionImpl{0xF05002};
constexpr ImplementationID kSelectionUtilsImpl{0xF05003};
// The host's parts of a concrete selection boss and of a snapshot boss.
constexpr ImplementationID kHostLayoutTargetImpl{0xF05030};
constexpr ImplementationID kHostPathPointSelectionImpl{0xF05031};
constexpr ImplementationID kHostPendingSelectionMessageImpl{0xF05032};
constexpr ImplementationID kHostSelectionManagerLinkImpl{0xF05033};
constexpr ImplementationID kHostSelectionChangeBroadcasterImpl{0xF05034};
constexpr ImplementationID kHostTextSelectionTargetImpl{0xF05035};
constexpr ImplementationID kSelectionFactoryServiceImpl{0xF05036};
constexpr ImplementationID kSelectionRelayObserverImpl{0xF05037};
constexpr ImplementationID kSelectionItemUtilsImpl{0xF05038};
constexpr ImplementationID kTextFocusImpl{0xF05039};
constexpr ImplementationID kTextFocusManagerImpl{0xF0503A};
constexpr ImplementationID kObjectRefDataImpl{0xF0503B};
constexpr ImplementationID kFrameTextContainerImpl{0xF0503C};
QVHOST_PUBLIC_END
