// The layout utility service: which pages the user means, the page chosen in
// a page box, and adding a page after a page in one undoable step.
#include <cctype>
#include <cmath>

#include "public/interfaces/ILayoutControlData.h"
#include "utils/LayoutUIUtilsImpl.h"
#include "public/includes/ZQRealHelpers.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/doc_utils.h"
#include "doc/document.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "ids/host_class_ids.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "session/workspace.h"
#include "widgets/control_view.h"
#include "widgets/widget_data.h"

namespace {

constexpr ZQReal kTolerance = 1e-8;

bool IsMasterSpread(const UIDRef& spread) {
    InterfacePtr<IMasterSpread> master(spread, IID_IMASTERSPREAD);
    return static_cast<bool>(master);
}

// White space taken off both ends.
std::string StripWhiteSpace(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
    return text.substr(first, last - first);
}

// The document's pages per spread (1 without its page setup).
int32 PagesPerSpread(IDocument* document) {
    InterfacePtr<IPageSetupPrefs> pageSetup(QueryPreferences<IPageSetupPrefs>(document));
    return pageSetup ? pageSetup->GetPagesPerSpread() : 1;
}

ZQRect SpreadSpaceBounds(const UIDRef& object) {
    Utils<IBoundsUtils> bounds;
    return bounds ? bounds->GetBounds(object, kSpreadSpace, ZQMatrix{}, 1) : ZQRect{};
}

// The master page a page applies (its master spread's page at the page's
// applied index), a null reference when it applies none.
UIDRef AppliedMasterPage(IDataBase* database, UID page) {
    InterfacePtr<IAppliedMaster> applied(UIDRef(database, page), IID_IAPPLIEDMASTER);
    if (!applied || !applied->HasMaster()) return {};
    InterfacePtr<ISpread> master(UIDRef(database, applied->GetMasterSpreadUID()), IID_ISPREAD);
    if (!master) return {};
    return UIDRef(database, master->GetNthPageUID(applied->GetMasterPageIndex(0)));
}

UID AppliedMasterSpread(IDataBase* database, UID page) {
    InterfacePtr<IAppliedMaster> applied(UIDRef(database, page), IID_IAPPLIEDMASTER);
    return applied && applied->HasMaster() ? applied->GetMasterSpreadUID() : kInvalidUID;
}

// How far `page` must move down so that it keeps the offset to its sibling
// (the nearest page of `spread` before it, else after it, that applies the
// same master) that their master pages have; 0 without such a sibling.
ZQReal AlignmentOffset(IDataBase* database, UID spreadUID, UID page) {
    InterfacePtr<ISpread> spread(UIDRef(database, spreadUID), IID_ISPREAD);
    const UID master = AppliedMasterSpread(database, page);
    if (!spread || spread->GetNumPages() < 2 || master == kInvalidUID) return 0.0;
    const int32 at = spread->GetPageIndex(page);
    UID sibling = kInvalidUID;
    for (int32 i = at - 1; i >= 0 && sibling == kInvalidUID; --i)
        if (AppliedMasterSpread(database, spread->GetNthPageUID(i)) == master) sibling = spread->GetNthPageUID(i);
    for (int32 i = at + 1; i < spread->GetNumPages() && sibling == kInvalidUID; ++i)
        if (AppliedMasterSpread(database, spread->GetNthPageUID(i)) == master) sibling = spread->GetNthPageUID(i);
    if (sibling == kInvalidUID) return 0.0;
    const ZQReal masterOffset = SpreadSpaceBounds(AppliedMasterPage(database, page)).top -
                                SpreadSpaceBounds(AppliedMasterPage(database, sibling)).top;
    const ZQReal pageOffset =
        SpreadSpaceBounds(UIDRef(database, page)).top - SpreadSpaceBounds(UIDRef(database, sibling)).top;
    return masterOffset - pageOffset;
}

// Moves a page down by `dy` (spread coordinates) with the host's transform
// command: a translation in the spread's space, without bounds constraint.
void MovePageVertically(IDataBase* database, UID page, ZQReal dy) {
    InterfacePtr<ICommand> move(CmdUtils::CreateCommand(kTransformPageItemsCmdBoss));
    InterfacePtr<IBoundsConstraintCmdData> constraint(move.get(), IID_IBOUNDSCONSTRAINTCMDDATA);
    InterfacePtr<ITransformCmdData> transform(move.get(), IID_ITRANSFORMCMDDATA);
    if (!move || !constraint || !transform) return;
    move->SetItemList(UIDList(database, page));
    constraint->Set(0, nullptr, Transform::SpreadCoordinates());
    transform->Set(Transform::SpreadCoordinates(), {Transform::InnerCoordinates(), {0, 0}},
                   {ZQMatrix::Translation(0, dy)}, 2);
    CmdUtils::ProcessCommand(move.get());
}

bool NoGlobalError() { return ErrorUtils::ZQGetGlobalErrorCode() == kSuccess; }

} // namespace

