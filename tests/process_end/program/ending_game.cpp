// A small full-screen game for the process tests. It plays frames until its main loop ends; from
// its third frame on it has said "running" and the screen's mode on standard output; its Uninit stores a setting; and
// once the program has ended it reports the desktop's mode before and after the game.
#include <cstdio>

#include "vantor/cwinapp.h"
#include "vantor/vantor.h"

namespace {

DEVMODEA Shown() {
  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode);
  return mode;
}

class EndingGame : public MvVantorApp {
 public:
  EndingGame() : MvVantorApp("Ending Game") {}

  int Init() override {
    VANTOR::SetDispMode(VANTOR::DISPLAY_640x480x16);
    return MvVantorApp::Init();
  }

  void OnFrame() override {
    MvVantorApp::OnFrame();
    if (++frames_ == 3) {
      const DEVMODEA mode = Shown();
      std::printf("running at %ux%ux%u\n", unsigned(mode.dmPelsWidth), unsigned(mode.dmPelsHeight),
                  unsigned(mode.dmBitsPerPel));
      std::fflush(stdout);
    }
  }

  void Uninit() override {
    Put("Ended", 1ul);
    MvVantorApp::Uninit();
  }

 private:
  unsigned long frames_ = 0;
};

EndingGame theGame;

}  // namespace

int main(int argc, char** argv) {
  const DEVMODEA before = Shown();
  const int code = vt::fw::RunApplication(argc, argv);
  const DEVMODEA after = Shown();
  std::printf("desktop %ux%ux%u, was %ux%ux%u\n", unsigned(after.dmPelsWidth), unsigned(after.dmPelsHeight),
              unsigned(after.dmBitsPerPel),
              unsigned(before.dmPelsWidth), unsigned(before.dmPelsHeight), unsigned(before.dmBitsPerPel));
  return code;
}
