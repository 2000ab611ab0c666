// The hit tests against the pixels themselves, over the real backend: for overlays keyed, masked,
// both or neither, at many places against each other, with sub-images and clip regions, the overlap
// counts and the point test agree with what GetPixels says of every pixel, by each test's rules.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "overlay_fixture.h"
#include "vantor/kernel.h"
#include "vantor/rgb_image.h"

namespace {

constexpr unsigned long kKey = 0xFF00FF;  // magenta, the same as 0x00BBGGRR and as 0xAARRGGBB

struct Look {
  bool keyed;
  bool masked;
};

// The surface's pixel under a screen point of the overlay.
MvPixel Under(const TestOverlay& o, int x, int y) {
  const CRect part = o.SubImageRect();
  MvPixel p{};
  EXPECT_TRUE(o.GetPixel(part.left + x - o.ScreenX(), part.top + y - o.ScreenY(), p));
  return p;
}

bool InClip(TestOverlay& o, int x, int y) {
  const MvRegion& region = o.ClipRegion();
  if (region.IsEmpty()) return true;
  for (POSITION pos = region.GetHeadPosition(); pos;) {
    if (region.GetNext(pos).PtInRect(CPoint(x, y))) return true;
  }
  return false;
}

// What the overlap test must count: every screen pixel both show inside their clip regions, opaque
// in both by transparency and by key, per quarter of the tested overlay.
MvOverlay::ISECT_INFO ExpectedOverlap(TestOverlay& me, TestOverlay& other) {
  MvOverlay::ISECT_INFO counts;
  CRect s;
  if (!s.IntersectRect(me.ScreenRect(), other.ScreenRect())) return counts;
  auto opaque = [](const TestOverlay& o, const MvPixel& p) {
    return p.transparency != kTransparentPixel && !(o.HasColorKey() && p.raw == o.RawColorKey());
  };
  for (int y = s.top; y < s.bottom; ++y) {
    for (int x = s.left; x < s.right; ++x) {
      if (!InClip(me, x, y) || !InClip(other, x, y)) continue;
      if (!opaque(me, Under(me, x, y)) || !opaque(other, Under(other, x, y))) continue;
      const bool left = 2 * (x - me.ScreenX()) < me.GetWidth();
      const bool upper = 2 * (y - me.ScreenY()) < me.GetHeight();
      std::uint32_t& quarter = upper ? (left ? counts.upperLeft : counts.upperRight)
                                     : (left ? counts.lowerLeft : counts.lowerRight);
      ++quarter;
    }
  }
  return counts;
}

// What the point test must answer for a point inside the overlay's rectangle.
bool ExpectedPoint(TestOverlay& o, int x, int y) {
  if (!o.HasColorKey() && !o.HasAlphaMask()) return true;
  if (!InClip(o, x, y)) return false;
  const MvPixel p = Under(o, x, y);
  return o.HasColorKey() ? p.raw != o.RawColorKey() : p.transparency != kTransparentPixel;
}

class HitPixelsTest : public PlaneOverlayTest {
 protected:
  // A picture of w x h in runs, as sprites have them: key-coloured, clear, opaque and partly
  // transparent pixels; shown whole, or (part) from (4, 3) on, 5 pixels narrower and lower.
  void Give(TestOverlay& o, int w, int h, Look look, bool part) {
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < argb.size();) {
      const unsigned kind = rng_() % 4;
      for (unsigned run = 1 + rng_() % 9; run > 0 && i < argb.size(); --run, ++i) {
        const std::uint32_t alpha = kind == 1 ? 0 : (kind == 2 ? 0x80 + rng_() % 0x7F : 0xFF);
        argb[i] = alpha << 24 | (kind == 0 ? kKey : (rng_() & 0xFFFFFF) | 0x010000);
      }
    }
    const std::string name = "picture" + std::to_string(pictures_++) + ".png";
    const std::string file = (registryDir.parent_path() / name).string();
    ASSERT_TRUE(SaveImageFile(file.c_str(), argb.data(), w, h, w, true));
    o.Init(static_cast<unsigned>(w), static_cast<unsigned>(h), true);
    ASSERT_TRUE(o.CopyDIBToSurface(file.c_str(), look.masked, false));
    ASSERT_EQ(o.HasAlphaMask(), look.masked);
    if (look.keyed) {
      ASSERT_TRUE(o.SetColorKey(kKey));
    }
    o.SetSubImage(part ? RECT{4, 3, w - 1, h - 2} : RECT{0, 0, w, h});
  }

