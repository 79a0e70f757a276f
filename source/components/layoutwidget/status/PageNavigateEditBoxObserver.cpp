/*
 * Turns a committed entry in the page box into a move of the view. A text change on the box's own
 * boss reaches Update, which resolves the text to a UID, stores it in the widget data so that the
 * box shows it, and then has page_navigation process the spread or page command. The page shown
 * beforehand is kept, so that a refused entry can put it back.
 */
#include "status/PageNavigateEditBoxObserver.h"

#include "doc/database.h"
#include "doc/doc_utils.h"
#include "doc/page_navigation.h"
#include "doc/document.h"
#include "om/utils.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"
#include "status/IPageNavigateWidgetData.h"
#include "status/PageNavigationCommands.h"
#include "status/StatusLookups.h"
#include "widgets/control_view.h"
#include "widgets/dialog_controller.h"
#include "widgets/input_state.h"
#include "widgets/status_widgets.h"
#include "widgets/widget_data.h"

QV_REGISTER_IMPLEMENTATION(PageNavigateEditBoxObserver, kPageNavigateEditBoxObserverImpl)

PageNavigateEditBoxObserver::~PageNavigateEditBoxObserver() = default;

// Attached under its own IID rather than IID_IOBSERVER, which the view observer on the same boss
// uses. AutoDetach has to name the same pair of IIDs to undo it.
void PageNavigateEditBoxObserver::AutoAttach() {
    if (InterfacePtr<ISubject> subject{fBoss, IID_ISUBJECT})
        subject->AttachObserver(this, IID_ITEXTCONTROLDATA, IID_IPAGENAVIGATEEDITBOXOBSERVER);
}

void PageNavigateEditBoxObserver::AutoDetach() {
    if (InterfacePtr<ISubject> subject{fBoss, IID_ISUBJECT})
        subject->DetachObserver(this, IID_ITEXTCONTROLDATA, IID_IPAGENAVIGATEEDITBOXOBSERVER);
}

void PageNavigateEditBoxObserver::Update(const ClassID& message, ISubject*, const ZQIID&, void*) {
    if (message != kTextChangedMessage) return;
    InterfacePtr<IEditCommitState> state(fBoss, IID_IEDITCOMMITSTATE);
    // The text may also change while no entry is being committed; acting on those changes would
    // move the view in the middle of typing.
    if (!state || !state->IsCommitting()) return;
    InterfacePtr<IPageNavigateWidgetData> data(status_lookups::QueryWidgetData(fBoss));
    if (!data) {
        QV_ASSERT_FAIL("Where is the data?");
        return;
    }
    InterfacePtr<ILayoutControlData> controlData(status_lookups::QueryLayoutControlDataOfWidget(fBoss));
    InterfacePtr<IControlView> view(controlData.get(), IID_ICONTROLVIEW);
    IDocument* document = controlData ? controlData->GetDocument() : nullptr;
    InterfacePtr<IControlView> box(fBoss, IID_ICONTROLVIEW);
    Utils<ILayoutUIUtils> utils;
    if (!view || !document || !box || !utils) return;
    IDataBase* database = document->GetDataBase();
    // What the view shows now: where an entry that cannot be followed leaves
    // the box.
    const UIDRef shown = data->GetPageRef();
    // The ref has no database as long as no page has been stored, and then there is nothing to put
    // back.
    const auto showAgain = [&] {
        if (shown.GetDataBase()) data->SetPage(shown);
    };
    const UID uid = utils->GetPageUIDFromComboBox(box.get(), document);
    if (uid == kInvalidUID) return showAgain();
    // This already changes the box before the skipped-page check below, which is why a refusal
    // there has to call showAgain.
    data->SetPage(UIDRef(database, uid));
    if (status_lookups::IsMasterSpread(database, uid)) {
        page_navigation::GoToSpread(document, controlData.get(), uid);
        return;
    }
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    // A UID that is not in the page list gives -1, which passes over the skipped-page check and
    // goes straight to GoToPage.
    const int32 index = pages ? pages->GetPageIndex(uid) : -1;
    if (index >= 0 && status_lookups::IsPageSkipped(document, index)) {
        Utils<ISkippedPagePrompt> prompt;
        // A prompt that cannot be obtained counts as a refusal.
        if (!prompt || !prompt->MayGoToSkippedPage(document, UIDList(database, uid))) return showAgain();
    }
    page_navigation::GoToPage(document, controlData.get(), uid, IsCommandKeyPressed() != 0);
}
