#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The application's menus and keyboard shortcuts, on the action manager's
// boss: the menu manager (IID 53764) and the shortcut manager (IID_ISHORTCUTMANAGER).
// Headless, menus are records: each menu path holds its items (actions)
// sorted by position; a shortcut is an action's key in a context. Removing
// an action (IActionManager::RemoveAction) takes its shortcuts with it; its
// menu items are the caller's to remove. A context menu shown (ShowContextMenu) is
// recorded by name and point; the stand-in host pops nothing up. Main thread
// only.
#include <string>
#include <vector>

#include "om/unknown.h"
#include "runtime/geometry.h"
#include "win/windows.h"

class IEventHandler;

constexpr ZQIID IID_IMENUMANAGER{53764};
constexpr ZQIID IID_ISHORTCUTMANAGER{53763};
// Host-chosen (the actions area).
constexpr ImplementationID kMenuManagerImpl{0xF08031};
constexpr ImplementationID kShortcutManagerImpl{0xF08032};

// A key of the keyboard by its virtual key code (69 is E).
class VirtualKey {
public:
    constexpr VirtualKey() = default;
    constexpr explicit VirtualKey(int32 code) : fCode(code) {}
    constexpr int32 GetCode() const { return fCode; }
    friend constexpr bool operator==(VirtualKey, VirtualKey) = default;

private:
    int32 fCode = 0;
};

class IMenuManager : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IMENUMANAGER;
    // Adds `action` to the menu `menuPath` at `position`. The four further
    // values are kept as given and not interpreted (callers pass 0). An
    // action already in that menu is reported and not added again.
    virtual void AddMenuItem(ActionID action, const std::string& menuPath, ZQReal position, bool16 flag1 = 0,
                             bool16 flag2 = 0, int32 value1 = 0, int32 value2 = 0) = 0;
    // Removes `action` from the menu `menuPath`; nothing when it is not there.
    virtual void RemoveMenuItem(const std::string& menuPath, ActionID action) = 0;
    // Not used by the stand-in host's callers.
    virtual void Reserved5() {}
    virtual void Reserved6() {}
    // Shows the context menu `name` at the screen point `where`
    // (`alsoAt`, the flag, the handler and `extra` are kept as given and not
    // interpreted); answers whether a menu was shown: an empty name shows
    // nothing.
    virtual bool16 ShowContextMenu(const std::string& name, POINT where, POINT alsoAt, bool16 flag,
                                   IEventHandler* handler, void* extra) = 0;
};

class IShortcutManager : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISHORTCUTMANAGER;
    // Gives `action` the key `key` with the modifier value `modifiers` (kept
    // as given) in the shortcut context `context` ("DefaultContext", ...).
    virtual void AddShortcut(ActionID action, const std::string& context, VirtualKey key, int32 modifiers) = 0;
};

namespace qvh::Menus {

struct MenuItem {
    ActionID action;
    ZQReal position = 0;
    friend bool operator==(const MenuItem&, const MenuItem&) = default;
};
// The items of `menuPath` in position order (equal positions: in the order added).
std::vector<MenuItem> Items(const std::string& menuPath);
// Every menu path that holds items, in order ("Main:&Object",
// "Main:&Object:Transform" ...).
std::vector<std::string> Paths();

struct Shortcut {
    ActionID action;
    std::string context;
    int32 key = 0;
    int32 modifiers = 0;
    friend bool operator==(const Shortcut&, const Shortcut&) = default;
};
std::vector<Shortcut> Shortcuts();

// Every call the two managers received, oldest first, as one line each:
// "add <menu> <action> <position>", "remove <menu> <action>",
// "shortcut <action> <context> <key> <modifiers>".
std::vector<std::string> Calls();

// The context menus shown, oldest first.
struct ShownContextMenu {
    std::string name;
    POINT where{0, 0};
};
std::vector<ShownContextMenu> ShownContextMenus();

} // namespace qvh::Menus
QVHOST_PUBLIC_END
