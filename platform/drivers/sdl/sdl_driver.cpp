// The real desktop: every visible top-level window of the Win32 layer becomes an SDL window that
// shows its client area; SDL's events come back as vt::input calls. The Win32 layer owns all
// window state; this driver only mirrors it, so a window proc that reacts to an input call by
// moving or destroying windows re-enters the driver safely (no mirror is held across those calls).
#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "sdl_keys.h"
#include "vantor/driver.h"

namespace vt {
namespace {

// Moves we asked for that SDL may still report back; a report of one of them is its echo, not the
// user moving the window.
constexpr size_t kMaxMoveEchoes = 8;

Uint32 TextureFormat(PixelFormat format) {
  return format == PixelFormat::RGB565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
}

int Width(const RECT& r) { return std::max<LONG>(1, r.right - r.left); }
int Height(const RECT& r) { return std::max<LONG>(1, r.bottom - r.top); }

// Where a picture of w x h lands, scaled as large as it fits with its aspect kept, in an output of
// outW x outH: bars left and right or above and below take the rest.
SDL_Rect Letterbox(int outW, int outH, int w, int h) {
  if (outW <= 0 || outH <= 0 || w <= 0 || h <= 0) return SDL_Rect{0, 0, std::max(outW, 1), std::max(outH, 1)};
  SDL_Rect box{0, 0, outW, outH};
  if (std::int64_t{outW} * h <= std::int64_t{outH} * w) {
    box.h = static_cast<int>(std::max<std::int64_t>(1, std::int64_t{outW} * h / w));
  } else {
    box.w = static_cast<int>(std::max<std::int64_t>(1, std::int64_t{outH} * w / h));
  }
  box.x = (outW - box.w) / 2;
  box.y = (outH - box.h) / 2;
  return box;
}

// A point of a box that stands for `size` screen pixels, in screen pixels. A point on the bars
// clamps to the nearest edge rather than being dropped, so a release there still ends a drag.
int BoxToScreen(int at, int boxStart, int boxSize, int size) {
  std::int64_t inside = std::clamp<std::int64_t>(at - boxStart, 0, boxSize - 1);
  return static_cast<int>(inside * size / boxSize);
}

// The middle of a screen pixel, in the box.
int ScreenToBox(int at, int boxStart, int boxSize, int size) {
  std::int64_t pixel = std::clamp(at, 0, size - 1);
  return boxStart + static_cast<int>((2 * pixel + 1) * boxSize / (2 * std::int64_t{size}));
}

bool SameMode(const DisplayMode& a, const DisplayMode& b) {
  return a.width == b.width && a.height == b.height && a.bitsPerPixel == b.bitsPerPixel;
}

DisplayMode ToMode(const SDL_DisplayMode& m) {
  DisplayMode mode;
  mode.width = m.w;
  mode.height = m.h;
  int bits = static_cast<int>(SDL_BITSPERPIXEL(m.format));
  mode.bitsPerPixel = bits == 24 ? 32 : bits;  // packed 24-bit desktops take 32-bit frames
  mode.refreshRate = m.refresh_rate > 0 ? m.refresh_rate : 60;
  return mode;
}

// One SDL window standing for one top-level window's client area.
struct Mirror {
  HWND hwnd = nullptr;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureWidth = 0;
  int textureHeight = 0;
  Uint32 textureFormat = 0;
  NativeWindow state;  // as last told by the Win32 layer
  bool shown = false;
  bool nativeShown = false;  // its SDL window is mapped (not while drawn into the full-screen one)
  bool fullScreen = false;
  std::vector<SDL_Point> moveEchoes;  // positions we set, oldest first

  // The last frame, rows packed, kept to redraw on expose.
  std::vector<std::uint8_t> frame;
  int frameWidth = 0;
  int frameHeight = 0;
  PixelFormat frameFormat = PixelFormat::XRGB8888;

  ~Mirror() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
};

class SdlDriver final : public Driver {
 public:
  // SDL's video stays up for the rest of the process: tests reset the platform between cases,
  // and quitting would reconnect to the display each time and unload the X extension libraries
  // while allocations of theirs are still being accounted for.
  ~SdlDriver() override {
    mirrors_.clear();
    if (pending_) ReleaseEvent(*pending_);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // nothing of this driver reaches the next
  }

