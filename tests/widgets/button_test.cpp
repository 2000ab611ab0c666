// MvButton over the real 2D backend, with the sheets make_pictures.py draws: the rows by style, the
// states as the application's mouse handling drives them, the sounds (on the dummy sound card),
// registration, and drawing after the surfaces were lost.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "overlay_fixture.h"
#include "vantor/button.h"
#include "vantor/cwnd.h"
#include "vantor/headless.h"
#include "vantor/mvwave.h"
#include "vantor/platform.h"
#include "vantor/surface_list.h"
#include "vantor/vantor_app.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The rows make_pictures.py draws for a style, and the colour of each state (0x00RRGGBB).
std::vector<std::string> Rows(unsigned long style) {
  // The order of the pushes is the row order in the sheet, so an index into this list is also a
  // frame number. Up and down come first and disabled comes last: with all three flags the list is
  // up, down, hl up, hl down, disabled, and with kDisabledState alone the disabled row is number
  // 2.
  std::vector<std::string> rows{"up", "down"};
  if (style & MvButton::kHighlightStates) {
    if (style & MvButton::kToggleButton) {
      rows.insert(rows.end(), {"hl up", "hl down"});
    } else {
      rows.emplace_back("hl");
    }
  }
  if (style & MvButton::kDisabledState) rows.emplace_back("disabled");
  return rows;
}

std::uint32_t ColourOf(const std::string& state) {
  if (state == "up") return 0x2878C8;
  if (state == "down") return 0x143C64;
  if (state == "hl" || state == "hl up") return 0x5AB4FA;
  if (state == "hl down") return 0x3C8C28;
  return 0x808080;  // disabled
}

std::string Sheet(unsigned long style) { return std::string(VT_BUTTON_PICTURES) + "/button_" + std::to_string(style) + ".png"; }

// A button whose state a test may read.
class Probe : public MvButton {
 public:
  // These read the button's inherited state directly, so a test can check the chosen row without
  // drawing it.
  unsigned Frame() const { return currentImage; }
  unsigned Frames() const { return frameCount; }
  bool Held() const { return held; }
  bool Scrolls() const { return scrollingEnabled; }
  int RedrawCount() const { return redrawCount; }
};

// A game that notes the buttons it hears of.
class Game : public MvVantorApp {
 public:
  Game() : MvVantorApp("Buttons") {}
  void OnButton(const MvButton* button) override { pressed.emplace_back(button->ButtonName().c_str()); }
  void OnLeftClick(const CPoint&) override { pressed.emplace_back("left click"); }
  std::vector<std::string> pressed;
};

