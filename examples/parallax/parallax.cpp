// Parallax: a landscape of overlays on five depth layers, over a world that wraps horizontally.
//
// It shows how a game
//   - puts overlays on depth layers (z position 0 is the front, 480 the back): when the view
//     scrolls, the kernel moves each layer by its share of the movement, (480 - z) / 480, so the
//     far mountains creep while the trees in front rush by, and the sky does not move at all;
//   - makes the world repeat (VANTOR::SetWrap): an overlay that scrolls out on one side comes back
//     in on the other. A layer repeats after the wrap width times its share (960 pixels for the
//     mountains at z 360 of a 3840-pixel world), so its pictures fill exactly that width;
//   - scrolls the view (VANTOR::Scroll), here only within a vertical range (SetScrollLimits);
//   - leaves the drawing to the kernel: the default frame (VANTOR::SpriteFlip) draws the overlays
//     back to front, and only those that moved or changed.
//
// The view drifts right by itself. The arrow keys look left, right, up and down, 'p' stops and
// starts the drift, Escape or 'q' ends the game.
//
// Run it:   build/release/bin/vantor_parallax
// Without a display a recorded session replays it (VANTOR_REPLAY, see docs/platform.md).
#include <climits>
#include <cstdio>
#include <memory>
#include <vector>

#include "vantor/vantor.h"

namespace {

// The front layer's world repeats after this many pixels; a layer at depth z after
// kWrapWidth * (480 - z) / 480. Each layer's pictures below fill its width exactly, and each
// picture is at most that width less the screen's, so none pops in or out in sight.
constexpr unsigned int kWrapWidth = 3840;
constexpr int kDrift = 2;       // pixels per frame; times each layer's share it must round to a
                                // pixel, or the layer would never get to wrap
constexpr int kStep = 32;       // pixels per arrow key press
constexpr int kLookDown = 60;   // how far below the horizon the view may look
constexpr unsigned int kEscape = 0x1B;

// What of a picture is see-through: nothing, its key colour (that of its pixel (0, 0)), or what
// its own alpha channel says.
enum class Mask { None, Key, OwnAlpha };

// One picture of the landscape. Its position is its place in the world; the screen shows the
// same place until the view scrolls. Within one depth, the larger group is drawn first.
struct Piece {
  const char* picture;  // below Pictures/ beside the program
  int z;
  int group;
  int x;
  int y;
  Mask mask;
};

std::vector<Piece> Landscape() {
  std::vector<Piece> pieces{{"parallax/sky.png", 480, 480, 0, 0, Mask::None}};
  // z 360, a quarter of the view's movement: 960 pixels repeat.
  const char* mountains[] = {"parallax/mountains_0.png", "parallax/mountains_1.png",
                             "parallax/mountains_2.png"};
  for (int i = 0; i < 3; ++i) pieces.push_back({mountains[i], 360, 480, 320 * i, 230, Mask::Key});
  // z 300, three eighths: 1440 pixels.
  pieces.push_back({"parallax/cloud_0.png", 300, 480, 60, 60, Mask::OwnAlpha});
  pieces.push_back({"parallax/cloud_1.png", 300, 480, 420, 110, Mask::OwnAlpha});
  pieces.push_back({"parallax/cloud_0.png", 300, 480, 800, 40, Mask::OwnAlpha});
  pieces.push_back({"parallax/cloud_1.png", 300, 480, 1150, 90, Mask::OwnAlpha});
  // z 240, half: 1920 pixels.
  const char* hills[] = {"parallax/hills_0.png", "parallax/hills_1.png", "parallax/hills_2.png"};
  for (int i = 0; i < 3; ++i) pieces.push_back({hills[i], 240, 480, 640 * i, 330, Mask::Key});
  // z 0, the whole movement: 3840 pixels of ground, and trees on it (a smaller group: drawn later).
  for (int i = 0; i < 6; ++i) pieces.push_back({"parallax/ground.png", 0, 480, 640 * i, 420, Mask::Key});
  const int trees[] = {200, 900, 1500, 2300, 2900, 3500};
  for (int i = 0; i < 6; ++i) {
    const char* tree = i % 2 ? "parallax/tree_1.png" : "parallax/tree_0.png";
    pieces.push_back({tree, 0, 100, trees[i], 270, Mask::Key});
  }
  return pieces;
}

class Parallax : public MvVantorApp {
 public:
  Parallax() : MvVantorApp("Parallax") {}

  int Init() override {
    VANTOR::SetDispMode(VANTOR::DISPLAY_640x480x32);
    if (!MvVantorApp::Init()) return 0;
    if (!BuildLandscape()) {
      Uninit();
      return 0;
    }
    VANTOR::SetWrap(kWrapWidth, 0xFFFFFFFF);
    // Endless sideways; downwards from the horizon to kLookDown below it.
    VANTOR::SetScrollLimits(CRect(INT_MIN, 0, INT_MAX, VANTOR::ScrYRes() + kLookDown));
    return 1;
  }

  int Execute() override {
    const int code = MvVantorApp::Execute();
    const CPoint world = VANTOR::GetWorldPos();
    std::printf("vantor_parallax: stopped after %lu frames, world at %d,%d\n", frames_, world.x,
                world.y);
    return code;
  }

  // The overlays go before the kernel that holds their pixels.
  void Uninit() override {
    overlays_.clear();
    MvVantorApp::Uninit();
  }

  bool DefaultWindowed() override { return true; }

  void OnFrame() override {
    ++frames_;
    if (drifting_) VANTOR::Scroll(-kDrift, 0);  // the picture moves left: the view moves right
    VANTOR::SpriteFlip();
  }

  // The kernel rebuilt the surfaces (Alt-Enter, or a full-screen game coming back): the screen must
  // be drawn whole again.
  void OnRestore(bool) override { VANTOR::ForceRedrawAll(); }

  // A positive amount moves the picture right or down, which is looking left or up.
  void OnKey(unsigned int key, int) override {
    switch (key) {
      case VANTOR::VirtualKey(VK_LEFT): VANTOR::Scroll(kStep, 0); break;
      case VANTOR::VirtualKey(VK_RIGHT): VANTOR::Scroll(-kStep, 0); break;
      case VANTOR::VirtualKey(VK_UP): VANTOR::Scroll(0, kStep); break;
      case VANTOR::VirtualKey(VK_DOWN): VANTOR::Scroll(0, -kStep); break;
      case 'p':
      case 'P': drifting_ = !drifting_; break;
      case 'q':
      case 'Q':
      case kEscape: VANTOR::Stop(); break;
      default: break;
    }
  }

 private:
  bool BuildLandscape() {
    for (const Piece& piece : Landscape()) {
      auto overlay = std::make_unique<MvOverlay>(piece.group);
      overlay->Init(piece.picture, piece.mask == Mask::OwnAlpha, piece.mask == Mask::Key);
      if (overlay->GetWidth() == 0) {
        std::fprintf(stderr, "vantor_parallax: cannot read the picture %s\n",
                     GraphicsFilename(piece.picture).c_str());
        return false;
      }
      overlay->SetZPos(piece.z);
      overlay->SetWorldPos(piece.x, piece.y);
      overlay->RegisterThis();
      overlays_.push_back(std::move(overlay));
    }
    return true;
  }

  unsigned long frames_ = 0;
  std::vector<std::unique_ptr<MvOverlay>> overlays_;
  bool drifting_ = true;
};

Parallax theGame;

}  // namespace
