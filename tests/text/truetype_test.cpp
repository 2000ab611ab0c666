// One-colour fonts without a font picture: TrueType files rendered through SDL2_ttf, and the
// built-in font.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "text_fixture.h"
#include "vantor/font.h"

namespace {

using TrueTypeTest = TextTest;

// What SDL2_ttf itself gives for one character at 16 pixels.
struct Reference {
  int height = 0;
  int width = 0;
  std::vector<std::uint8_t> alpha;  // width x height coverage
};

// Any failure on the way returns a Reference whose width is still 0, which the caller's ASSERT_GT
// on the width turns into a test failure instead of a comparison with nothing.
Reference RenderedBySdl(Uint16 c) {
  Reference r;
  if (TTF_Init() != 0) return r;
  if (TTF_Font* font = TTF_OpenFont(VT_TRUETYPE_FILE, 16)) {
    r.height = TTF_FontHeight(font);
    if (SDL_Surface* s = TTF_RenderGlyph_Blended(font, c, SDL_Color{255, 255, 255, 255})) {
      // The conversion fixes the layout at 32 bits with alpha in the top byte, so the shift by 24
      // below reads coverage whatever format the renderer gave.
      SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      r.width = argb->w;
      for (int y = 0; y < argb->h; ++y) {
        for (int x = 0; x < argb->w; ++x) {
          // The pitch counts bytes and may exceed width times 4, so the row is found on a byte
          // pointer before the cast to pixels.
          const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
          r.alpha.push_back(static_cast<std::uint8_t>(row[x] >> 24));
        }
      }
      SDL_FreeSurface(argb);
      SDL_FreeSurface(s);
    }
    TTF_CloseFont(font);
  }
  // SDL2_ttf counts its TTF_Init calls, so this undoes only the one above and leaves the library
  // open for a font that still uses it.
  TTF_Quit();
  return r;
}

TEST_F(TrueTypeTest, GlyphsAreWhatSdlTtfRendersForEachCharacter) {
  MvMonoFont font;
  ASSERT_TRUE(font.InitTrueType(VT_TRUETYPE_FILE, 16));
  EXPECT_TRUE(font.HasChar('~'));
  // Codes 32 to 126, the space to the tilde, make 95 characters.
  EXPECT_EQ(font.Description().GetLength(), 95);
  for (char c : {'A', 'g', 'W', ' '}) {
    const Reference ref = RenderedBySdl(static_cast<unsigned char>(c));
    ASSERT_GT(ref.width, 0) << c;
    const RECT g = font.GlyphRect(static_cast<unsigned char>(c));
    EXPECT_EQ(g.right - g.left, ref.width) << c;
    EXPECT_EQ(font.LineHeight(), ref.height);
    ClearBack();
    const char text[] = {c, 0};
    font.OutText(text, 0, 0, nullptr);
    // White over black: each pixel's brightness is the glyph's coverage (blending rounds).
    int ink = 0;
    for (int y = 0; y < ref.height; ++y) {
      for (int x = 0; x < ref.width; ++x) {
        const int drawn = static_cast<int>(BackPixel(x, y) & 0xFF);
        const int want = ref.alpha[static_cast<std::size_t>(y * ref.width + x)];
        ASSERT_NEAR(drawn, want, 2) << c << " at " << x << "," << y;
        ink += drawn > 0;
      }
    }
    // The pixel comparison alone would also pass if both pictures were blank, so a glyph other
    // than the space must leave ink.
    EXPECT_EQ(ink > 0, c != ' ') << c;
  }
}

TEST_F(TrueTypeTest, CharactersTheFontLacksDrawAsTheFirstOne) {
  MvMonoFont font;
  // The list asks for three characters and puts the space first. Code 1 is listed but the font has
  // no glyph for it, and z is not listed at all; both fall back to the space's cell.
  ASSERT_TRUE(font.InitTrueType(VT_TRUETYPE_FILE, 12, " A\x01"));
  EXPECT_TRUE(SameRect(font.GlyphRect(1), font.GlyphRect(' ')));
  EXPECT_TRUE(SameRect(font.GlyphRect('z'), font.GlyphRect(' ')));
}

TEST_F(TrueTypeTest, AFileThatIsNoFontIsRefusedAndTheFontKept) {
  const std::filesystem::path damaged = registryDir.parent_path() / "damaged.ttf";
  {
    std::ifstream in(VT_TRUETYPE_FILE, std::ios::binary);
    // Only the first 2048 bytes are copied, so the file starts like a real font but breaks off.
    // The block closes the input before the copy is used.
    std::vector<char> head(2048);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::ofstream(damaged, std::ios::binary).write(head.data(), in.gcount());
  }
  MvMonoFont font;
  ASSERT_TRUE(font.InitBuiltIn());
  const RECT before = font.GlyphRect('A');
  struct Case {
    std::string file;
    int size;
  } cases[] = {{"/no/such/font.ttf", 16}, {damaged.string(), 16}, {Picture("mono_ab.png"), 16},
               {VT_TRUETYPE_FILE, 0}, {VT_TRUETYPE_FILE, 513}};
  for (const Case& c : cases) {
    EXPECT_FALSE(font.InitTrueType(c.file.c_str(), c.size)) << c.file << " " << c.size;
    EXPECT_TRUE(SameRect(font.GlyphRect('A'), before)) << c.file;
  }
  EXPECT_FALSE(font.InitTrueType(nullptr, 16));
  // Five cases and the null name make six warnings, one for each refusal.
  EXPECT_EQ(vt::test::Occurrences(Trace(), "WARNING: TrueType font cannot be read"), 6);
  font.OutText("A", 0, 0, nullptr);
  EXPECT_FALSE(InkRuns(5).empty());
}

TEST_F(TrueTypeTest, FontsWithoutPicturesWaitForTheKernel) {
  // The fixture has already set this flag, so it is cleared again to stand for a kernel that has
  // not started.
  VANTOR::Kernel().bInitialized = false;
  MvMonoFont font;
  EXPECT_FALSE(font.InitTrueType(VT_TRUETYPE_FILE, 16));
  EXPECT_FALSE(font.InitBuiltIn());
  EXPECT_FALSE(font.FontInitialized());
}

TEST_F(TrueTypeTest, TheBuiltInFontHasACellPerPrintableCharacter) {
  for (int scale : {1, 3}) {
    MvMonoFont font;
    ASSERT_TRUE(font.InitBuiltIn(scale));
    EXPECT_EQ(font.LineHeight(), 10 * scale);
    // Cells lie side by side from the space on: at scale 3 a cell is 18 wide, so A, code 65,
    // starts at 33 * 18 = 594.
    for (int c = 32; c < 127; ++c) {
      const RECT g = font.GlyphRect(static_cast<unsigned char>(c));
      EXPECT_EQ(g.right - g.left, 6 * scale) << c;
      EXPECT_EQ(g.left, (c - 32) * 6 * scale) << c;
    }
    EXPECT_EQ(font.CalcWidth("Hello, world"), 12u * 6 * scale);
    ClearBack();
    font.OutText("H", 0, 0, nullptr);
    // At scale 3 this reads row 6 and expects the runs 0 to 3 and 12 to 15, ends excluded.
    EXPECT_EQ(InkRuns(2 * scale), (Runs{{0, scale}, {4 * scale, 5 * scale}}));  // the two uprights
    ClearBack();
    font.OutText(" ", 0, 0, nullptr);
    for (int y = 0; y < 10 * scale; ++y) EXPECT_TRUE(InkRuns(y).empty());
  }
  MvMonoFont font;
  EXPECT_FALSE(font.InitBuiltIn(0));
  EXPECT_FALSE(font.InitBuiltIn(9));
}

}  // namespace
