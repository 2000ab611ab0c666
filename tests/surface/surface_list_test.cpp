// The surface list's passes, rebuilding from the record, Name and Clone, over a recording backend.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "surface_fixture.h"
#include "vantor/kernel_internal.h"
#include "vantor/surface_list.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Outside any namespace, so that its readable class name is plain.
class TestSprite : public MvSurface {};

namespace {

class PassTest : public SurfaceTest {
 protected:
  // A tiny image file in the scratch folder, for the image-loading forms.
  MvRGBImage TestImage() {
    const std::uint32_t pixels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    const std::string file = (traceDir / "tile.png").string();
    EXPECT_TRUE(SaveImageFile(file.c_str(), pixels, 2, 2, 2));
    return MvRGBImagePointer(file.c_str());
  }
  // Lose every surface and make the kernel's own again, as a display switch does.
  void SwitchDisplay() {
    // The discard comes first and the kernel's primary is made next, since a pass rebuilds nothing
    // while the primary is lost. Clearing the log last leaves just what the pass under test does.
    VANTOR::DiscardAllSurfaces();
    RebuildKernelSurfaces();
    engine.log.Clear();
  }
};

TEST_F(PassTest, RecreateReloadsFromTheRecordAndAppliesTheAlphaAgain) {
  const MvRGBImage image = TestImage();
  ASSERT_FALSE(image.IsEmpty());
  const std::string imageName = std::string("\"") + image.FileName() + "\"";
  // Each row loads a surface in one way and lists the whole sequence of calls a rebuild must make
  // on it: a 40x20 Create, then the last source loaded, then a separate mask, colour key and alpha
  // where set. A surface with no source gets ResetContents in place of a load, and traced tells
  // whether the trace names ship.png as recreated.
  const struct {
    const char* what;
    std::function<void(MvSurface&)> load;
    std::vector<std::string> calls;
    bool traced;
  } cases[] = {
      {"file with mask, alpha 50",
       [](MvSurface& s) { s.CopyDIBToSurface("ship.png", "ship_mask.png", true); s.SetAlpha(50); },
       {"Create(40,20)", "LoadFileWithMask(\"ship.png\",\"ship_mask.png\",true)", "SetAlpha(50)"}, true},
      {"plain file", [](MvSurface& s) { s.CopyDIBToSurface("ship.png", true, false); },
       {"Create(40,20)", "LoadFile(\"ship.png\",true,false)"}, true},
      {"file, then a mask", [](MvSurface& s) { s.CopyDIBToSurface("ship.png", true, true); s.LoadAlphaMask("m.png"); },
       {"Create(40,20)", "LoadFileWithMask(\"ship.png\",\"m.png\",true)"}, true},
      {"image", [&](MvSurface& s) { s.CopyRGBImageToSurface(image, true, false); s.SetAlpha(20); },
       {"Create(40,20)", "LoadImage(" + imageName + ",true,false)", "SetAlpha(20)"}, false},
      {"image with mask", [&](MvSurface& s) { s.CopyRGBImageToSurface(image, "m.png", true); },
       {"Create(40,20)", "LoadImageWithMask(" + imageName + ",\"m.png\",true)"}, false},
      {"image after a file", [&](MvSurface& s) { s.CopyDIBToSurface("ship.png", false, false); s.CopyRGBImageToSurface(image, false, true); },
       {"Create(40,20)", "LoadImage(" + imageName + ",false,true)"}, false},
      {"drawn by hand, alpha 50", [](MvSurface& s) { s.SetAlpha(50); },
       {"Create(40,20)", "ResetContents", "SetAlpha(50)"}, false},
      {"drawn by hand, keyed, with a mask", [](MvSurface& s) { s.SetColorKey(0xFF00FF); s.LoadAlphaMask("m.png"); },
       {"Create(40,20)", "ResetContents", "LoadAlphaMask(\"m.png\")", "SetColorKey(FF00FF)"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WatchedSurface s(engine.log);
    ASSERT_TRUE(s.Create(40, 20));
    c.load(s);
    SwitchDisplay();
    // The trace is one growing file, so its length before the pass marks where the text added by
    // the rebuild begins.
    const std::string before = Trace();
    VANTOR::RecreateLostSurfaces();
    EXPECT_EQ(CallsOn(s), c.calls);
    EXPECT_EQ(s.restores, 1);
    // The owner hears of it last, when its pixels are back, and true tells it that the surface was
    // recreated, not restored.
    EXPECT_EQ(engine.log.calls.back(), "OnRestore(" + Rec(s)->Id() + ",true)");
    const std::string added = Trace().substr(before.size());
    // Rows that end on an image, or on hand-drawn contents, must leave no such line; an image
    // loaded after ship.png replaces the file as the source to rebuild from.
    EXPECT_EQ(added.find("-Recreated: ship.png\n") != std::string::npos, c.traced) << added;
  }
}

TEST_F(PassTest, HiddenAndKernelSurfacesAreNotRebuilt) {
  VANTOR::KernelState& k = VANTOR::Kernel();
  ASSERT_TRUE(k.windowSurface.Create(640, 480));
  WatchedSurface hidden(engine.log);
  ASSERT_TRUE(hidden.Create(4, 4));
  hidden.Hide();
  // The flags are set by hand and the primary is left whole, so what holds the pass back here is
  // each surface's own state, not a lost primary.
  Rec(k.backBuffer)->lost = true;
  Rec(k.windowSurface)->lost = true;
  Rec(hidden)->lost = true;
  engine.log.Clear();

  VANTOR::RecreateLostSurfaces();
  EXPECT_EQ(engine.log.Count(Rec(hidden)->Id()), 0);
  EXPECT_EQ(hidden.restores, 0);
  for (const MvSurface* own : {&k.backBuffer, &k.windowSurface}) {
    EXPECT_EQ(engine.log.Count(Rec(*own)->Id() + ".Create"), 0);
    EXPECT_EQ(engine.log.Count(Rec(*own)->Id() + ".Reset"), 0);
  }
  VANTOR::RestoreLostSurfaces();
  EXPECT_EQ(engine.log.Count(Rec(hidden)->Id()), 0);

  // Show does the work the passes put off: hidden was not loaded from a file, so it gets Create
  // and ResetContents, and its owner is told once.
  hidden.Show();  // rebuilt when shown
  EXPECT_THAT(CallsOn(hidden), ElementsAre("Create(4,4)", "ResetContents"));
  EXPECT_EQ(hidden.restores, 1);
}

TEST_F(PassTest, NothingIsRebuiltWhileThePrimaryIsLost) {
  WatchedSurface s(engine.log);
  ASSERT_TRUE(s.Create(4, 4));
  s.CopyDIBToSurface("a.png", false, false);
  // This discards the kernel's primary as well, and unlike in SwitchDisplay nothing makes it
  // again, so the pass must leave s alone although s is lost and has a file to reload.
  VANTOR::DiscardAllSurfaces();
  engine.log.Clear();
  VANTOR::RecreateLostSurfaces();
  EXPECT_EQ(engine.log.Count(Rec(s)->Id()), 0);
}

TEST_F(PassTest, RestoreReloadsWhatComesBackThenTellsTheOwners) {
  WatchedSurface none(engine.log);
  ASSERT_TRUE(none.Create(4, 4));
  EXPECT_FALSE(VANTOR::RestoreLostSurfaces()) << "nothing is lost";
  EXPECT_EQ(none.restores, 0);

  WatchedSurface back(engine.log), refused(engine.log), hidden(engine.log);
  for (WatchedSurface* s : {&back, &refused, &hidden}) {
    ASSERT_TRUE(s->Create(4, 4));
    s->CopyDIBToSurface("a.png", false, true);
  }
  back.SetAlpha(50);
  hidden.Hide();
  for (WatchedSurface* s : {&back, &refused, &hidden}) Rec(*s)->lost = true;
  // Three lost surfaces take three paths: back is restored and reloaded, refused answers false to
  // Restore and gets no more calls, hidden is passed over without being asked.
  Rec(refused)->restoreAnswer = false;
  engine.log.Clear();

  EXPECT_TRUE(VANTOR::RestoreLostSurfaces());
  const std::string b = Rec(back)->Id();
  const std::string r = Rec(refused)->Id();
  // Both restores are tried before OnRestore is called, so an owner runs after the pass has
  // finished with the backend surfaces. The false marks a restore, where the surface did not need
  // Create again.
  EXPECT_THAT(engine.log.calls, ElementsAre(b + ".Restore", b + ".LoadFile(\"a.png\",false,true)", b + ".SetAlpha(50)",
                                            r + ".Restore", "OnRestore(" + b + ",false)"));
  EXPECT_TRUE(Rec(refused)->lost) << "stays lost until a later pass";
}

// Handles that share a backend surface (an overlay made from another's image) all hear that its
// pixels were rebuilt, though only the first is rebuilt: each owner must draw again.
TEST_F(PassTest, EveryHandleOnARebuiltSurfaceHearsOfIt) {
  for (const bool modeSwitch : {false, true}) {
    SCOPED_TRACE(modeSwitch ? "recreated after a switch" : "restored after a loss");
    WatchedSurface first(engine.log);
    ASSERT_TRUE(first.Create(4, 4));
    first.CopyDIBToSurface("a.png", false, false);
    WatchedSurface sharer(engine.log);
    // The cast assigns the surface handle alone, so both now share one backend surface while
    // sharer keeps its own restore count.
    static_cast<MvSurface&>(sharer) = first;
    WatchedSurface apart(engine.log);
    ASSERT_TRUE(apart.Create(4, 4));
    if (modeSwitch) {
      SwitchDisplay();
      // The switch lost every surface, so apart is marked as whole again by hand; it must then
      // hear nothing. In the other branch first alone is lost.
      Rec(apart)->lost = false;
      VANTOR::RecreateLostSurfaces();
    } else {
      Rec(first)->lost = true;
      EXPECT_TRUE(VANTOR::RestoreLostSurfaces());
    }
    EXPECT_EQ(first.restores, 1);
    EXPECT_EQ(sharer.restores, 1);
    EXPECT_EQ(apart.restores, 0);
  }
}

TEST_F(PassTest, OwnersMayCreateAndDestroySurfacesFromOnRestore) {
  struct Owner : WatchedSurface {
    using WatchedSurface::WatchedSurface;
    // Runs in the middle of a pass and changes the set of surfaces: it destroys a handle that is
    // itself waiting to be told and creates a new one. A pass that walked a plain list of handles
    // here would reach a dangling pointer.
    void OnRestore(bool modeSwitch) override {
      WatchedSurface::OnRestore(modeSwitch);
      victim.reset();
      made = std::make_unique<MvSurface>();
      made->Create(2, 2);
    }
    std::unique_ptr<WatchedSurface> victim;
    std::unique_ptr<MvSurface> made;
  };
  Owner owner(engine.log);
  owner.victim = std::make_unique<WatchedSurface>(engine.log);
  ASSERT_TRUE(owner.Create(4, 4));
  ASSERT_TRUE(owner.victim->Create(4, 4));
  SwitchDisplay();

  VANTOR::RecreateLostSurfaces();
  EXPECT_EQ(owner.restores, 1);
  EXPECT_EQ(owner.victim, nullptr);
  ASSERT_NE(owner.made, nullptr);
  EXPECT_EQ(engine.log.Count("OnRestore"), 1) << "a destroyed handle is not called";
}

TEST_F(PassTest, ReleaseAllForgetsEveryBackendSurfaceAndKeepsTheRecord) {
  MvSurface s;
  ASSERT_TRUE(s.Create(4, 4));
  s.CopyDIBToSurface("a.png", true, false);
  MvSurface copy(s);
  // old is read after the release below, which relies on the recording surface outliving its
  // Release call.
  RecordingSurface* old = Rec(s);
  VANTOR::ReleaseAllSurfaces();
  EXPECT_EQ(old->releases, 1) << "shared by two handles, released once";
  EXPECT_EQ(s.Backend(), nullptr);
  EXPECT_TRUE(s.IsLost());
  EXPECT_EQ(s.Record().fileName, "a.png");
  for (const MvSurface* own : {&VANTOR::Kernel().primarySurface, &VANTOR::Kernel().backBuffer})
    EXPECT_EQ(own->Backend(), nullptr);

  RebuildKernelSurfaces();
  engine.log.Clear();
  VANTOR::RecreateLostSurfaces();
  ASSERT_NE(Rec(s), nullptr);
  EXPECT_NE(Rec(s), old) << "a new backend surface";
  EXPECT_THAT(CallsOn(s), ElementsAre("Create(4,4)", "LoadFile(\"a.png\",true,false)"));
}

TEST_F(PassTest, DiscardAllDiscardsEveryBackendSurface) {
  // none has no backend surface, so it adds no Discard entry, yet IsLost answers true for it.
  MvSurface a, b, none;
  ASSERT_TRUE(a.Create(1, 1));
  ASSERT_TRUE(b.Create(1, 1));
  engine.log.Clear();
  VANTOR::DiscardAllSurfaces();
  EXPECT_THAT(engine.log.calls, ElementsAre("S1.Discard", "S2.Discard", "S3.Discard", "S4.Discard"))
      << "the kernel's primary and back buffer, then a and b";
  EXPECT_TRUE(a.IsLost());
  EXPECT_TRUE(none.IsLost());
}

// --- Name and Clone

TEST_F(PassTest, NameTellsWhereThePixelsCameFrom) {
  const MvRGBImage image = TestImage();
  MvString imageName(image.FileName());
  // Name answers in upper case, for a file's path as well as an image's, so the expected text is
  // raised too.
  imageName.toupper();
  const struct {
    const char* what;
    std::function<MvString()> name;
    std::string expected;
  } cases[] = {
      {"file", [] { MvSurface s; s.CopyDIBToSurface("Pictures\\Ship.png", false, false); return s.Name(); },
       "PICTURES\\SHIP.PNG"},
      {"created only", [] { MvSurface s; s.Create(2, 2); return s.Name(); }, "MvSurface - [No underlying file]"},
      {"derived class", [] { TestSprite s; return s.Name(); }, "TestSprite - [No underlying file]"},
      {"image", [&] { MvSurface s; s.CopyRGBImageToSurface(image, false, false); return s.Name(); },
       imageName.c_str()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(std::string(c.name().c_str()), c.expected);
  }
}

TEST_F(PassTest, CloneCopiesThePixelsIntoASeparateSurface) {
  const struct {
    const char* what;
    bool keyed;
    bool masked;
    std::vector<std::string> calls;
  } cases[] = {
      {"plain", false, false, {"Create(40,20)", "CopyRect(SRC,0,0,(0,0,40,20))"}},
      {"keyed", true, false,
       {"Create(40,20)", "CopyRect(SRC,0,0,(0,0,40,20))", "SetColorKeyFromPixel00", "RawColorKey"}},
      {"masked", false, true, {"Create(40,20)", "CopyRect(SRC,0,0,(0,0,40,20))", "LoadAlphaMask(\"m.png\")"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MvSurface src;
    ASSERT_TRUE(src.Create(40, 20));
    src.CopyDIBToSurface("a.png", true, false);
    src.SetAlpha(50);
    if (c.keyed) src.SetColorKey(0xFF00FF);
    if (c.masked) src.LoadAlphaMask("m.png");
    engine.log.Clear();

    MvSurface copy = src.Clone();
    // A copied handle would share both the record and the backend surface; a clone has its own of
    // each.
    EXPECT_NE(&copy.Record(), &src.Record());
    EXPECT_NE(copy.Backend(), src.Backend());
    std::vector<std::string> expected = c.calls;
    // The source's id is known only once it is created, so the SRC in the CopyRect entry is filled
    // in here.
    expected[1].replace(expected[1].find("SRC"), 3, Rec(src)->Id());
    // The keyed clone is keyed by SetColorKeyFromPixel00, after CopyRect has filled it, and is not
    // handed the 0xFF00FF that was set on the source.
    EXPECT_EQ(CallsOn(copy), expected);
    EXPECT_EQ(copy.Record().fileName, "a.png");
    EXPECT_TRUE(copy.Record().firstLoadFlag);
    EXPECT_EQ(copy.Record().alpha, 0) << "the alpha is not carried over";
    EXPECT_THAT(CallsOn(src), IsEmpty());
  }
  // Cloning a handle that was never created gives another undefined one, with no backend surface.
  MvSurface undefined;
  MvSurface copy = undefined.Clone();
  EXPECT_FALSE(copy.Defined());
  EXPECT_EQ(copy.Backend(), nullptr);
}

}  // namespace