// 10 s of silence: still playing whenever a test asks.
std::string WriteWav(const std::filesystem::path& path) {
  // At 8 bits mono a sample is one byte, so 80000 samples are also 80000 bytes of data.
  constexpr std::uint32_t kRate = 8000, kSamples = kRate * 10;
  std::vector<char> out;
  // Writes the low byte first, as RIFF wants: 8000 is 0x1F40 and goes out as 40 1F 00 00.
  const auto put = [&out](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const auto tag = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
  // The RIFF size leaves out its own tag and size field: 36 bytes of headers plus the data, here
  // 80036.
  tag("RIFF"), put(36 + kSamples, 4), tag("WAVE"), tag("fmt "), put(16, 4);
  put(1, 2), put(1, 2), put(kRate, 4), put(kRate, 4), put(1, 2), put(8, 2);  // PCM, mono, 8 bits
  tag("data"), put(kSamples, 4);
  // Unsigned 8-bit samples rest at 0x80, not at 0, so this value is silence.
  out.insert(out.end(), kSamples, static_cast<char>(0x80));
  std::ofstream(path, std::ios::binary).write(out.data(), static_cast<std::streamsize>(out.size()));
  return path.string();
}

// The plane display in the fixture's window as the game's main window (at the screen's corner, so
// that screen and picture coordinates agree), the game made, and the dummy sound card open.
class ButtonTest : public PlaneOverlayTest {
 protected:
  void SetUp() override {
    PlaneOverlayTest::SetUp();
    ASSERT_TRUE(main.Attach(window));
    VANTOR::Kernel().pwndMainWindow = &main;
    game = std::make_unique<Game>();
    // The qualified name calls this class's Init without virtual dispatch, so an override further
    // down the hierarchy is not run.
    game->MvSoundEnabledApp::Init();
    // Without an open sound device the sound tests could not tell a missing play from a silent
    // card, so setup stops here.
    ASSERT_FALSE(MvWave::IsSilent());
    const std::string wav = WriteWav(traceDir.parent_path() / "beep.wav");
    for (MvWave* w : {&ownClick, &ownHighlight, &sharedClick, &sharedHighlight}) ASSERT_TRUE(w->Load(wav.c_str()));
    // Parks the cursor away from the place where Make puts a button, so each test starts with the
    // button not highlighted.
    Mouse(600, 400);
  }
  void TearDown() override {
    // The shared sounds point at waves that belong to this fixture. They are cleared first, so
    // that no button of a later test is left with a pointer to a destroyed wave.
    MvButton::SetGlobalSounds(nullptr, nullptr);
    MvWave::Uninit();
    game.reset();
    // The kernel holds a plain pointer to the fixture's window object, so it is cleared before
    // that object is detached and destroyed.
    VANTOR::Kernel().pwndMainWindow = nullptr;
    main.Detach();
    PlaneOverlayTest::TearDown();
  }

  // A mouse message where the cursor is.
  void Mouse(int x, int y, bool left = false) {
    // The cursor moves before the message goes out, so code that asks for the cursor's position
    // and code that takes it from the message see the same point.
    vt::headless::MoveMouse(x, y);
    game->HandleMouse(x, y, left, false);
  }
  void ClickAt(int x, int y) {
    Mouse(x, y, true);
    Mouse(x, y, false);
  }
  // A button of the style's sheet with its top-left corner at (100, 100).
  static void Make(Probe& b, unsigned long style) {
    b.Init(Sheet(style).c_str(), false, style);
    b.SetScreenPos(100, 100);
  }
  // Whether the wave was playing; it is stopped, so that the next look sees only new plays.
  static bool Heard(MvWave& wave) {
    // The state must be read before Stop, which would make the answer false. The stop matters
    // because a wave lasts 10 s and would otherwise be counted again at the next look.
    const bool playing = wave.IsPlaying();
    wave.Stop();
    return playing;
  }
  // The waves heard since the last look: "own click", "shared highlight", ...
  std::vector<std::string> Sounds() {
    // The order of the checks is fixed, so the list tells which waves played but not which of them
    // came first.
    std::vector<std::string> heard;
    if (Heard(ownClick)) heard.emplace_back("own click");
    if (Heard(ownHighlight)) heard.emplace_back("own highlight");
    if (Heard(sharedClick)) heard.emplace_back("shared click");
    if (Heard(sharedHighlight)) heard.emplace_back("shared highlight");
    return heard;
  }

  CWnd main;
  std::unique_ptr<Game> game;
  MvWave ownClick, ownHighlight, sharedClick, sharedHighlight;
};

// Make's button covers columns 100 to 139 and rows 100 to 119, so (110, 110) is inside it and
// (300, 300) is well outside.
constexpr int kOverX = 110, kOverY = 110;  // over a button made by Make
constexpr int kOffX = 300, kOffY = 300;

TEST_F(ButtonTest, ANewButtonIsAnEnabledPushButtonWhoseFirstClickAndToggleCount) {
  vt::AdvanceClock(1234);
  Probe b;
  EXPECT_TRUE(b.IsEnabled());
  EXPECT_TRUE(b.SoundsEnabled());
  EXPECT_EQ(b.ClickInterval(), 0u);
  EXPECT_EQ(b.Style(), 0u);
  EXPECT_FALSE(b.IsToggledDown());
  EXPECT_FALSE(b.Scrolls()) << "a button stays put when the world scrolls";
  EXPECT_FALSE(b.IsRegistered());
  // Without a picture every state change is harmless.
  b.Up();
  b.Enable(false);
  b.Enable(true);
  b.UpdateHighlight(true);
  b.Toggle(0);
  EXPECT_EQ(b.Frame(), 0u);

  b.SetClickInterval(500);
  // The clock does not move between the two clicks, so the second comes 0 ms after the first and
  // falls within the 500 ms interval.
  EXPECT_TRUE(b.Click()) << "the first click counts at once";
  EXPECT_FALSE(b.Click());
  Probe t;
  Make(t, MvButton::kToggleButton);
  t.Toggle(1000);
  EXPECT_TRUE(t.IsToggledDown()) << "the first toggle counts at once";
}

TEST_F(ButtonTest, EachStylesSheetHasItsRowsInOrder) {
  for (unsigned long style = 0; style < 8; ++style) {
    SCOPED_TRACE("style " + std::to_string(style));
    const std::vector<std::string> rows = Rows(style);
    EXPECT_EQ(MvButton::FrameCount(style), static_cast<int>(rows.size()));
    EXPECT_EQ(MvButton::FrameCount(style | 8), static_cast<int>(rows.size())) << "other bits do not count";
    Probe b;
    // Scrolling is switched on first, so the check after Make shows that initialising from a sheet
    // switches it off again.
    b.EnableScrolling(true);
    Make(b, style);
    EXPECT_EQ(b.Style(), style);
    EXPECT_FALSE(b.Scrolls());
    ASSERT_EQ(b.Frames(), rows.size());
    EXPECT_EQ(CSize(b.GetWidth(), b.GetHeight()), CSize(40, 20));
    b.RegisterButton("B");
    for (unsigned i = 0; i < rows.size(); ++i) {
      // Sets the row directly, with no state change behind it, so the drawing of every row can be
      // checked, even one that the button's present state would not show. The point read below,
      // (120, 110), is the middle of the 40 x 20 picture.
      b.SetCurrentImage(i);
      VANTOR::DrawOverlays(true);
      EXPECT_EQ(BackPixel(120, 110), ColourOf(rows[i])) << rows[i];
    }
    // Rows count from 0, so the row count itself is the first index past the end and must be
    // refused.
    EXPECT_FALSE(b.SetCurrentImage(static_cast<unsigned>(rows.size())));
    b.UnregisterButton();
  }
}

// One button taken through disabling and enabling. The rows are given by name and looked up
// through Rows, because the same state has a different frame number in different styles.
struct EnableCase {
  unsigned long style;
  bool over;
  bool toggledDown;             // before Enable(false)
  const char* disabled;         // the row shown while disabled
  const char* enabled;          // the row shown after Enable(true)
};

class ButtonEnableTest : public ButtonTest, public ::testing::WithParamInterface<EnableCase> {};

TEST_P(ButtonEnableTest, DisablingShowsTheDisabledRowAndEnablingShowsUp) {
  const EnableCase c = GetParam();
  Probe b;
  Make(b, c.style);
  // An interval of 0 lets the toggle through at once, whatever the clock says.
  if (c.toggledDown) b.Toggle(0);
  if (c.over) Mouse(kOverX, kOverY);
  b.Enable(false);
  EXPECT_FALSE(b.IsEnabled());
  EXPECT_EQ(Rows(c.style)[b.Frame()], c.disabled);
  // Passes the opposite of where the cursor really is. A disabled button must ignore it, and
  // Enable(true) below must still choose its row by the cursor's true place.
  b.UpdateHighlight(!c.over);
  EXPECT_EQ(Rows(c.style)[b.Frame()], c.disabled) << "a disabled button does not follow the cursor";
  b.Enable(true);
  EXPECT_EQ(Rows(c.style)[b.Frame()], c.enabled);
  // Going to the disabled row loses the toggled state, so the button comes back up. A toggle
  // button without that row has nothing to switch to and stays down throughout.
  const bool keepsToggle = c.toggledDown && !(c.style & MvButton::kDisabledState);
  EXPECT_EQ(b.IsToggledDown(), keepsToggle);
}

constexpr unsigned long kHl = MvButton::kHighlightStates, kDis = MvButton::kDisabledState,
                        kTog = MvButton::kToggleButton;

// The first two cases differ only in the cursor. Both go to row 4, disabled; enabling then gives
// row 0, up, with the cursor elsewhere, and row 2, hl up, with the cursor over the button.
INSTANTIATE_TEST_SUITE_P(
    Styles, ButtonEnableTest,
    ::testing::Values(EnableCase{kHl | kDis | kTog, false, true, "disabled", "up"},
                      EnableCase{kHl | kDis | kTog, true, true, "disabled", "hl up"},
                      EnableCase{kHl | kDis, true, false, "disabled", "hl"},
                      EnableCase{kDis, false, false, "disabled", "up"},
                      EnableCase{kDis | kTog, false, true, "disabled", "up"},
                      EnableCase{kHl, true, false, "hl", "hl"},      // no disabled row: a push button shows up
                      EnableCase{kTog, false, true, "down", "down"},  // a toggle button keeps its row
                      EnableCase{0, false, false, "up", "up"}));

struct HighlightCase {
  unsigned long style;
  bool toggledDown;
  bool held;
  const char* over;  // the row shown with the cursor over the button
  const char* off;   // and off it
};

class ButtonHighlightTest : public ButtonTest, public ::testing::WithParamInterface<HighlightCase> {};

TEST_P(ButtonHighlightTest, TheRowFollowsTheCursor) {
  const HighlightCase c = GetParam();
  Probe b;
  Make(b, c.style);
  if (c.toggledDown) b.Toggle(0);
  // Press sets the held state without a mouse message, so the case depends on UpdateHighlight
  // alone and not on the application's mouse handling.
  if (c.held) b.Press();
  const std::vector<std::string> rows = Rows(c.style);
  // The cursor is moved as well as the flag passed, so that both agree whichever of them the
  // button goes by.
  Mouse(kOverX, kOverY);
  b.UpdateHighlight(true);
  EXPECT_EQ(rows[b.Frame()], c.over);
  Mouse(kOffX, kOffY);
  b.UpdateHighlight(false);
  EXPECT_EQ(rows[b.Frame()], c.off);
}

// A held push button shows down only while the cursor is over it, with or without highlight rows.
// A toggle button that is down stays down when the cursor leaves: with highlight rows it goes from
// row 3, hl down, back to row 1, and without them it does not change.
INSTANTIATE_TEST_SUITE_P(Styles, ButtonHighlightTest,
                         ::testing::Values(HighlightCase{kHl, false, false, "hl", "up"},
                                           HighlightCase{kHl, false, true, "down", "up"},
                                           HighlightCase{0, false, false, "up", "up"},
                                           HighlightCase{0, false, true, "down", "up"},
                                           HighlightCase{kHl | kTog, false, false, "hl up", "up"},
                                           HighlightCase{kHl | kTog, true, false, "hl down", "down"},
                                           HighlightCase{kTog, true, false, "down", "down"}));

TEST_F(ButtonTest, APushButtonShowsDownWhileHeldOverItAndItsClicksCountNoFasterThanTheInterval) {
  Probe b;
  Make(b, kHl);
  b.SetClickInterval(500);
  // Only a click sound is shared, so moving on and off the button adds nothing to what Sounds
  // returns.
  MvButton::SetGlobalSounds(&sharedClick, nullptr);
  b.RegisterButton("Go");
  const auto shown = [&b] { return Rows(kHl)[b.Frame()]; };

  Mouse(kOverX, kOverY, true);
  EXPECT_EQ(shown(), "down");
  // Dragging off with the mouse button still down shows the button up but does not let go of it:
  // coming back and releasing over it still counts as a click.
  Mouse(kOffX, kOffY, true);
  EXPECT_EQ(shown(), "up");
  Mouse(kOverX, kOverY, true);
  Mouse(kOverX, kOverY, false);
  EXPECT_EQ(shown(), "hl");
  EXPECT_THAT(game->pressed, ElementsAre("Go"));
  EXPECT_THAT(Sounds(), ElementsAre("shared click"));

  vt::AdvanceClock(499);
  ClickAt(kOverX, kOverY);
  EXPECT_EQ(shown(), "hl") << "a click too soon still lets the button up";
  EXPECT_THAT(game->pressed, ElementsAre("Go"));
  EXPECT_THAT(Sounds(), IsEmpty());

  // This makes exactly 500 ms since the click that counted, so the interval's end is included. It
  // also shows that the refused click at 499 ms did not start the interval anew, or only 1 ms
  // would have passed.
  vt::AdvanceClock(1);
  ClickAt(kOverX, kOverY);
  EXPECT_THAT(game->pressed, ElementsAre("Go", "Go"));
  // The trace gets a line for each press that counts, and the refused one leaves none.
  EXPECT_EQ(vt::test::Occurrences(Trace(), "-BUTTON PRESS: Go\n"), 2);
}

TEST_F(ButtonTest, ToggleFlipsOncePerIntervalAndAClickFlipsEveryTime) {
  Probe b;
  Make(b, kTog);
  b.Toggle(1000);
  vt::AdvanceClock(999);
  // Refused at 999 ms, and the refusal does not restart the wait: 1 ms later the full 1000 ms
  // since the first toggle have passed and the next call flips the button back.
  b.Toggle(1000);
  EXPECT_TRUE(b.IsToggledDown());
  EXPECT_EQ(b.Frame(), 1u);
  vt::AdvanceClock(1);
  b.Toggle(1000);
  EXPECT_FALSE(b.IsToggledDown());
  EXPECT_EQ(b.Frame(), 0u);

  b.SetClickInterval(500);  // a push button's only
  // The clock stands still through all three clicks, yet each one counts and flips the button:
  // down, up, down.
  for (const bool down : {true, false, true}) {
    EXPECT_TRUE(b.Click());
    EXPECT_EQ(b.IsToggledDown(), down);
  }
}

// The five flags say which waves are set and whether the button may play at all; the two lists are
// what Sounds must return after each action.
struct SoundCase {
  const char* name;
  bool sharedClick, sharedHighlight, ownClick, ownHighlight, soundsOn;
  std::vector<std::string> onMovingOn;  // what moving onto the button plays
  std::vector<std::string> onClick;
};

class ButtonSoundTest : public ButtonTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(ButtonSoundTest, TheButtonsOwnSoundsGoBeforeTheSharedOnes) {
  const SoundCase& c = GetParam();
  MvButton::SetGlobalSounds(c.sharedClick ? &sharedClick : nullptr, c.sharedHighlight ? &sharedHighlight : nullptr);
  Probe b;
  Make(b, kHl);
  // A null here means the button has no sound of its own for that event, and the shared one, if
  // set, plays in its place.
  b.SetSounds(c.ownClick ? &ownClick : nullptr, c.ownHighlight ? &ownHighlight : nullptr);
  b.EnableSounds(c.soundsOn);
  b.RegisterButton("B");
  // Registering with the cursor elsewhere plays nothing. The look also stops whatever is playing,
  // so the next one reports only the move.
  EXPECT_THAT(Sounds(), IsEmpty());

  Mouse(kOverX, kOverY);
  EXPECT_EQ(Sounds(), c.onMovingOn);
  // Both points are still inside the 40 x 20 button, so the highlight does not change and no sound
  // is due.
  Mouse(kOverX + 5, kOverY + 2);
  Mouse(kOverX + 9, kOverY);
  EXPECT_THAT(Sounds(), IsEmpty()) << "moving about on the button plays nothing more";
  ClickAt(kOverX, kOverY);
  EXPECT_EQ(Sounds(), c.onClick);
  Mouse(kOffX, kOffY);
  Mouse(kOverX, kOverY);
  EXPECT_EQ(Sounds(), c.onMovingOn) << "moving on again plays again";
}

const std::vector<std::string> kNone;

// The Own case sets all four waves, so hearing only the button's own shows which goes first.
// SoundsOff sets them all too, so its silence can come only from the switch.
INSTANTIATE_TEST_SUITE_P(
    Sounds, ButtonSoundTest,
    ::testing::Values(
        SoundCase{"Own", true, true, true, true, true, {"own highlight"}, {"own click"}},
        SoundCase{"Shared", true, true, false, false, true, {"shared highlight"}, {"shared click"}},
        SoundCase{"OwnWithoutShared", false, false, true, true, true, {"own highlight"}, {"own click"}},
        SoundCase{"None", false, false, false, false, true, kNone, kNone},
        SoundCase{"SoundsOff", true, true, true, true, false, kNone, kNone}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, RegisteringShowsTheButtonAndBringsItsHighlightUpToDate) {
  Probe b;
  Make(b, kHl);
  // Hidden on purpose, so that the visibility checked below must come from RegisterButton.
  b.Hide();
  // The cursor is already over the button when it is registered and no mouse message follows, so
  // the hl row must come from registering itself.
  Mouse(kOverX, kOverY);
  b.RegisterButton(nullptr);
  EXPECT_EQ(b.ButtonName(), b.Name()) << "named after its picture";
  EXPECT_NE(std::string(b.ButtonName().c_str()).find("BUTTON_1.PNG"), std::string::npos) << b.ButtonName().c_str();
  EXPECT_TRUE(b.IsVisible());
  EXPECT_TRUE(b.IsRegistered());
  EXPECT_NE(game->Buttons().Find(&b), nullptr);
  EXPECT_EQ(Rows(kHl)[b.Frame()], "hl");
  EXPECT_THAT(game->pressed, IsEmpty());

  Mouse(kOverX, kOverY, true);
  ASSERT_EQ(game->HeldButton(), &b);
  // Unregistering in the middle of a press must let go on both sides: the application forgets its
  // held button and the button drops its own held state.
  b.UnregisterButton();
  EXPECT_FALSE(b.IsVisible());
  EXPECT_FALSE(b.IsRegistered());
  EXPECT_EQ(game->Buttons().Find(&b), nullptr);
  EXPECT_EQ(game->HeldButton(), nullptr);
  EXPECT_FALSE(b.Held());
}

TEST_F(ButtonTest, ADestroyedButtonLeavesTheApplicationsList) {
  auto b = std::make_unique<Probe>();
  Make(*b, kHl);
  b->RegisterButton("Gone");
  Mouse(kOverX, kOverY, true);
  ASSERT_EQ(game->HeldButton(), b.get());
  // The address is kept only to be compared with the list's entries. After the reset it must not
  // be dereferenced.
  const MvButton* const gone = b.get();
  b.reset();
  // Asserted: the mouse messages below would reach a button that is gone.
  ASSERT_EQ(game->Buttons().Find(const_cast<MvButton*>(gone)), nullptr);
  ASSERT_EQ(game->HeldButton(), nullptr);
  vt::AdvanceClock(100);  // the application's gap between two clicks
  Mouse(kOverX + 1, kOverY, true);
  Mouse(kOverX + 1, kOverY, false);
  Mouse(kOffX, kOffY);
  EXPECT_THAT(game->pressed, ElementsAre("left click")) << "no press of a button that is gone";
}

TEST_F(ButtonTest, AfterTheSurfacesWereLostAButtonDrawsAsBefore) {
  // Each entry loses every surface and brings them back in its own way. The display switch also
  // creates the primary surface and the back buffer anew before the others are recreated, so the
  // button is then drawn into a new back buffer.
  const struct {
    const char* how;
    void (*lose)();
  } losses[] = {
      {"restore after loss",
       [] {
         VANTOR::DiscardAllSurfaces();
         VANTOR::RestoreLostSurfaces();
       }},
      {"display switch",
       [] {
         VANTOR::DiscardAllSurfaces();
         VANTOR::KernelState& k = VANTOR::Kernel();
         k.primarySurface.CreatePrimary(&k.backBuffer);
         VANTOR::RecreateLostSurfaces();
       }},
  };
  for (const auto& loss : losses) {
    SCOPED_TRACE(loss.how);
    // A button sharing the sheet of another that has left the screen.
    Probe hidden, b;
    Make(hidden, kHl | kDis);
    hidden.RegisterButton("Hidden");
    hidden.UnregisterButton();
    // Takes the sheet over from the hidden button, which is not registered at this point, so the
    // shared picture has to come back through a button that is not in the scene itself.
    b.Init(hidden);
    b.SetScreenPos(100, 100);
    b.RegisterButton("B");
    Mouse(kOverX, kOverY);
    ASSERT_EQ(Rows(kHl | kDis)[b.Frame()], "hl");
    // The redraw count must run down to 0 before the loss. Then the pass after it, which draws
    // only what changed, shows the button only if the loss itself asked for a redraw.
    VANTOR::DrawOverlays(false);
    VANTOR::DrawOverlays(false);
    ASSERT_EQ(BackPixel(120, 110), ColourOf("hl"));
    ASSERT_EQ(b.RedrawCount(), 0);

    loss.lose();
    VANTOR::DrawOverlays(false);
    EXPECT_EQ(BackPixel(120, 110), ColourOf("hl"));
    // The shift binds before the mask, which clears any bit that slid into the next colour
    // channel. For hl, 0x5AB4FA becomes 0x2D5A7D, half of each channel.
    EXPECT_EQ(BackPixel(100, 100), ColourOf("hl") >> 1 & 0x7F7F7F) << "the row's border";
    // The button's last column is 139, so column 141 must stay black; ink there would mean that
    // more than one row's rectangle was drawn.
    EXPECT_EQ(BackPixel(141, 110), 0u) << "no more than the row";
    b.UnregisterButton();
  }
}

TEST_F(ButtonTest, InitFromATiledOverlayTakesOneColumnOnlyAndFromAButtonItsStyle) {
  MvTiledOverlay sheet, wide;
  // The same picture is cut in two ways: one column of three rows, and two columns of three rows
  // making six tiles. Only the first can serve as a button's sheet.
  sheet.Init(Sheet(kHl).c_str(), false, 1, 3, 3);
  wide.Init(Sheet(kHl).c_str(), false, 2, 3, 6);
  Probe b;
  b.EnableScrolling(true);
  b.Init(sheet, kHl);
  EXPECT_EQ(b.Style(), kHl);
  EXPECT_EQ(b.Frames(), 3u);
  EXPECT_EQ(b.Backend(), sheet.Backend());
  EXPECT_TRUE(b.Scrolls()) << "this variant leaves the scrolling alone";

  Probe other;
  const MvTiledOverlay blank;
  // The cast gives both entries of the braced list one pointer type, without which the loop's type
  // could not be deduced. Both overlays must leave the target as it was, with style 0 and not
  // initialised, although kTog was asked for.
  for (const MvTiledOverlay* refused : {static_cast<const MvTiledOverlay*>(&wide), &blank}) {
    other.Init(*refused, kTog);
    EXPECT_EQ(other.Style(), 0u);
    EXPECT_FALSE(other.IsInitialized());
  }

  b.SetSounds(&ownClick, &ownHighlight);
  b.RegisterButton("Source");
  Mouse(kOverX, kOverY);
  // The source is registered, named and under the cursor when it is copied, so frame 0 and the
  // empty name show that the copy takes the picture and the style but not the source's present
  // state.
  Probe copy;
  copy.EnableScrolling(true);
  copy.Init(b);
  EXPECT_EQ(copy.Style(), kHl);
  EXPECT_EQ(copy.Backend(), b.Backend());
  EXPECT_FALSE(copy.Scrolls());
  EXPECT_EQ(copy.Frame(), 0u);
  EXPECT_EQ(copy.ButtonName(), "");
  copy.Click();
  EXPECT_THAT(Sounds(), IsEmpty()) << "the sounds are not copied";
  b.UnregisterButton();
}

}  // namespace
