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
  // The colour key as last set, given back after every rebuild: a colour (SetColorKey), a raw
  // value read from the surface (keyed on its pixel (0, 0), or copied), or made by the load's own
  // flag (which the reload repeats).
  enum class KeySource : std::uint8_t { None, Colour, Raw, Load };
  KeySource keySource = KeySource::None;
  unsigned long key = 0;  // the colour (0x00BBGGRR) or the raw value
  int width = 0;
  int height = 0;
};

class MvSurface {
 public:
  // An undefined handle: no pixels until Create (or a load into a created surface).
  MvSurface();
  // Shares the other handle's pixels and record.
  MvSurface(const MvSurface& other);
  MvSurface& operator=(const MvSurface& other);
  virtual ~MvSurface();

  // Called after the pixels were rebuilt: false after Show or a restore on reactivation, true
  // after a display-mode switch. Owners repaint or schedule a redraw here.
  virtual void OnRestore(bool modeSwitch);

  // --- Creation
  // Pixels of that size, black; false without an engine or memory for them.
  bool Create(unsigned width, unsigned height);
  // Makes this the visible surface: a flipping pair with back, or the window surface without.
  bool CreatePrimary(MvSurface* back);
  // Create or CreatePrimary was called (the handle is no longer undefined).
  bool Defined() const { return defined_; }
  // This handle is hidden (see Hide).
  bool Hidden() const { return hidden_; }
  // The size of the pixels the surface holds (a load of another size changes it).
  int Width() const { return ref_->width; }
  int Height() const { return ref_->height; }
  // The pixels are gone (no backend surface, or the display took them); nothing draws then.
  bool IsLost() const;

  // --- Blits into this surface; each answers false when either surface has no pixels.
  // Scales srcRect of src into dest. A null srcRect means the source's top-left at the
  // destination's size; dest must then be given.
  bool Blt(const MvSurface& src, const RECT* dest, const RECT* srcRect);
  // Copies srcRect of src (null: all of it) to (x, y), with its key, mask and alpha.
  bool BltFast(const MvSurface& src, int x, int y, const RECT* srcRect);
  // Blt through the transform's pixel operations.
  bool BltTransform(const MvSurface& src, const RECT* dest, const RECT* srcRect, MvTransform* transform);
  // Blt through the lighting effect's pixel operations.
  bool BltEffect(const MvSurface& src, const RECT* dest, const RECT* srcRect, MvLightingEffect* effect);
  // One BltFast per pair of rectangles (the i-th of srcRects to the i-th of dest).
  bool BltBatch(const MvSurface& src, const MvRegion& dest, const MvRegion& srcRects);

  // --- Alpha
  // Constant alpha 0..100 (0: none), recorded so that a rebuild applies it again; false outside
  // the range or without pixels.
  bool SetAlpha(int percent);
  // The brightness of the image file becomes the alpha mask; false when it cannot be read or its
  // size differs.
  bool LoadAlphaMask(CString file);
  // A hint for surfaces drawn in tiles over one background colour; no answer.
  void OptimizeAlphaBlitting(int tilesAcross, int tilesDown, unsigned long colour);
  // The surface has an alpha mask.
  bool HasAlphaMask() const;

  // --- Drawing (the two colours go to the backend in the caller's order); nothing without pixels.
  // Fills the rectangle with colour1 and, when colour2 differs, frames it one pixel wide in colour2.
  void DrawRect(const RECT& rect, unsigned long colour1, unsigned long colour2);
  // Fills the polygon of count points with colour1 and outlines it in colour2.
  void Polygon(const POINT* points, unsigned count, unsigned long colour1, unsigned long colour2);
  // A one-pixel outline of the rectangle.
  void DrawFrame(const RECT& rect, unsigned long colour);
  // DrawRect over the whole surface.
  void Fill(unsigned long colour1, unsigned long colour2);

