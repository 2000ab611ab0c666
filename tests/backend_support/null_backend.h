// A backend that does nothing: an engine and a surface with a harmless answer in every slot, for the
// tests' stand-in backends to derive from and override only what they show. A slot added to the
// contract is then one edit here. Header only, so that a backend module built for a test can use it.
#pragma once

#include <cstdint>
#include <type_traits>

#include "vantor/backend.h"
#include "vantor/cstring.h"
#include "vantor/mvstring.h"

namespace vt::test {

// Holds no pixels and draws nothing. Every operation reports `answer`; every question about the
// contents finds none: no pixels, no colour key, no mask, size 0, not lost, no device context.
class NullSurface : public ISURFACE {
 public:
  bool answer = false;  // what the operations report; a stand-in that should "succeed" sets it

  ~NullSurface() override = default;  // public, so that a test may keep one by value

  bool Restore() override { return answer; }
  void Release() override {}  // the owner frees it; a module's surface deletes itself instead
  void Discard() override {}
  void ResetContents() override {}
  bool GetPixels(const RECT*, MvPixel*) override { return false; }
  bool SetPixels(const MvColorPoint*, unsigned) override { return answer; }
  bool LoadFileWithMask(const char*, const char*, bool) override { return answer; }
  bool LoadFile(const char*, bool, bool) override { return answer; }
  bool LoadImageWithMask(const MvRGBImage*, const char*, bool) override { return answer; }
  bool LoadImage(const MvRGBImage*, bool, bool) override { return answer; }
  bool LoadAlphaMask(CString) override { return answer; }
  bool SetAlpha(int) override { return answer; }
  void OptimizeAlphaBlitting(int, int, unsigned long) override {}
  bool Blt(ISURFACE*, const RECT*, const RECT*) override { return answer; }
  bool CopyRect(ISURFACE*, int, int, const RECT*) override { return answer; }
  bool BltFast(ISURFACE*, int, int, const RECT*) override { return answer; }
  bool BltTransform(ISURFACE*, const RECT*, const RECT*, MvTransform*) override { return answer; }
  bool BltBatch(ISURFACE*, const MvRegion&, const MvRegion&) override { return answer; }
  bool BltEffect(ISURFACE*, const RECT*, const RECT*, MvLightingEffect*) override { return answer; }
  void DrawRect(const RECT*, unsigned long, unsigned long) override {}
  void Polygon(const POINT*, unsigned, unsigned long, unsigned long) override {}
  void DrawFrame(const RECT*, unsigned long) override {}
  bool Flip() override { return answer; }
  void WaitForFlipToComplete() override {}
  void WaitForBlitToComplete() override {}
  bool SetColorKeyFromPixel00() override { return answer; }
  bool SetColorKey(unsigned long) override { return answer; }
  bool RemoveColorKey() override { return answer; }
  unsigned long RawColorKey() override { return 0; }
  bool CopyColorKey(ISURFACE*) override { return answer; }
  bool HasColorKey() override { return false; }
  bool HasAlphaMask() override { return false; }
  int GetHeight() override { return 0; }
  int GetWidth() override { return 0; }
  bool IsLost() override { return false; }
  bool GetDC(HDC& out) override {
    out = nullptr;
    return false;
  }
  bool ReleaseDC(HDC) override { return false; }
  bool AttachClipper(HWND) override { return answer; }
  bool OutputToFile(MvString) override { return false; }
  bool Create(int, int) override { return answer; }
  bool CreatePrimary(ISURFACE*) override { return answer; }
  bool SetRawColorKey(unsigned long) override { return answer; }
  bool GetTransparency(const RECT*, std::uint8_t*) override { return false; }
};

// Has no display and makes no surfaces: every question answers no, every request fails.
class NullEngine : public IENGINE {
 public:
  ~NullEngine() override = default;  // public, so that a test may keep one by value

  bool GetVideoMemory(std::uint32_t* total, std::uint32_t* free) override {
    if (total) *total = 0;
    if (free) *free = 0;
    return false;
  }
  void Release() override {}  // the owner frees it; a module's engine deletes itself instead
  bool SetDisplayMode(int, int, int) override { return false; }
  void RestoreDisplayMode() override {}
  bool SupportsFullScreenGDIClipping() override { return false; }
  bool SupportsMusic() override { return false; }
  void SyncWithGDI() override {}
  bool FlippingSwapsBuffers() override { return false; }
  bool UsesWindowedPrimary() override { return false; }
  bool Initialize(int, int, int, bool, HWND) override { return false; }
  bool CreateSurface(ISURFACE** out) override {
    if (out) *out = nullptr;
    return false;
  }
  const char* GetVersionString() override { return ""; }
};

// A slot added to the contract needs its null answer above.
static_assert(!std::is_abstract_v<NullSurface> && !std::is_abstract_v<NullEngine>);

}  // namespace vt::test
