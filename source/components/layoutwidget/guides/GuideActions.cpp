/*
 * Enables and runs the guide actions on the front view, looked up afresh on each call, so nothing
 * is remembered between calls. ShownGuidesOfSpread is the common filter: UpdateActionStates offers
 * selecting and deleting only when it finds a guide, and SelectShownGuides passes the same list to
 * the selection. Deleting has no path of its own, it selects the guides and then clears the
 * selection. The options action opens a dialog and, when the edit menu holds values, also fills in
 * its fields and presses its buttons.
 */
#include "guides/GuideActions.h"

#include <cmath>
#include <string>

#include "doc/database.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "guides/GuideOptionsDialog.h"
#include "ids/host_class_ids.h"
#include "om/session.h"
#include "om/utils.h"
#include "public/ids/LayoutUIActionIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "sel/guide_suite.h"
#include "sel/scrap.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "session/application.h"
#include "session/dialogs.h"
#include "session/edit_menu.h"
#include "session/locale.h"
#include "widgets/control_view.h"
#include "widgets/widget_data.h"

QV_REGISTER_IMPLEMENTATION(GuidesActionComponent, kGuidesKeyboardShortcutsImpl)

namespace {

// A null database or kInvalidUID gives an empty pointer, so lookups can be chained and only the
// result tested.
template <class T>
InterfacePtr<T> Get(IDataBase* db, UID uid, const ZQIID& iid) {
    return InterfacePtr<T>(static_cast<T*>(db && uid != kInvalidUID ? db->Instantiate(uid, iid) : nullptr));
}

InterfacePtr<IControlView> FrontView() {
    Utils<ILayoutUIUtils> layout;
    return InterfacePtr<IControlView>(layout ? layout->QueryFrontView() : nullptr);
}

ISelectionManager* QueryManager(IControlView* view) {
    Utils<ISelectionUtils> selections;
    return selections && view ? selections->QueryViewSelectionManager(view) : nullptr;
}

// A missing view, manager or suite counts as no guides selected.
bool GuidesSelected(IControlView* view) {
    InterfacePtr<ISelectionManager> manager(QueryManager(view));
    InterfacePtr<IGuideSuite> suite(manager ? static_cast<IGuideSuite*>(manager->QuerySuite(IID_IGUIDESUITE)) : nullptr);
    return suite && suite->IsEnabled();
}

// The result tells DoAction whether the selection now consists of the shown guides. False means
// the selection was not touched and must not be cleared.
bool SelectShownGuides(IControlView* view) {
    const UIDList guides = guides::ShownGuidesOfSpread(view);
    if (guides.IsEmpty()) return false;
    InterfacePtr<ISelectionManager> manager(QueryManager(view));
    InterfacePtr<ILayoutSelectionSuite> suite(
        manager ? static_cast<ILayoutSelectionSuite*>(manager->QuerySuite(IID_ILAYOUTSELECTIONSUITE)) : nullptr);
    if (!suite) return false;
    suite->SelectPageItems(guides, Selection::kReplace, Selection::kDontScroll);
    return true;
}

// Opens the guide options dialog; with the values of a played line, types
// them into its fields and presses OK.
void OpenGuideOptions() {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IDialogMgr> dialogs(application.get(), IID_IDIALOGMGR);
    if (!dialogs) return;
    const RsrcSpec spec{static_cast<int32>(WLocaleSetting::GetLocale().GetLocaleWord()), kLayoutUIPluginID, kViewRsrcType,
                        kGuideOptionsDialogRsrcID, 1};
    InterfacePtr<IDialog> dialog(dialogs->CreateNewDialog(spec, IDialogMgr::kMovableModal, 1, 1, 0));
    if (!dialog) return;
    dialog->Open(nullptr, 1);
    const std::vector<std::string>& values = qvh::EditMenu::DialogValues();
    // Without values the dialog is left to the user; the rest runs only for a played line.
    if (values.empty()) return;
    IControlView* panel = dialog->GetDialogPanel();
    InterfacePtr<IDialogController> controller(panel, IID_IDIALOGCONTROLLER);
    if (!controller) return;
    // Values are matched to fields by position. A single value fills the threshold and leaves the
    // colour as the dialog shows it; a third and later ones are ignored.
    const WidgetID fields[2] = {kGuideThresholdWidgetID, kGuideColorWidgetID};
    for (size_t i = 0; i < values.size() && i < 2; ++i) {
        InterfacePtr<ITextControlData> text(controller->FindWidget(fields[i]), IID_ITEXTCONTROLDATA);
        if (text) text->SetString(values[i]);
    }
    // Why a value cannot be used, before OK keeps the dialog open with it.
    Utils<ISelectionUtils> selections;
    InterfacePtr<IControlView> view = FrontView();
    InterfacePtr<ISelectionManager> manager(QueryManager(view.get()));
    guides::OptionsText options;
    std::string why;
    // The check reads the fields back instead of using the values, so it also judges a field the
    // line did not fill.
    InterfacePtr<ITextControlData> threshold(controller->FindWidget(kGuideThresholdWidgetID), IID_ITEXTCONTROLDATA);
    InterfacePtr<ITextControlData> color(controller->FindWidget(kGuideColorWidgetID), IID_ITEXTCONTROLDATA);
    const bool usable = guides::ReadOptions(threshold ? threshold->GetString() : "", color ? color->GetString() : "",
                                            manager ? manager->GetDataBase() : nullptr, &options, &why);
    qvh::Dialogs::PressButton(dialog.get(), kOKButtonWidgetID);
    // Cancel is pressed only when the check failed, after the reason is reported, so a played line
    // does not leave a modal dialog waiting.
    if (!usable) {
        qvh::EditMenu::ReportResult("kept open: " + why);
        qvh::Dialogs::PressButton(dialog.get(), kCancelButtonWidgetID);
    }
}

} // namespace

