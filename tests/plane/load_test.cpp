// Loading images, their alpha and masks, and bad files that must leave the surface as it was.
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "plane_fixture.h"
#include "vantor/base.h"
#include "vantor/rgb_image.h"

namespace plane_test {
namespace {

class LoadTest : public PlaneTest {
 protected:
  // Writes the files anew for each test, after the base has built the engine. Image and mask are
  // both 4 x 2, so they fit each other, while the small mask is 2 x 1 and exists to be refused.
  void SetUp() override {
    PlaneTest::SetUp();
    dir_ = vt::test::ScratchDir();
    // 4 x 2: the top row red, green, blue, white; the bottom row grey. Alpha 0, 255, 128, 255 ...
    const std::uint32_t argb[] = {0x00FF0000, 0xFF00FF00, 0x800000FF, 0xFFFFFFFF,
                                  0xFF808080, 0xFF808080, 0xFF808080, 0xFF808080};
    image_ = Write("image.png", argb, 4, 2, true);
    // A mask by brightness: black (0), white (255), mid grey.
    const std::uint32_t mask[] = {0xFF000000, 0xFFFFFFFF, 0xFF808080, 0xFFFFFFFF,
                                  0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    mask_ = Write("mask.bmp", mask, 4, 2, false);
    const std::uint32_t small[] = {0xFFFFFFFF, 0xFFFFFFFF};
    smallMask_ = Write("small.png", small, 2, 1, false);
  }

  // A failed save is reported but does not stop the test; the path comes back either way, and the
  // load that follows fails as well.
  std::string Write(const char* name, const std::uint32_t* argb, int w, int h, bool alpha) {
    const std::string path = (dir_ / name).string();
    EXPECT_TRUE(SaveImageFile(path.c_str(), argb, w, h, w, alpha)) << path;
    return path;
  }

  std::string WriteBytes(const char* name, const std::string& bytes) {
    const std::string path = (dir_ / name).string();
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the caller gets the path. Binary mode keeps newline bytes inside image data from being
    // translated.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::filesystem::path dir_;
  std::string image_, mask_, smallMask_;
};

TEST_P(LoadTest, FileTakesTheImagesSizeAndPixels) {
  Surface s = Make(10, 10);
  // With both flags off the file's alpha channel is ignored: the image has alpha values of 0 and
  // 128, yet the surface ends without a mask. It also gives up its 10 x 10 size for the image's 4
  // x 2.
  ASSERT_TRUE(s->LoadFile(image_.c_str(), false, false));
  EXPECT_EQ(s->GetWidth(), 4);
  EXPECT_EQ(s->GetHeight(), 2);
  EXPECT_EQ(Pixel(s.get(), 1, 0), Raw(RGB(0, 255, 0)));
  EXPECT_EQ(Pixel(s.get(), 2, 0), Raw(RGB(0, 0, 255)));
  EXPECT_FALSE(s->HasAlphaMask());
  EXPECT_FALSE(s->HasColorKey());
}

TEST_P(LoadTest, FirstFlagTakesTheAlphaChannelSecondKeysOnPixel00) {
  Surface s = Make(1, 1);
  ASSERT_TRUE(s->LoadFile(image_.c_str(), true, true));
  EXPECT_TRUE(s->HasAlphaMask());
  ASSERT_TRUE(s->HasColorKey());
  // Pixel (0,0) is 0x00FF0000, fully transparent red. The key is its colour alone, so red has to
  // survive loading although its alpha is 0.
  EXPECT_EQ(s->RawColorKey(), Raw(RGB(255, 0, 0)));
  MvPixel px[4];
  RECT row{0, 0, 4, 1};
  ASSERT_TRUE(s->GetPixels(&row, px));
  // Pixel 0 is transparent twice over, by alpha 0 and by matching the key. Pixel 2 has alpha 128
  // and must not be marked: partly see-through does not count as transparent.
  EXPECT_EQ(px[0].transparency, kTransparentPixel);
  EXPECT_NE(px[1].transparency, kTransparentPixel);
  EXPECT_NE(px[2].transparency, kTransparentPixel);

  const MvRGBImagePointer image(image_.c_str());
  Surface t = Make(1, 1);
  // The same loading from an image already decoded in memory, this time with alpha but no key.
  ASSERT_TRUE(t->LoadImage(&image, true, false));
  EXPECT_TRUE(t->HasAlphaMask());
  EXPECT_EQ(t->GetWidth(), 4);
}

TEST_P(LoadTest, MaskFileWeighsEachPixel) {
  Surface src = Make(1, 1);
  ASSERT_TRUE(src->LoadFileWithMask(image_.c_str(), mask_.c_str(), false));
  ASSERT_TRUE(src->HasAlphaMask());
  Surface dest = Make(4, 2, RGB(0, 0, 0));
  ASSERT_TRUE(dest->BltFast(src.get(), 0, 0, nullptr));
  EXPECT_EQ(Pixel(dest.get(), 0, 0), 0u) << "mask 0";
  EXPECT_EQ(Pixel(dest.get(), 1, 0), Raw(RGB(0, 255, 0))) << "mask 255";
  // Over black, blue at weight 128 gives 255 * 128 / 255 = 128. At 16 bits blue has five bits, so
  // neighbouring levels lie about 8 apart and the tolerance of 9 admits one step; at 32 bits only
  // rounding is allowed for.
  EXPECT_TRUE(Near(RGB(0, 0, 128), Colour(dest.get(), 2, 0), Bits() == 16 ? 9 : 2)) << "mask 128";

  const MvRGBImagePointer image(image_.c_str());
  Surface t = Make(1, 1);
  ASSERT_TRUE(t->LoadImageWithMask(&image, mask_.c_str(), true));
  EXPECT_TRUE(t->HasAlphaMask());
  EXPECT_TRUE(t->HasColorKey());

  Surface plain = Make(1, 1);
  ASSERT_TRUE(plain->LoadFile(image_.c_str(), false, false));
  // A mask can also be added to pixels that are already loaded. It must have the surface's size,
  // which is 4 x 2 here; the table of bad input below tries the same file on a 3 x 3 surface.
  ASSERT_TRUE(plain->LoadAlphaMask(CString(mask_.c_str())));
  EXPECT_TRUE(plain->HasAlphaMask());
}

TEST_P(LoadTest, BadInputAnswersFalseAndKeepsTheSurface) {
  std::string png;
  {
    std::ifstream in(image_, std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), {});
  }
  // A PNG header that claims 20000 x 20000 pixels.
  std::string huge = png.substr(0, 33);
  // A PNG holds its width at byte 16 and its height at byte 20, both big-endian, after the 8-byte
  // signature and the chunk's length and type. 0x4E20 is 20000, above the limit of 16384. The 33
  // bytes kept are the signature and the whole 25-byte header chunk.
  const unsigned char size[8] = {0, 0, 0x4E, 0x20, 0, 0, 0x4E, 0x20};
  huge.replace(16, 8, reinterpret_cast<const char*>(size), 8);
  const std::string truncated = WriteBytes("truncated.png", png.substr(0, png.size() / 2));
  const std::string garbage = WriteBytes("garbage.png", std::string(200, '\x5A'));
  const std::string claims = WriteBytes("huge.png", huge + std::string(64, '\0'));
  const std::string missing = (dir_ / "missing.png").string();

  // 3 x 3 matches none of the files, so a load that resized the surface before failing would show
  // in its width or height, and one that touched the pixels would show in the green.
  Surface s = Make(3, 3, RGB(0, 255, 0));
  const MvRGBImage empty;
  // The lambdas capture by reference, so the surface, the paths and the empty image must stay
  // alive until the loop is done.
  const struct {
    const char* name;
    std::function<bool()> load;
  } cases[] = {
      {"missing", [&] { return s->LoadFile(missing.c_str(), true, true); }},
      {"empty name", [&] { return s->LoadFile("", false, false); }},
      {"null name", [&] { return s->LoadFile(nullptr, false, false); }},
      {"truncated", [&] { return s->LoadFile(truncated.c_str(), false, false); }},
      {"garbage", [&] { return s->LoadFile(garbage.c_str(), false, false); }},
      {"over 16384", [&] { return s->LoadFile(claims.c_str(), false, false); }},
      {"mask of another size", [&] { return s->LoadFileWithMask(image_.c_str(), smallMask_.c_str(), false); }},
      {"missing mask", [&] { return s->LoadFileWithMask(image_.c_str(), missing.c_str(), false); }},
      {"damaged image with mask", [&] { return s->LoadFileWithMask(garbage.c_str(), mask_.c_str(), false); }},
      {"empty image", [&] { return s->LoadImage(&empty, false, false); }},
      {"null image", [&] { return s->LoadImage(nullptr, false, false); }},
      {"alpha mask of another size", [&] { return s->LoadAlphaMask(CString(mask_.c_str())); }},
      {"damaged alpha mask", [&] { return s->LoadAlphaMask(CString(truncated.c_str())); }},
  };
  // All rows share one surface, so damage done by one load would also show in the rows after it.
  // Besides size and pixels, the flags are checked: a refused load may not leave behind a key or
  // mask it had begun to set.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.load());
    EXPECT_EQ(s->GetWidth(), 3);
    EXPECT_EQ(s->GetHeight(), 3);
    EXPECT_FALSE(s->HasAlphaMask());
    EXPECT_FALSE(s->HasColorKey());
    EXPECT_FALSE(s->IsLost());
    EXPECT_EQ(Pixel(s.get(), 2, 2), Raw(RGB(0, 255, 0)));
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, LoadTest, ::testing::Values(16, 32),
                         [](const auto& info) { return std::to_string(info.param) + "bpp"; });

}  // namespace
}  // namespace plane_test
