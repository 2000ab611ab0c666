// The test module: a factory reachable only through the alias table, a plain C export, and a
// resource table of its own.
#include "loadable_module.h"
#include "vantor/backend.h"
#include "vantor/module_exports.h"
#include "vantor/resources.h"

TestEngine* CreateEngine() {
  static TestEngine engine{kTestEngineMagic, "test engine"};
  return &engine;
}

extern "C" __attribute__((visibility("default"))) int vt_test_module_answer() { return 42; }

VT_EXPORT_ALIASES(VT_EXPORT(kCreateEngineExport, CreateEngine));

VT_RESOURCES(VT_RESOURCE(vt::res::kDialog, kModuleDialogId, kModuleDialogData, sizeof kModuleDialogData));
