// MvTextBox: a text shown in a rectangle of the scene. An overlay with a size and a place but no
// image of its own: its drawing is the text, written with its own copy of a font, line by line
// (lines end at newline characters) or wrapped into the box word by word.
#pragma once

#include "vantor/font.h"
#include "vantor/overlay.h"

class MvTextBox : public MvOverlay {
 public:
  // A new text box has no font (it draws nothing until Init), no text, and writes its lines
  // without wrapping, with no gap between them.
  explicit MvTextBox(int group = 480);
  ~MvTextBox() override;

  // Gives the box its size (no surface of its own) and a copy of font, which must be a bitmap or a
  // one-colour font; the text is cut at the box's right and bottom edges. A font of another kind
  // is refused: the box keeps no font, draws nothing and the trace says why.
  void Init(int width, int height, const MvFont& font);

  // Writes the text into the back buffer. Where something was drawn before, what lies behind the
  // box is first put back from the overlays behind it (black where there is none), so that no
  // glyph of an older text, or of the box at its old place, stays.
  void DrawToBack() override;
  // Moves the box; its text follows and is cut at its new edges.
  void SetScreenPos(int x, int y) override;

  // The text shown; newline characters separate lines, and an empty line between two of them
  // stays a line. Each change is drawn in the next frame.
  void SetText(const char* text);
  MvString GetText() const { return text; }
  // Wrap the text into the box at its spaces (newlines are then no breaks) instead of writing
  // its lines.
  void SetWordWrap(bool on);
  bool GetWordWrap() const { return wordWrap; }
  // When not wrapping, write no line at all.
  void SuppressLines(bool on);
  // Extra pixels between two lines when not wrapping (may be negative).
  void SetLineGap(int pixels);
  int GetLineGap() const { return lineGap; }
  // The copy of the font in use; null before Init or after a refused font. Changes to it (its
  // colour, say) show at the next redraw.
  MvFont* GetFont() { return font; }

 protected:
  MvBitmapFont bitmapFont;
  MvMonoFont monoFont;
  MvFont* font = nullptr;
  MvString text;
  bool wordWrap = false;
  bool suppressLines = false;
  int lineGap = 0;

 private:
  // The box's current rectangle must be cleared in the next two draws (one per buffer).
  void Changed();
  // Puts back, in the back buffer, what lies behind the box inside area.
  void RepaintBehind(const CRect& area);

  CRect stale;        // the screen area the box has drawn into since it last cleared both buffers
  int staleDraws = 0;  // draws left that clear it
  bool drawn = false;  // something was drawn since Init
};