  const char* Name() const override { return "sdl"; }

  DisplayMode CurrentMode() override {
    if (fullScreenMode_) return *fullScreenMode_;
    SDL_DisplayMode m{};
    if (SDL_GetCurrentDisplayMode(0, &m) != 0) return DisplayMode{};
    return ToMode(m);
  }

  DisplayMode RegistryMode() override {
    SDL_DisplayMode m{};
    if (SDL_GetDesktopDisplayMode(0, &m) != 0) return DisplayMode{};
    return ToMode(m);
  }

  // The window covers the display at the game's mode: a real mode change where the display has
  // one of that size, otherwise the desktop's mode with the picture scaled and letterboxed. Either
  // way CurrentMode is the game's mode, so the game sees the screen it asked for.
  bool SetMode(const DisplayMode& mode, HWND fullScreenWindow) override {
    Mirror* m = Find(fullScreenWindow ? fullScreenWindow : activeHwnd_);
    if (!m && !fullScreenWindow && !mirrors_.empty()) m = mirrors_.begin()->second.get();
    if (!m || mode.width <= 0 || mode.height <= 0) return false;
    DisplayMode before = CurrentMode();
    if (fullScreenHwnd_ && fullScreenHwnd_ != m->hwnd) LeaveFullScreen();
    if (!m->shown) Show(*m, true);
    if (!m->fullScreen) ExpectMoveToDisplay(*m);
    bool entered = EnterExclusive(*m, mode) || EnterDesktop(*m);
    if (entered) {
      m->fullScreen = true;
      fullScreenHwnd_ = m->hwnd;
      fullScreenMode_ = mode;
      SyncComposition();
    }
    // Last: the window procedures hearing of it may move or destroy windows.
    if (!SameMode(before, CurrentMode())) input::DisplayChanged();
    return entered;
  }

  void RestoreMode() override {
    if (!fullScreenHwnd_) return;
    DisplayMode before = CurrentMode();
    LeaveFullScreen();
    if (!SameMode(before, CurrentMode())) input::DisplayChanged();
  }

  std::string AdapterName() override {
    const char* video = SDL_GetCurrentVideoDriver();
    const char* display = SDL_GetDisplayName(0);
    std::string name = video ? video : "sdl";
    if (display && *display) name += std::string(" (") + display + ")";
    return name;
  }

