// GL contexts over EGL. The display is reached in the order that works without a window system:
// Mesa's surfaceless platform, then the first EGL device, then the default display. It is made
// once and kept for the process, since drivers tear down badly while their objects are still
// being freed elsewhere.
#include "vantor/gl_context.h"

#include <cstdlib>
#include <cstring>

#include "vantor/driver.h"
#include "vantor/platform.h"

#if VT_HAVE_EGL
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#endif

namespace vt::gl {

namespace {

// Read only while a context is being created, so setting it refuses new contexts and leaves
// existing ones working.
bool gForbidden = false;

// The variable is read afresh on each call. Only the exact texts "off" and "0" forbid; "OFF", an
// empty value or an unset variable does not.
bool EnvironmentForbids() {
  const char* value = std::getenv("VANTOR_GL");
  return value && (std::strcmp(value, "off") == 0 || std::strcmp(value, "0") == 0);
}

}  // namespace

void ForbidContexts(bool on) { gForbidden = on; }

#if VT_HAVE_EGL

struct Context {
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface surface = EGL_NO_SURFACE;  // a 1 x 1 pbuffer where surfaceless contexts are not offered
  ContextInfo info;
};

namespace {

struct EglDisplay {
  EGLDisplay display = EGL_NO_DISPLAY;
  std::string platform;
  std::string failure;
  bool tried = false;
};

// Matches whole names in a space-separated list. A bare strstr would also accept a longer name
// that merely starts with this one, so both neighbours of a hit are checked and the search resumes
// one character on. A null list, which EGL gives when the query fails, counts as offering nothing.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const std::size_t n = std::strlen(name);
  for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
    if ((at == list || at[-1] == ' ') && (at[n] == ' ' || at[n] == '\0')) return true;
  }
  return false;
}

bool Initialize(EGLDisplay display) {
  EGLint major = 0, minor = 0;
  return display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor) == EGL_TRUE;
}

EglDisplay& Display() {
  static EglDisplay d;
  if (d.tried) return d;
  // Set before the attempts, so a failure is remembered too: later calls return the same empty
  // display and failure text without trying again.
  d.tried = true;
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  // The function pointer alone proves little, since eglGetProcAddress may return one for a
  // function that is not supported; the extension list decides.
  if (getPlatformDisplay && HasExtension(client, "EGL_MESA_platform_surfaceless")) {
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (Initialize(display)) {
      d.display = display;
      d.platform = "surfaceless";
      return d;
    }
  }
  auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
  if (getPlatformDisplay && queryDevices && HasExtension(client, "EGL_EXT_platform_device")) {
    EGLDeviceEXT devices[4];
    EGLint count = 0;
    if (queryDevices(4, devices, &count) && count > 0) {
      // Only the first device is tried; if it does not initialise, the default display is next.
      EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[0], nullptr);
      if (Initialize(display)) {
        d.display = display;
        d.platform = "device";
        return d;
      }
    }
  }
  EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (Initialize(display)) {
    d.display = display;
    d.platform = "default";
    return d;
  }
  d.failure = "no EGL display could be opened";
  return d;
}

// glGetString gives null on an error, and a std::string must not be built from null.
std::string GlString(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? text : "";
}

}  // namespace

Context* CreateContext(std::string& reason) {
  if (gForbidden || EnvironmentForbids()) {
    reason = "OpenGL is switched off";
    return nullptr;
  }
  CurrentDriver().YieldGl();
  EglDisplay& d = Display();
  if (d.display == EGL_NO_DISPLAY) {
    reason = d.failure;
    return nullptr;
  }
  // eglCreateContext makes a context for the API bound on the calling thread, so this has to come
  // first.
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    reason = "EGL offers no OpenGL ES";
    return nullptr;
  }
  const char* extensions = eglQueryString(d.display, EGL_EXTENSIONS);
  const bool surfaceless = HasExtension(extensions, "EGL_KHR_surfaceless_context");
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // eglChooseConfig can succeed with no match, hence the test of count as well.
  if (!eglChooseConfig(d.display, configAttributes, &config, 1, &count) || count < 1) config = nullptr;
  // Going on without a configuration takes both extensions: one to create the context, the other
  // because a pbuffer could not be made without a configuration.
  if (!config && !(surfaceless && HasExtension(extensions, "EGL_KHR_no_config_context"))) {
    reason = "EGL has no configuration for OpenGL ES 3";
    return nullptr;
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  auto* c = new Context;
  c->context = eglCreateContext(d.display, config ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
  if (c->context == EGL_NO_CONTEXT) {
    reason = "the driver makes no OpenGL ES 3 context (EGL error " + std::to_string(eglGetError()) + ")";
    delete c;
    return nullptr;
  }
  // If the pbuffer fails, surface stays EGL_NO_SURFACE and the failure surfaces in MakeCurrent
  // below.
  if (!surfaceless && config) {
    const EGLint pbuffer[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    c->surface = eglCreatePbufferSurface(d.display, config, pbuffer);
  }
  if (!MakeCurrent(c)) {
    // The error is read before DestroyContext, whose own EGL calls would replace it.
    reason = "the OpenGL ES 3 context cannot be made current (EGL error " + std::to_string(eglGetError()) + ")";
    DestroyContext(c);
    return nullptr;
  }
  // These queries need the context current. The copies let Info answer later without that, and the
  // new context is still current on return.
  c->info.renderer = GlString(GL_RENDERER);
  c->info.version = GlString(GL_VERSION);
  c->info.vendor = GlString(GL_VENDOR);
  c->info.platform = d.platform;
  return c;
}

bool MakeCurrent(Context* c) {
  if (!c) return false;
  // Skips a needless switch; "current" here means on the calling thread.
  if (eglGetCurrentContext() == c->context) return true;
  return eglMakeCurrent(Display().display, c->surface, c->surface, c->context) == EGL_TRUE;
}

void DestroyContext(Context* c) {
  if (!c) return;
  EGLDisplay display = Display().display;
  // EGL puts off destroying a context that is still current, so it is released first.
  if (eglGetCurrentContext() == c->context) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (c->surface != EGL_NO_SURFACE) eglDestroySurface(display, c->surface);
  if (c->context != EGL_NO_CONTEXT) eglDestroyContext(display, c->context);
  delete c;
}

// The reference is good until DestroyContext; a null context yields one shared, empty record.
const ContextInfo& Info(const Context* c) {
  static const ContextInfo none;
  return c ? c->info : none;
}

bool Alive(Context* c) { return c && c->context != EGL_NO_CONTEXT; }

#else  // built without EGL

struct Context {};

Context* CreateContext(std::string& reason) {
  // The off switch is tested first, so it gives the same reason as in a build with EGL.
  reason = gForbidden || EnvironmentForbids() ? "OpenGL is switched off" : "the engine was built without EGL";
  return nullptr;
}
bool MakeCurrent(Context*) { return false; }
void DestroyContext(Context*) {}
const ContextInfo& Info(const Context*) {
  static const ContextInfo none;
  return none;
}
bool Alive(Context*) { return false; }

#endif

}  // namespace vt::gl
