#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The application's action manager (IApplication::QueryActionManager) and the
// action components that serve its actions.
//
// An action is registered with the class of the boss that serves it: a boss
// carrying IActionComponent. The manager makes one component boss per class
// when the first of its actions is added and keeps it until the last of its
// actions is removed or the application ends. Updating states asks each
// action's component for the action's state; performing calls the
// component's DoAction.
//
// Action states: two uses of the state bits exist among callers, bit 1 as
// "enabled" and bit 0 (meaning not given by its callers). Settled: bit 1
// (kActionEnabled) is the enabled bit, which is what the callers that test
// for enabling read; bit 0 is kept as kActionStateBit0, stored and answered
// but never interpreted by the host.
#include <string>
#include <vector>

#include "om/unknown.h"
#include "runtime/geometry.h"

class IActiveContext;

// Host-chosen numbers of the actions area (0xF08000-0xF080FF).
constexpr ZQIID IID_IACTIONMANAGER{0xF08001};
constexpr ZQIID IID_IACTIONCOMPONENT{0xF08002};
constexpr ClassID kActionManagerBoss{0xF08001};
constexpr ImplementationID kActionManagerImpl{0xF08001};

constexpr int16 kActionStateBit0 = 0x1;
constexpr int16 kActionEnabled = 0x2;

// The point callers pass when an action is updated or performed without a
// mouse location.
constexpr ZQPoint kNoActionPoint{-32767, -32767};

// Actions with their states, in the order added: what an update fills in.
class ActionStateList {
public:
    struct Entry {
        ActionID action;
        std::string name;
        int16 state = 0;
        std::string menuText;
    };

    void AddAction(ActionID action, int16 state = 0) { fEntries.push_back({action, {}, state, {}}); }
    int32 Length() const { return static_cast<int32>(fEntries.size()); }
    // An index outside 0 ... Length() - 1 answers an empty entry
    // (action 0, state 0) and setting through it does nothing.
    ActionID GetNthAction(int32 index) const { return At(index).action; }
    int16 GetNthActionState(int32 index) const { return At(index).state; }
    const std::string& GetNthActionName(int32 index) const { return At(index).name; }
    const std::string& GetNthMenuText(int32 index) const { return At(index).menuText; }
    void SetNthActionState(int32 index, int16 state) {
        if (Entry* entry = MutableAt(index)) entry->state = state;
    }
    void SetNthActionName(int32 index, const std::string& name) {
        if (Entry* entry = MutableAt(index)) entry->name = name;
    }
    void SetNthMenuText(int32 index, const std::string& text) {
        if (Entry* entry = MutableAt(index)) entry->menuText = text;
    }

private:
    const Entry& At(int32 index) const {
        static const Entry kEmpty{};
        return index >= 0 && index < Length() ? fEntries[static_cast<size_t>(index)] : kEmpty;
    }
    Entry* MutableAt(int32 index) { return index >= 0 && index < Length() ? &fEntries[static_cast<size_t>(index)] : nullptr; }

    std::vector<Entry> fEntries;
};

// On an action component boss: serves the actions registered with its class.
class IActionComponent : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IACTIONCOMPONENT;
    // Sets the state (and, if it likes, the name and menu text) of each
    // entry of `list`. The manager passes a list holding only this
    // component's actions, with their states cleared to 0.
    virtual void UpdateActionStates(IActiveContext* context, ActionStateList& list, const ZQPoint& mousePoint,
                                    IZQUnknown* widget) = 0;
    // Performs `action`.
    virtual void DoAction(IActiveContext* context, ActionID action, const ZQPoint& mousePoint,
                          IZQUnknown* widget) = 0;
};

// Base of action components: every action stays disabled and performing does
// nothing until a derived component says otherwise.
class CActionComponent : public CZQUnknown<IActionComponent> {
public:
    using CZQUnknown::CZQUnknown;
    void UpdateActionStates(IActiveContext*, ActionStateList&, const ZQPoint&, IZQUnknown*) override {}
    void DoAction(IActiveContext*, ActionID, const ZQPoint&, IZQUnknown*) override {}
};

class IActionManager : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IACTIONMANAGER;

    virtual bool16 IsActionIDRegistered(ActionID action) const = 0;
    // Registers `action`, served by a boss of `componentClass`. The area of
    // the shortcut editor and the four trailing values are kept with the
    // action as given; the host does not interpret them. An
    // action already registered, or a class whose boss has no
    // IActionComponent, is reported and not registered; answers whether it
    // was.
    virtual bool16 AddAction(ClassID componentClass, ActionID action, const std::string& name,
                             const std::string& shortcutArea, int16 value1 = 0, int32 value2 = 0, int32 value3 = 0,
                             int16 value4 = 0) = 0;
    // Unregisters `action`. The two trailing arguments (callers
    // pass 0 and a default record) are accepted and ignored; an action not
    // registered is ignored.
    virtual void RemoveAction(ActionID action, int32 which = 0, const void* record = nullptr) = 0;
    // The state of every entry of `list`, asked of each action's
    // component. An action not registered is given state 0
    // (disabled); the names and menu texts of registered actions are the
    // registered names unless the component sets its own.
    virtual void UpdateActionStates(IActiveContext* context, ActionStateList& list,
                                    const ZQPoint& mousePoint = kNoActionPoint, IZQUnknown* widget = nullptr) = 0;
    // Performs `action` through its component. An action
    // not registered is reported and nothing is performed. The manager does
    // not check the state first; callers that must only perform an enabled
    // action update its state before.
    virtual void PerformAction(IActiveContext* context, ActionID action, const ZQPoint& mousePoint = kNoActionPoint,
                               IZQUnknown* widget = nullptr) = 0;
};

namespace qvh::Actions {

// One action the session's action manager performed (sent to a component).
struct PerformedAction {
    IActiveContext* context = nullptr;  // not counted: compare, never call
    ActionID action;
    ZQPoint mousePoint;
    IZQUnknown* widget = nullptr;  // not counted
};

// What the session's action manager performed, oldest first; empty when the
// session has no host action manager. Cleared with the manager.
std::vector<PerformedAction> Performed();
void ClearPerformed();

// What an action said of itself while it was performed ("done", "failed",
// "cancelled"): a component that can tell notes it; taking it clears it
// (empty when nothing was noted).
void NoteResult(const std::string& result);
std::string TakeNotedResult();

} // namespace qvh::Actions
QVHOST_PUBLIC_END
