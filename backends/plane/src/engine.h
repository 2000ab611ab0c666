// The software renderer's engine: the screen it draws for and the factory of its surfaces.
#pragma once

#include "display.h"
#include "vantor/backend.h"

namespace plane {

class PlaneEngine final : public IENGINE {
 public:
  PlaneEngine();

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
  const char* GetVersionString() override { return "Vantor Plane 2D renderer 1.0"; }

  // The video memory the engine reports: a fixed budget, as a real card has.
  static constexpr std::uint32_t kVideoMemory = 256u << 20;

 private:
  ~PlaneEngine() override = default;
  DisplayPtr display_;
  bool modeSet_ = false;
};

}  // namespace plane
