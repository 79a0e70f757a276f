/*
 * Creates OpenGL contexts that need no window, through EGL's surfaceless platform, and answers
 * queries about the one current on the calling thread. CreateContext opens the shared display on
 * first use, then picks a config and builds the attribute list from the request. MakeCurrent must
 * succeed before the string, extension and integer queries give real answers; without a current
 * context they return empty or zero. DestroyContext ends what CreateContext made, and an atomic
 * counter follows both.
 */
#include "gl/gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace qvh::gl {

// Pairs a context with the display it was made on. The display is shared by the process, so
// destroying a Context leaves it open.
class Context {
public:
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

namespace {

std::atomic<size_t> gLive{0};
// EGL keeps the current context per thread, and this mirrors it. It stays right only while
// switches go through MakeCurrent.
thread_local Context* tCurrent = nullptr;

// Codes outside the list come out in hex: 0x300D gives "EGL error 0x300d".
std::string EGLErrorName(EGLint error) {
    switch (error) {
        case EGL_SUCCESS: return "EGL_SUCCESS";
        case EGL_NOT_INITIALIZED: return "EGL_NOT_INITIALIZED";
        case EGL_BAD_ACCESS: return "EGL_BAD_ACCESS";
        case EGL_BAD_ALLOC: return "EGL_BAD_ALLOC";
        case EGL_BAD_ATTRIBUTE: return "EGL_BAD_ATTRIBUTE";
        case EGL_BAD_CONFIG: return "EGL_BAD_CONFIG";
        case EGL_BAD_CONTEXT: return "EGL_BAD_CONTEXT";
        case EGL_BAD_DISPLAY: return "EGL_BAD_DISPLAY";
        case EGL_BAD_MATCH: return "EGL_BAD_MATCH";
        case EGL_BAD_PARAMETER: return "EGL_BAD_PARAMETER";
        default: {
            char text[32];
            std::snprintf(text, sizeof text, "EGL error 0x%04x", static_cast<unsigned>(error));
            return text;
        }
    }
}

// The surfaceless display, initialised once for the process (EGL keeps it
// until the process ends; terminating it while another context lives would
// pull that context away).
EGLDisplay SurfacelessDisplay(std::string* error) {
    // The outcome is kept either way: after a failure, later calls return no display with the same
    // reason and do not try again.
    static std::once_flag once;
    static EGLDisplay display = EGL_NO_DISPLAY;
    static std::string why;
    std::call_once(once, [] {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) {
            why = "no eglGetPlatformDisplayEXT";
            return;
        }
        EGLDisplay candidate = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (candidate == EGL_NO_DISPLAY || !eglInitialize(candidate, &major, &minor)) {
            why = "no surfaceless display: " + EGLErrorName(eglGetError());
            return;
        }
        // Set only after eglInitialize succeeds, so callers never get a display that is not ready.
        display = candidate;
    });
    if (display == EGL_NO_DISPLAY && error) *error = why;
    return display;
}

} // namespace

Context* CreateContext(const ContextRequest& request, std::string* error) {
    EGLDisplay display = SurfacelessDisplay(error);
    if (display == EGL_NO_DISPLAY) return nullptr;
    // The bound API belongs to the thread and starts as OpenGL ES, so it is set at each creation;
    // otherwise eglCreateContext would not make a desktop GL context.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        if (error) *error = "eglBindAPI: " + EGLErrorName(eglGetError());
        return nullptr;
    }
    // The colour sizes are minimums. Naming the pbuffer bit replaces EGL's default demand for
    // window support, which a surfaceless display does not offer.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
        if (error) *error = "no RGBA8 OpenGL config: " + EGLErrorName(eglGetError());
        return nullptr;
    }
    std::vector<EGLint> attributes;
    // A major version of 0 leaves the choice to the driver and ignores the minor one. A request
    // for 3.3 core gives major 3, minor 3, the profile mask with the core bit, then EGL_NONE.
    if (request.major > 0) {
        attributes.insert(attributes.end(), {EGL_CONTEXT_MAJOR_VERSION, request.major, EGL_CONTEXT_MINOR_VERSION,
                                             request.minor});
    }
    if (request.profile == Profile::kCore)
        attributes.insert(attributes.end(), {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT});
    else if (request.profile == Profile::kCompatibility)
        attributes.insert(attributes.end(),
                          {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT});
    attributes.push_back(EGL_NONE);
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes.data());
    if (context == EGL_NO_CONTEXT) {
        if (error) *error = EGLErrorName(eglGetError());
        return nullptr;
    }
    ++gLive;
    return new Context{display, context};
}

// Null releases the thread's context and succeeds even when there was none. No surface is bound,
// so drawing needs a framebuffer object. When binding fails, the record of the earlier context is
// left as it was.
bool MakeCurrent(Context* context) {
    if (!context) {
        if (tCurrent) eglMakeCurrent(tCurrent->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        tCurrent = nullptr;
        return true;
    }
    if (!eglMakeCurrent(context->display, EGL_NO_SURFACE, EGL_NO_SURFACE, context->context)) return false;
    tCurrent = context;
    return true;
}

Context* GetCurrentContext() { return tCurrent; }

void DestroyContext(Context* context) {
    if (!context) return;
    // EGL puts off destroying a context that is still current, so it is released first. This
    // reaches the calling thread alone; a context current on another thread has to be released
    // there beforehand.
    if (tCurrent == context) MakeCurrent(nullptr);
    eglDestroyContext(context->display, context->context);
    delete context;
    --gLive;
}

size_t LiveContextCount() { return gLive.load(); }

std::string GetString(uint32_t name) {
    if (!tCurrent) return {};
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Asks for the names one by one, because core profiles no longer accept GL_EXTENSIONS in
// glGetString. If glGetStringi cannot be found the list is empty.
std::vector<std::string> GetExtensions() {
    std::vector<std::string> names;
    if (!tCurrent) return names;
    auto getStringi = reinterpret_cast<PFNGLGETSTRINGIPROC>(eglGetProcAddress("glGetStringi"));
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; getStringi && i < count; ++i)
        if (const GLubyte* name = getStringi(GL_EXTENSIONS, static_cast<GLuint>(i)))
            names.emplace_back(reinterpret_cast<const char*>(name));
    return names;
}

// A name GL rejects gives 0, so 0 can be a real value or a failure.
int32_t GetInteger(uint32_t name) {
    if (!tCurrent) return 0;
    GLint value = 0;
    glGetIntegerv(name, &value);
    return glGetError() == GL_NO_ERROR ? value : 0;
}

// Reads limits and state of ARB assembly programs. The function belongs to an extension, so it is
// looked up at run time, and 0 is returned when it is absent.
int32_t GetProgramInteger(uint32_t target, uint32_t name) {
    if (!tCurrent) return 0;
    auto getProgramiv = reinterpret_cast<PFNGLGETPROGRAMIVARBPROC>(eglGetProcAddress("glGetProgramivARB"));
    if (!getProgramiv) return 0;
    GLint value = 0;
    getProgramiv(target, name, &value);
    return glGetError() == GL_NO_ERROR ? value : 0;
}

} // namespace qvh::gl
