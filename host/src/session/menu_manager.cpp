// The menu and shortcut managers of the application: records of the items
// in each menu and of the shortcuts, on the action manager's boss.
#include "session/menu_manager.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "ids/host_iids.h"
#include "ids/host_impl_ids.h"
#include "om/session.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "session/action_manager.h"
#include "session/application.h"

namespace qvh::detail {
namespace {

std::string Position(ZQReal position) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", position);
    return text;
}

class HostMenuManager final : public CZQUnknown<IMenuManager>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void AddMenuItem(ActionID action, const std::string& menuPath, ZQReal position, bool16, bool16, int32,
                     int32) override {
        auto& items = fMenus[menuPath];
        if (std::any_of(items.begin(), items.end(), [&](const Menus::MenuItem& item) { return item.action == action; })) {
            QV_ASSERT_FAIL("MenuManager::AddMenuItem - action %u is in \"%s\" already", action.Get(), menuPath.c_str());
            return;
        }
        fCalls.push_back("add " + menuPath + " " + std::to_string(action.Get()) + " " + Position(position));
        auto at = std::upper_bound(items.begin(), items.end(), position,
                                   [](ZQReal p, const Menus::MenuItem& item) { return p < item.position; });
        items.insert(at, {action, position});
    }
    void RemoveMenuItem(const std::string& menuPath, ActionID action) override {
        fCalls.push_back("remove " + menuPath + " " + std::to_string(action.Get()));
        auto menu = fMenus.find(menuPath);
        if (menu == fMenus.end()) return;
        std::erase_if(menu->second, [&](const Menus::MenuItem& item) { return item.action == action; });
    }

    bool16 ShowContextMenu(const std::string& name, POINT where, POINT, bool16, IEventHandler*, void*) override {
        if (name.empty()) return 0;
        fShown.push_back({name, where});
        return 1;
    }

    std::map<std::string, std::vector<Menus::MenuItem>> fMenus;
    std::vector<std::string> fCalls;
    std::vector<Menus::ShownContextMenu> fShown;
};

class HostShortcutManager final : public CZQUnknown<IShortcutManager>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void AddShortcut(ActionID action, const std::string& context, VirtualKey key, int32 modifiers) override {
        InterfacePtr<IMenuManager> menus(this, IID_IMENUMANAGER);
        if (auto* recorder = dynamic_cast<HostMenuManager*>(menus.get()))
            recorder->fCalls.push_back("shortcut " + std::to_string(action.Get()) + " " + context + " " +
                                       std::to_string(key.GetCode()) + " " + std::to_string(modifiers));
        fShortcuts.push_back({action, context, key.GetCode(), modifiers});
    }

    std::vector<Menus::Shortcut> fShortcuts;
};

template <typename T>
T* SessionManager(ZQIID iid) {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application ? application->QueryActionManager() : nullptr);
    InterfacePtr<IZQUnknown> manager(actions.get(), iid);
    // The application holds the action manager's boss, so the borrowed pointer stays valid.
    return dynamic_cast<T*>(manager.get());
}

void ContributeMenus(HostBossContribution& contribution) {
    RegisterHostImplementation<HostMenuManager>(kMenuManagerImpl);
    RegisterHostImplementation<HostShortcutManager>(kShortcutManagerImpl);
    contribution.addIns.push_back({kActionManagerBoss,
                                   {{IID_IMENUMANAGER, kMenuManagerImpl},
                                    {IID_ISHORTCUTMANAGER, kShortcutManagerImpl},
                                    {IID_ISUBJECT, kHostSubjectImpl}}});
}
HostBossContributorRegistrar gMenus(&ContributeMenus);

} // namespace

// Called by the action manager when it removes `action`.
void ForgetShortcutsOf(IZQUnknown* actionManagerBoss, ActionID action) {
    InterfacePtr<IShortcutManager> shortcuts(actionManagerBoss, IID_ISHORTCUTMANAGER);
    if (auto* recorder = dynamic_cast<HostShortcutManager*>(shortcuts.get()))
        std::erase_if(recorder->fShortcuts, [&](const Menus::Shortcut& s) { return s.action == action; });
}

} // namespace qvh::detail

