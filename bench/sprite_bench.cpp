// The sprite room's frame against the yardsticks of its performance goals, on the real 2D backend
// (loaded as a module) at 640 x 480 x 32 on the headless desktop. The scene: a full-screen
// background overlay and 200 animated 32 x 32 sprites keyed on magenta, of two types with one
// collision pair, moving at random (seeded) velocities and bouncing off the screen's edges. The
// whole frame (VANTOR::SpriteFlip) is held against the same picture made with SDL2's blits alone
// and against memcpy of the bytes the frame must move; collision detection is timed at 50, 200
// and 800 sprites; the motion step of 800 sprites against one memcpy of a frame. Every comparison
// runs interleaved, ours then theirs, many times; the median of the ratios is reported.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"
#include "plane_display.h"
#include "vantor/headless.h"
#include "vantor/kernel.h"
#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"
#include "vantor/overlay.h"
#include "vantor/overlay_scene.h"
#include "vantor/platform.h"
#include "vantor/sprite.h"
#include "vantor/sprite_scene.h"
#include "vantor/tiled_overlay.h"

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kSide = 32;
constexpr int kTiles = 4;                 // the animation: a disc that grows and shrinks
constexpr unsigned long kKey = 0xFF00FF;  // magenta, 0x00BBGGRR
constexpr int kFrameSprites = 200;
constexpr int kMotionSprites = 800;
const char* const kTypes[2] = {"ship", "rock"};  // ships hear of rocks

volatile unsigned long gSink = 0;  // what the yardsticks read, so that no read is left out
long gHits = 0;                    // collision records the sprites heard

using bench::Goal;

bench::Targets targets({32, 8, 3, 44, 1});

// Each side in batches of as many calls as it needs to take kBatchSeconds.
template <class Ours, class Theirs>
double Ratio(Ours ours, Theirs theirs) {
  const long oursCalls = bench::Calls(ours);
  const long theirsCalls = bench::Calls(theirs);
  return bench::MedianRatio(ours, oursCalls, theirs, theirsCalls);
}

// The same generator on every machine, so that every run shows the same scene.
struct Random {
  std::uint64_t state;
  int Below(int n) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(n));
  }
};

// A sheet of kTiles tiles: a disc of colours on the key colour, about half the pixels keyed, a
// little smaller or larger from tile to tile; the blue says the type.
void PaintSheet(MvTiledOverlay& sheet, std::uint8_t blue) {
  sheet.Allocate(kTiles, kSide, 1, kSide);
  sheet.Fill(kKey, kKey);
  std::vector<MvColorPoint> disc;
  const double half = kSide * std::sqrt(0.5 / 3.14159265358979323846);
  for (int t = 0; t < kTiles; ++t) {
    const double radius = half * (0.9 + 0.2 * t / (kTiles - 1));
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const double u = x + 0.5 - kSide / 2.0, v = y + 0.5 - kSide / 2.0;
        if (u * u + v * v >= radius * radius) continue;
        const auto red = static_cast<std::uint8_t>(x * 8), green = static_cast<std::uint8_t>(y * 8);
        disc.push_back(MvColorPoint{red, green, blue, t * kSide + x, y});
      }
    }
  }
  sheet.SetPixels(disc.data(), static_cast<unsigned>(disc.size()));
  sheet.SetColorKey(kKey);
  sheet.Optimize();
}

// The pixels of a surface as they lie in it, into an SDL surface of the same format: both sides
// draw the very same bytes.
SDL_Surface* SdlCopy(const MvSurface& surface) {
  const int w = surface.Width(), h = surface.Height();
  std::vector<MvPixel> pixels(static_cast<std::size_t>(w) * h);
  if (!surface.GetPixels(CRect(0, 0, w, h), pixels.data())) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888);
  if (!s) return nullptr;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) row[x] = pixels[static_cast<std::size_t>(y) * w + x].raw;
  }
  return s;
}

// Where a sprite of the scene starts and how it moves, in pixels per second.
struct Start {
  int x, y, vx, vy, tile, type;
};

std::vector<Start> Starts(int count, std::uint64_t seed) {
  Random random{seed};
  std::vector<Start> starts;
  for (int i = 0; i < count; ++i) {
    Start s{};
    s.x = random.Below(kScreenWidth - kSide + 1);
    s.y = random.Below(kScreenHeight - kSide + 1);
    // Up to 3 pixels per frame at 60 frames per second either way, never standing still.
    do {
      s.vx = random.Below(361) - 180;
      s.vy = random.Below(361) - 180;
    } while (s.vx == 0 && s.vy == 0);
    s.tile = random.Below(kTiles);
    s.type = i % 2;
    starts.push_back(s);
  }
  return starts;
}

