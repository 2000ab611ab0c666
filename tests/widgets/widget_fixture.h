// The widget tests' fixture: a started kernel over the real 2D backend at 640 x 480 x 32, the back
// buffer black, the display's window as the main window at the screen's corner (so that the
// mouse's screen and client coordinates agree), the built-in font, a game whose Ctrl key a test
// holds down, and the pictures of make_list_box_pictures.py.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "overlay_fixture.h"
#include "vantor/font.h"
#include "vantor/game_hooks.h"
#include "vantor/headless.h"
#include "vantor/kernel_state.h"
#include "vantor/cwnd.h"

// A game that has only keys: the ones a test says are down.
class KeysGame : public VANTOR::GameHooks {
 public:
  bool ctrlDown = false;
  MvWinApp& Application() override { std::abort(); }  // not asked for here
  bool DefaultWindowed() override { return true; }
  void OnRestore(bool) override {}
  void OnPreFlip() override {}
  void OnFrame() override {}
  void PollBrowserReturn() override {}
  void AddButton(MvButton*) override {}
  void RemoveButton(MvButton*) override {}
  bool IsKeyDown(unsigned int key) override { return ctrlDown && key == (static_cast<unsigned>(VK_CONTROL) << 16); }
  MvString GraphicsFilename(const CString& name) override { return MvString(name); }
  CWnd* NewMainWindow() override { return nullptr; }
  void ShowErrorMessage(const char*) override {}
};

class WidgetTest : public PlaneOverlayTest {
 protected:
  void SetUp() override {
    PlaneOverlayTest::SetUp();
    VANTOR::Kernel().bInitialized = true;
    ASSERT_TRUE(main.Attach(window));
    VANTOR::Kernel().pwndMainWindow = &main;
    VANTOR::Kernel().pGame = &game;
    ASSERT_TRUE(font.InitBuiltIn());  // 6 x 10 a glyph
    ClearBack();
  }
  void TearDown() override {
    VANTOR::Kernel().pGame = nullptr;
    VANTOR::Kernel().pwndMainWindow = nullptr;
    main.Detach();
    PlaneOverlayTest::TearDown();
  }

  static std::string Picture(const char* name) { return std::string(VT_WIDGET_PICTURES) + "/" + name; }
  static void ClearBack() { VANTOR::BackBuffer().Fill(0, 0); }
  // How many pixels of the back buffer's rectangle are of the colour (0x00RRGGBB).
  static int Count(const RECT& r, std::uint32_t colour) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) n += BackPixel(x, y) == colour;
    }
    return n;
  }
  // Every pixel of the back buffer's rectangle, row by row.
  static std::vector<std::uint32_t> BackPixels(const RECT& r) {
    std::vector<std::uint32_t> out;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) out.push_back(BackPixel(x, y));
    }
    return out;
  }

  CWnd main;
  KeysGame game;
  MvMonoFont font;
};
