// Window classes, window records behind opaque handles, creation and destruction, geometry.
#include <algorithm>
#include <map>

#include "system_internal.h"
#include "vantor/platform.h"
#include "window_internal.h"

namespace vt::core {
namespace {

// A handle is the slot index plus one in the low 16 bits and the slot's generation in the high
// 16, so a handle of a destroyed window never matches the window that reuses its slot.
constexpr std::uint32_t kMaxSlots = 0xFFFF;
// This equals generation 1 with low bits 0. The first window in slot 0 gets 0x00010001, so the two
// differ.
constexpr std::uintptr_t kDesktop = 0x00010000;  // low bits 0: never a window's handle

// Index 2 with generation 5 gives 0x00050003. Find reverses this, so both must change together.
HWND MakeHandle(std::uint32_t index, std::uint16_t generation) {
  return reinterpret_cast<HWND>((static_cast<std::uintptr_t>(generation) << 16) | (index + 1));
}

// Window classes survive ResetPlatform: a program registers them once.
std::vector<std::shared_ptr<WindowClass>>& Classes() {
  static std::vector<std::shared_ptr<WindowClass>> classes;
  return classes;
}
// Atoms run from 0xC000 to 0xFFFF. RegisterClassA puts the counter back to 0xC000 when it wraps to
// 0, because 0 is its failure result.
ATOM nextAtom = 0xC000;

// Accepts a class name or an atom in pointer form. The atom case must be told apart first, since
// such a value cannot be read as text.
std::shared_ptr<WindowClass> FindClass(LPCSTR name) {
  if (!name) return nullptr;
  for (auto& c : Classes()) {
    if (IS_INTRESOURCE(name) ? c->atom == static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name))
                             : system::EqualNoCase(c->name, name)) {
      return c;
    }
  }
  return nullptr;
}

// Takes ownership of the record and gives it a handle, reusing the most recently freed slot if
// there is one. Null means that the slots are used up, and the record is then destroyed with the
// parameter.
HWND AllocateWindow(std::unique_ptr<Window> w) {
  State& s = S();
  std::uint32_t index;
  if (!s.freeSlots.empty()) {
    index = s.freeSlots.back();
    s.freeSlots.pop_back();
  } else {
    // The last index allowed is 0xFFFE, whose low handle bits are 0xFFFF. One more would carry
    // into the generation bits.
    if (s.slots.size() >= kMaxSlots) return nullptr;
    index = static_cast<std::uint32_t>(s.slots.size());
    s.slots.emplace_back();
  }
  State::Slot& slot = s.slots[index];
  // Raising the generation on each reuse makes old handles of this slot fail in Find. It skips 0
  // when the 16 bits wrap, so a window's handle has a nonzero high half.
  if (++slot.generation == 0) slot.generation = 1;
  w->hwnd = MakeHandle(index, slot.generation);
  slot.window = std::move(w);
  return slot.window->hwnd;
}

// Removes the handle from the parent's children, the z-order and the owner fields of other
// windows. It must run while the record still exists, since it reads w.parent and w.hwnd.
void Unlink(Window& w) {
  State& s = S();
  if (Window* p = Find(w.parent)) std::erase(p->children, w.hwnd);
  std::erase(s.zorder, w.hwnd);
  for (auto& slot : s.slots) {  // owned windows lose their owner
    if (slot.window && slot.window->owner == w.hwnd) slot.window->owner = nullptr;
  }
}

// Last step of destruction: clears what still refers to the handle, then frees record and slot. It
// sends no window messages itself; SendNcDestroy has sent WM_NCDESTROY by then.
void FreeWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return;
  // Read now, because the record is gone by the time the driver is told at the end.
  bool topLevel = IsTopLevel(*w);
  Unlink(*w);
  State& s = S();
  if (s.focus == hwnd) s.focus = nullptr;
  if (s.capture == hwnd) s.capture = nullptr;
  if (s.active == hwnd) s.active = nullptr;
  RemoveMessagesOf(hwnd);
  auto index = static_cast<std::uint32_t>((reinterpret_cast<std::uintptr_t>(hwnd) & 0xFFFF) - 1);
  s.slots[index].window.reset();
  s.freeSlots.push_back(index);
  if (topLevel) CurrentDriver().WindowDestroyed(hwnd);
}

