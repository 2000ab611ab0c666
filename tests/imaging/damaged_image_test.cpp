// Damaged image files: small files claiming large pictures, files cut short anywhere, and the
// libraries' complaints about them. Loads that could spin or allocate much run in a child process
// under a processor-time limit, which also measures the memory they take.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "image_writers.h"
#include "test_support.h"
#include "vantor/platform.h"
#include "vantor/rgb_image.h"

namespace {

using imgtest::Bytes;
using imgtest::Encoded;

struct Sample {
  std::string name;  // also the name hint: a TGA is known by it
  Bytes bytes;
};

bool LoadsAs(const Sample& s, const Encoded& e) {
  const MvRGBImage image = MvRGBImage::FromMemory(s.bytes.data(), s.bytes.size(), s.name.c_str());
  return !image.IsEmpty() &&
         std::vector<std::uint32_t>(image.Pixels(), image.Pixels() + e.pixels.size()) == e.pixels &&
         image.HasAlpha() == e.hasAlpha;
}

// Every cut of the file but the whole is refused; reports the first one that loads.
bool EveryCutRefused(const Sample& s) {
  for (std::size_t n = 0; n < s.bytes.size(); ++n) {
    if (!MvRGBImage::FromMemory(s.bytes.data(), n, s.name.c_str()).IsEmpty()) {
      std::fprintf(stderr, "%s: the first %zu of %zu bytes load\n", s.name.c_str(), n, s.bytes.size());
      return false;
    }
  }
  return true;
}

std::string WriteFile(const std::filesystem::path& dir, const Sample& s) {
  const std::string path = (dir / s.name).string();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(s.bytes.data()), static_cast<std::streamsize>(s.bytes.size()));
  return path;
}

// A TGA of w x h, 24 bits, run-length encoded, whose data is `packets` runs of 128 pixels.
Bytes TgaRunsClaim(unsigned w, unsigned h, int packets) {
  Bytes b = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  imgtest::Put16Le(b, w);
  imgtest::Put16Le(b, h);
  b.insert(b.end(), {24, 0x20});
  for (int i = 0; i < packets; ++i) b.insert(b.end(), {0xFF, 0x20, 0x40, 0x60});
  return b;
}

// A small GIF whose one frame (and screen) claims w x h.
Bytes GifClaim(unsigned w, unsigned h) {
  Bytes b = imgtest::MakeGif({8, 8, std::vector<std::uint8_t>(64, 1)});
  for (std::size_t at :
       {std::size_t{6}, std::size_t{30}}) {  // screen size, then the frame's (after the palette)
    b[at] = static_cast<std::uint8_t>(w), b[at + 1] = static_cast<std::uint8_t>(w >> 8);
    b[at + 2] = static_cast<std::uint8_t>(h), b[at + 3] = static_cast<std::uint8_t>(h >> 8);
  }
  return b;
}

// A baseline JPEG of the quarters picture with its frame header claiming w x h.
Bytes JpegClaim(unsigned w, unsigned h) {
  const imgtest::Picture q = imgtest::Quarters();
  Bytes b = imgtest::CompressJpeg(q.w, q.h, imgtest::RgbSamples(q), 3, JCS_RGB, JCS_YCbCr, false, 75);
  for (std::size_t i = 2; i + 9 < b.size(); ++i) {
    if (b[i] == 0xFF && b[i + 1] == 0xC0) {
      b[i + 5] = static_cast<std::uint8_t>(h >> 8), b[i + 6] = static_cast<std::uint8_t>(h);
      b[i + 7] = static_cast<std::uint8_t>(w >> 8), b[i + 8] = static_cast<std::uint8_t>(w);
      break;
    }
  }
  return b;
}

// A PNG of w x h whose samples are all 0, compressed as far as zlib can.
Bytes PngOfZeros(std::uint32_t w, std::uint32_t h, int depth, int colourType) {
  const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
  const std::size_t row = 1 + (static_cast<std::size_t>(w) * channels * depth + 7) / 8;
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  imgtest::Put32Be(ihdr, w);
  imgtest::Put32Be(ihdr, h);
  ihdr.insert(ihdr.end(), {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colourType), 0, 0, 0});
  imgtest::PngChunk(b, "IHDR", ihdr);
  imgtest::PngChunk(b, "IDAT", imgtest::Deflate(Bytes(row * h, 0), 9));
  imgtest::PngChunk(b, "IEND", {});
  return b;
}