// A sprite of the scene, which counts what it hears of its collisions; a mute one never draws
// (drawing is switched off), so that its DrawToBack is the motion step and little else.
class BenchSprite : public MvSprite {
 public:
  explicit BenchSprite(bool draws) { drawEnabled = draws; }
  void OnCollisionWithType(CString /*type*/, COLLISION_INFO& /*info*/) override { ++gHits; }
  // The tile the last draw showed.
  int Tile() const { return static_cast<int>(currentImage); }
};

// A sprite as one frame shows it.
struct Placed {
  int x, y, tile, type;
};

// Frames of the cycle and nothing else; they also end the sprites DeleteMe left to it.
void RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) VANTOR::SpriteFlip();
}

// The scene's sprites, made from their starts on the two sheets; the bench turns them back at the
// screen's edges, as a game would.
class Scene {
 public:
  Scene(const std::vector<Start>& starts, MvTiledOverlay* const sheets[2], bool draws) {
    for (const Start& start : starts) {
      auto* s = new BenchSprite(draws);
      s->Init(*sheets[start.type], false);
      s->SetType(kTypes[start.type]);
      s->SetScreenPos(start.x, start.y);
      s->SetVelocity(start.vx, start.vy);
      s->SetAnimationDelay(0);
      s->StartAnimation(false, false);
      s->SetAnimationFrame(start.tile);
      movers_.push_back(Mover{s, start.vx, start.vy, start.type});
    }
  }
  ~Scene() {
    for (Mover& m : movers_) m.sprite->DeleteMe();
    RunFrames(3);  // their backgrounds go back, then they end
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // A sprite whose next position leaves the screen turns back.
  void Bounce() {
    for (Mover& m : movers_) {
      const int x = m.sprite->ScreenX(), y = m.sprite->ScreenY();
      if ((x < 0 && m.vx < 0) || (x > kScreenWidth - kSide && m.vx > 0)) {
        m.vx = -m.vx;
        m.sprite->SetXVelocity(m.vx);
      }
      if ((y < 0 && m.vy < 0) || (y > kScreenHeight - kSide && m.vy > 0)) {
        m.vy = -m.vy;
        m.sprite->SetYVelocity(m.vy);
      }
    }
  }

  std::size_t Size() const { return movers_.size(); }
  MvSprite* At(std::size_t i) const { return movers_[i].sprite; }

  // Where the next frame draws each sprite (the position the last one committed) and, once it
  // was drawn, the tile it showed.
  std::vector<Placed> Places() const {
    std::vector<Placed> places;
    for (const Mover& m : movers_) places.push_back(Placed{m.sprite->ScreenX(), m.sprite->ScreenY(), 0, m.type});
    return places;
  }
  void TakeTiles(std::vector<Placed>& places) const {
    for (std::size_t i = 0; i < places.size(); ++i) places[i].tile = movers_[i].sprite->Tile();
  }

 private:
  struct Mover {
    BenchSprite* sprite;
    int vx, vy, type;
  };
  std::vector<Mover> movers_;
};

// The same scene as a game on SDL2 alone draws it: the background and every keyed sprite blitted
// into a 640 x 480 x 32 surface every frame; the sprites move and turn back the same way, in
// thousandths of a pixel per frame at the kernel's frame rate.
class SdlScene {
 public:
  SdlScene(const std::vector<Start>& starts, const MvOverlay& background, MvTiledOverlay* const sheets[2]) {
    screen_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_XRGB8888);
    background_ = SdlCopy(background);
    for (int t = 0; t < 2; ++t) {
      sheets_[t] = SdlCopy(*sheets[t]);
      if (sheets_[t]) SDL_SetColorKey(sheets_[t], SDL_TRUE, static_cast<Uint32>(sheets[t]->RawColorKey()));
    }
    const long long fps = VANTOR::FramesPerSecond();
    for (const Start& s : starts) {
      sprites_.push_back(Sprite{s.x * 1000, s.y * 1000, static_cast<int>(s.vx * 1000LL / fps),
                                static_cast<int>(s.vy * 1000LL / fps), s.tile, s.type});
    }
  }
  ~SdlScene() {
    for (SDL_Surface* s : {screen_, background_, sheets_[0], sheets_[1]}) SDL_FreeSurface(s);
  }
  SdlScene(const SdlScene&) = delete;
  SdlScene& operator=(const SdlScene&) = delete;

