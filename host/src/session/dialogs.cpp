// The application's dialog manager and its dialogs (session/dialogs.h).
#include "session/dialogs.h"

#include <algorithm>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "cmd/command.h"
#include "session/active_context.h"
#include "subj/observer.h"
#include "widgets/dialog_controller.h"
#include <utility>
#include "om/object_model.h"
#include "om/session.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "runtime/message_text.h"
#include "session/alerts.h"
#include "session/application.h"
#include "subj/subject.h"
#include "widgets/control_view.h"
#include "widgets/panel_control_data.h"
#include "widgets/widget_data.h"
#include "win/document_window.h"
#include "win/presentation.h"

namespace {

class DialogMgr;

DialogMgr* SessionDialogMgr();
void AnswerFromScript(IDialog* dialog, bool waiting);

// Keeps the list of open dialogs and creates new ones. A dialog joins the list through Opened and
// leaves it through Closed, both called by Dialog itself, so opening and closing must go through
// Dialog::Open and Dialog::Close.
class DialogMgr final : public CZQUnknown<IDialogMgr>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ~DialogMgr() override {
        // The open dialogs go with the application.
        std::vector<IDialog*> open;
        // Emptied before the releases, so a Closed call that arrives during them finds no entry
        // and does not release the same reference twice.
        open.swap(fOpen);
        for (IDialog* dialog : open) dialog->Release();
    }
    int32 CountOpenDialogs() const override { return static_cast<int32>(fOpen.size()); }
    IDialog* CreateNewDialog(const RsrcSpec& spec, DialogType kind, int32 windowKind, bool16 deleteOnClose,
                             bool16 floating) override;
    bool16 IsModalDialogOpen() const override;
    IWindow* QueryFrontDocumentWindow() const override {
        IDocumentPresentation* front = qvh::Windows::FrontPresentation();
        return front ? static_cast<IWindow*>(front->QueryInterface(IID_IWINDOW)) : nullptr;
    }

    // An open dialog is kept (a reference held) until it closes, so that
    // the caller may let go of it once it has opened it.
    void Opened(IDialog* dialog) {
        dialog->AddRef();
        fOpen.push_back(dialog);
    }
    void Closed(IDialog* dialog) {
        auto it = std::find(fOpen.begin(), fOpen.end(), dialog);
        // A dialog that is not listed is left alone, which keeps each Release here paired with one
        // AddRef in Opened.
        if (it == fOpen.end()) return;
        fOpen.erase(it);
        dialog->Release();
    }
    // This is the live list. A caller that may close dialogs while walking it needs a copy, as
    // qvh::Dialogs::Open makes.
    const std::vector<IDialog*>& OpenDialogs() const { return fOpen; }

private:
    std::vector<IDialog*> fOpen;
};

