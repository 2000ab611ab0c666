// However a full-screen game ends (Stop, an exception out of a frame or out of a window's
// handler, an abort during start-up), the desktop gets its own display mode back and the engine
// and every backend surface are released.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "main_window_fixture.h"

namespace {

enum class Way { Stop, ThrowInFrame, ThrowInKey };

struct WayCase {
  const char* name;
  Way way;
  int exitCode;
  bool ownAbortReport = false;  // the game's OnAbort writes its report without the base class's
};

// A game that reports an abort its own way.
class OwnReportGame : public TestGame {
 public:
  void OnAbort(MvString& report) override { report += "see the game's log\n"; }
};

class WayOutTest : public MainWindowTest, public ::testing::WithParamInterface<WayCase> {};

TEST_P(WayOutTest, TheDesktopGetsItsModeBack) {
  const WayCase& c = GetParam();
  const DEVMODEA desktop = vt::test::ShownMode();
  if (c.ownAbortReport) {
    game.reset();
    game = std::make_unique<OwnReportGame>();
  }
  // As the program's entry runs it: InitInstance, Run, ExitInstance, each guarded.
  ASSERT_TRUE(game->InitInstance());
  ASSERT_NE(vt::test::ShownMode().dmPelsWidth, desktop.dmPelsWidth) << "the game did not take the screen over";
  MvSurface sprite;
  ASSERT_TRUE(sprite.Create(8, 8));
  game->onFrame = [&c](TestGame& g) {
    if (g.frames != 3) return;
    if (c.way == Way::Stop) VANTOR::Stop();
    if (c.way == Way::ThrowInFrame) throw std::runtime_error("the frame failed");
    if (c.way == Way::ThrowInKey) vt::headless::TypeText("k");
  };
  game->onHook = [](TestGame&, const std::string& hook) {
    if (hook.rfind("OnKey", 0) == 0) throw "the key failed";
  };
  game->Run();
  EXPECT_EQ(game->ExitInstance(), c.exitCode);

  const DEVMODEA after = vt::test::ShownMode();
  EXPECT_EQ(after.dmPelsWidth, desktop.dmPelsWidth);
  EXPECT_EQ(after.dmPelsHeight, desktop.dmPelsHeight);
  EXPECT_EQ(after.dmBitsPerPel, desktop.dmBitsPerPel);
  EXPECT_EQ(VANTOR::Kernel().pEngine, nullptr);
  EXPECT_EQ(sprite.Backend(), nullptr);
  EXPECT_FALSE(VANTOR::Initialized());
}

INSTANTIATE_TEST_SUITE_P(Ways, WayOutTest,
                         ::testing::Values(WayCase{"Stop", Way::Stop, 0},
                                           WayCase{"ExceptionInAFrame", Way::ThrowInFrame, 1},
                                           WayCase{"ExceptionInAKeyHandler", Way::ThrowInKey, 1},
                                           WayCase{"ExceptionWithTheGamesOwnReport", Way::ThrowInFrame, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