  void WindowCreated(const NativeWindow& window) override {
    if (!window.hwnd || Find(window.hwnd)) return;
    auto m = std::make_unique<Mirror>();
    m->hwnd = window.hwnd;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (window.popup) flags |= SDL_WINDOW_BORDERLESS;
    if (window.topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    const RECT& c = window.clientRect;
    m->window = SDL_CreateWindow(window.title.c_str(), c.left, c.top, Width(c), Height(c), flags);
    if (!m->window) {
      Warn("sdl: cannot open a window: %s", SDL_GetError());
      SetLastError(ERROR_GEN_FAILURE);
      return;
    }
    if (!glYielded_) m->renderer = SDL_CreateRenderer(m->window, -1, SDL_RENDERER_ACCELERATED);
    if (!m->renderer) m->renderer = SDL_CreateRenderer(m->window, -1, SDL_RENDERER_SOFTWARE);
    if (!m->renderer) {
      Warn("sdl: cannot draw in a window: %s", SDL_GetError());
      SetLastError(ERROR_GEN_FAILURE);
      return;
    }
    m->state = window;
    m->state.visible = false;
    m->state.minimized = false;
    ids_[SDL_GetWindowID(m->window)] = window.hwnd;
    Mirror& mirror = *m;
    mirrors_[window.hwnd] = std::move(m);
    Apply(mirror, window);
  }

  void WindowChanged(const NativeWindow& window) override {
    if (Mirror* m = Find(window.hwnd)) Apply(*m, window);
  }

  void WindowDestroyed(HWND hwnd) override {
    auto it = mirrors_.find(hwnd);
    if (it == mirrors_.end()) return;
    if (fullScreenHwnd_ == hwnd) {
      fullScreenHwnd_ = nullptr;
      fullScreenMode_.reset();
    }
    if (activeHwnd_ == hwnd) activeHwnd_ = nullptr;
    ids_.erase(SDL_GetWindowID(it->second->window));
    mirrors_.erase(it);
    SyncComposition();
  }

  void Present(HWND hwnd, const FrameView& frame) override {
    Mirror* m = Find(hwnd);
    if (!m || !ValidFrame(frame)) return;
    size_t row = static_cast<size_t>(frame.width) * BytesPerPixel(frame.format);
    m->frame.resize(row * frame.height);
    const auto* src = static_cast<const std::uint8_t*>(frame.pixels);
    for (int y = 0; y < frame.height; ++y) {
      std::memcpy(m->frame.data() + row * y, src + static_cast<size_t>(frame.pitch) * y, row);
    }
    m->frameWidth = frame.width;
    m->frameHeight = frame.height;
    m->frameFormat = frame.format;
    Draw(*m);
  }

  // SDL's renderers hold a GL context current on this thread, and even its software renderer draws
  // through one unless told not to: every window gets a software renderer that does not.
  void YieldGl() override {
    if (glYielded_) return;
    glYielded_ = true;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    for (auto& [hwnd, m] : mirrors_) {
      if (m->texture) SDL_DestroyTexture(m->texture);
      if (m->renderer) SDL_DestroyRenderer(m->renderer);
      m->texture = nullptr;
      m->renderer = SDL_CreateRenderer(m->window, -1, SDL_RENDERER_SOFTWARE);
      if (!m->renderer) Warn("sdl: cannot draw in a window without GL: %s", SDL_GetError());
    }
    for (auto& [hwnd, m] : mirrors_) Draw(*m);
  }

  void PumpEvents() override {
    if (pending_) {
      SDL_Event e = *pending_;
      pending_.reset();
      Handle(e);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    SettleActivation();
  }

  // Waits in slices, so that a signal (which SDL's own wait would sleep through) is seen soon.
  void WaitEvents(DWORD milliseconds) override {
    constexpr DWORD kSliceMs = 50;
    if (pending_ || milliseconds == 0) return;
    SDL_Event e;
    for (DWORD waited = 0; milliseconds == INFINITE || waited < milliseconds; waited += kSliceMs) {
      if (vt::SignalPending()) return;
      const DWORD slice = milliseconds == INFINITE ? kSliceMs : std::min(kSliceMs, milliseconds - waited);
      if (SDL_WaitEventTimeout(&e, static_cast<int>(slice))) {
        pending_ = e;  // kept for the next PumpEvents, ahead of whatever arrived after it
        return;
      }
    }
  }

  void ShowCursor(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

  void WarpCursor(int screenX, int screenY) override {
    if (Mirror* m = Find(fullScreenHwnd_)) {
      SDL_Rect box = ScreenBox(*m);
      SDL_WarpMouseInWindow(m->window, ScreenToBox(screenX, box.x, box.w, fullScreenMode_->width),
                            ScreenToBox(screenY, box.y, box.h, fullScreenMode_->height));
      return;
    }
    // Through the window under the point: the desktop may have placed it elsewhere than asked.
    for (auto& [hwnd, m] : mirrors_) {
      const RECT& c = m->state.clientRect;
      if (m->shown && screenX >= c.left && screenX < c.right && screenY >= c.top && screenY < c.bottom) {
        SDL_WarpMouseInWindow(m->window, screenX - c.left, screenY - c.top);
        return;
      }
    }
    SDL_WarpMouseGlobal(screenX, screenY);
  }

  // No sound device is opened for a beep; it is counted so that it is not lost silently.
  void Beep() override { ++beeps_; }

  void ShowWarningBox(const char* caption, const char* text) override {
    Mirror* owner = Find(activeHwnd_);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption ? caption : "", text ? text : "",
                                 owner ? owner->window : nullptr) != 0) {
      TellUser("%s: %s", caption ? caption : "", text ? text : "");  // no box: the terminal shows it
    }
  }

 private:
  Mirror* Find(HWND hwnd) {
    auto it = mirrors_.find(hwnd);
    return it == mirrors_.end() ? nullptr : it->second.get();
  }

  Mirror* FindById(Uint32 id) {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : Find(it->second);
  }

  // --- Mirroring -------------------------------------------------------------------------------

  void Apply(Mirror& m, const NativeWindow& w) {
    if (w.title != m.state.title) SDL_SetWindowTitle(m.window, w.title.c_str());
    if (w.popup != m.state.popup) SDL_SetWindowBordered(m.window, w.popup ? SDL_FALSE : SDL_TRUE);
    if (w.topmost != m.state.topmost) SDL_SetWindowAlwaysOnTop(m.window, w.topmost ? SDL_TRUE : SDL_FALSE);
    bool moved = std::memcmp(&w.clientRect, &m.state.clientRect, sizeof(RECT)) != 0;
    bool wasMinimized = m.state.minimized;
    m.state = w;
    if (!m.fullScreen && (moved || !m.shown)) PlaceAt(m, w.clientRect);
    if (w.visible != m.shown) Show(m, w.visible);
    if (w.minimized && !wasMinimized) SDL_MinimizeWindow(m.window);
    if (!w.minimized && wasMinimized) SDL_RestoreWindow(m.window);
    SyncComposition();
  }

  // Outright: whatever SDL takes the window's place and size to be, which after full-screen need
  // not be what the X server has.
  static void PlaceAt(Mirror& m, const RECT& client, bool outright = false) {
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(m.window, &x, &y);
    SDL_GetWindowSize(m.window, &width, &height);
    if (outright || x != client.left || y != client.top) {
      ExpectMove(m, client.left, client.top);
      SDL_SetWindowPosition(m.window, client.left, client.top);
    }
    if (outright || width != Width(client) || height != Height(client)) {
      SDL_SetWindowSize(m.window, Width(client), Height(client));
    }
  }

  void Show(Mirror& m, bool visible) {
    m.shown = visible;
    ShowNative(m);
    if (visible) Draw(m);
  }

  // While a full-screen window is on the screen, our other windows (dialogs) are drawn into it at
  // their place in the game's screen, as GDI draws over a full-screen display: a window of their
  // own would sit outside the scaled picture, or behind the full-screen one, and taking the focus
  // from it would minimise the game.
  Mirror* CompositingFullScreen() {
    Mirror* fs = Find(fullScreenHwnd_);
    return fs && fs->fullScreen && fs->shown && !fs->state.minimized ? fs : nullptr;
  }
  bool Composited(const Mirror& m) {
    const Mirror* fs = CompositingFullScreen();
    return fs && fs != &m;
  }

  void ShowNative(Mirror& m) {
    const bool want = m.shown && !Composited(m);
    if (want == m.nativeShown) return;
    m.nativeShown = want;
    if (want) {
      SDL_ShowWindow(m.window);
    } else {
      SDL_HideWindow(m.window);
    }
  }

  void SyncComposition() {
    for (auto& [hwnd, m] : mirrors_) {
      const bool was = m->nativeShown;
      ShowNative(*m);
      if (m->nativeShown && !was) Draw(*m);
    }
    if (Mirror* fs = Find(fullScreenHwnd_)) Draw(*fs);
  }

  static void ExpectMove(Mirror& m, int x, int y) {
    if (m.moveEchoes.size() == kMaxMoveEchoes) m.moveEchoes.erase(m.moveEchoes.begin());
    m.moveEchoes.push_back({x, y});
  }

  static int DisplayOf(const Mirror& m) { return std::max(0, SDL_GetWindowDisplayIndex(m.window)); }

  // Going full-screen moves the window to the display's corner; that report may arrive after
  // full-screen has been left again, and must not read as the user moving the window there.
  static void ExpectMoveToDisplay(Mirror& m) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(DisplayOf(m), &bounds) == 0) ExpectMove(m, bounds.x, bounds.y);
  }

