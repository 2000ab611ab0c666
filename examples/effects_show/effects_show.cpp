// Effects show: the five procedural effects over a scene. Lightning crosses the sky, a sine wave
// runs over the sea, a Lissajous figure turns in its frame, a dial hand swings towards a new
// target every few seconds, and a progress bar fills and starts again. A slider above the bar
// brings the next or the previous of three items into its window at a click. The scene is one
// overlay painted by the game itself, on the deepest layer; each effect is a transparent overlay
// in front of it. Escape or the close box ends the show.
#include <cstdio>
#include <memory>

#include "vantor/vantor.h"

namespace {

// Colours cross every engine interface as 0x00BBGGRR: red in the low byte.
constexpr unsigned long kSky = 0x5A2814;
constexpr unsigned long kSea = 0x804010;
constexpr unsigned long kLand = 0x204830;
constexpr unsigned long kPanel = 0x303030;
constexpr unsigned int kEscape = 0x1B;

// The slider's pictures (make_pictures.py): a 120 x 50 body with its click areas at the sides and
// a 40 x 40 window in the middle.
constexpr MvSlider::LAYOUT kSliderLayout{{0, 0, 30, 50}, {90, 0, 120, 50}, {40, 5, 80, 45}};
constexpr unsigned long kSlideMs = 300;

// The scene behind the effects, painted by hand, and painted again whenever the screen is rebuilt
// (a switch between window and full screen, or back from another program).
class Scene : public MvOverlay {
 public:
  void Build() {
    Init(640, 480, true);
    Paint();
    SetZPos(480);  // the deepest layer: drawn first
    RegisterThis();
  }
  void OnRestore(bool modeSwitch) override {
    Paint();
    MvOverlay::OnRestore(modeSwitch);
  }

 private:
  void Paint() {
    DrawRect(RECT{0, 0, 640, 200}, kSky, kSky);
    DrawRect(RECT{0, 200, 640, 330}, kSea, kSea);
    DrawRect(RECT{0, 330, 640, 480}, kLand, kLand);
    DrawRect(RECT{20, 350, 180, 470}, kPanel, kPanel);  // the figure's frame
    DrawRect(RECT{200, 350, 360, 470}, kPanel, kPanel);  // the dial
    DrawRect(RECT{380, 400, 620, 440}, kPanel, kPanel);  // the bar's groove
  }
};

class EffectsShow : public MvVantorApp {
 public:
  EffectsShow() : MvVantorApp("Effects Show") {}

  int Init() override {
    VANTOR::SetDispMode(VANTOR::DISPLAY_640x480x32);
    if (!MvVantorApp::Init()) return 0;
    scene_.Build();

    lightning_.Init(600, 180, 0xFFF0F0, 0x500000);
    lightning_.SetFramesPerSecond(25);
    lightning_.SetScreenPos(20, 10);
    lightning_.RegisterThis();

    wave_.SetOneSideThickness(4);
    wave_.Init(600, 110, 0xFFFFFF, 0xC06020);
    wave_.SetVerticalMargin(10);
    wave_.SetNoise(2);
    wave_.SetSpeed(3);
    wave_.SetFramesPerSecond(25);
    wave_.SetScreenPos(20, 210);
    wave_.RegisterThis();

    figure_.Init(150, 110, 0x40FFFF);
    figure_.SetPhaseMultiplier(3, 2);
    figure_.SetPhaseDrift(1, 2);
    figure_.SetFramesPerSecond(20);
    figure_.SetScreenPos(25, 355);
    figure_.RegisterThis();

    hand_.Init(110, 110);
    hand_.SetColor(0x2020FF, 0x000040);
    hand_.SetThickness(3);
    hand_.SetLength(50);
    hand_.SetNoise(1);
    hand_.SetScreenPos(280, 410);  // the hub
    hand_.RegisterThis();

    bar_.Init(220, 20);
    bar_.SetParams(20, 0x30E030, 0xFF00FF);
    bar_.SetScreenPos(390, 410);
    bar_.RegisterThis();

    slider_ = std::make_unique<MvSlider>();  // registered as it is made: in front of the scene
    slider_->Init("effects_show\\slider_back.png", "effects_show\\slider_items.png", 3, kSliderLayout,
                  kSlideMs);
    slider_->SetScreenPos(440, 344);
    return 1;
  }

  int Execute() override {
    const int code = MvVantorApp::Execute();
    std::printf("vantor_effects_show: stopped after %lu frames\n", frames_);
    return code;
  }

  // A window until the player asks for the full screen (Alt-Enter).
  bool DefaultWindowed() override { return true; }

  // The dial swings to a new target every 100 frames; the bar gains a percent every 2 frames.
  void OnFrame() override {
    if (frames_ % 100 == 0) {
      static const int targets[] = {150, 30, 90, 300};
      hand_.RotateAnimated(targets[(frames_ / 100) % 4], 2, 1, 0);
    }
    if (frames_ % 2 == 0) bar_.SetPercentage((bar_.Percentage() + 1) % 101);
    VANTOR::SpriteFlip();  // the draw pass, the flip
    ++frames_;
  }

  void OnKey(unsigned int key, int) override {
    if (key == kEscape) VANTOR::Stop();
  }

  void OnLeftClick(const CPoint& point) override {
    if (slider_) slider_->OnLeftClick(point);
  }

 private:
  unsigned long frames_ = 0;
  Scene scene_;
  MvLightning lightning_;
  MvSinWave wave_;
  MvLissajous figure_;
  MvDialHand hand_;
  MvProgressBar bar_;
  std::unique_ptr<MvSlider> slider_;
};

// The game's one application object; the engine's main() finds and runs it.
EffectsShow theGame;

}  // namespace
