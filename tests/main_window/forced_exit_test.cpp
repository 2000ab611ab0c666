// The forced exit: a main loop still running 10 s after Stop ends the process, leaving the two
// closing lines in the trace (written per entry, so they outlive the process).
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "main_window_fixture.h"

namespace {

constexpr char kEndLine[] = "---------------------------------------------------------------";
constexpr char kFeederClass[] = "VantorTestFeeder";
constexpr UINT kFeed = WM_APP + 1;

// A helper window of the game's that keeps one message always queued, each taking a millisecond
// of work: the quit message, which comes only once the queue is empty, never arrives.
LRESULT FeederProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kFeed) return DefWindowProcA(hwnd, message, wParam, lParam);
  Sleep(1);
  PostMessageA(hwnd, kFeed, 0, 0);
  return 0;
}

HWND MakeFeeder() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = FeederProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = kFeederClass;
  RegisterClassA(&wc);
  return CreateWindowExA(0, kFeederClass, "feeder", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
}

// The milliseconds an entry's line gives since the entry before it ("%8d-text").
long EntryDelay(const std::string& trace, const std::string& text) {
  const auto at = trace.find(text);
  if (at == std::string::npos || at < 9) return -1;
  return std::strtol(trace.substr(at - 9, 8).c_str(), nullptr, 10);
}

class ForcedExitTest : public MainWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ForcedExitTest, LoopStillFedTenSecondsAfterStopEndsTheProcess) {
  EXPECT_EXIT(
      {
        StartGame(GetParam());
        const HWND feeder = MakeFeeder();
        game->onFrame = [feeder](TestGame& g) {
          if (g.frames != 3) return;
          PostMessageA(feeder, kFeed, 0, 0);
          VANTOR::Stop();
        };
        game->Execute();
        std::exit(0);  // not reached: the loop never sees its quit message
      },
      ::testing::ExitedWithCode(1), "");
  const std::string trace = Trace();
  const auto forced = trace.find("forced exit after 10 seconds");
  ASSERT_NE(forced, std::string::npos) << trace;
  EXPECT_NE(trace.find(std::string("forced exit after 10 seconds") + "       0-" + kEndLine, forced),
            std::string::npos)
      << trace;
  EXPECT_EQ(TraceCount("exited normally"), 0);
  // A full-screen game gives the desktop its mode back before it goes.
  const bool gaveModeBack =
      trace.find("-Restoring display mode\n       0-forced exit after 10 seconds") != std::string::npos;
  EXPECT_EQ(gaveModeBack, !GetParam()) << trace;
  // Stop left no entry of its own; 10 s passed since the last one before it, and not much more.
  const long delay =
      EntryDelay(trace, gaveModeBack ? "Restoring display mode\n       0-forced" : "forced exit after 10 seconds");
  EXPECT_GE(delay, 10000);
  EXPECT_LE(delay, 10100);
}

INSTANTIATE_TEST_SUITE_P(Forms, ForcedExitTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Windowed" : "FullScreen"; });

}  // namespace
