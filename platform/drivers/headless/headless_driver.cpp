// The simulated desktop: a mode of settable size and depth, top-level windows as the Win32 layer
// reports them, every presented frame kept, warnings and beeps counted. Scripted input enters
// through vt::input, the same path a real desktop's events take.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "system_internal.h"
#include "vantor/headless.h"
#include "window_internal.h"

namespace vt {
namespace {

// An idle hook that returns true without changing anything this many times in a row would spin
// for ever; the wait gives up instead.
constexpr int kIdleLimit = 1000;

// Decides whether a mode switch is announced: the callers send DisplayChanged only when some field
// differs.
bool SameMode(const DisplayMode& a, const DisplayMode& b) {
  return a.width == b.width && a.height == b.height && a.bitsPerPixel == b.bitsPerPixel &&
         a.refreshRate == b.refreshRate;
}

bool ValidMode(const DisplayMode& m) {
  return m.width > 0 && m.height > 0 && m.width <= 16384 && m.height <= 16384 &&
         (m.bitsPerPixel == 8 || m.bitsPerPixel == 16 || m.bitsPerPixel == 24 || m.bitsPerPixel == 32);
}

// Widens each channel by repeating its top bits in the low ones, so that full intensity stays
// full: red 31 becomes 248 | 7 = 255, and red 16 becomes 128 | 4 = 132.
std::uint32_t Expand565(std::uint16_t p) {
  std::uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
  return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// Makes a frame that owns its pixels, independent of the view's memory. Both formats come out as
// tightly packed 32-bit rows with the top byte zero.
headless::Frame Copy(HWND hwnd, const FrameView& view) {
  headless::Frame f;
  f.hwnd = hwnd;
  f.time = GetTickCount();
  f.width = view.width;
  f.height = view.height;
  f.pixels.resize(static_cast<std::size_t>(view.width) * static_cast<std::size_t>(view.height));
  const auto* base = static_cast<const std::uint8_t*>(view.pixels);
  for (int y = 0; y < view.height; ++y) {
    // The source steps by pitch in bytes, the copy by width in pixels; padding at the end of a
    // source row is dropped.
    const std::uint8_t* row = base + static_cast<std::size_t>(view.pitch) * static_cast<std::size_t>(y);
    std::uint32_t* out = f.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(view.width);
    if (view.format == PixelFormat::XRGB8888) {
      std::memcpy(out, row, static_cast<std::size_t>(view.width) * 4);
      // The X byte has no defined meaning, so it is cleared; frames that look alike then also
      // compare alike.
      for (int x = 0; x < view.width; ++x) out[x] &= 0x00FFFFFFu;
    } else {
      for (int x = 0; x < view.width; ++x) {
        std::uint16_t p;
        // Copied bytewise, as the row need not be aligned for 16-bit reads.
        std::memcpy(&p, row + 2 * x, 2);
        out[x] = Expand565(p);
      }
    }
  }
  return f;
}

// Holds the whole simulated desktop. The Win32 layer drives it through the Driver overrides, while
// the functions in vt::headless reach the same public fields through Current().
class HeadlessDriver final : public Driver {
 public:
  const char* Name() const override { return "headless"; }

  // The full-screen mode hides the desktop mode without overwriting it, so RestoreMode has only to
  // drop the flag.
  DisplayMode CurrentMode() override { return fullScreen_ ? fullScreenMode_ : desktop_; }
  DisplayMode RegistryMode() override { return desktop_; }

  bool SetMode(const DisplayMode& mode, HWND) override {
    if (!ValidMode(mode)) return false;
    // Taken before the fields change, for the comparison below. Going full screen in the desktop's
    // own mode, such as 1024x768x32 at 60, announces nothing.
    DisplayMode before = CurrentMode();
    fullScreen_ = true;
    fullScreenMode_ = mode;
    if (!SameMode(before, CurrentMode())) input::DisplayChanged();
    return true;
  }

  void RestoreMode() override {
    if (!fullScreen_) return;
    DisplayMode before = CurrentMode();
    fullScreen_ = false;
    if (!SameMode(before, CurrentMode())) input::DisplayChanged();
  }

  std::string AdapterName() override { return "Vantor Headless Display"; }

  void WindowCreated(const NativeWindow& window) override {
    // Drops an entry with the same handle first, so that a handle stands in the list once.
    WindowDestroyed(window.hwnd);
    windows_.push_back(window);
  }

  // A window that was not reported as created is ignored, not added.
  void WindowChanged(const NativeWindow& window) override {
    for (NativeWindow& w : windows_) {
      if (w.hwnd == window.hwnd) w = window;
    }
  }

  void WindowDestroyed(HWND hwnd) override {
    std::erase_if(windows_, [hwnd](const NativeWindow& w) { return w.hwnd == hwnd; });
  }

  void Present(HWND hwnd, const FrameView& frame) override {
    // Counts frames that are not kept as well, so the count can exceed the number of stored
    // frames.
    ++frameCount_;
    if (capacity_ == 0) return;
    // Makes room for one more by dropping the oldest: with 64 stored and a capacity of 64, 64 - 64
    // + 1 = 1 goes.
    if (frames_.size() >= capacity_) frames_.erase(frames_.begin(), frames_.begin() + static_cast<std::ptrdiff_t>(frames_.size() - capacity_ + 1));
    frames_.push_back(Copy(hwnd, frame));
  }

  void PumpEvents() override {}  // scripted input is delivered when the script calls it

  // Nothing outside can wake this wait, so an endless one asks the idle hook for progress. WM_QUIT
  // is posted when there is no hook, when the hook returns false, or when it keeps returning true
  // without effect.
  void WaitEvents(DWORD milliseconds) override {
    if (milliseconds == 0) return;
    if (milliseconds != INFINITE) {
      Sleep(milliseconds);  // takes no time under the virtual clock
      return;
    }
    if (!idleHook_) {
      Warn("headless: GetMessage would wait forever (no idle hook is set); posting WM_QUIT");
      PostQuitMessage(0);
      return;
    }
    // Serial and clock are noted before the hook runs; a change in either counts as progress.
    std::uint64_t serial = core::S().serial;
    DWORD time = GetTickCount();
    std::function<bool()> hook = idleHook_;  // the hook may replace itself
    if (!hook()) {
      PostQuitMessage(0);
      return;
    }
    if (core::S().serial != serial || GetTickCount() != time) {
      // Only unbroken idleness counts: a single hook call with an effect starts the count again.
      idleStreak_ = 0;
    } else if (++idleStreak_ >= kIdleLimit) {
      Warn("headless: the idle hook changed nothing %d times in a row; posting WM_QUIT", kIdleLimit);
      idleStreak_ = 0;
      PostQuitMessage(0);
    }
  }

  void ShowCursor(bool visible) override { cursorVisible_ = visible; }
  void WarpCursor(int, int) override {}
  void Beep() override { ++beeps_; }

  void ShowWarningBox(const char* caption, const char* text) override {
    warnings_.emplace_back(caption ? caption : "", text ? text : "");
    TellUser("%s: %s", caption ? caption : "", text ? text : "");  // a box nobody sees: the terminal shows it
  }

  // --- What the headless API reaches ---------------------------------------------------------
  bool SetDesktop(const DisplayMode& mode) {
    if (!ValidMode(mode)) return false;
    // While full screen, CurrentMode does not see desktop_, so the new desktop is stored without
    // an announcement and shows after RestoreMode.
    DisplayMode before = CurrentMode();
    desktop_ = mode;
    if (!SameMode(before, CurrentMode())) input::DisplayChanged();
    return true;
  }

  DisplayMode desktop_{1024, 768, 32, 60};
  bool fullScreen_ = false;
  DisplayMode fullScreenMode_;
  std::vector<NativeWindow> windows_;
  std::vector<headless::Frame> frames_;
  // Most frames kept at once; 0 keeps none, though they are still counted.
  std::size_t capacity_ = 64;
  std::size_t frameCount_ = 0;
  std::function<bool()> idleHook_;
  int idleStreak_ = 0;
  bool cursorVisible_ = true;
  int beeps_ = 0;
  std::vector<std::pair<std::string, std::string>> warnings_;
};

// Null when another driver is in use; the headless functions then do nothing or answer with an
// empty value.
HeadlessDriver* Current() { return dynamic_cast<HeadlessDriver*>(&CurrentDriver()); }

}  // namespace

std::unique_ptr<Driver> CreateHeadlessDriver() { return std::make_unique<HeadlessDriver>(); }

namespace headless {
namespace {

// Frames and Warnings return references, so they need lasting empty lists to refer to when the
// driver is not the headless one.
const std::vector<Frame> kNoFrames;
const std::vector<std::pair<std::string, std::string>> kNoWarnings;

struct Typed {
  int vk = 0;
  bool shift = false;
};

// The key and Shift state that type a character on a US layout; vk 0 when none does.
Typed KeyFor(char c) {
  // The position in the string is the digit whose key types the character: '!' stands at 1, so it
  // gives key '1' with Shift.
  static constexpr char kShiftedDigits[] = ")!@#$%^&*(";
  static constexpr struct {
    int vk;
    char plain, shifted;
  } kPunctuation[] = {
      {VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
      {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},
      {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},    {VK_OEM_7, '\'', '"'},
  };
  // Virtual key codes of letters and digits equal the ASCII codes of 'A'..'Z' and '0'..'9', so 'c'
  // becomes 'C' without Shift.
  if (c >= 'a' && c <= 'z') return {c - 'a' + 'A', false};
  if (c >= 'A' && c <= 'Z') return {c, true};
  if (c >= '0' && c <= '9') return {c, false};
  for (int d = 0; d < 10; ++d) {
    if (kShiftedDigits[d] == c) return {'0' + d, true};
  }
  for (const auto& p : kPunctuation) {
    if (p.plain == c) return {p.vk, false};
    if (p.shifted == c) return {p.vk, true};
  }
  switch (c) {
    case ' ': return {VK_SPACE, false};
    case '\n':
    case '\r': return {VK_RETURN, false};
    case '\t': return {VK_TAB, false};
    case '\b': return {VK_BACK, false};
    case '\x1b': return {VK_ESCAPE, false};
    default: return {};
  }
}

}  // namespace

bool Active() { return Current() != nullptr; }

bool SetDesktopMode(const DisplayMode& mode) {
  HeadlessDriver* d = Current();
  return d && d->SetDesktop(mode);
}

DisplayMode Desktop() {
  HeadlessDriver* d = Current();
  return d ? d->desktop_ : DisplayMode{};
}

void MoveMouse(int x, int y) {
  if (Active()) input::MouseMove(x, y);
}

void PressButton(input::Button button) {
  if (Active()) input::MouseButton(button, true);
}

void ReleaseButton(input::Button button) {
  if (Active()) input::MouseButton(button, false);
}

void Click(int x, int y, input::Button button) {
  // The move comes first, so that the button events follow the pointer's arrival at the new place.
  MoveMouse(x, y);
  PressButton(button);
  ReleaseButton(button);
}

void KeyDown(int virtualKey) {
  if (Active()) input::Key(virtualKey, true);
}

void KeyUp(int virtualKey) {
  if (Active()) input::Key(virtualKey, false);
}

void PressKey(int virtualKey) {
  KeyDown(virtualKey);
  KeyUp(virtualKey);
}

// Sends key presses for each character and returns how many were typed. Characters without a key
// in KeyFor are skipped, so the result can be less than the text's length.
std::size_t TypeText(const std::string& ascii) {
  if (!Active()) return 0;
  std::size_t typed = 0;
  for (char c : ascii) {
    Typed t = KeyFor(c);
    if (!t.vk) continue;
    // The low bit is the toggle state, which tells whether Caps Lock is on; it is read anew for
    // each character.
    bool capsOn = core::S().asyncKeys[VK_CAPITAL] & 0x01;
    bool letter = t.vk >= 'A' && t.vk <= 'Z';
    // Caps Lock reverses Shift for letters alone: with it on, 'a' needs Shift and 'A' does not,
    // while '!' needs it either way.
    bool shift = letter && capsOn ? !t.shift : t.shift;
    if (shift) KeyDown(VK_SHIFT);
    PressKey(t.vk);
    if (shift) KeyUp(VK_SHIFT);
    ++typed;
  }
  return typed;
}

void Activate(HWND hwnd) {
  if (Active()) input::Activate(hwnd, true);
}

void Deactivate(HWND hwnd) {
  if (Active()) input::Activate(hwnd, false);
}

void Close(HWND hwnd) {
  if (Active()) input::CloseRequested(hwnd);
}

void Minimize(HWND hwnd) {
  if (Active()) input::Minimize(hwnd);
}

void Restore(HWND hwnd) {
  if (Active()) input::Restore(hwnd);
}

void SetIdleHook(std::function<bool()> hook) {
  // An empty function removes the hook, after which an endless wait posts WM_QUIT.
  if (HeadlessDriver* d = Current()) d->idleHook_ = std::move(hook);
}

// The reference is to the driver's live list, which later presents, ClearFrames and
// SetFrameCapacity change.
const std::vector<Frame>& Frames() {
  HeadlessDriver* d = Current();
  return d ? d->frames_ : kNoFrames;
}

std::size_t FrameCount() {
  HeadlessDriver* d = Current();
  return d ? d->frameCount_ : 0;
}

void SetFrameCapacity(std::size_t frames) {
  HeadlessDriver* d = Current();
  if (!d) return;
  d->capacity_ = frames;
  if (d->frames_.size() > frames) {
    // The oldest go first: cutting 64 stored frames to 10 erases the first 54.
    d->frames_.erase(d->frames_.begin(), d->frames_.begin() + static_cast<std::ptrdiff_t>(d->frames_.size() - frames));
  }
}

std::size_t FrameCapacity() {
  HeadlessDriver* d = Current();
  return d ? d->capacity_ : 0;
}

// Searches from the newest back; a null hwnd matches any window. The pointer goes stale once the
// frame list changes, so copy the frame to keep it longer.
const Frame* LastFrame(HWND hwnd) {
  const std::vector<Frame>& frames = Frames();
  for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
    if (!hwnd || it->hwnd == hwnd) return &*it;
  }
  return nullptr;
}

void ClearFrames() {
  if (HeadlessDriver* d = Current()) d->frames_.clear();
}

namespace {

// The folder is made when missing, so that a tool can name a fresh output folder.
bool SaveSurface(SDL_Surface* surface, const std::string& path) {
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  std::error_code error;
  // The error is not looked at: if the folder could not be made, saving the file fails below and
  // reports it.
  if (!parent.empty()) std::filesystem::create_directories(parent, error);
  // Null means the caller's surface creation failed, so SDL_GetError still holds that reason.
  if (!surface) {
    Warn("headless: cannot save %s: %s", path.c_str(), SDL_GetError());
    SetLastError(ERROR_GEN_FAILURE);
    return false;
  }
  // Cleared so that a value left by an earlier call is not taken for this save's failure.
  errno = 0;
  bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) {
    // The file system's reason where there is one (a missing folder, no permission, a full disk).
    const int reason = errno;
    Warn("headless: cannot save %s: %s", path.c_str(), SDL_GetError());
    // Without a reason in errno, as when the encoder itself fails, the general error is set.
    SetLastError(reason ? system::ErrorFromErrno(reason, path) : ERROR_GEN_FAILURE);
  }
  // The surface is given up to this function, which frees it whether or not the save worked.
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace

bool SaveFramePng(const Frame& frame, const std::string& path) {
  // A Frame's size and pixels are separate fields that a caller can fill, so too few pixels are
  // refused before SDL would read past them.
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.pixels.size() < static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height)) {
    Warn("headless: cannot save %s: the frame is empty", path.c_str());
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // Stored frames are packed 32-bit rows, hence a pitch of width * 4.
  FrameView view{frame.pixels.data(), frame.width, frame.height, frame.width * 4, PixelFormat::XRGB8888};
  return SaveFramePng(view, path);
}

bool SaveFramePng(const FrameView& frame, const std::string& path) {
  if (!ValidFrame(frame)) {
    Warn("headless: cannot save %s: not a frame that can be read", path.c_str());
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // SDL's RGB888 is the 32-bit format with an unused top byte, the same layout as XRGB8888.
  Uint32 format = frame.format == PixelFormat::RGB565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
  // SDL only reads the pixels here; the surface does not outlive this call.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(frame.pixels), frame.width,
                                                            frame.height, BytesPerPixel(frame.format) * 8,
                                                            frame.pitch, format);
  return SaveSurface(surface, path);
}

const std::vector<std::pair<std::string, std::string>>& Warnings() {
  HeadlessDriver* d = Current();
  return d ? d->warnings_ : kNoWarnings;
}

bool CursorVisible() {
  HeadlessDriver* d = Current();
  return d && d->cursorVisible_;
}

POINT CursorPosition() {
  POINT p{};
  GetCursorPos(&p);
  return p;
}

int Beeps() {
  HeadlessDriver* d = Current();
  return d ? d->beeps_ : 0;
}

// Returns a copy, so a caller can go through it while windows are created or destroyed.
std::vector<NativeWindow> Windows() {
  HeadlessDriver* d = Current();
  return d ? d->windows_ : std::vector<NativeWindow>{};
}

}  // namespace headless
}  // namespace vt
