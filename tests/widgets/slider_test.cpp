// MvSlider over the real 2D backend, with the pictures make_slider_pictures.py draws: the row of
// items and its clipping, slides on the virtual clock, wrapping round, the clicks it ignores, a
// slider without items, SetIndex and SetScreenPos during a slide, showing and hiding, the copy,
// and its picture after a surface loss.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "overlay_fixture.h"
#include "vantor/kernel.h"
#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"
#include "vantor/platform.h"
#include "vantor/slider.h"
#include "vantor/sprite.h"
#include "vantor/sprite_scene.h"
#include "vantor/surface_list.h"

namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// The colours make_slider_pictures.py draws, as 0x00RRGGBB.
constexpr std::uint32_t kItem[] = {0xDC2828, 0x28C83C, 0x2850DC};
constexpr std::uint32_t kBody = 0x5A5A5A;
constexpr std::uint32_t kEmpty = 0x000000;  // the screen where nothing is drawn

std::string Picture(const char* name) { return std::string(VT_SLIDER_PICTURES) + "/" + name; }

// The pictures' layout: the background is 160 x 60, the window 50 x 50.
constexpr MvSlider::LAYOUT kLayout{{0, 0, 40, 60}, {120, 0, 160, 60}, {55, 5, 105, 55}};
constexpr unsigned long kSlideMs = 500;
// Placed so that the window stands at screen x 100, y 205.
constexpr int kX = 45, kY = 200;
const CPoint kPrev(20 + kX, 30 + kY), kNext(140 + kX, 30 + kY);
constexpr int kRowY = 230;  // a screen row through the window's middle

// A slider whose items a test may look at.
class TestSlider : public MvSlider {
 public:
  std::vector<int> ItemXs() const {
    std::vector<int> xs;
    for (const MvSprite* item : items) xs.push_back(item->ScreenX());
    return xs;
  }
  const MvSprite& Item(int i) const { return *items[static_cast<std::size_t>(i)]; }
};

class SliderTest : public PlaneOverlayTest {
 protected:
  void SetUp() override {
    PlaneOverlayTest::SetUp();
    VANTOR::Kernel().framesPerSecond = 50;
    VANTOR::Kernel().bFlippingSwapsBuffers = true;  // the harder case: a save per buffer
  }
  void TearDown() override {
    sliders.clear();
    // The items DeleteMe left to the frame cycle end in the next restore passes.
    for (int i = 0; i < 2; ++i) VANTOR::RestoreSpriteBackgrounds();
    EXPECT_TRUE(VANTOR::Sprites().InOrder().empty()) << "an item outlived its slider";
    PlaneOverlayTest::TearDown();
  }

  TestSlider& Make(int count = 3, const char* items = "slider_items.png") {
    sliders.push_back(std::make_unique<TestSlider>());
    TestSlider& s = *sliders.back();
    s.Init(Picture("slider_background.png").c_str(), Picture(items).c_str(), count, kLayout, kSlideMs);
    s.SetScreenPos(kX, kY);
    return s;
  }

  // Frames of the sprite cycle, the clock moved on by ms before each.
  static void Frames(int n, unsigned int ms = 20) {
    for (int i = 0; i < n; ++i) {
      vt::AdvanceClock(ms);
      VANTOR::SpriteFlip();
    }
  }
  // A slide to its end: its time passes, one frame moves the items there and one shows them.
  static void FinishSlide() {
    vt::AdvanceClock(kSlideMs);
    Frames(2, 0);
  }
  // What the display shows at (x, y), as 0x00RRGGBB.
  static std::uint32_t Shown(int x, int y) {
    MvPixel p{};
    EXPECT_TRUE(VANTOR::Kernel().primarySurface.GetPixel(x, y, p));
    return p.raw & 0xFFFFFF;
  }
  static std::vector<std::uint32_t> ShownRect(const CRect& r) {
    std::vector<MvPixel> p(static_cast<std::size_t>(r.Width()) * r.Height());
    EXPECT_TRUE(VANTOR::Kernel().primarySurface.GetPixels(r, p.data()));
    std::vector<std::uint32_t> raw;
    for (const MvPixel& each : p) raw.push_back(each.raw & 0xFFFFFF);
    return raw;
  }

