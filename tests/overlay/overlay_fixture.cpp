/*
 * Builds and takes down the global kernel state that the overlay tests draw into, once around a
 * recording engine and once around a real 2D engine with a window. Both set-ups reset the kernel,
 * set the screen size and put an engine in place before they create the primary surface with its
 * back buffer. Both tear-downs drop these surfaces while the engine is still there.
 */
#include "overlay_fixture.h"

#include "vantor/kernel_internal.h"
#include "vantor/trace.h"
#include "vantor/trace_state.h"

namespace {

void SetScreen() {
  VANTOR::KernelState& k = VANTOR::Kernel();
  k.screenWidth = 640;
  k.screenHeight = 480;
  k.zResolution = 480;
  VANTOR::SetPlayfield(CRect(0, 0, 640, 480));
}

// Assigning empty surfaces makes the kernel let go of its own.
void DropKernelSurfaces() {
  VANTOR::KernelState& k = VANTOR::Kernel();
  k.primarySurface = MvSurface();
  k.backBuffer = MvSurface();
  k.windowSurface = MvSurface();
}

LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void OverlayTest::SetUp() {
  HeadlessTest::SetUp();
  VANTOR::ResetKernelState();
  traceDir = registryDir.parent_path() / "trace";
  std::filesystem::create_directories(traceDir);
  VANTOR::EnableSafeLogging(true);
  VANTOR::Trace().traceDirectory = (traceDir.string() + "/").c_str();
  SetScreen();
  VANTOR::Kernel().pEngine = &engine;
  ASSERT_TRUE(VANTOR::Kernel().primarySurface.CreatePrimary(&VANTOR::Kernel().backBuffer));
  // Creating the primary surface has been logged too; the tests start with an empty log.
  engine.log.Clear();
}

void OverlayTest::TearDown() {
  DropKernelSurfaces();  // while the recording engine still exists
  // Resetting the kernel releases the engine it finds, but this one is a member of the fixture, so
  // it is taken out first.
  VANTOR::Kernel().pEngine = nullptr;
  VANTOR::ResetKernelState();
  HeadlessTest::TearDown();
}

std::vector<std::string> OverlayTest::BackBufferCalls() const {
  std::vector<std::string> calls;
  const RecordingSurface* back = Rec(VANTOR::Kernel().backBuffer);
  if (!back) return calls;
  // The dot ends the surface's name; the name and the dot are then cut off each call.
  for (const std::string& call : engine.log.With(back->Id() + ".")) calls.push_back(call.substr(back->Id().size() + 1));
  return calls;
}

std::string OverlayTest::Trace() const { return vt::test::ReadTrace(traceDir); }

void PlaneOverlayTest::SetUp() {
  HeadlessTest::SetUp();
  VANTOR::ResetKernelState();
  SetScreen();
  VANTOR::KernelState& k = VANTOR::Kernel();
  k.engineDirectory = VT_PLANE_ENGINE_DIR;
  ASSERT_TRUE(VANTOR::LoadEngine(0, &k.pEngine));
  ASSERT_TRUE(vt::test::RegisterTestClass("OverlayTestWindow", WindowProc));
  window = CreateWindowExA(0, "OverlayTestWindow", "overlays", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                           nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(k.pEngine->Initialize(640, 480, 32, true, window));
  ASSERT_TRUE(k.primarySurface.CreatePrimary(&k.backBuffer));
}

void PlaneOverlayTest::TearDown() {
  DropKernelSurfaces();
  VANTOR::ResetKernelState();  // releases the engine and unloads the module
  HeadlessTest::TearDown();
}

std::uint32_t PlaneOverlayTest::BackPixel(int x, int y) {
  // Starts at zero, so a pixel that is not filled in reads as black.
  MvPixel p{};
  VANTOR::Kernel().backBuffer.GetPixel(x, y, p);
  return p.raw & 0xFFFFFF;
}
