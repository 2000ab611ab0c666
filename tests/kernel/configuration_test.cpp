// The calls a game makes before start-up and the start-up steps that apply them: the display-mode
// table and the engine choice from Use3D, the 3D default and the registry's "Engine".
#include <gtest/gtest.h>

#include <optional>

#include "kernel_fixture.h"
#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"

namespace {

using VANTOR::DISPLAY_MODE;

// The value 2 means no engine has been settled on yet, and -1 in musicCache means not asked yet,
// which keeps it apart from 0, a cached answer of no music.
TEST(KernelStateTest, StartsWithNothingChosenAndTheVideoMemoryUnknown) {
  const VANTOR::KernelState k;
  EXPECT_EQ(k.engineChoice, 2u);
  EXPECT_EQ(k.videoMemory, 0xFFFFFFFFu);
  EXPECT_EQ(k.displayMode, 0);
  EXPECT_EQ(k.musicCache[0], -1);
  EXPECT_EQ(k.musicCache[1], -1);
  EXPECT_FALSE(k.bInitialized || k.bWindowed || k.default3D || k.bSupportsGDIClipping);
}

class DisplayModeTest : public KernelTest {};

// Runs the rows on one kernel state, so `before` sets a known size first. With {3, 4}, mode 3
// gives 800x600 at 32 bits, mode 4 changes none of that, and z goes from -7 to the height, 600.
TEST_F(DisplayModeTest, StartUpAppliesTheTableAndAnUnknownModeKeepsTheSize) {
  const struct {
    int before;  // the mode applied first
    int mode;
    int width, height, depth, z;
  } cases[] = {
      {3, 0, 640, 480, 16, 480},
      {0, 1, 640, 480, 32, 480},
      {0, 2, 800, 600, 16, 600},
      {0, 3, 800, 600, 32, 600},
      {3, 4, 800, 600, 32, 600},  // unknown: size and depth stay, z follows the height
      {1, -1, 640, 480, 32, 480},
      {2, 0x7FFFFFFF, 800, 600, 16, 600},
  };
  VANTOR::KernelState& k = VANTOR::Kernel();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " after " << c.before);
    VANTOR::SetDispMode(static_cast<DISPLAY_MODE>(c.before));
    VANTOR::ApplyDisplayMode();
    k.zResolution = -7;  // so that a z left alone shows
    VANTOR::SetDispMode(static_cast<DISPLAY_MODE>(c.mode));
    EXPECT_EQ(VANTOR::ScrZRes(), -7) << "only start-up applies the mode";
    VANTOR::ApplyDisplayMode();
    EXPECT_EQ(VANTOR::ScrXRes(), c.width);
    EXPECT_EQ(VANTOR::ScrYRes(), c.height);
    EXPECT_EQ(k.colourDepth, c.depth);
    EXPECT_EQ(VANTOR::ScrZRes(), c.z);
  }
}

// A fresh kernel has a width and height of 0, so keeping the size leaves 0, and z takes the
// height's 0.
TEST_F(DisplayModeTest, AnUnknownModeBeforeAnyOtherLeavesTheScreenEmpty) {
  VANTOR::SetDispMode(static_cast<DISPLAY_MODE>(9));
  VANTOR::ApplyDisplayMode();
  EXPECT_EQ(VANTOR::ScrXRes(), 0);
  EXPECT_EQ(VANTOR::ScrYRes(), 0);
  EXPECT_EQ(VANTOR::ScrZRes(), 0);
}

class EngineChoiceTest : public KernelTest {};

// A choice made by Use3D ends the search; otherwise a stored 0 or 1 counts, and failing that the
// default. Only a missing value is written: a stored 5 yields the default choice but stays 5.
TEST_F(EngineChoiceTest, UseThreeDThenTheRegistryThenTheDefault) {
  enum class Call { None, Use2D, Use3D };
  const struct {
    const char* what;
    Call call;
    bool default3D;
    std::optional<unsigned long> stored;
    std::uint32_t choice;
    std::optional<unsigned long> storedAfter;  // the default is written back when missing
  } cases[] = {
      {"nothing stored, 2D default", Call::None, false, {}, 0, 0ul},
      {"nothing stored, 3D default", Call::None, true, {}, 1, 1ul},
      {"stored 5 is ignored: 3D default", Call::None, true, 5ul, 1, 5ul},
      {"stored 5 is ignored: 2D default", Call::None, false, 5ul, 0, 5ul},
      {"stored 2 is ignored", Call::None, true, 2ul, 1, 2ul},
      {"stored 1 beats the 2D default", Call::None, false, 1ul, 1, 1ul},
      {"stored 0 beats the 3D default", Call::None, true, 0ul, 0, 0ul},
      {"Use3D(false) beats a stored 1", Call::Use2D, true, 1ul, 0, 1ul},
      {"Use3D(true) beats a stored 0", Call::Use3D, false, 0ul, 1, 0ul},
      {"Use3D leaves the registry unread", Call::Use2D, false, {}, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MvReg settings = Settings();
    // The default written back by an earlier row would otherwise count as a stored value in this
    // one.
    settings.Delete("Engine");
    if (c.stored) settings.Put("Engine", *c.stored);
    // Has to come before Use3D, whose choice it would wipe out, and before SelectEngine, which
    // leaves a settled choice alone.
    VANTOR::Kernel().engineChoice = VANTOR::ENGINE_NONE;
    VANTOR::Set3DAsDefault(c.default3D);
    if (c.call != Call::None) VANTOR::Use3D(c.call == Call::Use3D);

    VANTOR::SelectEngine();
    EXPECT_EQ(VANTOR::Kernel().engineChoice, c.choice);
    unsigned long after = 99;
    const bool there = settings.Get("Engine", after);
    EXPECT_EQ(there, c.storedAfter.has_value());
    if (c.storedAfter && there) {
      EXPECT_EQ(after, *c.storedAfter);
    }
  }
}

// The first call settles on the stored 1; the 0 written afterwards would win only if the second
// call read the registry again.
TEST_F(EngineChoiceTest, ASettledChoiceIsNotReadAgain) {
  Settings().Put("Engine", 1ul);
  VANTOR::SelectEngine();
  Settings().Put("Engine", 0ul);
  VANTOR::SelectEngine();
  EXPECT_EQ(VANTOR::Kernel().engineChoice, 1u);
}

// Settings() dereferences app, so nothing here may use it after the reset. The default is set to
// 3D because the initial one would give 0.
TEST_F(EngineChoiceTest, WithoutAnApplicationTheDefaultDecides) {
  app.reset();
  VANTOR::Set3DAsDefault(true);
  VANTOR::SelectEngine();
  EXPECT_EQ(VANTOR::Kernel().engineChoice, 1u);
}

// The first check relies on default3D starting out false.
TEST_F(EngineChoiceTest, EngineDefaultFollowsSet3DAsDefault) {
  EXPECT_EQ(VANTOR::EngineDefault(), 0ul);
  VANTOR::Set3DAsDefault(true);
  EXPECT_EQ(VANTOR::EngineDefault(), 1ul);
  VANTOR::Set3DAsDefault(false);
  EXPECT_EQ(VANTOR::EngineDefault(), 0ul);
}

}  // namespace
