// First game: the smallest whole game on the Vantor kernel, and the place to start reading.
//
// It shows how a game
//   - is one global object of a class derived from MvVantorApp (the framework's main() runs it:
//     Init starts the kernel, Execute runs the main loop, Uninit stops the kernel);
//   - draws its own frames: OnFrame fills the back buffer, draws on it and calls VANTOR::Flip();
//   - hears the player: OnKey (arrow keys move the square, 'c' changes its colour, 'e' shows an
//     error box, Escape or 'q' ends the game) and OnLeftClick (the square jumps to the click);
//   - survives a change of form: Alt-Enter switches between window and full screen (the kernel
//     does it), and the game repaints in OnRestore once the kernel has rebuilt its surfaces;
//   - keeps a setting in the registry (the square's colour, in VANTOR_REGISTRY_DIR's hives);
//   - ends through VANTOR::Stop() or the window's close box.
//
// Run it:   bash scripts/run.sh            (builds it; a window where a display exists)
//           build/release/bin/vantor_first_game
// Without a display nobody is there to play it: a recorded session replays it instead
// (VANTOR_REPLAY, see docs/platform.md), as scripts/run.sh does.
#include <cstdio>

#include "vantor/vantor.h"

namespace {

// Colours cross every engine interface as 0x00BBGGRR: red in the low byte.
constexpr unsigned long kBackground = 0x402010;  // dark blue
constexpr unsigned long kBorder = 0x808080;      // grey
constexpr unsigned long kSquareColours[] = {
    0x0080FF,  // orange
    0x00FF00,  // green
    0x00FFFF,  // yellow
    0xFF00FF,  // magenta
};
constexpr unsigned long kColourCount = sizeof kSquareColours / sizeof kSquareColours[0];

constexpr int kSquareSize = 48;
constexpr int kStep = 16;  // pixels per arrow key press
constexpr int kBorderWidth = 4;

constexpr unsigned int kEscape = 0x1B;

class FirstGame : public MvVantorApp {
 public:
  FirstGame() : MvVantorApp("First Game") {}

  // Before the kernel starts: choose the screen, read the settings.
  int Init() override {
    VANTOR::SetDispMode(VANTOR::DISPLAY_640x480x32);
    unsigned long colour = 0;
    GetPut("SquareColour", colour, 0);
    colour_ = colour < kColourCount ? colour : 0;  // a damaged setting gets the default
    if (!MvVantorApp::Init()) return 0;
    // The kernel knows the screen only now.
    x_ = (VANTOR::ScrXRes() - kSquareSize) / 2;
    y_ = (VANTOR::ScrYRes() - kSquareSize) / 2;
    return 1;
  }

  int Execute() override {
    const int code = MvVantorApp::Execute();
    std::printf("vantor_first_game: stopped after %lu frames, square at %d,%d in colour %lu\n", frames_,
                x_ + kSquareSize / 2, y_ + kSquareSize / 2, colour_);
    return code;
  }

  // Until the player starts, a window is kinder than taking the whole screen over.
  bool DefaultWindowed() override { return true; }

  // One frame: the whole picture is drawn again each time, then shown.
  void OnFrame() override {
    ++frames_;
    Draw();
    VANTOR::Flip();
  }

  // The kernel rebuilt the surfaces (after Alt-Enter, or when a full-screen game comes back):
  // their pixels are gone, so the picture is drawn again at once.
  void OnRestore(bool modeSwitched) override {
    std::printf("vantor_first_game: surfaces rebuilt, now %s\n",
                modeSwitched ? (VANTOR::Windowed() ? "windowed" : "full screen") : "active again");
    Draw();
    VANTOR::Flip();
  }

  void OnKey(unsigned int key, int) override {
    switch (key) {
      case VANTOR::VirtualKey(VK_LEFT): MoveTo(x_ - kStep, y_); break;
      case VANTOR::VirtualKey(VK_RIGHT): MoveTo(x_ + kStep, y_); break;
      case VANTOR::VirtualKey(VK_UP): MoveTo(x_, y_ - kStep); break;
      case VANTOR::VirtualKey(VK_DOWN): MoveTo(x_, y_ + kStep); break;
      case 'c':
      case 'C': NextColour(); break;
      case 'e':
      case 'E': ShowErrorBox(); break;
      case 'q':
      case 'Q':
      case kEscape: VANTOR::Stop(); break;
      default: break;
    }
  }

  // The point is in the window's client coordinates, the same as the back buffer's.
  void OnLeftClick(const CPoint& point) override {
    MoveTo(point.x - kSquareSize / 2, point.y - kSquareSize / 2);
  }

 private:
  void Draw() {
    MvSurface& back = VANTOR::BackBuffer();
    const int width = VANTOR::ScrXRes();
    const int height = VANTOR::ScrYRes();
    back.Fill(kBorder, kBorder);
    const RECT inside{kBorderWidth, kBorderWidth, width - kBorderWidth, height - kBorderWidth};
    back.DrawRect(inside, kBackground, kBackground);
    const RECT square{x_, y_, x_ + kSquareSize, y_ + kSquareSize};
    back.DrawRect(square, kSquareColours[colour_], kSquareColours[colour_]);
  }

  // Keeps the whole square inside the border.
  void MoveTo(int x, int y) {
    const int right = VANTOR::ScrXRes() - kBorderWidth - kSquareSize;
    const int bottom = VANTOR::ScrYRes() - kBorderWidth - kSquareSize;
    x_ = x < kBorderWidth ? kBorderWidth : (x > right ? right : x);
    y_ = y < kBorderWidth ? kBorderWidth : (y > bottom ? bottom : y);
  }

  void NextColour() {
    colour_ = (colour_ + 1) % kColourCount;
    Put("SquareColour", colour_);  // the next start begins with this colour
  }

  // The box is modal: its own message loop runs until the player answers, and no frame is drawn
  // meanwhile.
  void ShowErrorBox() {
    VANTOR::ErrorMessage("This is VANTOR::ErrorMessage.\n\nPress Enter or click OK to go back to the game.");
    std::printf("vantor_first_game: the error box was answered\n");
  }

  unsigned long frames_ = 0;
  unsigned long colour_ = 0;
  int x_ = 0;  // the square's top-left corner
  int y_ = 0;
};

// The game's one application object; the framework's main() finds and runs it.
FirstGame theGame;

}  // namespace
