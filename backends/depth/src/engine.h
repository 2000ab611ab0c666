// The depth renderer's engine: the GL context it draws with, the screen it draws for and the
// factory of its surfaces.
#pragma once

#include <string>

#include "device.h"
#include "vantor/backend.h"

namespace depth {

class DepthEngine final : public IENGINE {
 public:
  DepthEngine();

  bool GetVideoMemory(std::uint32_t* total, std::uint32_t* free) override;
  void Release() override;
  bool SetDisplayMode(int width, int height, int bitsPerPixel) override;
  void RestoreDisplayMode() override;
  bool SupportsFullScreenGDIClipping() override { return true; }
  bool SupportsMusic() override { return true; }
  void SyncWithGDI() override {}
  bool FlippingSwapsBuffers() override { return true; }
  bool UsesWindowedPrimary() override { return true; }
  bool Initialize(int width, int height, int bitsPerPixel, bool windowed, HWND window) override;
  bool CreateSurface(ISURFACE** out) override;
  const char* GetVersionString() override;

  // The context is given up as a driver reset gives it up (tests reach this through the module's
  // vt_depth_lose_context).
  void LoseContext() { device_->LoseContext(); }

 private:
  ~DepthEngine() override = default;
  DevicePtr device_;
  bool modeSet_ = false;
  std::string version_;
};

}  // namespace depth