// --- Which pages the user means ------------------------------------------

void LayoutUIUtilsImpl::GetSelectedPages(UIDList& pages, bool16 includeMasters, bool16 currentPageOnly,
                                         bool16 expandSpreads) {
    IDataBase* database = pages.GetDataBase();
    if (!database) {
        QV_ASSERT_FAIL("LayoutUIUtils::GetSelectedPages, pageUIDList's database is nil won't be filled out.");
        return;
    }
    // The pages panel's selection comes first once the host has a pages
    // panel; until then the user always means the current pages.
    if (pages.IsEmpty()) GetCurrentPages(pages, currentPageOnly, expandSpreads);
    if (!includeMasters) {
        for (int32 i = pages.Length() - 1; i >= 0; --i) {
            InterfacePtr<IHierarchy> hierarchy(pages.GetRef(i), IID_IHIERARCHY);
            if (hierarchy && IsMasterSpread(UIDRef(database, hierarchy->GetParentUID()))) pages.Remove(i);
        }
    }
}

void LayoutUIUtilsImpl::GetCurrentPages(UIDList& pages, bool16 currentPageOnly, bool16 allPagesOfSpread) {
    IDataBase* database = pages.GetDataBase();
    InterfacePtr<ISpread> spread;
    InterfacePtr<ILayoutControlData> controlData(QueryFrontLayoutControlData());
    if (controlData) {
        // Pages of another document than the list's are never added.
        if (database && controlData->GetSpreadRef().GetDataBase() != database) return;
        if (currentPageOnly) {
            UID page = kInvalidUID;
            controlData->GetVisiblePage(page);
            if (page != kInvalidUID) pages.Append(page);
            return;
        }
        spread = InterfacePtr<ISpread>(controlData->GetSpreadRef(), IID_ISPREAD);
    } else {
        if (!database) {
            QV_ASSERT_FAIL("LayoutUIUtils::GetCurrentPages, pageUIDList's database is nil won't be filled out.");
            return;
        }
        InterfacePtr<ICurrentSpread> current(UIDRef(database, database->GetRootUID()), IID_ICURRENTSPREAD);
        if (current) spread = InterfacePtr<ISpread>(UIDRef(database, current->GetCurrentSpreadUID()), IID_ISPREAD);
    }
    if (!spread || spread->GetNumPages() == 0) return;
    if (currentPageOnly) {
        pages.Append(spread->GetNthPageUID(0));
    } else if (allPagesOfSpread) {
        for (int32 i = 0; i < spread->GetNumPages(); ++i) pages.Append(spread->GetNthPageUID(i));
    } else {
        pages.Append(GetUID(spread.get()));
    }
}

// --- The page box ------------------------------------------------------------

