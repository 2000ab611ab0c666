// One surface of the depth renderer: a texture of raw pixel values (the display's format, RGB565 or
// XRGB8888, one value a texel) with a framebuffer once it is drawn into, and a memory copy in the
// same format for what works on single pixels (reads, writes, device contexts, loads, pixel
// operations). Each side knows whether the other changed since it was last in step, so the copy is
// read back, or uploaded, only when the other side is newer: a game reading pixels every frame pays
// one read-back a frame, not one a call.
//
// A surface is off-screen, the primary of a flipping pair, or the window surface (the whole desktop,
// presented at the window's client rectangle). It is lost after Discard, a display-mode change or
// a lost context; while lost, nothing draws into or out of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "device.h"
#include "vantor/backend.h"
#include "vantor/win32.h"

namespace depth {

inline constexpr int kMaxSide = 16384;

// The memory copy as the pixel loops see it.
struct MemoryView {
  std::uint8_t* pixels = nullptr;
  const std::uint8_t* mask = nullptr;  // width bytes a row; null without a mask
  int width = 0;
  int height = 0;
  int pitch = 0;
  vt::PixelFormat format = vt::PixelFormat::XRGB8888;
  bool keyed = false;
  std::uint32_t key = 0;
  int alpha = 0;
};

class DepthSurface final : public ISURFACE {
 public:
  explicit DepthSurface(DevicePtr device);

  bool Restore() override;
  void Release() override;
  void Discard() override;
  void ResetContents() override;
  bool GetPixels(const RECT* rect, MvPixel* out) override;
  bool SetPixels(const MvColorPoint* points, unsigned count) override;
  bool LoadFileWithMask(const char* file, const char* mask, bool keyOnPixel00) override;
  bool LoadFile(const char* file, bool useAlpha, bool keyOnPixel00) override;
  bool LoadImageWithMask(const MvRGBImage* image, const char* mask, bool keyOnPixel00) override;
  bool LoadImage(const MvRGBImage* image, bool useAlpha, bool keyOnPixel00) override;
  bool LoadAlphaMask(CString file) override;
  bool SetAlpha(int percent) override;
  void OptimizeAlphaBlitting(int tilesAcross, int tilesDown, unsigned long colour) override;
  bool Blt(ISURFACE* src, const RECT* dest, const RECT* srcRect) override;
  bool CopyRect(ISURFACE* src, int x, int y, const RECT* srcRect) override;
  bool BltFast(ISURFACE* src, int x, int y, const RECT* srcRect) override;
  bool BltTransform(ISURFACE* src, const RECT* dest, const RECT* srcRect, MvTransform* transform) override;
  bool BltBatch(ISURFACE* src, const MvRegion& dest, const MvRegion& srcRects) override;
  bool BltEffect(ISURFACE* src, const RECT* dest, const RECT* srcRect, MvLightingEffect* effect) override;
  void DrawRect(const RECT* rect, unsigned long colour1, unsigned long colour2) override;
  void Polygon(const POINT* points, unsigned count, unsigned long colour1, unsigned long colour2) override;
  void DrawFrame(const RECT* rect, unsigned long colour) override;
  bool Flip() override;
  void WaitForFlipToComplete() override {}
  void WaitForBlitToComplete() override;
  bool SetColorKeyFromPixel00() override;
  bool SetColorKey(unsigned long colour) override;
  bool RemoveColorKey() override;
  unsigned long RawColorKey() override { return key_; }
  bool CopyColorKey(ISURFACE* src) override;
  bool HasColorKey() override { return keyed_; }
  bool HasAlphaMask() override { return !mask_.empty(); }
  int GetHeight() override { return height_; }
  int GetWidth() override { return width_; }
  bool IsLost() override;
  bool GetDC(HDC& out) override;
  bool ReleaseDC(HDC dc) override;
  bool AttachClipper(HWND window) override;
  bool OutputToFile(MvString file) override;
  bool Create(int width, int height) override;
  bool CreatePrimary(ISURFACE* back) override;
  bool SetRawColorKey(unsigned long raw) override;
  bool GetTransparency(const RECT* rect, std::uint8_t* out) override;

  std::size_t BytesInUse() const;
  // The context went: the GL names of this surface are no longer valid.
  void DropGl();

 private:
  enum class Role { Offscreen, FlipPrimary, Window };

  ~DepthSurface() override;
  bool Ready() const { return !lost_ && !pixels_.empty() && generation_ == device_->generation; }
  bool ReadableArea(const RECT* rect, RECT& area);
  bool Allocate(int width, int height);  // black pixels; drops the mask
  MemoryView View() const;

  // Keeping the two sides in step. EnsureTexture makes the texture (and the mask's) current and
  // the context current with it; EnsureMemory reads back what the GPU drew since.
  bool EnsureTexture();
  bool EnsureFramebuffer();
  void EnsureMemory();
  void MemoryChanged();  // after a change of the memory copy
  void TextureChanged();  // after a draw into the texture
  void ReleaseGl();

  // Fills area (inside the surface) with raw on the GPU.
  void FillArea(const RECT& area, std::uint32_t raw);
  // Blits src's area s onto d (scaled when the sizes differ), only the pixels of d inside this
  // surface. On the GPU when it can; in memory otherwise.
  bool BlitPairs(DepthSurface& src, const RECT* d, const RECT* s, std::size_t count, bool exact);
  void BlitInMemory(DepthSurface& src, const RECT& d, const RECT& s, bool exact);
  // A blit of this surface into itself, drawn at once from a copy of the surface.
  void BlitIntoItself(const BlitState& state, const BlitInstance& blit);
  template <class Op, class PerPixel>
  bool BlitThroughOp(ISURFACE* src, const RECT* dest, const RECT* srcRect, Op& op, PerPixel perPixel);
  bool BlitAt(ISURFACE* src, int x, int y, const RECT* srcRect, bool exact);
  void Changed();  // the window surface shows the window its part of the desktop
  void Present(HWND window);
  void PresentWindowPart();

  DevicePtr device_;
  Role role_ = Role::Offscreen;
  vt::PixelFormat format_;
  int width_ = 0;
  int height_ = 0;
  int pitch_ = 0;
  std::vector<std::uint32_t> pixels_;  // the memory copy: rows pitch_ bytes apart
  std::vector<std::uint8_t> mask_;
  bool keyed_ = false;
  std::uint32_t key_ = 0;
  int alpha_ = 0;
  bool lost_ = true;
  unsigned generation_ = 0;
  DepthSurface* back_ = nullptr;
  HWND clipper_ = nullptr;
  HDC dc_ = nullptr;

  GLuint texture_ = 0;
  GLuint framebuffer_ = 0;
  GLuint maskTexture_ = 0;
  bool textureStale_ = true;  // the memory copy is newer than the texture
  bool memoryStale_ = false;  // the texture is newer than the memory copy
  bool maskStale_ = true;

  friend class Loader;
  friend class BlitJob;
  friend struct Device;  // draws the queued blits
};

}  // namespace depth