// WM_DESTROY goes to the window, then its children; children get WM_NCDESTROY before it.
void SendDestroy(HWND hwnd) {
  Send(hwnd, WM_DESTROY, 0, 0);
  Window* w = Find(hwnd);
  if (!w) return;
  // A copy, because handlers of WM_DESTROY may destroy children and so change the list. A handle
  // that has died meanwhile is simply not found.
  std::vector<HWND> children = w->children;
  for (HWND child : children) SendDestroy(child);
}

// Children are freed before their parent. Each one removes itself from the parent's list in
// Unlink, so the loop needs its own copy of that list.
void SendNcDestroy(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return;
  w->destroying = true;
  std::vector<HWND> children = w->children;
  for (HWND child : children) SendNcDestroy(child);
  Send(hwnd, WM_NCDESTROY, 0, 0);
  FreeWindow(hwnd);
}

// Marks the whole subtree before any message goes out, so that a handler calling DestroyWindow on
// any part of it returns at once instead of starting a second destruction.
void MarkDestroying(Window& w) {
  w.destroying = true;
  for (HWND child : w.children) {
    if (Window* c = Find(child)) MarkDestroying(*c);
  }
}

// Focus, capture and activation leave the window and everything inside it before it goes.
void ReleaseHolds(HWND hwnd) {
  State& s = S();
  if (s.capture && IsDescendant(hwnd, s.capture)) s.capture = nullptr;
  if (s.active == hwnd) ActivateOtherThan(hwnd);
  if (s.focus && IsDescendant(hwnd, s.focus)) FocusWindow(nullptr);
}

LONG Extent(int size) { return std::max(0, size); }

// A default x replaces y as well, and a default width replaces height as well. For a framed window
// the default size adds the frame and caption, leaving a client area of 640 by 480.
RECT InitialRect(DWORD style, int x, int y, int width, int height) {
  bool child = style & WS_CHILD;
  if (x == CW_USEDEFAULT) x = y = child ? 0 : 32;
  if (width == CW_USEDEFAULT) {
    width = child ? 0 : 640 + 2 * kFrame;
    height = child ? 0 : 480 + 2 * kFrame + kCaption;
  }
  return RECT{x, y, x + Extent(width), y + Extent(height)};
}

}  // namespace

State& S() {
  static State state;
  return state;
}

void ResetState() {
  State& s = S();
  s = State{};
}

HWND DesktopHandle() { return reinterpret_cast<HWND>(kDesktop); }

// Turns a handle into its record, or null. For 0x00050003 it looks in slot 2 and requires
// generation 5. Null and the desktop have low bits 0 and are refused. The pointer lasts until the
// window is freed, so look it up again after sending messages.
Window* Find(HWND hwnd) {
  auto value = reinterpret_cast<std::uintptr_t>(hwnd);
  std::uint32_t low = value & 0xFFFF;
  if (low == 0 || value > 0xFFFFFFFFu) return nullptr;
  State& s = S();
  std::uint32_t index = low - 1;
  if (index >= s.slots.size()) return nullptr;
  State::Slot& slot = s.slots[index];
  if (!slot.window || slot.generation != static_cast<std::uint16_t>(value >> 16)) return nullptr;
  return slot.window.get();
}

