/*
 * Writes the view mode held by the command into a preference and, unless the scope forbids it,
 * into the layout view as well, then announces the change to a workspace and to the view. Do picks
 * the preference from the view-mode scope and from whether GetDocument finds a document. DoNotify
 * asks for the document and view again and keeps nothing from Do, so both rely on the layout
 * command data still naming the same ones.
 */
#include "commands/SetPreviewPrefsCmd.h"

#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "cmd/command_data.h"
#include "doc/document.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "session/view_mode.h"
#include "session/view_mode_scope.h"
#include "session/workspace.h"
#include "subj/subject.h"

QV_REGISTER_IMPLEMENTATION(SetPreviewPrefsCmd, kSetPreviewPrefsCmdImpl)

namespace {
// Modes 0 to 3 (normal, preview, bleed, slug) are the only ones a view shows.
constexpr int16 kViewModeCount = 4;
} // namespace

SetPreviewPrefsCmd::SetPreviewPrefsCmd(IZQUnknown* boss) : Command(boss) { SetUndoability(kUndoNotRequired); }

SetPreviewPrefsCmd::~SetPreviewPrefsCmd() = default;

std::string SetPreviewPrefsCmd::CreateName() { return "SetPreviewPrefsCmd"; }

// A document reference without a database falls back to the base's choice, just as missing layout
// data does. The const_cast serves the interface query, which wants a non-const object.
IDataBase* SetPreviewPrefsCmd::GetTargetDataBase() const {
    InterfacePtr<ILayoutCmdData> layout(const_cast<SetPreviewPrefsCmd*>(this), IID_ILAYOUTCMDDATA);
    IDataBase* database = layout ? layout->GetDocument().GetDataBase() : nullptr;
    return database ? database : Command::GetTargetDataBase();
}

IDocument* SetPreviewPrefsCmd::GetDocument() const {
    InterfacePtr<ILayoutCmdData> layout(const_cast<SetPreviewPrefsCmd*>(this), IID_ILAYOUTCMDDATA);
    if (!layout) return nullptr;
    const UIDRef ref = layout->GetDocument();
    IDataBase* database = ref.GetDataBase();
    // Both halves of the reference are needed, the database to look in and a nonzero UID. Callers
    // take nil to mean that the session stands in for the document.
    if (!database || ref.GetUID() == UID{0}) return nullptr;
    InterfacePtr<IDocument> document(static_cast<IDocument*>(database->Instantiate(ref.GetUID(), IID_IDOCUMENT)));
    return document.get();  // the database keeps the document alive
}

void SetPreviewPrefsCmd::Do() {
    // The command's own IPreviewPrefs is the argument; the same interface is queried below on the
    // preferences and on the view, which are the destinations.
    InterfacePtr<IPreviewPrefs> data(this, IID_IPREVIEWPREFS);
    if (!data) return;
    const int16 mode = data->GetViewMode();
    // Negative modes are as meaningless as 4 and above: refuse both.
    if (mode < 0 || mode >= kViewModeCount) {
        // Nothing has been written at this point, so a refused mode such as -1 or 4 leaves
        // preference and view as they were.
        QV_ASSERT_FAIL("Bad value for new preview setting, SetPreviewPrefsCmd::Do");
        return;
    }
    IDocument* document = GetDocument();
    // The scope decides where the mode goes: 0 to the document's preference,
    // anything else (and a command without a document) to the session's.
    Utils<IViewModeScopeUtils> scopeUtils;
    // Without the scope utility the document scope is assumed: the mode goes to the document's
    // preference if there is a document, and on to the view.
    const int32 scope = scopeUtils ? scopeUtils->GetViewModeScope() : kViewModeScopeDocument;
    InterfacePtr<IPreviewPrefs> prefs(document && scope == kViewModeScopeDocument
                                          ? QueryPreferences<IPreviewPrefs>(document)
                                          : QuerySessionPreferences<IPreviewPrefs>());
    if (prefs) prefs->SetViewMode(mode);

    // With the preference-only scope the view keeps its own mode.
    if (scope == kViewModeScopePreferenceOnly) return;
    InterfacePtr<ILayoutCmdData> layout(this, IID_ILAYOUTCMDDATA);
    ILayoutCmdTarget* view = layout ? layout->GetLayoutControlData() : nullptr;
    if (!view) return;
    InterfacePtr<IPreviewPrefs> viewPrefs(static_cast<IPreviewPrefs*>(view->QueryInterface(IID_IPREVIEWPREFS)));
    if (viewPrefs) viewPrefs->SetViewMode(mode);
}

// Without a document the session workspace supplies the subject. With one, the workspace it names
// is instantiated from the reference's database, or from the document's own when the reference
// carries none.
ISubject* SetPreviewPrefsCmd::QueryWorkspaceSubject() const {
    IDocument* document = GetDocument();
    if (!document) {
        ISession* session = GetExecutionContextSession();
        InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
        return workspace ? static_cast<ISubject*>(workspace->QueryInterface(IID_ISUBJECT)) : nullptr;
    }
    const UIDRef ref = document->GetDocWorkSpace();
    IDataBase* database = ref.GetDataBase() ? ref.GetDataBase() : document->GetDataBase();
    if (!database || ref.GetUID() == kInvalidUID) return nullptr;
    InterfacePtr<IWorkspace> workspace(static_cast<IWorkspace*>(database->Instantiate(ref.GetUID(), IID_IWORKSPACE)));
    return workspace ? static_cast<ISubject*>(workspace->QueryInterface(IID_ISUBJECT)) : nullptr;
}

void SetPreviewPrefsCmd::DoNotify() {
    // Takes over the reference that the query added, so it is released on every return below.
    InterfacePtr<ISubject> workspace(QueryWorkspaceSubject());
    if (!workspace) return;
    workspace->Change(kSetPreviewPrefsMsg, IID_IPREVIEWPREFS, static_cast<ICommand*>(this));

    InterfacePtr<ILayoutCmdData> layout(this, IID_ILAYOUTCMDDATA);
    ILayoutCmdTarget* view = layout ? layout->GetLayoutControlData() : nullptr;
    InterfacePtr<ISubject> viewSubject(view ? static_cast<ISubject*>(view->QueryInterface(IID_ISUBJECT)) : nullptr);
    if (!viewSubject) return;
    IDocument* document = GetDocument();
    viewSubject->ModelChange(document ? document->GetDataBase() : nullptr, kSetPreviewPrefsMsg, IID_IPREVIEWPREFS,
                             static_cast<ICommand*>(this), nullptr);
}