// A dialog around one panel. While it is open with a controller, an abortable command sequence
// gathers its changes: Confirm ends the sequence and keeps them, Close aborts whatever sequence is
// still running.
class Dialog final : public CZQUnknown<IDialog>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ~Dialog() override {
        if (fPanel) fPanel->Release();
    }
    // Takes the only reference to `panel`.
    void Init(const RsrcSpec& spec, IDialogMgr::DialogType kind, IControlView* panel) {
        fSpec = spec;
        fKind = kind;
        fPanel = panel;
    }
    bool IsModal() const { return fKind == IDialogMgr::kMovableModal; }
    // There is no event loop here: the alert script presses the buttons, and with `waiting` true
    // the dialog is cancelled when no answer is left.
    void WaitForDialog(int32) override { AnswerFromScript(this, true); }
    RsrcSpec GetResource() const override { return fSpec; }
    bool16 IsOpen() const override { return fOpen ? 1 : 0; }
    void Open(IZQUnknown*, bool16) override {
        if (fOpen) return;
        // Set before anything else, so an Open call made while the fields are being set up returns
        // at once.
        fOpen = true;
        if (DialogMgr* manager = SessionDialogMgr()) manager->Opened(this);
        // A dialog with fields works in one sequence of its own: what its
        // parts change while it is open is kept by OK and undone otherwise.
        InterfacePtr<IDialogController> controller(fPanel, IID_IDIALOGCONTROLLER);
        if (!controller) return;
        // Begun before the fields are initialized, so commands run by the initialization belong to
        // the sequence too and are undone on cancel.
        fSequence = CmdUtils::BeginAbortableCmdSeq();
        if (fSequence) fSequence->SetName(qvh::Dialogs::Message(this));
        InterfacePtr<IActiveContext> context(controller->QueryDialogContext());
        controller->InitializeDialogFields(context.get());
        // Attached last, so the observer does not hear the changes that filling in the fields
        // makes through this attachment.
        if (InterfacePtr<IObserver> observer{fPanel, IID_IOBSERVER}) observer->AutoAttach();
    }
    // OK: the fields are validated (one that is not keeps the dialog open)
    // and kept, and what the dialog changed becomes one step.
    bool Confirm(const WidgetID& button) {
        InterfacePtr<IDialogController> controller(fPanel, IID_IDIALOGCONTROLLER);
        // A panel without a controller has nothing to validate or apply, so OK is let through and
        // the press goes on to close the dialog.
        if (!controller) return true;
        InterfacePtr<IActiveContext> context(controller->QueryDialogContext());
        // A widget ID of 0 means that every field passed. On any other ID the sequence keeps
        // running, so the user's changes are still pending.
        if (controller->ValidateDialogFields(context.get()) != WidgetID{0}) return false;
        controller->ApplyDialogFields(context.get(), button);
        // Ends the sequence now. The Close that follows an OK calls Finish(false), finds no
        // sequence and so aborts nothing.
        Finish(true);
        return true;
    }
    void RollBack() {
        // fSequence stays set, so the dialog goes on working in it and a later Confirm or Close
        // still finishes it.
        if (fSequence) CmdUtils::RollBackCommandSequence(fSequence);
    }
    void Close() override {
        if (!fOpen) return;
        Finish(false);
        fOpen = false;
        // Last: the manager's reference may be the last one.
        if (DialogMgr* manager = SessionDialogMgr()) manager->Closed(this);
    }
    IControlView* GetDialogPanel() const override { return fPanel; }

private:
    void Finish(bool keep) {
        // Detaches only while a sequence is running; the second Finish after an OK therefore does
        // not detach again.
        if (InterfacePtr<IObserver> observer{fPanel, IID_IOBSERVER}; observer && fSequence) observer->AutoDetach();
        // The field is cleared before the sequence ends, so a nested call to Finish cannot end it
        // a second time.
        IAbortableCmdSeq* sequence = std::exchange(fSequence, nullptr);
        if (!sequence) return;
        if (keep)
            CmdUtils::EndCommandSequence(sequence);
        else
            CmdUtils::AbortCommandSequence(sequence);
    }

    // Set by Open when the panel has a controller, and null again after Finish.
    IAbortableCmdSeq* fSequence = nullptr;
    RsrcSpec fSpec;
    IDialogMgr::DialogType fKind = IDialogMgr::kModeless;
    // One owned reference, released by the destructor and not by Close, so the panel can still be
    // read after closing.
    IControlView* fPanel = nullptr;
    bool fOpen = false;
};

// The widgets of `panel`'s tree that `keep` wants, depth first in child order.
template <typename Keep>
void CollectWidgets(IControlView* panel, const Keep& keep, std::vector<IControlView*>& out, int depth = 0) {
    // `panel` itself is never offered to `keep`, and a child comes before its own descendants. The
    // depth limit of 64 stops the recursion on a tree that nests too deeply or loops.
    InterfacePtr<IPanelControlData> children(panel, IID_IPANELCONTROLDATA);
    for (int32 i = 0; children && depth < 64 && i < children->Length(); ++i) {
        IControlView* child = children->GetWidget(i);
        if (!child) continue;
        if (keep(child)) out.push_back(child);
        CollectWidgets(child, keep, out, depth + 1);
    }
}

bool IsOfClass(IControlView* view, ClassID classID) { return ::GetClass(view) == classID; }

