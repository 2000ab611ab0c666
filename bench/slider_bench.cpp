// The slider's slide frame against the same picture drawn by full redraw, on the real 2D backend
// (loaded as a module) at 640 x 480 x 32 on the headless desktop. The scene: a full-screen
// background overlay and, over it, a slider of five items (the tests' pictures) that slides the
// whole time. Ours is the sprite frame (VANTOR::SpriteFlip): only the item sprites save, draw and
// put back what they cover. Theirs draws the whole picture again every frame: the background, the
// slider and each item's part inside the window, blitted straight into the back buffer, then the
// flip. Both pictures are compared pixel by pixel before timing, every 25 frames over several
// slides; then the two run interleaved and the median of the ratios is reported.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "harness.h"
#include "plane_display.h"
#include "vantor/headless.h"
#include "vantor/kernel.h"
#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"
#include "vantor/overlay.h"
#include "vantor/platform.h"
#include "vantor/slider.h"
#include "vantor/sprite.h"
#include "vantor/sprite_scene.h"

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kItems = 5;
constexpr unsigned long kSlideMs = 2000;
constexpr DWORD kFrameMs = 16;
// The layout of the tests' pictures: a 160 x 60 background with a 50 x 50 window.
constexpr MvSlider::LAYOUT kLayout{{0, 0, 40, 60}, {120, 0, 160, 60}, {55, 5, 105, 55}};

using bench::Goal;

bench::Targets targets({24, 8, 3, 36, 1});

std::string Picture(const char* name) { return std::string(VT_SLIDER_PICTURES) + "/" + name; }

// A slider that slides the whole time and lets the bench see its items.
class BenchSlider : public MvSlider {
 public:
  // Where each item will be drawn by the next frame, and the part of its sheet it shows.
  struct Placed {
    const MvSprite* item;
    int x, y;
    RECT tile;
  };
  void KeepSliding() {
    if (!IsSliding()) SlideNext();
  }
  std::vector<Placed> Places() const {
    std::vector<Placed> places;
    for (const MvSprite* item : items) {
      const CRect tile = item->SubImageRect();
      places.push_back(Placed{item, item->ScreenX(), item->ScreenY(), RECT{tile.left, tile.top, tile.right, tile.bottom}});
    }
    return places;
  }
  CRect Window() const { return WindowRect(layout.window); }
};

// The same picture drawn from nothing: the background, the slider and every item cut to the
// window, blitted into the back buffer, then the flip.
void FullRedraw(const MvOverlay& background, const BenchSlider& slider, const std::vector<BenchSlider::Placed>& places) {
  MvSurface& back = VANTOR::BackBuffer();
  back.BltFast(background, 0, 0, nullptr);
  back.BltFast(slider, slider.ScreenX(), slider.ScreenY(), nullptr);
  const CRect window = slider.Window();
  for (const BenchSlider::Placed& p : places) {
    CRect on(p.x, p.y, p.x + (p.tile.right - p.tile.left), p.y + (p.tile.bottom - p.tile.top));
    if (!on.IntersectRect(on, window)) continue;
    const RECT from{p.tile.left + on.left - p.x, p.tile.top + on.top - p.y, p.tile.left + on.right - p.x,
                    p.tile.top + on.bottom - p.y};
    back.BltFast(*p.item, on.left, on.top, &from);
  }
  VANTOR::Flip();
}