Window* FindOrFail(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

// Climbs parents but not owners, so an owned popup is its own top level. A dead handle gives null.
HWND TopLevelOf(HWND hwnd) {
  Window* w = Find(hwnd);
  while (w && w->parent) w = Find(w->parent);
  return w ? w->hwnd : nullptr;
}

bool HasFrame(DWORD style) { return !(style & (WS_CHILD | WS_POPUP)); }

RECT FrameInsets(DWORD style) {
  if (!HasFrame(style)) return RECT{0, 0, 0, 0};
  return RECT{kFrame, kFrame + kCaption, kFrame, kFrame};
}

// Rectangles are stored relative to the parent's client area. It calls ScreenClientRect on the
// parent, which calls back here, until a window without parent ends the chain. A child at 10, 20
// in a client area starting at 100, 200 lands at 110, 220.
RECT ScreenWindowRect(const Window& w) {
  RECT r = w.rect;
  if (Window* p = Find(w.parent)) {
    RECT pc = ScreenClientRect(*p);
    r.left += pc.left;
    r.right += pc.left;
    r.top += pc.top;
    r.bottom += pc.top;
  }
  return r;
}

RECT ScreenClientRect(const Window& w) {
  RECT r = ScreenWindowRect(w);
  RECT in = FrameInsets(w.style);
  RECT c{r.left + in.left, r.top + in.top, r.right - in.right, r.bottom - in.bottom};
  // A minimized window has an empty client area at its usual origin, so children still get a
  // position but the size reads 0 by 0.
  if (w.minimized) return RECT{c.left, c.top, c.left, c.top};
  // A window smaller than its frame would otherwise give a right edge left of the left one, and so
  // a negative client size.
  c.right = std::max(c.left, c.right);
  c.bottom = std::max(c.top, c.bottom);
  return c;
}

// A window counts as visible only if each ancestor is visible too. Owners are not looked at.
bool ReallyVisible(const Window& w) {
  for (const Window* p = &w; p; p = Find(p->parent)) {
    if (!p->visible) return false;
  }
  return true;
}

std::vector<HWND> TopLevelWindows() { return S().zorder; }

// A window counts as its own descendant; ReleaseHolds relies on this to cover the window along
// with its children.
bool IsDescendant(HWND ancestor, HWND hwnd) {
  for (Window* w = Find(hwnd); w; w = Find(w->parent)) {
    if (w->hwnd == ancestor) return true;
  }
  return false;
}

NativeWindow NativeOf(const Window& w) {
  NativeWindow n;
  n.hwnd = w.hwnd;
  n.title = w.text;
  n.windowRect = ScreenWindowRect(w);
  n.clientRect = ScreenClientRect(w);
  if (w.minimized) {  // the driver keeps the size to come back to
    RECT in = FrameInsets(w.style);
    n.clientRect = RECT{n.windowRect.left + in.left, n.windowRect.top + in.top, n.windowRect.right - in.right,
                        n.windowRect.bottom - in.bottom};
  }
  // Fetched through the call rather than from w.style, which holds no state bits. The window must
  // therefore already be in its slot.
  n.style = GetWindowLongPtrA(w.hwnd, GWL_STYLE);
  n.exStyle = w.exStyle;
  n.visible = w.visible;
  n.minimized = w.minimized;
  n.maximized = w.maximized;
  n.popup = !HasFrame(w.style);
  n.topmost = w.exStyle & WS_EX_TOPMOST;
  return n;
}

// Tells the driver the present state of a top-level window. Child windows and dead handles are
// ignored, so callers need not check first.
void Mirror(HWND hwnd) {
  Window* w = Find(hwnd);
  if (w && IsTopLevel(*w)) CurrentDriver().WindowChanged(NativeOf(*w));
}

}  // namespace vt::core

using namespace vt::core;

// ---------------------------------------------------------------------------------------------
// Classes
// ---------------------------------------------------------------------------------------------

ATOM RegisterClassA(const WNDCLASSA* wc) {
  // A name in pointer form is refused because the class needs real text to copy. The extra bytes
  // are limited to 4096 per window.
  if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !*wc->lpszClassName ||
      wc->cbWndExtra < 0 || wc->cbWndExtra > 4096) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (FindClass(wc->lpszClassName)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto c = std::make_shared<WindowClass>();
  c->name = wc->lpszClassName;
  c->atom = nextAtom++;
  if (nextAtom == 0) nextAtom = 0xC000;
  c->style = wc->style;
  c->proc = wc->lpfnWndProc;
  c->wndExtra = wc->cbWndExtra;
  c->instance = wc->hInstance;
  c->icon = wc->hIcon;
  c->cursor = wc->hCursor;
  c->background = wc->hbrBackground;
  Classes().push_back(c);
  return c->atom;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
  std::shared_ptr<WindowClass> c = FindClass(className);
  if (!c) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return FALSE;
  }
  std::erase(Classes(), c);  // windows of the class keep their copy
  return TRUE;
}

