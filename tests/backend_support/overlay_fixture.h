// The overlay tests' fixtures: the surface tests' fixtures on a 640 x 480 screen, with the layer
// tables and world fresh; the recording backend shows exactly which blits the kernel makes, the
// real 2D backend is there where pixels matter. Also what the tests read off an overlay: its
// screen position and the counts of an overlap record.
#pragma once

#include <array>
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

// Where the overlay stands on the screen.
inline CPoint Screen(const MvOverlay& o) { return CPoint(o.ScreenX(), o.ScreenY()); }

// An overlap record's four counts: upper left, upper right, lower left, lower right.
using Counts = std::array<std::uint32_t, 4>;
inline Counts Of(const MvOverlay::ISECT_INFO& i) { return {i.upperLeft, i.upperRight, i.lowerLeft, i.lowerRight}; }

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
