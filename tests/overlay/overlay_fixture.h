// The overlay tests' fixtures: a 640 x 480 screen whose engine is the recording backend (to see
// exactly which blits the kernel makes), or the real 2D backend (where pixels matter), with the
// kernel's primary surface and back buffer made, the layer tables and world fresh, and the trace
// in a scratch folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "recording_backend.h"
#include "test_support.h"
#include "vantor/kernel_state.h"
#include "vantor/overlay.h"
#include "vantor/overlay_scene.h"

// An overlay whose protected state a test may read and set.
class TestOverlay : public MvOverlay {
 public:
  explicit TestOverlay(int group = 480) : MvOverlay(group) {}
  using MvOverlay::GetVisibleRects;
  using MvOverlay::OnTranslate;
  using MvOverlay::SetSubImage;
  int RedrawCount() const { return redrawCount; }
  void SetRedrawCount(int n) { redrawCount = n; }
  void EnableDrawing(bool on) { drawEnabled = on; }
  MvTransformList& Transforms() { return localTransforms; }
  MvLightingEffectList& Effects() { return localEffects; }
};

class OverlayTest : public vt::test::HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The recording surface behind a handle (null when it has none).
  static RecordingSurface* Rec(const MvSurface& s) { return static_cast<RecordingSurface*>(s.Backend()); }
  // The calls made on the back buffer since the log was last cleared, without its name.
  std::vector<std::string> BackBufferCalls() const;
  std::string Trace() const;

  RecordingEngine engine;
  std::filesystem::path traceDir;
};

class PlaneOverlayTest : public vt::test::HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The back buffer's pixel at (x, y) as 0x00RRGGBB (the backend works at 32 bits here).
  static std::uint32_t BackPixel(int x, int y);
  // A surface of one colour (0x00BBGGRR), for overlays to share.
  static void Paint(MvSurface& s, unsigned long colour) { s.Fill(colour, colour); }

  HWND window = nullptr;
};
