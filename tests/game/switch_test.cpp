// Switching a game between full-screen and windowed: the wish recorded before start-up, the
// rebuilt environment with or without a new window, the refusal on a palette desktop, re-entry
// while a switch runs, and the game's own surfaces and frames after the switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scripted_game.h"
#include "vantor/cdialog.h"
#include "vantor/headless.h"
#include "vantor/kernel_internal.h"
#include "vantor/kernel_dialogs.h"
#include "vantor/kernel_state.h"
#include "vantor/surface.h"

namespace {

constexpr char kRestoreTrace[] = "pGame->OnRestore (true)\n";
constexpr char kNoWindowedMode[] = "Cannot switch to windowed mode\nA minimum of Hicolor(16 bit color) Display";
constexpr char kCannotStayWindowed[] =
    "Cannot continue in windowed mode\nA minimum of Hicolor(16 bit color) Display";

// Tests drive a switch and then read the backend's list of call strings by position. A test takes
// a mark, the list's length, just before the switch, so that start-up's own calls do not shift the
// positions it checks.
class SwitchTest : public ScriptedGameTest {
 protected:
  void SetUp() override {
    ScriptedGameTest::SetUp();
    Plane().windowedPrimary = true;  // as the 2D backend answers
  }
  void TearDown() override {
    // The hook from AnswerErrorBoxes captures this fixture, so it is dropped before anything else
    // is torn down; left in place it would outlive the object it points to.
    vt::headless::SetIdleHook({});
    ScriptedGameTest::TearDown();
  }

  // The backend calls from the mark on.
  std::vector<std::string> CallsSince(std::size_t mark) {
    // Copies only what was added after the mark. A mark equal to the present length gives an empty
    // list, which is how a refused switch is shown to have touched nothing.
    return {Plane().calls.begin() + static_cast<long>(mark), Plane().calls.end()};
  }
  unsigned long StoredWindowed() {
    // 2 is neither of the stored forms, so a read that leaves the variable alone cannot pass for 0
    // or 1.
    unsigned long value = 2;
    EXPECT_TRUE(Stored("Windowed", value));
    return value;
  }

  // Answers every error box with Enter, keeping the texts it showed.
  void AnswerErrorBoxes() {
    // The box is modal and opens inside the call under test, so the test body cannot answer it
    // afterwards. The hook does so while the box waits, and returns false when no dialog is open.
    vt::headless::SetIdleHook([this] {
      CDialog* dialog = vt::fw::ActiveModalDialog();
      if (!dialog) return false;
      CString text;
      dialog->GetDlgItemText(VANTOR::kErrorTextId, text);
      // The text is kept before Enter is pressed, while the dialog is still there to be read.
      errorBoxes.emplace_back(text.c_str());
      vt::headless::PressKey(VK_RETURN);
      return errorBoxes.size() < 5;  // a box that does not close ends the wait
    });
  }

  // Searching backwards from position 0 can match only at the very start, so this is a plain
  // prefix test. A box may carry more text after the expected message.
  static bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

