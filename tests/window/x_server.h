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

 private:
  void* display_ = nullptr;
};

}  // namespace vt::test