  // Puts the window where a full-screen window of width x height lies: at its display's corner.
  // SDL only asks the window manager for full-screen; without one the X window keeps the game's
  // size while SDL draws for the whole screen, and the screen shows the corner of the picture that
  // falls inside it. A window manager finds the window in place already. A full-screen window
  // keeps its size through SDL's calls, so one of another size leaves full-screen first.
  static void CoverDisplay(Mirror& m, int width, int height) {
    if (SDL_GetWindowFlags(m.window) & SDL_WINDOW_FULLSCREEN) {
      int w = 0, h = 0;
      SDL_GetWindowSize(m.window, &w, &h);
      if (w == width && h == height) return;
      SDL_SetWindowFullscreen(m.window, 0);
    }
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(DisplayOf(m), &bounds) != 0) return;
    PlaceAt(m, RECT{bounds.x, bounds.y, bounds.x + width, bounds.y + height}, true);
  }

  bool EnterExclusive(Mirror& m, const DisplayMode& mode) {
    SDL_DisplayMode want{};
    want.w = mode.width;
    want.h = mode.height;
    want.refresh_rate = mode.refreshRate;
    SDL_DisplayMode closest{};
    if (!SDL_GetClosestDisplayMode(DisplayOf(m), &want, &closest)) return false;
    if (closest.w != mode.width || closest.h != mode.height) return false;
    CoverDisplay(m, closest.w, closest.h);
    if (SDL_SetWindowDisplayMode(m.window, &closest) != 0) return false;
    return SDL_SetWindowFullscreen(m.window, SDL_WINDOW_FULLSCREEN) == 0;
  }

