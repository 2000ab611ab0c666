#include "engine.h"

#include "surface.h"

namespace plane {

void Display::PollMode() {
  DEVMODEA mode{};
  mode.dmSize = sizeof(mode);
  if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return;
  const Mode now{mode.dmPelsWidth, mode.dmPelsHeight, mode.dmBitsPerPel};
  if (now == lastMode) return;
  lastMode = now;
  ++generation;
}

void Display::ModeChanged() {
  const unsigned before = generation;
  PollMode();
  if (generation == before) ++generation;  // a mode the driver reports unchanged still loses surfaces
}

std::size_t Display::BytesInUse() const {
  std::size_t bytes = 0;
  for (const PlaneSurface* surface : surfaces) bytes += surface->BytesInUse();
  return bytes;
}

namespace {

// A new engine takes over the display of a released one, so that the surfaces made before a
// display environment was rebuilt draw for the new window and are rebuilt in place. An engine
// made while another is alive gets a display of its own.
DisplayPtr TakeDisplay() {
  static std::weak_ptr<Display> last;
  DisplayPtr display = last.lock();
  if (!display || display->alive) display = std::make_shared<Display>();
  display->alive = true;
  last = display;
  return display;
}

}  // namespace

PlaneEngine::PlaneEngine() : display_(TakeDisplay()) { display_->PollMode(); }

bool PlaneEngine::GetVideoMemory(std::uint32_t* total, std::uint32_t* free) {
  const std::size_t used = display_->BytesInUse();
  if (total) *total = kVideoMemory;
  if (free) *free = used >= kVideoMemory ? 0 : kVideoMemory - static_cast<std::uint32_t>(used);
  return true;
}

// Surfaces stay usable after the engine goes (they keep the display alive), but can no longer be
// restored once lost.
void PlaneEngine::Release() {
  RestoreDisplayMode();  // a mode this engine set does not outlive it
  display_->alive = false;
  delete this;
}

bool PlaneEngine::SetDisplayMode(int width, int height, int bitsPerPixel) {
  if (width <= 0 || height <= 0 || (bitsPerPixel != 16 && bitsPerPixel != 32)) return false;
  DEVMODEA mode{};
  mode.dmSize = sizeof(mode);
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
  mode.dmPelsWidth = static_cast<DWORD>(width);
  mode.dmPelsHeight = static_cast<DWORD>(height);
  mode.dmBitsPerPel = static_cast<DWORD>(bitsPerPixel);
  if (ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) return false;
  modeSet_ = true;
  display_->ModeChanged();
  return true;
}

void PlaneEngine::RestoreDisplayMode() {
  if (!modeSet_) return;
  modeSet_ = false;
  ChangeDisplaySettingsA(nullptr, 0);
  display_->ModeChanged();
}

bool PlaneEngine::Initialize(int width, int height, int bitsPerPixel, bool windowed, HWND window) {
  if (bitsPerPixel != 16 && bitsPerPixel != 32) return false;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
  if (!window || !IsWindow(window)) return false;
  display_->width = width;
  display_->height = height;
  display_->format = bitsPerPixel == 16 ? vt::PixelFormat::RGB565 : vt::PixelFormat::XRGB8888;
  display_->windowed = windowed;
  display_->window = window;
  display_->initialized = true;
  display_->PollMode();
  // Full-screen the engine owns the display: it takes the game's mode at once.
  if (!windowed && !SetDisplayMode(width, height, bitsPerPixel)) {
    display_->initialized = false;
    return false;
  }
  return true;
}

bool PlaneEngine::CreateSurface(ISURFACE** out) {
  if (!out) return false;
  *out = nullptr;
  if (!display_->initialized) return false;
  *out = new PlaneSurface(display_);
  return true;
}

}  // namespace plane
