// The procedural effects' frames against the yardstick of their performance goals, on the real 2D
// backend (loaded as a module) at 640 x 480 x 32 on the headless desktop: each effect's redrawn
// frame at 256 x 128 (a draw pass with the effect in the overlay list: its picture computed, its
// background put back and its canvas drawn where they changed), one at a time and all five
// together, against one memcpy of a 640 x 480 x 32 frame. Ours and theirs run
// interleaved, many times; the median of the ratios is reported.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "harness.h"
#include "plane_display.h"
#include "vantor/dial_hand.h"
#include "vantor/kernel.h"
#include "vantor/kernel_state.h"
#include "vantor/lightning.h"
#include "vantor/lissajous.h"
#include "vantor/mvmath.h"
#include "vantor/overlay_scene.h"
#include "vantor/platform.h"
#include "vantor/progress_bar.h"
#include "vantor/sin_wave.h"

namespace {

constexpr unsigned kWidth = 256;
constexpr unsigned kHeight = 128;
constexpr unsigned kFrameMs = 40;  // 25 frames a second: every call is a frame that is due

using bench::Goal;

bench::Targets targets({30, 8, 4, 30, 1});

template <class Ours>
double Cost(Ours ours) {
  bench::FrameCopy copy;
  const long oursCalls = bench::Calls(ours);
  const long copyCalls = bench::Calls(copy);
  return 1 / bench::MedianRatio(ours, oursCalls, copy, copyCalls);
}

// The five effects as a game sets them up, side by side over the screen.
struct Effects {
  MvLightning lightning;
  MvSinWave wave;
  MvLissajous figure;
  MvDialHand hand;
  MvProgressBar bar;
  unsigned percent = 0;

  Effects() {
    lightning.Init(kWidth, kHeight, 0xFFF0F0, 0x320000);
    lightning.SetFramesPerSecond(1000 / kFrameMs);
    lightning.SetScreenPos(0, 0);
    wave.SetOneSideThickness(4);
    wave.Init(kWidth, kHeight, 0xFFFFFF, 0xFF4000);
    wave.SetSpeed(2);
    wave.SetNoise(3);
    wave.SetVerticalMargin(8);
    wave.SetFramesPerSecond(1000 / kFrameMs);
    wave.SetScreenPos(300, 0);
    figure.Init(kWidth, kHeight, 0x40FFFF);
    figure.SetPhaseMultiplier(3, 2);
    figure.SetPhaseDrift(1, 2);
    figure.SetFramesPerSecond(1000 / kFrameMs);
    figure.SetScreenPos(0, 160);
    hand.Init(kWidth, kHeight);
    hand.SetColor(0x0000FF, 0x000040);
    hand.SetThickness(3);
    hand.SetLength(60);
    hand.RotateAnimated(180, 3, 0, 1);
    hand.SetScreenPos(428, 224);
    bar.Init(kWidth, kHeight);
    bar.SetParams(20, 0x00C000, 0xFF00FF);
    bar.SetScreenPos(0, 320);
  }
  // The bar's percentage changes before every frame.
  void NextPercentage() {
    percent = (percent + 7) % 101;
    bar.SetPercentage(percent);
  }
};

// Only the lines whose name contains only (all lines when it is null): one effect at a time under
// a profiler.
void Measure(const char* only) {
  Effects e;
  // The effects measured are the overlay list; each frame is a draw pass.
  const auto line = [only, &e](const char* name, std::initializer_list<MvOverlay*> effects, double bound) {
    if (only && !std::strstr(name, only)) return;
    for (MvOverlay* o : effects) o->RegisterThis();
    const auto frame = [&e] {
      vt::AdvanceClock(kFrameMs);
      e.NextPercentage();
      VANTOR::DrawOverlays(false);
    };
    targets.Report(name, Cost(frame), "memcpy of a 640x480x32 frame", Goal::CostBelow, bound);
    for (MvOverlay* o : effects) o->UnregisterThis();
  };
  line("lightning-256x128", {&e.lightning}, 0.25);
  line("sin-wave-256x128", {&e.wave}, 0.25);
  line("lissajous-256x128", {&e.figure}, 0.25);
  line("dial-hand-256x128", {&e.hand}, 0.25);
  line("progress-bar-256x128", {&e.bar}, 0.25);
  line("all-five-256x128", {&e.lightning, &e.wave, &e.figure, &e.hand, &e.bar}, 1.0);
}

}  // namespace

int main(int argc, char** argv) {
  const bench::ScratchRegistry registry("vantor-effects-bench");
  if (!bench::StartPlaneDisplay(640, 480)) {
    std::fprintf(stderr, "vantor_bench_effects: cannot start the 2D backend at 640x480x32 (%s)\n",
                 static_cast<const char*>(VANTOR::Kernel().engineLoadFailure));
    return 2;
  }
  SeedRandomProb(14);  // the same bolts and noise in every run
  std::printf("640x480x32, real 2D backend, headless desktop; each effect 256x128, a frame due at every call\n");
  Measure(argc > 1 ? argv[1] : nullptr);
  bench::StopPlaneDisplay();
  return targets.Summary();
}
