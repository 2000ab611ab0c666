#include "x_server.h"

#include <cstring>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace vt::test {
namespace {
Display* Dpy(void* d) { return static_cast<Display*>(d); }

// Queued only: the caller flushes, so that a press and its release leave together.
void FakeKey(Display* d, const char* keysymName, bool down) {
  const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(keysymName));
  if (code != 0) XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
}
}  // namespace

XServer::XServer() : display_(XOpenDisplay(nullptr)) {
  if (!display_) return;
  // A window of an earlier test may have taken the keyboard focus and gone, leaving none; keys
  // then go nowhere. Without a window manager they should follow the pointer, as at the start.
  XSetInputFocus(Dpy(display_), PointerRoot, RevertToPointerRoot, CurrentTime);
  XSync(Dpy(display_), False);
}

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

void XServer::MovePointer(int x, int y) {
  if (!display_) return;
  Display* d = Dpy(display_);
  XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
  XFlush(d);
}

void XServer::Key(const char* keysymName, bool down) {
  if (!display_) return;
  FakeKey(Dpy(display_), keysymName, down);
  XFlush(Dpy(display_));
}

void XServer::PressKey(const char* keysymName) {
  if (!display_) return;
  FakeKey(Dpy(display_), keysymName, true);
  FakeKey(Dpy(display_), keysymName, false);
  XFlush(Dpy(display_));
}

namespace {

bool Shown(Display* d, Window w, const char* title) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(d, w, &attributes) || attributes.map_state != IsViewable) return false;
  char* name = nullptr;
  if (!XFetchName(d, w, &name) || !name) return false;
  const bool same = std::strcmp(name, title) == 0;
  XFree(name);
  return same;
}

// Depth first: a window manager puts each program's window inside a frame of its own.
Window FindShown(Display* d, Window w, const char* title, int depth) {
  if (Shown(d, w, title)) return w;
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (depth == 0 || !XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = count; i-- > 0 && !found;) found = FindShown(d, children[i], title, depth - 1);  // topmost first
  if (children) XFree(children);
  return found;
}

}  // namespace

// Other tests' windows come and go while the tree is walked: a window that vanished between
// XQueryTree and a later request is an error to skip, not one that ends the program.
static int IgnoreXError(Display*, XErrorEvent*) { return 0; }

bool XServer::FindWindow(const char* title, int& x, int& y) {
  if (!display_) return false;
  Display* d = Dpy(display_);
  XSync(d, False);
  XErrorHandler previous = XSetErrorHandler(IgnoreXError);
  const Window root = DefaultRootWindow(d);
  const Window found = FindShown(d, root, title, 3);
  Window child = 0;
  const bool placed = found && XTranslateCoordinates(d, found, root, 0, 0, &x, &y, &child);
  XSync(d, False);
  XSetErrorHandler(previous);
  return placed;
}

void XServer::Click(int x, int y) {
  if (!display_) return;
  Display* d = Dpy(display_);
  XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XFlush(d);
}

}  // namespace vt::test
