// A stand-in 3D backend module without the engine factory.
extern "C" __attribute__((visibility("default"))) int vt_depth_module_answer() { return 3; }
