// Sprite catch: gems fall over a landscape that scrolls past, and a cart catches them.
//
// It shows how a game
//   - makes sprites (MvSprite): tiled overlays that move by themselves, by a velocity in pixels per
//     second (the gems) or along a line to a point (MoveToV, the cart), and animate through their
//     tile sheet like any MvTiledOverlay; many sprites share one sheet (Init(sheet, false));
//   - lets them hear collisions: RegisterCollision("gem", "cart") and ("gem", "ground") make the
//     gems hear of the cart and of the ground pieces on their own z position, once per frame,
//     through OnCollisionWithType. Pairs are registered before any overlay gets its type, since a
//     sprite collects the overlays it may hit as types are given out;
//   - ends a sprite from its own collision hook with DeleteMe, never delete: the gem is on screen,
//     and the frame cycle destroys it after it has put back the background under it;
//   - mixes sprites with a scrolling, wrapping world (VANTOR::Scroll, VANTOR::SetWrap): the gems
//     live in the world and drift with it, the cart keeps its place on the screen
//     (EnableScrolling(false)). The sprites save and restore what lies under them, so the
//     landscape is not drawn again while it stands still.
//
// The view drifts right by itself. The left and right arrow keys roll the cart, 'p' stops and
// starts the drift, Escape or 'q' ends the game.
//
// Run it:   build/release/bin/vantor_sprite_catch
// Without a display a recorded session replays it (VANTOR_REPLAY, see docs/platform.md).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include "vantor/vantor.h"

namespace {

constexpr unsigned int kEscape = 0x1B;

// The landscape: the sky stands still (z 480), the hills move half as fast as the view (z 240) and
// the ground with it (z 0). The world repeats after kWrapWidth pixels, the hills after half that:
// two hill pieces and four ground pieces fill those widths exactly.
constexpr char kSky[] = "sprite_catch/sky.png";
constexpr char kHills[] = "sprite_catch/hills.png";
constexpr char kGround[] = "sprite_catch/ground.png";
constexpr unsigned int kWrapWidth = 2560;
constexpr int kPieceWidth = 640;
constexpr int kHillsY = 300;
constexpr int kGroundY = 400;
constexpr int kDrift = 1;  // pixels per frame; the hills move half of it, a pixel every other frame

// The sheets: the cart's 4 x 4 tiles (the wheels' turn across, the load down), the gems' 8 x 3 (the
// gem's turn across, its colour down).
constexpr char kCartSheet[] = "sprite_catch/cart.png";
constexpr int kWheelTurns = 4;
constexpr int kLoads = 4;
constexpr char kGemSheet[] = "sprite_catch/gem.png";
constexpr int kGemTurns = 8;
constexpr int kGemColours = 3;
constexpr const char* kColourNames[kGemColours] = {"red", "green", "blue"};

// The sprites are all in the front layer, where the ground is; what is drawn within a layer goes
// by group, the larger first: the ground (480), then the cart, then the gems in front of it.
constexpr int kCartGroup = 2;
constexpr int kGemGroup = 1;
constexpr char kCartType[] = "cart";
constexpr char kGemType[] = "gem";
constexpr char kGroundType[] = "ground";

constexpr int kCartY = 344;       // its wheels on the grass
constexpr int kCartStep = 96;     // pixels per arrow key press
constexpr int kCartSpeed = 480;   // pixels per second
constexpr int kSpawnEvery = 30;   // frames
constexpr int kMostGems = 8;
constexpr int kGemSpeeds[] = {100, 125, 150};  // falling, pixels per second
constexpr unsigned int kGemTurnMs = 70;
constexpr unsigned int kWheelTurnMs = 50;
constexpr std::uint32_t kSeed = 20240611;  // the same gems in every run

class SpriteCatch;

// The player's cart. It stays where it is on the screen while the world scrolls, rolls to a point
// when told to, and turns its wheels only while it rolls.
class Cart : public MvSprite {
 public:
  Cart() : MvSprite(kCartGroup) {}

  void Roll(int steps) {
    target_ = std::clamp(target_ + steps * kCartStep, 0, VANTOR::ScrXRes() - GetWidth());
    MoveToV(target_, kCartY, kCartSpeed);
    StartAnimation(false, false);
  }

