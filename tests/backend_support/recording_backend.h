// A backend that draws nothing: it records every call with its arguments, in one log shared by the
// engine and its surfaces, and answers what the test configures. For the surface and dialog tests,
// which hand it to the kernel as its engine.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "null_backend.h"

struct CallLog {
  std::vector<std::string> calls;
  void Add(std::string call) { calls.push_back(std::move(call)); }
  // How many calls start with prefix ("S1.Discard").
  int Count(const std::string& prefix) const;
  // The calls that start with prefix, in order.
  std::vector<std::string> With(const std::string& prefix) const;
  void Clear() { calls.clear(); }
};

std::string Text(const RECT* rect);

class RecordingEngine;

// Records every call, so it overrides every slot; `answer` (true here) is what every bool operation
// not named below reports.
class RecordingSurface : public vt::test::NullSurface {
 public:
  RecordingSurface(RecordingEngine& engine, int id);
  ~RecordingSurface() override = default;

  // Configurable state and answers.
  bool restoreAnswer = true;  // Restore
  bool lost = false;
  bool colorKey = false;
  bool alphaMask = false;
  int width = 0;
  int height = 0;
  int releases = 0;
  std::function<void()> onRelease;

  const std::string& Id() const { return id_; }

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
  bool BltTransform(ISURFACE* src, const RECT* dest, const RECT* srcRect, MvTransform* t) override;
  bool BltBatch(ISURFACE* src, const MvRegion& dest, const MvRegion& srcRects) override;
  bool BltEffect(ISURFACE* src, const RECT* dest, const RECT* srcRect, MvLightingEffect* e) override;
  void DrawRect(const RECT* rect, unsigned long colour1, unsigned long colour2) override;
  void Polygon(const POINT* points, unsigned count, unsigned long colour1, unsigned long colour2) override;
  void DrawFrame(const RECT* rect, unsigned long colour) override;
  bool Flip() override;
  void WaitForFlipToComplete() override;
  void WaitForBlitToComplete() override;
  bool SetColorKeyFromPixel00() override;
  bool SetColorKey(unsigned long colour) override;
  bool RemoveColorKey() override;
  unsigned long RawColorKey() override;
  bool CopyColorKey(ISURFACE* src) override;
  bool HasColorKey() override;
  bool HasAlphaMask() override;
  int GetHeight() override;
  int GetWidth() override;
  bool IsLost() override;
  bool GetDC(HDC& out) override;
  bool ReleaseDC(HDC dc) override;
  bool AttachClipper(HWND window) override;
  bool OutputToFile(MvString file) override;
  bool Create(int width, int height) override;
  bool CreatePrimary(ISURFACE* back) override;
  bool SetRawColorKey(unsigned long raw) override;
  bool GetTransparency(const RECT* rect, std::uint8_t* out) override;

 private:
  bool Answer(std::string call);
  static std::string Name(ISURFACE* s);
  std::string OpName(const void* op, const char* unnamed) const;

  RecordingEngine& engine_;
  std::string id_;
};

// Records its releases and the surfaces it makes; answers yes to a mode, a start and a flip that
// swaps the windowed primary's buffers; the rest is the null engine's.
class RecordingEngine : public vt::test::NullEngine {
 public:
  RecordingEngine() = default;
  ~RecordingEngine() override = default;

  CallLog log;
  bool createAnswer = true;  // CreateSurface
  int screenWidth = 640;     // what CreatePrimary gives the pair
  int screenHeight = 480;
  std::vector<std::unique_ptr<RecordingSurface>> surfaces;  // in creation order, never freed early
  // Names a test gives its transforms and effects: a blit through a named one logs the name
  // instead of "t" or "e", so that the test sees which operation the kernel chose.
  std::map<const void*, std::string> opNames;

  // The n-th surface made (1 = first); null when there is none.
  RecordingSurface* Surface(int n) const;

  void Release() override;
  bool SetDisplayMode(int width, int height, int bitsPerPixel) override;
  bool FlippingSwapsBuffers() override;
  bool UsesWindowedPrimary() override;
  bool Initialize(int width, int height, int bitsPerPixel, bool windowed, HWND window) override;
  bool CreateSurface(ISURFACE** out) override;
  const char* GetVersionString() override;
};
