// Start-up and shut-down over the scripted backend: the display mode the backend is given, the
// choice of backend, the fallback from 3D to 2D, the start that cannot go on, the warnings about
// the desktop and video memory, and the settings read from and left in the registry.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scripted_game.h"
#include "vantor/headless.h"
#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"
#include "vantor/trace.h"

namespace {

constexpr char k3DFallbackLine[] = "*********** Failed to initialize 3D engine, defaulting to 2D *********\n";
constexpr char kCannotStart[] = "Cannot start 2D engine";

// Init, turning the kernel's one exception into its text; empty when nothing was thrown.
std::string InitThrows(TestGame& game) {
  // Only a thrown const char* is turned into text; an exception of another type passes on to the
  // test framework. Init's result is dropped, so an empty string says nothing about whether the
  // start succeeded.
  try {
    game.Init();
  } catch (const char* what) {
    return what;
  }
  return {};
}

using StartupTest = ScriptedGameTest;

// --- Display mode

TEST_F(StartupTest, DisplayModeTwoIsEightHundredBySixHundredAtSixteenBits) {
  VANTOR::SetDispMode(VANTOR::DISPLAY_800x600x16);
  ASSERT_TRUE(Start(false));
  EXPECT_EQ(VANTOR::ScrXRes(), 800);
  EXPECT_EQ(VANTOR::ScrYRes(), 600);
  EXPECT_EQ(VANTOR::ScrZRes(), 600);
  // Count() matches prefixes, so this allows one Initialize with whatever arguments, and the next
  // line pins those arguments down.
  EXPECT_EQ(Plane().Count("Initialize"), 1);
  EXPECT_EQ(Plane().Count("Initialize 800 600 16 windowed=0"), 1);
  EXPECT_EQ(Plane().lastWindow, VANTOR::GetHwnd());
  EXPECT_EQ(VANTOR::PlayfieldRect(), MvRect(0, 0, 800, 600));
}

struct ModeCase {
  int mode;
  int width, height, depth;
};

// Works on the kernel state alone, without starting a game. That state is global, so it is reset
// on both sides of each case to keep a mode from leaking into the next test.
class DisplayModeTableTest : public ::testing::TestWithParam<ModeCase> {
 protected:
  void SetUp() override { VANTOR::ResetKernelState(); }
  void TearDown() override { VANTOR::ResetKernelState(); }
};

// An unknown mode keeps the size of the mode before it, and the depth positions follow the height.
TEST_P(DisplayModeTableTest, SetsSizeDepthAndDepthPositions) {
  // Sets a known earlier mode, 800x600 at 32 bits. Modes 4 and -1 are outside the known ones, so
  // their rows expect exactly these values after the second ApplyDisplayMode().
  VANTOR::SetDispMode(VANTOR::DISPLAY_800x600x32);
  VANTOR::ApplyDisplayMode();
  VANTOR::SetDispMode(static_cast<VANTOR::DISPLAY_MODE>(GetParam().mode));
  VANTOR::ApplyDisplayMode();
  EXPECT_EQ(VANTOR::ScrXRes(), GetParam().width);
  EXPECT_EQ(VANTOR::ScrYRes(), GetParam().height);
  EXPECT_EQ(VANTOR::Kernel().colourDepth, GetParam().depth);
  EXPECT_EQ(VANTOR::ScrZRes(), GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Modes, DisplayModeTableTest,
                         ::testing::Values(ModeCase{0, 640, 480, 16}, ModeCase{1, 640, 480, 32},
                                           ModeCase{2, 800, 600, 16}, ModeCase{3, 800, 600, 32},
                                           ModeCase{4, 800, 600, 32}, ModeCase{-1, 800, 600, 32}));

// --- Engine choice

enum class Use3D { NotCalled, True, False };

struct EngineCase {
  const char* name;
  Use3D use3D;
  bool default3D;
  long stored;  // "Engine" before start-up; -1: none
  bool expect3D;
  long storedAfter;  // -1: none
};

class EngineChoiceTest : public ScriptedGameTest, public ::testing::WithParamInterface<EngineCase> {};

TEST_P(EngineChoiceTest, LoadsTheChosenBackend) {
  const EngineCase& c = GetParam();
  // Written before Start, as the kernel reads the value during start-up. With -1 nothing is
  // written, and the value stays absent.
  if (c.stored >= 0) Key().Put("Engine", static_cast<unsigned long>(c.stored));
  VANTOR::Set3DAsDefault(c.default3D);
  // NotCalled leaves the choice to the stored value and the default; calling Use3D, even with
  // false, overrides both.
  if (c.use3D != Use3D::NotCalled) VANTOR::Use3D(c.use3D == Use3D::True);
  ASSERT_TRUE(Start(false));

  ScriptedEngineConfig& chosen = c.expect3D ? Depth() : Plane();
  ScriptedEngineConfig& other = c.expect3D ? Plane() : Depth();
  EXPECT_EQ(chosen.Count("Initialize"), 1);
  // The prefix "Create" also matches "CreatePrimary", so the other backend must have made neither
  // an engine nor a primary surface.
  EXPECT_EQ(other.Count("Create"), 0);
  // The choice in memory becomes 0 or 1 even where the registry holds 5.
  EXPECT_EQ(VANTOR::Kernel().engineChoice, c.expect3D ? 1u : 0u);
  EXPECT_EQ(VANTOR::EngineVersionString(), MvString(c.expect3D ? "scripted 3D engine" : "scripted 2D engine"));
  // The choice that worked is never written back; a missing value gets the default.
  unsigned long after = 0;
  const bool has = Stored("Engine", after);
  EXPECT_EQ(has, c.storedAfter >= 0);
  if (has) {
    EXPECT_EQ(after, static_cast<unsigned long>(c.storedAfter));
  }
}

// A stored 0 or 1 beats the default, while 5 is neither: with a 3D default it gives 3D, with a 2D
// default 2D, and the 5 stays in the registry. Use3D(true) skips the registry, so not even a
// default appears there, and Use3D(false) leaves the stored 1 as it was.
INSTANTIATE_TEST_SUITE_P(
    Choices, EngineChoiceTest,
    ::testing::Values(EngineCase{"Default2D", Use3D::NotCalled, false, -1, false, 0},
                      EngineCase{"Default3D", Use3D::NotCalled, true, -1, true, 1},
                      EngineCase{"Stored1", Use3D::NotCalled, false, 1, true, 1},
                      EngineCase{"Stored0Over3DDefault", Use3D::NotCalled, true, 0, false, 0},
                      EngineCase{"Stored5Keeps3DDefault", Use3D::NotCalled, true, 5, true, 5},
                      EngineCase{"Stored5Keeps2DDefault", Use3D::NotCalled, false, 5, false, 5},
                      EngineCase{"Use3DFalseIgnoresStored1", Use3D::False, false, 1, false, 1},
                      EngineCase{"Use3DTrueReadsNothing", Use3D::True, false, -1, true, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, FailingThreeDFallsBackToTwoDOnce) {
  VANTOR::Use3D(true);
  Depth().initializeAnswer = false;
  // Only the 2D backend answers true here, so the clipping check below can tell which engine was
  // asked.
  Plane().gdiClipping = true;
  ASSERT_TRUE(Start(false));
  EXPECT_EQ(TraceCount(k3DFallbackLine), 1);
  EXPECT_EQ(Depth().Count("Initialize"), 1);
  EXPECT_EQ(Depth().liveEngines, 0) << "the failed 3D engine is released";
  EXPECT_EQ(Plane().Count("Initialize 640 480 16 windowed=0"), 1);
  EXPECT_EQ(VANTOR::Kernel().engineChoice, 0u);
  EXPECT_EQ(VANTOR::EngineVersionString(), MvString("scripted 2D engine"));
  EXPECT_TRUE(VANTOR::SupportsFullScreenGDIClipping()) << "the answer of the engine that runs";
  unsigned long stored = 0;
  EXPECT_FALSE(Stored("Engine", stored)) << "the fallback is not written back";

  // A game that fell back must still run: Stop is requested in frame 3, and the counter must not
  // go beyond it.
  game->onFrame = [](TestGame& g) {
    if (g.frames == 3) VANTOR::Stop();
  };
  EXPECT_EQ(game->Execute(), 0);
  EXPECT_EQ(game->frames, 3);
  game->Uninit();
  // The counts live inside the module, which the fixture keeps loaded until TearDown, so they can
  // be read after Uninit.
  EXPECT_EQ(Plane().liveEngines, 0);
  EXPECT_EQ(Plane().liveSurfaces, 0);
}

TEST_F(StartupTest, MissingThreeDModuleFallsBackToTwoD) {
  // Replaces both modules from SetUp with those in a folder that lacks the 3D one. Depth() would
  // dereference a null pointer from here on, so only HasDepth() may be asked.
  UseEngines(VT_SCRIPTED_2D_ENGINE_DIR);
  ASSERT_FALSE(HasDepth());
  VANTOR::Use3D(true);
  ASSERT_TRUE(Start(true));
  EXPECT_EQ(TraceCount(k3DFallbackLine), 1);
  EXPECT_EQ(Plane().Count("Initialize 640 480 16 windowed=1"), 1);
  EXPECT_EQ(VANTOR::Kernel().engineChoice, 0u);
  EXPECT_TRUE(VANTOR::Initialized());
}

// The one exception the kernel raises reaches the caller of Init; shutting down afterwards is safe.
struct CannotStartCase {
  const char* name;
  bool use3D;
  bool no2DModule;  // an engine folder without any module
  bool twoDFails;
};

class CannotStartTest : public ScriptedGameTest, public ::testing::WithParamInterface<CannotStartCase> {};

TEST_P(CannotStartTest, ThrowsThroughInit) {
  const CannotStartCase& c = GetParam();
  // With an empty folder both configurations are null, so no answers can be set here and the live
  // counts at the end are skipped.
  if (c.no2DModule) {
    const std::filesystem::path empty = vt::test::ScratchDir() / "no-engines";
    std::filesystem::create_directories(empty);
    UseEngines(empty.string());
  } else {
    Plane().initializeAnswer = !c.twoDFails;
    Depth().initializeAnswer = false;
  }
  if (c.use3D) VANTOR::Use3D(true);
  // Init is called directly here, so logging is turned on through the registry; the trace line
  // counted below is written only with it on.
  MvReg(*game, "Vantor").Put("EnableSafeLogging", true);
  EXPECT_EQ(InitThrows(*game), kCannotStart);
  EXPECT_FALSE(VANTOR::Initialized());
  // Asking for 3D must leave the line once, whether the engine refuses or its module is absent.
  // Without that request the 2D attempt is the first, and no fallback is reported.
  EXPECT_EQ(TraceCount(k3DFallbackLine), c.use3D ? 1 : 0);
  game->Uninit();
  EXPECT_FALSE(VANTOR::Initialized());
  EXPECT_EQ(VANTOR::GetHwnd(), nullptr);
  if (!c.no2DModule) {
    EXPECT_EQ(Plane().liveEngines, 0);
    EXPECT_EQ(Depth().liveEngines, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Failures, CannotStartTest,
                         ::testing::Values(CannotStartCase{"TwoDFails", false, false, true},
                                           CannotStartCase{"BothFail", true, false, true},
                                           CannotStartCase{"NoModule", false, true, false},
                                           CannotStartCase{"NoModuleAsked3D", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the player is told when the backend module is missing: which file, where, and why.
TEST_F(ScriptedGameTest, AMissingModuleIsNamedInTheAbortReport) {
  const std::filesystem::path empty = vt::test::ScratchDir() / "no-engines";
  std::filesystem::create_directories(empty);
  UseEngines(empty.string());
  // Capturing must begin before InitInstance, which prints the report; InitInstance returns false
  // where Init would throw.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(game->InitInstance());
  const std::string terminal = testing::internal::GetCapturedStderr();
  ASSERT_FALSE(vt::headless::Warnings().empty());
  for (const std::string& told : {terminal, vt::headless::Warnings().back().second}) {
    EXPECT_NE(told.find(kCannotStart), std::string::npos) << told;
    EXPECT_NE(told.find("The 2D engine module RELEASE_PlaneSurface.dll cannot be loaded from " + empty.string()),
              std::string::npos)
        << told;
    EXPECT_NE(told.find("No such file or directory"), std::string::npos) << told;  // the loader's reason
  }
}

// --- Warnings

constexpr char k256ColorStart[] = "Your Windows desktop is set to 256 color mode.";
constexpr char kLowMemoryStart[] = "Warning: Low Video Memory";

// Searching backwards from position 0 can match only at the very start, so whatever follows the
// prefix is ignored.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

TEST_F(StartupTest, PaletteDesktopWarnsAndStartsFullScreen) {
  // 8 bits per pixel gives 2^8 = 256 colours. The desktop must be set before Start, because the
  // check happens during start-up.
  ASSERT_TRUE(vt::headless::SetDesktopMode(vt::DisplayMode{1024, 768, 8, 60}));
  // Both the stored value and the game's default ask for a window, so full screen can only come
  // from the desktop's depth.
  Key().Put("Windowed", true);
  ASSERT_TRUE(Start(true));
  ASSERT_EQ(vt::headless::Warnings().size(), 1u);
  EXPECT_EQ(vt::headless::Warnings()[0].first, "Test Game Tip");
  EXPECT_TRUE(StartsWith(vt::headless::Warnings()[0].second, k256ColorStart));
  EXPECT_FALSE(VANTOR::Windowed());
  EXPECT_EQ(Plane().Count("Initialize 640 480 16 windowed=0"), 1);
  unsigned long windowed = 0;
  ASSERT_TRUE(Stored("Windowed", windowed));
  EXPECT_EQ(windowed, 1ul) << "the player's choice waits for a better desktop";
}

TEST_F(StartupTest, PaletteWarningIsNamedSoThePlayerCanSilenceIt) {
  ASSERT_TRUE(vt::headless::SetDesktopMode(vt::DisplayMode{1024, 768, 8, 60}));
  MvReg(*game, "Warnings").Put("256Color", true);
  ASSERT_TRUE(Start(false));
  EXPECT_TRUE(vt::headless::Warnings().empty());
  EXPECT_FALSE(VANTOR::Windowed());
}

struct MemoryCase {
  const char* name;
  bool windowed;
  bool known;
  std::uint32_t memory;
  bool warns;
};

class VideoMemoryTest : public ScriptedGameTest, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(VideoMemoryTest, WarnsOnlyFullScreenAtFourMegabytesOrLess) {
  const MemoryCase& c = GetParam();
  Plane().videoMemoryKnown = c.known;
  Plane().videoMemory = c.memory;
  ASSERT_TRUE(Start(c.windowed));
  // An unknown amount is reported as 0xFFFFFFFF, the largest 32-bit value, which lies far above
  // the warning limit.
  EXPECT_EQ(VANTOR::GetAvailableVideoMem(), c.known ? c.memory : 0xFFFFFFFFul);
  if (!c.warns) {
    EXPECT_TRUE(vt::headless::Warnings().empty());
    return;
  }
  ASSERT_EQ(vt::headless::Warnings().size(), 1u);
  EXPECT_EQ(vt::headless::Warnings()[0].first, "Test Game Warning");
  EXPECT_TRUE(StartsWith(vt::headless::Warnings()[0].second, kLowMemoryStart));
  EXPECT_TRUE(VANTOR::Initialized()) << "a warning only";
}

// The limit is inclusive: 0x400000 bytes is 4 x 1024 x 1024 and warns, one byte more does not. A
// window with 0x1000 bytes stays silent, as the form counts as well as the amount.
INSTANTIATE_TEST_SUITE_P(Memory, VideoMemoryTest,
                         ::testing::Values(MemoryCase{"FullScreenAtFour", false, true, 0x400000, true},
                                           MemoryCase{"FullScreenNone", false, true, 0, true},
                                           MemoryCase{"FullScreenAboveFour", false, true, 0x400001, false},
                                           MemoryCase{"WindowedTiny", true, true, 0x1000, false},
                                           MemoryCase{"FullScreenUnknown", false, false, 0, false},
                                           MemoryCase{"FullScreenReportsAllOnes", false, true, 0xFFFFFFFF, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Registry

TEST_F(StartupTest, FirstStartStoresEveryDefaultItRead) {
  ASSERT_EQ(game->Init(), 1);
  EXPECT_FALSE(VANTOR::SafeLogging());
  EXPECT_FALSE(std::filesystem::exists(traceDir / "Log")) << "no trace without safe logging";
  for (const char* name : {"EnableSafeLogging", "Windowed", "Engine"}) {
    // Starts at 1, so the 0 expected below has to come from the registry.
    unsigned long value = 1;
    EXPECT_TRUE(Stored(name, value)) << name;
    EXPECT_EQ(value, 0ul) << name;
  }
}

TEST_F(StartupTest, StoredSafeLoggingIsReadAtStartUp) {
  Key().Put("EnableSafeLogging", true);
  ASSERT_EQ(game->Init(), 1);
  EXPECT_TRUE(VANTOR::SafeLogging());
  // The trace is read before Uninit, which turns safe logging off again.
  EXPECT_NE(Trace().find("++++ VANTOR Initialization complete ++++"), std::string::npos);
  game->Uninit();
  EXPECT_FALSE(VANTOR::SafeLogging());
}

struct WindowedCase {
  const char* name;
  long stored;  // -1: none
  bool defaultWindowed;
  bool expectWindowed;
};

class WindowedChoiceTest : public ScriptedGameTest, public ::testing::WithParamInterface<WindowedCase> {};

TEST_P(WindowedChoiceTest, StoredChoiceWinsOverTheGamesDefault) {
  const WindowedCase& c = GetParam();
  if (c.stored >= 0) Key().Put("Windowed", c.stored != 0);
  ASSERT_TRUE(Start(c.defaultWindowed));
  EXPECT_EQ(VANTOR::Windowed(), c.expectWindowed);
  EXPECT_EQ(Plane().Count(std::string("Initialize 640 480 16 windowed=") + (c.expectWindowed ? "1" : "0")), 1);
  // Starts at 2, which is neither expected value, so a read that left it alone could not pass.
  unsigned long stored = 2;
  ASSERT_TRUE(Stored("Windowed", stored));
  EXPECT_EQ(stored, c.expectWindowed ? 1ul : 0ul);
}

INSTANTIATE_TEST_SUITE_P(Choices, WindowedChoiceTest,
                         ::testing::Values(WindowedCase{"NoneDefaultWindowed", -1, true, true},
                                           WindowedCase{"NoneDefaultFullScreen", -1, false, false},
                                           WindowedCase{"StoredFullScreen", 0, true, false},
                                           WindowedCase{"StoredWindowed", 1, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, PaletteDesktopDoesNotReadOrStoreWindowed) {
  ASSERT_TRUE(vt::headless::SetDesktopMode(vt::DisplayMode{1024, 768, 8, 60}));
  ASSERT_TRUE(Start(true));
  unsigned long stored = 0;
  // On an ordinary desktop this start would store 1; here the name must not exist at all.
  EXPECT_FALSE(Stored("Windowed", stored));
}

// --- Life cycle

TEST_F(StartupTest, ShutDownReleasesEverythingAndForgetsTheWindow) {
  EXPECT_EQ(VANTOR::GetHwnd(), nullptr);
  EXPECT_FALSE(VANTOR::Initialized());
  ASSERT_TRUE(Start(false));
  // Kept in a local, as GetHwnd() gives null after shut-down and the old handle is needed to show
  // that the window is gone.
  const HWND hwnd = VANTOR::GetHwnd();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_GT(Plane().liveSurfaces, 0);
  // Marks the end of the start-up entries, so only what shut-down adds is compared.
  const std::size_t before = Plane().calls.size();

  VANTOR::ShutDownKernel();
  EXPECT_FALSE(VANTOR::Initialized());
  EXPECT_EQ(VANTOR::GetHwnd(), nullptr);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(VANTOR::Kernel().pEngine, nullptr);
  EXPECT_EQ(Plane().liveSurfaces, 0);
  EXPECT_EQ(Plane().liveEngines, 0);
  const std::vector<std::string> after(Plane().calls.begin() + static_cast<long>(before), Plane().calls.end());
  // The mode is restored while the engine still exists, and Release comes last. Surfaces log
  // nothing when released, so they show only in the count above.
  EXPECT_EQ(after, (std::vector<std::string>{"RestoreDisplayMode", "Release"}));
  EXPECT_NE(VANTOR::Kernel().engineModule, nullptr) << "the module stays loaded";

  VANTOR::ShutDownKernel();  // a second shut-down (after an abort) finds nothing to do
  // The 2 are the entries of the first shut-down; the second must add none.
  EXPECT_EQ(Plane().calls.size(), before + 2);
}

TEST_F(StartupTest, MainWindowHasTheKeyboardFocus) {
  ASSERT_TRUE(Start(false));
  EXPECT_EQ(GetFocus(), VANTOR::GetHwnd());
  EXPECT_EQ(GetForegroundWindow(), VANTOR::GetHwnd());
}

TEST_F(StartupTest, NoApplicationObjectNoStart) {
  // Kept so that it can be put back at the end; the fixture's teardown runs with the kernel state
  // left here.
  VANTOR::GameHooks* const attached = VANTOR::Kernel().pGame;
  VANTOR::Kernel().pGame = nullptr;
  EXPECT_FALSE(VANTOR::StartKernel());
  EXPECT_EQ(Plane().Count("Create"), 0);
  EXPECT_EQ(VANTOR::GetHwnd(), nullptr);
  VANTOR::Kernel().pGame = attached;
}

TEST_F(StartupTest, StartUpPumpsForOneSecond) {
  const DWORD before = GetTickCount();
  ASSERT_TRUE(Start(false));
  // Ticks are milliseconds, and unsigned subtraction stays right if the counter wraps. The pump
  // must last the full 1000 and may overrun by less than 100.
  EXPECT_GE(GetTickCount() - before, 1000u);
  EXPECT_LT(GetTickCount() - before, 1100u);
  EXPECT_FALSE(VANTOR::Kernel().startupPump);
}

}  // namespace