UID LayoutUIUtilsImpl::GetPageUIDFromComboBox(IControlView* comboBox, IDocument* document) {
    if (!comboBox || !document) return kInvalidUID;
    InterfacePtr<ITextControlData> editText(comboBox, IID_ITEXTCONTROLDATA);
    InterfacePtr<IStringListData> entries(comboBox, IID_ISTRINGLISTDATA);
    InterfacePtr<IListSelectionData> selection(comboBox, IID_ILISTSELECTIONDATA);
    const int32 selected = selection ? selection->GetSelected() : IListSelectionData::kNoSelection;
    const std::string text = editText ? StripWhiteSpace(editText->GetString()) : std::string();
    const std::string name =
        entries && selected != IListSelectionData::kNoSelection ? StripWhiteSpace(entries->GetString(selected)) : "";

    if (text == name) {
        // The user took the selected entry as it stands.
        InterfacePtr<IUIDListData> uids(comboBox, IID_IUIDLISTDATA);
        const UIDList* list = uids ? uids->GetItemList() : nullptr;
        if (list && selected >= 0 && selected < list->Length()) return list->At(selected);
        return kInvalidUID;
    }

    // The user typed a page. Its number must name one of the pages: a value
    // outside the list (or no number at all) means no page.
    InterfacePtr<ITextValueData> value(comboBox, IID_ITEXTVALUEDATA);
    if (!value) return kInvalidUID;
    bool16 blank = 0, valid = 1;
    const ZQReal typed = value->GetTextAsValue(&blank, &valid, 0);
    if (blank || !valid || !std::isfinite(typed)) return kInvalidUID;
    InterfacePtr<IBoolData> documentPages(comboBox, IID_IBOOLDATA);
    const bool masters = documentPages && !documentPages->GetBool();
    InterfacePtr<IMasterSpreadList> masterList(document, IID_IMASTERSPREADLIST);
    InterfacePtr<IPageList> pageList(document, IID_IPAGELIST);
    const int32 count = masters ? (masterList ? masterList->GetMasterSpreadCount() : 0)
                                : (pageList ? pageList->GetPageCount() : 0);
    if (!(typed > -1.0 && typed < static_cast<ZQReal>(count))) return kInvalidUID;
    const int32 index = ZQRealToInt32(typed);
    return masters ? masterList->GetNthMasterSpreadUID(index) : pageList->GetNthPageUID(index);
}

// --- Adding pages --------------------------------------------------------------

void LayoutUIUtilsImpl::AddPagesByCommand() {
    InterfacePtr<IDocument> document(QueryFrontDocument());
    if (!document) return;
    UIDList pages(document->GetDataBase());
    GetSelectedPages(pages, 1, 1, 1);
    if (!pages.IsEmpty()) AddPageAfter(pages.At(pages.Length() - 1));
}

void LayoutUIUtilsImpl::AddPagesByCommandAlt(UID page) { AddPageAfter(page); }

