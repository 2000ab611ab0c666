// The draw pass: which overlays it draws (the redraw counter, the rule after a sprite, force) and,
// over the real backend, what a registered overlay puts into the back buffer.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "overlay_fixture.h"

namespace {

constexpr unsigned long kGreen = 0x00FF00;  // 0x00BBGGRR
constexpr unsigned long kRed = 0x0000FF;

TEST_F(PlaneOverlayTest, ARegisteredOverlayIsDrawnWhereItStands) {
  VANTOR::BackBuffer().Fill(0, 0);
  TestOverlay o;
  o.Init(10, 10, true);
  Paint(o, kGreen);
  o.SetScreenPos(5, 5);
  o.RegisterThis();
  VANTOR::DrawOverlays(false);
  EXPECT_EQ(BackPixel(5, 5), 0x00FF00u);
  EXPECT_EQ(BackPixel(14, 14), 0x00FF00u);
  EXPECT_EQ(BackPixel(4, 5), 0u);
  EXPECT_EQ(BackPixel(15, 14), 0u);
  EXPECT_EQ(o.RedrawCount(), 1);
}

// The list is drawn back to front, whatever the order of registration, and a clip region keeps
// the pixels outside it.
TEST_F(PlaneOverlayTest, NearerOverlaysCoverDeeperOnesOnlyInsideTheirClipRegion) {
  VANTOR::BackBuffer().Fill(0, 0);
  TestOverlay nearer, deeper;
  nearer.Init(10, 10, true);
  Paint(nearer, kRed);
  nearer.ClipRegion().AddTail(MvRect(0, 0, 5, 480));
  deeper.Init(10, 10, true);
  Paint(deeper, kGreen);
  deeper.SetZPos(100);
  nearer.RegisterThis();
  deeper.RegisterThis();
  VANTOR::DrawOverlays(false);
  EXPECT_EQ(BackPixel(4, 4), 0xFF0000u) << "the nearer one, inside its clip region";
  EXPECT_EQ(BackPixel(5, 4), 0x00FF00u) << "the deeper one shows outside it";
  EXPECT_EQ(BackPixel(10, 4), 0u);
}

// The sub-image picks the part of the surface shown, from its top-left corner, also where the
// screen's edge cuts the overlay; the highlight frame goes round what the playfield shows of it.
TEST_F(PlaneOverlayTest, TheSubImageAndTheFrameShowWhereTheyShould) {
  constexpr unsigned long kBlue = 0xFF0000;
  VANTOR::BackBuffer().Fill(0, 0);
  TestOverlay o;
  o.Init(20, 10, true);
  o.DrawRect(RECT{0, 0, 10, 10}, kRed, kRed);
  o.DrawRect(RECT{10, 0, 20, 10}, kGreen, kGreen);
  o.SetSubImage(RECT{8, 0, 20, 10});  // two red columns, then green
  o.SetScreenPos(-1, 3);
  o.RegisterThis();
  VANTOR::DrawOverlays(false);
  EXPECT_EQ(BackPixel(0, 5), 0xFF0000u);
  EXPECT_EQ(BackPixel(1, 5), 0x00FF00u);
  EXPECT_EQ(BackPixel(10, 5), 0x00FF00u);
  EXPECT_EQ(BackPixel(11, 5), 0u);
  VANTOR::SetPlayfield(CRect(0, 0, 8, 480));
  o.Highlight(true, kBlue);
  VANTOR::DrawOverlays(false);
  EXPECT_EQ(BackPixel(7, 5), 0x0000FFu) << "the frame's right edge, at the playfield's";
  EXPECT_EQ(BackPixel(4, 3), 0x0000FFu) << "its top edge";
  EXPECT_EQ(BackPixel(4, 5), 0x00FF00u);
  EXPECT_EQ(BackPixel(10, 5), 0x00FF00u) << "the overlay is not clipped to the playfield";
}

// A sprite as the draw pass sees one.
class TestSprite : public TestOverlay {
 public:
  bool IsSprite() const override { return true; }
};

class DrawPassTest : public OverlayTest {
 protected:
  // The overlays the pass drew, by name, in drawing order.
  std::vector<std::string> Pass(bool force, const std::map<const MvOverlay*, std::string>& names) {
    engine.log.Clear();
    VANTOR::DrawOverlays(force);
    std::vector<std::string> drawn;
    for (const std::string& call : CallsOn(VANTOR::Kernel().backBuffer)) {
      for (const auto& [o, name] : names) {
        if (call.rfind("BltFast(" + Rec(*o)->Id() + ",", 0) == 0) drawn.push_back(name);
      }
    }
    return drawn;
  }
};

using Names = std::vector<std::string>;

TEST_F(DrawPassTest, TheRedrawCounterCountsDownAndBelowZero) {
  TestOverlay o;
  o.Init(10, 10, true);
  o.RegisterThis();
  const struct {
    bool force;
    bool drawn;
    int count;  // after the pass
  } passes[] = {
      {false, true, 1}, {false, true, 0}, {false, false, 0}, {false, false, 0},
      {true, true, -1},  // drawn without need: from now on drawn every pass
      {false, true, -2}, {false, true, -3},
  };
  for (const auto& p : passes) {
    const int before = o.RedrawCount();
    EXPECT_EQ(Pass(p.force, {{&o, "o"}}), p.drawn ? Names{"o"} : Names{}) << "count before " << before;
    EXPECT_EQ(o.RedrawCount(), p.count);
  }
  o.ForceRedraw();
  EXPECT_EQ(o.RedrawCount(), 2);
  EXPECT_TRUE(o.NeedsRedraw());
  TestOverlay loose;
  o.SetRedrawCount(0);
  loose.SetRedrawCount(0);
  VANTOR::ForceRedrawAll();  // the kernel's call reaches every registered overlay
  EXPECT_EQ(o.RedrawCount(), 2);
  EXPECT_EQ(loose.RedrawCount(), 0);
}

TEST_F(DrawPassTest, SkipsWhatIsUninitialisedHiddenOrUnregistered) {
  TestOverlay blank, hidden, loose, shown;
  hidden.Init(10, 10, true);
  hidden.Hide();
  loose.Init(10, 10, true);
  shown.Init(10, 10, true);
  for (TestOverlay* o : {&blank, &hidden, &shown}) o->RegisterThis();
  EXPECT_EQ(Pass(true, {{&hidden, "hidden"}, {&loose, "loose"}, {&shown, "shown"}}), Names{"shown"});
  EXPECT_EQ(hidden.RedrawCount(), 2) << "not drawn, not counted";
  EXPECT_EQ(blank.RedrawCount(), 2);
}

// Everything drawn after a sprite is drawn every pass: the sprite's background restore may have
// overwritten it. What lies behind the first sprite is drawn only when it changed.
TEST_F(DrawPassTest, AfterASpriteEveryVisibleOverlayIsDrawnInEveryPass) {
  TestOverlay back, front, hiddenFront;
  TestSprite sprite;
  back.SetZPos(300);
  sprite.SetZPos(200);
  front.SetZPos(100);
  hiddenFront.SetZPos(50);
  for (TestOverlay* o : std::initializer_list<TestOverlay*>{&front, &sprite, &back, &hiddenFront}) {
    o->Init(10, 10, true);
    o->RegisterThis();
    o->SetRedrawCount(0);
  }
  hiddenFront.Hide();
  const std::map<const MvOverlay*, std::string> names{
      {&back, "back"}, {&sprite, "sprite"}, {&front, "front"}, {&hiddenFront, "hidden"}};
  EXPECT_EQ(Pass(false, names), (Names{"sprite", "front"}));
  EXPECT_EQ(Pass(false, names), (Names{"sprite", "front"}));
  EXPECT_EQ(front.RedrawCount(), -2);
  EXPECT_EQ(sprite.RedrawCount(), 0) << "a sprite's counter is not used";
  back.ForceRedraw();
  EXPECT_EQ(Pass(false, names), (Names{"back", "sprite", "front"}));
  sprite.Hide();  // a hidden sprite draws nothing, so nothing after it needs drawing
  front.SetRedrawCount(0);
  EXPECT_EQ(Pass(false, names), (Names{"back"}));
  EXPECT_EQ(Pass(true, names), (Names{"back", "front"}));
}


// The pass reads the checks of an overlay of the plain class from its fields and asks those of a
// class of a game's own: both ways pass over the same overlays, before and after a sprite.
template <class Overlay>
class DrawPassOfClassTest : public DrawPassTest {};
using OverlayClasses = ::testing::Types<MvOverlay, TestOverlay>;
TYPED_TEST_SUITE(DrawPassOfClassTest, OverlayClasses);

TYPED_TEST(DrawPassOfClassTest, PassesOverWhatIsUnchangedHiddenOrUninitialised) {
  TypeParam blank, hidden, shown, front;
  TestSprite sprite;
  hidden.Init(10, 10, true);
  hidden.Hide();
  shown.Init(10, 10, true);
  front.Init(10, 10, true);
  sprite.Init(10, 10, true);
  shown.SetZPos(300);
  sprite.SetZPos(200);
  front.SetZPos(100);
  for (MvOverlay* o : std::initializer_list<MvOverlay*>{&blank, &hidden, &shown, &front}) o->RegisterThis();
  const std::map<const MvOverlay*, std::string> names{
      {&hidden, "hidden"}, {&shown, "shown"}, {&front, "front"}, {&sprite, "sprite"}};  // blank has no image
  const struct {
    bool force;
    Names drawn;
  } passes[] = {
      {false, {"shown", "front"}}, {false, {"shown", "front"}}, {false, {}}, {false, {}},
      {true, {"shown", "front"}},  // drawn without need: from now on drawn every pass
      {false, {"shown", "front"}},
  };
  for (const auto& p : passes) EXPECT_EQ(this->Pass(p.force, names), p.drawn);
  shown.ForceRedraw();
  front.ForceRedraw();
  for (int i = 0; i < 2; ++i) this->Pass(false, names);
  EXPECT_FALSE(front.NeedsRedraw());
  sprite.RegisterThis();
  EXPECT_EQ(this->Pass(false, names), (Names{"sprite", "front"})) << "after the sprite, drawn every pass";
  EXPECT_EQ(this->Pass(false, names), (Names{"sprite", "front"}));
}

// A class of a game's own that answers the checks otherwise than its fields would is heard.
class Answering : public TestOverlay {
 public:
  bool initialisedAnswer = true;
  bool visibleAnswer = true;
  bool redrawAnswer = true;
  bool IsInitialized() const override { return initialisedAnswer; }
  bool IsVisible() const override { return visibleAnswer; }
  bool NeedsRedraw() override { return redrawAnswer; }
};

TEST_F(DrawPassTest, AClassOfItsOwnAnswersTheChecks) {
  Answering skipping, drawing;  // what their fields say: pass over one, draw the other
  skipping.Init(10, 10, true);
  skipping.Hide();
  drawing.Init(10, 10, true);
  skipping.RegisterThis();
  drawing.RegisterThis();
  const struct {
    bool initialised, visible, redraw;
    bool drawn;
  } cases[] = {
      {true, true, true, true},
      {false, true, true, false},
      {true, false, true, false},
      {true, true, false, false},
  };
  for (const auto& c : cases) {
    for (Answering* o : {&skipping, &drawing}) {
      o->initialisedAnswer = c.initialised;
      o->visibleAnswer = c.visible;
      o->redrawAnswer = c.redraw;
    }
    skipping.SetRedrawCount(0);
    drawing.SetRedrawCount(2);
    EXPECT_EQ(Pass(false, {{&skipping, "skipping"}, {&drawing, "drawing"}}),
              c.drawn ? (Names{"skipping", "drawing"}) : Names{})
        << c.initialised << c.visible << c.redraw;
  }
}

}  // namespace
