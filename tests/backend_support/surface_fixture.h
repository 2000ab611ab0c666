// The fixtures of the tests that hand surfaces to the kernel: a recording engine as the kernel's
// engine, the trace in a scratch folder, and the kernel's primary and back buffer made (as a display
// environment would), so that rebuilding may run; or, where pixels matter, the real 2D backend in
// a window of its own. The surface and overlay tests build on them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "recording_backend.h"
#include "test_support.h"
#include "vantor/kernel_state.h"
#include "vantor/surface.h"

class SurfaceTest : public vt::test::HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The recording surface behind a handle (null when it has none).
  static RecordingSurface* Rec(const MvSurface& s) { return static_cast<RecordingSurface*>(s.Backend()); }
  // The calls made on the handle's backend surface, without the surface's name ("Create(4,2)").
  std::vector<std::string> CallsOn(const MvSurface& s) const;
  // The kernel's primary and back buffer made again, as a new display environment does.
  void RebuildKernelSurfaces();
  // Fresh handles for the kernel's three surfaces: their backend surfaces go while the engine
  // that made them still exists.
  static void DropKernelSurfaces();
  std::string Trace() const;

  RecordingEngine engine;
  std::filesystem::path traceDir;
};

// SurfaceTest over the real 2D backend module: UsePlaneDisplay puts the module's engine in the
// recording engine's place; TearDown unloads the module again.
class PlaneDisplayTest : public SurfaceTest {
 protected:
  void TearDown() override;

  // True when the 2D backend module has been built.
  static bool PlaneModuleBuilt();
  // The module's engine as the kernel's, initialised windowed at width x height and bitsPerPixel
  // over a window of that size, with the kernel's primary and back buffer made; a failure is fatal.
  void UsePlaneDisplay(int width, int height, int bitsPerPixel);

  HWND window = nullptr;  // the display's, once UsePlaneDisplay made it
};

// A surface that notes its OnRestore calls in the engine's log ("OnRestore(S3,true)").
class WatchedSurface : public MvSurface {
 public:
  explicit WatchedSurface(CallLog& log) : log_(&log) {}
  void OnRestore(bool modeSwitch) override;
  int restores = 0;

 private:
  CallLog* log_;
};
