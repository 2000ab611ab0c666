// Text page: a page of text in every kind of font the engine has, in text boxes over a picture.
//
// It shows how a game
//   - makes a one-colour font from a TrueType file at a pixel size (MvMonoFont::InitTrueType), and
//     falls back to the built-in font (InitBuiltIn) when the file is not there;
//   - makes a one-colour font from a mask picture whose glyphs stand between clear columns
//     (MvMonoFont::Init), gives it spacing and changes its colour while the game runs;
//   - makes a bitmap font from a picture with a ruler row (MvBitmapFont::Init) and keys its
//     background away (SetColorKey);
//   - shows text in text boxes (MvTextBox): lines, word wrapping, tab stops; a box takes a copy of
//     the font it is given, and puts back what lies behind it whenever its text changes.
//
// Space changes the colour of the capitals; Escape ends the page.
#include <cstdio>

#include "vantor/vantor.h"

namespace {

constexpr char kPaper[] = "text_page/paper.png";
constexpr char kDigits[] = "text_page/digits.png";
constexpr char kDigitChars[] = "0123456789:";
constexpr char kCaps[] = "text_page/caps.png";
constexpr char kCapsChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .!,:";
// Debian's fonts-dejavu-core.
constexpr char kSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr char kSansBold[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr unsigned long kMagenta = 0xFF00FF;  // colours are 0x00BBGGRR
constexpr unsigned long kWhite = 0xFFFFFF;
constexpr unsigned long kPale = 0xE0E8F0;
constexpr unsigned long kCapsColours[] = {0x40D0FF, 0x60FF60, 0xFF9060, 0x4080FF};
constexpr unsigned int kEscape = 0x1B;

constexpr char kBody[] =
    "This paragraph is wrapped into its box word by word. Its font was rendered from a TrueType "
    "file at sixteen pixels into one row of glyphs, which the engine keeps as an alpha mask over a "
    "single colour: every line after that is a row of plain blits.";
constexpr char kKeys[] = "Space\tchanges the colour of the capitals\nEscape\tends the page\n\nThe built-in font needs no file.";

// A one-colour font from a TrueType file, or the built-in font at a size near it.
MvMonoFont TrueTypeOrBuiltIn(const char* file, int pixels, unsigned long colour) {
  MvMonoFont font;
  if (!font.InitTrueType(file, pixels)) font.InitBuiltIn(pixels / 10 > 0 ? pixels / 10 : 1);
  font.SetColor(colour);
  return font;
}

class TextPage : public MvVantorApp {
 public:
  TextPage() : MvVantorApp("Text Page") {}

  int Init() override {
    VANTOR::SetDispMode(VANTOR::DISPLAY_640x480x32);
    if (!MvVantorApp::Init()) return 0;
    paper_.Init(kPaper, false, false);
    if (!Loaded(paper_.GetWidth(), kPaper)) return Fail();
    paper_.SetZPos(480);
    paper_.RegisterThis();

    Place(title_, 20, 16, 600, 44, TrueTypeOrBuiltIn(kSansBold, 30, kWhite), "Fonts of every kind");
    Place(body_, 20, 72, 600, 120, TrueTypeOrBuiltIn(kSans, 16, kPale), kBody);
    body_.SetWordWrap(true);

    MvMonoFont caps;
    caps.Init(kCaps, kCapsChars);
    if (!Loaded(caps.Width(), kCaps)) return Fail();
    caps.SetSpacing(2);  // the glyphs are cut to their ink: without it the letters would touch
    caps.SetColor(kCapsColours[0]);
    Place(caps_, 20, 210, 600, 24, caps, "CAPITALS FROM A MASK PICTURE, IN ONE COLOUR.");

    MvBitmapFont digits;
    digits.Init(kDigits, kDigitChars);
    if (!Loaded(digits.Width(), kDigits)) return Fail();
    digits.SetColorKey(kMagenta);
    Place(clock_, 20, 250, 300, 40, digits, "00:00");

    MvMonoFont small;
    small.InitBuiltIn(2);
    const int stops[] = {140};
    small.SetTabStops(stops, 1);
    small.SetColor(kPale);
    Place(keys_, 20, 320, 600, 100, small, kKeys);
    keys_.SetLineGap(4);

    start_ = GetTickCount();
    return 1;
  }

  // A window until the player asks for the full screen (Alt-Enter).
  bool DefaultWindowed() override { return true; }

  // The clock shows the minutes and seconds on the page; its box draws again only when they change.
  void OnFrame() override {
    const unsigned long seconds = (GetTickCount() - start_) / 1000;
    if (seconds != shown_) {
      shown_ = seconds;
      char text[16];
      std::snprintf(text, sizeof text, "%02lu:%02lu", seconds / 60 % 100, seconds % 60);
      clock_.SetText(text);
    }
    VANTOR::SpriteFlip();
  }

  void OnKey(unsigned int key, int) override {
    if (key == ' ') {
      colour_ = (colour_ + 1) % (sizeof kCapsColours / sizeof kCapsColours[0]);
      // The box draws with its own copy of the font: that copy takes the colour.
      if (auto* font = dynamic_cast<MvMonoFont*>(caps_.GetFont())) font->SetColor(kCapsColours[colour_]);
      caps_.ForceRedraw();
    }
    if (key == kEscape) VANTOR::Stop();
  }

 private:
  // A picture that cannot be read leaves its overlay or font 0 pixels wide: the page says which
  // one and ends.
  bool Loaded(int width, const char* file) {
    if (width > 0) return true;
    std::fprintf(stderr, "vantor_text_page: cannot read the picture %s\n", GraphicsFilename(file).c_str());
    return false;
  }
  int Fail() {
    Uninit();
    return 0;
  }

  static void Place(MvTextBox& box, int x, int y, int width, int height, const MvFont& font, const char* text) {
    box.Init(width, height, font);
    box.SetScreenPos(x, y);
    box.SetText(text);
    box.RegisterThis();
  }

  MvOverlay paper_;
  MvTextBox title_, body_, caps_, clock_, keys_;
  unsigned long start_ = 0;
  unsigned long shown_ = 0;
  unsigned colour_ = 0;
};

// The game's one application object; the engine's main() finds and runs it.
TextPage theGame;

}  // namespace
