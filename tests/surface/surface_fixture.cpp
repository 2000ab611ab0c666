/*
 * Points the kernel at a recording engine for the length of one test and takes it away again.
 * SetUp sets the engine and the trace folder before it makes the primary and back buffer, then
 * clears the log so that a test starts with an empty one. TearDown drops the kernel's handles
 * before it clears the engine pointer.
 */
#include "surface_fixture.h"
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
  engine.log.Clear();
}

void SurfaceTest::TearDown() {
  VANTOR::KernelState& k = VANTOR::Kernel();
  // Fresh handles drop the recording surfaces while the engine still exists.
  k.primarySurface = MvSurface();
  k.backBuffer = MvSurface();
  k.windowSurface = MvSurface();
  k.pEngine = nullptr;
  VANTOR::Trace().safeLogging = false;
  VANTOR::Trace().traceDirectory = "";
  VANTOR::Trace().traceStarted = false;
  HeadlessTest::TearDown();
}

std::vector<std::string> SurfaceTest::CallsOn(const MvSurface& s) const {
  std::vector<std::string> calls;
  const RecordingSurface* rec = Rec(s);
  if (!rec) return calls;
  // Entries read like "S3.Create(4,2)"; cutting the id and the dot leaves "Create(4,2)". Searching
  // with the dot keeps S1 from matching S10.
  for (const std::string& call : engine.log.With(rec->Id() + ".")) calls.push_back(call.substr(rec->Id().size() + 1));
  return calls;
}

void SurfaceTest::RebuildKernelSurfaces() {
  VANTOR::KernelState& k = VANTOR::Kernel();
  ASSERT_TRUE(k.primarySurface.CreatePrimary(&k.backBuffer));
}

std::string SurfaceTest::Trace() const { return vt::test::ReadTrace(traceDir); }

void WatchedSurface::OnRestore(bool modeSwitch) {
  ++restores;
  const auto* rec = dynamic_cast<const RecordingSurface*>(Backend());
  const std::string id = rec ? rec->Id() : "none";
  log_->Add("OnRestore(" + id + "," + (modeSwitch ? "true" : "false") + ")");
}
