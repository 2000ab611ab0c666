// A program without icon groups: the game's window class gets the standard application icon.
#include <gtest/gtest.h>

#include "scripted_game.h"
#include "vantor/kernel_internal.h"

namespace {

using NoIconTest = ScriptedGameTest;

TEST_F(NoIconTest, ClassGetsTheStandardApplicationIcon) {
  ASSERT_TRUE(Start(false));
  WNDCLASSA wc{};
  ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), "VANTORWINDTest Game", &wc));
  EXPECT_EQ(wc.hIcon, LoadIconA(nullptr, IDI_APPLICATION));
}

}  // namespace
