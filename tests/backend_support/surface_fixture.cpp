/*
 * Gives the kernel an engine, a scratch trace folder and a pair of screen surfaces before a test,
 * and takes them away afterwards. PlaneDisplayTest starts on the same recording engine and changes
 * to the real backend only when a test calls UsePlaneDisplay. Wherever an engine is replaced or
 * removed, the kernel's surface handles are dropped first.
 */
#include "surface_fixture.h"

#include "vantor/kernel_internal.h"
#include "vantor/trace.h"
#include "vantor/trace_state.h"

void SurfaceTest::SetUp() {
  HeadlessTest::SetUp();
  traceDir = registryDir.parent_path() / "trace";
  std::filesystem::create_directories(traceDir);
  VANTOR::KernelState& k = VANTOR::Kernel();
  k.pEngine = &engine;
  VANTOR::EnableSafeLogging(true);
  VANTOR::Trace().traceDirectory = (traceDir.string() + "/").c_str();
  VANTOR::Trace().traceStarted = false;
  RebuildKernelSurfaces();
  // A test starts with an empty log, but the engine keeps the surfaces it has made, so the numbers
  // of later ones carry on from there.
  engine.log.Clear();
}

void SurfaceTest::TearDown() {
  DropKernelSurfaces();
  VANTOR::Kernel().pEngine = nullptr;
  VANTOR::Trace().safeLogging = false;
  VANTOR::Trace().traceDirectory = "";
  VANTOR::Trace().traceStarted = false;
  HeadlessTest::TearDown();
}

std::vector<std::string> SurfaceTest::CallsOn(const MvSurface& s) const {
  std::vector<std::string> calls;
  const RecordingSurface* rec = Rec(s);
  if (!rec) return calls;
  // The dot keeps S1 from also matching S10, and the cut removes it with the name:
  // "S1.Create(4,2)" becomes "Create(4,2)".
  for (const std::string& call : engine.log.With(rec->Id() + ".")) calls.push_back(call.substr(rec->Id().size() + 1));
  return calls;
}

void SurfaceTest::RebuildKernelSurfaces() {
  VANTOR::KernelState& k = VANTOR::Kernel();
  // A failed assertion leaves only this function; the caller runs on.
  ASSERT_TRUE(k.primarySurface.CreatePrimary(&k.backBuffer));
}

void SurfaceTest::DropKernelSurfaces() {
  VANTOR::KernelState& k = VANTOR::Kernel();
  k.primarySurface = MvSurface();
  k.backBuffer = MvSurface();
  k.windowSurface = MvSurface();
}

std::string SurfaceTest::Trace() const { return vt::test::ReadTrace(traceDir); }

void PlaneDisplayTest::TearDown() {
  VANTOR::KernelState& k = VANTOR::Kernel();
  DropKernelSurfaces();
  // The recording engine belongs to the fixture, not to a module, so it is taken out before the
  // unload. A module's engine stays in place for the next call.
  if (k.pEngine == &engine) k.pEngine = nullptr;
  VANTOR::UnloadEngineModule();  // the module's engine with it
  k.engineDirectory = "";
  SurfaceTest::TearDown();
}

bool PlaneDisplayTest::PlaneModuleBuilt() {
  return std::filesystem::exists(std::filesystem::path(VT_PLANE_ENGINE_DIR) / "RELEASE_PlaneSurface.dll");
}

void PlaneDisplayTest::UsePlaneDisplay(int width, int height, int bitsPerPixel) {
  VANTOR::KernelState& k = VANTOR::Kernel();
  // These handles came from the engine in use so far, so they must go before the pointer to it is
  // cleared.
  DropKernelSurfaces();
  k.pEngine = nullptr;
  k.engineDirectory = VT_PLANE_ENGINE_DIR;
  ASSERT_TRUE(VANTOR::LoadEngine(0, &k.pEngine));
  ASSERT_TRUE(vt::test::RegisterTestClass("PlaneDisplayWindow", DefWindowProcA));
  window = CreateWindowExA(0, "PlaneDisplayWindow", "plane display", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                           nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(k.pEngine->Initialize(width, height, bitsPerPixel, true, window));
  ASSERT_TRUE(k.primarySurface.CreatePrimary(&k.backBuffer));
}

void WatchedSurface::OnRestore(bool modeSwitch) {
  ++restores;
  // The checked cast allows for a surface with no backend, or with one of another kind; both are
  // logged as "none".
  const auto* rec = dynamic_cast<const RecordingSurface*>(Backend());
  const std::string id = rec ? rec->Id() : "none";
  log_->Add("OnRestore(" + id + "," + (modeSwitch ? "true" : "false") + ")");
}
