// Giving an overlay its image: each Init variant's size, backend calls and trace line, and an
// overlay sharing another's image.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "overlay_fixture.h"
#include "vantor/game_hooks.h"
#include "vantor/rgb_image.h"

namespace {

using Log = std::vector<std::string>;

// Writes two small real picture files for each test, since the overlay's size must come from the
// file itself.
class OverlayImageTest : public OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    const std::filesystem::path dir = traceDir.parent_path() / "pictures";
    std::filesystem::create_directories(dir);
    // Format signs in a path are text, never read as a format.
    picture = (dir / "sky 100%d%%x%i.png").string();
    mask = (dir / "sky mask.png").string();
    // All 18 pixels are alike: the tests look at the size of 6 x 3 and at the calls, not at the
    // picture.
    const std::vector<std::uint32_t> pixels(6 * 3, 0xFF336699);
    ASSERT_TRUE(SaveImageFile(picture.c_str(), pixels.data(), 6, 3, 6));
    ASSERT_TRUE(SaveImageFile(mask.c_str(), pixels.data(), 6, 3, 6));
  }

  // The calls made since the log was cleared, without the surfaces' names.
  Log Calls() const {
    Log calls;
    for (std::string call : engine.log.calls) {
      // Surface calls start with a name such as S3, and "S3.Create(6,3)" becomes "Create(6,3)".
      // Calls on the engine keep their "E.", which tells them apart.
      if (call[0] == 'S') call.erase(0, call.find('.') + 1);
      calls.push_back(call);
    }
    return calls;
  }

  std::string picture;
  std::string mask;
};

// Runs each variant of Init on a fresh overlay and checks its size, its backend calls and its
// trace together. An unreadable file still leaves the overlay initialized, with a 0 x 0 surface,
// while a null mask stops Init before it does anything.
TEST_F(OverlayImageTest, EachInitGivesTheSizeLoadsAndTracesAsItShould) {
  const std::string missing = (traceDir.parent_path() / "none.png").string();
  const MvRGBImage image = MvRGBImage::FromFile(picture.c_str());
  // Stops here if the picture did not load, as the two image cases would then fail for the wrong
  // reason.
  ASSERT_EQ(image.Width(), 6);
  // The recorder puts file names in quotes.
  const std::string p = "\"" + picture + "\"";
  const std::string m = "\"" + mask + "\"";
  const struct {
    const char* what;
    std::function<void(MvOverlay&)> init;
    bool initialized;
    int width, height;
    Log calls;
    std::string trace;  // the line the Init writes ("" for none)
  } cases[] = {
      {"size", [](MvOverlay& o) { o.Init(6, 3, true); }, true, 6, 3, {"E.CreateSurface", "Create(6,3)"}, ""},
      {"size, no surface", [](MvOverlay& o) { o.Init(6, 3, false); }, true, 6, 3, {}, ""},
      {"file", [&](MvOverlay& o) { o.Init(picture.c_str(), true, false); }, true, 6, 3,
       {"E.CreateSurface", "Create(6,3)", "LoadFile(" + p + ",true,false)"},
       "CopyDIBToSurface:" + picture + "\n"},
      {"unreadable file", [&](MvOverlay& o) { o.Init(missing.c_str(), false, true); }, true, 0, 0,
       {"E.CreateSurface", "Create(0,0)", "LoadFile(\"" + missing + "\",false,true)"},
       "CopyDIBToSurface:" + missing + "\n"},
      {"file and mask", [&](MvOverlay& o) { o.Init(picture.c_str(), mask.c_str(), true); }, true, 6, 3,
       {"E.CreateSurface", "Create(6,3)", "LoadFileWithMask(" + p + "," + m + ",true)"}, ""},
      {"null mask", [&](MvOverlay& o) { o.Init(picture.c_str(), static_cast<const char*>(nullptr), true); },
       false, 0, 0, {}, ""},
      {"image", [&](MvOverlay& o) { o.InitFromRGBImage(image, false, true); }, true, 6, 3,
       {"E.CreateSurface", "Create(6,3)", "LoadImage(" + p + ",false,true)"},
       "CopyRGBImageToSurface (6, 3)\n"},
      {"image and mask", [&](MvOverlay& o) { o.InitFromRGBImage(image, mask.c_str(), false); }, true, 6, 3,
       {"E.CreateSurface", "Create(6,3)", "LoadImageWithMask(" + p + "," + m + ",false)"}, ""},
  };
  for (const auto& c : cases) {
    TestOverlay o;
    o.RegisterThis();
    // Joining the overlay list has marked the overlay for redraw, so the count is cleared to show
    // what Init does.
    o.SetRedrawCount(0);
    engine.log.Clear();
    // The trace grows from case to case; its length before the call marks where this case's lines
    // begin.
    const std::size_t traced = Trace().size();
    c.init(o);
    EXPECT_EQ(o.IsInitialized(), c.initialized) << c.what;
    EXPECT_EQ(o.GetWidth(), c.width) << c.what;
    EXPECT_EQ(o.GetHeight(), c.height) << c.what;
    EXPECT_EQ(Calls(), c.calls) << c.what;
    // The default sub-image is one pixel, and Init does not adapt it to the new size.
    EXPECT_EQ(o.SubImageRect(), CRect(0, 0, 1, 1)) << c.what << ": the sub-image is left alone";
    EXPECT_EQ(o.RedrawCount(), 0) << c.what << ": a new image alone does not mark for redraw";
    const std::string added = Trace().substr(traced);
    if (c.trace.empty()) {
      // Looks only for the copy lines, so that other trace output does not fail the case.
      EXPECT_EQ(added.find("Copy"), std::string::npos) << c.what << ": " << added;
    } else {
      EXPECT_EQ(vt::test::Occurrences(added, "-" + c.trace), 1) << c.what << ": " << added;
    }
  }
}

