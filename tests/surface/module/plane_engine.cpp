// A stand-in 2D backend: an engine that makes no surfaces, and a count of the engines its factory
// made, which starts again at 0 whenever the module is loaded afresh.
#include "vantor/backend.h"
#include "vantor/module_exports.h"

namespace {

int created = 0;

class StandInEngine : public IENGINE {
 public:
  bool GetVideoMemory(std::uint32_t* total, std::uint32_t* free) override {
    *total = *free = 0;
    return false;
  }
  void Release() override {}
  bool SetDisplayMode(int, int, int) override { return false; }
  void RestoreDisplayMode() override {}
  bool SupportsFullScreenGDIClipping() override { return false; }
  bool SupportsMusic() override { return false; }
  void SyncWithGDI() override {}
  bool FlippingSwapsBuffers() override { return false; }
  bool UsesWindowedPrimary() override { return false; }
  bool Initialize(int, int, int, bool, HWND) override { return false; }
  bool CreateSurface(ISURFACE** out) override {
    *out = nullptr;
    return false;
  }
  const char* GetVersionString() override { return "stand-in 2D engine"; }
};

IENGINE* CreateEngine() {
  static StandInEngine engine;
  ++created;
  return &engine;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int vt_engines_created() { return created; }

VT_EXPORT_ALIASES(VT_EXPORT(kCreateEngineExport, CreateEngine));
