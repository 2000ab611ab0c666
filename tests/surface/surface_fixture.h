// The surface tests' fixture: a recording engine as the kernel's engine, the trace in a scratch
// folder, and the kernel's primary and back buffer made (as a display environment would), so that
// rebuilding may run.
#pragma once

#include <filesystem>
#include <string>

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
  std::string Trace() const;

  RecordingEngine engine;
  std::filesystem::path traceDir;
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
