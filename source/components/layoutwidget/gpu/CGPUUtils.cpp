/*
 * Adds or removes two GPU entries in the application's menus, and tells the graphics vendor from
 * the OpenGL driver's vendor text. Both menu methods hand a constant entry record to one helper,
 * which looks up the managers through the session on each call and leaves an action alone when it
 * is already in the wanted state. The probe makes and destroys its own contexts, then passes the
 * text it got to the matcher, which callers can also reach directly.
 */
#include "gpu/CGPUUtils.h"

#include <cctype>

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "om/session.h"
#include "session/action_manager.h"
#include "session/application.h"
#include "session/menu_manager.h"

QV_REGISTER_IMPLEMENTATION(CGPUUtils, kGPUUtilsImpl)

namespace {

// A menu entry of the GPU and what comes with it.
struct GPUMenuEntry {
    ActionID action;
    ClassID actionClass;
    const char* name;
    const char* shortcutArea;
    int16 value1;
    int32 value2;
    int32 value3;
    int16 value4;
    // Used for both adding and removing, so the item is looked for where it was put.
    const char* menuPath;
    ZQReal position;
    // When set, the entry is bound to kGPUPreviewKey; a second entry with this set would ask for
    // that same key.
    bool hasShortcut;
};

constexpr GPUMenuEntry kGPUPreviewEntry{ActionID{78357}, ClassID{78352}, "kGPUPreview", "KBSCE View menu", 0, 1, 0, 1,
                                        "Main:&View", 50.0, true};
constexpr GPUMenuEntry kGPUPerformanceEntry{ActionID{78387}, ClassID{78387}, "GPU Performance...",
                                            "KBSCE Edit menu: Preferences: ", 0, 128, 0, 1, "Main:&Edit:Preferences",
                                            905.0, false};
// The preview's shortcut: E with the modifier value 16, everywhere.
constexpr VirtualKey kGPUPreviewKey{69};
constexpr int32 kGPUPreviewModifiers = 16;
constexpr const char* kDefaultShortcutContext = "DefaultContext";

void UpdateMenuEntry(const GPUMenuEntry& entry, bool16 add) {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application ? application->QueryActionManager() : nullptr);
    InterfacePtr<IMenuManager> menus(actions.get(), IID_IMENUMANAGER);
    InterfacePtr<IShortcutManager> shortcuts(actions.get(), IID_ISHORTCUTMANAGER);
    if (!actions) return;
    const bool registered = actions->IsActionIDRegistered(entry.action) != 0;
    // Just the value 1 adds; any other value, not only 0, goes on to the removal below.
    if (add == 1) {
        // Stops a repeated add before it reaches the menu and shortcut calls again.
        if (registered) return;
        actions->AddAction(entry.actionClass, entry.action, entry.name, entry.shortcutArea, entry.value1, entry.value2,
                           entry.value3, entry.value4);
        if (menus) menus->AddMenuItem(entry.action, entry.menuPath, entry.position, 0, 0, 0, 0);
        if (entry.hasShortcut && shortcuts)
            shortcuts->AddShortcut(entry.action, kDefaultShortcutContext, kGPUPreviewKey, kGPUPreviewModifiers);
        return;
    }
    if (!registered) return;
    // Removing the action takes its shortcut with it.
    actions->RemoveAction(entry.action, 0, nullptr);
    if (menus) menus->RemoveMenuItem(entry.menuPath, entry.action);
}

} // namespace

void CGPUUtils::UpdateGPUPreviewMenu(bool16 add) { UpdateMenuEntry(kGPUPreviewEntry, add); }

void CGPUUtils::UpdateGPUPerformanceMenu(bool16 add) { UpdateMenuEntry(kGPUPerformanceEntry, add); }

// Nothing is kept between calls: each one makes its contexts anew. A missing vendor text and an
// unrecognised one both answer kGPUVendorUnknown.
int32 CGPUUtils::ProbeOpenGL() {
    std::optional<std::string> vendor = ProbeOpenGLVendor();
    return vendor ? MatchGPUVendorName(*vendor) : kGPUVendorUnknown;
}

int32 CGPUUtils::MatchVendorName(std::string& name) { return MatchGPUVendorName(name); }

std::optional<std::string> ProbeOpenGLVendor(const qvh::gl::ContextRequest& request) {
    // A plain context first: without one the driver has no OpenGL at all.
    qvh::gl::Context* plain = qvh::gl::CreateContext({});
    if (!plain) return std::nullopt;
    qvh::gl::MakeCurrent(plain);
    qvh::gl::MakeCurrent(nullptr);
    qvh::gl::DestroyContext(plain);

    qvh::gl::Context* context = qvh::gl::CreateContext(request);
    if (!context) return std::nullopt;
    std::optional<std::string> vendor;
    // OpenGL strings can be read only while a context is current on the thread; if that fails,
    // vendor stays empty and the cleanup below still runs.
    if (qvh::gl::MakeCurrent(context)) vendor = qvh::gl::GetString(qvh::gl::kVendor);
    qvh::gl::MakeCurrent(nullptr);
    qvh::gl::DestroyContext(context);
    return vendor;
}

int32 MatchGPUVendorName(std::string& name) {
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The order matters: "NVIDIA CORPORATION" and "INTEL CORPORATION" both contain "ATI" (inside
    // CORPORATION), so these two names must be tested before the ATI one.
    if (name.find("NVIDIA") != std::string::npos) return kGPUVendorNVIDIA;
    if (name.find("INTEL") != std::string::npos) return kGPUVendorIntel;
    if (name.find("AMD") != std::string::npos) return kGPUVendorAMD;
    if (name.find("ATI") != std::string::npos) return kGPUVendorAMD;
    return kGPUVendorUnknown;
}