  // The desktop keeps its mode; Draw scales the picture into it.
  static bool EnterDesktop(Mirror& m) {
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(DisplayOf(m), &desktop) == 0) CoverDisplay(m, desktop.w, desktop.h);
    return SDL_SetWindowFullscreen(m.window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
  }

  void LeaveFullScreen() {
    Mirror* m = Find(fullScreenHwnd_);
    fullScreenHwnd_ = nullptr;
    fullScreenMode_.reset();
    if (!m) return;
    SDL_SetWindowFullscreen(m->window, 0);  // SDL gives the display its desktop mode back
    m->fullScreen = false;
    PlaceAt(*m, m->state.clientRect, true);
    Draw(*m);
    SyncComposition();
  }

  // Where the game's whole screen lies in the full-screen window, in window coordinates (those of
  // mouse events) or, given the renderer's output size, in output pixels. With a real mode change
  // it is the whole window.
  SDL_Rect ScreenBox(Mirror& m, bool outputPixels = false) {
    int w = 0, h = 0;
    if (!outputPixels || SDL_GetRendererOutputSize(m.renderer, &w, &h) != 0) SDL_GetWindowSize(m.window, &w, &h);
    return Letterbox(w, h, fullScreenMode_->width, fullScreenMode_->height);
  }

  // A client area (the full-screen window's own, or a window drawn into it) within the
  // letterboxed screen, in output pixels.
  SDL_Rect FullScreenTarget(Mirror& m, const RECT& c) {
    SDL_Rect box = ScreenBox(m, true);
    auto x = [&](LONG at) { return box.x + static_cast<int>(std::int64_t{at} * box.w / fullScreenMode_->width); };
    auto y = [&](LONG at) { return box.y + static_cast<int>(std::int64_t{at} * box.h / fullScreenMode_->height); };
    return SDL_Rect{x(c.left), y(c.top), std::max(1, x(c.right) - x(c.left)), std::max(1, y(c.bottom) - y(c.top))};
  }

  // --- Drawing ---------------------------------------------------------------------------------

  void Draw(Mirror& m) {
    if (Composited(m)) {
      Draw(*CompositingFullScreen());
      return;
    }
    if (!m.shown || m.state.minimized || !m.renderer) return;
    SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
    SDL_RenderClear(m.renderer);
    if (!m.frame.empty() && UploadFrame(m)) {
      if (m.fullScreen && fullScreenMode_) {
        SDL_Rect target = FullScreenTarget(m, m.state.clientRect);
        SDL_RenderCopy(m.renderer, m.texture, nullptr, &target);
      } else {
        SDL_RenderCopy(m.renderer, m.texture, nullptr, nullptr);
      }
    }
    if (CompositingFullScreen() == &m) DrawComposited(m);
    SDL_RenderPresent(m.renderer);
  }