class ImageDamage : public ::testing::Test {
 protected:
  void SetUp() override { dir = vt::test::ScratchDir(); }
  std::filesystem::path dir;
  // Generous for a debug and sanitizer build; each claim below costs 64 MB to 1.8 GB when paid.
  static constexpr long kCeilingKiB = 32 * 1024;
  static constexpr unsigned kCpuSeconds = 30;
};

// An arithmetic-coded JPEG of a small grey picture, its frame header then changed to claim w x h.
Bytes ArithmeticClaim(int w, int h) {
  const Bytes grey(64 * 64, 0x80);
  Bytes b = imgtest::CompressJpeg(64, 64, grey, 1, JCS_GRAYSCALE, JCS_GRAYSCALE, false, 75, true);
  for (std::size_t i = 0; i + 8 < b.size(); ++i) {
    if (b[i] == 0xFF && b[i + 1] == 0xC9) {  // SOF9: length (2), precision (1), height (2), width (2)
      b[i + 5] = static_cast<std::uint8_t>(h >> 8);
      b[i + 6] = static_cast<std::uint8_t>(h & 0xFF);
      b[i + 7] = static_cast<std::uint8_t>(w >> 8);
      b[i + 8] = static_cast<std::uint8_t>(w & 0xFF);
      break;
    }
  }
  return b;
}

TEST_F(ImageDamage, SmallFilesClaimingLargePicturesAreRefusedCheaply) {
  struct Claim : Sample {
    bool sizeRefused;  // by the size query too, for the formats whose coding bounds the size
  };
  const std::vector<Claim> claims = {
      {{"claims-16000.png", imgtest::PngClaim(16000, 16000)}, true},
      {{"claims-16384.jpg", JpegClaim(16384, 16384)}, true},
      {{"claims-16384.tga", TgaRunsClaim(16384, 16384, 4)}, true},
      {{"claims-8000.gif", GifClaim(8000, 8000)}, true},
      {{"claims-16384-runs-cut.bmp", imgtest::BmpRle8(16384, 16384, {0xFF, 1, 0xFF, 2, 0, 0, 0xFF, 3})},
       false},
      // Arithmetic coding has no floor of its own (a few bytes may code a flat picture of any size),
      // and a damaged file decodes to rows of zeros up to its claim: such a file may claim 24 MB of
      // picture and 4 KB more per byte. A frame header alone (found by fuzz_image_load), and a
      // whole file of a small picture with its claim changed.
      {{"claims-16384-arithmetic.jpg", {0xFF, 0xD8, 0xFF, 0xC9, 0x00, 0x11, 0x08, 0x40, 0x00, 0x40, 0x00, 0x03,
                                         0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0xD9}},
       true},
      {{"small-arithmetic-claims-16384.jpg", ArithmeticClaim(16384, 16384)}, true},
  };
  for (const Claim& s : claims) {
    int w = 0, h = 0;
    EXPECT_EQ(!GetImageDimensionsFromMemory(s.bytes.data(), s.bytes.size(), &w, &h, s.name.c_str()),
              s.sizeRefused)
        << s.name;
    const std::string path = WriteFile(dir, s);
    const vt::test::ChildEnd run = vt::test::RunInChild(
        [&] {
          return MvRGBImage::FromMemory(s.bytes.data(), s.bytes.size(), s.name.c_str()).IsEmpty() &&
                         MvRGBImage::FromFile(path.c_str()).IsEmpty()
                     ? 0
                     : 1;
        },
        kCpuSeconds);
    EXPECT_TRUE(run.Succeeded()) << s.name << " (" << s.bytes.size() << " bytes): loads, or " << run.Describe();
    EXPECT_GE(run.peakGrowthKiB, 0) << s.name << ": the child did not tell its memory";
    EXPECT_LT(run.peakGrowthKiB, kCeilingKiB)
        << "KiB taken by " << s.name << " (" << s.bytes.size() << " bytes)";
  }
}

TEST_F(ImageDamage, FilesLargerThanAnyPictureAreRefusedUnread) {
  // A small PNG followed by a hole: the file is larger than any picture at the size limit.
  const Encoded png = imgtest::PngFile({"rgba", 6, 8});
  const std::string path = WriteFile(dir, {"huge.png", png.bytes});
  std::filesystem::resize_file(path, 5ULL << 30);
  const vt::test::ChildEnd run =
      vt::test::RunInChild([&] { return MvRGBImage::FromFile(path.c_str()).IsEmpty() ? 0 : 1; }, kCpuSeconds);
  std::filesystem::remove(path);
  EXPECT_TRUE(run.Succeeded()) << run.Describe();
  EXPECT_GE(run.peakGrowthKiB, 0) << "the child did not tell its memory";
  EXPECT_LT(run.peakGrowthKiB, kCeilingKiB);
}

