/*
 * Opens OpenGL 3.3 core contexts, either offscreen through EGL or in an SDL window, and closes
 * them again. An offscreen context uses the one shared EGL display and has no surface; a window
 * context owns its window and a hold on SDL's video subsystem. Both ways of opening fill the
 * object step by step, so a failure returns null with an error text and the destructor releases
 * what was already made. ReadInfo comes last because it needs the context to be current.
 */
#include "platform/render/GlContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <SDL.h>

#include <cstring>

#include "platform/core/NumberText.h"

namespace platform {

namespace {

// One EGL display for the process, found once and kept: contexts come and go
// with renderers, and terminating the display under a live one would end it.
struct EglDisplay {
    // This stays EGL_NO_DISPLAY unless the whole setup succeeds; until then the error text holds
    // the reason.
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    std::string error;
};

// Extension lists are separated by spaces, and a plain search would also hit longer names:
// EGL_KHR_image must not match inside EGL_KHR_image_base. A null list has no tokens.
bool HasToken(const char* list, const char* token) {
    if (!list) return false;
    const std::size_t n = std::strlen(token);
    for (const char* p = list; (p = std::strstr(p, token)) != nullptr; p += n) {
        const bool startOk = p == list || p[-1] == ' ';
        const bool endOk = p[n] == ' ' || p[n] == '\0';
        if (startOk && endOk) return true;
    }
    return false;
}

// The software device when the driver lists its devices (the same pixels on
// every machine, GPU or not); else the surfaceless platform.
EGLDisplay FindDisplay() {
    // Asked without a display, EGL reports its client extensions, which tell how a display may be
    // obtained. The answer can be null, which HasToken takes as an empty list.
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (HasToken(client, "EGL_EXT_device_enumeration") && HasToken(client, "EGL_EXT_platform_device")) {
        EGLDeviceEXT devices[16];
        EGLint count = 0;
        if (eglQueryDevicesEXT(16, devices, &count)) {
            for (EGLint i = 0; i < count; ++i) {
                if (HasToken(eglQueryDeviceStringEXT(devices[i], EGL_EXTENSIONS), "EGL_MESA_device_software")) {
                    EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
                    // A software device that yields no display does not end the search; the
                    // remaining devices and then the surfaceless platform are still tried.
                    if (d != EGL_NO_DISPLAY) return d;
                }
            }
        }
    }
    if (HasToken(client, "EGL_MESA_platform_surfaceless")) {
        return eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    return EGL_NO_DISPLAY;
}

EglDisplay& SharedDisplay() {
    // The static is set up on the first call only, so a failure is kept too and each later call
    // reports the same error.
    static EglDisplay shared = [] {
        EglDisplay d;
        if (!epoxy_has_egl()) {
            d.error = "there is no EGL library";
            return d;
        }
        EGLDisplay display = FindDisplay();
        EGLint major = 0, minor = 0;
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
            d.error = "EGL has no display without a window system";
            return d;
        }
        // EGL starts out bound to OpenGL ES, so without this eglCreateContext would not make a
        // desktop context.
        if (!eglBindAPI(EGL_OPENGL_API)) {
            d.error = "EGL cannot bind desktop OpenGL";
            return d;
        }
        const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        EGLint found = 0;
        // Finding no config is not an error: OpenOffscreen then passes EGL_NO_CONFIG_KHR instead.
        if (!eglChooseConfig(display, attributes, &d.config, 1, &found) || found < 1) d.config = nullptr;
        d.display = display;
        return d;
    }();
    return shared;
}

}  // namespace

std::unique_ptr<GlContext> GlContext::OpenOffscreen(std::string& error) {
    EglDisplay& d = SharedDisplay();
    if (d.display == EGL_NO_DISPLAY) {
        error = d.error;
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext ctx = eglCreateContext(d.display, d.config ? d.config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (ctx == EGL_NO_CONTEXT) {
        error = "EGL could not create an OpenGL 3.3 core context";
        return nullptr;
    }
    std::unique_ptr<GlContext> c(new GlContext());
    // From here the object owns the context, so the failing returns below destroy it.
    c->eglContext_ = ctx;
    if (!c->MakeCurrent()) {
        error = "EGL could not make the context current without a surface";
        return nullptr;
    }
    if (!c->ReadInfo(error)) return nullptr;
    return c;
}

std::unique_ptr<GlContext> GlContext::OpenWindow(const std::string& title, int width, int height,
                                                 std::string& error) {
    std::unique_ptr<GlContext> c(new GlContext());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("the video system did not start: ") + SDL_GetError();
        return nullptr;
    }
    // Set only after the start succeeded, so that the destructor's SDL_QuitSubSystem pairs with
    // it.
    c->videoInit_ = true;
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Frames are drawn into our own framebuffer; the window only shows them.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    c->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL);
    if (!c->window_) {
        error = std::string("no window could be opened: ") + SDL_GetError();
        return nullptr;
    }
    c->sdlContext_ = SDL_GL_CreateContext(c->window_);
    if (!c->sdlContext_) {
        error = std::string("the window has no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetSwapInterval(1);
    // SDL_GL_CreateContext leaves the new context current, so ReadInfo can query it without
    // MakeCurrent.
    if (!c->ReadInfo(error)) return nullptr;
    return c;
}

GlContext::~GlContext() {
    if (eglContext_) {
        EglDisplay& d = SharedDisplay();
        // EGL puts off destroying a context that is still current, so it is released first. The
        // shared display stays initialized for other contexts.
        if (eglGetCurrentContext() == static_cast<EGLContext>(eglContext_)) {
            eglMakeCurrent(d.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
        eglDestroyContext(d.display, static_cast<EGLContext>(eglContext_));
    }
    // The order is the reverse of opening: the context goes before its window, and the window
    // before the video subsystem.
    if (sdlContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(sdlContext_));
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GlContext::MakeCurrent() {
    if (eglContext_) {
        // A context that is already current is left alone, which spares a needless switch.
        if (eglGetCurrentContext() == static_cast<EGLContext>(eglContext_)) return true;
        return eglMakeCurrent(SharedDisplay().display, EGL_NO_SURFACE, EGL_NO_SURFACE,
                              static_cast<EGLContext>(eglContext_)) == EGL_TRUE;
    }
    if (sdlContext_) {
        if (SDL_GL_GetCurrentContext() == sdlContext_) return true;
        return SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(sdlContext_)) == 0;
    }
    return false;
}

void GlContext::DrawableSize(int& width, int& height) const {
    // An offscreen context has no window and reports 0 by 0. With a window the size is in pixels,
    // which can differ from the window's size on high-density screens.
    width = height = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GlContext::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

bool GlContext::ReadInfo(std::string& error) {
    // The version comes as major times ten plus minor: 33 is 3.3, and 21 would be reported as 2.1.
    if (epoxy_gl_version() < 33) {
        error = "the driver offers OpenGL " + FormatInt(epoxy_gl_version() / 10) + "." +
                FormatInt(epoxy_gl_version() % 10) + ", not 3.3";
        return false;
    }
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString can return null, which must not be assigned to a std::string.
    rendererName_ = name ? name : "";
    return true;
}

}  // namespace platform
