// MvSurface: counted handles, hide and show, and the operations forwarded to the backend.
#include "vantor/surface.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "surface_list_entries.h"
#include "vantor/cwnd.h"
#include "vantor/surface_host.h"
#include "vantor/trace.h"

namespace VANTOR {

namespace {
// Not owned here, and null until SetSurfaceHost is called. Each use in this file tests it first,
// so without a host no backend surface is made, nothing is reported as drawn and Recreate does
// nothing.
SurfaceHost* gHost = nullptr;
}  // namespace

void SetSurfaceHost(SurfaceHost* host) { gHost = host; }

}  // namespace VANTOR

// Runs when the last REFS_PTR to the record goes. The backend surface is given up through its own
// Release, not with delete.
PISURFACE::~PISURFACE() {
  if (surface) surface->Release();
  surface = nullptr;
}

// --- Construction and sharing

MvSurface::MvSurface() : ref_(new PISURFACE) { VANTOR::AddToSurfaceList(this); }

MvSurface::MvSurface(const MvSurface& other)
    : defined_(other.defined_), hidden_(other.hidden_), ref_(other.ref_) {
  // The new handle has already raised refs, so a hidden copy must raise hiddenCount too. Copying
  // the only handle while it is hidden goes from 1 of 1 to 2 of 2, and the surface still counts as
  // wholly hidden.
  if (hidden_) ++ref_->hiddenCount;
  VANTOR::AddToSurfaceList(this);
}

MvSurface& MvSurface::operator=(const MvSurface& other) {
  if (this == &other) return *this;
  // This must come before ref_ changes, because that assignment may delete the old record. When
  // both handles share one record, the count goes down here and up again below, which leaves it
  // right.
  if (hidden_ && ref_->hiddenCount > 0) --ref_->hiddenCount;
  ref_ = other.ref_;
  defined_ = other.defined_;
  hidden_ = other.hidden_;
  if (hidden_) ++ref_->hiddenCount;
  return *this;
}

MvSurface::~MvSurface() {
  // ref_ is destroyed only after this body, so the record is still there. Lowering the count first
  // keeps hiddenCount from exceeding refs once this handle's reference is dropped.
  if (hidden_ && ref_->hiddenCount > 0) --ref_->hiddenCount;
  VANTOR::RemoveFromSurfaceList(this);
}

void MvSurface::OnRestore(bool) {}

bool MvSurface::GiveBackend() {
  if (ref_->surface) return true;
  // A null answer is stored as it is, so the next call asks the host again.
  ref_->surface = VANTOR::gHost ? VANTOR::gHost->NewBackendSurface() : nullptr;
  return ref_->surface != nullptr;
}

void MvSurface::ForgetBackend() {
  if (ISURFACE* backend = ref_->surface) {
    // The pointer is cleared before the release, so the record never points at a released surface.
    // All handles that share the record lose the backend together, and a second call does nothing.
    ref_->surface = nullptr;
    backend->Release();
  }
}

// Takes the backend's answer and hands it back unchanged, so a blit can report its area and return
// in one expression. A failed blit reports nothing.
bool MvSurface::Drew(bool drawn, const RECT& area) const {
  if (drawn && VANTOR::gHost) VANTOR::gHost->Drew(*ref_, area);
  return drawn;
}

bool MvSurface::IsDisplaySurface() const { return VANTOR::gHost && VANTOR::gHost->IsDisplaySurface(*ref_); }

// --- Creation

bool MvSurface::Create(unsigned width, unsigned height) {
  // The handle becomes defined, and the size is recorded, before a backend is asked for. After a
  // failure here Recreate therefore still knows what to build.
  defined_ = true;
  ref_->width = static_cast<int>(width);
  ref_->height = static_cast<int>(height);
  if (!GiveBackend()) return false;
  return ref_->surface->Create(ref_->width, ref_->height);
}