TEST_F(ImageDamage, LargePicturesTheirFilesCanHoldStillLoad) {
  // Each as small as its format makes such a picture: a flat one at the best compression there is.
  const Bytes greySamples(2048 * 2048, 0x80);
  const std::vector<Sample> files = {
      {"zeros-4096.png", PngOfZeros(4096, 4096, 1, 0)},
      {"runs-2048.tga", TgaRunsClaim(2048, 2048, 2048 * 2048 / 128)},
      {"flat-2048.jpg",
       imgtest::CompressJpeg(2048, 2048, greySamples, 1, JCS_GRAYSCALE, JCS_GRAYSCALE, false, 75)},
      {"flat-arithmetic-2048.jpg",
       imgtest::CompressJpeg(2048, 2048, greySamples, 1, JCS_GRAYSCALE, JCS_GRAYSCALE, false, 75, true)},
  };
  for (const Sample& s : files) {
    const MvRGBImage image = MvRGBImage::FromMemory(s.bytes.data(), s.bytes.size(), s.name.c_str());
    EXPECT_FALSE(image.IsEmpty()) << s.name << " (" << s.bytes.size() << " bytes)";
    int w = 0, h = 0;
    EXPECT_TRUE(GetImageDimensionsFromMemory(s.bytes.data(), s.bytes.size(), &w, &h, s.name.c_str()))
        << s.name;
    EXPECT_EQ(w, image.Width()) << s.name;
  }
}

TEST_F(ImageDamage, EveryFormatRefusesAFileCutShort) {
  std::vector<std::pair<Sample, Encoded>> files;
  for (const imgtest::TgaForm& f : std::vector<imgtest::TgaForm>{{"runs.tga", 10, 24, 0, 0},
                                                                 {"mapped-runs.tga", 9, 8, 24, 0},
                                                                 {"grey-runs.tga", 11, 8, 0, 0},
                                                                 {"plain.tga", 2, 24, 0, 0}}) {
    const Encoded e = imgtest::TgaFile(f);
    files.push_back({{f.name, e.bytes}, e});
  }
  const Encoded png = imgtest::PngFile({"rgba", 6, 8});
  files.push_back({{"rgba.png", png.bytes}, png});
  const imgtest::Picture q = imgtest::Quarters();
  Encoded jpeg{
      imgtest::CompressJpeg(q.w, q.h, imgtest::RgbSamples(q), 3, JCS_RGB, JCS_YCbCr, false), {}, false};
  files.push_back({{"quarters.jpg", jpeg.bytes}, jpeg});
  constexpr std::uint32_t Rd = 0xFFFF0000, Gn = 0xFF00FF00, Bl = 0xFF0000FF, Wh = 0xFFFFFFFF;
  const Encoded gif{imgtest::MakeGif({3, 2, {0, 1, 2, 3, 2, 1}}), {Rd, Gn, Bl, Wh, Bl, Gn}, false};
  files.push_back({{"plain.gif", gif.bytes}, gif});
  // Bottom row first: four of colour 1; then two of colour 2 and two of colour 3.
  const Encoded bmp{
      imgtest::BmpRle8(4, 2, {4, 1, 0, 0, 2, 2, 2, 3, 0, 1}), {Bl, Bl, Wh, Wh, Gn, Gn, Gn, Gn}, false};
  files.push_back({{"runs.bmp", bmp.bytes}, bmp});
  const std::string bmpPath = (dir / "plain.bmp").string();
  ASSERT_TRUE(SaveImageFile(bmpPath.c_str(), gif.pixels.data(), 3, 2, 3));
  const std::string bmpBytes = vt::test::ReadFile(bmpPath);
  const Encoded plainBmp{Bytes(bmpBytes.begin(), bmpBytes.end()), gif.pixels, false};
  files.push_back({{"plain.bmp", plainBmp.bytes}, plainBmp});

  const vt::test::ChildEnd run = vt::test::RunInChild(
      [&] {
        bool ok = true;
        for (const auto& [sample, encoded] : files) {
          const bool whole = encoded.pixels.empty()
                                 ? !MvRGBImage::FromMemory(sample.bytes.data(), sample.bytes.size()).IsEmpty()
                                 : LoadsAs(sample, encoded);
          if (!whole) {
            std::fprintf(stderr, "%s: the whole file does not load as written\n", sample.name.c_str());
          }
          ok = whole && EveryCutRefused(sample) && ok;
        }
        return ok ? 0 : 1;
      },
      kCpuSeconds);
  EXPECT_TRUE(run.Succeeded()) << run.Describe();
}

