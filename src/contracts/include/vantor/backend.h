// The contract between the kernel and a rendering backend module. The kernel and a module are
// built separately and meet only through these two interfaces, so the order of the virtual
// functions is part of the contract: never reorder, insert or remove one; add new ones at the end.
//
// Colour values cross this boundary as 0x00BBGGRR (red in the low byte) and are converted to the
// surface's pixel format inside the backend, except RawColorKey and MvPixel::raw, which are in the
// surface's own format.
#pragma once

#include <cstdint>

#include "vantor/win32.h"

class CString;
class MvString;
class MvRegion;
class MvRGBImage;
class MvTransform;
class MvLightingEffect;

// One pixel read by GetPixels.
struct MvPixel {
  std::uint32_t raw;           // the colour in the surface's own format, comparable to RawColorKey
  std::uint32_t transparency;  // 256 (0x100) marks a transparent pixel (colour key or zero alpha)
};

// One pixel written by SetPixels.
struct MvColorPoint {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
  int x;
  int y;
};

inline constexpr std::uint32_t kTransparentPixel = 0x100;

// What GetTransparency gives for each pixel: 0 for a pixel that is drawn, else one or both of these.
inline constexpr std::uint8_t kKeyColourPixel = 1;  // keyed surface, and MvPixel::raw equals RawColorKey
inline constexpr std::uint8_t kClearPixel = 2;      // GetPixels gives it the transparency 256

class ISURFACE {
 protected:
  // Slot 0: never called; a surface goes through Release.
  virtual ~ISURFACE() = default;

 public:
  virtual bool Restore() = 0;   // 1: memory back after loss (contents undefined)
  virtual void Release() = 0;   // 2
  virtual void Discard() = 0;   // 3: gives up the pixel memory; the surface is then lost
  virtual void ResetContents() = 0;  // 4: pixels cleared to black, no key, no mask, no alpha
  virtual bool GetPixels(const RECT* rect, MvPixel* out) = 0;              // 5
  virtual bool SetPixels(const MvColorPoint* points, unsigned count) = 0;  // 6
  // The loads replace the pixels (and the mask) and leave key and alpha as they were; useAlpha:
  // the image's alpha channel becomes the mask, keyOnPixel00: pixel (0, 0)'s colour the key.
  virtual bool LoadFileWithMask(const char* file, const char* mask, bool keyOnPixel00) = 0;  // 7
  virtual bool LoadFile(const char* file, bool useAlpha, bool keyOnPixel00) = 0;              // 8
  virtual bool LoadImageWithMask(const MvRGBImage* image, const char* mask, bool keyOnPixel00) = 0;  // 9
  virtual bool LoadImage(const MvRGBImage* image, bool useAlpha, bool keyOnPixel00) = 0;              // 10
  virtual bool LoadAlphaMask(CString file) = 0;  // 11
  virtual bool SetAlpha(int percent) = 0;        // 12: constant alpha 0..100, 0 = none
  virtual void OptimizeAlphaBlitting(int tilesAcross, int tilesDown, unsigned long colour) = 0;  // 13
  virtual bool Blt(ISURFACE* src, const RECT* dest, const RECT* srcRect) = 0;       // 14: scales
  virtual bool CopyRect(ISURFACE* src, int x, int y, const RECT* srcRect) = 0;      // 15: exact copy
  virtual bool BltFast(ISURFACE* src, int x, int y, const RECT* srcRect) = 0;       // 16
  virtual bool BltTransform(ISURFACE* src, const RECT* dest, const RECT* srcRect,
                            MvTransform* transform) = 0;  // 17
  virtual bool BltBatch(ISURFACE* src, const MvRegion& dest, const MvRegion& srcRects) = 0;  // 18
  virtual bool BltEffect(ISURFACE* src, const RECT* dest, const RECT* srcRect,
                         MvLightingEffect* effect) = 0;  // 19
  virtual void DrawRect(const RECT* rect, unsigned long colour1, unsigned long colour2) = 0;  // 20
  virtual void Polygon(const POINT* points, unsigned count, unsigned long colour1,
                       unsigned long colour2) = 0;                           // 21
  virtual void DrawFrame(const RECT* rect, unsigned long colour) = 0;        // 22
  virtual bool Flip() = 0;                      // 23
  virtual void WaitForFlipToComplete() = 0;     // 24
  virtual void WaitForBlitToComplete() = 0;     // 25
  virtual bool SetColorKeyFromPixel00() = 0;    // 26
  virtual bool SetColorKey(unsigned long colour) = 0;  // 27
  virtual bool RemoveColorKey() = 0;            // 28
  virtual unsigned long RawColorKey() = 0;      // 29
  virtual bool CopyColorKey(ISURFACE* src) = 0;  // 30
  virtual bool HasColorKey() = 0;               // 31
  virtual bool HasAlphaMask() = 0;              // 32
  virtual int GetHeight() = 0;                  // 33
  virtual int GetWidth() = 0;                   // 34
  virtual bool IsLost() = 0;                    // 35
  virtual bool GetDC(HDC& out) = 0;             // 36
  virtual bool ReleaseDC(HDC dc) = 0;           // 37
  virtual bool AttachClipper(HWND window) = 0;  // 38: null detaches
  virtual bool OutputToFile(MvString file) = 0;  // 39: PNG or BMP by the file's extension
  virtual bool Create(int width, int height) = 0;  // 40
  virtual bool CreatePrimary(ISURFACE* back) = 0;  // 41: back null: the window surface
  // 42: the key in the surface's own format, as RawColorKey gave it (a rebuilt surface gets its
  // key back exactly, whatever set it).
  virtual bool SetRawColorKey(unsigned long raw) = 0;
  // 43: what GetPixels says of each pixel's transparency, one byte a pixel (kKeyColourPixel,
  // kClearPixel), row by row, without the colours: the hit tests read this much only. False as
  // GetPixels; a backend that cannot answer so says false, and the kernel reads GetPixels instead.
  virtual bool GetTransparency(const RECT* rect, std::uint8_t* out) = 0;
};

class IENGINE {
 protected:
  // Slot 0: never called; an engine goes through Release.
  virtual ~IENGINE() = default;

 public:
  // 1: total and free video memory in bytes.
  virtual bool GetVideoMemory(std::uint32_t* total, std::uint32_t* free) = 0;
  virtual void Release() = 0;                                             // 2
  virtual bool SetDisplayMode(int width, int height, int bitsPerPixel) = 0;  // 3
  virtual void RestoreDisplayMode() = 0;                                  // 4
  virtual bool SupportsFullScreenGDIClipping() = 0;                       // 5
  virtual bool SupportsMusic() = 0;                                       // 6
  virtual void SyncWithGDI() = 0;                                         // 7
  virtual bool FlippingSwapsBuffers() = 0;                                // 8
  virtual bool UsesWindowedPrimary() = 0;                                 // 9
  virtual bool Initialize(int width, int height, int bitsPerPixel, bool windowed, HWND window) = 0;  // 10
  virtual bool CreateSurface(ISURFACE** out) = 0;                         // 11
  virtual const char* GetVersionString() = 0;                             // 12
};

// The factory every backend module exports, under the decorated name kCreateEngineExport through
// its alias table (vantor/module_exports.h).
using CreateEngineFunction = IENGINE* (*)();
inline constexpr const char* kCreateEngineExport = "?CreateEngine@@YAPAVIENGINE@@XZ";