  std::vector<std::string> errorBoxes;
};

// Start is given full-screen as the default, yet the game comes up windowed: the value stored by
// the early call wins over the default.
TEST_F(SwitchTest, BeforeStartUpRecordsTheWishForTheNextStart) {
  EXPECT_TRUE(VANTOR::SetWindowedMode(true));
  EXPECT_EQ(StoredWindowed(), 1ul);
  EXPECT_EQ(VANTOR::GetHwnd(), nullptr);
  EXPECT_FALSE(VANTOR::Windowed());
  EXPECT_EQ(Plane().Count("Create"), 0);
  ASSERT_TRUE(Start(false));
  EXPECT_TRUE(VANTOR::Windowed());
  EXPECT_EQ(Plane().Count("Initialize 640 480 16 windowed=1"), 1);
}

struct FormChange {
  const char* name;
  bool fromWindowed;
};

class FormChangeTest : public SwitchTest, public ::testing::WithParamInterface<FormChange> {};

TEST_P(FormChangeTest, GivesANewWindowInTheNewForm) {
  // The target is the opposite of the starting form. For FullScreenToWindowed, fromWindowed is
  // false, so the game starts with Start(false) and then asks for windowed = true.
  const bool windowed = !GetParam().fromWindowed;
  ASSERT_TRUE(Start(!windowed));
  const HWND old = VANTOR::GetHwnd();
  const std::size_t mark = Plane().calls.size();
  ASSERT_TRUE(VANTOR::SetWindowedMode(windowed));

  const HWND now = VANTOR::GetHwnd();
  EXPECT_NE(now, old);
  EXPECT_FALSE(IsWindow(old));
  EXPECT_TRUE(IsWindow(now));
  EXPECT_EQ(VANTOR::Windowed(), windowed);
  EXPECT_EQ(VANTOR::Kernel().bWindowedPrimary, windowed);
  EXPECT_EQ((GetWindowLongPtrA(now, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, !windowed);
  const std::vector<std::string> calls = CallsSince(mark);
  // This must stop the test when it fails, because the lines below index the first four entries
  // and would read past the end of a shorter list.
  ASSERT_GE(calls.size(), 4u);
  // The order matters: the old engine is released before the next is created, which is also why
  // just one engine is alive afterwards.
  EXPECT_EQ(calls[0], "Release");
  EXPECT_EQ(calls[1], "Create");
  EXPECT_EQ(calls[2], std::string("Initialize 640 480 16 windowed=") + (windowed ? "1" : "0"));
  EXPECT_EQ(calls[3], windowed ? "CreatePrimary window" : "CreatePrimary");
  EXPECT_EQ(Plane().lastWindow, now);
  EXPECT_EQ(Plane().liveEngines, 1);
  EXPECT_EQ(game->hooks.back(), "OnRestore 1");
  // Count matches prefixes, so this takes in both "OnRestore 0" and "OnRestore 1": one restore in
  // total, and the check above shows it was the one with the flag set.
  EXPECT_EQ(game->Count("OnRestore"), 1);
  EXPECT_EQ(TraceCount(kRestoreTrace), 1);
  EXPECT_EQ(StoredWindowed(), windowed ? 1ul : 0ul);
}

INSTANTIATE_TEST_SUITE_P(Forms, FormChangeTest,
                         ::testing::Values(FormChange{"FullScreenToWindowed", false},
                                           FormChange{"WindowedToFullScreen", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Asking for the form already in force is not a shortcut. The window handle stays the same, but
// the backend sees the same four steps as in a change of form, and the game hears of it as a mode
// switch.
TEST_F(SwitchTest, SameFormKeepsTheWindowButRebuildsEngineAndSurfaces) {
  ASSERT_TRUE(Start(false));
  const HWND old = VANTOR::GetHwnd();
  const std::size_t mark = Plane().calls.size();
  ASSERT_TRUE(VANTOR::SetWindowedMode(false));
  EXPECT_EQ(VANTOR::GetHwnd(), old);
  EXPECT_FALSE(VANTOR::Windowed());
  const std::vector<std::string> calls = CallsSince(mark);
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[0], "Release");
  EXPECT_EQ(calls[1], "Create");
  EXPECT_EQ(calls[2], "Initialize 640 480 16 windowed=0");
  EXPECT_EQ(calls[3], "CreatePrimary");
  EXPECT_EQ(Plane().lastWindow, old);
  EXPECT_FALSE(VANTOR::Kernel().primarySurface.IsLost());
  EXPECT_EQ(game->hooks, (std::vector<std::string>{"OnRestore 1"}));
  EXPECT_EQ(StoredWindowed(), 0ul);
}

// The old window's end posts a quit message; the switch must not let it end the game.
TEST_F(SwitchTest, TheGameRunsOnAfterASwitchInTheMainLoop) {
  ASSERT_TRUE(Start(false));
  const HWND old = VANTOR::GetHwnd();
  // The switch happens inside frame 2 and Stop comes only in frame 6. If the quit message got
  // through to the loop, Execute would return with fewer than 6 frames counted.
  game->onFrame = [](TestGame& g) {
    if (g.frames == 2) {
      EXPECT_TRUE(VANTOR::SetWindowedMode(true));
    }
    if (g.frames == 6) VANTOR::Stop();
  };
  EXPECT_EQ(game->Execute(), 0);
  EXPECT_EQ(game->frames, 6);
  EXPECT_NE(Plane().lastWindow, old);
  EXPECT_EQ(TraceCount("exited normally"), 1);
}

TEST_F(SwitchTest, PaletteDesktopRefusesAWindowFromFullScreen) {
  ASSERT_TRUE(Start(false));
  const HWND old = VANTOR::GetHwnd();
  ASSERT_TRUE(vt::headless::SetDesktopMode(vt::DisplayMode{1024, 768, 8, 60}));
  // Stored as true beforehand, so the 0 read back below must have been written by the refused
  // switch and cannot be a leftover.
  Key().Put("Windowed", true);
  // Taken after the desktop has changed, so the list holds only what SetWindowedMode itself
  // caused.
  const std::size_t mark = Plane().calls.size();
  AnswerErrorBoxes();
  EXPECT_FALSE(VANTOR::SetWindowedMode(true));
  ASSERT_EQ(errorBoxes.size(), 1u);
  EXPECT_TRUE(StartsWith(errorBoxes[0], kNoWindowedMode)) << errorBoxes[0];
  EXPECT_EQ(StoredWindowed(), 0ul);
  EXPECT_FALSE(VANTOR::Windowed());
  EXPECT_EQ(VANTOR::GetHwnd(), old);
  // The one Initialize counted here is the one from Start.
  EXPECT_EQ(Plane().Count("Initialize"), 1) << "nothing rebuilt";
  EXPECT_TRUE(CallsSince(mark).empty());
  EXPECT_FALSE(VANTOR::Kernel().switchInProgress);
}

// A windowed game whose desktop drops to a palette mode goes full-screen with the second message.
TEST_F(SwitchTest, PaletteDesktopUnderAWindowedGameGoesFullScreen) {
  ASSERT_TRUE(Start(true));
  // Set before the desktop changes, because the box opens while that change is being handled,
  // either in SetDesktopMode or in the message loop below.
  AnswerErrorBoxes();
  ASSERT_TRUE(vt::headless::SetDesktopMode(vt::DisplayMode{1024, 768, 8, 60}));
  MSG msg{};
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  ASSERT_EQ(errorBoxes.size(), 1u);
  EXPECT_TRUE(StartsWith(errorBoxes[0], kCannotStayWindowed)) << errorBoxes[0];
  EXPECT_FALSE(VANTOR::Windowed());
  // Start-up initialized with windowed=1, so a single entry with windowed=0 can come only from the
  // move to full-screen.
  EXPECT_EQ(Plane().Count("Initialize 640 480 16 windowed=0"), 1);
  EXPECT_EQ(StoredWindowed(), 0ul);
}

TEST_F(SwitchTest, ASwitchAskedForDuringASwitchDoesNothing) {
  ASSERT_TRUE(Start(false));
  int nested = 0;
  // Initialize runs in the middle of the outer switch, which makes it the moment to ask again. The
  // nested call asks for the opposite form: were it obeyed, the game would end up full-screen with
  // 0 stored, and the checks below would fail. It still returns true.
  Plane().onInitialize = [&] {
    ++nested;
    EXPECT_TRUE(VANTOR::SetWindowedMode(false));
  };
  ASSERT_TRUE(VANTOR::SetWindowedMode(true));
  // The lambda refers to a local variable, so it is removed before that variable goes out of
  // scope.
  Plane().onInitialize = nullptr;
  EXPECT_EQ(nested, 1) << "the nested call started no rebuild of its own";
  EXPECT_TRUE(VANTOR::Windowed());
  EXPECT_EQ(game->Count("OnRestore"), 1);
  EXPECT_EQ(StoredWindowed(), 1ul);
  // The flag has to be down again after a switch that succeeds, one that is refused and one that
  // fails; each of the three has a test that checks it.
  EXPECT_FALSE(VANTOR::Kernel().switchInProgress);
}

// A display change under a windowed game rebuilds engine and surfaces for the new desktop.
TEST_F(SwitchTest, DesktopChangeUnderAWindowedGameRebuildsInTheSameWindow) {
  ASSERT_TRUE(Start(true));
  const HWND hwnd = VANTOR::GetHwnd();
  const std::size_t mark = Plane().calls.size();
  ASSERT_TRUE(vt::headless::SetDesktopMode(vt::DisplayMode{1280, 1024, 16, 60}));
  MSG msg{};
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  EXPECT_EQ(VANTOR::GetHwnd(), hwnd);
  EXPECT_TRUE(VANTOR::Windowed());
  const std::vector<std::string> calls = CallsSince(mark);
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[0], "Release");
  EXPECT_EQ(calls[1], "Create");
  EXPECT_EQ(calls[2], "Initialize 640 480 16 windowed=1");
  EXPECT_EQ(calls[3], "CreatePrimary window");
  EXPECT_EQ(TraceCount("Recording current display mode, bits/pixel=16\n"), 1);
  // The flag is 1 even though the form did not change: to the game, a rebuild for a new desktop
  // looks like a mode switch.
  EXPECT_EQ(game->Count("OnRestore 1"), 1);
}

// The window surface is tried five times, a second apart; then the switch fails.
TEST_F(SwitchTest, WindowSurfaceThatCannotBeMadeFailsTheSwitch) {
  ASSERT_TRUE(Start(false));
  Plane().windowPrimaryAnswer = false;
  const std::size_t mark = Plane().calls.size();
  const DWORD before = GetTickCount();
  EXPECT_FALSE(VANTOR::SetWindowedMode(true));
  // Five tries have four waits between them, so 4 x 1000 ms is the least that may pass. A wait
  // after the last try would bring it to 5000 ms, which the next check rules out.
  EXPECT_GE(GetTickCount() - before, 4000u);
  EXPECT_LT(GetTickCount() - before, 5000u);
  const std::vector<std::string> calls = CallsSince(mark);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "CreatePrimary window"), 5);
  EXPECT_EQ(TraceCount("CreateWindowedEnvironment failed\n"), 1);
  EXPECT_TRUE(VANTOR::Windowed()) << "the new form stays asked for";
  // The game is not told to restore its surfaces, as there is no finished environment to restore
  // them into.
  EXPECT_EQ(game->Count("OnRestore"), 0);
  EXPECT_FALSE(VANTOR::Kernel().switchInProgress);
}

// --- Over the real 2D backend: the game's surfaces and the frames after a switch.

class TileSurface : public MvSurface {
 public:
  // Keeps the flag of every call, so comparing the list with a single true checks both the flag
  // and that the call came just once.
  void OnRestore(bool modeSwitch) override { restores.push_back(modeSwitch); }
  std::vector<bool> restores;
};

// Green is the middle byte in both layouts, so this colour and the pixel value below are the same
// number.
constexpr unsigned long kGreen = 0x0000FF00;  // 0x00BBGGRR
constexpr std::uint32_t kGreenPixel = 0x0000FF00;  // XRGB

using PlaneSwitchTest = GameTest;

TEST_F(PlaneSwitchTest, GameSurfacesAreRecreatedAndFramesReachTheNewWindow) {
  ASSERT_TRUE(Start(false));
  TileSurface tile;
  // Created before the switch, so that it is among the surfaces the switch has to bring back.
  ASSERT_TRUE(tile.Create(32, 32));
  tile.Fill(kGreen, kGreen);
  const HWND old = VANTOR::GetHwnd();

  ASSERT_TRUE(VANTOR::SetWindowedMode(true));
  const HWND now = VANTOR::GetHwnd();
  ASSERT_NE(now, old);
  EXPECT_EQ(tile.restores, std::vector<bool>{true});
  EXPECT_FALSE(tile.IsLost());
  EXPECT_EQ(tile.Width(), 32);
  ASSERT_NE(vt::headless::LastFrame(now), nullptr) << "the switch flips once";

  // The game draws its next frame with the recreated surface.
  tile.Fill(kGreen, kGreen);
  // Clearing to black first makes the pixel outside the tile a known 0.
  VANTOR::BackBuffer().Fill(0, 0);
  const RECT whole{0, 0, 32, 32};
  ASSERT_TRUE(VANTOR::BackBuffer().BltFast(tile, 10, 10, &whole));
  // The switch has already presented a frame in this window, so finding a last frame would prove
  // nothing about the Flip below. Only a higher count does.
  const std::size_t before = vt::headless::FrameCount();
  VANTOR::Flip();
  EXPECT_GT(vt::headless::FrameCount(), before);
  const vt::headless::Frame* frame = vt::headless::LastFrame(now);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(vt::headless::LastFrame(), frame) << "the newest frame is the new window's";
  ASSERT_GE(frame->width, 640);
  ASSERT_GE(frame->height, 480);
  // The 32 x 32 tile placed at (10, 10) covers 10 to 41 both ways, so (20, 20) is inside it and
  // (5, 5) outside. The mask drops the top byte, which carries no colour in XRGB.
  EXPECT_EQ(frame->Pixel(20, 20) & 0xFFFFFF, kGreenPixel);
  EXPECT_EQ(frame->Pixel(5, 5) & 0xFFFFFF, 0u);
}

// Full-screen the game's mode is in force; a window and the end of the game give the desktop back.
TEST_F(PlaneSwitchTest, DesktopModeFollowsTheForm) {
  // Chosen before the start, and different from the 1024-wide, 32-bit desktop in both width and
  // depth, so each change of mode shows in the checks.
  VANTOR::SetDispMode(VANTOR::DISPLAY_800x600x16);
  ASSERT_TRUE(Start(false));
  EXPECT_EQ(vt::test::ShownMode().dmPelsWidth, 800u);
  EXPECT_EQ(vt::test::ShownMode().dmBitsPerPel, 16u);
  ASSERT_TRUE(VANTOR::SetWindowedMode(true));
  EXPECT_EQ(vt::test::ShownMode().dmPelsWidth, 1024u);
  EXPECT_EQ(vt::test::ShownMode().dmBitsPerPel, 32u);
  ASSERT_TRUE(VANTOR::SetWindowedMode(false));
  EXPECT_EQ(vt::test::ShownMode().dmPelsWidth, 800u);
  game->Uninit();
  EXPECT_EQ(vt::test::ShownMode().dmPelsWidth, 1024u);
  EXPECT_EQ(vt::test::ShownMode().dmBitsPerPel, 32u);
}

}  // namespace
