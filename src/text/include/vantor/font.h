// Fonts: a surface holding the pictures of a font's characters side by side in one row, and the
// table that says which rectangle of it is the glyph of each character code. Drawing a text is a
// row of blits from the font surface. Two kinds: a bitmap font draws its picture unchanged and
// marks where glyphs end by colour changes in the picture's top row (its ruler); a one-colour font
// takes its picture as an alpha mask over one colour, which may change at run time, and finds its
// glyphs between fully transparent columns. A one-colour font may also be made from a TrueType file
// at a pixel size, or from the engine's built-in font, with no file at all.
//
// Character codes are unsigned bytes. A character the font's description does not name is drawn
// with the glyph of the description's first character.
#pragma once

#include <cstdint>

#include "vantor/base.h"
#include "vantor/surface.h"

class MvFont : public MvSurface {
 public:
  // A new font has no glyphs (every glyph is empty, so texts measure 0 and draw nothing), no
  // extrusion, spacing or tab stops, and a clip rectangle that cuts nothing:
  // (0, 0, kNoClip, kNoClip).
  static constexpr LONG kNoClip = 0x7FFFFFFF;
  MvFont();
  // A copy is made as assignment makes it.
  MvFont(const MvFont& other);
  // The surface becomes a copy of the other's pixels (with its colour key, mask and alpha) and
  // every field is taken except the clip rectangle, which stays this font's own.
  MvFont& operator=(const MvFont& other);
  ~MvFont() override;

  // Draws text with its top-left corner at (x, y) into target (null: the back buffer), extrude + 1
  // times, each copy one pixel further right and down. Only characters whose whole glyph lies
  // inside the target are drawn; they are answered, in order (null text: empty, nothing drawn).
  // A tab moves the pen to the next tab stop from x while tab stops are left, and is drawn as the
  // glyph of code 9 after that. Glyphs are cut at the clip rectangle's right and bottom.
  MvString OutText(const char* text, unsigned int x, unsigned int y, MvSurface* target) const;
  // extrude plus every character's glyph width and spacing (tabs as their glyph); null: 0.
  unsigned int CalcWidth(const char* text) const;
  // Draws text word by word into area, each word with one space in front, starting a new line
  // (lineHeight lower) when a word would end past the right edge. Words on lines that would not
  // end above area's bottom are left out; runs of spaces separate words like one space.
  void WrapText(const char* text, CRect area, MvSurface* target);
  // Draws text centred across area, at its top; nothing when it is as wide as area or wider.
  void CenterText(const char* text, CRect area, MvSurface* target);
  // OutText draws depth extra copies.
  void FakeExtrude(unsigned int depth) { extrude = depth; }
  // The first count stops (pixels from OutText's x) become the tab stops; null clears them; a
  // count of 20 or more changes nothing.
  void SetTabStops(const int* stops, unsigned int count);
  // The description names c.
  bool HasChar(char c) const;

  // Glyphs are cut at this rectangle's right and bottom edges (its left and top are not used).
  void SetClipRect(const RECT& rect) { clipRect = rect; }
  RECT ClipRect() const { return clipRect; }
  // The glyph rectangle of a character in the font surface.
  RECT GlyphRect(unsigned char c) const { return glyphs[c]; }
  // The characters of the picture, in the order their glyphs stand.
  MvString Description() const { return description; }
  // The height of a glyph (WrapText's line advance); 0 before Init.
  int LineHeight() const { return lineHeight; }
  unsigned int Spacing() const { return spacing; }
  // An Init has run.
  bool FontInitialized() const { return initialized != 0; }

 protected:
  // A glyph's width, never below 0.
  static unsigned int GlyphWidth(const RECT& r) { return r.right > r.left ? static_cast<unsigned>(r.right - r.left) : 0; }
  static unsigned int GlyphHeight(const RECT& r) { return r.bottom > r.top ? static_cast<unsigned>(r.bottom - r.top) : 0; }
  // The description's text, null taken as empty.
  void Describe(const char* characters);

  std::uint32_t extrude = 0;
  RECT glyphs[256] = {};
  RECT clipRect{0, 0, kNoClip, kNoClip};
  std::int32_t tabStops[20] = {};
  std::int32_t tabCount = 0;
  MvString description;
  std::int32_t initialized = 0;
  std::int32_t imageWidth = 0;
  std::int32_t lineHeight = 0;
  std::uint32_t spacing = 0;
};

class MvBitmapFont : public MvFont {
 public:
  MvBitmapFont() = default;
  MvBitmapFont(const MvBitmapFont& other) = default;
  MvBitmapFont& operator=(const MvBitmapFont& other) = default;

  // Loads the picture (through the game's GraphicsFilename) and reads its ruler: each glyph's
  // columns carry a run of one colour in row 0, neighbouring glyphs different colours, and the
  // glyphs are rows 1 to the bottom. Characters beyond the ruler's end draw as unnamed ones do (a
  // trace warning says so). A picture that cannot be read leaves an empty font and a warning.
  void Init(const char* file, const char* characters);

 private:
  // Where the run of one colour starting at x ends in the ruler row; 0 when x is past it.
  int FindNextMarker(int x, const MvPixel* ruler) const;
};

class MvMonoFont : public MvFont {
 public:
  // A new one-colour font draws white (0x00FFFFFF) once it has glyphs.
  MvMonoFont() = default;
  MvMonoFont(const MvMonoFont& other);
  MvMonoFont& operator=(const MvMonoFont& other);

  // Fills a surface of the picture's size with the colour and takes the picture's brightness as
  // its alpha mask; glyphs lie between fully transparent columns, and a space in the description
  // is the gap after the glyph before it, less a column at each end. A glyph the mask has no room
  // for draws as unnamed characters do (a trace warning says so). Nothing while the kernel is not
  // started; a picture that cannot be read leaves an empty font and a warning.
  void Init(const char* file, const char* characters);
  // The characters (null: the printable ASCII characters, space first, so that characters the font
  // lacks draw as spaces) rendered from a TrueType file at a height of pixelSize pixels. False,
  // with a trace warning and the font unchanged, when the kernel is not started, the file is
  // missing or damaged, or pixelSize is outside 1..512.
  bool InitTrueType(const char* file, int pixelSize, const char* characters = nullptr);
  // The engine's own font: the printable ASCII characters, space first, 6 x 10 pixels a glyph
  // (each ends in an empty column), enlarged scale times (1..8). False, font unchanged, when the
  // kernel is not started or scale is outside 1..8.
  bool InitBuiltIn(int scale = 1);

  // The glyph colour (0x00BBGGRR); the glyphs are recoloured at once.
  void SetColor(unsigned long colour);
  unsigned long GetColor() const { return color; }
  // Extra pixels after every glyph; ignored before Init.
  void SetSpacing(unsigned int pixels);

 protected:
  // Rebuilt pixels come back black: the colour goes over the mask again.
  void OnRestore(bool modeSwitch) override;

 private:
  // A surface of the image's size with its alpha as mask, the colour over it, and the fields of an
  // initialised font of that image (the glyph table is the caller's).
  bool TakeMaskImage(const MvRGBImage& image, const char* characters);
  // The glyph table from the given cells: every code gets the first one's, each character its own.
  void TakeCells(const RECT* cells, int count);

  std::uint32_t color = 0x00FFFFFF;
};