  std::vector<std::unique_ptr<TestSlider>> sliders;
};

TEST_F(SliderTest, TheItemsStandInARowClippedToTheWindowAndAClickSlidesItOneWidth) {
  TestSlider& s = Make();
  EXPECT_THAT(s.ItemXs(), ElementsAreArray({100, 150, 200}));
  EXPECT_EQ(s.Item(2).ScreenY(), 205);
  EXPECT_EQ(s.GetIndex(), 0);
  EXPECT_FALSE(s.Changed()) << "a new slider shows item 0 as reported";
  Frames(1);
  EXPECT_EQ(Shown(125, kRowY), kItem[0]);
  EXPECT_EQ(Shown(155, kRowY), kBody) << "item 1 is clipped to the window";
  EXPECT_EQ(Shown(220, kRowY), kEmpty) << "item 2, beyond the slider, too";

  s.OnLeftClick(kNext);
  EXPECT_TRUE(s.IsSliding());
  EXPECT_EQ(s.GetIndex(), 1);
  vt::AdvanceClock(kSlideMs / 2);
  Frames(2, 0);
  EXPECT_THAT(s.ItemXs(), ElementsAreArray({75, 125, 175}));
  EXPECT_EQ(Shown(110, kRowY), kItem[0]);
  EXPECT_EQ(Shown(140, kRowY), kItem[1]);
  EXPECT_EQ(Shown(155, kRowY), kBody);
  s.OnLeftClick(kNext);  // ignored: a slide is not interrupted
  s.OnLeftClick(kPrev);

  FinishSlide();
  EXPECT_FALSE(s.IsSliding());
  EXPECT_THAT(s.ItemXs(), ElementsAreArray({50, 100, 150}));
  EXPECT_EQ(Shown(125, kRowY), kItem[1]);
  EXPECT_EQ(Shown(90, kRowY), kBody) << "item 0 has left the window";
  EXPECT_TRUE(s.Changed());
  EXPECT_FALSE(s.Changed()) << "reported once";
  Frames(3);
  EXPECT_THAT(s.ItemXs(), ElementsAreArray({50, 100, 150})) << "the row rests";
}

