// The transparent overlay: the colours it remaps off its key, its background copy (taken where it
// is drawn, put back before each redraw, never holding its own old picture, only on the screen),
// the redraw an animating effect asks for, and its canvas after the screen was rebuilt.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "effect_fixture.h"
#include "vantor/kernel.h"
#include "vantor/transparent_overlay.h"

namespace {

using ::testing::HasSubstr;

// A canvas showing one 4 x 4 dot, painted again from its place after a rebuild.
class Canvas : public MvTransparentOverlay {
 public:
  using MvTransparentOverlay::GetColor;
  using MvTransparentOverlay::SetTransparentColor;

  void Dot(int x, int y, unsigned long colour) {
    dotX = x;
    dotY = y;
    dotColour = colour;
    Repaint();
    PictureChanged();
  }
  // The dot moves one pixel right in each redraw while it animates.
  void DrawToBack() override {
    if (animating && dotColour != 0) {
      ++dotX;
      Repaint();
      PictureChanged();
    }
    MvTransparentOverlay::DrawToBack();
  }
  bool animating = false;

 protected:
  bool Animating() override { return animating; }
  void Repaint() override {
    EraseInternalSurface();
    std::vector<MvColorPoint> dot;
    for (int i = 0; i < 16; ++i) {
      dot.push_back(MvColorPoint{static_cast<std::uint8_t>(dotColour), static_cast<std::uint8_t>(dotColour >> 8),
                                 static_cast<std::uint8_t>(dotColour >> 16), dotX + i % 4, dotY + i / 4});
    }
    SetPixels(dot.data(), static_cast<unsigned>(dot.size()));
  }

 private:
  int dotX = 0;
  int dotY = 0;
  unsigned long dotColour = 0;
};

// A canvas that says what it draws: a 4 x 4 dot that steps right in each draw while it moves,
// drawn every pass whether or not it moved, so most draws change nothing.
class TrackedDot : public MvTransparentOverlay {
 public:
  void DrawToBack() override {
    if (moving) {
      dotX += 3;
      Plot(true);
      PictureChanged();
    }
    MvTransparentOverlay::DrawToBack();
  }
  bool moving = false;
  int dotX = 2;

 protected:
  bool Animating() override { return true; }
  void Repaint() override {
    EraseInternalSurface();
    Plot(false);
  }

 private:
  void Plot(bool erase) {
    if (erase) ErasePicture();
    MvColorPoint dot[16];
    for (int i = 0; i < 16; ++i) dot[i] = MvColorPoint{0xFF, 0, 0, dotX + i % 4, 8 + i / 4};
    PlotPoints(dot, 16);
  }
};

// Stands for a sprite behind the canvas whose background, put back, covers the canvas's place:
// the draw pass draws every overlay after it.
class RestoringSprite : public MvOverlay {
 public:
  RestoringSprite(MvOverlay& scene, const RECT& covers) : MvOverlay(480), scene_(scene), covers_(covers) {
    Init(4, 4, true);
    SetZPos(10);
  }
  bool IsSprite() const override { return true; }
  void DrawToBack() override { VANTOR::BackBuffer().BltFast(scene_, covers_.left, covers_.top, &covers_); }

