// The first sprite: a square that flies across a window by itself. Escape or the close box ends it.
#include <memory>

#include "vantor/vantor.h"

// A square the game paints; it paints itself again whenever its pixels were rebuilt (Alt-Enter).
class Square : public MvSprite {
 public:
  Square() { Init(32, 32); Paint(); }
  void OnRestore(bool) override { Paint(); }
 private:
  void Paint() { Fill(0x00FFFF, 0x0080FF); }  // colours are 0x00BBGGRR: yellow, an orange rim
};

class FirstSprite : public MvVantorApp {
 public:
  FirstSprite() : MvVantorApp("First Sprite") {}
  bool DefaultWindowed() override { return true; }
  int Init() override {
    VANTOR::SetDispMode(VANTOR::DISPLAY_640x480x32);
    if (!MvVantorApp::Init()) return 0;  // the kernel is up and has measured the frame rate
    square_ = std::make_unique<Square>();
    square_->SetScreenPos(0, 224);
    square_->SetVelocity(100, 0);  // pixels per second, to the right
    return 1;
  }
  void Uninit() override { square_.reset(); MvVantorApp::Uninit(); }  // the sprite before the kernel
  void OnKey(unsigned int key, int) override { if (key == 0x1B) VANTOR::Stop(); }
 private:
  std::unique_ptr<Square> square_;
} theGame;
