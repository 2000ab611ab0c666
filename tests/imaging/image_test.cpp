/*
 * Tests saving, loading, size queries and alpha masks of pictures, from disk and from memory.
 * Small builders put file heads together byte by byte, so a case can claim a huge size without
 * carrying the pixels, and fixed byte arrays hold a real JPEG and inputs that once broke a
 * decoder. The fixture supplies a scratch folder and a 3 x 2 picture with padded rows, which the
 * tests save, load back and compare. Damaged input has to give an empty image or false, leave the
 * caller's outputs alone and cost little memory.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "image_writers.h"
#include "test_support.h"
#include "vantor/rgb_image.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes v with its highest byte first, the order PNG uses: 640 = 0x280 becomes 00 00 02 80. The
// buffer must already reach at + 4, since nothing is appended.
void Put32Be(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// The first 33 bytes of a PNG: signature and IHDR (its checksum left zero: only the size is read).
Bytes PngHead(std::uint32_t w, std::uint32_t h) {
  // 8 signature bytes, the chunk length 13 and the chunk type make 16. The literal holds zero
  // bytes, so it is copied by count and not as a C string, which also leaves out its terminator.
  const char start[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR";
  Bytes b(33, 0);
  std::copy(start, start + 16, b.begin());
  Put32Be(b, 16, w);
  Put32Be(b, 20, h);
  b[24] = 8;  // bit depth
  b[25] = 6;  // RGBA
  return b;
}

// A 14-byte file header and a 40-byte info header, all zero but for the signature, the info
// header's own size at offset 14, and the picture's size. The bit depth at offset 28 stays 0
// unless the caller sets it.
Bytes BmpHead(std::int32_t w, std::int32_t h) {
  Bytes b(54, 0);
  b[0] = 'B';
  b[1] = 'M';
  b[14] = 40;
  // BMP stores numbers lowest byte first. Going through unsigned keeps the bit pattern of a
  // negative height, which in a BMP means that the rows run from top to bottom.
  for (int i = 0; i < 4; ++i) {
    b[18 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(w) >> (8 * i));
    b[22 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(h) >> (8 * i));
  }
  return b;
}

// A whole 2 x 1 GIF: a red and a blue pixel.
const Bytes kGif2x1 = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0,  // screen, 2-colour table
                       0xFF, 0, 0, 0, 0, 0xFF,                                 // red, blue
                       0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0,                        // image descriptor
                       2, 2, 0x44, 0x0A, 0,                                    // LZW: clear, 0, 1, end
                       0x3B};

// kGif2x1 on a 5 x 4 screen with its frame at (1, 1) of the given size.
Bytes GifFrame(std::uint16_t w, std::uint16_t h) {
  Bytes b = kGif2x1;
  b[6] = 5, b[8] = 4;
  b[20] = 1, b[22] = 1;
  b[24] = static_cast<std::uint8_t>(w), b[25] = static_cast<std::uint8_t>(w >> 8);
  b[26] = static_cast<std::uint8_t>(h), b[27] = static_cast<std::uint8_t>(h >> 8);
  return b;
}

// A 1 x 128 frame with broken data, then a frame claiming 61937 x 61937 (found by the fuzzer:
// SDL2_image's GIF decoder went on to the later frame and allocated for it).
const Bytes kGifLaterFrameClaims = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x02, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00,
    0xFF, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x2C,
    0x00, 0x00, 0x00, 0x00, 0xF1, 0xF1, 0xF1, 0xF1, 0xF1, 0xF1, 0xF1, 0xF1, 0xF1, 0x02, 0x00, 0x01, 0x00, 0x00,
    0x02, 0x02, 0x44, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x0A, 0x00, 0x3B};

// Made SDL2_image's GIF decoder free memory it never allocated (found by fuzz_image_load); GIFs are
// decoded by the library itself since.
const Bytes kGifFuzzerFound = {
    0x47, 0x49, 0x46, 0x38, 0x37, 0x61, 0x02, 0x00, 0x01, 0x00, 0x80, 0x00, 0x31, 0xFF, 0x00, 0x00, 0x00, 0x00,
    0xFF, 0x2C, 0x00, 0x00, 0x00, 0x73, 0x00, 0x0A, 0x95, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0x00, 0x20, 0xFF,
    0x2C, 0x00, 0x3C, 0x73, 0x76, 0x67, 0x00, 0x04, 0x00, 0x00, 0x73, 0x00, 0x0A, 0x00, 0x01, 0x00, 0x31, 0xFF,
    0x00, 0x00, 0x00, 0x20, 0xFF, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x73, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x20,
    0xFF, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x73, 0x00, 0x0A, 0x00, 0x01, 0x00, 0x80, 0x00, 0x31, 0xFF, 0x00,
    0x80, 0x00, 0x31, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x2C, 0x00, 0x00, 0x00, 0x73, 0x00, 0x0A, 0x00, 0x01,
    0x00, 0x80, 0x00, 0x31, 0xFF, 0x00, 0x00, 0x00, 0x20, 0xFF, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40,
    0x00, 0x00, 0x73, 0x00, 0x0A, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xFF, 0x31, 0x00, 0x00, 0x20, 0xFF, 0x2C,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0xFF, 0x2C, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01, 0x00, 0x80, 0x00,
    0x00, 0x23, 0x00,
};

// 16 x 8, the left half red and the right half blue, as SDL2_image's IMG_SaveJPG writes it.
const Bytes kJpeg16x8 = {
    0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,
    0xFF, 0xDB, 0x00, 0x43, 0x00, 0x10, 0x0B, 0x0C, 0x0E, 0x0C, 0x0A, 0x10, 0x0E, 0x0D, 0x0E, 0x12, 0x11, 0x10, 0x13, 0x18,
    0x28, 0x1A, 0x18, 0x16, 0x16, 0x18, 0x31, 0x23, 0x25, 0x1D, 0x28, 0x3A, 0x33, 0x3D, 0x3C, 0x39, 0x33, 0x38, 0x37, 0x40,
    0x48, 0x5C, 0x4E, 0x40, 0x44, 0x57, 0x45, 0x37, 0x38, 0x50, 0x6D, 0x51, 0x57, 0x5F, 0x62, 0x67, 0x68, 0x67, 0x3E, 0x4D,
    0x71, 0x79, 0x70, 0x64, 0x78, 0x5C, 0x65, 0x67, 0x63, 0xFF, 0xDB, 0x00, 0x43, 0x01, 0x11, 0x12, 0x12, 0x18, 0x15, 0x18,
    0x2F, 0x1A, 0x1A, 0x2F, 0x63, 0x42, 0x38, 0x42, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63,
    0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63,
    0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0xFF, 0xC0,
    0x00, 0x11, 0x08, 0x00, 0x08, 0x00, 0x10, 0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xC4, 0x00,
    0x1F, 0x00, 0x00, 0x01, 0x05, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01,
    0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0xFF, 0xC4, 0x00, 0xB5, 0x10, 0x00, 0x02, 0x01, 0x03, 0x03,
    0x02, 0x04, 0x03, 0x05, 0x05, 0x04, 0x04, 0x00, 0x00, 0x01, 0x7D, 0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21,
    0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xA1, 0x08, 0x23, 0x42, 0xB1, 0xC1, 0x15,
    0x52, 0xD1, 0xF0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0A, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x25, 0x26, 0x27, 0x28, 0x29,
    0x2A, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x53, 0x54, 0x55, 0x56,
    0x57, 0x58, 0x59, 0x5A, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A,
    0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0xA2, 0xA3, 0xA4,
    0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6,
    0xC7, 0xC8, 0xC9, 0xCA, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7,
    0xE8, 0xE9, 0xEA, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFF, 0xC4, 0x00, 0x1F, 0x01, 0x00, 0x03,
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05,
    0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0xFF, 0xC4, 0x00, 0xB5, 0x11, 0x00, 0x02, 0x01, 0x02, 0x04, 0x04, 0x03, 0x04, 0x07,
    0x05, 0x04, 0x04, 0x00, 0x01, 0x02, 0x77, 0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51,
    0x07, 0x61, 0x71, 0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xA1, 0xB1, 0xC1, 0x09, 0x23, 0x33, 0x52, 0xF0, 0x15,
    0x62, 0x72, 0xD1, 0x0A, 0x16, 0x24, 0x34, 0xE1, 0x25, 0xF1, 0x17, 0x18, 0x19, 0x1A, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x35,
    0x36, 0x37, 0x38, 0x39, 0x3A, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59,
    0x5A, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x82, 0x83, 0x84,
    0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6,
    0xA7, 0xA8, 0xA9, 0xAA, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8,
    0xC9, 0xCA, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA,
    0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFF, 0xDA, 0x00, 0x0C, 0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11,
    0x00, 0x3F, 0x00, 0xC5, 0xAC, 0x7A, 0x28, 0xAF, 0x53, 0x87, 0x7F, 0xE5, 0xEF, 0xCB, 0xF5, 0x3D, 0x9C, 0xFB, 0xFE, 0x5D,
    0xFC, 0xFF, 0x00, 0x43, 0xFF, 0xD9,
};

// Made SDL2_image's JPEG loader leak (found by fuzz_image_load; the sanitizer build's leak check
// catches a return of it); JPEGs are decoded through libjpeg directly since.
const Bytes kJpegFuzzerFound = {
    0xFF, 0xD8, 0xFF, 0xC0, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x77,
    0x01, 0x01, 0x01, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x3C, 0x73,
    0x76, 0x67, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26,
    0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26,
    0x26, 0x26, 0x26, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x05,
};

using imgtest::GifShape;
using imgtest::MakeGif;

// A JPEG's markers up to its frame header: an APP0 segment, then SOF0 for 640 x 480 with three
// components; then as many bytes as the smallest file of that size has (a bit for each 8 x 8 block
// of a component).
Bytes JpegHead() {
  // Segment lengths count their own two bytes: 4 for APP0 with 'J' and 'F', and 17 for SOF0 with 6
  // bytes of depth, size and count plus 3 for each of the 3 components. 0x01E0 is 480 and 0x0280
  // is 640.
  Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F',                 // start of image, APP0
             0xFF, 0xC0, 0, 17, 8, 0x01, 0xE0, 0x02, 0x80, 3,        // SOF0: 480 rows of 640, 3 components
             1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1};                    // each sampled 1 x 1
  // 640 * 480 / 64 = 4800 blocks, and a bit for each is 600 bytes. The zeros are filler, not scan
  // data, so this buffer serves for size queries and not for decoding.
  b.resize(b.size() + 640 * 480 / 64 / 8, 0);
  return b;
}

// The highest resident size the process has reached so far, in KiB on Linux. It never goes down,
// so the difference of two calls shows only growth beyond the earlier peak.
long PeakMemoryKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Shared ground for the image tests: file helpers that work inside a scratch folder set up before
// each test, and one small source picture.
class Images : public ::testing::Test {
 protected:
  void SetUp() override { dir = vt::test::ScratchDir(); }
  // An empty name gives the folder itself with a trailing separator, which the folder checks rely
  // on.
  std::string Path(const std::string& name) { return (dir / name).string(); }
  std::string Write(const std::string& name, const Bytes& bytes) {
    const std::string path = Path(name);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a caller can open the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  Bytes Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads to the end of the file; one that cannot be opened gives an empty vector.
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  // 3 x 2 pixels in a row pitch of 4; the alpha bytes vary.
  std::filesystem::path dir;
  // The pitch is counted in pixels and is one more than the width, so code that mixes up the two
  // reads the wrong pixels from the second row on.
  static constexpr int kW = 3, kH = 2, kPitch = 4;
  // Colours are 0xAARRGGBB. 0xDEADBEEF fills the padding column and must not turn up in a saved
  // file. The third pixel is blue with alpha 0, which shows whether colour survives under full
  // transparency.
  const std::uint32_t pixels[kH * kPitch] = {0xFFFF0000, 0x8000FF00, 0x000000FF, 0xDEADBEEF,
                                             0xFFFFFFFF, 0x40000000, 0xFF808080, 0xDEADBEEF};
};

struct RoundTrip {
  const char* file;
  bool withAlpha;
};

TEST_F(Images, WrittenFilesLoadBackWithTheirSizeAndPixels) {
  // The capital extension checks that the case of the letters does not matter when the format is
  // chosen by name.
  const RoundTrip cases[] = {{"alpha.png", true}, {"opaque.PNG", false}, {"opaque.bmp", false}};
  for (const RoundTrip& c : cases) {
    const std::string path = Path(c.file);
    ASSERT_TRUE(SaveImageFile(path.c_str(), pixels, kW, kH, kPitch, c.withAlpha)) << c.file;
    int w = 0, h = 0;
    EXPECT_TRUE(GetImageDimensions(path.c_str(), &w, &h)) << c.file;
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);

    // The size query and the full load are separate calls, so both are checked against the same
    // file.
    const MvRGBImage image = MvRGBImagePointer(path.c_str());
    ASSERT_FALSE(image.IsEmpty()) << c.file;
    EXPECT_EQ(image.Width(), kW);
    EXPECT_EQ(image.Height(), kH);
    EXPECT_STREQ(image.FileName(), path.c_str());
    EXPECT_EQ(image.HasAlpha(), c.withAlpha) << c.file;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        // Without alpha the loaded pixels must be opaque whatever the source held: 0x8000FF00
        // comes back as 0xFF00FF00.
        const std::uint32_t want = c.withAlpha ? pixels[y * kPitch + x] : (pixels[y * kPitch + x] | 0xFF000000u);
        // A loaded image is packed without padding: pixel (1, 1) is at 1 * 3 + 1 = 4 here but at 1
        // * 4 + 1 = 5 in the source.
        EXPECT_EQ(image.Pixels()[y * kW + x], want) << c.file << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(Images, HandlesShareOneBody) {
  const std::string path = Path("a.png");
  ASSERT_TRUE(SaveImageFile(path.c_str(), pixels, kW, kH, kPitch));
  const MvRGBImage first = MvRGBImage::FromFile(path.c_str());
  const MvRGBImage copy = first;
  EXPECT_TRUE(copy.SharesBodyWith(first));
  // Compares addresses, not colours: copying a handle must not copy the pixels.
  EXPECT_EQ(copy.Pixels(), first.Pixels());
  // Two empty images have no body, and that does not count as sharing one.
  EXPECT_FALSE(MvRGBImage().SharesBodyWith(MvRGBImage()));
}

// Each call breaks one condition: a writable format, an extension, a width above 0, a pitch no
// smaller than the width, a pixel pointer and a folder that exists. The source picture is
// otherwise the one that saves well in the other tests.
TEST_F(Images, SaveRefusesBadRequests) {
  EXPECT_FALSE(SaveImageFile(Path("a.jpg").c_str(), pixels, kW, kH, kPitch));
  EXPECT_FALSE(SaveImageFile(Path("noextension").c_str(), pixels, kW, kH, kPitch));
  EXPECT_FALSE(SaveImageFile(Path("a.png").c_str(), pixels, 0, kH, kPitch));
  EXPECT_FALSE(SaveImageFile(Path("a.png").c_str(), pixels, kW, kH, kW - 1));
  EXPECT_FALSE(SaveImageFile(Path("a.png").c_str(), nullptr, kW, kH, kPitch));
  EXPECT_FALSE(SaveImageFile(Path("missing/folder/a.png").c_str(), pixels, kW, kH, kPitch));
}

TEST_F(Images, OtherFormatsFromMemory) {
  const MvRGBImage gif = MvRGBImage::FromMemory(kGif2x1.data(), kGif2x1.size(), "two.gif");
  ASSERT_FALSE(gif.IsEmpty());
  EXPECT_EQ(gif.Width(), 2);
  EXPECT_EQ(gif.Height(), 1);
  // The mask drops the alpha byte, so only the colours are compared.
  EXPECT_EQ(gif.Pixels()[0] & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(gif.Pixels()[1] & 0xFFFFFFu, 0x0000FFu);
  EXPECT_STREQ(gif.FileName(), "two.gif");

  // The first frame's size is the image's, whatever the screen's.
  const Bytes framed = GifFrame(2, 1);
  int w = 0, h = 0;
  EXPECT_TRUE(GetImageDimensionsFromMemory(framed.data(), framed.size(), &w, &h));
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(MvRGBImage::FromMemory(framed.data(), framed.size()).Width(), 2);

  const Bytes jpegHead = JpegHead();
  EXPECT_TRUE(GetImageDimensionsFromMemory(jpegHead.data(), jpegHead.size(), &w, &h));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);

  // TGA has no signature: it is known by its name only.
  Bytes tga(18 + 2 * 3, 0x7F);
  tga[0] = 0, tga[1] = 0, tga[2] = 2, tga[12] = 2, tga[13] = 0, tga[14] = 1, tga[15] = 0, tga[16] = 24, tga[17] = 0;
  // This query takes no name, so it has nothing to tell a TGA by, though the same bytes load below
  // when a name is given.
  EXPECT_FALSE(GetImageDimensionsFromMemory(tga.data(), tga.size(), &w, &h));
  const MvRGBImage image = MvRGBImage::FromMemory(tga.data(), tga.size(), "grey.TGA");
  ASSERT_FALSE(image.IsEmpty());
  EXPECT_EQ(image.Width(), 2);
  EXPECT_EQ(image.Pixels()[0], 0xFF7F7F7Fu);
  // One byte less leaves 5 of the 6 pixel bytes, and a picture that is not complete is refused
  // whole.
  tga.pop_back();  // a pixel short
  EXPECT_TRUE(MvRGBImage::FromMemory(tga.data(), tga.size(), "grey.tga").IsEmpty());
}

// One GIF to build and what loading it must give. When loads is false the last two fields are not
// looked at.
struct GifCase {
  const char* name;
  GifShape shape;
  bool loads;
  std::vector<std::uint32_t> pixels;  // picture order
  bool hasAlpha;
};

TEST_F(Images, GifFirstFrames) {
  // The palette of the built GIFs as it loads: index 0 is red, 1 green, 2 blue and 3 white.
  constexpr std::uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, W = 0xFFFFFFFF;
  // Interlaced data is stored in the row order 0, 4, 2, 1, 3, so the indices 0, 1, 2, 3, 0 land as
  // red, white, blue, red, green from top to bottom. A transparent pixel loads as 0, with its
  // colour cleared too. The last case supplies 3 of its 6 pixels and must not load.
  const GifCase cases[] = {
      {"plain", {3, 2, {0, 1, 2, 3, 2, 1}}, true, {R, G, B, W, B, G}, false},
      {"interlaced rows 0, 4, 2, 1, 3", {1, 5, {0, 1, 2, 3, 0}, true}, true, {R, W, B, R, G}, false},
      {"transparent index", {2, 2, {1, 0, 1, 3}, false, 1}, true, {0, R, 0, W}, true},
      {"local palette", {2, 1, {3, 2}, false, -1, true}, true, {W, B}, false},
      {"data ends early", {3, 2, {0, 1, 2}}, false, {}, false},
  };
  for (const GifCase& c : cases) {
    const Bytes gif = MakeGif(c.shape);
    const MvRGBImage image = MvRGBImage::FromMemory(gif.data(), gif.size());
    ASSERT_EQ(!image.IsEmpty(), c.loads) << c.name;
    // A refused image has no pixels to compare.
    if (!c.loads) continue;
    // The number of pixels read comes from the expected list, so a case must list width * height
    // of them, as the 3 x 2 one lists 6.
    EXPECT_EQ(std::vector<std::uint32_t>(image.Pixels(), image.Pixels() + c.pixels.size()), c.pixels) << c.name;
    EXPECT_EQ(image.HasAlpha(), c.hasAlpha) << c.name;
  }
}

TEST_F(Images, JpegDecodesAndRefusesDamage) {
  const MvRGBImage image = MvRGBImage::FromMemory(kJpeg16x8.data(), kJpeg16x8.size());
  ASSERT_FALSE(image.IsEmpty());
  EXPECT_EQ(image.Width(), 16);
  EXPECT_EQ(image.Height(), 8);
  EXPECT_FALSE(image.HasAlpha());
  // JPEG is lossy, so each of the four bytes, alpha included, may be off by up to 40. That is
  // still far too little to take red for blue.
  const auto near = [](std::uint32_t got, std::uint32_t want) {
    for (int shift = 0; shift <= 24; shift += 8) {
      if (std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > 40) return false;
    }
    return true;
  };
  // Both samples are in row 4, at columns 2 and 13, well away from the edge between columns 7 and
  // 8, where the colours blur into each other.
  EXPECT_TRUE(near(image.Pixels()[4 * 16 + 2], 0xFFFF0000)) << std::hex << image.Pixels()[4 * 16 + 2];
  EXPECT_TRUE(near(image.Pixels()[4 * 16 + 13], 0xFF0000FF)) << std::hex << image.Pixels()[4 * 16 + 13];

  // The start of the file, with the frame header and its size, is still whole; the load must fail
  // because the picture data is not.
  const Bytes cut(kJpeg16x8.begin(), kJpeg16x8.end() - 60);
  EXPECT_TRUE(MvRGBImage::FromMemory(cut.data(), cut.size()).IsEmpty()) << "cut short";
  Bytes wrongSize = kJpeg16x8;  // the frame header says 8 wide, the data holds 16
  // Finds the SOF0 marker. After its two bytes come the length (2), the depth (1), the height (2)
  // and the width (2), so the low byte of the width is at i + 8. The search begins at 2, past the
  // start-of-image marker.
  for (std::size_t i = 2; i + 8 < wrongSize.size(); ++i) {
    if (wrongSize[i] == 0xFF && wrongSize[i + 1] == 0xC0) {
      wrongSize[i + 8] = 8;
      break;
    }
  }
  int w = 0, h = 0;
  ASSERT_TRUE(GetImageDimensionsFromMemory(wrongSize.data(), wrongSize.size(), &w, &h));
  EXPECT_EQ(w, 8);
  const MvRGBImage narrow = MvRGBImage::FromMemory(wrongSize.data(), wrongSize.size());
  // Refusing the file and decoding it at the stated width are both accepted. A 16-wide result is
  // not, since a caller may have sized its buffers from the query above.
  EXPECT_TRUE(narrow.IsEmpty() || narrow.Width() == 8);
}

TEST_F(Images, MasksFromAlphaOrBrightness) {
  const std::string withAlpha = Path("alpha.png");
  const std::string opaque = Path("opaque.bmp");
  ASSERT_TRUE(SaveImageFile(withAlpha.c_str(), pixels, kW, kH, kPitch, true));
  ASSERT_TRUE(SaveImageFile(opaque.c_str(), pixels, kW, kH, kPitch));

  std::vector<std::uint8_t> mask;
  // A file with alpha gives its alpha bytes as the mask, packed by rows without the padding
  // column.
  ASSERT_TRUE(LoadAlphaMaskImage(withAlpha.c_str(), kW, kH, mask));
  EXPECT_EQ(mask, (std::vector<std::uint8_t>{0xFF, 0x80, 0x00, 0xFF, 0x40, 0xFF}));

  // An opaque file gives brightness instead, and the vector's old contents are replaced. The
  // weights 77, 150 and 29 add up to 256, so white stays exactly 255.
  ASSERT_TRUE(LoadAlphaMaskImage(opaque.c_str(), kW, kH, mask));
  // red 255*77 >> 8, green 255*150 >> 8, blue 255*29 >> 8, white, black, grey 128*256 >> 8
  EXPECT_EQ(mask, (std::vector<std::uint8_t>{76, 149, 28, 255, 0, 128}));

  // A single marker value shows whether a failed call writes to the vector. The requested size
  // must match the file exactly; one too wide and one too low are both refused.
  mask.assign(1, 42);
  EXPECT_FALSE(LoadAlphaMaskImage(opaque.c_str(), kW + 1, kH, mask));
  EXPECT_FALSE(LoadAlphaMaskImage(opaque.c_str(), kW, kH - 1, mask));
  EXPECT_EQ(mask, std::vector<std::uint8_t>{42}) << "untouched on failure";
}

// One bad input. The name also becomes the file name, so its extension takes part in the test.
struct Damaged {
  const char* name;
  Bytes bytes;  // written to the file unless writeFile is false
  bool writeFile;
};

TEST_F(Images, DamagedInputsFailCleanly) {
  const std::string good = Path("good.png");
  ASSERT_TRUE(SaveImageFile(good.c_str(), pixels, kW, kH, kPitch, true));
  const Bytes goodBytes = Read(good);
  // The cuts below need room: 20 bytes are dropped from the end, and the scrambling runs from byte
  // 40 to 12 before the end.
  ASSERT_GT(goodBytes.size(), 60u);
  // The closing IEND chunk takes 12 bytes, so dropping 20 also cuts into the chunk before it.
  Bytes truncated(goodBytes.begin(), goodBytes.begin() + static_cast<std::ptrdiff_t>(goodBytes.size() - 20));
  const std::string goodBmp = Path("good.bmp");
  ASSERT_TRUE(SaveImageFile(goodBmp.c_str(), pixels, kW, kH, kPitch));
  Bytes shortBmp = Read(goodBmp);
  // Leaves the header whole but the last row short of the length the header calls for.
  shortBmp.resize(shortBmp.size() - 4);
  // At 3 bytes a pixel this header promises 3,000,000 bytes, and the file ends after 54.
  Bytes bmpClaims = BmpHead(1000, 1000);  // uncompressed, 24 bits, no pixels behind it
  bmpClaims[28] = 24;
  Bytes corrupted = goodBytes;
  // Flips bits in the middle only: the signature, the size in IHDR and the closing chunk stay
  // intact, so the damage shows up only once the data is checked.
  for (std::size_t i = 40; i < corrupted.size() - 12; ++i) corrupted[i] ^= 0x5A;

  // The heads cover sizes that are too large in both directions, too large in one (16385 x 1 has
  // few pixels), zero, and negative in height, where the sign must not slip past a size limit.
  const Damaged cases[] = {
      {"missing.png", {}, false},
      {"empty.png", {}, true},
      {"truncated.png", truncated, true},
      {"corrupted.png", corrupted, true},
      {"garbage.png", Bytes(200, 0xAB), true},
      {"huge.png", PngHead(20000, 20000), true},
      {"wide.png", PngHead(16385, 1), true},
      {"zero.png", PngHead(0, 10), true},
      {"huge.bmp", BmpHead(20000, -20000), true},
      {"zero.bmp", BmpHead(10, 0), true},
      {"huge-frame.gif", GifFrame(60000, 60000), true},
      {"truncated.bmp", shortBmp, true},
      {"later-frame-claims.gif", kGifLaterFrameClaims, true},
      {"fuzzer-found.gif", kGifFuzzerFound, true},
      {"fuzzer-found.jpg", kJpegFuzzerFound, true},
      {"claims.bmp", bmpClaims, true},
      {"signature-only.png", Bytes(goodBytes.begin(), goodBytes.begin() + 8), true},
  };
  const std::string folder = Path("");
  // Taken after the good files are written and before the first damaged one is loaded, so their
  // cost is not counted.
  const long peakBefore = PeakMemoryKiB();
  for (const Damaged& c : cases) {
    const std::string path = c.writeFile ? Write(c.name, c.bytes) : Path(c.name);
    EXPECT_TRUE(MvRGBImage::FromFile(path.c_str()).IsEmpty()) << c.name;
    // No name is passed here, so the format can only come from the bytes. The missing file has
    // none, which makes it the zero-length case.
    EXPECT_TRUE(MvRGBImage::FromMemory(c.bytes.data(), c.bytes.size()).IsEmpty()) << c.name;
    std::vector<std::uint8_t> mask;
    EXPECT_FALSE(LoadAlphaMaskImage(path.c_str(), kW, kH, mask)) << c.name;
    // The vector starts empty and must stay so when the load fails.
    EXPECT_TRUE(mask.empty()) << c.name;
  }
  // No claim is paid for: the largest valid one here is a 1000 x 1000 BMP.
  EXPECT_LT(PeakMemoryKiB() - peakBefore, 64 * 1024) << "KiB allocated for damaged files";
  // Only a header that is itself unreadable or out of limits fails the size query.
  for (const char* name : {"missing.png", "empty.png", "garbage.png", "huge.png", "wide.png", "zero.png",
                           "huge.bmp", "zero.bmp", "huge-frame.gif", "truncated.bmp", "claims.bmp",
                           "signature-only.png"}) {
    int w = -1, h = -1;
    // Reopens the files the loop above wrote, so this has to come after it. The -1 values show
    // that a failed query leaves the outputs untouched.
    EXPECT_FALSE(GetImageDimensions(Path(name).c_str(), &w, &h)) << name;
    EXPECT_EQ(w, -1) << name;
    EXPECT_EQ(h, -1) << name;
  }
  // The cast gives both entries the type const char*; a bare nullptr would have a type of its own
  // and the list would not compile.
  for (const char* name : {"", static_cast<const char*>(nullptr)}) {
    EXPECT_TRUE(MvRGBImage::FromFile(name).IsEmpty());
    EXPECT_FALSE(GetImageDimensions(name, nullptr, nullptr));
    std::vector<std::uint8_t> mask;
    EXPECT_FALSE(LoadAlphaMaskImage(name, 1, 1, mask));
  }
  // A folder exists and has a path like a file, so being there is not enough to pass.
  EXPECT_FALSE(GetImageDimensions(folder.c_str(), nullptr, nullptr)) << "a folder";
  EXPECT_TRUE(MvRGBImage::FromFile(folder.c_str()).IsEmpty()) << "a folder";
  // A null pointer must be refused even when the length claims 100 bytes.
  EXPECT_TRUE(MvRGBImage::FromMemory(nullptr, 100).IsEmpty());
}

}  // namespace