  bool Ready() const { return screen_ && background_ && sheets_[0] && sheets_[1]; }
  // Run-length encoded keys, for the information line.
  void UseRle() {
    for (SDL_Surface* s : sheets_) SDL_SetSurfaceRLE(s, 1);
  }

  void operator()() {
    SDL_BlitSurface(background_, nullptr, screen_, nullptr);
    for (Sprite& s : sprites_) {
      Blit(s.x1000 / 1000, s.y1000 / 1000, s.tile, s.type);
      s.tile = (s.tile + 1) % kTiles;
      s.x1000 += s.vx;
      s.y1000 += s.vy;
      const int x = s.x1000 / 1000, y = s.y1000 / 1000;
      if ((x < 0 && s.vx < 0) || (x > kScreenWidth - kSide && s.vx > 0)) s.vx = -s.vx;
      if ((y < 0 && s.vy < 0) || (y > kScreenHeight - kSide && s.vy > 0)) s.vy = -s.vy;
    }
  }

  // The picture of sprites placed so, in their order, over the background.
  void Draw(const std::vector<Placed>& places) {
    SDL_BlitSurface(background_, nullptr, screen_, nullptr);
    for (const Placed& p : places) Blit(p.x, p.y, p.tile, p.type);
  }

  const SDL_Surface* Screen() const { return screen_; }

 private:
  void Blit(int x, int y, int tile, int type) {
    SDL_Rect from{tile * kSide, 0, kSide, kSide};
    SDL_Rect to{x, y, kSide, kSide};
    SDL_BlitSurface(sheets_[type], &from, screen_, &to);
  }

  struct Sprite {
    int x1000, y1000, vx, vy, tile, type;
  };
  SDL_Surface* screen_ = nullptr;
  SDL_Surface* background_ = nullptr;
  SDL_Surface* sheets_[2] = {nullptr, nullptr};
  std::vector<Sprite> sprites_;
};

// Pixels of the frame the primary surface shows that differ from the SDL scene's picture.
long DifferingPixels(const SDL_Surface* screen) {
  std::vector<MvPixel> shown(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  if (!VANTOR::Kernel().primarySurface.GetPixels(CRect(0, 0, kScreenWidth, kScreenHeight), shown.data())) return -1;
  long differing = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(screen->pixels) + y * screen->pitch);
    for (int x = 0; x < kScreenWidth; ++x) {
      differing += ((shown[static_cast<std::size_t>(y) * kScreenWidth + x].raw ^ row[x]) & 0xFFFFFF) != 0;
    }
  }
  return differing;
}

// The floor of the frame: the bytes it must move copied with memcpy, each sprite rectangle as
// one block (its save, its drawing, its restore) and the frame presented.
class Floor {
 public:
  explicit Floor(int sprites) : sprites_(sprites) {}
  void operator()() {
    constexpr std::size_t kBlock = kSide * kSide * 4;
    const std::size_t places = screen_.size() * 4 / kBlock;
    auto* screen = reinterpret_cast<std::uint8_t*>(screen_.data());
    for (int i = 0; i < sprites_; ++i) {
      std::uint8_t* at = screen + (static_cast<std::size_t>(i) * 7 % places) * kBlock;
      std::memcpy(saved_.data() + i * kBlock, at, kBlock);
      std::memcpy(at, tiles_.data() + (i % (2 * kTiles)) * kBlock, kBlock);
    }
    present_();
    for (int i = sprites_ - 1; i >= 0; --i) {
      std::memcpy(screen + (static_cast<std::size_t>(i) * 7 % places) * kBlock, saved_.data() + i * kBlock, kBlock);
    }
    gSink = gSink + screen[gSink & 1023];
  }

 private:
  int sprites_;
  std::vector<std::uint32_t> screen_ = std::vector<std::uint32_t>(kScreenWidth * kScreenHeight, 0x204060);
  std::vector<std::uint8_t> saved_ = std::vector<std::uint8_t>(static_cast<std::size_t>(sprites_) * kSide * kSide * 4);
  std::vector<std::uint8_t> tiles_ = std::vector<std::uint8_t>(2 * kTiles * kSide * kSide * 4, 0x5A);
  bench::FrameCopy present_;
};