  std::mt19937 rng_{7};
  int pictures_ = 0;
};

constexpr Look kKeyed{true, false}, kMasked{false, true}, kBoth{true, true}, kPlain{false, false};

TEST_F(HitPixelsTest, OverlapCountsEveryPairBothShowOpaque) {
  const struct {
    const char* name;
    Look mine, theirs;
    int x, y;    // the other's screen position; this one is at (100, 80), 37 x 29 on screen
    bool part;   // both show a part of their pictures
    bool clip;   // this one has a clip region of two rectangles, the other one of one
    int wider;   // both are this much wider (the other one 40 + wider)
  } cases[] = {
      {"keyed, lower right", kKeyed, kKeyed, 120, 90, false, false, 0},
      {"masked and both, upper left", kMasked, kBoth, 86, 68, false, false, 0},
      {"both, inside", kBoth, kBoth, 105, 84, false, false, 0},
      {"plain under keyed, covered", kPlain, kKeyed, 98, 78, false, false, 0},
      {"a column of four", kBoth, kMasked, 133, 83, false, false, 0},
      {"a row of one", kKeyed, kBoth, 90, 108, false, false, 0},
      {"touching edges", kKeyed, kMasked, 137, 80, false, false, 0},
      {"parts of pictures", kBoth, kBoth, 111, 73, true, false, 0},
      {"clip regions", kKeyed, kBoth, 108, 86, false, true, 0},
      {"clip regions, parts, plain", kPlain, kPlain, 93, 91, true, true, 0},
      {"wide", kBoth, kKeyed, 97, 85, false, false, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestOverlay mine, theirs;
    Give(mine, (c.part ? 42 : 37) + c.wider, c.part ? 34 : 29, c.mine, c.part);
    Give(theirs, (c.part ? 45 : 40) + c.wider, c.part ? 38 : 33, c.theirs, c.part);
    mine.SetScreenPos(100, 80);
    theirs.SetScreenPos(c.x, c.y);
    if (c.clip) {
      mine.ClipRegion().AddTail(MvRect(90, 70, 118, 95));
      mine.ClipRegion().AddTail(MvRect(112, 90, 140, 120));
      theirs.ClipRegion().AddTail(MvRect(95, 85, 130, 115));
    }
    for (auto [me, other] : {std::pair{&mine, &theirs}, std::pair{&theirs, &mine}}) {
      const MvOverlay::ISECT_INFO want = ExpectedOverlap(*me, *other);
      MvOverlay::ISECT_INFO got;
      const bool hit = me->Intersects(other, &got);
      EXPECT_EQ(Of(got), Of(want));
      EXPECT_EQ(hit, want.upperLeft + want.upperRight + want.lowerLeft + want.lowerRight > 0);
    }
  }
}

TEST_F(HitPixelsTest, PointTestAnswersByKeyOrElseMask) {
  const struct {
    const char* name;
    Look look;
    bool part;
    bool clip;
    bool playfield;  // clipped to a playfield that ends inside the overlay
  } cases[] = {
      {"keyed", kKeyed, false, false, false}, {"masked", kMasked, false, false, false},
      {"keyed and masked: the key decides", kBoth, false, false, false}, {"plain", kPlain, false, true, true},
      {"part, clip region", kBoth, true, true, false}, {"masked, playfield", kMasked, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestOverlay o;
    Give(o, c.part ? 42 : 37, c.part ? 34 : 29, c.look, c.part);
    o.SetScreenPos(100, 80);
    if (c.clip) o.ClipRegion().AddTail(MvRect(90, 85, 125, 100));
    o.ClipToPlayfield(c.playfield);
    VANTOR::SetPlayfield(CRect(0, 0, 120, 480));
    for (int y = 78; y < 112; ++y) {
      for (int x = 98; x < 140; ++x) {
        const bool inside = x >= 100 && x < 137 && y >= 80 && y < 109;
        const bool inPlayfield = !c.playfield || x < 120 || (!c.look.keyed && !c.look.masked);
        const bool want = inside && inPlayfield && ExpectedPoint(o, x, y);
        ASSERT_EQ(o.Intersects(CPoint(x, y)), want) << x << "," << y;
      }
    }
  }
}

}  // namespace