 private:
  MvOverlay& scene_;
  RECT covers_;
};

constexpr std::uint32_t kRed = 0xFF0000;  // as the back buffer reads it, 0x00RRGGBB
constexpr unsigned long kRedColour = 0x0000FF;

using TransparentColourTest = OverlayTest;

TEST_F(TransparentColourTest, ColoursNearTheKeyMoveTheirGreenOutOfReach) {
  const struct {
    unsigned long key, colour, drawn;
  } cases[] = {
      {0x00FF00, 0x00FA00, 0x00F200},  // green 250 -> 242: 8 up leaves the byte
      {0x00FF00, 0x00F800, 0x00F000},
      {0x00FF00, 0x00F000, 0x00F000},  // 15 away: not near
      {0x000000, 0x000507, 0x000D07},  // black key: red 7, green 5 -> green 13
      {0x00FF00, 0x00FF08, 0x00FF08},  // red exactly 8 away: not near
      {0x006400, 0x005F00, 0x005700},  // green 95 by a key of 100: 8 up would still be near
      {0x00FA00, 0x00FC00, 0x00F200},  // neither 8 up nor 8 down leaves the key: 8 below it
      {0x804020, 0x824522, 0x824D22},
  };
  for (const auto& c : cases) {
    Canvas canvas;
    canvas.SetTransparentColor(c.key);
    EXPECT_EQ(canvas.GetColor(c.colour), c.drawn) << std::hex << "key " << c.key << ", colour " << c.colour;
  }
}

TEST_F(TransparentColourTest, OnlyTheFirstRemapIsWarnedOf) {
  Canvas canvas;
  canvas.GetColor(0x00F000);
  EXPECT_EQ(Trace().find("Remapping"), std::string::npos);
  canvas.GetColor(0x00FA00);
  canvas.GetColor(0x00F800);
  canvas.GetColor(0x01FF01);
  const std::string trace = Trace();
  EXPECT_THAT(trace, HasSubstr("WARNING: Remapping transparent color FA00 to F200\n"));
  EXPECT_EQ(trace.find("Remapping"), trace.rfind("Remapping"));
}

// Every blit between the back buffer and another surface stays inside the back buffer.
TEST_F(TransparentColourTest, OnlyThePartOnTheScreenIsCopiedAndPutBack) {
  const std::string back = Rec(VANTOR::Kernel().backBuffer)->Id();
  Canvas left, corner, never;
  left.Init(20, 20);
  left.SetScreenPos(-5, 470);
  corner.Init(20, 20);
  corner.SetScreenPos(630, -8);
  never.RegisterThis();
  for (Canvas* c : {&left, &corner}) c->RegisterThis();
  engine.log.Clear();
  never.DrawToBack();
  EXPECT_TRUE(engine.log.calls.empty()) << "an overlay never initialised drew";
  for (int frame = 0; frame < 3; ++frame) VANTOR::DrawOverlays(true);
  int blits = 0;
  for (const std::string& call : engine.log.calls) {
    char from[16] = {};
    int x = 0, y = 0, l = 0, t = 0, r = 0, b = 0;
    const std::size_t dot = call.find('.');
    if (std::sscanf(call.c_str() + dot + 1, "BltFast(%15[^,],%d,%d,(%d,%d,%d,%d))", from, &x, &y, &l, &t, &r, &b) != 7) {
      continue;
    }
    SCOPED_TRACE(call);
    if (call.substr(0, dot) == back) {
      ++blits;
      EXPECT_TRUE(x >= 0 && y >= 0 && x + (r - l) <= 640 && y + (b - t) <= 480);
    } else if (from == back) {
      ++blits;
      EXPECT_TRUE(l >= 0 && t >= 0 && r <= 640 && b <= 480);
    }
  }
  EXPECT_GE(blits, 6);
}

TEST_F(PlaneEffectTest, TheCanvasShowsOnlyWhatTheEffectDrewOverTheScene) {
  Canvas canvas;
  canvas.Init(20, 20);
  canvas.SetScreenPos(100, 100);
  canvas.Dot(8, 8, kRedColour);
  canvas.RegisterThis();
  Frame();
  for (int y = 95; y < 125; ++y) {
    for (int x = 95; x < 125; ++x) {
      const bool dot = x >= 108 && x < 112 && y >= 108 && y < 112;
      ASSERT_EQ(BackPixel(x, y), dot ? kRed : SceneAt(x)) << x << "," << y;
    }
  }
}

// After a move, a scroll or a change of the dot, the back buffer around the canvas shows the scene
// and the dot at its one place: the copy under the canvas never holds the old dot, and it is put
// back over the whole canvas, also where the canvas has moved to.
TEST_F(PlaneEffectTest, AMovedOrScrolledCanvasLeavesNoTrail) {
  const struct {
    const char* what;
    void (*move)(Canvas& c);
    int canvasX;  // on the screen, afterwards
  } moves[] = {
      {"moved over its old place", [](Canvas& c) { c.SetScreenPos(45, 100); }, 45},
      {"placed again where it is", [](Canvas& c) { c.SetScreenPos(40, 100); }, 40},
      {"scrolled with the world", [](Canvas&) { VANTOR::Scroll(6, 0); }, 46},
      {"its picture changed", [](Canvas& c) { c.Dot(10, 8, kRedColour); }, 40},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(m.what);
    VANTOR::ResetWorld();
    Canvas canvas;
    canvas.Init(20, 20);
    canvas.SetScreenPos(40, 100);
    canvas.Dot(8, 8, kRedColour);
    canvas.RegisterThis();
    Frame();
    Frame();
    m.move(canvas);
    for (int i = 0; i < 3; ++i) Frame();
    for (const int dotX : {15, 8}) {
      canvas.Dot(dotX, 8, kRedColour);
      Frame();
      Frame();
    }
    int wrong = 0;
    for (int y = 95; y < 125; ++y) {
      for (int x = 30; x < 70; ++x) {
        const bool dot = x >= m.canvasX + 8 && x < m.canvasX + 12 && y >= 108 && y < 112;
        wrong += BackPixel(x, y) != (dot ? kRed : SceneAt(x));
      }
    }
    EXPECT_EQ(wrong, 0);
    canvas.UnregisterThis();
    scene->ForceRedraw();
    Frame();
  }
}

// An effect that animates is drawn frame after frame without anything marking it, and once it
// stops, it is left alone.
TEST_F(PlaneEffectTest, AnAnimatingCanvasAsksForItsOwnRedraws) {
  Canvas canvas;
  canvas.Init(40, 20);
  canvas.SetScreenPos(100, 100);
  canvas.Dot(0, 8, kRedColour);
  canvas.RegisterThis();
  Frame();
  Frame();
  canvas.animating = true;
  for (int frame = 0; frame < 5; ++frame) {
    Frame();
    EXPECT_EQ(BackPixel(100 + frame + 1, 108), kRed) << "frame " << frame;
    EXPECT_EQ(BackPixel(100 + frame, 108), SceneAt(100 + frame)) << "frame " << frame;
  }
  canvas.animating = false;
  Frame();  // the second buffer's redraw
  EXPECT_FALSE(canvas.NeedsRedraw());
}

// A draw that puts back and draws only what changed still shows the whole picture where the back
// buffer under the canvas holds something else: the scene drawn again behind it, a pass forced
// by a sprite behind it, the frame before last of a flipping pair.
TEST_F(PlaneEffectTest, OnlyChangedPartsAreDrawnWhereTheBackBufferHoldsTheLastPicture) {
  const struct {
    const char* what;
    bool moving, flipping, sprite;
    void (*frame)(SceneOverlay& scene);
  } cases[] = {
      {"the scene drawn behind", false, false, false, [](SceneOverlay& s) { s.ForceRedraw(), Frame(); }},
      {"a sprite behind", false, false, true, [](SceneOverlay&) { Frame(); }},
      {"a flipping pair", true, true, false, [](SceneOverlay&) { Frame(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VANTOR::Kernel().bFlippingSwapsBuffers = c.flipping;
    TrackedDot canvas;
    canvas.Init(60, 20);
    canvas.SetScreenPos(100, 100);
    canvas.RegisterThis();
    scene->ForceRedraw();  // into both buffers of a flipping pair
    const auto flip = [&c] {
      if (c.flipping) {
        ASSERT_TRUE(VANTOR::Kernel().primarySurface.Flip());
      }
    };
    canvas.moving = true;  // one step: the dot is drawn
    Frame();
    flip();
    canvas.moving = c.moving;
    Frame();
    flip();
    Frame();
    flip();
    std::unique_ptr<RestoringSprite> sprite;
    if (c.sprite) {
      sprite = std::make_unique<RestoringSprite>(*scene, RECT{95, 95, 165, 125});
      sprite->RegisterThis();
    }
    for (int i = 0; i < 6; ++i) {
      c.frame(*scene);
      int wrong = 0;
      for (int y = 95; y < 125; ++y) {
        for (int x = 95; x < 165; ++x) {
          const bool dot = x >= 100 + canvas.dotX && x < 104 + canvas.dotX && y >= 108 && y < 112;
          wrong += BackPixel(x, y) != (dot ? kRed : SceneAt(x));
        }
      }
      EXPECT_EQ(wrong, 0) << "frame " << i;
      flip();
    }
    canvas.UnregisterThis();
    VANTOR::Kernel().bFlippingSwapsBuffers = false;
    scene->ForceRedraw();
    Frame();
    Frame();
  }
}

TEST_F(PlaneEffectTest, TheCanvasDrawsAsBeforeAfterTheScreenWasRebuilt) {
  const struct {
    const char* how;
    void (*rebuild)();
  } rebuilds[] = {{"display switch", &SwitchDisplay}, {"task switch", &SwitchTask}};
  for (const auto& r : rebuilds) {
    SCOPED_TRACE(r.how);
    Canvas canvas;
    canvas.Init(20, 20);
    canvas.SetScreenPos(300, 200);
    canvas.Dot(3, 5, kRedColour);
    canvas.RegisterThis();
    Frame();
    Frame();
    const RECT around{290, 190, 330, 230};
    const std::vector<std::uint32_t> before = Back(around);
    r.rebuild();
    Frame();
    EXPECT_EQ(Back(around), before);
    Frame();
    EXPECT_EQ(Back(around), before);
  }
}

}  // namespace
