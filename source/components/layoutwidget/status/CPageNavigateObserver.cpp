/*
 * Turns a press of a navigation button into a move by page or by spread. Update reads the current
 * state from the panel's widget data and the layout view, lets the page_navigation rules choose
 * the step and the target, then sets the page box and moves the view. The buttons are watched
 * between AutoAttach and AutoDetach. Any missing interface or target out of range ends the press
 * with nothing moved.
 */
#include "status/CPageNavigateObserver.h"

#include "doc/database.h"
#include "doc/document.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "status/IPageNavigateWidgetData.h"
#include "status/PageNavigationCommands.h"
#include "status/PageNavigationRules.h"
#include "status/StatusLookups.h"
#include "widgets/control_view.h"
#include "widgets/dialog_controller.h"
#include "widgets/input_state.h"
#include "widgets/panorama.h"
#include "widgets/widget_data.h"

QV_REGISTER_IMPLEMENTATION(CPageNavigateObserver, kPageNavigateObserverImpl)

namespace {
constexpr WidgetID kButtons[] = {kFirstPageButtonWidgetID, kPreviousPageButtonWidgetID, kNextPageButtonWidgetID,
                                 kLastPageButtonWidgetID};
} // namespace

CPageNavigateObserver::~CPageNavigateObserver() = default;

void CPageNavigateObserver::AutoAttach() {
    // A button that is not found in the panel gives a nil subject and is skipped, so the others
    // still get attached.
    for (const WidgetID& id : kButtons)
        if (InterfacePtr<ISubject> subject{status_lookups::FindInPanel(fBoss, id), IID_ISUBJECT})
            subject->AttachObserver(this, IID_ITRISTATECONTROLDATA, IID_IOBSERVER);
    InterfacePtr<ILayoutControlData> controlData(status_lookups::QueryLayoutControlDataOfWidget(fBoss));
    fReversed = status_lookups::IsBoundRightToLeft(controlData ? controlData->GetDocument() : nullptr) ? 1 : 0;
}

void CPageNavigateObserver::AutoDetach() {
    for (const WidgetID& id : kButtons)
        if (InterfacePtr<ISubject> subject{status_lookups::FindInPanel(fBoss, id), IID_ISUBJECT})
            subject->DetachObserver(this, IID_ITRISTATECONTROLDATA, IID_IOBSERVER);
    // Marks the binding direction as unknown while detached; 0 and 1 stand for a known direction.
    fReversed = -1;
}

void CPageNavigateObserver::Update(const ClassID& message, ISubject* subject, const ZQIID& protocol, void*) {
    if (message != kButtonPressedMessage || protocol != IID_ITRISTATECONTROLDATA) return;
    InterfacePtr<IPageNavigateWidgetData> data(fBoss, IID_IPAGENAVIGATEWIDGETDATA);
    if (!data) return;
    // The state the press starts from is the one the panel shows.
    if (!data->IsValid()) data->Update();
    InterfacePtr<ILayoutControlData> controlData(status_lookups::QueryLayoutControlDataOfWidget(fBoss));
    if (!controlData) return;
    InterfacePtr<IControlView> view(controlData.get(), IID_ICONTROLVIEW);
    InterfacePtr<IPanorama> panorama(controlData.get(), IID_IPANORAMA);
    IDocument* document = controlData->GetDocument();
    if (!view || !document) return;
    // Read again on each press, so a binding changed since AutoAttach is taken into account.
    fReversed = status_lookups::IsBoundRightToLeft(document) ? 1 : 0;
    InterfacePtr<IControlView> pressedView(subject, IID_ICONTROLVIEW);
    // A subject without a control view, or whose widget is not a navigation button, gives no value
    // and the press is ignored.
    const auto pressed = pressedView ? page_navigation::ButtonOfWidget(pressedView->GetWidgetID()) : std::nullopt;
    if (!pressed) return;
    const bool masterShown = data->GetKind() == IPageNavigateWidgetData::kShowsMasterSpread;
    const bool command = IsCommandKeyPressed() != 0;
    // The width of the contents at the view's scale, comparable with the frame's width below:
    // contents 600 wide at a factor of 0.5 count as 300. Without a panorama it is 0.
    const ZQReal contentWidth =
        panorama ? panorama->GetBounds().Width() * panorama->GetXScaleFactor(1) : 0;
    const bool bySpread = page_navigation::StepsBySpread(controlData->GetViewFlags(), command, masterShown,
                                                         contentWidth, view->GetFrame().Width());
    const bool reversed = fReversed > 0;
    IDataBase* database = document->GetDataBase();

    if (!bySpread) {
        InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
        if (!pages) return;
        const int32 count = pages->GetPageCount();
        // The step starts from the page in the box, not from the view's position. The index is
        // negative when that page is not in the document's page list, and then there is nothing to
        // step from.
        const int32 index = pages->GetPageIndex(data->GetPageRef().GetUID());
        if (index < 0) return;
        // The callback lets the rule ask whether page k is skipped; which page comes out also
        // depends on the binding direction.
        const int32 target = page_navigation::PageTarget(
            *pressed, reversed, count, index, [&](int32 k) { return status_lookups::IsPageSkipped(document, k); });
        if (target < 0 || target >= count) return;
        const UID page = pages->GetNthPageUID(target);
        data->SetPage(UIDRef(database, page));
        page_navigation::GoToPage(document, controlData.get(), page, command);
        return;
    }

    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    InterfacePtr<IMasterSpreadList> masters(document, IID_IMASTERSPREADLIST);
    if (!spreads || !masters) return;
    const int32 spreadCount = spreads->GetSpreadCount(), masterCount = masters->GetMasterSpreadCount();
    // The spread's position comes from the layout view, the master's from the page box. Both are
    // passed on, and masterShown tells which list the target counts in.
    const int32 spreadIndex = spreads->GetSpreadIndex(controlData->GetSpreadRef().GetUID());
    const int32 masterIndex = masters->GetMasterSpreadIndex(data->GetPageRef().GetUID());
    const int32 target = page_navigation::SpreadTarget(
        *pressed, reversed, masterShown, spreadCount, masterCount, spreadIndex, masterIndex,
        [&](int32 k) { return status_lookups::CanShowSpread(document, k); });
    // The bound follows the list in use: with 3 masters and 10 spreads, target 5 is refused while
    // a master is shown and accepted otherwise.
    if (target < 0 || target >= (masterShown ? masterCount : spreadCount)) return;
    const UID spread = masterShown ? masters->GetNthMasterSpreadUID(target) : spreads->GetNthSpreadUID(target);
    // The box shows the master spread, or the first page of the spread (a
    // spread is no entry of its own).
    UID shown = spread;
    // A spread without pages, or one that cannot be queried, leaves the spread's own UID in
    // `shown`.
    if (!masterShown)
        if (InterfacePtr<ISpread> s{spreads->QueryNthSpread(target)}; s && s->GetNumPages() > 0) shown = s->GetNthPageUID(0);
    data->SetPage(UIDRef(database, shown));
    // The view is sent to the spread itself, even where the box shows its first page.
    page_navigation::GoToSpread(document, controlData.get(), spread);
}