bool MvSurface::CreatePrimary(MvSurface* back) {
  defined_ = true;
  if (!GiveBackend()) return false;
  if (back) {
    if (!back->GiveBackend()) return false;
    const bool made = ref_->surface->CreatePrimary(back->ref_->surface);
    back->defined_ = true;
    // The back buffer's size is not given by the caller, so it is read from the backend once the
    // pair has been asked for.
    back->ref_->width = back->ref_->surface->GetWidth();
    back->ref_->height = back->ref_->surface->GetHeight();
    return made;
  }
  if (!ref_->surface->CreatePrimary(nullptr)) return false;
  // Without a back buffer the window surface is clipped to the application's main window. With no
  // application or no main window the clipper gets null, and the clipper's answer becomes the
  // result.
  const CWinApp* app = vt::fw::CurrentApp();
  const CWnd* main = app ? app->GetMainWnd() : nullptr;
  return ref_->surface->AttachClipper(main ? main->GetSafeHwnd() : nullptr);
}

bool MvSurface::IsLost() const { return !ref_->surface || ref_->surface->IsLost(); }

// --- Blits

bool MvSurface::Blt(const MvSurface& src, const RECT* dest, const RECT* srcRect) {
  if (!ref_->surface || !src.ref_->surface) return false;
  RECT whole;
  if (!srcRect) {
    if (!dest) return false;
    // The source rectangle takes the destination's size from the source's origin, so nothing is
    // scaled: a dest of (10, 20, 110, 70) gives (0, 0, 100, 50).
    whole = {0, 0, dest->right - dest->left, dest->bottom - dest->top};
    srcRect = &whole;
  }
  // A null dest stands for the whole surface in the report to the host, while the backend still
  // receives the null itself.
  const RECT area = dest ? *dest : RECT{0, 0, Width(), Height()};
  return Drew(ref_->surface->Blt(src.ref_->surface, dest, srcRect), area);
}

bool MvSurface::BltFast(const MvSurface& src, int x, int y, const RECT* srcRect) {
  if (!ref_->surface || !src.ref_->surface) return false;
  // Used only to work out the covered area; the backend gets srcRect as passed. A whole 32 by 16
  // source drawn at (5, 7) reports (5, 7, 37, 23).
  const RECT from = srcRect ? *srcRect : RECT{0, 0, src.Width(), src.Height()};
  return Drew(ref_->surface->BltFast(src.ref_->surface, x, y, srcRect),
              RECT{x, y, x + (from.right - from.left), y + (from.bottom - from.top)});
}

// Unlike Blt, this passes a null srcRect on as it is and does not derive one from dest.
bool MvSurface::BltTransform(const MvSurface& src, const RECT* dest, const RECT* srcRect,
                             MvTransform* transform) {
  if (!ref_->surface || !src.ref_->surface) return false;
  const RECT area = dest ? *dest : RECT{0, 0, Width(), Height()};
  return Drew(ref_->surface->BltTransform(src.ref_->surface, dest, srcRect, transform), area);
}

bool MvSurface::BltEffect(const MvSurface& src, const RECT* dest, const RECT* srcRect,
                          MvLightingEffect* effect) {
  if (!ref_->surface || !src.ref_->surface) return false;
  const RECT area = dest ? *dest : RECT{0, 0, Width(), Height()};
  return Drew(ref_->surface->BltEffect(src.ref_->surface, dest, srcRect, effect), area);
}

bool MvSurface::BltBatch(const MvSurface& src, const MvRegion& dest, const MvRegion& srcRects) {
  if (!ref_->surface || !src.ref_->surface) return false;
  if (!ref_->surface->BltBatch(src.ref_->surface, dest, srcRects)) return false;
  // Each destination rectangle is reported by itself, so the gaps between them are not noted as
  // drawn. A failed batch reports none.
  for (POSITION pos = dest.GetHeadPosition(); pos;) Drew(true, dest.GetNext(pos));
  return true;
}

// --- Alpha