  // --- Pixels
  // The pixels of rect, row by row, into out (rect's width times height records); false when rect
  // is not inside the surface or there are no pixels.
  bool GetPixels(const CRect& rect, MvPixel* out) const;
  // One pixel; false outside the surface.
  bool GetPixel(int x, int y, MvPixel& out) const;
  // Writes each point (points outside the surface are skipped); false without pixels.
  bool SetPixels(const MvColorPoint* points, unsigned count);
  // One pixel in the colour 0x00BBGGRR.
  bool SetPixel(int x, int y, unsigned long colour);

  // --- Colour keys: pixels of the key colour are not drawn by blits. Each answers false without pixels.
  // The colour 0x00BBGGRR becomes the key.
  bool SetColorKey(unsigned long colour);
  // The colour of pixel (0, 0) becomes the key.
  bool SetColorKeyFromPixel00();
  bool RemoveColorKey();
  // The key in the surface's own pixel format (comparable to MvPixel::raw); 0 without pixels.
  unsigned long RawColorKey() const;
  // Takes src's key (or its having none).
  bool CopyColorKey(const MvSurface& src);
  bool HasColorKey() const;

  // --- Presentation
  // The visible surface shows its back buffer; false when it is no flipping primary surface.
  bool Flip();
  void WaitForFlipToComplete();
  void WaitForBlitToComplete();
  // A device context that draws into the pixels until ReleaseDC; false without pixels.
  bool GetDC(HDC& out);
  bool ReleaseDC(HDC dc);
  // Dialogs of the window are drawn over this surface (null detaches); false without pixels.
  bool AttachClipper(HWND window);

  // --- Hide and show: while every handle on a surface is hidden, its memory is given back.
  // Hiding or showing an undefined handle only writes a trace warning.
  void Hide();
  // The first handle shown again rebuilds the pixels and hears OnRestore(false).
  void Show();

  // --- Loading: each fills the record that rebuilding reads, then asks the backend; false when the
  // file or image cannot be loaded (the surface then keeps what it held). useAlpha: the image's own
  // alpha channel becomes the alpha mask; keyOnPixel00: the colour of pixel (0, 0) becomes the key.
  // The mask forms take the alpha mask from the mask file's brightness.
  bool CopyDIBToSurface(const char* file, bool useAlpha, bool keyOnPixel00);
  bool CopyDIBToSurface(const char* file, const char* maskFile, bool keyOnPixel00);
  bool CopyRGBImageToSurface(const MvRGBImage& image, bool useAlpha, bool keyOnPixel00);
  bool CopyRGBImageToSurface(const MvRGBImage& image, const char* maskFile, bool keyOnPixel00);

  // --- Naming, saving, cloning
  // The source file in upper case, or "<class> - [No underlying file]".
  MvString Name() const;
  // Saves the pixels as PNG or BMP (by the file's extension); false when it cannot be written.
  bool OutputToFile(MvString file);
  // A separate backend surface with a copy of the pixels, keyed on its own pixel (0, 0) when this
  // one is keyed, with the recorded mask; undefined when this handle is.
  MvSurface Clone() const;

  // --- Rebuilding (the surface passes, Show)
  // New pixels of the recorded size, then ReloadContents; not for the display's own surfaces.
  void Recreate();
  // Loads the recorded file or image again; a surface drawn by hand is cleared to black for its
  // owner to repaint.
  void ReloadContents();

  // The backend surface, or null; for the kernel's passes and backends' peers.
  ISURFACE* Backend() const { return ref_->surface; }
  // Releases the backend surface and forgets it; the record stays (ReleaseAllSurfaces).
  void ForgetBackend();
  // What rebuilding reads: where the pixels came from.
  const PISURFACE& Record() const { return *ref_; }

 private:
  bool GiveBackend();  // an ISURFACE from the engine unless there is one
  bool Loaded(bool loaded, bool keyOnPixel00);  // after a load: what a successful one changed
  void RestoreKey();  // after a rebuild: the recorded key again
  bool IsDisplaySurface() const;
  // Tells the kernel what a drawing call covered; answers drawn.
  bool Drew(bool drawn, const RECT& area) const;

  bool defined_ = false;
  bool hidden_ = false;
  REFS_PTR<PISURFACE> ref_;
};