namespace qvh::Menus {

std::vector<MenuItem> Items(const std::string& menuPath) {
    auto* menus = detail::SessionManager<detail::HostMenuManager>(IID_IMENUMANAGER);
    if (!menus) return {};
    auto it = menus->fMenus.find(menuPath);
    return it == menus->fMenus.end() ? std::vector<MenuItem>{} : it->second;
}

std::vector<std::string> Paths() {
    auto* menus = detail::SessionManager<detail::HostMenuManager>(IID_IMENUMANAGER);
    std::vector<std::string> paths;
    if (!menus) return paths;
    for (const auto& [path, items] : menus->fMenus)
        if (!items.empty()) paths.push_back(path);
    return paths;
}

std::vector<Shortcut> Shortcuts() {
    auto* shortcuts = detail::SessionManager<detail::HostShortcutManager>(IID_ISHORTCUTMANAGER);
    return shortcuts ? shortcuts->fShortcuts : std::vector<Shortcut>{};
}

std::vector<ShownContextMenu> ShownContextMenus() {
    auto* menus = detail::SessionManager<detail::HostMenuManager>(IID_IMENUMANAGER);
    return menus ? menus->fShown : std::vector<ShownContextMenu>{};
}

std::vector<std::string> Calls() {
    auto* menus = detail::SessionManager<detail::HostMenuManager>(IID_IMENUMANAGER);
    return menus ? menus->fCalls : std::vector<std::string>{};
}

} // namespace qvh::Menus

// --- IID_ITEXTMENUACTIONUTILS ---------------------------------------------------------------------

#include "session/text_menu_utils.h"

#include <atomic>

namespace qvh::detail {
namespace {

std::atomic<bool> gTextMenuActionShown{true};

class HostTextMenuActionUtils final : public CZQUnknown<ITextMenuActionUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 ShowsTextMenuAction() const override { return gTextMenuActionShown.load() ? 1 : 0; }
};

void ContributeTextMenuActionUtils(HostBossContribution& contribution) {
    RegisterHostImplementation<HostTextMenuActionUtils>(kTextMenuActionUtilsImpl);
    contribution.addIns.push_back({kUtilsBoss, {{IID_ITEXTMENUACTIONUTILS, kTextMenuActionUtilsImpl}}});
}
HostBossContributorRegistrar gTextMenuActionUtils(&ContributeTextMenuActionUtils);

} // namespace
} // namespace qvh::detail

namespace qvh {
void SetTextMenuActionShown(bool shown) { detail::gTextMenuActionShown.store(shown); }
} // namespace qvh

// --- The host's own GPU menu entries ----------------------------------------------

namespace qvh::detail {
namespace {

// The action components of the host's GPU preview and GPU performance
// entries: what the two do is not built; they stay disabled.
constexpr ClassID kGPUPreviewActionComponentBoss{78352};
constexpr ClassID kGPUPerformanceActionComponentBoss{78387};
constexpr ImplementationID kGPUActionComponentImpl{0xF08034};

class HostGPUActionComponent final : public CActionComponent, public HostAllocated {
public:
    using CActionComponent::CActionComponent;
};

void ContributeGPUActionComponents(HostBossContribution& contribution) {
    RegisterHostImplementation<HostGPUActionComponent>(kGPUActionComponentImpl);
    contribution.bosses.push_back(
        {kGPUPreviewActionComponentBoss, std::nullopt, {{IID_IACTIONCOMPONENT, kGPUActionComponentImpl}}});
    contribution.bosses.push_back(
        {kGPUPerformanceActionComponentBoss, std::nullopt, {{IID_IACTIONCOMPONENT, kGPUActionComponentImpl}}});
}
HostBossContributorRegistrar gGPUActionComponents(&ContributeGPUActionComponents);

} // namespace

void InstallEditMenus();     // session/edit_menu.cpp
void InstallNudgeActions();  // session/shortcuts.cpp
void InstallPlaceMenu();     // doc/place_menu.cpp

void InstallHostMenus() {
    InstallEditMenus();
    InstallNudgeActions();
    InstallPlaceMenu();
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application ? application->QueryActionManager() : nullptr);
    InterfacePtr<IMenuManager> menus(actions.get(), IID_IMENUMANAGER);
    InterfacePtr<IShortcutManager> shortcuts(actions.get(), IID_ISHORTCUTMANAGER);
    if (!actions || !menus || !shortcuts) return;
    const ActionID preview{78357};
    if (!actions->IsActionIDRegistered(preview) &&
        actions->AddAction(kGPUPreviewActionComponentBoss, preview, "kGPUPreview", "KBSCE View menu", 0, 1, 0, 1)) {
        menus->AddMenuItem(preview, "Main:&View", 50.0);
        shortcuts->AddShortcut(preview, "DefaultContext", VirtualKey(69), 16);
    }
}

} // namespace qvh::detail