void LayoutUIUtilsImpl::AddPageAfter(UID page) {
    // One undo step: the new page, its alignment and making it current.
    SequencePtr sequence;
    if (!NoGlobalError()) return;
    InterfacePtr<ILayoutControlData> controlData(QueryFrontLayoutControlData());
    InterfacePtr<IDocument> document(QueryFrontDocument());
    if (!document) return;
    IDataBase* database = document->GetDataBase();
    InterfacePtr<IHierarchy> pageHierarchy(UIDRef(database, page), IID_IHIERARCHY);
    if (!pageHierarchy) return;
    const UID spreadUID = pageHierarchy->GetSpreadUID();

    UID newPage = kInvalidUID;
    UID newSpread = kInvalidUID;
    Utils<ISpreadValueUtils> spreadValues;
    if (spreadValues && spreadValues->IsMasterSpread(database, spreadUID)) {
        // A master spread gets a whole new master spread after it; its first
        // page is the page added.
        InterfacePtr<IMasterSpreadList> masters(document.get(), IID_IMASTERSPREADLIST);
        InterfacePtr<ICommand> insert(CmdUtils::CreateCommand(kNewMasterSpreadCmdBoss));
        InterfacePtr<INewMasterSpreadCmdData> masterData(insert.get(), IID_INEWMASTERSPREADCMDDATA);
        if (!masters || !insert || !masterData) return;
        masterData->Set(GetUIDRef(document.get()), PagesPerSpread(document.get()),
                        masters->GetMasterSpreadIndex(spreadUID) + 1);
        CmdUtils::ProcessCommand(insert.get());
        if (!NoGlobalError()) return;
        const UIDList* inserted = insert->GetItemList();
        if (!inserted || inserted->IsEmpty()) return;
        newSpread = inserted->At(inserted->Length() - 1);
        InterfacePtr<ISpread> newMaster(UIDRef(database, newSpread), IID_ISPREAD);
        newPage = newMaster ? newMaster->GetNthPageUID(0) : kInvalidUID;
        if (newPage == kInvalidUID) return;
    } else {
        InterfacePtr<ISpread> spread(UIDRef(database, spreadUID), IID_ISPREAD);
        if (!spread) return;
        const int32 index = spread->GetPageIndex(page);
        InterfacePtr<ICommand> insert(CmdUtils::CreateCommand(kNewPageCmdBoss));
        InterfacePtr<INewPageCmdData> newPageData(insert.get(), IID_INEWPAGECMDDATA);
        InterfacePtr<IApplyMasterCmdData> masterData(insert.get(), IID_IAPPLYMASTERCMDDATA);
        if (!insert || !newPageData || !masterData) return;
        newPageData->Set(UIDRef(database, spreadUID), 1, index + 1, 0, 0, kZQPageSizeNeighbor);
        masterData->Set(UIDRef(database, AppliedMasterSpread(database, page)), 0);
        InterfacePtr<IPageLayoutPolicy> policy(UIDRef(database, page), IID_IPAGELAYOUTPOLICY);
        InterfacePtr<IPageLayoutPolicyCmdData> policyData(insert.get(), IID_IPAGELAYOUTPOLICYCMDDATA);
        if (policy && policyData) policyData->Set(policy->GetLayoutPolicy());
        CmdUtils::ProcessCommand(insert.get());
        if (!NoGlobalError()) return;
        const UIDList* inserted = insert->GetItemList();
        if (!inserted || inserted->IsEmpty()) return;
        newPage = inserted->At(inserted->Length() - 1);
        InterfacePtr<IHierarchy> newHierarchy(UIDRef(database, newPage), IID_IHIERARCHY);
        newSpread = newHierarchy ? newHierarchy->GetParentUID() : kInvalidUID;
    }

    // Alignment with a sibling page that applies the same master.
    if (PagesPerSpread(document.get()) == 2) {
        const ZQReal d = AlignmentOffset(database, newSpread, newPage);
        if (std::fabs(d) >= kTolerance) MovePageVertically(database, newPage, d);
    }
    if (!NoGlobalError()) return;

    // The new page becomes current.
    InterfacePtr<ICommand> makeCurrent(CmdUtils::CreateCommand(kSetPageCmdBoss));
    InterfacePtr<ILayoutCmdData> layoutData(makeCurrent.get(), IID_ILAYOUTCMDDATA);
    InterfacePtr<IUIDData> pageData(makeCurrent.get(), IID_IUIDDATA);
    InterfacePtr<IBoolData> flag(makeCurrent.get(), IID_IBOOLDATA);
    if (!makeCurrent || !layoutData || !pageData) return;
    layoutData->Set(GetUIDRef(document.get()), controlData.get());
    pageData->Set(UIDRef(database, newPage));
    if (flag) flag->Set(0);
    makeCurrent->SetItemList(UIDList(database, newSpread));
    CmdUtils::ProcessCommand(makeCurrent.get());
}