// The whole frame at 200 sprites: against the SDL scene and against its floor. Presenting counts
// the same on both sides: the headless desktop keeps no frame (the flip is the backend's swap of
// buffers) and each side copies one frame with memcpy, as a display would take it.
void MeasureFrame(MvOverlay& background, MvTiledOverlay* const sheets[2]) {
  const std::vector<Start> starts = Starts(kFrameSprites, 200);
  Scene scene(starts, sheets, true);
  SdlScene sdl(starts, background, sheets);
  if (!sdl.Ready()) {
    std::printf("  (the SDL scene cannot be made: %s)\n", SDL_GetError());
    std::exit(2);
  }
  // The first frame of both shows the very same picture.
  VANTOR::SpriteFlip();
  scene.Bounce();
  sdl();
  const long differing = DifferingPixels(sdl.Screen());
  std::printf("  (first frame: %ld pixels differ from the SDL scene's)\n", differing);
  if (differing != 0) std::exit(2);

  bench::FrameCopy present;
  auto ours = [&] {
    VANTOR::SpriteFlip();
    scene.Bounce();
    present();
  };
  auto theirs = [&] {
    sdl();
    present();
  };
  gHits = 0;
  for (int i = 0; i < 60; ++i) ours();
  std::printf("  (collision records per frame at %d sprites: %.1f)\n", kFrameSprites, gHits / 60.0);
  // Many frames on, where backgrounds were saved and put back through both buffers, the frame
  // still shows the background and the sprites where they were drawn, and nothing else.
  std::vector<Placed> places = scene.Places();
  ours();
  scene.TakeTiles(places);
  sdl.Draw(places);
  const long later = DifferingPixels(sdl.Screen());
  std::printf("  (frame 62: %ld pixels differ from the same sprites blitted with SDL)\n", later);
  if (later != 0) std::exit(2);
  targets.Report("frame-200-sprites-vs-sdl", Ratio(ours, theirs), "SDL_BlitSurface of the same picture",
                 Goal::SpeedAtLeast, 3.0);
  targets.Report("frame-200-sprites-floor", 1 / Ratio(ours, Floor(kFrameSprites)),
                 "memcpy of the bytes the frame moves", Goal::CostAtMost, 2.0);
  // What the first target can reach at all: the floor itself against the SDL frame.
  Floor floor(kFrameSprites);
  std::printf("  (the floor itself: %.2f x the speed of the SDL frame)\n", Ratio(floor, theirs));
  sdl.UseRle();
  std::printf("  (our frame against SDL with run-length encoded keys: %.2f x its speed)\n", Ratio(ours, theirs));
}

// Collision detection alone at 50, 200 and 800 sprites, each against one memcpy of a frame; the
// growth from 200 to 800 is the ratio of the two.
void MeasureCollisions(MvTiledOverlay* const sheets[2]) {
  const int counts[] = {50, 200, 800};
  double costs[3] = {};
  double microseconds[3] = {};
  for (int i = 0; i < 3; ++i) {
    const std::vector<Start> starts = Starts(counts[i], 1000 + counts[i]);
    Scene scene(starts, sheets, true);
    RunFrames(30);
    // For information: the pairs whose rectangles overlap, and the records the pass hands out.
    long overlapping = 0;
    for (std::size_t a = 0; a < scene.Size(); ++a) {
      if (scene.At(a)->GetType() != kTypes[0]) continue;
      for (std::size_t b = 0; b < scene.Size(); ++b) {
        if (scene.At(b)->GetType() != kTypes[1]) continue;
        CRect r;
        overlapping += r.IntersectRect(scene.At(a)->ScreenRect(), scene.At(b)->ScreenRect()) ? 1 : 0;
      }
    }
    gHits = 0;
    MvSprite::DoCollisionDetection();
    const long records = gHits;
    costs[i] = 1 / Ratio([] { MvSprite::DoCollisionDetection(); }, bench::FrameCopy{});
    microseconds[i] = bench::lastMicroseconds;
    std::printf(
        "  (collision detection at %d sprites: %.1f us per frame, %.4f x memcpy of a frame; "
        "%d ship-rock candidates, %ld of them overlapping rectangles, %ld records)\n",
        counts[i], microseconds[i], costs[i], (counts[i] / 2) * (counts[i] - counts[i] / 2), overlapping, records);
  }
  bench::lastMicroseconds = microseconds[2];
  targets.Report("collision-growth-200-to-800", costs[2] / costs[1], "collision detection at 200 sprites",
                 Goal::CostBelow, 5.0);
}

