/*
 * Holds which page or master spread the navigation panel shows, and keeps the page box and the
 * four buttons in step with it. Invalidate clears fValid and asks for a redraw; the draw calls
 * Update, which reads the window's view, passes the result to SetPage and then sets the buttons.
 * SetPage is also called from outside when an entry is made in the box, and then it changes
 * neither fValid nor the buttons.
 */
#include "status/PageNavigateWidgetData.h"

#include "cmd/command_data.h"
#include "doc/database.h"
#include "doc/document.h"
#include "om/utils.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "status/PageNavigationRules.h"
#include "status/StatusLookups.h"
#include "widgets/control_view.h"
#include "widgets/widget_data.h"

QV_REGISTER_IMPLEMENTATION(PageNavigateWidgetData, kPageNavigateWidgetDataImpl)

namespace {

// The buttons in the order of page_navigation::Enabling's fields.
constexpr WidgetID kButtons[] = {kFirstPageButtonWidgetID, kPreviousPageButtonWidgetID, kNextPageButtonWidgetID,
                                 kLastPageButtonWidgetID};

// on[i] belongs to kButtons[i], so the two arrays have to change together. A button not found in
// the panel is passed over.
void Apply(IZQUnknown* panel, const page_navigation::Enabling& e) {
    const bool on[] = {e.first, e.previous, e.next, e.last};
    for (size_t i = 0; i < 4; ++i)
        if (IControlView* button = status_lookups::FindInPanel(panel, kButtons[i])) button->Enable(on[i] ? 1 : 0, 1);
}

} // namespace

void PageNavigateWidgetData::Invalidate(const ZQIID&) {
    // While the state is already invalid nothing more is requested, so a burst of changes asks for
    // one redraw.
    if (!fValid) return;
    fValid = 0;
    if (InterfacePtr<IControlView> view{fBoss, IID_ICONTROLVIEW}) view->ForceRedraw(nullptr, 0);
}

uint32 PageNavigateWidgetData::GetKind() const {
    // The stored kind may be stale here, so 0 stands for out of date as well as for nothing shown.
    if (!fValid) return 0;
    if (fKind == Kind::kMasterSpread) return kShowsMasterSpread;
    if (fKind == Kind::kPage) return kShowsPage;
    return 0;
}

void PageNavigateWidgetData::Update() {
    InterfacePtr<ILayoutControlData> controlData(status_lookups::QueryLayoutControlDataOfWidget(fBoss));
    IDocument* document = controlData ? controlData->GetDocument() : nullptr;
    if (!document) {
        // A default Enabling turns all four buttons off. Having no document counts as a valid
        // state, so later draws do not repeat this until something invalidates it.
        Apply(fBoss, {});
        fReversed = -1;
        fValid = 1;
        return;
    }
    fReversed = status_lookups::IsBoundRightToLeft(document) ? 1 : 0;
    // The page of this window's own view: the front view is this window's
    // while a person works in it, and a window behind keeps showing its own.
    InterfacePtr<IControlView> view(controlData.get(), IID_ICONTROLVIEW);
    Utils<ILayoutUIUtils> utils;
    UID uid = kInvalidUID;
    if (utils && view) {
        const UIDRef& spread = controlData->GetSpreadRef();
        // A master spread is shown as itself, by its spread UID; in a document spread the UID is
        // that of the visible page. SetPage tells the two apart again by the same IsMasterSpread
        // test.
        uid = status_lookups::IsMasterSpread(spread.GetDataBase(), spread.GetUID()) ? spread.GetUID()
                                                                                     : utils->GetVisiblePageUID(view.get(), nullptr);
    }
    if (uid == kInvalidUID) return;  // the next draw tries again
    // SetPage has to come first: it sets fKind and fCurrent, from which UpdateButtons chooses the
    // list and finds the index. fReversed was set above for the same reason.
    SetPage(UIDRef(document->GetDataBase(), uid));
    UpdateButtons(document);
    fValid = 1;
}

void PageNavigateWidgetData::UpdateButtons(IDocument* document) {
    // The unknown direction, -1, counts as not reversed.
    const bool reversed = fReversed > 0;
    if (fKind == Kind::kPage) {
        InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
        const int32 count = pages ? pages->GetPageCount() : 0;
        const int32 index = pages ? pages->GetPageIndex(fCurrent.GetUID()) : -1;
        // A page that is not in the list leaves the buttons as they were.
        if (index < 0) return;
        Apply(fBoss, page_navigation::PageEnabling(
                         count, index, [&](int32 k) { return status_lookups::IsPageSkipped(document, k); }, reversed));
    } else if (fKind == Kind::kMasterSpread) {
        InterfacePtr<IMasterSpreadList> masters(document, IID_IMASTERSPREADLIST);
        const int32 count = masters ? masters->GetMasterSpreadCount() : 0;
        const int32 index = masters ? masters->GetMasterSpreadIndex(fCurrent.GetUID()) : -1;
        if (index >= 0) Apply(fBoss, page_navigation::MasterEnabling(count, index, reversed));
    }
}

void PageNavigateWidgetData::SetPage(const UIDRef& ref) {
    fCurrent = ref;
    IControlView* box = status_lookups::FindInPanel(fBoss, kPageNavigateWidgetID);
    IDataBase* database = ref.GetDataBase();
    if (!box || !database) return;
    // The document is reached through the root UID of the ref's own database, so a caller needs to
    // pass nothing but the ref.
    InterfacePtr<IDocument> document(static_cast<IDocument*>(database->Instantiate(database->GetRootUID(), IID_IDOCUMENT)));
    if (!document) return;
    // The box takes a zero-based index and a flag that says which list the index counts in. The
    // third page gives 2 with the flag at 1, the first master spread 0 with the flag at 0; a UID
    // that is not found gives -1.
    InterfacePtr<IBoolData> isPage(box, IID_IBOOLDATA);
    InterfacePtr<ITextValueData> value(box, IID_ITEXTVALUEDATA);
    int32 index = -1;
    if (!status_lookups::IsMasterSpread(database, ref.GetUID())) {
        fKind = Kind::kPage;
        InterfacePtr<IPageList> pages(document.get(), IID_IPAGELIST);
        index = pages ? pages->GetPageIndex(ref.GetUID()) : -1;
        if (isPage) isPage->Set(1);
    } else {
        fKind = Kind::kMasterSpread;
        InterfacePtr<IMasterSpreadList> masters(document.get(), IID_IMASTERSPREADLIST);
        index = masters ? masters->GetMasterSpreadIndex(ref.GetUID()) : -1;
        if (isPage) isPage->Set(0);
    }
    // Shown without telling the box's observers: this is no entry of the user's.
    if (value) value->SetTextAsValue(static_cast<ZQReal>(index), 1, 0);
    // Drops the list's selection, so that an earlier pick does not stay selected beside the page
    // now shown.
    if (InterfacePtr<IListSelectionData> selection{box, IID_ILISTSELECTIONDATA})
        selection->Select(IListSelectionData::kNoSelection);
}
