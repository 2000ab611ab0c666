// OpenGL ES 3 contexts for an accelerated backend. The context draws off-screen (EGL without a
// surface), so that a backend renders the same way on every desktop: on the headless one, under CI
// without a GPU (Mesa's software renderer), and for the SDL desktop, which is handed the finished
// frames like any backend's. The backend's GL calls go to whichever context MakeCurrent made
// current; there is one thread, so a backend makes its context current before each batch of calls.
#pragma once

#include <string>

namespace vt::gl {

struct Context;

// Facts of a made context, as the driver reports them.
struct ContextInfo {
  std::string renderer;  // GL_RENDERER
  std::string version;   // GL_VERSION
  std::string vendor;    // GL_VENDOR
  std::string platform;  // how the EGL display was reached ("surfaceless", "device", "default")
};

// A new context, current on return. Null when none can be made here, with the reason in reason
// (no EGL display, no GLES 3 support, contexts forbidden by ForbidContexts or VANTOR_GL=off).
Context* CreateContext(std::string& reason);
// Makes the context current (a no-op when it is); false when the driver refuses.
bool MakeCurrent(Context* context);
// Releases it; the GL objects made in it go with it. Null is ignored.
void DestroyContext(Context* context);
const ContextInfo& Info(const Context* context);
// False once the driver reported the context lost (a reset); the backend then rebuilds.
bool Alive(Context* context);

// For tests: while on, CreateContext fails as it does where no GL exists.
void ForbidContexts(bool on);

}  // namespace vt::gl
