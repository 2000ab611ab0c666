// MvEditControl: a one-line text field in the scene. The control's own surface holds the visible
// part of its text, written with its own copy of a font, and a blinking cursor block; the text
// scrolls sideways when it is wider than the control. The game passes it keys through ProcessKey
// (the application's key coding: a character code, or a virtual-key code shifted left by 16);
// only characters the font's description names are taken.
//
// A new edit control is empty and enabled, inserts (not overwrites), takes at most 255
// characters, has a black background, and shows no cursor until SetCursor gives it one (a white
// block blinking every 500 ms unless SetCursor says otherwise). It does not scroll with the world.
#pragma once

#include <cstdint>

#include "vantor/base.h"
#include "vantor/font.h"
#include "vantor/overlay.h"

class MvEditControl : public MvOverlay {
 public:
  static constexpr int kDefaultMaxLength = 255;
  // The keys the control handles besides characters (a virtual-key code shifted left by 16).
  static constexpr int kKeyRight = 0x270000;
  static constexpr int kKeyLeft = 0x250000;
  static constexpr int kKeyDelete = 0x2E0000;
  static constexpr int kKeyHome = 0x240000;
  static constexpr int kKeyEnd = 0x230000;
  static constexpr int kKeyInsert = 0x2D0000;
  static constexpr int kKeyBackspace = 8;

  explicit MvEditControl(int group = 480);
  ~MvEditControl() override;

  // Gives the control a surface of r's size at r's place and a copy of font, which must be a
  // bitmap or a one-colour font; the text (if any) is written again. A font of another kind is
  // refused (the control then writes no text; the trace says why), and so is an empty r.
  void Init(const CRect& r, const MvFont& font);
  // The text, cut to the longest allowed; the cursor goes to its start.
  void SetText(MvString s);
  MvString GetText() const { return text; }
  // A disabled control shows its text without a cursor; either way the cursor goes to the start.
  void Enable(bool e);
  bool IsEnabled() const { return enabled; }
  // The cursor: a block of size in colour, blinking every blinkMs (0: every frame). A block wider
  // than tall is an underline at the foot of the text, else a bar across its middle. A size of
  // 0 or less either way is refused (trace warning, nothing changes).
  void SetCursor(const CSize& size, unsigned long color, unsigned long blinkMs);
  // Handles one key: Left, Right, Home, End, Delete, Backspace, Insert (switches between insert
  // and overwrite), or a character the font names. Typing into a full control beeps. Other keys,
  // and character codes above 255, which no font has, are ignored.
  void ProcessKey(int key);
  // The most characters the text may have (0 or more; a negative count is refused); a longer
  // text is cut.
  void SetMaxLength(int length);
  int GetMaxLength() const { return maxLength; }
  // The background colour (0x00BBGGRR).
  void SetBackColor(unsigned long color);
  unsigned long GetBackColor() const { return backColor; }

  // Where the cursor stands (a character index, 0 before the first), the first character shown
  // and one past the last shown.
  int GetCursorPos() const { return cursorPos; }
  int GetFirstVisible() const { return firstVisible; }
  int GetEndVisible() const { return endVisible; }
  bool IsOverwrite() const { return overwrite; }
  // The copy of the font in use; null before Init or after a refused font.
  const MvFont* GetFont() const { return font; }
  // The cursor's place in the control's surface.
  CPoint CursorPoint() const;

  // --- The drawable object.
  // Writes the text again and blinks the cursor when it is time (or a key was pressed), then
  // draws the control's surface.
  void DrawToBack() override;
  // Also when the cursor is due to blink or a key was pressed.
  bool NeedsRedraw() override;

 private:
  // The cursor's block, which paints itself again when its pixels are rebuilt.
  class CursorBlock : public MvOverlay {
   public:
    explicit CursorBlock(MvEditControl& owner) : owner_(owner) {}

   private:
    void OnRestore(bool modeSwitch) override;
    MvEditControl& owner_;
  };

  // Rebuilt pixels come back blank: text and cursor are drawn again at the next draw, when the
  // font's pixels are back too.
  void OnRestore(bool modeSwitch) override;

  void RenderText();
  void ScrollToCursor();
  void ScrollBackFromEnd();
  // The key's work without the cursor restart.
  void HandleKey(int key);
  void DeleteAtCursor();
  void TypeCharacter(char c);
  // The width of the text's characters [from, to).
  unsigned int WidthOf(int from, int to) const;
  int Length() const { return text.GetLength(); }

  CRect rect;
  unsigned long cursorColor = 0x00FFFFFF;
  unsigned long backColor = 0;
  CursorBlock cursorOverlay;
  MvBitmapFont bitmapFont;
  MvMonoFont monoFont;
  MvFont* font = nullptr;
  std::uint32_t blinkTick = 0;
  std::uint32_t blinkInterval = 500;
  bool cursorOn = false;
  bool forceCursor = true;
  std::int32_t cursorPos = 0;
  std::int32_t firstVisible = 0;
  std::int32_t endVisible = 0;
  std::int32_t maxLength = kDefaultMaxLength;
  MvString text;
  bool enabled = true;
  bool overwrite = false;

  bool renderPending = false;  // pixels were rebuilt: write text and cursor at the next draw
};
