/*
 * Reads pixels and injects clicks over one X connection held for the object's lifetime; when the
 * connection failed to open, reads give 0xFFFFFFFF and clicks do nothing.
 */
#include "x_server.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace vt::test {
namespace {
Display* Dpy(void* d) { return static_cast<Display*>(d); }
}  // namespace

XServer::XServer() : display_(XOpenDisplay(nullptr)) {}

XServer::~XServer() {
  if (display_) XCloseDisplay(Dpy(display_));
}

std::uint32_t XServer::Pixel(int x, int y) {
  if (!display_) return 0xFFFFFFFF;
  Display* d = Dpy(display_);
  XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0xFFFFFFFF;
  auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

void XServer::Click(int x, int y) {
  if (!display_) return;
  Display* d = Dpy(display_);
  XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  // Xlib queues requests on the client side; without the flush the click could wait there until a
  // later call sends it.
  XFlush(d);
}

}  // namespace vt::test
