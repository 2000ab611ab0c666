// MvSurface: the kernel's handle on one backend surface. Handles share a backend surface through a
// counted PISURFACE; a surface whose handles are all hidden gives its pixel memory back; and the
// PISURFACE records where the pixels came from so that the kernel can rebuild them after loss.
// Every pixel operation goes to the backend unchanged.
#pragma once

#include <cstdint>

#include "vantor/backend.h"
#include "vantor/base.h"
#include "vantor/rgb_image.h"

class MvTransform;
class MvLightingEffect;

// The kernel's reference-counted base; REFS_PTR holds the counted references.
class REFS {
 public:
  REFS() = default;
  REFS(const REFS&) = delete;
  REFS& operator=(const REFS&) = delete;
  virtual ~REFS() = default;

  std::uint32_t refs = 0;
};

template <class T>
class REFS_PTR {
 public:
  REFS_PTR() = default;
  explicit REFS_PTR(T* object) : object_(object) { Take(); }
  REFS_PTR(const REFS_PTR& other) : object_(other.object_) { Take(); }
  REFS_PTR& operator=(const REFS_PTR& other) {
    if (object_ != other.object_) {
      T* old = object_;
      object_ = other.object_;
      Take();
      Drop(old);
    }
    return *this;
  }
  ~REFS_PTR() { Drop(object_); }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }

 private:
  void Take() {
    if (object_) ++object_->refs;
  }
  static void Drop(T* object) {
    if (object && --object->refs == 0) delete object;
  }
  T* object_ = nullptr;
};

// One backend surface and the record of its contents.
class PISURFACE : public REFS {
 public:
  PISURFACE() = default;
  ~PISURFACE() override;

  std::uint32_t hiddenCount = 0;  // hidden handles on this surface; never above refs
  ISURFACE* surface = nullptr;    // owned: released with the last handle
  MvRGBImage image;               // the image the contents were last loaded from
  CString fileName;               // the file the contents were last loaded from
  CString maskFile;               // the alpha-mask file last loaded
  bool lastLoadFlag = false;
  bool firstLoadFlag = false;
  int alpha = 0;  // the last percentage SetAlpha accepted; 0 = none
  int width = 0;
  int height = 0;
};

class MvSurface {
 public:
  MvSurface();
  MvSurface(const MvSurface& other);
  MvSurface& operator=(const MvSurface& other);
  virtual ~MvSurface();

  // Called after the pixels were rebuilt: false after Show or a restore on reactivation, true
  // after a display-mode switch. Owners repaint or schedule a redraw here.
  virtual void OnRestore(bool modeSwitch);

  // --- Creation
  bool Create(unsigned width, unsigned height);
  // Makes this the visible surface: a flipping pair with back, or the window surface without.
  bool CreatePrimary(MvSurface* back);
  bool Defined() const { return defined_; }
  bool Hidden() const { return hidden_; }
  int Width() const { return ref_->width; }
  int Height() const { return ref_->height; }
  bool IsLost() const;

  // --- Blits into this surface
  // A null srcRect means the source's top-left at the destination's size; dest must then be given.
  bool Blt(const MvSurface& src, const RECT* dest, const RECT* srcRect);
  bool BltFast(const MvSurface& src, int x, int y, const RECT* srcRect);
  bool BltTransform(const MvSurface& src, const RECT* dest, const RECT* srcRect, MvTransform* transform);
  bool BltEffect(const MvSurface& src, const RECT* dest, const RECT* srcRect, MvLightingEffect* effect);
  bool BltBatch(const MvSurface& src, const MvRegion& dest, const MvRegion& srcRects);

  // --- Alpha
  bool SetAlpha(int percent);  // 0..100, 0 = none; recorded so that a reload applies it again
  bool LoadAlphaMask(CString file);
  void OptimizeAlphaBlitting(int tilesAcross, int tilesDown, unsigned long colour);
  bool HasAlphaMask() const;

  // --- Drawing (the two colours go to the backend in the caller's order)
  void DrawRect(const RECT& rect, unsigned long colour1, unsigned long colour2);
  void Polygon(const POINT* points, unsigned count, unsigned long colour1, unsigned long colour2);
  void DrawFrame(const RECT& rect, unsigned long colour);
  void Fill(unsigned long colour1, unsigned long colour2);

  // --- Pixels
  bool GetPixels(const CRect& rect, MvPixel* out) const;
  bool GetPixel(int x, int y, MvPixel& out) const;
  bool SetPixels(const MvColorPoint* points, unsigned count);
  bool SetPixel(int x, int y, unsigned long colour);

  // --- Colour keys
  bool SetColorKey(unsigned long colour);
  bool SetColorKeyFromPixel00();
  bool RemoveColorKey();
  unsigned long RawColorKey() const;  // in the surface's own pixel format
  bool CopyColorKey(const MvSurface& src);
  bool HasColorKey() const;

  // --- Presentation
  bool Flip();
  void WaitForFlipToComplete();
  void WaitForBlitToComplete();
  bool GetDC(HDC& out);
  bool ReleaseDC(HDC dc);
  bool AttachClipper(HWND window);  // null detaches

  // --- Hide and show: while every handle on a surface is hidden, its memory is given back.
  void Hide();
  void Show();

  // --- Loading: each fills the record that rebuilding reads, then asks the backend.
  bool CopyDIBToSurface(const char* file, bool useAlpha, bool keyOnPixel00);
  bool CopyDIBToSurface(const char* file, const char* maskFile, bool keyOnPixel00);
  bool CopyRGBImageToSurface(const MvRGBImage& image, bool useAlpha, bool keyOnPixel00);
  bool CopyRGBImageToSurface(const MvRGBImage& image, const char* maskFile, bool keyOnPixel00);

  // --- Naming, saving, cloning
  // The source file in upper case, or "<class> - [No underlying file]".
  MvString Name() const;
  bool OutputToFile(MvString file);
  // A separate backend surface with a copy of the pixels (see the source for what is carried).
  MvSurface Clone() const;

  // --- Rebuilding (the surface passes, Show)
  void Recreate();
  void ReloadContents();

  // The backend surface, or null; for the kernel's passes and backends' peers.
  ISURFACE* Backend() const { return ref_->surface; }
  // Releases the backend surface and forgets it; the record stays (ReleaseAllSurfaces).
  void ForgetBackend();
  const PISURFACE& Record() const { return *ref_; }

 private:
  bool GiveBackend();  // an ISURFACE from the engine unless there is one
  bool IsDisplaySurface() const;

  bool defined_ = false;
  bool hidden_ = false;
  REFS_PTR<PISURFACE> ref_;
};