  // The load row of the sheet shows how many gems it carries (the last row: that many or more).
  void Carry(int gems) {
    const unsigned row = static_cast<unsigned>(std::min(gems, kLoads - 1));
    const unsigned turn = currentImage % kWheelTurns;
    SetAnimationRange(row * kWheelTurns, row * kWheelTurns + kWheelTurns - 1);
    SetAnimationFrame(static_cast<int>(turn) + 1);  // the wheels turn on from where they stand
    SetCurrentImage(row * kWheelTurns + turn);
  }

  void Place(int x) {
    target_ = x;
    SetScreenPos(x, kCartY);
  }

  void OnTrajectoryEnd() override { StopAnimation(); }

 private:
  int target_ = 0;
};

// A falling gem. It ends itself when it hits the cart or the ground.
class Gem : public MvSprite {
 public:
  Gem(SpriteCatch& game, int number, int colour) : MvSprite(kGemGroup), game_(game), number_(number), colour_(colour) {}

  int Number() const { return number_; }
  const char* ColourName() const { return kColourNames[colour_]; }

  // The hooks run after the frame was shown, once per type hit; a gem that hits the cart and the
  // ground in one frame counts once.
  void OnCollisionWithType(CString type, COLLISION_INFO&) override;

 private:
  SpriteCatch& game_;
  int number_;
  int colour_;
  bool ended_ = false;
};

class SpriteCatch : public MvVantorApp {
 public:
  SpriteCatch() : MvVantorApp("Sprite Catch") {}

  int Init() override {
    VANTOR::SetDispMode(VANTOR::DISPLAY_640x480x32);
    if (!MvVantorApp::Init()) return 0;
    // Before any overlay has its type: each sprite collects what it may hit as types are given.
    MvSprite::RegisterCollision(kGemType, kCartType);
    MvSprite::RegisterCollision(kGemType, kGroundType);
    if (!Load()) {
      Uninit();
      return 0;
    }
    VANTOR::SetWrap(kWrapWidth, 0xFFFFFFFF);
    return 1;
  }

  int Execute() override {
    const int code = MvVantorApp::Execute();
    const CPoint world = VANTOR::GetWorldPos();
    std::printf("vantor_sprite_catch: stopped after %lu frames, world at %d,%d: %d caught, %d fell, %zu falling\n",
                frames_, world.x, world.y, caught_, fell_, gems_.size());
    return code;
  }

  // The sprites and overlays go before the kernel that holds their pixels. No frame is drawn any
  // more, so nothing needs putting back: the gems still in play are deleted outright. Those that
  // DeleteMe ended are the frame cycle's (the kernel ends them as it shuts down).
  void Uninit() override {
    for (Gem* gem : gems_) delete gem;
    gems_.clear();
    cart_.reset();
    gemSheet_.reset();
    landscape_.clear();
    MvVantorApp::Uninit();
  }

  bool DefaultWindowed() override { return true; }

  void OnFrame() override {
    ++frames_;
    if (drifting_) VANTOR::Scroll(-kDrift, 0);  // the picture moves left: the view moves right
    if (++frame_ % kSpawnEvery == 0 && static_cast<int>(gems_.size()) < kMostGems) Drop();
    VANTOR::SpriteFlip();
  }

  // The kernel rebuilt the surfaces (Alt-Enter, or a full-screen game coming back): the screen must
  // be drawn whole again. The gems share a sheet and are not told of the rebuild themselves.
  void OnRestore(bool) override { VANTOR::ForceRedrawAll(); }

  void OnKey(unsigned int key, int) override {
    switch (key) {
      case VANTOR::VirtualKey(VK_LEFT): cart_->Roll(-1); break;
      case VANTOR::VirtualKey(VK_RIGHT): cart_->Roll(1); break;
      case 'p':
      case 'P': drifting_ = !drifting_; break;
      case 'q':
      case 'Q':
      case kEscape: VANTOR::Stop(); break;
      default: break;
    }
  }

  // A gem's fall is over; the gem ends itself.
  void Landed(Gem& gem, bool inCart) {
    gems_.erase(std::find(gems_.begin(), gems_.end(), &gem));
    if (inCart) {
      cart_->Carry(++caught_);
      std::printf("vantor_sprite_catch: caught gem %d (%s) at %d,%d\n", gem.Number(), gem.ColourName(),
                  gem.ScreenX(), gem.ScreenY());
    } else {
      ++fell_;
      std::printf("vantor_sprite_catch: gem %d (%s) fell to the ground at %d,%d\n", gem.Number(),
                  gem.ColourName(), gem.ScreenX(), gem.ScreenY());
    }
  }

