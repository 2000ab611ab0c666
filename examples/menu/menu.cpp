// Menu: a level list to pick from, a field to name a new level, and buttons that add it, clear
// the list and scroll it. Everything on the screen is an overlay of the scene, drawn by the draw
// pass only when it changed: an idle menu costs next to nothing per frame, and only the edit
// field's cursor blinks.
//
// The list box hears the mouse through OnMouse and OnMouseWheel, the edit field hears the keys
// through OnKey, and the buttons report through OnButton. Enter adds the field's text to the list
// too; Escape ends the game.
#include <cstdio>

#include "vantor/vantor.h"

namespace {

// Colours cross every engine interface as 0x00BBGGRR: red in the low byte.
constexpr unsigned long kText = 0x00F0F0F0;
constexpr unsigned long kSelectedText = 0x0080FFFF;  // light yellow
constexpr unsigned long kLockedText = 0x00907060;    // a dull blue-grey
constexpr unsigned long kLabel = 0x00D0E0A0;
constexpr unsigned long kFieldBack = 0x00402010;
constexpr unsigned long kCursor = 0x0080FFFF;
constexpr unsigned int kEnter = 0x0D;
constexpr unsigned int kEscape = 0x1B;

// The list box's picture: 240 x 200, its scroll track at x 224..235, y 4..195.
constexpr int kListX = 60;
constexpr int kListY = 110;
constexpr int kScrollBoxHeight = 24;

const char* const kLevels[] = {"Forest", "Caves", "Old Mill", "Marsh", "Harbour", "Lighthouse",
                               "Cliffs", "Ruins", "Tower", "Summit"};

class MenuGame : public MvVantorApp {
 public:
  MenuGame() : MvVantorApp("Menu") {}

  int Init() override {
    VANTOR::SetDispMode(VANTOR::DISPLAY_640x480x32);
    if (!MvVantorApp::Init()) return 0;
    if (!BuildScene()) {
      Uninit();
      return 0;
    }
    return 1;
  }

  int Execute() override {
    const int code = MvVantorApp::Execute();
    std::printf("menu: stopped after %lu frames with %u levels, %s selected\n", frames_, levels_.GetCount(),
                levels_.GetFirstSelectedItemText().c_str());
    return code;
  }

  bool DefaultWindowed() override { return true; }

  void OnFrame() override {
    if (levels_.SelectionChanged()) {
      levels_.ResetSelectionChanged();
      ShowSelection();
    }
    MvVantorApp::OnFrame();  // the draw pass and the flip
    ++frames_;
  }

  void OnMouse(int x, int y, bool left, bool right) override { levels_.HandleMouse(x, y, left, right); }
  void OnMouseWheel(int x, int y, int delta) override { levels_.HandleWheel(x, y, delta); }

  void OnKey(unsigned int key, int) override {
    if (key == kEscape) {
      VANTOR::Stop();
    } else if (key == kEnter) {
      AddLevel();
    } else {
      name_.ProcessKey(static_cast<int>(key));
    }
  }

  void OnButton(const MvButton* button) override {
    if (button == &add_) {
      AddLevel();
    } else if (button == &clear_) {
      levels_.Clear();
      ShowSelection();
    } else if (button == &up_) {
      levels_.ScrollDown();  // earlier entries come into view
    } else if (button == &down_) {
      levels_.ScrollUp();
    }
  }