namespace guides {

// Goes through the spread's guide layers and takes their children that carry guide data, in tree
// order. Without a view or a spread hierarchy the list is empty.
UIDList ShownGuidesOfSpread(IControlView* view) {
    InterfacePtr<ILayoutControlData> layout(view, IID_ILAYOUTCONTROLDATA);
    const UIDRef spread = layout ? layout->GetSpreadRef() : UIDRef();
    IDataBase* db = spread.GetDataBase();
    UIDList guides(db);
    auto tree = Get<IHierarchy>(db, spread.GetUID(), IID_IHIERARCHY);
    if (!tree || !view) return guides;
    const ZQMatrix m = view->GetContentToWindowMatrix();
    // The length of the matrix's first row is the zoom even when the view is turned: at 200
    // percent and a quarter turn a is 0 and b is 2 or -2, which still gives 2.
    const ZQReal scale = std::sqrt(m.a * m.a + m.b * m.b);
    for (int32 i = 0; i < tree->GetChildCount(); ++i) {
        const UID layerUID = tree->GetChildUID(i);
        auto layer = Get<ISpreadLayer>(db, layerUID, IID_ISPREADLAYER);
        if (!layer || !layer->IsGuideLayer()) continue;
        auto documentLayer = Get<IDocumentLayer>(db, layer->GetDocLayerUID(), IID_IDOCUMENTLAYER);
        // A guide layer whose document layer cannot be found is treated as visible and unlocked.
        if (documentLayer && (!documentLayer->IsVisible() || documentLayer->IsLocked())) continue;
        auto layerTree = Get<IHierarchy>(db, layerUID, IID_IHIERARCHY);
        for (int32 j = 0; layerTree && j < layerTree->GetChildCount(); ++j) {
            const UID child = layerTree->GetChildUID(j);
            auto guide = Get<IGuideData>(db, child, IID_IGUIDEDATA);
            // The small allowance keeps rounding in the scale from hiding a guide exactly at its
            // threshold: 0.5 is still reached at 0.499999999.
            if (guide && guide->GetViewThreshold() - 1e-8 <= scale) guides.Append(child);
        }
    }
    return guides;
}

} // namespace guides

// Entries are only enabled here, so without a view or a matching guide an entry keeps the state it
// came with.
void GuidesActionComponent::UpdateActionStates(IActiveContext*, ActionStateList& list, const ZQPoint&, IZQUnknown*) {
    InterfacePtr<IControlView> view = FrontView();
    for (int32 i = list.Length() - 1; i >= 0; --i) {
        const ActionID action = list.GetNthAction(i);
        if (action == kGuidesDialogActionID && view && GuidesSelected(view.get())) list.SetNthActionState(i, kActionEnabled);
        if ((action == kSelectAllGuidesActionID || action == kDeleteAllGuidesOnSpreadActionID) && view &&
            !guides::ShownGuidesOfSpread(view.get()).IsEmpty())
            list.SetNthActionState(i, kActionEnabled);
    }
}

void GuidesActionComponent::DoAction(IActiveContext*, ActionID action, const ZQPoint&, IZQUnknown*) {
    InterfacePtr<IControlView> view = FrontView();
    if (action == kSelectAllGuidesActionID || action == kDeleteAllGuidesOnSpreadActionID) {
        // Both actions select first. Deleting must stop when nothing was selected, because the
        // clearing below works on the current selection and would otherwise take whatever the user
        // had selected before.
        if (!SelectShownGuides(view.get()) || action == kSelectAllGuidesActionID) return;
        InterfacePtr<ISelectionManager> manager(QueryManager(view.get()));
        InterfacePtr<IScrapSuite> scrap(manager ? static_cast<IScrapSuite*>(manager->QuerySuite(IID_ISCRAPSUITE)) : nullptr);
        if (scrap && scrap->CanClear()) scrap->Clear();
        return;
    }
    if (action == kGuidesDialogActionID) OpenGuideOptions();
}
