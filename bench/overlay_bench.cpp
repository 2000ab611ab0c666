// The overlay room's per-frame work against the yardsticks of its performance goals, on the real 2D
// backend (loaded as a module) at 640 x 480 x 32 on the headless desktop: the draw pass over
// overlays that have not changed and the scroll pass, against one memcpy of a frame; the redraw of
// changed overlays, against the same blits made directly on the backend; the hit tests, against the
// pixel reads they stand for. Every comparison runs interleaved, ours then theirs, many times; the
// median of the ratios is reported, so that a machine whose speed drifts still compares like with
// like.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "harness.h"
#include "plane_display.h"
#include "vantor/kernel.h"
#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"
#include "vantor/overlay.h"
#include "vantor/overlay_scene.h"
#include "vantor/platform.h"

// Every heap allocation of the program, the kernel's included, goes through here and is counted.
namespace {
long gAllocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kSide = 64;
constexpr unsigned long kKey = 0xFF00FF;  // magenta, 0x00BBGGRR

volatile unsigned long gSink = 0;  // what the yardsticks read, so that no read is left out

// Each side in batches of as many calls as it needs to take kBatchSeconds.
template <class Ours, class Theirs>
double Ratio(Ours ours, Theirs theirs) {
  const long oursCalls = bench::Calls(ours);
  const long theirsCalls = bench::Calls(theirs);
  return bench::MedianRatio(ours, oursCalls, theirs, theirsCalls);
}

using bench::Goal;

bench::Targets targets({34, 8, 4, 40, 3});

// A sprite as games have them: a disc of colours on the key colour, about half the pixels keyed.
void PaintSprite(MvOverlay& o) {
  o.Fill(kKey, kKey);
  std::vector<MvColorPoint> disc;
  const double radius = kSide * std::sqrt(0.5 / 3.14159265358979323846);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const double u = x + 0.5 - kSide / 2.0, v = y + 0.5 - kSide / 2.0;
      if (u * u + v * v >= radius * radius) continue;
      const auto red = static_cast<std::uint8_t>(x * 4), green = static_cast<std::uint8_t>(y * 4);
      disc.push_back(MvColorPoint{red, green, 0x40, x, y});
    }
  }
  o.SetPixels(disc.data(), static_cast<unsigned>(disc.size()));
  o.SetColorKey(kKey);
  o.OptimizeAlphaBlitting(1, 1, 0);
}

std::unique_ptr<MvOverlay> Sprite(int x, int y) {
  auto o = std::make_unique<MvOverlay>();
  o->Init(kSide, kSide, true);
  PaintSprite(*o);
  o->SetScreenPos(x, y);
  return o;
}

// The draw pass over 500 registered overlays that have not changed and no sprite; then the scroll
// pass over the same 500.
void MeasurePasses() {
  MvOverlay image;
  image.Init(kSide, kSide, true);
  PaintSprite(image);
  std::vector<std::unique_ptr<MvOverlay>> overlays;
  for (int i = 0; i < 500; ++i) {
    auto o = std::make_unique<MvOverlay>(i % 7);
    o->Init(image);
    o->SetZPos(i * 480 / 499);
    o->SetScreenPos((i * 37) % (kScreenWidth - kSide), (i * 53) % (kScreenHeight - kSide));
    o->RegisterThis();
    overlays.push_back(std::move(o));
  }
  // Two passes draw every overlay once into each buffer; from then on none has changed.
  for (int i = 0; i < 3; ++i) VANTOR::DrawOverlays(false);
  bench::FrameCopy frame;
  const long frameCalls = bench::Calls(frame);
  std::printf("  (one memcpy of a 640x480x32 frame: %.1f us)\n",
              bench::Seconds(frame, frameCalls) / static_cast<double>(frameCalls) * 1e6);
  // What any pass over the list pays at least: the walk of its order, reading one word of each
  // overlay.
  auto walk = [] {
    std::uintptr_t n = 0;
    for (const MvOverlay* o : VANTOR::Overlays().InOrder()) n += *reinterpret_cast<const std::uintptr_t*>(o);
    gSink = gSink + n;
  };
  std::printf("  (walking the list, one read per overlay: %.4f x memcpy of a frame)\n", 1 / Ratio(walk, bench::FrameCopy{}));
  targets.Report("draw-pass-500-unchanged", 1 / Ratio([] { VANTOR::DrawOverlays(false); }, bench::FrameCopy{}),
                 "memcpy of a 640x480x32 frame", Goal::CostBelow, 0.02);

  // Back and forth, so that the layers stay where they are; deeper layers move less, the deepest
  // half by less than a pixel.
  bool back = false;
  targets.Report("scroll-pass-500",
                 1 / Ratio(
                         [&back] {
                           VANTOR::ScrollOverlays(back ? -4 : 4, back ? -2 : 2);
                           back = !back;
                         },
                         bench::FrameCopy{}),
                 "memcpy of a 640x480x32 frame", Goal::CostBelow, 0.05);
  for (auto& o : overlays) o->UnregisterThis();
}

