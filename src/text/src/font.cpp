// MvFont: copying, drawing, measuring, wrapping and centring text, tab stops.
#include "vantor/font.h"

#include <algorithm>
#include <cstring>

#include "vantor/kernel.h"

MvFont::MvFont() = default;

MvFont::MvFont(const MvFont& other) : MvSurface() { *this = other; }

MvFont::~MvFont() = default;

// The clone keys itself on its own pixel (0, 0), which in a bitmap font is a ruler pixel, not the
// key the font was given; and a mask that came with an image rather than a file is not copied
// with the pixels. So the key is copied, and the image loaded again where the mask is missing.
MvFont& MvFont::operator=(const MvFont& other) {
  if (this == &other) return *this;
  MvSurface::operator=(other.Clone());
  if (Defined()) {
    if (other.HasAlphaMask() && !HasAlphaMask()) ReloadContents();
    if (other.HasColorKey()) {
      CopyColorKey(other);
    } else {
      RemoveColorKey();
    }
    if (other.Record().alpha != 0) SetAlpha(other.Record().alpha);
  }
  extrude = other.extrude;
  std::memcpy(glyphs, other.glyphs, sizeof(glyphs));
  description = other.description;
  initialized = other.initialized;
  imageWidth = other.imageWidth;
  lineHeight = other.lineHeight;
  spacing = other.spacing;
  tabCount = other.tabCount;
  std::memcpy(tabStops, other.tabStops, sizeof(tabStops));
  return *this;
}

void MvFont::Describe(const char* characters) { description = characters ? characters : ""; }

MvString MvFont::OutText(const char* text, unsigned int x, unsigned int y, MvSurface* target) const {
  MvString drawn;
  if (!text) return drawn;
  MvSurface& to = target ? *target : VANTOR::BackBuffer();
  const unsigned w = static_cast<unsigned>(target ? target->Width() : VANTOR::ScrXRes());
  const unsigned h = static_cast<unsigned>(target ? target->Height() : VANTOR::ScrYRes());
  std::string result;
  for (unsigned p = 0; p <= extrude; ++p) {
    unsigned pen = x;
    int tabsMet = 0;
    for (const char* at = text; *at; ++at) {
      const auto c = static_cast<unsigned char>(*at);
      const RECT& g = glyphs[c];
      const unsigned gw = GlyphWidth(g);
      const unsigned gh = GlyphHeight(g);
      if (c == '\t' && tabsMet < tabCount) {
        pen = x + static_cast<unsigned>(tabStops[tabsMet++]);
        continue;
      }
      // Compared wide, so that a pen just left of 0 (a huge unsigned number) never wraps into range.
      if (std::uint64_t{gw} + pen + p < w && std::uint64_t{gh} + p + y < h) {
        if (p == 0) result.push_back(static_cast<char>(c));
        const long long dx = static_cast<long long>(pen) + p;
        const long long dy = static_cast<long long>(y) + p;
        const long long right = std::min<long long>(dx + gw, clipRect.right);
        const long long bottom = std::min<long long>(dy + gh, clipRect.bottom);
        if (dx < right && dy < bottom) {
          const RECT part{g.left, g.top, g.left + static_cast<LONG>(right - dx), g.top + static_cast<LONG>(bottom - dy)};
          to.BltFast(*this, static_cast<int>(dx), static_cast<int>(dy), &part);
        }
      }
      pen += gw + spacing;
    }
  }
  drawn = result.c_str();
  return drawn;
}

unsigned int MvFont::CalcWidth(const char* text) const {
  if (!text) return 0;
  unsigned width = extrude;
  for (const char* at = text; *at; ++at) width += GlyphWidth(glyphs[static_cast<unsigned char>(*at)]) + spacing;
  return width;
}

// Words are the runs between spaces; an empty run (two spaces in a row, or spaces at either end)
// is no word, so each step moves past at least one character and draws nothing for such a run.
void MvFont::WrapText(const char* text, CRect area, MvSurface* target) {
  if (!text) return;
  unsigned penX = static_cast<unsigned>(area.left);
  unsigned penY = static_cast<unsigned>(area.top);
  const unsigned right = static_cast<unsigned>(area.right);
  const unsigned bottom = static_cast<unsigned>(area.bottom);
  const char* at = text;
  while (*at) {
    const char* end = std::strchr(at, ' ');
    if (!end) end = at + std::strlen(at);
    if (end == at) {
      ++at;
      continue;
    }
    std::string word(1, ' ');
    word.append(at, end);
    at = *end ? end + 1 : end;
    const unsigned w = CalcWidth(word.c_str());
    if (penX + w > right) {
      penY += static_cast<unsigned>(lineHeight);
      penX = static_cast<unsigned>(area.left);
    }
    if (static_cast<unsigned>(lineHeight) + penY < bottom) {
      OutText(word.c_str(), penX, penY, target);
      penX += w;
    }
  }
}

void MvFont::CenterText(const char* text, CRect area, MvSurface* target) {
  const int width = area.Width();
  if (width <= 0) return;
  const unsigned w = CalcWidth(text);
  if (w >= static_cast<unsigned>(width)) return;
  OutText(text, static_cast<unsigned>(area.left) + (static_cast<unsigned>(width) - w) / 2,
          static_cast<unsigned>(area.top), target);
}

void MvFont::SetTabStops(const int* stops, unsigned int count) {
  if (!stops) {
    tabCount = 0;
    return;
  }
  if (count >= 20) return;
  tabCount = static_cast<std::int32_t>(count);
  std::copy(stops, stops + count, tabStops);
}

bool MvFont::HasChar(char c) const {
  return c != '\0' && std::memchr(description.c_str(), c, static_cast<std::size_t>(description.GetLength())) != nullptr;
}
