// The real desktop: every visible top-level window of the Win32 layer becomes an SDL window that
// shows its client area; SDL's events come back as vt::input calls. The Win32 layer owns all
// window state; this driver only mirrors it, so a window proc that reacts to an input call by
// moving or destroying windows re-enters the driver safely (no mirror is held across those calls).
#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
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

int BytesPerPixel(PixelFormat format) { return format == PixelFormat::RGB565 ? 2 : 4; }

Uint32 TextureFormat(PixelFormat format) {
  return format == PixelFormat::RGB565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
}

int Width(const RECT& r) { return std::max<LONG>(1, r.right - r.left); }
int Height(const RECT& r) { return std::max<LONG>(1, r.bottom - r.top); }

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

  bool SetMode(const DisplayMode& mode, HWND fullScreenWindow) override {
    Mirror* m = Find(fullScreenWindow ? fullScreenWindow : activeHwnd_);
    if (!m && !fullScreenWindow && !mirrors_.empty()) m = mirrors_.begin()->second.get();
    if (!m || mode.width <= 0 || mode.height <= 0) return false;
    fullScreenWindow = m->hwnd;
    if (fullScreenHwnd_ && fullScreenHwnd_ != fullScreenWindow) RestoreMode();
    if (!m->shown) Show(*m, true);
    if (!EnterExclusive(*m, mode) && !EnterDesktop(*m, mode)) return false;
    m->fullScreen = true;
    fullScreenHwnd_ = fullScreenWindow;
    fullScreenMode_ = mode;
    Draw(*m);
    return true;
  }

  void RestoreMode() override {
    Mirror* m = Find(fullScreenHwnd_);
    fullScreenHwnd_ = nullptr;
    fullScreenMode_.reset();
    if (!m) return;
    SDL_SetWindowFullscreen(m->window, 0);
    SDL_RenderSetLogicalSize(m->renderer, 0, 0);
    m->fullScreen = false;
    PlaceAt(*m, m->state.clientRect);
    Draw(*m);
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
      std::fprintf(stderr, "vantor: cannot open a window: %s\n", SDL_GetError());
      return;
    }
    m->renderer = SDL_CreateRenderer(m->window, -1, SDL_RENDERER_ACCELERATED);
    if (!m->renderer) m->renderer = SDL_CreateRenderer(m->window, -1, SDL_RENDERER_SOFTWARE);
    if (!m->renderer) {
      std::fprintf(stderr, "vantor: cannot draw in a window: %s\n", SDL_GetError());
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
  }

  void Present(HWND hwnd, const FrameView& frame) override {
    Mirror* m = Find(hwnd);
    int bpp = BytesPerPixel(frame.format);
    if (!m || !frame.pixels || frame.width <= 0 || frame.height <= 0 || frame.pitch < frame.width * bpp) {
      return;
    }
    size_t row = static_cast<size_t>(frame.width) * bpp;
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

  void WaitEvents(DWORD milliseconds) override {
    if (pending_ || milliseconds == 0) return;
    SDL_Event e;
    int got = milliseconds == INFINITE
                  ? SDL_WaitEvent(&e)
                  : SDL_WaitEventTimeout(&e, static_cast<int>(std::min<DWORD>(milliseconds, INT_MAX)));
    // Kept for the next PumpEvents, ahead of whatever arrived after it.
    if (got) pending_ = e;
  }

  void ShowCursor(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

  void WarpCursor(int screenX, int screenY) override {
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
      std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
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
  }

  void PlaceAt(Mirror& m, const RECT& client) {
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(m.window, &x, &y);
    SDL_GetWindowSize(m.window, &width, &height);
    if (x != client.left || y != client.top) {
      if (m.moveEchoes.size() == kMaxMoveEchoes) m.moveEchoes.erase(m.moveEchoes.begin());
      m.moveEchoes.push_back({static_cast<int>(client.left), static_cast<int>(client.top)});
      SDL_SetWindowPosition(m.window, client.left, client.top);
    }
    if (width != Width(client) || height != Height(client)) {
      SDL_SetWindowSize(m.window, Width(client), Height(client));
    }
  }

  void Show(Mirror& m, bool visible) {
    m.shown = visible;
    if (visible) {
      SDL_ShowWindow(m.window);
      Draw(m);
    } else {
      SDL_HideWindow(m.window);
    }
  }

  bool EnterExclusive(Mirror& m, const DisplayMode& mode) {
    SDL_DisplayMode want{};
    want.w = mode.width;
    want.h = mode.height;
    want.refresh_rate = mode.refreshRate;
    SDL_DisplayMode closest{};
    int display = std::max(0, SDL_GetWindowDisplayIndex(m.window));
    if (!SDL_GetClosestDisplayMode(display, &want, &closest)) return false;
    if (closest.w != mode.width || closest.h != mode.height) return false;
    if (SDL_SetWindowDisplayMode(m.window, &closest) != 0) return false;
    if (SDL_SetWindowFullscreen(m.window, SDL_WINDOW_FULLSCREEN) != 0) return false;
    SDL_RenderSetLogicalSize(m.renderer, 0, 0);
    return true;
  }

  // The desktop keeps its mode; the frame is scaled up, its aspect kept.
  bool EnterDesktop(Mirror& m, const DisplayMode& mode) {
    if (SDL_SetWindowFullscreen(m.window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
    SDL_RenderSetLogicalSize(m.renderer, mode.width, mode.height);
    return true;
  }

  // --- Drawing ---------------------------------------------------------------------------------

  void Draw(Mirror& m) {
    if (!m.shown || m.state.minimized || !m.renderer) return;
    SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
    SDL_RenderClear(m.renderer);
    if (!m.frame.empty() && UploadFrame(m)) SDL_RenderCopy(m.renderer, m.texture, nullptr, nullptr);
    SDL_RenderPresent(m.renderer);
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
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (FindById(e.key.windowID) || e.key.windowID == 0) {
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
};

}  // namespace

std::unique_ptr<Driver> CreateSdlDriver() {
  // The program keeps its own signals, and closing the last window is the program's business.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // A click that activates a window reaches it too, as the Win32 layer expects.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  static bool videoUp = false;
  if (!videoUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  videoUp = true;
  return std::make_unique<SdlDriver>();
}

}  // namespace vt