 private:
  bool Load() {
    if (!AddPiece(kSky, 480, 0, 0, false)) return false;
    for (int i = 0; i < 2; ++i) {
      if (!AddPiece(kHills, 240, kPieceWidth * i, kHillsY, false)) return false;
    }
    for (int i = 0; i < 4; ++i) {
      if (!AddPiece(kGround, 0, kPieceWidth * i, kGroundY, true)) return false;
    }

    cart_ = std::make_unique<Cart>();
    cart_->Init(kCartSheet, true, kWheelTurns, kLoads, kWheelTurns * kLoads);
    if (!Loaded(*cart_, kCartSheet)) return false;
    cart_->EnableScrolling(false);  // its position is a screen position from now on
    cart_->Place((VANTOR::ScrXRes() - cart_->GetWidth()) / 2);
    cart_->SetAnimationDelay(kWheelTurnMs);
    cart_->Carry(0);
    cart_->SetType(kCartType);

    // The gems' sheet: loaded once, never shown itself; every gem shares it.
    gemSheet_ = std::make_unique<MvTiledOverlay>();
    gemSheet_->Init(kGemSheet, true, kGemTurns, kGemColours, kGemTurns * kGemColours);
    return Loaded(*gemSheet_, kGemSheet);
  }

  // One piece of the landscape at its place in the world; the ground's pieces have a type, so the
  // gems can hit them.
  bool AddPiece(const char* picture, int z, int x, int y, bool ground) {
    auto piece = std::make_unique<MvOverlay>();
    piece->Init(picture, false, z != 480);  // all but the sky are keyed on their pixel (0, 0)
    if (!Loaded(*piece, picture)) return false;
    piece->SetZPos(z);
    piece->SetWorldPos(x, y);
    if (ground) piece->SetType(kGroundType);
    piece->RegisterThis();
    landscape_.push_back(std::move(piece));
    return true;
  }

  // A picture that cannot be read gives a 0 x 0 overlay.
  bool Loaded(const MvOverlay& overlay, const char* file) {
    if (overlay.GetWidth() > 0) return true;
    std::fprintf(stderr, "vantor_sprite_catch: cannot read the picture %s\n", GraphicsFilename(file).c_str());
    return false;
  }

  // A new gem just above the screen, somewhere across it, of a random colour, turn and speed.
  void Drop() {
    const int colour = static_cast<int>(rng_() % kGemColours);
    auto* gem = new Gem(*this, ++dropped_, colour);
    gem->Init(*gemSheet_, false);
    gem->SetAnimationRange(colour * kGemTurns, colour * kGemTurns + kGemTurns - 1);
    gem->SetAnimationDelay(kGemTurnMs);
    gem->StartAnimation(false, false);
    gem->SetAnimationFrame(static_cast<int>(rng_() % kGemTurns));
    const int x = static_cast<int>(rng_() % static_cast<std::uint32_t>(VANTOR::ScrXRes() - gem->GetWidth() + 1));
    gem->SetScreenPos(x, -gem->GetHeight());
    gem->SetVelocity(0, kGemSpeeds[rng_() % std::size(kGemSpeeds)]);
    gem->SetType(kGemType);  // from now on it hears of the cart and the ground
    gems_.push_back(gem);
  }

  unsigned long frames_ = 0;
  std::vector<std::unique_ptr<MvOverlay>> landscape_;
  std::unique_ptr<MvTiledOverlay> gemSheet_;
  std::unique_ptr<Cart> cart_;
  std::vector<Gem*> gems_;  // the gems in play; an ended gem belongs to the frame cycle
  std::mt19937 rng_{kSeed};
  unsigned long frame_ = 0;
  int dropped_ = 0;
  int caught_ = 0;
  int fell_ = 0;
  bool drifting_ = true;
};

void Gem::OnCollisionWithType(CString type, COLLISION_INFO&) {
  if (ended_) return;
  ended_ = true;
  game_.Landed(*this, type == kCartType);
  DeleteMe();
}

SpriteCatch theGame;

}  // namespace