bool MvSurface::SetAlpha(int percent) {
  if (percent < 0 || percent > 100) return false;
  // Recorded before the backend is asked, so a percentage set while there is no backend answers
  // false but is applied by the next ReloadContents.
  ref_->alpha = percent;
  return ref_->surface && ref_->surface->SetAlpha(percent);
}

bool MvSurface::LoadAlphaMask(CString file) {
  // The name is kept even when the load fails, so a later rebuild tries the mask again.
  ref_->maskFile = file;
  return ref_->surface && ref_->surface->LoadAlphaMask(file);
}

void MvSurface::OptimizeAlphaBlitting(int tilesAcross, int tilesDown, unsigned long colour) {
  if (ref_->surface) ref_->surface->OptimizeAlphaBlitting(tilesAcross, tilesDown, colour);
}

bool MvSurface::HasAlphaMask() const { return ref_->surface && ref_->surface->HasAlphaMask(); }

// --- Drawing

void MvSurface::DrawRect(const RECT& rect, unsigned long colour1, unsigned long colour2) {
  if (!ref_->surface) return;
  ref_->surface->DrawRect(&rect, colour1, colour2);
  Drew(true, rect);
}

void MvSurface::Polygon(const POINT* points, unsigned count, unsigned long colour1,
                        unsigned long colour2) {
  if (!ref_->surface || !points) return;
  ref_->surface->Polygon(points, count, colour1, colour2);
  // With no points there is no points[0] to start the box from.
  if (count == 0) return;
  // Right and bottom are exclusive, hence the + 1. Points (2, 3), (10, 3) and (6, 9) give the box
  // (2, 3, 11, 10).
  RECT box{points[0].x, points[0].y, points[0].x + 1, points[0].y + 1};
  for (unsigned i = 1; i < count; ++i) {
    box.left = std::min(box.left, points[i].x);
    box.top = std::min(box.top, points[i].y);
    box.right = std::max(box.right, points[i].x + 1);
    box.bottom = std::max(box.bottom, points[i].y + 1);
  }
  Drew(true, box);
}

void MvSurface::DrawFrame(const RECT& rect, unsigned long colour) {
  if (!ref_->surface) return;
  ref_->surface->DrawFrame(&rect, colour);
  Drew(true, rect);
}

void MvSurface::Fill(unsigned long colour1, unsigned long colour2) {
  DrawRect(RECT{0, 0, Width(), Height()}, colour1, colour2);
}

// --- Pixels

bool MvSurface::GetPixels(const CRect& rect, MvPixel* out) const {
  if (!ref_->surface || !out) return false;
  return ref_->surface->GetPixels(&rect, out);
}

bool MvSurface::GetPixel(int x, int y, MvPixel& out) const {
  ISURFACE* s = ref_->surface;
  // The bounds come from the backend's own size, not from the recorded one. The rectangle built
  // below is one pixel in size, so a single MvPixel is enough for out.
  if (!s || x < 0 || y < 0 || x >= s->GetWidth() || y >= s->GetHeight()) return false;
  return GetPixels(CRect(x, y, x + 1, y + 1), &out);
}

bool MvSurface::SetPixels(const MvColorPoint* points, unsigned count) {
  if (!ref_->surface || !points) return false;
  if (!ref_->surface->SetPixels(points, count)) return false;
  // Points outside the surface are reported too, since the host accepts areas that are not cut to
  // the surface.
  for (unsigned i = 0; i < count; ++i) Drew(true, RECT{points[i].x, points[i].y, points[i].x + 1, points[i].y + 1});
  return true;
}

bool MvSurface::SetPixel(int x, int y, unsigned long colour) {
  // The colour is unpacked from its low byte up: 0x00112233 gives 0x33, 0x22 and 0x11 in that
  // order.
  const MvColorPoint point{static_cast<std::uint8_t>(colour & 0xFF),
                           static_cast<std::uint8_t>((colour >> 8) & 0xFF),
                           static_cast<std::uint8_t>((colour >> 16) & 0xFF), x, y};
  return SetPixels(&point, 1);
}

