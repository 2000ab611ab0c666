// The test's own connection to the X server, kept apart so that Xlib's macros (None, Bool, Status)
// never meet GoogleTest's names.
#pragma once

#include <cstdint>

namespace vt::test {

class XServer {
 public:
  XServer();
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool Connected() const { return display_ != nullptr; }
  // The colour the screen shows at a root-window point, 0xRRGGBB; 0xFFFFFFFF where it cannot say.
  std::uint32_t Pixel(int x, int y);
  // A left click at a root-window point, sent through XTest as if by the user.
  void Click(int x, int y);
  // The mouse pointer moved to a root-window point, through XTest.
  void MovePointer(int x, int y);
  // A key pressed and released through XTest; the key is an X key symbol name ("q", "Escape").
  void PressKey(const char* keysymName);
  // A key pressed or released alone (to hold one while pressing others).
  void Key(const char* keysymName, bool down);
  // The root-window position of the top-left corner of the shown window with this title (the
  // client area where no window manager frames it); false while there is none.
  bool FindWindow(const char* title, int& x, int& y);

 private:
  void* display_ = nullptr;
};

}  // namespace vt::test
