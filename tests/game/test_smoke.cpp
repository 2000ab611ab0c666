/*
 * Takes a whole game through start-up, a few frames and shutdown, once in each form, and prints
 * the trace. The frame hook calls Stop at a set frame, which ends the main loop; without it
 * Execute would have nothing to make it return.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "vantor/headless.h"
#include "vantor/kernel.h"
#include "vantor/kernel_state.h"

TEST_F(GameTest, SmokeFullScreen) {
  ASSERT_TRUE(Start(false));
  EXPECT_TRUE(VANTOR::Initialized());
  EXPECT_NE(VANTOR::GetHwnd(), nullptr);
  EXPECT_GT(VANTOR::FramesPerSecond(), 0u);
  game->onFrame = [](TestGame& g) {
    if (g.frames == 5) VANTOR::Stop();
  };
  EXPECT_EQ(game->Execute(), 0);
  game->Uninit();
  EXPECT_FALSE(VANTOR::Initialized());
  std::printf("%s\n", Trace().c_str());
}

TEST_F(GameTest, SmokeWindowed) {
  ASSERT_TRUE(Start(true));
  EXPECT_TRUE(VANTOR::Windowed());
  game->onFrame = [](TestGame& g) {
    if (g.frames == 3) VANTOR::Stop();
  };
  EXPECT_EQ(game->Execute(), 0);
  game->Uninit();
  std::printf("%s\n", Trace().c_str());
  std::printf("frames presented %zu\n", vt::headless::FrameCount());
}