// --- Colour keys

// Each change of the key is recorded, so that a rebuilt surface gets the same key back.
bool MvSurface::SetColorKey(unsigned long colour) {
  // The record changes only after the backend has accepted the key, so a refused key is never
  // given back by a rebuild.
  if (!ref_->surface || !ref_->surface->SetColorKey(colour)) return false;
  ref_->keySource = PISURFACE::KeySource::Colour;
  ref_->key = colour;
  return true;
}
bool MvSurface::SetColorKeyFromPixel00() {
  if (!ref_->surface || !ref_->surface->SetColorKeyFromPixel00()) return false;
  // The value itself is recorded, not the fact that it came from pixel (0, 0), because a rebuilt
  // surface may hold another colour there; one drawn by hand is cleared to black.
  ref_->keySource = PISURFACE::KeySource::Raw;
  ref_->key = ref_->surface->RawColorKey();
  return true;
}
bool MvSurface::RemoveColorKey() {
  if (!ref_->surface || !ref_->surface->RemoveColorKey()) return false;
  // The old value stays in key, but RestoreKey ignores it while the source is None.
  ref_->keySource = PISURFACE::KeySource::None;
  return true;
}
unsigned long MvSurface::RawColorKey() const {
  return ref_->surface ? ref_->surface->RawColorKey() : 0;
}
bool MvSurface::CopyColorKey(const MvSurface& src) {
  if (!ref_->surface || !src.ref_->surface || !ref_->surface->CopyColorKey(src.ref_->surface)) return false;
  // Whatever way the source got its key, the copy holds it as a raw value, so restoring it does
  // not depend on the source or on a load.
  ref_->keySource = src.ref_->keySource == PISURFACE::KeySource::None ? PISURFACE::KeySource::None
                                                                       : PISURFACE::KeySource::Raw;
  ref_->key = src.ref_->surface->RawColorKey();
  return true;
}
bool MvSurface::HasColorKey() const { return ref_->surface && ref_->surface->HasColorKey(); }

// --- Presentation

bool MvSurface::Flip() { return ref_->surface && ref_->surface->Flip(); }
void MvSurface::WaitForFlipToComplete() {
  if (ref_->surface) ref_->surface->WaitForFlipToComplete();
}
void MvSurface::WaitForBlitToComplete() {
  if (ref_->surface) ref_->surface->WaitForBlitToComplete();
}
bool MvSurface::GetDC(HDC& out) { return ref_->surface && ref_->surface->GetDC(out); }
bool MvSurface::ReleaseDC(HDC dc) { return ref_->surface && ref_->surface->ReleaseDC(dc); }
bool MvSurface::AttachClipper(HWND window) {
  return ref_->surface && ref_->surface->AttachClipper(window);
}

// --- Hide and show

void MvSurface::Hide() {
  if (!defined_) {
    VANTOR::DebugTrace("WARNING: Hiding an undefined surface\n");
    return;
  }
  if (hidden_) return;
  PISURFACE& r = *ref_;
  if (r.hiddenCount < r.refs) {
    ++r.hiddenCount;
    // Only the last handle to hide gives the memory back: with two handles the first Hide makes 1
    // of 2 and keeps the pixels, the second makes 2 of 2 and discards them. The backend object
    // itself stays in the record.
    if (r.hiddenCount == r.refs && r.surface) r.surface->Discard();
  }
  hidden_ = true;
}

void MvSurface::Show() {
  if (!defined_) {
    VANTOR::DebugTrace("WARNING: Showing an undefined surface\n");
    return;
  }
  if (!hidden_) return;
  PISURFACE& r = *ref_;
  // Must be read before the count goes down, since afterwards it could no longer equal refs. If
  // another handle was still shown, the pixels were never discarded and nothing needs rebuilding.
  const bool allHidden = r.hiddenCount == r.refs;
  hidden_ = false;
  if (r.hiddenCount > 0) --r.hiddenCount;
  if (allHidden) {
    Recreate();
    OnRestore(false);
  }
}

