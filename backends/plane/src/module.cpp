// The module's one entry: the factory the kernel looks up by its decorated name.
#include "engine.h"
#include "vantor/module_exports.h"

__attribute__((visibility("default"))) IENGINE* CreateEngine() { return new plane::PlaneEngine(); }

VT_EXPORT_ALIASES(VT_EXPORT(kCreateEngineExport, CreateEngine));
