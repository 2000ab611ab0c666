// One surface of the software renderer: pixels in the display's format, an optional 8-bit alpha
// mask of the same size, a colour key (raw, in the surface's format) and a constant alpha.
//
// A surface is off-screen, the primary of a flipping pair, or the window surface (the whole
// desktop, presented at the window's client rectangle). It is lost after Discard or a display-mode
// change; while lost, nothing draws into or out of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "blit/blit.h"
#include "display.h"
#include "vantor/backend.h"
#include "vantor/win32.h"

namespace plane {

inline constexpr int kMaxSide = 16384;

// A pixel buffer (and optionally its mask) as the blit code sees it.
struct SurfaceView {
  std::uint8_t* pixels = nullptr;
  const std::uint8_t* mask = nullptr;  // width bytes a row; null without a mask
  int width = 0;
  int height = 0;
  int pitch = 0;  // bytes per row of pixels
  vt::PixelFormat format = vt::PixelFormat::XRGB8888;
  bool keyed = false;
  std::uint32_t key = 0;  // raw
  int alpha = 0;          // constant alpha percent, 0 = none
  const blit::SpanTable* spans = nullptr;  // OptimizeAlphaBlitting's runs, while they fit
};

class PlaneSurface final : public ISURFACE {
 public:
  explicit PlaneSurface(DisplayPtr display);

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
  void WaitForBlitToComplete() override {}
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

  std::size_t BytesInUse() const { return pixels_.size() * sizeof(pixels_[0]) + mask_.size(); }
  SurfaceView View() const;

 private:
  enum class Role { Offscreen, FlipPrimary, Window };

  ~PlaneSurface() override;
  // Usable for drawing: has memory, was not discarded and the display mode has not changed since.
  bool Ready() const { return !lost_ && !pixels_.empty() && generation_ == display_->generation; }
  // The area a pixel read asks for (null: the whole surface) when it has pixels to read and lies
  // inside the surface.
  bool ReadableArea(const RECT* rect, RECT& area) const;
  bool Allocate(int width, int height);  // black pixels; drops the mask
  void FillArea(const RECT& area, std::uint32_t raw);
  // BltTransform and BltEffect: a plain blit outside the operation's region, then perPixel for
  // every destination pixel inside it (defined where both are).
  template <class Op, class PerPixel>
  bool BlitThroughOp(ISURFACE* src, const RECT* dest, const RECT* srcRect, Op& op, PerPixel perPixel);
  // BltFast and CopyRect: the source rectangle at (x, y), exact for CopyRect.
  bool BlitAt(ISURFACE* src, int x, int y, const RECT* srcRect, bool exact);
  // Blits src's area s onto this surface's area d (scaled when their sizes differ), touching
  // only the pixels of d inside clip (this surface's coordinates, already within it).
  void BlitArea(const SurfaceView& src, const RECT& d, const RECT& s, const RECT& clip, bool exact);
  // After every change of the pixels: span tables no longer describe them, and the window
  // surface shows the window its part of the desktop.
  void Changed();
  void PresentWindowPart();

  DisplayPtr display_;
  Role role_ = Role::Offscreen;
  vt::PixelFormat format_;
  int width_ = 0;
  int height_ = 0;
  int pitch_ = 0;
  std::vector<std::uint32_t> pixels_;  // rows pitch_ bytes apart, 4-byte aligned
  std::vector<std::uint8_t> mask_;     // width_ bytes a row, or empty
  bool keyed_ = false;
  std::uint32_t key_ = 0;
  int alpha_ = 0;
  bool lost_ = true;  // no memory until Create
  unsigned generation_ = 0;
  PlaneSurface* back_ = nullptr;  // the flipping pair's back buffer
  HWND clipper_ = nullptr;
  HDC dc_ = nullptr;
  blit::SpanTable spans_;

  friend class SurfaceLoader;
  friend class BlitJob;
};

}  // namespace plane