// Every colour type, most with the ancillary chunks a cut may fall in (cHRM, bKGD, pHYs, tEXt, tIME,
// and tRNS where the type has one), one interlaced.
const imgtest::PngForm kPngForms[] = {
    {"grey, 1 bit", 0, 1},
    {"grey, 4 bits, transparent level", 0, 4, true},
    {"grey, 16 bits", 0, 16},
    {"RGB, 8 bits, transparent colour", 2, 8, true},
    {"RGB, 16 bits", 2, 16, false, false, false},
    {"palette, 4 bits, alphas", 3, 4, true},
    {"palette, 8 bits", 3, 8},
    {"grey and alpha, 8 bits", 4, 8},
    {"grey and alpha, 16 bits", 4, 16},
    {"RGBA, 8 bits, interlaced", 6, 8, false, true},
    {"RGBA, 16 bits", 6, 16},
};

TEST_F(ImageDamage, PngCutAnywhereIsRefusedWithoutSpinning) {
  const vt::test::ChildEnd run = vt::test::RunInChild(
      [&] {
        bool ok = true;
        for (const imgtest::PngForm& f : kPngForms) {
          const Encoded e = imgtest::PngFile(f);
          const Sample s{std::string(f.name) + ".png", e.bytes};
          const bool whole = LoadsAs(s, e);
          if (!whole) std::fprintf(stderr, "%s: the whole file does not load as written\n", f.name);
          ok = whole && EveryCutRefused(s) && ok;
        }
        return ok ? 0 : 1;
      },
      kCpuSeconds);
  EXPECT_TRUE(run.Succeeded()) << run.Describe();
}

std::vector<std::string> gReports;

class ImageReports : public ::testing::Test {
 protected:
  void SetUp() override {
    gReports.clear();
    vt::SetReportSink([](const char* line) { gReports.emplace_back(line); });
  }
  void TearDown() override { vt::SetReportSink(nullptr); }
};

TEST_F(ImageReports, LibraryComplaintsReachTheReportSinkOncePerLoadAndNeverTheTerminal) {
  const Encoded good = imgtest::PngFile({"rgba", 6, 8});
  Bytes badChecksums = good.bytes;  // the tEXt and pHYs chunks' CRCs spoiled: libpng warns twice, and goes on
  for (const char* type : {"tEXt", "pHYs"}) {
    const std::size_t at = std::string(badChecksums.begin(), badChecksums.end()).find(type);
    const std::size_t length = badChecksums[at - 1];  // every chunk here is under 256 bytes
    badChecksums[at + 4 + length] ^= 0xFF;
  }
  const imgtest::Picture q = imgtest::Quarters();
  Bytes badJpeg = imgtest::CompressJpeg(q.w, q.h, imgtest::RgbSamples(q), 3, JCS_RGB, JCS_YCbCr, false);
  const std::size_t scan = std::string(badJpeg.begin(), badJpeg.end()).find("\xFF\xDA");
  badJpeg.insert(badJpeg.begin() + static_cast<std::ptrdiff_t>(scan), {0x12, 0x34, 0x56});  // stray bytes

  struct Case {
    const char* name;
    const Bytes& bytes;
    bool loads;
    std::size_t lines;
    const char* mentions;
  };
  const Bytes cut(badChecksums.begin(), badChecksums.end() - 30);
  const Case cases[] = {
      {"good.png", good.bytes, true, 0, ""},
      {"checksums.png", badChecksums, true, 1, "CRC error (and 1 more)"},
      {"checksums-cut.png", cut, false, 1, "ends early (and 2 more)"},  // what ended the load comes first
      {"stray.jpg", badJpeg, false, 1, "extraneous bytes"},
  };
  for (const Case& c : cases) {
    gReports.clear();
    ::testing::internal::CaptureStderr();
    const MvRGBImage image = MvRGBImage::FromMemory(c.bytes.data(), c.bytes.size(), c.name);
    const std::string terminal = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(!image.IsEmpty(), c.loads) << c.name;
    EXPECT_EQ(terminal, "") << c.name;
    ASSERT_EQ(gReports.size(), c.lines) << c.name << ": " << ::testing::PrintToString(gReports);
    if (c.lines == 0) continue;
    EXPECT_EQ(gReports[0].rfind("WARNING: ", 0), 0u) << gReports[0];
    EXPECT_NE(gReports[0].find(c.name), std::string::npos) << gReports[0];
    EXPECT_NE(gReports[0].find(c.mentions), std::string::npos) << gReports[0];
    EXPECT_NE(vt::LastWarning().find(c.mentions), std::string::npos) << vt::LastWarning();
  }
}

}  // namespace
