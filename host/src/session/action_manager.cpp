// The application's action manager: actions registered with the class of
// the component boss that serves them, state updates and performing through
// those components, and a record of what was performed.
#include "session/action_manager.h"

#include <map>
#include <utility>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "om/object_model.h"
#include "om/session.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "session/application.h"

namespace qvh::detail {

void ForgetShortcutsOf(IZQUnknown* actionManagerBoss, ActionID action);  // menu_manager.cpp

namespace {

class HostActionManager final : public CZQUnknown<IActionManager>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ~HostActionManager() override {
        for (auto& [componentClass, component] : fComponents) component->Release();
    }

    bool16 IsActionIDRegistered(ActionID action) const override { return fActions.contains(action) ? 1 : 0; }

    bool16 AddAction(ClassID componentClass, ActionID action, const std::string& name, const std::string& shortcutArea,
                     int16 value1, int32 value2, int32 value3, int16 value4) override {
        if (fActions.contains(action)) {
            QV_ASSERT_FAIL("ActionManager::AddAction - action %u is registered already", action.Get());
            return 0;
        }
        if (!ComponentOf(componentClass)) {
            QV_ASSERT_FAIL("ActionManager::AddAction - class %u serves no actions", componentClass.Get());
            return 0;
        }
        fActions[action] = {componentClass, name, shortcutArea, value1, value2, value3, value4};
        return 1;
    }

    void RemoveAction(ActionID action, int32 /*which*/, const void* /*record*/) override {
        auto it = fActions.find(action);
        if (it == fActions.end()) return;
        ClassID componentClass = it->second.componentClass;
        fActions.erase(it);
        // An action's shortcuts go with it.
        ForgetShortcutsOf(GetBoss(), action);
        for (auto& [other, record] : fActions)
            if (record.componentClass == componentClass) return;
        // The component's last action is gone: so is the component.
        auto component = fComponents.find(componentClass);
        if (component == fComponents.end()) return;
        IActionComponent* released = component->second;
        fComponents.erase(component);
        released->Release();
    }

    void UpdateActionStates(IActiveContext* context, ActionStateList& list, const ZQPoint& mousePoint,
                            IZQUnknown* widget) override {
        for (int32 index = 0; index < list.Length(); ++index) {
            ActionID action = list.GetNthAction(index);
            InterfacePtr<IActionComponent> component(QueryComponentFor(action));
            if (!component) {
                list.SetNthActionState(index, 0);
                continue;
            }
            ActionStateList one;
            one.AddAction(action);
            one.SetNthActionName(0, fActions[action].name);
            component->UpdateActionStates(context, one, mousePoint, widget);
            list.SetNthActionState(index, one.GetNthActionState(0));
            list.SetNthActionName(index, one.GetNthActionName(0));
            list.SetNthMenuText(index, one.GetNthMenuText(0));
        }
    }

    void PerformAction(IActiveContext* context, ActionID action, const ZQPoint& mousePoint,
                       IZQUnknown* widget) override {
        InterfacePtr<IActionComponent> component(QueryComponentFor(action));
        if (!component) {
            QV_ASSERT_FAIL("ActionManager::PerformAction - action %u is not registered", action.Get());
            return;
        }
        fPerformed.push_back({context, action, mousePoint, widget});
        component->DoAction(context, action, mousePoint, widget);
    }

    const std::vector<qvh::Actions::PerformedAction>& Performed() const { return fPerformed; }
    void ClearPerformed() { fPerformed.clear(); }

private:
    struct Record {
        ClassID componentClass;
        std::string name;
        std::string shortcutArea;
        int16 value1 = 0;
        int32 value2 = 0;
        int32 value3 = 0;
        int16 value4 = 0;
    };

    // The component of `componentClass`, made when first needed; borrowed.
    IActionComponent* ComponentOf(ClassID componentClass) {
        auto it = fComponents.find(componentClass);
        if (it != fComponents.end()) return it->second;
        auto* component = static_cast<IActionComponent*>(CreateObject(componentClass, IID_IACTIONCOMPONENT));
        if (component) fComponents[componentClass] = component;
        return component;
    }
    // The component serving `action`, with a reference added so that it
    // outlives the call even if the call removes its actions; nil when the
    // action is not registered.
    IActionComponent* QueryComponentFor(ActionID action) {
        auto it = fActions.find(action);
        if (it == fActions.end()) return nullptr;
        IActionComponent* component = ComponentOf(it->second.componentClass);
        if (component) component->AddRef();
        return component;
    }

    std::map<ActionID, Record> fActions;
    std::map<ClassID, IActionComponent*> fComponents;  // one reference each
    std::vector<qvh::Actions::PerformedAction> fPerformed;
};

HostActionManager* SessionActionManager() {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> manager(application ? application->QueryActionManager() : nullptr);
    // The application holds the manager, so it outlives this borrowed pointer.
    return dynamic_cast<HostActionManager*>(manager.get());
}

void ContributeActionManager(HostBossContribution& contribution) {
    RegisterHostImplementation<HostActionManager>(kActionManagerImpl);
    contribution.bosses.push_back({kActionManagerBoss, std::nullopt, {{IID_IACTIONMANAGER, kActionManagerImpl}}});
}
HostBossContributorRegistrar gActionManager(&ContributeActionManager);

} // namespace
} // namespace qvh::detail

namespace qvh::Actions {

std::vector<PerformedAction> Performed() {
    auto* manager = detail::SessionActionManager();
    return manager ? manager->Performed() : std::vector<PerformedAction>{};
}

void ClearPerformed() {
    if (auto* manager = detail::SessionActionManager()) manager->ClearPerformed();
}

namespace {
std::string gNotedResult;
}

void NoteResult(const std::string& result) { gNotedResult = result; }

std::string TakeNotedResult() { return std::exchange(gNotedResult, std::string()); }

} // namespace qvh::Actions