 private:
  // False, with the picture named, when one of the menu's pictures cannot be read.
  bool BuildScene() {
    backdrop_.Init("menu/backdrop.png", false, false);
    if (!Loaded(backdrop_, "menu/backdrop.png")) return false;
    backdrop_.SetZPos(VANTOR::ScrZRes());
    backdrop_.EnableScrolling(false);
    backdrop_.RegisterThis();

    // The built-in font, twice its size: 12 x 20 a glyph.
    MvMonoFont font;
    font.InitBuiltIn(2);

    font.SetColor(kLabel);
    levelsLabel_.Init(240, 20, font);
    levelsLabel_.SetScreenPos(kListX, kListY - 26);
    levelsLabel_.SetText("Levels");
    nameLabel_.Init(300, 20, font);
    nameLabel_.SetScreenPos(kListX, 340);
    nameLabel_.SetText("New level");
    status_.Init(520, 20, font);
    status_.SetScreenPos(kListX, 420);
    for (MvTextBox* t : {&levelsLabel_, &nameLabel_, &status_}) t->RegisterThis();

    // Eight lines of the list's 200 pixels, less 6 above and below: a line every 23 pixels.
    font.SetColor(kText);
    levels_.SetTextOffset(8, 6);
    levels_.Init("menu/list_back.png", font);
    if (!Loaded(levels_, "menu/list_back.png")) return false;
    levels_.SetScreenPos(kListX, kListY);
    levels_.SetNumLinesVisible(8);
    levels_.SetTextColor(kText, kSelectedText, kLockedText);
    levels_.SetSelectionGraphic("menu/list_select.png", 60, -4, -1);
    levels_.SetScrollBox("menu/list_scroll.png", kListX + 224, kListY + 4, kListY + 196 - kScrollBoxHeight);
    for (const char* level : kLevels) levels_.AppendString(level, false, true);
    levels_.AppendString("Secret", false, false);  // shown, but not to be picked yet
    levels_.SetSel(0);
    levels_.RegisterThis();

    name_.Init(CRect(kListX, 370, kListX + 240, 394), font);
    name_.SetBackColor(kFieldBack);
    name_.SetMaxLength(18);
    name_.SetCursor(CSize(2, 20), kCursor, 500);
    name_.SetText("Meadow");
    name_.ProcessKey(name_.kKeyEnd);
    name_.RegisterThis();

    const struct {
      MvButton* button;
      const char* picture;
      int y;
      const char* name;
    } buttons[] = {{&up_, "menu/button_up.png", kListY, "up"},
                   {&clear_, "menu/button_clear.png", kListY + 76, "clear"},
                   {&down_, "menu/button_down.png", kListY + 152, "down"},
                   {&add_, "menu/button_add.png", 358, "add"}};
    for (const auto& b : buttons) {
      b.button->Init(b.picture, false, MvButton::kHighlightStates);
      if (!Loaded(*b.button, b.picture)) return false;
      b.button->SetScreenPos(kListX + 252, b.y);
      b.button->RegisterButton(b.name);
    }
    ShowSelection();
    return true;
  }

  // A picture that cannot be read leaves its overlay 0 pixels wide.
  bool Loaded(const MvOverlay& overlay, const char* file) {
    if (overlay.GetWidth() > 0) return true;
    std::fprintf(stderr, "vantor_menu: cannot read the picture %s\n", GraphicsFilename(file).c_str());
    return false;
  }

  void AddLevel() {
    const MvString name = name_.GetText();
    if (name.IsEmpty() || levels_.Contains(name, nullptr)) return;
    levels_.AppendString(name, false, true);
    levels_.SelectItem(name);
    while (levels_.GetBottomIndex() + 1 < levels_.GetCount()) levels_.ScrollUp();  // the new one in view
    name_.SetText("");
  }

  void ShowSelection() {
    unsigned index = 0;
    if (levels_.GetFirstSelectedItem(&index)) {
      status_.SetText(MvString("Start at ") + levels_.GetItemText(index));
    } else {
      status_.SetText("Pick a level");
    }
  }

  unsigned long frames_ = 0;
  MvOverlay backdrop_;
  MvTextBox levelsLabel_;
  MvTextBox nameLabel_;
  MvTextBox status_;
  MvDXListBox levels_;
  MvEditControl name_;
  MvButton up_;
  MvButton clear_;
  MvButton down_;
  MvButton add_;
};

// The game's one application object; the engine's main() finds and runs it.
MenuGame theGame;

}  // namespace