// The motion step of 800 sprites: DrawToBack of sprites that do not draw, less the drawing part
// of the same call (the tiled overlay's DrawToBack), against one memcpy of a frame; the median
// over rounds of the three interleaved.
void MeasureMotion(MvTiledOverlay* const sheets[2]) {
  const std::vector<Start> starts = Starts(kMotionSprites, 800);
  Scene scene(starts, sheets, false);
  std::vector<MvSprite*> sprites;
  for (std::size_t i = 0; i < scene.Size(); ++i) sprites.push_back(scene.At(i));
  auto whole = [&sprites] {
    for (MvSprite* s : sprites) s->DrawToBack();
  };
  auto drawing = [&sprites] {
    for (MvSprite* s : sprites) s->MvTiledOverlay::DrawToBack();
  };
  bench::FrameCopy frame;
  const long wholeCalls = bench::Calls(whole), drawingCalls = bench::Calls(drawing), frameCalls = bench::Calls(frame);
  std::vector<double> ratios, motions, drawings;
  for (int r = 0; r < bench::kRounds; ++r) {
    const double a = bench::Seconds(whole, wholeCalls) / static_cast<double>(wholeCalls);
    const double b = bench::Seconds(drawing, drawingCalls) / static_cast<double>(drawingCalls);
    const double c = bench::Seconds(frame, frameCalls) / static_cast<double>(frameCalls);
    ratios.push_back((a - b) / c);
    motions.push_back(a - b);
    drawings.push_back(b);
  }
  for (auto* v : {&ratios, &motions, &drawings})
    std::nth_element(v->begin(), v->begin() + bench::kRounds / 2, v->end());
  std::printf(
      "  (DrawToBack of %d sprites that do not draw: its drawing part %.2f us, the motion step %.1f ns "
      "a sprite)\n",
      kMotionSprites, drawings[bench::kRounds / 2] * 1e6, motions[bench::kRounds / 2] * 1e9 / kMotionSprites);
  bench::lastMicroseconds = motions[bench::kRounds / 2] * 1e6;
  targets.Report("motion-800-sprites", ratios[bench::kRounds / 2], "memcpy of a 640x480x32 frame", Goal::CostBelow,
                 0.05);
}

// The headless desktop with the real 2D backend at 640 x 480 x 32, the kernel's primary surface
// and back buffer made as for a flipping display; false when the backend cannot be loaded beside
// the program.
// The display, with the frame rate measured (60 under the virtual clock): motion waits for it.
bool StartDisplay() {
  if (!bench::StartPlaneDisplay(kScreenWidth, kScreenHeight)) return false;
  vt::headless::SetFrameCapacity(0);
  VANTOR::KernelState& k = VANTOR::Kernel();
  k.bFlippingSwapsBuffers = k.pEngine->FlippingSwapsBuffers();
  for (int i = 0; i < 20 && VANTOR::FramesPerSecond() == 0; ++i) VANTOR::Flip();
  return VANTOR::FramesPerSecond() != 0;
}

// The parts a run measures: all of them, or the one named on the command line (for a profiler).
void Measure(const std::string& part) {
  MvOverlay background;
  bench::PaintSquares(background, kScreenWidth, kScreenHeight);
  background.RegisterThis();
  MvTiledOverlay ships, rocks;
  PaintSheet(ships, 0x20);
  PaintSheet(rocks, 0xC0);
  MvTiledOverlay* const sheets[2] = {&ships, &rocks};
  MvSprite::RegisterCollision(kTypes[0], kTypes[1]);
  std::printf(
      "640x480x32, real 2D backend, headless desktop, %u frames per second; 32x32 sprites keyed on "
      "magenta, %d tiles each, ships hear of rocks\n",
      VANTOR::FramesPerSecond(), kTiles);
  if (part.empty() || part == "frame") MeasureFrame(background, sheets);
  if (part.empty() || part == "collision") MeasureCollisions(sheets);
  if (part.empty() || part == "motion") MeasureMotion(sheets);
  if (VANTOR::Sprites().GetCount() != 0) std::printf("  (%d sprites were left over)\n", VANTOR::Sprites().GetCount());
  background.UnregisterThis();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string part = argc > 1 ? argv[1] : "";
  if (argc > 2 || !(part.empty() || part == "frame" || part == "collision" || part == "motion")) {
    std::fprintf(stderr, "usage: vantor_bench_sprite [frame|collision|motion]\n");
    return 2;
  }
  const bench::ScratchRegistry registry("vantor-sprite-bench");
  if (!StartDisplay()) {
    std::fprintf(stderr, "vantor_bench_sprite: cannot start the 2D backend at 640x480x32 (%s)\n",
                 static_cast<const char*>(VANTOR::Kernel().engineLoadFailure));
    return 2;
  }
  Measure(part);
  bench::StopPlaneDisplay();

  return targets.Summary();
}
