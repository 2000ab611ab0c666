#include "kernel_fixture.h"


#include "vantor/kernel_state.h"

void KernelTest::SetUp() {
  HeadlessTest::SetUp();
  ResetKernel();
  app = std::make_unique<KernelTestApp>();
  traceDir = registryDir.parent_path() / "trace";
  std::filesystem::create_directories(traceDir);
  VANTOR::KernelState& k = VANTOR::Kernel();
  k.safeLogging = true;
  k.traceDirectory = (traceDir.string() + "/").c_str();
}

void KernelTest::TearDown() {
  ResetKernel();
  app.reset();
  HeadlessTest::TearDown();
}

void KernelTest::ResetKernel() {
  VANTOR::KernelState& k = VANTOR::Kernel();
  if (k.engineModule) FreeLibrary(k.engineModule);
  const VANTOR::KernelState fresh;
  k.pEngine = nullptr;
  k.engineModule = nullptr;
  k.engineType = fresh.engineType;
  k.engineDirectory = "";
  k.safeLogging = false;
  k.traceDirectory = "";
  k.traceStarted = false;
  k.bInitialized = fresh.bInitialized;
  k.bWindowed = fresh.bWindowed;
  k.displayMode = fresh.displayMode;
  k.screenWidth = fresh.screenWidth;
  k.screenHeight = fresh.screenHeight;
  k.colourDepth = fresh.colourDepth;
  k.zResolution = fresh.zResolution;
  k.engineChoice = fresh.engineChoice;
  k.default3D = fresh.default3D;
  k.videoMemory = fresh.videoMemory;
  k.bSupportsGDIClipping = fresh.bSupportsGDIClipping;
  k.engineVersion = "";
  k.musicSupport = fresh.musicSupport;
  for (int type = 0; type < 2; ++type) {
    k.versionCache[type] = "";
    k.musicCache[type] = fresh.musicCache[type];
  }
}

std::string KernelTest::Trace() const { return vt::test::ReadTrace(traceDir); }

int KernelTest::TraceCount(const std::string& text) const { return vt::test::Occurrences(Trace(), text); }