std::string TextOf(IControlView* view) {
    InterfacePtr<ITextControlData> text(view, IID_ITEXTCONTROLDATA);
    return text ? text->GetString() : std::string();
}

// The answers of the alert script pressed on `dialog`'s buttons until it
// closes; without an answer a waited-for dialog is cancelled (reported), one
// nobody waits for stays open. A press that leaves the dialog open (a
// button of its own) takes the next answer.
void AnswerFromScript(IDialog* dialog, bool waiting) {
    // A dialog holds a few buttons: more answers than that cannot all be
    // meant for it.
    constexpr int kMostPresses = 16;
    // A press can make the manager drop its reference; this one keeps the dialog alive for the
    // IsOpen test of the next round.
    InterfacePtr<IDialog> keep(dialog, IID_IDIALOG);
    for (int presses = 0; dialog->IsOpen(); ++presses) {
        const std::string message = qvh::Dialogs::Message(dialog);
        const std::vector<IControlView*> buttons = qvh::Dialogs::Buttons(dialog);
        qvh::AlertRecord record;
        record.text = message;
        for (IControlView* b : buttons) record.buttons.push_back(TextOf(b));
        record.dialog = dialog->GetResource().id.Get();
        // After 16 presses no further answer is taken from the script, so the loop ends through
        // the branch for a missing answer.
        std::optional<qvh::AlertAnswer> answer =
            presses < kMostPresses ? qvh::AlertScript::TakeAnswer(message) : std::nullopt;
        if (!answer) {
            // Returns before anything is recorded: a dialog nobody waits for leaves no trace until
            // an answer exists.
            if (!waiting) return;
            QV_ASSERT_FAIL("unscripted dialog: %s", qvh::QuoteForMessage(message).c_str());
            record.answer = 0;
            qvh::AlertScript::Record(record);
            // PressButton returns false when there is no Cancel button; the dialog is then closed
            // directly, which also aborts its sequence.
            if (!qvh::Dialogs::PressButton(dialog, kCancelButtonWidgetID)) dialog->Close();
            return;
        }
        record.scripted = true;
        record.answer = answer->button;
        qvh::AlertScript::Record(record);
        // Answers count from 1: with two buttons, 1 and 2 are valid while 0 and 3 are reported.
        // The wrong answer is used up and counts as a press, and the loop then tries the next one.
        if (answer->button < 1 || answer->button > static_cast<int16>(buttons.size())) {
            QV_ASSERT_FAIL("dialog answered with button %d it does not have: %s", answer->button,
                           qvh::QuoteForMessage(message).c_str());
            continue;
        }
        qvh::Dialogs::PressButton(dialog, buttons[static_cast<size_t>(answer->button - 1)]->GetWidgetID());
    }
}

bool16 DialogMgr::IsModalDialogOpen() const {
    for (IDialog* dialog : fOpen)
        if (auto* host = dynamic_cast<Dialog*>(dialog); host && host->IsModal()) return 1;
    return 0;
}

// The result carries no reference: `manager` lets go of its own on return, so the pointer relies
// on the application keeping its manager. It is null when the session, the application or a
// DialogMgr is absent.
DialogMgr* SessionDialogMgr() {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IDialogMgr> manager(application.get(), IID_IDIALOGMGR);
    return dynamic_cast<DialogMgr*>(manager.get());
}

// Creates the panel from the resource, then the dialog boss, and hands the panel's reference to
// the dialog. The caller owns the returned dialog; the manager takes no reference until Open. The
// last three arguments have no effect.
IDialog* DialogMgr::CreateNewDialog(const RsrcSpec& spec, DialogType kind, int32, bool16, bool16) {
    auto* panel = static_cast<IControlView*>(::CreateObject(spec, IID_ICONTROLVIEW));
    if (!panel) return nullptr;
    auto* dialog = static_cast<IDialog*>(::CreateObject(kDialogBoss, IID_IDIALOG));
    auto* host = dynamic_cast<Dialog*>(dialog);
    // Init was not reached, so the panel still belongs to this method and must be released along
    // with the dialog.
    if (!host) {
        panel->Release();
        if (dialog) dialog->Release();
        return nullptr;
    }
    host->Init(spec, kind, panel);
    return dialog;
}