// The class name returned points into the class record, so it is valid only while that record
// lives. The extra class bytes and the menu name are reported as 0 and null.
BOOL GetClassInfoA(HINSTANCE, LPCSTR className, WNDCLASSA* out) {
  std::shared_ptr<WindowClass> c = FindClass(className);
  if (!c || !out) {
    SetLastError(c ? ERROR_INVALID_PARAMETER : ERROR_CANNOT_FIND_WND_CLASS);
    return FALSE;
  }
  *out = WNDCLASSA{c->style, c->proc, 0, c->wndExtra, c->instance, c->icon, c->cursor, c->background,
                   nullptr, c->name.c_str()};
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Creation and destruction
// ---------------------------------------------------------------------------------------------

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  std::shared_ptr<WindowClass> cls = FindClass(className);
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  if (parent && parent != DesktopHandle() && !Find(parent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (parent == DesktopHandle()) parent = nullptr;
  if ((style & WS_CHILD) && !parent) {
    SetLastError(ERROR_INVALID_PARAMETER);  // a child needs a parent
    return nullptr;
  }

  auto w = std::make_unique<Window>();
  w->cls = cls;
  w->proc = cls->proc;
  // The four state bits are kept apart from the style, in fields of their own, and StyleWithState
  // puts them back. Visible, minimized and maximized are applied at the end through ShowWindow.
  w->style = style & ~(WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE);
  w->exStyle = exStyle;
  w->text = windowName && !IS_INTRESOURCE(windowName) ? windowName : "";
  w->parent = (style & WS_CHILD) ? parent : nullptr;
  // The owner is raised to a top-level window: passing a button inside a dialog as parent of a
  // popup makes the dialog the owner.
  w->owner = (style & WS_CHILD) ? nullptr : TopLevelOf(parent);
  w->id = (style & WS_CHILD) ? reinterpret_cast<LONG_PTR>(menuOrId) : 0;
  w->instance = instance;
  w->enabled = !(style & WS_DISABLED);
  w->rect = InitialRect(style, x, y, width, height);
  w->restoreRect = w->rect;
  // Rounds the extra bytes up to whole cells. With 8-byte cells, 10 bytes give (10 + 8 - 1) / 8 =
  // 2 cells, all zero at the start.
  w->extra.assign(static_cast<std::size_t>(cls->wndExtra + static_cast<int>(sizeof(LONG_PTR)) - 1) / sizeof(LONG_PTR), 0);
  HWND hwnd = AllocateWindow(std::move(w));
  if (!hwnd) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return nullptr;
  }

  State& s = S();
  Window* made = Find(hwnd);
  if (made->parent) {
    Find(made->parent)->children.push_back(hwnd);
  } else {
    // New top-level windows go to the front of the z-order, and the driver learns of them before
    // the first creation message.
    s.zorder.insert(s.zorder.begin(), hwnd);
    vt::CurrentDriver().WindowCreated(NativeOf(*made));
  }

  CREATESTRUCTA cs{param, instance, menuOrId, parent, height, width, y, x, static_cast<LONG>(style),
                   windowName, className, exStyle};
  auto csParam = reinterpret_cast<LPARAM>(&cs);
  // A zero answer refuses the window. It has not seen WM_CREATE, so it is removed with
  // WM_NCDESTROY and no WM_DESTROY.
  if (!Send(hwnd, WM_NCCREATE, 0, csParam)) {
    SendNcDestroy(hwnd);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (Find(hwnd) && Send(hwnd, WM_CREATE, 0, csParam) == -1) {
    DestroyWindow(hwnd);
    // Set after the destruction, since handlers run by DestroyWindow may have changed the last
    // error.
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Looked up afresh because the handlers of the creation messages may have destroyed the window;
  // the earlier pointer would then dangle.
  Window* w2 = Find(hwnd);
  if (!w2) return nullptr;  // destroyed by its own creation messages
  RECT c = ScreenClientRect(*w2);
  POINT origin{c.left, c.top};
  // WM_MOVE carries the client origin relative to the parent's client area for a child, and in
  // screen coordinates for a top-level window.
  if (Window* p = Find(w2->parent)) ScreenToClient(p->hwnd, &origin);
  Send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right - c.left, c.bottom - c.top));
  Send(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  if (style & WS_MAXIMIZE) ShowWindow(hwnd, (style & WS_VISIBLE) ? SW_SHOWMAXIMIZED : SW_MAXIMIZE);
  else if (style & WS_MINIMIZE) ShowWindow(hwnd, SW_SHOWMINIMIZED);
  else if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return Find(hwnd) ? hwnd : nullptr;
}

// Destroys owned windows first, then marks the subtree, hides it, releases focus and capture, and
// sends WM_DESTROY and WM_NCDESTROY. Handlers run between these steps, so the window is looked up
// again after those that may have ended it.
BOOL DestroyWindow(HWND hwnd) {
  Window* w = FindOrFail(hwnd);
  if (!w) return FALSE;
  if (w->destroying) return TRUE;  // already on its way out (a handler destroying it again)
  // Windows it owns (its dialogs and popups) go first.
  std::vector<HWND> owned;
  for (auto& slot : S().slots) {
    if (slot.window && slot.window->owner == hwnd && !slot.window->destroying) owned.push_back(slot.window->hwnd);
  }
  // The owned handles were collected beforehand because each destruction changes the slots. Its
  // handlers may also destroy this window, which the next line checks.
  for (HWND o : owned) DestroyWindow(o);
  if (!(w = Find(hwnd)) || w->destroying) return TRUE;
  MarkDestroying(*w);
  if (w->visible) {
    w->visible = false;
    // The driver sees the window hidden before any destroy message is sent.
    Mirror(hwnd);
  }
  ReleaseHolds(hwnd);
  if (Find(hwnd)) SendDestroy(hwnd);
  SendNcDestroy(hwnd);
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Queries and geometry
// ---------------------------------------------------------------------------------------------

BOOL IsWindow(HWND hwnd) { return hwnd == DesktopHandle() || Find(hwnd) != nullptr; }

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && ReallyVisible(*w);
}

BOOL IsIconic(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && w->minimized;
}

BOOL IsZoomed(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && w->maximized;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && w->enabled;
}

HWND GetParent(HWND hwnd) {
  Window* w = FindOrFail(hwnd);
  if (!w) return nullptr;
  // A top-level window answers with its owner, so null means neither a parent nor an owner.
  return w->parent ? w->parent : w->owner;
}

HWND GetDesktopWindow() { return DesktopHandle(); }

// Searches direct children only, in creation order, and returns the first with this id;
// grandchildren are not found.
HWND GetDlgItem(HWND dialog, int id) {
  Window* d = FindOrFail(dialog);
  if (!d) return nullptr;
  for (HWND child : d->children) {
    if (Window* c = Find(child); c && c->id == id) return child;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = FindOrFail(hwnd);
  return w ? static_cast<int>(w->id) : 0;
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
  if (!FindOrFail(hwnd)) return FALSE;
  return static_cast<BOOL>(Send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Leaves an empty string in the buffer even when the handle is bad or the window procedure
  // writes nothing.
  buffer[0] = '\0';
  if (!FindOrFail(hwnd)) return 0;
  return static_cast<int>(Send(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) {
  if (!FindOrFail(hwnd)) return 0;
  return static_cast<int>(Send(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  if (!rect) return FALSE;
  if (hwnd == DesktopHandle()) {
    *rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return TRUE;
  }
  Window* w = FindOrFail(hwnd);
  if (!w) return FALSE;
  *rect = ScreenWindowRect(*w);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  if (!rect) return FALSE;
  if (hwnd == DesktopHandle()) return GetWindowRect(hwnd, rect);
  Window* w = FindOrFail(hwnd);
  if (!w) return FALSE;
  RECT c = ScreenClientRect(*w);
  *rect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  if (!point) return FALSE;
  if (hwnd == DesktopHandle()) return TRUE;
  Window* w = FindOrFail(hwnd);
  if (!w) return FALSE;
  RECT c = ScreenClientRect(*w);
  point->x += c.left;
  point->y += c.top;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  if (!point) return FALSE;
  if (hwnd == DesktopHandle()) return TRUE;
  Window* w = FindOrFail(hwnd);
  if (!w) return FALSE;
  RECT c = ScreenClientRect(*w);
  point->x -= c.left;
  point->y -= c.top;
  return TRUE;
}

// Grows a wanted client rectangle to the window rectangle, undoing the insets ScreenClientRect
// takes off. Child and popup styles leave it unchanged; the menu flag and extended style have no
// effect.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RECT in = FrameInsets(style);
  rect->left -= in.left;
  rect->top -= in.top;
  rect->right += in.right;
  rect->bottom += in.bottom;
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Window longs
// ---------------------------------------------------------------------------------------------

namespace {

DWORD StyleWithState(const Window& w) {
  DWORD style = w.style;
  if (w.visible) style |= WS_VISIBLE;
  if (!w.enabled) style |= WS_DISABLED;
  if (w.minimized) style |= WS_MINIMIZE;
  if (w.maximized) style |= WS_MAXIMIZE;
  return style;
}

// Maps a byte offset to a cell. With 8-byte cells and two of them, offsets 0 and 8 work, while 4
// is misaligned and 16 is past the end; both give null.
LONG_PTR* ExtraCell(Window& w, int index) {
  if (index < 0 || index % static_cast<int>(sizeof(LONG_PTR)) != 0) return nullptr;
  auto cell = static_cast<std::size_t>(index) / sizeof(LONG_PTR);
  return cell < w.extra.size() ? &w.extra[cell] : nullptr;
}

}  // namespace

// Zero can be a stored value as well as the failure result, so only the last error tells a bad
// index or handle.
LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
  Window* w = FindOrFail(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_ID: return w->id;
    case GWL_STYLE: return static_cast<LONG_PTR>(StyleWithState(*w));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    default: break;
  }
  if (LONG_PTR* cell = ExtraCell(*w, index)) return *cell;
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  Window* w = FindOrFail(hwnd);
  if (!w) return 0;
  LONG_PTR old = 0;
  switch (index) {
    case GWLP_WNDPROC:
      old = reinterpret_cast<LONG_PTR>(w->proc);
      w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_HINSTANCE:
      old = reinterpret_cast<LONG_PTR>(w->instance);
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return old;
    case GWLP_ID:
      old = w->id;
      w->id = value;
      return old;
    case GWL_STYLE: {
      // The state bits keep their own calls (ShowWindow, EnableWindow); the frame follows the rest.
      old = static_cast<LONG_PTR>(StyleWithState(*w));
      auto style = static_cast<DWORD>(value);
      w->style = style & ~(WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE);
      // WS_VISIBLE and WS_DISABLED in the new value do take effect, without the messages of
      // ShowWindow. The minimize and maximize bits are dropped, and those fields keep their
      // values.
      w->visible = style & WS_VISIBLE;
      w->enabled = !(style & WS_DISABLED);
      Mirror(hwnd);
      return old;
    }
    case GWL_EXSTYLE:
      old = static_cast<LONG_PTR>(w->exStyle);
      w->exStyle = static_cast<DWORD>(value);
      Mirror(hwnd);
      return old;
    case GWLP_USERDATA:
      old = w->userData;
      w->userData = value;
      return old;
    default: break;
  }
  if (LONG_PTR* cell = ExtraCell(*w, index)) {
    old = *cell;
    *cell = value;
    return old;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}
