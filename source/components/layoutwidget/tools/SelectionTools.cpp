/*
 * Registers the two selection tools of the layout and gives each its name, hint, button and
 * options behaviour. Activating the selection tool also starts its two event watchers and sets the
 * live-corner mode, which depends on the tool used before. Asking either tool for its options
 * first tests whether the whole selection is locked, which ends in a warning; otherwise the
 * request goes on to the Move dialog, for the direct selection tool only with a path selection.
 * The tools keep no state of their own here: selection, front view and dialog manager are looked
 * up again on each request.
 */
#include "tools/SelectionTools.h"

#include "doc/page_item.h"
#include "om/object_model.h"
#include "om/utils.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/interfaces/ILiveShapeData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/zq_string.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "om/session.h"
#include "session/alerts.h"
#include "session/application.h"
#include "session/dialogs.h"
#include "session/locale.h"
#include "widgets/control_view.h"

namespace {
// The tools' persistent state is their base's.
template <typename Tool>
void ReadWriteTool(IZQUnknown* object, IZQStream* stream, ImplementationID id) {
    // The cast is unchecked, so each instantiation must be registered with the implementation
    // whose objects really are of that Tool class.
    if (object) static_cast<Tool*>(object)->ReadWrite(stream, id);
}
} // namespace

QV_REGISTER_IMPLEMENTATION_WITH(PointerTool, kPointerToolImpl, &ReadWriteTool<PointerTool>, nullptr, nullptr)
QV_REGISTER_IMPLEMENTATION_WITH(DirectSelectTool, kDirectSelectToolImpl, &ReadWriteTool<DirectSelectTool>, nullptr,
                                nullptr)

namespace {

// The host's temporary zoom tool, after which the live-corner mode stays.
constexpr ClassID kTemporaryZoomTool{7681};
// The Move dialog's view resource.
constexpr RsrcID kMoveDialogRsrcID{2001};
// The selection tool's button frame.
constexpr ZQRect kPointerToolButtonFrame{0, 0, 30, 24};

void ShowAllLockedWarning() {
    // The string starts as a key and has to be translated before its text is taken, or the alert
    // would show the key.
    ZQString text;
    text.SetKey("AllLockedAlertString");
    text.Translate();
    CAlert::WarningAlert(text.GetUTF8String());
}

// The options of both tools: the Move dialog for a selection that can be
// moved, made by the application's dialog manager from this plug-in's view
// resource. Without a manager, or without the dialog's resource, nothing
// opens.
void OpenMoveDialogIfMovable() {
    Utils<ILayoutUIUtils> utils;
    if (!utils || !utils->CanMoveSelection()) return;
    ISession* session = GetExecutionContextSession();
    // The session may be nil; the nil then passes through the application to the dialog manager,
    // where one test ends the chain.
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IDialogMgr> dialogs(application.get(), IID_IDIALOGMGR);
    if (!dialogs) return;
    // The current locale is part of the resource's address, next to the plug-in, type and ID.
    const RsrcSpec spec{static_cast<int32>(WLocaleSetting::GetLocale().GetLocaleWord()), kLayoutUIPluginID,
                        kViewRsrcType, kMoveDialogRsrcID, 1};
    InterfacePtr<IDialog> dialog(dialogs->CreateNewDialog(spec, IDialogMgr::kMovableModal, 1, 1, 0));
    if (dialog) dialog->Open(nullptr, 1);
}

} // namespace

namespace tools {

// Works on the front view's own selection manager. A missing view, manager or data suite counts as
// "not all locked", so callers then go on to their normal path instead of warning.
bool HaveSelectedItemsAndAllLocked() {
    Utils<ILayoutUIUtils> layoutUtils;
    InterfacePtr<IControlView> view(layoutUtils ? layoutUtils->QueryFrontView() : nullptr);
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils && view ? utils->QueryViewSelectionManager(view.get()) : nullptr);
    InterfacePtr<ISelectionDataSuite> data(
        manager ? static_cast<ISelectionDataSuite*>(manager->QuerySuite(IID_ISELECTIONDATASUITE)) : nullptr);
    if (!data) return false;
    UIDList items;
    data->GetSelectedItems(items);
    // Without this test an empty selection would pass the loop untouched and be reported as all
    // locked.
    if (items.IsEmpty()) return false;
    for (int32 i = 0; i < items.Length(); ++i) {
        InterfacePtr<IPageItemData> item(items.GetRef(i), IID_IPAGEITEMDATA);
        // One item that is unlocked, or has no page item data, settles the answer: with three
        // items locked, unlocked, locked the loop ends at the second with false.
        if (!item || !item->IsLocked()) return false;
    }
    return true;
}

} // namespace tools

