// The scripted stand-in backend (see scripted_engine.h). Built once as the 2D and once as the 3D
// module; VT_SCRIPTED_KIND names which in the version text.
#include "scripted_engine.h"

#include "null_backend.h"
#include "vantor/module_exports.h"

#ifndef VT_SCRIPTED_KIND
#error "VT_SCRIPTED_KIND must name the engine type"
#endif

namespace {

// One copy exists per loaded module. The test reaches it through vt_scripted_engine() and
// overwrites it whole, so the live counts are right only if no engine or surface is alive at that
// moment.
ScriptedEngineConfig config;

// Remembers its size and whether it is lost; every other operation succeeds without pixels.
class ScriptedSurface : public vt::test::NullSurface {
 public:
  ScriptedSurface() {
    answer = true;
    ++config.liveSurfaces;
  }

  bool Restore() override {
    lost_ = false;
    return true;
  }
  // Leaves no entry in config.calls; only the count shows it. The private destructor makes this
  // the way to end a surface, and the object must not be used afterwards.
  void Release() override {
    --config.liveSurfaces;
    delete this;
  }
  void Discard() override { lost_ = true; }
  bool Flip() override { return !lost_; }
  int GetHeight() override { return height_; }
  int GetWidth() override { return width_; }
  bool IsLost() override { return lost_; }
  bool Create(int width, int height) override {
    width_ = width;
    height_ = height;
    lost_ = false;
    return true;
  }
  bool CreatePrimary(ISURFACE* back) override {
    // Recorded before the answer, so a refused call is listed too. Count() matches prefixes, so
    // "CreatePrimary" also counts the window form.
    config.calls.push_back(back ? "CreatePrimary" : "CreatePrimary window");
    if (!back && !config.windowPrimaryAnswer) return false;
    lost_ = false;
    return true;
  }

 private:
  ~ScriptedSurface() override = default;

  int width_ = 0;
  int height_ = 0;
  bool lost_ = false;
};

class ScriptedEngine : public vt::test::NullEngine {
 public:
  ScriptedEngine() {
    ++config.liveEngines;
    config.calls.push_back("Create");
  }

  bool GetVideoMemory(std::uint32_t* total, std::uint32_t* free) override {
    config.calls.push_back("GetVideoMemory");
    // Returning false leaves both outputs untouched.
    if (!config.videoMemoryKnown) return false;
    *total = config.videoMemory;
    *free = config.videoMemory;
    return true;
  }
  void Release() override {
    config.calls.push_back("Release");
    --config.liveEngines;
    delete this;
  }
  bool SetDisplayMode(int width, int height, int bits) override {
    config.calls.push_back("SetDisplayMode " + std::to_string(width) + " " + std::to_string(height) + " " +
                           std::to_string(bits));
    return true;
  }
  void RestoreDisplayMode() override { config.calls.push_back("RestoreDisplayMode"); }
  bool SupportsFullScreenGDIClipping() override { return config.gdiClipping; }
  bool FlippingSwapsBuffers() override { return config.flippingSwapsBuffers; }
  bool UsesWindowedPrimary() override { return config.windowedPrimary; }
  bool Initialize(int width, int height, int bits, bool windowed, HWND window) override {
    config.calls.push_back("Initialize " + std::to_string(width) + " " + std::to_string(height) + " " +
                           std::to_string(bits) + " windowed=" + (windowed ? "1" : "0"));
    config.lastWindow = window;
    // The call and the window are recorded first, and initializeAnswer is read after the hook, so
    // the hook can inspect both and still change the answer.
    if (config.onInitialize) config.onInitialize();
    return config.initializeAnswer;
  }
  // The surface belongs to the caller, who ends it with Release().
  bool CreateSurface(ISURFACE** out) override {
    *out = new ScriptedSurface;
    return true;
  }
  // The kind is joined at compile time, so it must be a string literal: "3D" gives "scripted 3D
  // engine".
  const char* GetVersionString() override { return "scripted " VT_SCRIPTED_KIND " engine"; }

 private:
  ~ScriptedEngine() override = default;
};

IENGINE* CreateEngine() { return new ScriptedEngine; }

}  // namespace

// C linkage keeps the exported name equal to kScriptedEngineExport, which the test looks up with
// GetProcAddress.
extern "C" __attribute__((visibility("default"))) ScriptedEngineConfig* vt_scripted_engine() { return &config; }

VT_EXPORT_ALIASES(VT_EXPORT(kCreateEngineExport, CreateEngine));
