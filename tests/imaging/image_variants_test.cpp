// Valid files of the less common kinds: every TGA layout and depth, and JPEGs stored as ink (CMYK
// and YCCK). Each is written from a picture we know by the writers of image_writers.h and must load
// with the pixels it holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "image_writers.h"
#include "vantor/rgb_image.h"

namespace {

using imgtest::TgaForm;

// type, bits per pixel, bits per map entry, alpha bits, right to left, top down, first map entry, id
const TgaForm kTgaForms[] = {
    {"24 bits, from the bottom left", 2, 24, 0, 0},
    {"24 bits, from the top left", 2, 24, 0, 0, false, true},
    {"24 bits, from the bottom right", 2, 24, 0, 0, true, false},
    {"24 bits, from the top right", 2, 24, 0, 0, true, true},
    {"32 bits with alpha and an image id", 2, 32, 0, 8, false, true, 0, "id"},
    {"16 bits with an alpha bit", 2, 16, 0, 1},
    {"15 bits", 2, 15, 0, 0},
    {"grey", 3, 8, 0, 0},
    {"grey and alpha, 16 bits", 3, 16, 0, 8},
    {"grey and alpha, 16 bits, from the bottom right", 3, 16, 0, 8, true},
    {"map of 24 bits", 1, 8, 24, 0},
    {"map of 32 bits", 1, 8, 32, 8},
    {"map of 16 bits with alpha, entries from 3", 1, 8, 16, 1, false, false, 3},
    {"map with 16-bit indices", 1, 16, 24, 0},
    {"runs, 24 bits, from the top right", 10, 24, 0, 0, true, true},
    {"runs, 32 bits", 10, 32, 0, 8},
    {"runs, 16 bits", 10, 16, 0, 1},
    {"runs, grey and alpha, from the bottom right", 11, 16, 0, 8, true},
    {"runs, map of 32 bits", 9, 8, 32, 8},
};

TEST(ImageVariants, EveryTgaKindLoadsThePixelsItHolds) {
  for (const TgaForm& f : kTgaForms) {
    const imgtest::Encoded e = imgtest::TgaFile(f);
    const MvRGBImage image = MvRGBImage::FromMemory(e.bytes.data(), e.bytes.size(), "variant.tga");
    if (image.IsEmpty() || image.Width() != imgtest::KnownPicture().w ||
        image.Height() != imgtest::KnownPicture().h) {
      ADD_FAILURE() << f.name << ": refused, or not 5 x 3";
      continue;
    }
    EXPECT_EQ(std::vector<std::uint32_t>(image.Pixels(), image.Pixels() + e.pixels.size()), e.pixels)
        << f.name;
    EXPECT_EQ(image.HasAlpha(), e.hasAlpha) << f.name;
  }
}

struct InkCase {
  const char* name;
  J_COLOR_SPACE stored;
  bool adobeMarker;  // and so inverted ink, as Adobe's programs write it
};

TEST(ImageVariants, JpegsStoredAsInkLoadAsTheirColours) {
  const imgtest::Picture q = imgtest::Quarters();
  const InkCase cases[] = {
      {"Adobe CMYK", JCS_CMYK, true},
      {"Adobe YCCK", JCS_YCCK, true},
      {"CMYK without an Adobe marker", JCS_CMYK, false},
  };
  for (const InkCase& c : cases) {
    const imgtest::Bytes jpeg = imgtest::CompressJpeg(q.w, q.h, imgtest::CmykSamples(q, c.adobeMarker), 4,
                                                      JCS_CMYK, c.stored, c.adobeMarker);
    ASSERT_FALSE(jpeg.empty()) << c.name;
    const MvRGBImage image = MvRGBImage::FromMemory(jpeg.data(), jpeg.size());
    if (image.IsEmpty()) {
      ADD_FAILURE() << c.name << ": refused";
      continue;
    }
    EXPECT_FALSE(image.HasAlpha()) << c.name;
    int worst = 0;
    for (std::size_t i = 0; i < q.argb.size(); ++i) {
      const std::uint32_t got = image.Pixels()[i], want = q.argb[i];
      EXPECT_EQ(got >> 24, 0xFFu) << c.name;
      for (int shift = 0; shift < 24; shift += 8) {
        worst = std::max(worst, std::abs(static_cast<int>((got >> shift) & 0xFF) -
                                         static_cast<int>((want >> shift) & 0xFF)));
      }
    }
    EXPECT_LE(worst, 8) << c.name << ": the farthest channel from the picture";
  }
}

}  // namespace
