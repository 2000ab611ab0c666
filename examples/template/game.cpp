// The template game: the smallest whole game, to copy and grow into your own.
//
// A game is one global object of a class derived from MvVantorApp; the engine's main() runs its
// Init (the kernel starts), Execute (the main loop calls OnFrame, one frame at a time) and Uninit.
// Input arrives through the On... hooks (vantor/vantor_app.h). This one draws a square that the
// arrow keys move; Escape or the close box ends it.
#include <cstdio>

#include "vantor/vantor.h"

namespace {

// Colours cross every engine interface as 0x00BBGGRR: red in the low byte.
constexpr unsigned long kBackground = 0x402010;  // dark blue
constexpr unsigned long kSquareColour = 0x00FFFF;  // yellow
constexpr int kSquareSize = 48;
constexpr int kStep = 16;  // pixels per arrow key press
constexpr unsigned int kEscape = 0x1B;

class TemplateGame : public MvVantorApp {
 public:
  TemplateGame() : MvVantorApp("Template Game") {}

  int Init() override {
    VANTOR::SetDispMode(VANTOR::DISPLAY_640x480x32);
    if (!MvVantorApp::Init()) return 0;
    // The kernel knows the screen only now.
    x_ = (VANTOR::ScrXRes() - kSquareSize) / 2;
    y_ = (VANTOR::ScrYRes() - kSquareSize) / 2;
    return 1;
  }

  int Execute() override {
    const int code = MvVantorApp::Execute();
    std::printf("vantor_template: stopped after %lu frames\n", frames_);
    return code;
  }

  // A window until the player asks for the full screen (Alt-Enter).
  bool DefaultWindowed() override { return true; }

  // The whole picture is drawn again each frame, then shown.
  void OnFrame() override {
    MvSurface& back = VANTOR::BackBuffer();
    back.Fill(kBackground, kBackground);
    const RECT square{x_, y_, x_ + kSquareSize, y_ + kSquareSize};
    back.DrawRect(square, kSquareColour, kSquareColour);
    VANTOR::Flip();
    ++frames_;
  }

  void OnKey(unsigned int key, int) override {
    switch (key) {
      case VANTOR::VirtualKey(VK_LEFT): x_ -= kStep; break;
      case VANTOR::VirtualKey(VK_RIGHT): x_ += kStep; break;
      case VANTOR::VirtualKey(VK_UP): y_ -= kStep; break;
      case VANTOR::VirtualKey(VK_DOWN): y_ += kStep; break;
      case kEscape: VANTOR::Stop(); break;
      default: break;
    }
  }

 private:
  unsigned long frames_ = 0;
  int x_ = 0;  // the square's top-left corner
  int y_ = 0;
};

// The game's one application object; the engine's main() finds and runs it.
TemplateGame theGame;

}  // namespace