// 100 changed 64 x 64 keyed overlays redrawn by the draw pass, against the same 100 BltFast calls
// made directly on the backend's back buffer.
void MeasureRedraw() {
  std::vector<std::unique_ptr<MvOverlay>> overlays;
  struct Blit {
    ISURFACE* src;
    int x, y;
  };
  std::vector<Blit> blits;
  for (int i = 0; i < 100; ++i) {
    auto o = Sprite((i % 10) * 57, (i / 10) * 41);
    o->RegisterThis();
    blits.push_back(Blit{o->Backend(), o->ScreenX(), o->ScreenY()});
    overlays.push_back(std::move(o));
  }
  ISURFACE* back = VANTOR::BackBuffer().Backend();
  const RECT whole{0, 0, kSide, kSide};
  targets.Report("redraw-100-keyed-64x64",
                 Ratio(
                     [&overlays] {
                       for (auto& o : overlays) o->ForceRedraw();
                       VANTOR::DrawOverlays(false);
                     },
                     [&] {
                       for (const Blit& b : blits) back->BltFast(b.src, b.x, b.y, &whole);
                     }),
                 "the same BltFast calls on the backend", Goal::SpeedAtLeast, 0.9);
  for (auto& o : overlays) o->UnregisterThis();
}

// The hit tests of two 64 x 64 keyed overlays that overlap in part, and of single pixels.
void MeasureHits() {
  auto mine = Sprite(100, 100);
  auto theirs = Sprite(124, 116);
  CRect s;
  s.IntersectRect(mine->ScreenRect(), theirs->ScreenRect());
  CRect a = s, b = s;
  a.OffsetRect(-mine->ScreenX(), -mine->ScreenY());
  b.OffsetRect(-theirs->ScreenX(), -theirs->ScreenY());
  std::vector<MvPixel> pixelsA(static_cast<std::size_t>(a.Width()) * a.Height());
  std::vector<MvPixel> pixelsB(pixelsA.size());
  ISURFACE* surfaceA = mine->Backend();
  ISURFACE* surfaceB = theirs->Backend();
  MvOverlay::ISECT_INFO info;
  auto overlap = [&] { gSink = gSink + mine->Intersects(theirs.get(), &info); };
  auto reads = [&] {
    surfaceB->GetPixels(&b, pixelsB.data());
    surfaceA->GetPixels(&a, pixelsA.data());
    gSink = gSink + pixelsA[0].raw + pixelsB[0].raw;
  };
  const std::string size = std::to_string(a.Width()) + "x" + std::to_string(a.Height());
  targets.Report("overlap-64x64-keyed", Ratio(overlap, reads), "GetPixels of both " + size + " rectangles",
                 Goal::SpeedAtLeast, 1.0);

  {
    // For information: the same two wholly on top of each other, where each read is one long row.
    auto same = Sprite(100, 100);
    const RECT whole{0, 0, kSide, kSide};
    std::vector<MvPixel> all(static_cast<std::size_t>(kSide) * kSide), allToo(all.size());
    std::printf("  (overlap-64x64-keyed at the same place: %.2f x GetPixels of both 64x64)\n",
                Ratio([&] { gSink = gSink + mine->Intersects(same.get(), &info); },
                      [&] {
                        same->Backend()->GetPixels(&whole, allToo.data());
                        surfaceA->GetPixels(&whole, all.data());
                        gSink = gSink + all[0].raw + allToo[0].raw;
                      }));
  }

  constexpr long kTests = 1000;
  const long before = gAllocations;
  for (long i = 0; i < kTests; ++i) overlap();
  const double allocations = static_cast<double>(gAllocations - before) / kTests;
  bench::lastMicroseconds = 0;
  targets.Report("overlap-64x64-keyed-allocations", allocations, "heap allocations per call", Goal::CountAtMost, 0);

  // 64 points along the diagonals and the middle row, keyed and opaque ones, each read once.
  std::vector<CPoint> points;
  std::vector<RECT> pixels;
  for (int i = 0; i < 64; ++i) {
    const int x = i % kSide;
    const int y = i % 3 == 0 ? x : (i % 3 == 1 ? kSide - 1 - x : kSide / 2);
    points.emplace_back(mine->ScreenX() + x, mine->ScreenY() + y);
    pixels.push_back(RECT{x, y, x + 1, y + 1});
  }
  int hits = 0;
  for (const CPoint& p : points) hits += mine->Intersects(p);
  std::printf("  (point tests: %d of %zu points on opaque pixels)\n", hits, points.size());
  MvPixel pixel{};
  targets.Report("point-hit-keyed",
                 1 / Ratio(
                         [&] {
                           unsigned long n = 0;
                           for (const CPoint& p : points) n += mine->Intersects(p);
                           gSink = gSink + n;
                         },
                         [&] {
                           unsigned long n = 0;
                           for (const RECT& r : pixels) {
                             surfaceA->GetPixels(&r, &pixel);
                             n += pixel.raw;
                           }
                           gSink = gSink + n;
                         }),
                 "a one-pixel GetPixels on the backend", Goal::CostAtMost, 2.0);
}

// The headless desktop with the real 2D backend at 640 x 480 x 32, the kernel's primary surface
// and back buffer made; false when the backend cannot be loaded beside the program.
}  // namespace

int main() {
  const bench::ScratchRegistry registry("vantor-overlay-bench");
  if (!bench::StartPlaneDisplay(kScreenWidth, kScreenHeight)) {
    std::fprintf(stderr, "vantor_bench_overlay: cannot start the 2D backend at 640x480x32 (%s)\n",
                 static_cast<const char*>(VANTOR::Kernel().engineLoadFailure));
    return 2;
  }
  std::printf("640x480x32, real 2D backend, headless desktop; 64x64 overlays keyed on magenta\n");
  MeasurePasses();
  MeasureRedraw();
  MeasureHits();
  bench::StopPlaneDisplay();

  return targets.Summary();
}
