#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// OpenGL contexts without a display server: EGL on Mesa's surfaceless
// platform (EGL_PLATFORM_SURFACELESS_MESA), never the default display, so
// that they work headless. A context is made for the version and profile
// asked, exactly as a driver would grant or refuse them (Mesa's llvmpipe
// gives at most 4.5; a core context lacks the ARB assembly programs).
// Contexts are current on the thread that makes them current; main thread
// by convention.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qvh::gl {

enum class Profile : int32_t {
    kAny = 0,            // no profile attribute: whatever the driver gives (compatibility on Mesa)
    kCore = 1,
    kCompatibility = 2,
};

struct ContextRequest {
    int32_t major = 0;   // 0: no version attribute
    int32_t minor = 0;
    Profile profile = Profile::kAny;
};

class Context;

// A new context, or nil when the driver refuses the request or EGL is not
// there; `error`, when given, receives why ("EGL_BAD_MATCH", ...).
Context* CreateContext(const ContextRequest& request, std::string* error = nullptr);
// Makes `context` current on the calling thread (nil: none current); answers whether it is.
bool MakeCurrent(Context* context);
Context* GetCurrentContext();
// Destroys a context (current or not; a current one is released first).
void DestroyContext(Context* context);
// The contexts made and not destroyed yet, in this process.
size_t LiveContextCount();

// Of the current context: glGetString (the empty text without a context or for a nil answer).
std::string GetString(uint32_t name);
// Of the current context: every extension name (glGetStringi).
std::vector<std::string> GetExtensions();
// Of the current context: glGetIntegerv of one value (0 on an error).
int32_t GetInteger(uint32_t name);
// Of the current context: glGetProgramivARB (target, name) when the ARB
// assembly programs are there, else 0.
int32_t GetProgramInteger(uint32_t target, uint32_t name);

constexpr uint32_t kVendor = 0x1F00;
constexpr uint32_t kRenderer = 0x1F01;
constexpr uint32_t kVersion = 0x1F02;

} // namespace qvh::gl
QVHOST_PUBLIC_END
