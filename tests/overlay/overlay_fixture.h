// The overlay tests' fixtures: the surface tests' fixtures on a 640 x 480 screen, with the layer
// tables and world fresh; the recording backend shows exactly which blits the kernel makes, the
// real 2D backend is there where pixels matter.
#pragma once

#include <cstdint>

#include "surface_fixture.h"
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

class OverlayTest : public SurfaceTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

class PlaneOverlayTest : public PlaneDisplayTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The back buffer's pixel at (x, y) as 0x00RRGGBB (the backend works at 32 bits here).
  static std::uint32_t BackPixel(int x, int y);
  // A surface of one colour (0x00BBGGRR), for overlays to share.
  static void Paint(MvSurface& s, unsigned long colour) { s.Fill(colour, colour); }
};