// A game that keeps its pictures in one folder.
class PictureFolder : public VANTOR::GameHooks {
 public:
  explicit PictureFolder(std::string dir) : dir_(std::move(dir)) {}
  MvWinApp& Application() override { std::abort(); }  // not asked for here
  bool DefaultWindowed() override { return false; }
  void OnRestore(bool) override {}
  void OnPreFlip() override {}
  void OnFrame() override {}
  void PollBrowserReturn() override {}
  void AddButton(MvButton*) override {}
  void RemoveButton(MvButton*) override {}
  // Puts the folder in front of a bare name, so a picture is found only if the overlay asks the
  // game for its path.
  MvString GraphicsFilename(const CString& name) override {
    return MvString((dir_ + "/" + name.str()).c_str());
  }
  CWnd* NewMainWindow() override { return nullptr; }
  void ShowErrorMessage(const char*) override {}

 private:
  std::string dir_;
};

TEST_F(OverlayImageTest, PictureNamesGoThroughTheGame) {
  // Takes its folder from the full path of the picture written in SetUp, so the bare names below
  // lead to the same files.
  PictureFolder game(std::filesystem::path(picture).parent_path().string());
  VANTOR::Kernel().pGame = &game;
  TestOverlay plain, masked;
  plain.Init("sky 100%d%%x%i.png", false, false);
  masked.Init("sky 100%d%%x%i.png", "sky mask.png", false);
  // The kernel holds a plain pointer to a local object, so it is cleared as soon as both overlays
  // have their images.
  VANTOR::Kernel().pGame = nullptr;
  // The size also depends on the game's path: with the bare name there would be no file to read 6
  // x 3 from.
  EXPECT_EQ(CSize(plain.GetWidth(), plain.GetHeight()), CSize(6, 3));
  EXPECT_EQ(CSize(masked.GetWidth(), masked.GetHeight()), CSize(6, 3));
  EXPECT_EQ(engine.log.Count(Rec(plain)->Id() + ".LoadFile(\"" + picture + "\",false,false)"), 1);
  // Both names must have gone through the game, the mask's as well as the picture's.
  const std::string both = "(\"" + picture + "\",\"" + mask + "\",false)";
  EXPECT_EQ(engine.log.Count(Rec(masked)->Id() + ".LoadFileWithMask" + both), 1);
  // Once, although the picture is loaded twice: the variant with a mask writes no such line. The
  // percent signs must arrive in the trace unchanged.
  EXPECT_EQ(vt::test::Occurrences(Trace(), "-CopyDIBToSurface:" + picture + "\n"), 1);
}

TEST_F(OverlayImageTest, InitOfAHiddenOverlayShowsItFirst) {
  TestOverlay o;
  o.Init(4, 4, true);
  o.Hide();
  // Only this second Init can have made the overlay visible again, as nothing calls for it to be
  // shown.
  o.Init(8, 8, true);
  EXPECT_TRUE(o.IsVisible());
  EXPECT_FALSE(o.Hidden());
  EXPECT_EQ(o.GetWidth(), 8);
}

// Gives b values that differ from a's in every respect checked, so that each expectation shows
// whose value survived.
TEST_F(OverlayImageTest, InitFromAnotherSharesItsImageAndSizeOnly) {
  TestOverlay a, b;
  a.Init(6, 3, true);
  a.SetSubImage(RECT{2, 1, 5, 3});
  b.Init(8, 8, true);
  b.SetSubImage(RECT{1, 1, 4, 4});
  b.SetScreenPos(7, 9);
  b.SetZPos(3);
  b.SetType("b");
  b.Hide();
  b.Init(a);
  // The same recording surface, not a copy of it.
  EXPECT_EQ(Rec(b), Rec(a));
  EXPECT_TRUE(b.IsInitialized());
  EXPECT_TRUE(b.IsVisible());
  EXPECT_FALSE(b.Hidden());
  // The size is that of a's sub-image, 5 - 2 by 3 - 1, not that of its 6 x 3 picture.
  EXPECT_EQ(CSize(b.GetWidth(), b.GetHeight()), CSize(3, 2));
  // The left and top edges remain b's own 1 and 1, so this rectangle is 4 wide while the overlay's
  // width is 3.
  EXPECT_EQ(b.SubImageRect(), CRect(1, 1, 5, 3)) << "the right and bottom edges come from the other";
  EXPECT_EQ(CPoint(b.ScreenX(), b.ScreenY()), CPoint(7, 9));
  EXPECT_EQ(b.GetZPos(), 3);
  EXPECT_EQ(b.GetType(), "b");

  // An overlay that had no Init of its own becomes initialized by sharing alone.
  TestOverlay fresh;
  fresh.Init(a);
  EXPECT_TRUE(fresh.IsInitialized());
  EXPECT_EQ(Rec(fresh), Rec(a));
}

}  // namespace
