// A started game on the headless desktop, with the main loop's message handling at hand: tests
// script input, pump it through the main window and look at the hooks the game heard.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "vantor/headless.h"
#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"
#include "vantor/win32.h"

class MainWindowTest : public GameTest {
 public:
  // Dispatches what is queued, as the main loop does between frames (no quit is expected).
  static void Pump() {
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ASSERT_NE(msg.message, static_cast<UINT>(WM_QUIT));
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }

  // The point (x, y) of the main window's client area, in screen coordinates.
  static POINT ClientPoint(int x = 10, int y = 10) {
    POINT p{x, y};
    ClientToScreen(VANTOR::GetHwnd(), &p);
    return p;
  }

 protected:
  // Starts the game and forgets what start-up told it, so that a test sees only its own hooks.
  // Frames are kept only for tests that look at them (copying each one costs most of a run).
  void StartGame(bool windowed, std::size_t keptFrames = 0) {
    vt::headless::SetFrameCapacity(keptFrames);
    ASSERT_TRUE(Start(windowed));
    game->hooks.clear();
  }

  // Runs the main loop with script called after every frame; the game stops at frame stopAt
  // (a loop that ends earlier, through the window, ends the run too).
  void RunLoop(int stopAt, const std::function<void(TestGame&)>& script) {
    game->onFrame = [stopAt, script](TestGame& g) {
      if (script) script(g);
      if (g.frames == stopAt) VANTOR::Stop();
    };
    EXPECT_EQ(game->Execute(), 0);
  }

  static std::vector<std::string> Keys(const std::vector<std::string>& hooks) {
    std::vector<std::string> keys;
    for (const std::string& h : hooks) {
      if (h.rfind("OnKey", 0) == 0) keys.push_back(h);
    }
    return keys;
  }

  static std::string KeyHook(unsigned key) { return "OnKey " + std::to_string(key) + " 1"; }
};