std::vector<std::uint32_t> ShownPixels() {
  std::vector<MvPixel> shown(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  std::vector<std::uint32_t> raw;
  if (!VANTOR::Kernel().primarySurface.GetPixels(CRect(0, 0, kScreenWidth, kScreenHeight), shown.data())) return raw;
  for (const MvPixel& p : shown) raw.push_back(p.raw & 0xFFFFFF);
  return raw;
}

// The display, with the frame rate measured (60 under the virtual clock): motion waits for it.
bool StartDisplay() {
  if (!bench::StartPlaneDisplay(kScreenWidth, kScreenHeight)) return false;
  vt::headless::SetFrameCapacity(0);
  VANTOR::KernelState& k = VANTOR::Kernel();
  k.bFlippingSwapsBuffers = k.pEngine->FlippingSwapsBuffers();
  for (int i = 0; i < 20 && VANTOR::FramesPerSecond() == 0; ++i) VANTOR::Flip();
  return VANTOR::FramesPerSecond() != 0;
}

// Ours and theirs, one frame a call, on the same scene; the pictures agree first, in a frame that
// begins a slide and in frames in the middle of one. Answers 2 when they differ.
int Measure() {
  MvOverlay background;
  bench::PaintSquares(background, kScreenWidth, kScreenHeight);
  background.RegisterThis();
  int status = 0;
  {
    BenchSlider slider;
    slider.Init(Picture("slider_background.png").c_str(), Picture("slider_items_5.png").c_str(), kItems, kLayout,
                kSlideMs);
    slider.SetScreenPos((kScreenWidth - slider.GetWidth()) / 2, (kScreenHeight - slider.GetHeight()) / 2);
    if (slider.GetCount() != kItems) {
      std::fprintf(stderr, "the slider's pictures cannot be read from %s\n", VT_SLIDER_PICTURES);
      return 2;
    }
    auto ours = [&slider] {
      slider.KeepSliding();
      vt::AdvanceClock(kFrameMs);
      VANTOR::SpriteFlip();
    };
    for (int i = 0; i < 3; ++i) VANTOR::SpriteFlip();  // every buffer holds the scene
    for (int frame = 0; frame < 300 && status == 0; ++frame) {
      slider.KeepSliding();
      vt::AdvanceClock(kFrameMs);
      if (frame % 25 != 0) {
        VANTOR::SpriteFlip();
        continue;
      }
      // Theirs into both buffers, then ours from there with no saved background left over.
      const std::vector<BenchSlider::Placed> places = slider.Places();
      FullRedraw(background, slider, places);
      const std::vector<std::uint32_t> full = ShownPixels();
      FullRedraw(background, slider, places);
      VANTOR::NewSpriteBackground();
      VANTOR::ForceRedrawAll();
      VANTOR::SpriteFlip();
      const std::vector<std::uint32_t> mine = ShownPixels();
      if (full != mine) {
        long differing = 0;
        std::size_t first = 0;
        for (std::size_t i = 0; i < full.size(); ++i) {
          if (full[i] != mine[i] && differing++ == 0) first = i;
        }
        std::fprintf(stderr, "frame %d: the slide frame and the full redraw differ in %ld pixels, first at (%zu, %zu)\n",
                     frame, differing, first % kScreenWidth, first / kScreenWidth);
        status = 2;
      }
    }
    if (status == 0) {
      // Where a slide under way has the items now: which of them the window shows does not change
      // what a full redraw costs.
      const std::vector<BenchSlider::Placed> places = slider.Places();
      auto theirs = [&] {
        vt::AdvanceClock(kFrameMs);
        FullRedraw(background, slider, places);
      };
      const long oursCalls = bench::Calls(ours);
      const long theirsCalls = bench::Calls(theirs);
      // Interleaved, each side leaves the back buffer to the other as it is: what the sprites put
      // back may then be the other side's picture, which costs the same to copy.
      const double ratio = bench::MedianRatio(ours, oursCalls, theirs, theirsCalls);
      std::printf("  (%d items of 50 x 50 in a 50 x 50 window over a 640 x 480 background, %lu ms a slide)\n", kItems,
                  kSlideMs);
      targets.Report("slide-frame-vs-full-redraw", ratio, "the same picture by full redraw", Goal::SpeedAtLeast,
                     3.0);
    }
  }
  VANTOR::SpriteFlip();
  for (int i = 0; i < 2; ++i) VANTOR::RestoreSpriteBackgrounds();  // the items end
  return status;
}

}  // namespace

int main() {
  const bench::ScratchRegistry registry("vantor-slider-bench");
  if (!StartDisplay()) {
    std::fprintf(stderr, "the 2D backend cannot be loaded beside the program\n");
    return 2;
  }
  std::printf("slider on the real 2D backend, 640 x 480 x 32, headless\n");
  const int status = Measure();
  bench::StopPlaneDisplay();
  if (status != 0) return status;
  return targets.Summary();
}