// Each slide brings the item it wraps to beside the shown one first.
TEST_F(SliderTest, TheRowWrapsRound) {
  const struct {
    const char* what;
    std::vector<CPoint> clicks;
    int index;
    std::vector<int> xs;
    bool changed;
  } cases[] = {
      {"next three times", {kNext, kNext, kNext}, 0, {100, 0, 50}, false},
      {"next twice", {kNext, kNext}, 2, {0, 50, 100}, true},
      {"previous", {kPrev}, 2, {150, 200, 100}, true},
      {"previous twice", {kPrev, kPrev}, 1, {200, 100, 150}, true},
      {"next, then previous", {kNext, kPrev}, 0, {100, 150, 200}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestSlider& s = Make();
    for (const CPoint& click : c.clicks) {
      s.OnLeftClick(click);
      FinishSlide();
    }
    EXPECT_EQ(s.GetIndex(), c.index);
    EXPECT_EQ(s.ItemXs(), c.xs);
    EXPECT_EQ(Shown(125, kRowY), kItem[c.index]);
    EXPECT_EQ(s.Changed(), c.changed);
    sliders.clear();
    Frames(2);
  }
}

TEST_F(SliderTest, ClicksItMustNotFollowAreIgnored) {
  const struct {
    const char* what;
    int count;
    void (*prepare)(MvSlider& s);
    CPoint click;
  } cases[] = {
      {"in the window", 3, [](MvSlider&) {}, CPoint(125, kRowY)},
      {"beside the next area", 3, [](MvSlider&) {}, CPoint(kNext.x + 30, kNext.y)},
      {"below the next area", 3, [](MvSlider&) {}, CPoint(kNext.x, kY + 60)},
      {"disabled", 3, [](MvSlider& s) { s.Enable(false); }, kNext},
      {"hidden", 3, [](MvSlider& s) { s.Hide(); }, kNext},
      {"one item, next", 1, [](MvSlider&) {}, kNext},
      {"one item, previous", 1, [](MvSlider&) {}, kPrev},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestSlider& s = Make(c.count);
    c.prepare(s);
    const std::vector<int> before = s.ItemXs();
    s.OnLeftClick(c.click);
    EXPECT_FALSE(s.IsSliding());
    FinishSlide();
    EXPECT_EQ(s.GetIndex(), 0);
    EXPECT_EQ(s.ItemXs(), before);
    EXPECT_FALSE(s.Changed());
    sliders.clear();
    Frames(2);
  }
}

TEST_F(SliderTest, SetIndexPlacesTheRowAtOnce) {
  TestSlider& s = Make();
  s.OnLeftClick(kNext);
  FinishSlide();
  s.SetIndex(1);
  EXPECT_FALSE(s.Changed()) << "SetIndex counts as reported";
  s.SetIndex(0);
  EXPECT_THAT(s.ItemXs(), ElementsAreArray({100, 150, 200}));
  s.SetIndex(1);
  EXPECT_THAT(s.ItemXs(), ElementsAreArray({200, 100, 150}));
  EXPECT_FALSE(s.IsSliding());
  EXPECT_FALSE(s.Changed());
  for (int outside : {-1, 3}) {
    s.SetIndex(outside);
    EXPECT_EQ(s.GetIndex(), 1) << outside;
    EXPECT_THAT(s.ItemXs(), ElementsAreArray({200, 100, 150}));
  }
  Frames(1);
  EXPECT_EQ(Shown(125, kRowY), kItem[1]);
}

// A count that gives no items leaves a slider that draws its background and ignores the rest.
TEST_F(SliderTest, ASliderWithoutItemsRefusesWhatNeedsThem) {
  for (const int count : {0, -1, 151}) {  // the items picture has 150 rows
    SCOPED_TRACE(count);
    TestSlider& s = Make(count);
    EXPECT_EQ(s.GetCount(), 0);
    EXPECT_EQ(s.GetIndex(), -1);
    s.OnLeftClick(kNext);
    s.OnLeftClick(kPrev);
    s.SlideNext();
    s.SlidePrevious();
    s.SetIndex(0);
    s.SetScreenPos(kX + 10, kY);
    EXPECT_EQ(s.GetIndex(), -1);
    EXPECT_FALSE(s.IsSliding());
    EXPECT_FALSE(s.Changed());
    Frames(2);
    EXPECT_EQ(Shown(125, kRowY), kBody);
    sliders.clear();
  }
  EXPECT_TRUE(VANTOR::Sprites().InOrder().empty());
  EXPECT_THAT(Trace(), HasSubstr("WARNING: Slider without items: count 0\n"));
  EXPECT_THAT(Trace(), HasSubstr("WARNING: Slider without items: count -1\n"));
  EXPECT_THAT(Trace(), HasSubstr("slider_items.png: 151 items do not fit the picture\n"));
}

// Placing the row or the slider during a slide ends the slide: no move carries the items off.
TEST_F(SliderTest, SetIndexAndSetScreenPosEndASlideUnderWay) {
  const struct {
    const char* what;
    void (*during)(MvSlider& s);
    int index;
    std::vector<int> xs;
    int y;
  } cases[] = {
      {"SetIndex", [](MvSlider& s) { s.SetIndex(2); }, 2, {150, 200, 100}, 205},
      {"SetScreenPos", [](MvSlider& s) { s.SetScreenPos(kX + 200, kY - 100); }, 1, {400, 300, 350}, 105},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestSlider& s = Make();
    s.OnLeftClick(kNext);
    vt::AdvanceClock(kSlideMs / 2);
    Frames(2, 0);
    c.during(s);
    EXPECT_FALSE(s.IsSliding());
    FinishSlide();
    EXPECT_EQ(s.GetIndex(), c.index);
    EXPECT_EQ(s.ItemXs(), c.xs);
    EXPECT_EQ(s.Item(0).ScreenY(), c.y);
    EXPECT_EQ(Shown(s.ScreenX() + 80, s.ScreenY() + 30), kItem[c.index]);
    sliders.clear();
    Frames(2);
  }
}

TEST_F(SliderTest, MovingTheSliderCarriesTheRowAndItsWindow) {
  TestSlider& s = Make();
  s.OnLeftClick(kNext);
  FinishSlide();
  s.SetScreenPos(kX + 200, kY - 100);
  EXPECT_THAT(s.ItemXs(), ElementsAreArray({250, 300, 350}));
  EXPECT_EQ(s.Item(1).ScreenY(), 105);
  Frames(2);
  EXPECT_EQ(Shown(325, kRowY - 100), kItem[1]);
  EXPECT_EQ(Shown(290, kRowY - 100), kBody) << "item 0 is clipped to the new window";
  EXPECT_EQ(Shown(355, kRowY - 100), kBody) << "item 2 too";
  s.OnLeftClick(CPoint(kNext.x + 200, kNext.y - 100));
  FinishSlide();
  EXPECT_EQ(Shown(325, kRowY - 100), kItem[2]);
}

TEST_F(SliderTest, EnableShowAndHideGoForTheItemsToo) {
  TestSlider& s = Make();
  const auto shown = [&s] {
    std::vector<bool> v;
    for (int i = 0; i < 3; ++i) v.push_back(s.Item(i).IsVisible());
    return v;
  };
  const std::vector<bool> all(3, true), none(3, false);
  EXPECT_TRUE(s.IsEnabled()) << "a new slider is enabled";
  EXPECT_EQ(shown(), all);
  s.Enable(false);
  EXPECT_EQ(shown(), none);
  Frames(2);
  EXPECT_EQ(Shown(125, kRowY), kBody) << "a disabled slider shows no item";
  s.Enable(true);
  EXPECT_EQ(shown(), all);
  s.Hide();
  EXPECT_EQ(shown(), none);
  s.Enable(true);
  EXPECT_EQ(shown(), none) << "enabling a hidden slider shows nothing";
  s.Enable(false);
  s.Show();
  EXPECT_EQ(shown(), none) << "a disabled slider shows its background only";
  s.Enable(true);
  EXPECT_EQ(shown(), all);

  // Items made while the slider is disabled stay hidden until it is enabled.
  s.Enable(false);
  s.Init(Picture("slider_background.png").c_str(), Picture("slider_items.png").c_str(), 3, kLayout, kSlideMs);
  EXPECT_EQ(shown(), none);
  s.Enable(true);
  EXPECT_EQ(shown(), all);
}

TEST_F(SliderTest, ACopyTakesTheLayoutAndSlideTimeWithItemsOfItsOwn) {
  TestSlider& source = Make();
  sliders.push_back(std::make_unique<TestSlider>());
  TestSlider& copy = *sliders.back();
  copy.Init(source, Picture("slider_items_5.png").c_str(), 5);
  copy.SetScreenPos(kX + 300, kY);
  EXPECT_EQ(copy.GetWidth(), 160);
  EXPECT_EQ(copy.GetCount(), 5);
  EXPECT_THAT(copy.ItemXs(), ElementsAreArray({400, 450, 500, 550, 600}));
  copy.OnLeftClick(CPoint(kPrev.x + 300, kPrev.y));
  vt::AdvanceClock(kSlideMs - 1);
  Frames(2, 0);
  EXPECT_TRUE(copy.IsSliding()) << "the source's slide time";
  FinishSlide();
  EXPECT_EQ(copy.GetIndex(), 4);
  EXPECT_EQ(source.GetIndex(), 0);
  EXPECT_EQ(Shown(425, kRowY), 0x963CC8u) << "the copy's own last item";
  EXPECT_EQ(Shown(125, kRowY), kItem[0]);
}

// A new slider is registered and enabled, stays on the screen when the world scrolls, and keeps
// its items on its own depth layer.
TEST_F(SliderTest, ANewSliderStaysOnTheScreenWithItsItemsOnItsLayer) {
  TestSlider& s = Make();
  EXPECT_TRUE(s.IsRegistered());
  EXPECT_EQ(VANTOR::Scroll(30, 20), CSize(30, 20));
  EXPECT_EQ(s.ScreenX(), kX);
  EXPECT_THAT(s.ItemXs(), ElementsAreArray({100, 150, 200}));
  s.OnLeftClick(kNext);
  FinishSlide();
  EXPECT_THAT(s.ItemXs(), ElementsAreArray({50, 100, 150}));
  EXPECT_EQ(Shown(125, kRowY), kItem[1]);

  // One that scrolls from the start scrolls with its items and slides where it is.
  sliders.push_back(std::make_unique<TestSlider>());
  TestSlider& world = *sliders.back();
  world.EnableScrolling(true);
  world.Init(Picture("slider_background.png").c_str(), Picture("slider_items.png").c_str(), 3, kLayout, kSlideMs);
  world.SetScreenPos(kX, kY - 150);
  EXPECT_EQ(VANTOR::Scroll(-40, 0), CSize(-40, 0));
  EXPECT_EQ(world.ScreenX(), kX - 40);
  EXPECT_THAT(world.ItemXs(), ElementsAreArray({60, 110, 160}));
  world.OnLeftClick(CPoint(kNext.x - 40, kNext.y - 150));
  FinishSlide();
  EXPECT_THAT(world.ItemXs(), ElementsAreArray({10, 60, 110}));
  EXPECT_EQ(Shown(85, kRowY - 150), kItem[1]);
  EXPECT_EQ(Shown(50, kRowY - 150), kBody) << "the window moved with the world";

  s.SetZPos(100);
  EXPECT_EQ(s.Item(0).GetZPos(), 100);
  EXPECT_EQ(s.Item(2).GetZPos(), 100);
  s.SetZPos(100000);  // ignored by the slider, and so by its items
  EXPECT_EQ(s.Item(1).GetZPos(), 100);
}

// Every way the surfaces are rebuilt, at rest and during a slide: the picture comes back.
TEST_F(SliderTest, AfterASurfaceLossItDrawsAsBefore) {
  const struct {
    const char* how;
    void (*rebuild)();
  } rebuilds[] = {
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
  const CRect area(kX - 10, kY - 10, kX + 220, kY + 70);
  for (const auto& r : rebuilds) {
    for (const bool sliding : {false, true}) {
      SCOPED_TRACE(std::string(r.how) + (sliding ? ", sliding" : ", at rest"));
      TestSlider& s = Make();
      s.SetIndex(1);
      if (sliding) {
        s.OnLeftClick(kNext);
        vt::AdvanceClock(kSlideMs / 2);
      }
      Frames(3, 0);
      const std::vector<std::uint32_t> before = ShownRect(area);
      EXPECT_EQ(Shown(140, kRowY), sliding ? kItem[2] : kItem[1]);
      r.rebuild();
      for (int frame = 0; frame < 3; ++frame) {
        Frames(1, 0);
        EXPECT_EQ(ShownRect(area), before) << "frame " << frame << " after the rebuild";
      }
      sliders.clear();
      Frames(2);
    }
  }
}

}  // namespace
