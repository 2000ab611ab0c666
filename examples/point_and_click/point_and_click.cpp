// Point and click: three pictures on a wall. The one under the mouse is framed; a click says which
// one it hit and brings that one to the front.
//
// It shows how a game
//   - gives overlays see-through parts in the three ways the engine knows: a key colour (the star,
//     keyed on its pixel (0, 0)), the picture's own alpha channel (the moon) and a separate mask
//     file whose brightness is the opacity (the ring, which has a hole in the middle);
//   - asks what is under a point, pixel by pixel: IntersectsCursor(true) for the mouse,
//     Intersects(point) for a click. A see-through pixel does not count, so a click through the
//     ring's hole or past the star's points reaches what lies behind;
//   - frames an overlay (Highlight) and reorders overlays (SetZPos): the draw pass paints only what
//     changed, so after such a change the game asks for one whole redraw (ForceRedrawAll).
//
// Move the mouse over the pictures and click them; Escape or 'q' ends the game.
//
// Run it:   build/release/bin/vantor_point_and_click
// Without a display a recorded session replays it (VANTOR_REPLAY, see docs/platform.md).
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <vector>

#include "vantor/vantor.h"

namespace {

constexpr unsigned long kFrameColour = 0xFFFFFF;  // white (colours are 0x00BBGGRR)
constexpr int kBackdropZ = 480;
constexpr int kFrontZ = 10;  // the front picture's depth; each one behind it 10 deeper
constexpr unsigned int kEscape = 0x1B;

// What of a picture is see-through: nothing, its key colour (that of its pixel (0, 0)), what its
// own alpha channel says, or what a mask file says.
enum class Mask { None, Key, OwnAlpha, File };

struct Picture {
  const char* name;
  const char* file;  // below Pictures/ beside the program
  Mask mask;
  const char* maskFile;  // Mask::File only
  int x;
  int y;
};

constexpr Picture kBackdrop{"backdrop", "point_and_click/backdrop.png", Mask::None, nullptr, 0, 0};
// Front to back at the start.
constexpr Picture kPictures[] = {
    {"moon", "point_and_click/moon.png", Mask::OwnAlpha, nullptr, 420, 90},
    {"star", "point_and_click/star.png", Mask::Key, nullptr, 200, 200},
    {"ring", "point_and_click/ring.png", Mask::File, "point_and_click/ring_mask.png", 70, 140},
};

class PointAndClick : public MvVantorApp {
 public:
  PointAndClick()
      : MvVantorApp("Point and Click") {}

  int Init() override {
    VANTOR::SetDispMode(VANTOR::DISPLAY_640x480x32);
    if (!MvVantorApp::Init()) return 0;
    if (!Load()) {
      Uninit();
      return 0;
    }
    return 1;
  }

  int Execute() override {
    const int code = MvVantorApp::Execute();
    std::printf("vantor_point_and_click: stopped after %lu frames, %s framed, %s in front\n",
                frames_, framed_ ? framed_->name : "nothing", order_.front()->name);
    return code;
  }

  // The overlays go before the kernel that holds their pixels.
  void Uninit() override {
    framed_ = nullptr;
    order_.clear();
    shown_.clear();
    backdrop_.reset();
    MvVantorApp::Uninit();
  }

  bool DefaultWindowed() override { return true; }

  void OnFrame() override {
    ++frames_;
    FrameWhatIsUnderTheMouse();
    VANTOR::SpriteFlip();
  }

  // The kernel rebuilt the surfaces (Alt-Enter, or a full-screen game coming back): the screen must
  // be drawn whole again.
  void OnRestore(bool) override { VANTOR::ForceRedrawAll(); }

  void OnKey(unsigned int key, int) override {
    if (key == 'q' || key == 'Q' || key == kEscape) VANTOR::Stop();
  }

  void OnLeftClick(const CPoint& point) override {
    Shown* hit = nullptr;
    for (Shown* shown : order_) {
      if (shown->overlay->Intersects(point)) {
        hit = shown;
        break;
      }
    }
    std::printf("vantor_point_and_click: clicked %s%s at %ld,%ld\n", hit ? "the " : "",
                hit ? hit->name : "nothing", static_cast<long>(point.x), static_cast<long>(point.y));
    if (hit) BringToFront(hit);
  }

 private:
  struct Shown {
    const char* name;
    std::unique_ptr<MvOverlay> overlay;
  };

  bool Load() {
    backdrop_ = std::make_unique<MvOverlay>();
    if (!LoadPicture(*backdrop_, kBackdrop, kBackdropZ)) return false;
    shown_.reserve(std::size(kPictures));  // order_ points into it
    for (const Picture& picture : kPictures) {
      shown_.push_back(Shown{picture.name, std::make_unique<MvOverlay>()});
      if (!LoadPicture(*shown_.back().overlay, picture, DepthOf(order_.size()))) return false;
      order_.push_back(&shown_.back());
    }
    return true;
  }

  // Loads the picture and shows it at depth z.
  bool LoadPicture(MvOverlay& overlay, const Picture& picture, int z) {
    if (picture.mask == Mask::File) {
      overlay.Init(picture.file, picture.maskFile, false);
    } else {
      overlay.Init(picture.file, picture.mask == Mask::OwnAlpha, picture.mask == Mask::Key);
    }
    if (overlay.GetWidth() == 0) {
      std::fprintf(stderr, "vantor_point_and_click: cannot read the picture %s\n",
                   GraphicsFilename(picture.file).c_str());
      return false;
    }
    overlay.SetScreenPos(picture.x, picture.y);
    overlay.SetZPos(z);
    overlay.RegisterThis();
    return true;
  }

  // The frame follows the mouse: on the frontmost picture with a solid pixel under it.
  void FrameWhatIsUnderTheMouse() {
    Shown* under = nullptr;
    for (Shown* shown : order_) {
      if (shown->overlay->IntersectsCursor(true)) {
        under = shown;
        break;
      }
    }
    if (under == framed_) return;
    if (framed_) framed_->overlay->Highlight(false, kFrameColour);
    if (under) under->overlay->Highlight(true, kFrameColour);
    framed_ = under;
    // The old frame lies on what is behind it: everything is drawn again.
    VANTOR::ForceRedrawAll();
  }

  void BringToFront(Shown* shown) {
    order_.erase(std::find(order_.begin(), order_.end(), shown));
    order_.insert(order_.begin(), shown);
    Restack();
    VANTOR::ForceRedrawAll();
  }

  // Depths follow the order: the front one at kFrontZ, each next one 10 deeper.
  static int DepthOf(std::size_t place) { return kFrontZ + 10 * static_cast<int>(place); }
  void Restack() {
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i]->overlay->SetZPos(DepthOf(i));
  }

  unsigned long frames_ = 0;
  std::unique_ptr<MvOverlay> backdrop_;
  std::vector<Shown> shown_;     // as loaded
  std::vector<Shown*> order_;    // front to back
  Shown* framed_ = nullptr;
};

PointAndClick theGame;

}  // namespace