  // The other shown windows' last frames over the full-screen picture. Their textures are made for
  // the full-screen renderer at each draw: dialogs are small and the game does not present while
  // one is open.
  void DrawComposited(Mirror& fs) {
    for (auto& [hwnd, m] : mirrors_) {
      if (m.get() == &fs || !m->shown || m->state.minimized || m->frame.empty()) continue;
      SDL_Texture* texture = SDL_CreateTexture(fs.renderer, TextureFormat(m->frameFormat),
                                               SDL_TEXTUREACCESS_STATIC, m->frameWidth, m->frameHeight);
      if (!texture) continue;
      if (SDL_UpdateTexture(texture, nullptr, m->frame.data(), m->frameWidth * BytesPerPixel(m->frameFormat)) == 0) {
        SDL_Rect target = FullScreenTarget(fs, m->state.clientRect);
        SDL_RenderCopy(fs.renderer, texture, nullptr, &target);
      }
      SDL_DestroyTexture(texture);
    }
  }

  bool UploadFrame(Mirror& m) {
    Uint32 format = TextureFormat(m.frameFormat);
    if (!m.texture || m.textureWidth != m.frameWidth || m.textureHeight != m.frameHeight ||
        m.textureFormat != format) {
      if (m.texture) SDL_DestroyTexture(m.texture);
      m.texture = SDL_CreateTexture(m.renderer, format, SDL_TEXTUREACCESS_STREAMING, m.frameWidth, m.frameHeight);
      m.textureWidth = m.frameWidth;
      m.textureHeight = m.frameHeight;
      m.textureFormat = format;
      if (!m.texture) return false;
    }
    return SDL_UpdateTexture(m.texture, nullptr, m.frame.data(), m.frameWidth * BytesPerPixel(m.frameFormat)) == 0;
  }

  void DropTextures() {
    for (auto& [hwnd, m] : mirrors_) {
      if (m->texture) SDL_DestroyTexture(m->texture);
      m->texture = nullptr;
      Draw(*m);
    }
  }

  // --- Events ----------------------------------------------------------------------------------

  static void ReleaseEvent(SDL_Event& e) {
    if (e.type == SDL_DROPFILE || e.type == SDL_DROPTEXT) SDL_free(e.drop.file);
  }

