/*
 * Decides which workspace messages alter the look of the view and answers those by making all of
 * it stale. Update puts each message to ChangeAffectsView, which judges by protocol first and then
 * by the change, the command's class or state, the items or the selection. Only on a yes are the
 * view's content and the document's cached item drawings invalidated. Nothing is remembered
 * between messages.
 */
#include "inval/LayoutInvalObserver.h"

#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutController.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/database.h"
#include "om/object_model.h"
#include "om/utils.h"
#include "sel/selection_suites.h"
#include "utils/SelectionOfView.h"
#include "widgets/control_view.h"
#include "widgets/display_utils.h"

QV_REGISTER_IMPLEMENTATION(LayoutInvalObserver, kLayoutInvalObserverImpl)

namespace {

// The workspace protocols and what of them changes the look of the view.
constexpr ZQIID kSwatchProtocol{332};
constexpr ZQIID kItemDisplayProtocol{7944};
constexpr ZQIID kDisplaySettingsProtocol{7961};
constexpr ZQIID kDocumentLookProtocol{23045};
constexpr ZQIID kDocWorkspaceProtocol{2124};
constexpr ZQIID kSessionBadgesProtocol{91154};

constexpr uint32 kSwatchChanges[] = {7950, 7981, 7989, 21768};
constexpr ClassID kItemDisplayCommandWithoutInval{7945};
constexpr ClassID kDocWorkspaceCommand{2059};
// These two lists are matched against the class of the changing command, unlike kSwatchChanges,
// which is matched against the change itself. The second list counts only while the view has a
// selection.
constexpr uint32 kBadgeChanges[] = {91239, 91262, 1410};
constexpr uint32 kBadgeChangesOfSelection[] = {91240, 91241, 91245};

// The array length is deduced, so a list can grow without a count to keep in step.
template <size_t N>
bool IsOneOf(uint32 value, const uint32 (&list)[N]) {
    for (uint32 v : list)
        if (v == value) return true;
    return false;
}

// A nil changedBy gives class 0, so the class can be asked before the pointer is checked.
ClassID ClassOf(void* changedBy) { return changedBy ? GetClass(static_cast<IZQUnknown*>(changedBy)) : ClassID{0}; }

// Whether the view shows what the display settings change, as the host's
// display utility says; without the utility, no.
bool DisplayUtilityAcceptsView(IControlView* view) {
    Utils<IDisplaySettingsUtils> display;
    return display && display->ShowsDisplaySettings(view);
}

// The first item of a display command answers yes to its own display query
// when it keeps its look whatever the settings say.
bool FirstItemKeepsItsLook(const UIDList& items) {
    // The list must hold at least one item, since At(0) is read; ChangeAffectsView tests for an
    // empty list first.
    IDataBase* db = items.GetDataBase();
    // An item that cannot be looked up counts as keeping its look, and as the caller negates the
    // answer, no invalidation follows.
    if (!db || !db->IsValidUID(items.At(0))) return true;
    InterfacePtr<IBoolData> own(static_cast<IBoolData*>(db->Instantiate(items.At(0), kItemDisplayProtocol)));
    return own && own->GetBool();
}

// Whether the view's selection holds anything (its data suite's state).
bool ViewHasSelection(IZQUnknown* view) {
    InterfacePtr<ISelectionDataSuite> data = layoutselection::QuerySuiteOfView<ISelectionDataSuite>(view);
    return data && data->HasSelection() == 1;
}

} // namespace

LayoutInvalObserver::LayoutInvalObserver(IZQUnknown* boss) : CObserver(boss, IID_IOBSERVER) {}

// Each protocol has its own test, and one that matches none of them answers no. The view is
// fetched up front because both display protocols need it.
bool LayoutInvalObserver::ChangeAffectsView(const ClassID& change, const ZQIID& protocol, void* changedBy) {
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    if (protocol == kSwatchProtocol) return IsOneOf(change.Get(), kSwatchChanges);
    if (protocol == kItemDisplayProtocol) {
        if (!changedBy || ClassOf(changedBy) == kItemDisplayCommandWithoutInval || !view) return false;
        if (!DisplayUtilityAcceptsView(view.get())) return false;
        const UIDList* items = static_cast<ICommand*>(changedBy)->GetItemList();
        // Only the first item is asked, and it decides for the whole command.
        return items && !items->IsEmpty() && !FirstItemKeepsItsLook(*items);
    }
    if (protocol == kDisplaySettingsProtocol) return changedBy && view && DisplayUtilityAcceptsView(view.get());
    if (protocol == kDocumentLookProtocol) return true;
    if (protocol == kDocWorkspaceProtocol)
        return changedBy && ClassOf(changedBy) == kDocWorkspaceCommand &&
               static_cast<ICommand*>(changedBy)->GetCommandState() == ICommand::kDone;
    if (protocol == kSessionBadgesProtocol) {
        const uint32 cls = ClassOf(changedBy).Get();
        if (changedBy && IsOneOf(cls, kBadgeChanges)) return true;
        // The selection is queried last, so only commands of the second list pay for the lookup.
        return changedBy && IsOneOf(cls, kBadgeChangesOfSelection) && ViewHasSelection(this);
    }
    return false;
}

void LayoutInvalObserver::Update(const ClassID& change, ISubject* /*subject*/, const ZQIID& protocol,
                                 void* changedBy) {
    if (!ChangeAffectsView(change, protocol, changedBy)) return;
    InterfacePtr<ILayoutController> controller(this, IID_ILAYOUTCONTROLLER);
    // The nil rectangle stands for the whole content rather than for nothing.
    if (controller) controller->InvalidateContentRect(nullptr, true);
    InterfacePtr<ILayoutControlData> controlData(this, IID_ILAYOUTCONTROLDATA);
    Utils<ILayoutUIUtils> utils;
    // Stale content alone is not enough: a repaint that used the cached drawings would bring back
    // the old look. This step does not depend on the controller having been found.
    if (utils && controlData) utils->InvalidateDocumentItemCaches(controlData->GetDocument());
}