// The host's tool base takes kind flags: both tools are selection tools of
// the main tool box, neither creates items nor edits text.
PointerTool::PointerTool(IZQUnknown* boss) : CTool(boss, kToolKindSelection | kToolKindPlain, 0, 0) {}

void PointerTool::Init() {
    SetName("Selection Tool");
    SetToolHint(BuildHintStringFromKeys("kSelectionToolDescription", "kSelectionToolShiftHint",
                                        "kSelectionToolCommandCtrlHint", "kSelectionToolOptionAltHint",
                                        "kSelectionToolArrowsHint", "kSelectionToolHintExtras"));
    InitWidget(kPointerToolWidgetID, 0, kLayoutUIPluginID, &kPointerToolButtonFrame);
}

void PointerTool::Select() {
    CTool::Select();
    // Both watchers are interfaces on the tool's own boss; one that is absent is skipped and the
    // other still starts.
    for (ZQIID watcher : {IID_IPOINTERTOOLEVENTWATCHER, IID_IPOINTERTOOLMOUSEWATCHER}) {
        InterfacePtr<IEventWatcher> w(this, watcher);
        if (w) w->StartWatching();
    }
    InterfacePtr<ILiveShapeData> live(this, IID_ILIVESHAPEDATA);
    if (!live) return;
    // After the hand or the temporary zoom the mode stays as it was.
    uint32 mode = 0;
    // Zero is the reset value and is kept unless the previous tool is found and is one of the two
    // temporary ones.
    Utils<IToolboxUtils> toolbox;
    InterfacePtr<ITool> before(toolbox ? toolbox->QueryPreviousTool(kPointerToolBoss) : nullptr);
    if (before) {
        const ClassID cls = ::GetClass(before.get());
        // The raw mode is read back so that the call below writes the same value: a mode of 2
        // stays 2 after the hand, but becomes 0 after another tool.
        if (cls == kGrabberHandToolBoss || cls == kTemporaryZoomTool) mode = live->GetRawMode();
    }
    live->SetMode(mode, 1);
}

void PointerTool::DisplayOptions() {
    // The lock test comes before the dialog's own movability test, so a fully locked selection
    // gets an explanation rather than no response.
    if (tools::HaveSelectedItemsAndAllLocked()) {
        ShowAllLockedWarning();
        return;
    }
    OpenMoveDialogIfMovable();
}

int32 PointerTool::GetScriptID() const { return tools::kPointerToolScriptID; }

DirectSelectTool::DirectSelectTool(IZQUnknown* boss) : CTool(boss, kToolKindSelection | kToolKindPlain, 0, 0) {}

void DirectSelectTool::Init() {
    SetName("Direct Selection Tool");
    SetToolHint(BuildHintStringFromKeys("kDirectSelectionToolDescription", "kDirectSelectionToolShiftHint",
                                        "kDirectSelectionToolCommandCtrlHint", "kDirectSelectionToolOptionAltHint",
                                        "kDirectSelectionToolArrowsHint", "kDirectSelectionToolHintExtras"));
    // No frame is passed here, unlike the selection tool, which hands over a fixed one.
    InitWidget(kDirectSelectToolWidgetID, 0, kLayoutUIPluginID, nullptr);
}

void DirectSelectTool::DisplayOptions() {
    if (tools::HaveSelectedItemsAndAllLocked()) {
        ShowAllLockedWarning();
        return;
    }
    // Only a path selection opens the Move dialog from this tool.
    Utils<ILayoutUIUtils> utils;
    // Tested here as well as in OpenMoveDialogIfMovable, so that the path suite is looked up only
    // for a selection that can move.
    if (!utils || !utils->CanMoveSelection()) return;
    Utils<ISelectionUtils> selection;
    InterfacePtr<IControlView> view(utils->QueryFrontView());
    InterfacePtr<ISelectionManager> manager(selection && view ? selection->QueryViewSelectionManager(view.get())
                                                              : nullptr);
    InterfacePtr<IPathSelectionSuite> path(
        manager ? static_cast<IPathSelectionSuite*>(manager->QuerySuite(IID_IPATHSELECTIONSUITE)) : nullptr);
    // A selection without the path suite, or with its path selection mode at zero, ends here
    // without a message.
    if (!path || !path->GetPathSelectionMode()) return;
    OpenMoveDialogIfMovable();
}

int32 DirectSelectTool::GetScriptID() const { return tools::kDirectSelectToolScriptID; }