  void Handle(SDL_Event& e) {
    switch (e.type) {
      case SDL_MOUSEMOTION:
        MouseAt(e.motion.windowID, e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        MouseButton(e.button);
        break;
      case SDL_MOUSEWHEEL:
        // SDL counts notches, positive away from the user unless the system flips them.
        if (FindById(e.wheel.windowID) && e.wheel.y != 0) {
          const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
          input::MouseWheel(notches * 120);
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // A release always counts, also one SDL sends to a window that was just replaced: a key
        // left down would make every later key a system key.
        if (e.type == SDL_KEYUP || FindById(e.key.windowID) || e.key.windowID == 0) {
          if (int vk = sdl::VirtualKey(e.key.keysym.sym, e.key.keysym.scancode)) {
            input::Key(vk, e.type == SDL_KEYDOWN);
          }
        }
        break;
      case SDL_TEXTINPUT:
        TextTyped(e.text.text);
        break;
      case SDL_WINDOWEVENT:
        WindowEvent(e.window);
        break;
      case SDL_DISPLAYEVENT:
        input::DisplayChanged();
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        DropTextures();
        break;
      case SDL_QUIT:
        CloseAll();
        break;
      default:
        break;
    }
    ReleaseEvent(e);
  }

  void MouseAt(Uint32 windowId, int x, int y) {
    Mirror* m = FindById(windowId);
    if (!m) return;
    if (m->fullScreen && fullScreenMode_) {
      SDL_Rect box = ScreenBox(*m);
      input::MouseMove(BoxToScreen(x, box.x, box.w, fullScreenMode_->width),
                       BoxToScreen(y, box.y, box.h, fullScreenMode_->height));
      return;
    }
    input::MouseMove(m->state.clientRect.left + x, m->state.clientRect.top + y);
  }

  void MouseButton(const SDL_MouseButtonEvent& b) {
    input::Button button;
    switch (b.button) {
      case SDL_BUTTON_LEFT: button = input::Button::Left; break;
      case SDL_BUTTON_RIGHT: button = input::Button::Right; break;
      case SDL_BUTTON_MIDDLE: button = input::Button::Middle; break;
      default: return;
    }
    if (!FindById(b.windowID)) return;
    MouseAt(b.windowID, b.x, b.y);  // the press happens where the button event says
    input::MouseButton(button, b.state == SDL_PRESSED);
  }

  // Key messages already carry every ASCII character (TranslateMessage makes them); only what a
  // layout or input method produces beyond ASCII comes through as text.
  static void TextTyped(const char* utf8) {
    bool beyondAscii = false;
    for (const char* p = utf8; *p; ++p) beyondAscii |= static_cast<unsigned char>(*p) >= 0x80;
    if (beyondAscii) input::Text(utf8);
  }

  void WindowEvent(const SDL_WindowEvent& w) {
    Mirror* m = FindById(w.windowID);
    if (!m) return;
    HWND hwnd = m->hwnd;
    switch (w.event) {
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        Draw(*m);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        pendingDeactivation_ = false;
        if (activeHwnd_ != hwnd) {
          activeHwnd_ = hwnd;
          input::Activate(hwnd, true);
        }
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        // Settled after the queue is drained: focus may only be moving to another of our windows.
        if (activeHwnd_ == hwnd) pendingDeactivation_ = true;
        break;
      case SDL_WINDOWEVENT_CLOSE:
        input::CloseRequested(hwnd);
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        if (!m->state.minimized) input::Minimize(hwnd);
        break;
      case SDL_WINDOWEVENT_RESTORED:
        if (m->state.minimized) input::Restore(hwnd);
        break;
      case SDL_WINDOWEVENT_MOVED:
        MovedTo(*m, w.data1, w.data2);
        break;
      default:
        break;
    }
  }

  void MovedTo(Mirror& m, int x, int y) {
    const NativeWindow& s = m.state;
    auto echo = std::find_if(m.moveEchoes.begin(), m.moveEchoes.end(),
                             [x, y](const SDL_Point& p) { return p.x == x && p.y == y; });
    if (echo != m.moveEchoes.end()) {
      m.moveEchoes.erase(m.moveEchoes.begin(), echo + 1);  // SDL reports moves in order
      return;
    }
    if (m.fullScreen || (x == s.clientRect.left && y == s.clientRect.top)) return;
    // The Win32 layer places windows by their frame; the SDL window is the client area.
    input::WindowMovedByUser(m.hwnd, x - (s.clientRect.left - s.windowRect.left),
                             y - (s.clientRect.top - s.windowRect.top));
  }

  void SettleActivation() {
    if (!pendingDeactivation_) return;
    pendingDeactivation_ = false;
    SDL_Window* focus = SDL_GetKeyboardFocus();
    if (focus && FindById(SDL_GetWindowID(focus))) return;  // its gain event is on the way
    HWND was = activeHwnd_;
    activeHwnd_ = nullptr;
    if (was) input::Activate(was, false);
  }

  void CloseAll() {
    std::vector<HWND> windows;
    for (auto& [hwnd, m] : mirrors_) windows.push_back(hwnd);
    for (HWND hwnd : windows) {
      if (Find(hwnd)) input::CloseRequested(hwnd);
    }
  }

  std::map<HWND, std::unique_ptr<Mirror>> mirrors_;
  std::unordered_map<Uint32, HWND> ids_;
  std::optional<SDL_Event> pending_;
  HWND activeHwnd_ = nullptr;
  bool pendingDeactivation_ = false;
  HWND fullScreenHwnd_ = nullptr;
  std::optional<DisplayMode> fullScreenMode_;
  unsigned beeps_ = 0;
  bool glYielded_ = false;  // a backend draws with GL on this thread: the renderers do without it
};

}  // namespace

std::unique_ptr<Driver> CreateSdlDriver() {
  // The program keeps its own signals, and closing the last window is the program's business.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A full-screen window gets out of the way when the user switches away, whichever way it covers
  // the display; its focus loss still deactivates the app and its restore brings it back.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "1");
  // A click that activates a window reaches it too, as the Win32 layer expects.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  static bool videoUp = false;
  if (!videoUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Warn("sdl: cannot start the video: %s", SDL_GetError());
    return nullptr;
  }
  videoUp = true;
  return std::make_unique<SdlDriver>();
}

}  // namespace vt