// --- Loading

// A load gives the surface the image's size: what the handle reports is the size of its pixels.
// A key the load made from pixel (0, 0) is made again by every reload.
bool MvSurface::Loaded(bool loaded, bool keyOnPixel00) {
  // A true value implies a backend, because the callers test for one before loading. A failed load
  // leaves the recorded size and key source alone.
  if (loaded) {
    ref_->width = ref_->surface->GetWidth();
    ref_->height = ref_->surface->GetHeight();
    if (keyOnPixel00) ref_->keySource = PISURFACE::KeySource::Load;
  }
  return loaded;
}

bool MvSurface::CopyDIBToSurface(const char* file, bool useAlpha, bool keyOnPixel00) {
  if (!file) return false;
  PISURFACE& r = *ref_;
  // Name looks at the image before the file, so an image left from an earlier load would give the
  // wrong name. The whole record is filled before the backend is asked, so a rebuild can repeat a
  // load that failed for want of a backend.
  r.image = MvRGBImage();
  r.fileName = file;
  r.firstLoadFlag = useAlpha;
  // A mask name left here would send ReloadContents down the mask path and ignore useAlpha.
  r.maskFile = "";
  r.lastLoadFlag = keyOnPixel00;
  return Loaded(r.surface && r.surface->LoadFile(r.fileName, useAlpha, keyOnPixel00), keyOnPixel00);
}

bool MvSurface::CopyDIBToSurface(const char* file, const char* maskFile, bool keyOnPixel00) {
  if (!file) return false;
  PISURFACE& r = *ref_;
  r.image = MvRGBImage();
  r.fileName = file;
  // The alpha comes from the mask file in this form, so the image's own channel is not asked for.
  r.firstLoadFlag = false;
  r.maskFile = maskFile;
  r.lastLoadFlag = keyOnPixel00;
  return Loaded(r.surface && r.surface->LoadFileWithMask(r.fileName, r.maskFile, keyOnPixel00), keyOnPixel00);
}

bool MvSurface::CopyRGBImageToSurface(const MvRGBImage& image, bool useAlpha, bool keyOnPixel00) {
  PISURFACE& r = *ref_;
  r.image = image;
  // ReloadContents tries the file name first, so an old name would bring back the earlier file
  // instead of this image.
  r.fileName = "";
  r.maskFile = "";
  r.firstLoadFlag = useAlpha;
  r.lastLoadFlag = keyOnPixel00;
  // The backend is given the record's image, not the caller's, so a load and its later reload read
  // the same object.
  return Loaded(r.surface && r.surface->LoadImage(&r.image, useAlpha, keyOnPixel00), keyOnPixel00);
}

bool MvSurface::CopyRGBImageToSurface(const MvRGBImage& image, const char* maskFile, bool keyOnPixel00) {
  PISURFACE& r = *ref_;
  r.image = image;
  r.fileName = "";
  r.maskFile = maskFile;
  r.firstLoadFlag = false;
  r.lastLoadFlag = keyOnPixel00;
  return Loaded(r.surface && r.surface->LoadImageWithMask(&r.image, r.maskFile, keyOnPixel00), keyOnPixel00);
}

// --- Naming, saving, cloning

namespace {

MvString ClassName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so it must be freed with std::free. If it
  // fails, the mangled name is used.
  std::unique_ptr<char, decltype(&std::free)> readable(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return MvString(status == 0 && readable ? readable.get() : type.name());
}

}  // namespace

MvString MvSurface::Name() const {
  MvString name;
  if (!ref_->image.IsEmpty()) {
    name = ref_->image.FileName();
  } else if (ref_->fileName.IsEmpty()) {
    // typeid on the object gives its dynamic class, so a derived surface shows its own name. This
    // text is returned without being put in upper case.
    return ClassName(typeid(*this)) + " - [No underlying file]";
  } else {
    name = ref_->fileName;
  }
  return name.toupper();
}

