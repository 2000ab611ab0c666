// The effect tests' fixtures: the overlay fixtures with a scene behind the effects (a picture of
// coloured bands on the deepest layer, painted again after every rebuild as a game would), the
// random generator seeded, one draw pass as a frame, the screen rebuilt as a display switch or a
// task switch rebuilds it, and what a test reads off the back buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "overlay_fixture.h"
#include "vantor/kernel_state.h"
#include "vantor/mvmath.h"
#include "vantor/overlay_scene.h"
#include "vantor/platform.h"
#include "vantor/surface_list.h"

// Bands 16 pixels wide in four colours, so that a background put back in the wrong place shows.
class SceneOverlay : public MvOverlay {
 public:
  SceneOverlay() : MvOverlay(480) {
    Init(640, 480, true);
    Paint();
    SetZPos(480);
    RegisterThis();
  }
  static unsigned long BandColour(int band) {
    static const unsigned long colours[] = {0x203040, 0x604020, 0x208060, 0x8080A0};
    return colours[band % 4];
  }
  void Paint() {
    for (int band = 0; band * 16 < 640; ++band) {
      const RECT r{band * 16, 0, band * 16 + 16, 480};
      DrawRect(r, BandColour(band), BandColour(band));
    }
  }
  void OnRestore(bool modeSwitch) override {
    Paint();
    MvOverlay::OnRestore(modeSwitch);
  }
};

class PlaneEffectTest : public PlaneOverlayTest {
 protected:
  static constexpr unsigned long kSeed = 14;

  void SetUp() override {
    PlaneOverlayTest::SetUp();
    SeedRandomProb(kSeed);
    scene = std::make_unique<SceneOverlay>();
  }
  void TearDown() override {
    scene.reset();
    PlaneOverlayTest::TearDown();
  }

  // One frame's draw pass, after ms milliseconds of the virtual clock.
  static void Frame(unsigned ms = 0) {
    vt::AdvanceClock(ms);
    VANTOR::DrawOverlays(false);
  }
  // The back buffer's pixels of the rectangle, row by row, as 0x00RRGGBB.
  static std::vector<std::uint32_t> Back(const RECT& r) {
    std::vector<std::uint32_t> out;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) out.push_back(BackPixel(x, y));
    }
    return out;
  }
  // FNV-1a over those pixels.
  static std::uint64_t Hash(const RECT& r) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::uint32_t p : Back(r)) {
      for (int i = 0; i < 4; ++i) h = (h ^ ((p >> (8 * i)) & 0xFF)) * 1099511628211ull;
    }
    return h;
  }
  // The scene's pixel at (x, y) as 0x00RRGGBB.
  static std::uint32_t SceneAt(int x) {
    const unsigned long c = SceneOverlay::BandColour(x / 16);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  }
  // What a switch between window and full screen does to the surfaces.
  static void SwitchDisplay() {
    VANTOR::DiscardAllSurfaces();
    VANTOR::KernelState& k = VANTOR::Kernel();
    k.primarySurface.CreatePrimary(&k.backBuffer);
    VANTOR::RecreateLostSurfaces();
  }
  // What a task switch away and back does to them.
  static void SwitchTask() {
    VANTOR::DiscardAllSurfaces();
    VANTOR::RestoreLostSurfaces();
  }

  // Frames ms apart, with nothing but the clock moving: the picture in area changes within every
  // run of `every` frames (an effect whose frame interval is twice ms changes every second frame;
  // one that waited to be marked would stop after the first frame without a change).
  static void ExpectKeepsMoving(const RECT& area, int frames, unsigned ms, int every) {
    std::uint64_t last = Hash(area);
    int still = 0;
    for (int i = 0; i < frames; ++i) {
      Frame(ms);
      const std::uint64_t now = Hash(area);
      still = now == last ? still + 1 : 0;
      ASSERT_LT(still, every) << "frame " << i << ": nothing new for " << still << " frames";
      last = now;
    }
  }
  // After a display switch and after a task switch, the next two frames (no time passing) show
  // area as it was.
  static void ExpectDrawsAsBeforeAfterRebuilds(const RECT& area) {
    for (void (*rebuild)() : {&SwitchDisplay, &SwitchTask}) {
      const std::vector<std::uint32_t> before = Back(area);
      rebuild();
      Frame();
      EXPECT_EQ(Back(area), before) << (rebuild == &SwitchDisplay ? "display switch" : "task switch");
      Frame();
      EXPECT_EQ(Back(area), before) << (rebuild == &SwitchDisplay ? "display switch" : "task switch");
    }
  }

  std::unique_ptr<SceneOverlay> scene;
};
