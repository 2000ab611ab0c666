// A stand-in 2D backend: an engine that makes no surfaces, and a count of the engines its factory
// made, which starts again at 0 whenever the module is loaded afresh.
#include "null_backend.h"
#include "vantor/module_exports.h"

namespace {

int created = 0;

class StandInEngine : public vt::test::NullEngine {
 public:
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