bool MvSurface::OutputToFile(MvString file) {
  return ref_->surface && ref_->surface->OutputToFile(file);
}

// The copy shares the source's image and records its file and flags, is keyed on its own pixel
// (0, 0) when the source is keyed, and takes the recorded mask again; the alpha is not carried.
MvSurface MvSurface::Clone() const {
  MvSurface copy;
  // The source has no size or pixels to copy yet, so the caller gets a fresh handle that is
  // undefined as well.
  if (!defined_) return copy;
  copy.Create(Width(), Height());
  const RECT whole{0, 0, Width(), Height()};
  if (copy.ref_->surface && ref_->surface) copy.ref_->surface->CopyRect(ref_->surface, 0, 0, &whole);
  PISURFACE& r = *copy.ref_;
  r.image = ref_->image;
  r.fileName = ref_->fileName;
  r.firstLoadFlag = ref_->firstLoadFlag;
  r.lastLoadFlag = ref_->lastLoadFlag;
  // The key and mask go through the public setters so that they enter the copy's own record and
  // survive its rebuild. They come after CopyRect because the key is read from the copied pixel.
  if (HasColorKey()) copy.SetColorKeyFromPixel00();
  if (!ref_->maskFile.IsEmpty()) copy.LoadAlphaMask(ref_->maskFile);
  return copy;
}

// --- Rebuilding

void MvSurface::Recreate() {
  if (!defined_ || IsDisplaySurface() || !VANTOR::gHost || VANTOR::gHost->DisplayLost()) return;
  // An existing backend object is reused and only its pixels are made anew. If there is still no
  // backend, ReloadContents returns without doing anything.
  Create(Width(), Height());
  ReloadContents();
  if (!ref_->fileName.IsEmpty()) VANTOR::DebugTrace("Recreated: %s\n", ref_->fileName.c_str());
}

void MvSurface::ReloadContents() {
  if (!defined_) return;
  PISURFACE& r = *ref_;
  ISURFACE* s = r.surface;
  if (!s) return;
  if (!r.fileName.IsEmpty()) {
    if (!r.maskFile.IsEmpty()) {
      // False is passed even when the load keys on pixel (0, 0), so that the recorded source
      // stays. If SetColorKey followed the first load, the source is Colour, and marking it Load
      // here would lose that colour.
      Loaded(s->LoadFileWithMask(r.fileName, r.maskFile, r.lastLoadFlag), false);
    } else {
      Loaded(s->LoadFile(r.fileName, r.firstLoadFlag, r.lastLoadFlag), false);
    }
  } else if (!r.image.IsEmpty()) {
    if (!r.maskFile.IsEmpty()) {
      Loaded(s->LoadImageWithMask(&r.image, r.maskFile, r.lastLoadFlag), false);
    } else {
      Loaded(s->LoadImage(&r.image, r.firstLoadFlag, r.lastLoadFlag), false);
    }
  } else {
    // Drawn by hand: the owner repaints the pixels, but how they are drawn stays.
    s->ResetContents();
    if (!r.maskFile.IsEmpty()) s->LoadAlphaMask(r.maskFile);
  }
  // Follows the load because the load's own flag may have set a key, which a recorded Colour or
  // Raw key must replace.
  RestoreKey();
  if (r.alpha != 0) SetAlpha(r.alpha);
}

void MvSurface::RestoreKey() {
  // Needs a backend surface, which ReloadContents has checked. Load needs no step here, since the
  // repeated load has already made that key.
  const PISURFACE& r = *ref_;
  if (r.keySource == PISURFACE::KeySource::Colour) r.surface->SetColorKey(r.key);
  if (r.keySource == PISURFACE::KeySource::Raw) r.surface->SetRawColorKey(r.key);
}
