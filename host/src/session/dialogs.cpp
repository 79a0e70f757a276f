// The application's dialog manager and its dialogs (session/dialogs.h).
#include "session/dialogs.h"

#include <algorithm>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "om/object_model.h"
#include "om/session.h"
#include "runtime/alloc.h"
#include "session/application.h"
#include "widgets/control_view.h"

namespace {

class DialogMgr;

DialogMgr* SessionDialogMgr();

class DialogMgr final : public CZQUnknown<IDialogMgr>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ~DialogMgr() override {
        // The open dialogs go with the application.
        std::vector<IDialog*> open;
        open.swap(fOpen);
        for (IDialog* dialog : open) dialog->Release();
    }
    int32 CountOpenDialogs() const override { return static_cast<int32>(fOpen.size()); }
    IDialog* CreateNewDialog(const RsrcSpec& spec, DialogType kind, int32 windowKind, bool16 deleteOnClose,
                             bool16 floating) override;

    // An open dialog is kept (a reference held) until it closes, so that
    // the caller may let go of it once it has opened it.
    void Opened(IDialog* dialog) {
        dialog->AddRef();
        fOpen.push_back(dialog);
    }
    void Closed(IDialog* dialog) {
        auto it = std::find(fOpen.begin(), fOpen.end(), dialog);
        if (it == fOpen.end()) return;
        fOpen.erase(it);
        dialog->Release();
    }
    const std::vector<IDialog*>& OpenDialogs() const { return fOpen; }

private:
    std::vector<IDialog*> fOpen;
};

class Dialog final : public CZQUnknown<IDialog>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ~Dialog() override {
        if (fPanel) fPanel->Release();
    }
    // Takes the only reference to `panel`.
    void Init(const RsrcSpec& spec, IControlView* panel) {
        fSpec = spec;
        fPanel = panel;
    }
    RsrcSpec GetResource() const override { return fSpec; }
    bool16 IsOpen() const override { return fOpen ? 1 : 0; }
    void Open(IZQUnknown*, bool16) override {
        if (fOpen) return;
        fOpen = true;
        if (DialogMgr* manager = SessionDialogMgr()) manager->Opened(this);
    }
    void Close() override {
        if (!fOpen) return;
        fOpen = false;
        // Last: the manager's reference may be the last one.
        if (DialogMgr* manager = SessionDialogMgr()) manager->Closed(this);
    }
    IControlView* GetDialogPanel() const override { return fPanel; }

private:
    RsrcSpec fSpec;
    IControlView* fPanel = nullptr;
    bool fOpen = false;
};

DialogMgr* SessionDialogMgr() {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IDialogMgr> manager(application.get(), IID_IDIALOGMGR);
    return dynamic_cast<DialogMgr*>(manager.get());
}

IDialog* DialogMgr::CreateNewDialog(const RsrcSpec& spec, DialogType, int32, bool16, bool16) {
    auto* panel = static_cast<IControlView*>(::CreateObject(spec, IID_ICONTROLVIEW));
    if (!panel) return nullptr;
    auto* dialog = static_cast<IDialog*>(::CreateObject(kDialogBoss, IID_IDIALOG));
    auto* host = dynamic_cast<Dialog*>(dialog);
    if (!host) {
        panel->Release();
        if (dialog) dialog->Release();
        return nullptr;
    }
    host->Init(spec, panel);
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
