// One table of scenes drawn through the 2D and the 3D backend at 16 and 32 bits, compared frame by
// frame: every blit kind with clipping on both surfaces, scaling, batches, transforms and effects,
// the drawing calls, blits of a surface into itself, loss and restore, and a sprite scene as the
// examples draw it. The blits run in integers on the GPU as on the CPU, so the frames must be
// identical; the table of scenes and their largest channel difference is printed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "depth_fixture.h"
#include "vantor/base.h"
#include "vantor/pixel_op.h"
#include "vantor/rgb_image.h"

namespace depth_test {
namespace {

// Shows the area mirrored left to right.
class Mirror : public MvTransform {
 public:
  explicit Mirror(const RECT& area) : PIXEL_OP<CPoint>(area) {}
  bool Apply(int x, int y, CPoint& value, std::uint32_t* result, std::uint32_t) override {
    // The last column inside the area is right - 1, so the two ends swap: for an area from 60 to
    // 160, x = 60 gives 159 and x = 159 gives 60. The result never leaves the area.
    value = CPoint(left + right - 1 - x, y);
    *result = 0;
    return true;
  }
};

// Halves the light in the area.
class Dim : public MvLightingEffect {
 public:
  explicit Dim(const RECT& area) : PIXEL_OP<int>(area) {}
  // One shift halves three channels at once, and the mask drops the bit each channel would spill
  // into its neighbour: 0x010000 becomes 0x008000, then 0. The mask also clears the top byte.
  bool Apply(int, int, int& level, std::uint32_t* result, std::uint32_t colour) override {
    *result = (colour >> 1) & 0x7F7F7F;
    level = 50;
    return true;
  }
};

// A 48 x 40 picture with an alpha channel running 0..255 across and a solid border.
std::string MaskedImage() {
  const std::filesystem::path file = vt::test::ScratchDir() / "masked.png";
  // The picture is written once and reused by later calls, so after a change to the pixels below
  // an old masked.png must be deleted first.
  if (std::filesystem::exists(file)) return file.string();
  constexpr int w = 48, h = 40;
  std::vector<std::uint32_t> argb(w * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The division by w - 1 makes the ramp end exactly at 255 in column 47; column 24 gets 130.
      // Column 0 would get 0 but is forced solid.
      const std::uint32_t a = x == 0 || y == 0 ? 255u : static_cast<std::uint32_t>(x * 255 / (w - 1));
      // The masks leave five significant bits of red and six of green, and 0x40 needs no more than
      // five, so a 5-6-5 pixel can hold these colours without loss.
      argb[y * w + x] = a << 24 | static_cast<std::uint32_t>((x * 5) & 0xF8) << 16 |
                        static_cast<std::uint32_t>((y * 6) & 0xFC) << 8 | 0x40;
    }
  }
  // EXPECT is needed here because ASSERT can't be used in a function that returns a value; after a
  // failed save the path is still returned.
  EXPECT_TRUE(SaveImageFile(file.string().c_str(), argb.data(), w, h, w, true));
  return file.string();
}

struct Scene {
  const char* name;
  // Largest channel difference that still passes; 0 demands identical frames.
  int tolerance;
  std::function<void(Backend&)> draw;
};

RECT R(int l, int t, int r, int b) { return RECT{l, t, r, b}; }

// The lambdas capture nothing, so a scene depends only on the backend it is handed. An ASSERT
// inside one leaves that scene only, and the test goes on with the next.
std::vector<Scene> Scenes() {
  return {
      {"fills, frames and rectangles", 0,
       [](Backend& b) {
         RECT a = R(10, 10, 200, 120);
         b.back->DrawRect(&a, RGB(200, 30, 60), RGB(200, 30, 60));
         RECT f = R(-20, 100, 300, 460);
         b.back->DrawRect(&f, RGB(20, 130, 250), RGB(250, 250, 0));
         RECT g = R(400, 300, 700, 520);
         b.back->DrawFrame(&g, RGB(9, 200, 77));
         // Left equals right, so this rectangle has no width and covers no pixels.
         RECT empty = R(50, 50, 50, 80);
         b.back->DrawRect(&empty, RGB(255, 255, 255), RGB(255, 255, 255));
       }},
      {"opaque BltFast clipped on both surfaces", 0,
       [](Backend& b) {
         Surface s = b.Pattern(100, 80);
         // Of the 100 x 80 pattern, 70 x 60 pixels remain on the frame here and 40 x 40 in the
         // next call, which runs over the opposite corner.
         b.back->BltFast(s.get(), -30, -20, nullptr);
         b.back->BltFast(s.get(), 600, 440, nullptr);
         RECT beyond = R(50, 40, 160, 120);  // reaches past the source
         b.back->BltFast(s.get(), 200, 200, &beyond);
       }},
      {"keyed BltFast and CopyRect", 0,
       [](Backend& b) {
         Surface s = b.Pattern(64, 64, 3);
         s->SetColorKeyFromPixel00();
         RECT key = R(0, 0, 16, 16);
         s->DrawRect(&key, RGB(0, 0, 0), RGB(0, 0, 0));
         RECT hole = R(20, 20, 40, 40);
         s->DrawRect(&hole, RGB(255, 0, 255), RGB(255, 0, 255));
         s->SetColorKey(RGB(255, 0, 255));
         // The first copy starts at x = -10, so keyed pixels are also clipped at the left edge.
         for (int i = 0; i < 8; ++i) b.back->BltFast(s.get(), i * 70 - 10, i * 50, nullptr);
         b.back->CopyRect(s.get(), 500, 20, nullptr);
       }},
      {"alpha mask and constant alpha", 0,
       [](Backend& b) {
         Surface bg = b.Pattern(640, 480, 1);
         b.back->BltFast(bg.get(), 0, 0, nullptr);
         Surface m = b.Make(1, 1);
         ASSERT_TRUE(m->LoadFile(MaskedImage().c_str(), true, false));
         for (int i = 0; i < 6; ++i) b.back->BltFast(m.get(), 30 + i * 90, 40, nullptr);
         m->SetAlpha(40);
         for (int i = 0; i < 6; ++i) b.back->BltFast(m.get(), 30 + i * 90, 140, nullptr);
         Surface plain = b.Pattern(60, 60, 7);
         plain->SetAlpha(73);
         plain->SetColorKey(RGB(0, 0, 0x80));
         b.back->BltFast(plain.get(), 100, 300, nullptr);
         // This copy overlaps the one before it by 30 x 40 pixels, so it must blend with a result
         // that is already blended.
         b.back->BltFast(plain.get(), 130, 320, nullptr);
       }},
      {"scaled Blt up, down and clipped", 0,
       [](Backend& b) {
         Surface s = b.Pattern(37, 29, 2);
         s->SetColorKey(RGB(0, 0, 0x80));
         // 37 source pixels spread over 340, about 9.2 each, so cutting 40 columns at the left
         // starts the visible part about 4.35 pixels into the source, not on a pixel boundary.
         RECT up = R(-40, -25, 300, 230);
         b.back->Blt(s.get(), &up, nullptr);
         RECT down = R(350, 250, 370, 262);
         b.back->Blt(s.get(), &down, nullptr);
         RECT part = R(5, 3, 30, 50);  // reaches below the source
         RECT odd = R(400, 20, 633, 479);
         b.back->Blt(s.get(), &odd, &part);
         Surface m = b.Make(1, 1);
         ASSERT_TRUE(m->LoadFile(MaskedImage().c_str(), true, false));
         RECT big = R(300, 300, 640, 480);
         b.back->Blt(m.get(), &big, nullptr);
       }},
      {"BltBatch of tiles, blended ones overlapping", 0,
       [](Backend& b) {
         Surface tiles = b.Pattern(128, 32, 4);
         MvRegion dest, src;
         for (int i = 0; i < 40; ++i) {
           // Both lists are filled in step, so entry i of one belongs to entry i of the other.
           // These tiles stand 64 apart and never touch.
           dest.AddTail(MvRect((i % 10) * 64, (i / 10) * 64, (i % 10) * 64 + 32, (i / 10) * 64 + 32));
           src.AddTail(MvRect((i % 4) * 32, 0, (i % 4) * 32 + 32, 32));
         }
         b.back->BltBatch(tiles.get(), dest, src);
         Surface m = b.Make(1, 1);
         ASSERT_TRUE(m->LoadFile(MaskedImage().c_str(), true, false));
         MvRegion d2, s2;
         for (int i = 0; i < 12; ++i) {
           // Each picture is 48 wide but only 20 further on, so up to three cover one pixel and
           // later ones must see what earlier ones left.
           d2.AddTail(MvRect(100 + i * 20, 300, 148 + i * 20, 340));
           s2.AddTail(MvRect(0, 0, 48, 40));
         }
         b.back->BltBatch(m.get(), d2, s2);
       }},
      {"BltTransform and BltEffect", 0,
       [](Backend& b) {
         Surface s = b.Pattern(200, 150, 5);
         s->SetColorKey(RGB(0, 0, 0x80));
         Mirror mirror(R(60, 60, 160, 140));
         // Same size as the source, so the mirror is tested without scaling; the effect below is
         // stretched from 200 x 150 to 300 x 205.
         RECT d = R(20, 20, 220, 170);
         b.back->BltTransform(s.get(), &d, nullptr, &mirror);
         Dim dim(R(300, 200, 420, 300));
         RECT e = R(280, 180, 580, 405);
         b.back->BltEffect(s.get(), &e, nullptr, &dim);
       }},
      {"polygon and pixels set", 0,
       [](Backend& b) {
         const POINT star[] = {{320, 40}, {380, 200}, {560, 220}, {420, 320}, {470, 470}, {320, 380}, {170, 470},
                               {220, 320}, {80, 220}, {260, 200}};
         b.back->Polygon(star, 10, RGB(250, 200, 20), RGB(20, 20, 250));
         std::vector<MvColorPoint> dots;
         // The remainders keep the dots inside 640 x 480, and as 37 shares no factor with 640 the
         // 200 columns all differ.
         for (int i = 0; i < 200; ++i) dots.push_back(MvColorPoint{255, 255, 255, (i * 37) % 640, (i * 91) % 480});
         b.back->SetPixels(dots.data(), static_cast<unsigned>(dots.size()));
         Surface s = b.Pattern(50, 50);
         b.back->BltFast(s.get(), 10, 10, nullptr);
       }},
      {"blits of a surface into itself", 0,
       [](Backend& b) {
         Surface s = b.Pattern(300, 200, 6);
         b.back->BltFast(s.get(), 0, 0, nullptr);
         RECT from = R(0, 0, 200, 150);
         // Source and target share 160 x 120 pixels, so a copy that read pixels it had already
         // overwritten would show up in the frame.
         b.back->BltFast(b.back.get(), 40, 30, &from);
         RECT d = R(300, 200, 640, 480);
         b.back->Blt(b.back.get(), &d, &from);
         b.back->SetAlpha(50);
         b.back->BltFast(b.back.get(), 350, 10, &from);
         // The alpha is state of the back surface itself, so it is put back before the scene ends.
         b.back->SetAlpha(0);
       }},
      {"loss and restore with key, mask and alpha", 0,
       [](Backend& b) {
         Surface m = b.Make(1, 1);
         ASSERT_TRUE(m->LoadFile(MaskedImage().c_str(), true, false));
         m->SetColorKey(RGB(0, 0, 0));
         m->SetAlpha(60);
         b.back->BltFast(m.get(), 10, 10, nullptr);
         m->Discard();
         EXPECT_TRUE(m->IsLost());
         // While the surface is lost a blit must report failure rather than draw.
         EXPECT_FALSE(m->BltFast(m.get(), 0, 0, nullptr));
         EXPECT_TRUE(m->Restore());
         EXPECT_FALSE(m->IsLost());
         // The pixels are loaded again after the restore, but key and alpha are not set again: the
         // key is checked directly, the alpha through the second blit.
         ASSERT_TRUE(m->LoadFile(MaskedImage().c_str(), true, false));
         EXPECT_TRUE(m->HasColorKey());
         b.back->BltFast(m.get(), 100, 10, nullptr);
       }},
      {"sprite scene", 0,
       [](Backend& b) {
         Surface tiles = b.Pattern(64, 64, 9);
         for (int y = 0; y < 480; y += 64) {
           for (int x = 0; x < 640; x += 64) b.back->BltFast(tiles.get(), x, y, nullptr);
         }
         Surface sprite = b.Pattern(32, 32, 11);
         sprite->SetColorKey(RGB(0, 0, 0x80));
         unsigned seed = 12345;
         for (int i = 0; i < 150; ++i) {
           // The fixed seed and unsigned wraparound give the same positions on every run. After
           // the shift 24 bits remain, so the cast can't go negative and x lies in -30..669, y in
           // -30..509, which puts some sprites partly or wholly off the frame.
           seed = seed * 1103515245u + 12345u;
           const int x = static_cast<int>(seed >> 8) % 700 - 30;
           seed = seed * 1103515245u + 12345u;
           const int y = static_cast<int>(seed >> 8) % 540 - 30;
           b.back->BltFast(sprite.get(), x, y, nullptr);
         }
       }},
  };
}

// Blends read the destination through framebuffer fetch where the driver has it, else from a copy
// taken before each draw; both ways run here.
struct Way {
  int bits;
  // False sets VANTOR_GL_FETCH to 0 for the test; true leaves the environment as it is.
  bool fetch;
};

class ConformanceTest : public DepthTest, public ::testing::WithParamInterface<Way> {
 protected:
  void TearDown() override {
    DepthTest::TearDown();
    // The variable belongs to the whole process and would otherwise carry over into the next
    // parameter.
    unsetenv("VANTOR_GL_FETCH");
  }
};

TEST_P(ConformanceTest, EverySceneGivesTheSameFrame) {
  const Way way = GetParam();
  // Set before StartBoth so that it is in place when the backends start.
  if (!way.fetch) setenv("VANTOR_GL_FETCH", "0", 1);
  StartBoth(640, 480, way.bits);
  std::printf("%-48s %4s %-6s  largest difference\n", "scene", "bits", "blends");
  for (const Scene& scene : Scenes()) {
    const int difference = Compare(scene.draw);
    // Printed before the checks, which don't stop the loop, so the table also lists scenes that
    // fail.
    std::printf("%-48s %4d %-6s  %d\n", scene.name, way.bits, way.fetch ? "fetch" : "copy", difference);
    // A negative result would slip past the upper limit below, so it is caught separately.
    EXPECT_GE(difference, 0) << scene.name;
    EXPECT_LE(difference, scene.tolerance) << scene.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, ConformanceTest,
                         ::testing::Values(Way{16, true}, Way{32, true}, Way{16, false}, Way{32, false}),
                         [](const auto& info) {
                           // Test names must be unique and free of punctuation; the depth alone
                           // would occur twice, so the blend way is added, as in 16bitsFetch.
                           return std::to_string(info.param.bits) + (info.param.fetch ? "bitsFetch" : "bitsCopy");
                         });

}  // namespace
}  // namespace depth_test
