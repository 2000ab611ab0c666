// A stand-in 2D backend: an engine that makes no surfaces, a count of the engines its factory
// made, which starts again at 0 whenever the module is loaded afresh, and a call to the test for
// every engine released.
#include "null_backend.h"
#include "vantor/module_exports.h"

namespace {

int created = 0;
void (*onRelease)() = nullptr;

class StandInEngine : public vt::test::NullEngine {
 public:
  const char* GetVersionString() override { return "stand-in 2D engine"; }
  void Release() override {
    if (onRelease) onRelease();
  }
};

IENGINE* CreateEngine() {
  static StandInEngine engine;
  ++created;
  return &engine;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int vt_engines_created() { return created; }
extern "C" __attribute__((visibility("default"))) void vt_on_engine_release(void (*call)()) { onRelease = call; }

VT_EXPORT_ALIASES(VT_EXPORT(kCreateEngineExport, CreateEngine));
