// Tile sheet: animated tiled overlays, each playing its sheet another way.
//
// It shows how a game
//   - cuts a picture into tiles (MvTiledOverlay::Init with columns, rows and the number of usable
//     tiles; tiles count row by row) and lets several overlays share one sheet (Init(other));
//   - plays an animation: the animation set (every tile in order unless SetAnimationSet or
//     SetAnimationRange says otherwise), the least time between steps (SetAnimationDelay),
//     looping or once, forwards or backwards (StartAnimation);
//   - hears the end of a once-animation (OnAnimationEnd, in a class of its own);
//   - steps a tile by hand (IncrementImage, DecrementImage).
//
// An animation steps only while its overlay is drawn, at most once a drawn frame; the draw pass
// draws an animating overlay every frame. Each tile is drawn over the tile before it, so these
// tiles are opaque: a see-through pixel would keep what the last tile left there.
//
// The arrow keys turn the dial by hand, 'o' plays the once-animations again, Escape or 'q' ends
// the game.
//
// Run it:   build/release/bin/vantor_tile_sheet
// Without a display a recorded session replays it (VANTOR_REPLAY, see docs/platform.md).
#include <cstdio>
#include <memory>

#include "vantor/vantor.h"

namespace {

constexpr unsigned int kEscape = 0x1B;

// The backdrop with the captions, and the sheets: 4 x 4 dials with the hand at each sixteenth of a
// turn, and 8 gauges filled from empty to full in one row.
constexpr char kBackdrop[] = "tile_sheet/backdrop.png";
constexpr char kDialSheet[] = "tile_sheet/dial.png";
constexpr int kDialColumns = 4;
constexpr int kDialRows = 4;
constexpr char kGaugeSheet[] = "tile_sheet/gauge.png";
constexpr int kGaugeTiles = 8;

// A once-animation that says when it is over.
class Gauge : public MvTiledOverlay {
 public:
  explicit Gauge(const char* whenOver) : whenOver_(whenOver) {}
  void OnAnimationEnd() override { std::printf("vantor_tile_sheet: %s\n", whenOver_); }

 private:
  const char* whenOver_;
};

class TileSheet : public MvVantorApp {
 public:
  TileSheet() : MvVantorApp("Tile Sheet") {}

  int Init() override {
    VANTOR::SetDispMode(VANTOR::DISPLAY_640x480x32);
    if (!MvVantorApp::Init()) return 0;
    if (!Load()) {
      Uninit();
      return 0;
    }
    Play();
    return 1;
  }

  int Execute() override {
    const int code = MvVantorApp::Execute();
    std::printf("vantor_tile_sheet: stopped after %lu frames\n", frames_);
    return code;
  }

  // The overlays go before the kernel that holds their pixels. Made once the kernel runs, their
  // animations also start from its clock.
  void Uninit() override {
    filling_.reset();
    emptying_.reset();
    for (auto& dial : dials_) dial.reset();
    backdrop_.reset();
    MvVantorApp::Uninit();
  }

  bool DefaultWindowed() override { return true; }

  void OnFrame() override {
    ++frames_;
    VANTOR::SpriteFlip();
  }

  // The kernel rebuilt the surfaces (Alt-Enter, or a full-screen game coming back): the screen must
  // be drawn whole again. Overlays that share a sheet are not told of the rebuild themselves; only
  // the one whose handle the kernel rebuilt is.
  void OnRestore(bool) override { VANTOR::ForceRedrawAll(); }

  void OnKey(unsigned int key, int) override {
    switch (key) {
      case VANTOR::VirtualKey(VK_RIGHT):
      case VANTOR::VirtualKey(VK_UP): dials_[kByHand]->IncrementImage(); break;
      case VANTOR::VirtualKey(VK_LEFT):
      case VANTOR::VirtualKey(VK_DOWN): dials_[kByHand]->DecrementImage(); break;
      case 'o':
      case 'O': PlayOnce(); break;
      case 'q':
      case 'Q':
      case kEscape: VANTOR::Stop(); break;
      default: break;
    }
  }

 private:
  enum { kLoop, kBackwards, kQuarters, kByHand, kDials };

  bool Load() {
    backdrop_ = std::make_unique<MvOverlay>();
    backdrop_->Init(kBackdrop, false, false);
    if (!Loaded(*backdrop_, kBackdrop)) return false;
    backdrop_->SetZPos(480);
    backdrop_->RegisterThis();

    // One sheet, four overlays: the first loads it, the others share its pixels and its grid.
    for (int i = 0; i < kDials; ++i) {
      dials_[i] = std::make_unique<MvTiledOverlay>();
      if (i == 0) {
        dials_[i]->Init(kDialSheet, false, kDialColumns, kDialRows, kDialColumns * kDialRows);
        if (!Loaded(*dials_[i], kDialSheet)) return false;
      } else {
        dials_[i]->Init(*dials_[0]);
      }
      Place(*dials_[i], 32 + 160 * i, 70);
    }
    filling_ = std::make_unique<Gauge>("the gauge is full");
    filling_->Init(kGaugeSheet, false, kGaugeTiles, 1, kGaugeTiles);
    if (!Loaded(*filling_, kGaugeSheet)) return false;
    emptying_ = std::make_unique<Gauge>("the gauge is empty");
    emptying_->Init(*filling_);
    Place(*filling_, 216, 250);
    Place(*emptying_, 376, 250);
    return true;
  }

  // A picture that cannot be read gives a 0 x 0 overlay.
  bool Loaded(const MvOverlay& overlay, const char* file) {
    if (overlay.GetWidth() > 0) return true;
    std::fprintf(stderr, "vantor_tile_sheet: cannot read the picture %s\n", GraphicsFilename(file).c_str());
    return false;
  }

  static void Place(MvOverlay& overlay, int x, int y) {
    overlay.SetScreenPos(x, y);
    overlay.RegisterThis();
  }

  void Play() {
    // Every tile, one a frame.
    dials_[kLoop]->StartAnimation(false, false);
    // Every tile from the last to the first, one each 100 ms.
    dials_[kBackwards]->SetAnimationDelay(100);
    dials_[kBackwards]->StartAnimation(false, true);
    // A set of its own: the quarter turns, one each 200 ms.
    const unsigned int quarters[] = {0, 4, 8, 12};
    dials_[kQuarters]->SetAnimationSet(quarters, 4);
    dials_[kQuarters]->SetAnimationDelay(200);
    dials_[kQuarters]->StartAnimation(false, false);
    // kByHand stands on tile 0 until the arrow keys turn it.
    filling_->SetAnimationDelay(80);
    emptying_->SetAnimationDelay(80);
    PlayOnce();
  }

  // Once through the gauges' tiles: the one from empty to full, the other from full to empty.
  void PlayOnce() {
    filling_->StartAnimation(true, false);
    emptying_->StartAnimation(true, true);
  }

  unsigned long frames_ = 0;
  std::unique_ptr<MvOverlay> backdrop_;
  std::unique_ptr<MvTiledOverlay> dials_[kDials];
  std::unique_ptr<Gauge> filling_;
  std::unique_ptr<Gauge> emptying_;
};

TileSheet theGame;

}  // namespace
