// A whole game's life in both forms: Init, frames from the main loop, Stop, Uninit.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "vantor/headless.h"
#include "vantor/kernel_internal.h"

class LifeTest : public GameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LifeTest, StartsRunsFramesAndEndsNormally) {
  const bool windowed = GetParam();
  ASSERT_TRUE(Start(windowed));
  EXPECT_TRUE(VANTOR::Initialized());
  EXPECT_EQ(VANTOR::Windowed(), windowed);
  EXPECT_NE(VANTOR::GetHwnd(), nullptr);
  EXPECT_GT(VANTOR::FramesPerSecond(), 0u);
  // The hook sees the counter at 5 and asks for the end; Execute must then return 0 with the
  // counter still at 5, so no sixth frame has run.
  game->onFrame = [](TestGame& g) {
    if (g.frames == 5) VANTOR::Stop();
  };
  EXPECT_EQ(game->Execute(), 0);
  EXPECT_EQ(game->frames, 5);
  game->Uninit();
  EXPECT_FALSE(VANTOR::Initialized());
  EXPECT_EQ(VANTOR::GetHwnd(), nullptr);
  // Read after Uninit, so the two counts cover the entire life: one completed start and one normal
  // exit.
  EXPECT_EQ(TraceCount("++++ VANTOR Initialization complete ++++"), 1);
  EXPECT_EQ(TraceCount("exited normally"), 1);
}

INSTANTIATE_TEST_SUITE_P(Forms, LifeTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "windowed" : "full_screen"; });