void Contribute(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<DialogMgr>(kDialogMgrImpl);
    qvh::detail::RegisterHostImplementation<Dialog>(kDialogImpl);
    contribution.addIns.push_back({kApplicationBoss, {{IID_IDIALOGMGR, kDialogMgrImpl}}});
    contribution.bosses.push_back({kDialogBoss, std::nullopt, {{IID_IDIALOG, kDialogImpl}}, "Dialog"});
}
qvh::detail::HostBossContributorRegistrar gDialogs(&Contribute);

} // namespace

std::vector<IDialog*> qvh::Dialogs::Open() {
    DialogMgr* manager = SessionDialogMgr();
    return manager ? manager->OpenDialogs() : std::vector<IDialog*>{};
}

std::string qvh::Dialogs::Message(IDialog* dialog) {
    std::vector<IControlView*> texts;
    if (dialog)
        CollectWidgets(dialog->GetDialogPanel(), [](IControlView* v) { return IsOfClass(v, kHostStaticTextWidgetBoss); },
                       texts);
    // The first static text in depth-first order stands for the whole dialog. The script looks up
    // its answers by this text, so putting another text ahead of it changes which answer is found.
    return texts.empty() ? std::string() : TextOf(texts.front());
}

// The order of the result gives the buttons their script numbers: the first one found is answer 1.
std::vector<IControlView*> qvh::Dialogs::Buttons(IDialog* dialog) {
    std::vector<IControlView*> buttons;
    if (dialog)
        CollectWidgets(dialog->GetDialogPanel(), [](IControlView* v) { return IsOfClass(v, kHostButtonWidgetBoss); },
                       buttons);
    return buttons;
}

bool qvh::Dialogs::PressButton(IDialog* dialog, const WidgetID& widget) {
    if (!dialog || !dialog->IsOpen()) return false;
    for (IControlView* button : Buttons(dialog)) {
        if (button->GetWidgetID() != widget) continue;
        // What hears the press may close the dialog and let go of it.
        InterfacePtr<IDialog> keep(dialog, IID_IDIALOG);
        // OK is confirmed before anyone hears of the press. If a field is refused the press still
        // counts as handled, but no message is sent and the dialog stays open.
        if (widget == kOKButtonWidgetID)
            if (auto* host = dynamic_cast<Dialog*>(dialog); host && !host->Confirm(widget)) return true;
        // On OK this message goes out after the sequence has ended. On Cancel it goes out before
        // Close, so commands run by a listener are still aborted with the rest.
        if (InterfacePtr<ISubject> subject(button, IID_ISUBJECT); subject)
            subject->Change(kButtonPressedMessage, IID_IBOOLEANCONTROLDATA, nullptr);
        if (widget == kOKButtonWidgetID || widget == kCancelButtonWidgetID) dialog->Close();
        return true;
    }
    return false;
}

void qvh::Dialogs::RollBackChanges(IDialog* dialog) {
    if (auto* host = dynamic_cast<Dialog*>(dialog)) host->RollBack();
}

int32 qvh::Dialogs::AnswerOpenDialogs() {
    int32 answered = 0;
    std::vector<IDialog*> open = Open();
    std::vector<InterfacePtr<IDialog>> held;
    // References to all of them are taken first, because answering one dialog may close another
    // that is still ahead in the list.
    for (IDialog* dialog : open) held.emplace_back(dialog, IID_IDIALOG);
    for (IDialog* dialog : open) {
        auto* host = dynamic_cast<Dialog*>(dialog);
        // IsOpen is tested again here for the same reason. Modeless dialogs and those without a
        // scripted answer are passed over and not counted.
        if (!host || !host->IsModal() || !dialog->IsOpen() || !AlertScript::HasAnswer(Message(dialog))) continue;
        AnswerFromScript(dialog, false);
        ++answered;
    }
    return answered;
}
