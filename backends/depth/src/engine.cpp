#include "engine.h"

#include <cstdlib>
#include <cstring>

#include "surface.h"

namespace depth {

namespace {

constexpr const char* kName = "Vantor Depth 3D renderer 1.0";

// A new engine takes over the device of a released one, so that the surfaces made before a display
// environment was rebuilt draw for the new window and are rebuilt in place; the GL context goes
// on with them. An engine made while another is alive gets a device of its own.
DevicePtr TakeDevice() {
  static std::weak_ptr<Device> last;
  DevicePtr device = last.lock();
  if (!device || device->alive) device = std::make_shared<Device>();
  device->alive = true;
  last = device;
  return device;
}

}  // namespace

DepthEngine::DepthEngine() : device_(TakeDevice()) {
  device_->PollMode();
  const char* filter = std::getenv("VANTOR_PRESENT_FILTER");
  device_->linearPresent = filter && std::strcmp(filter, "linear") == 0;
}

// Only drivers that report their memory (the NVX query) are answered; others answer false, and
// the kernel then never warns about memory it cannot know.
bool DepthEngine::GetVideoMemory(std::uint32_t* total, std::uint32_t* free) {
  if (!device_->Current() || !HasGlExtension("GL_NVX_gpu_memory_info")) return false;
  constexpr GLenum kTotalKb = 0x9048;      // GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX
  constexpr GLenum kAvailableKb = 0x9049;  // GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX
  GLint totalKb = 0, availableKb = 0;
  glGetIntegerv(kTotalKb, &totalKb);
  glGetIntegerv(kAvailableKb, &availableKb);
  if (glGetError() != GL_NO_ERROR || totalKb <= 0) return false;
  auto bytes = [](GLint kb) {
    const unsigned long long b = static_cast<unsigned long long>(kb) * 1024ull;
    return static_cast<std::uint32_t>(b > 0xFFFFFFFFull ? 0xFFFFFFFFull : b);
  };
  if (total) *total = bytes(totalKb);
  if (free) *free = bytes(availableKb);
  return true;
}

void DepthEngine::Release() {
  RestoreDisplayMode();
  device_->alive = false;
  delete this;
}

bool DepthEngine::SetDisplayMode(int width, int height, int bitsPerPixel) {
  if (width <= 0 || height <= 0 || (bitsPerPixel != 16 && bitsPerPixel != 32)) return false;
  DEVMODEA mode{};
  mode.dmSize = sizeof(mode);
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
  mode.dmPelsWidth = static_cast<DWORD>(width);
  mode.dmPelsHeight = static_cast<DWORD>(height);
  mode.dmBitsPerPel = static_cast<DWORD>(bitsPerPixel);
  if (ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) return false;
  modeSet_ = true;
  device_->ModeChanged();
  return true;
}

void DepthEngine::RestoreDisplayMode() {
  if (!modeSet_) return;
  modeSet_ = false;
  ChangeDisplaySettingsA(nullptr, 0);
  device_->ModeChanged();
}

bool DepthEngine::Initialize(int width, int height, int bitsPerPixel, bool windowed, HWND window) {
  if (bitsPerPixel != 16 && bitsPerPixel != 32) return false;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
  if (!window || !IsWindow(window)) return false;
  std::string reason;
  if (!device_->EnsureContext(reason)) {
    vt::Warn("the 3D renderer has no OpenGL ES 3 context: %s", reason.c_str());
    return false;
  }
  device_->width = width;
  device_->height = height;
  device_->format = bitsPerPixel == 16 ? vt::PixelFormat::RGB565 : vt::PixelFormat::XRGB8888;
  device_->windowed = windowed;
  device_->window = window;
  device_->initialized = true;
  device_->PollMode();
  if (!windowed && !SetDisplayMode(width, height, bitsPerPixel)) {
    device_->initialized = false;
    return false;
  }
  return true;
}

bool DepthEngine::CreateSurface(ISURFACE** out) {
  if (!out) return false;
  *out = nullptr;
  if (!device_->initialized || !device_->HasContext()) return false;
  *out = new DepthSurface(device_);
  return true;
}

// The renderer and the version the driver reports, once a context exists.
const char* DepthEngine::GetVersionString() {
  version_ = kName;
  if (device_->HasContext()) {
    const vt::gl::ContextInfo& info = device_->Info();
    version_ += " on " + info.renderer + " (" + info.version + ")";
  }
  return version_.c_str();
}

}  // namespace depth
