/*
 * Keeps each surface's pixels on two sides, a memory copy for the CPU and GDI and an integer
 * texture for the GPU, and moves them across only when the other side is needed. textureStale_ and
 * memoryStale_ say which side is behind: EnsureTexture uploads, EnsureMemory reads back, and
 * MemoryChanged and TextureChanged record who drew last. Code that touches pixels first flushes
 * the device's queued blits, so that they land in order. Allocate gives a surface its memory, both
 * at first and after a loss noticed through the device's generation. Frames reach a window through
 * Flip for a flipping pair, or through Changed after each change for a surface that stands for the
 * screen.
 */
#include "surface.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "blit/blit.h"
#include "rect.h"
#include "vantor/base.h"
#include "vantor/gdi.h"
#include "vantor/rgb_image.h"

namespace depth {

// format_ is read through the member because the parameter has already been moved from, so device_
// must be declared before format_. The surface has no pixels yet and counts as lost until Create,
// CreatePrimary or a load gives it some.
DepthSurface::DepthSurface(DevicePtr device) : device_(std::move(device)), format_(device_->format) {
  device_->surfaces.insert(this);
  generation_ = device_->generation;
}

// The device context goes first because it draws into pixels_, and the GL side goes while the
// surface is still registered. Clearing back_ in the others keeps Flip from following a pointer to
// a deleted surface.
DepthSurface::~DepthSurface() {
  if (dc_) vt::gdi::DeleteBufferDC(dc_);
  ReleaseGl();
  device_->surfaces.erase(this);
  for (DepthSurface* other : device_->surfaces) {
    if (other->back_ == this) other->back_ = nullptr;
  }
}

void DepthSurface::Release() { delete this; }

std::size_t DepthSurface::BytesInUse() const {
  // The texture holds four bytes a pixel, the memory copy the format's own.
  const std::size_t texels = texture_ ? static_cast<std::size_t>(width_) * height_ * 4 : 0;
  // A mask counts twice once it has a texture, one byte a pixel on each side. A 100x100 surface in
  // 565 with a texture and no mask has a pitch of 208 and so uses 20800 + 40000 bytes.
  return pixels_.size() * sizeof(pixels_[0]) + mask_.size() * (maskTexture_ ? 2 : 1) + texels;
}

// Hands out pointers into the vectors, valid until the next Allocate, load, Flip or Discard. It
// does not read back from the GPU, so callers run EnsureMemory first. A null mask means every
// pixel is opaque.
MemoryView DepthSurface::View() const {
  MemoryView v;
  v.pixels = reinterpret_cast<std::uint8_t*>(const_cast<std::uint32_t*>(pixels_.data()));
  v.mask = mask_.empty() ? nullptr : mask_.data();
  v.width = width_;
  v.height = height_;
  v.pitch = pitch_;
  v.format = format_;
  v.keyed = keyed_;
  v.key = key_;
  v.alpha = alpha_;
  return v;
}

// ---------------------------------------------------------------------------------------------
// The two sides
// ---------------------------------------------------------------------------------------------

void DepthSurface::ReleaseGl() {
  device_->Flush();  // queued blits may read or draw into this surface
  if (!texture_ && !framebuffer_ && !maskTexture_) return;
  if (device_->Current()) {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    if (maskTexture_) glDeleteTextures(1, &maskTexture_);
  }
  // Also reached when the context cannot be made current: the names are of no use then and are
  // forgotten.
  DropGl();
}

// Makes no GL call, so LoseContext can use it on every surface just before the context is
// destroyed.
void DepthSurface::DropGl() {
  texture_ = framebuffer_ = maskTexture_ = 0;
  textureStale_ = true;
  maskStale_ = true;
  // What only the texture held is gone with it.
  memoryStale_ = false;
}

// On true the texture holds the current pixels and, if there is a mask, the mask texture holds the
// current mask. Fails for a surface without pixels or without a context. The flush comes before
// any upload, because queued blits were made for the pixels as they were.
bool DepthSurface::EnsureTexture() {
  if (pixels_.empty() || !device_->Current()) return false;
  device_->Flush();
  if (!texture_) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The size is fixed from here on, so Allocate releases the texture when the size or the format
    // changes.
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_R32UI, width_, height_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    textureStale_ = true;
  }
  // A device context may have drawn into the memory at any time.
  if (textureStale_ || dc_) {
    device_->UploadRaw(texture_, width_, height_, reinterpret_cast<const std::uint8_t*>(pixels_.data()), pitch_,
                       format_);
    textureStale_ = false;
  }
  // The mask is uploaded only when it changed or its texture is new. Its rows are exactly width_
  // bytes long, which relies on the unpack alignment of 1 set by the device.
  if (!mask_.empty() && (maskStale_ || !maskTexture_)) {
    if (!maskTexture_) {
      glGenTextures(1, &maskTexture_);
      glBindTexture(GL_TEXTURE_2D, maskTexture_);
      glTexStorage2D(GL_TEXTURE_2D, 1, GL_R8UI, width_, height_);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glBindTexture(GL_TEXTURE_2D, maskTexture_);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RED_INTEGER, GL_UNSIGNED_BYTE, mask_.data());
    maskStale_ = false;
  }
  return true;
}

// Binds the framebuffer on success even if it existed before, because the flush or other drawing
// may have left another one bound. Callers draw or read straight afterwards.
bool DepthSurface::EnsureFramebuffer() {
  if (!EnsureTexture()) return false;
  if (!framebuffer_) {
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  return true;
}

void DepthSurface::EnsureMemory() {
  device_->Flush();
  if (!memoryStale_ || !texture_ || !EnsureFramebuffer()) return;
  device_->ReadRaw(0, 0, width_, height_, reinterpret_cast<std::uint8_t*>(pixels_.data()), pitch_, format_);
  memoryStale_ = false;
}

// Only marks the texture; the upload waits for EnsureTexture, so many changes in a row cost one.
// Whoever changes part of the memory must have called EnsureMemory before, or the upload would
// overwrite newer pixels the GPU drew.
void DepthSurface::MemoryChanged() { textureStale_ = true; }

void DepthSurface::TextureChanged() {
  memoryStale_ = true;
  if (dc_) EnsureMemory();  // the device context shows what was drawn
}

// ---------------------------------------------------------------------------------------------
// Memory, loss and restore
// ---------------------------------------------------------------------------------------------

bool DepthSurface::Allocate(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
  if (dc_) return false;  // the device context draws into the current memory
  device_->Flush();
  const vt::PixelFormat format = device_->format;
  // Rows are rounded up to 16 bytes: 5 pixels take 16 bytes in 565 and 32 bytes in XRGB8888. A
  // multiple of 4 keeps the division below exact and lets UploadRaw pass 32-bit rows to GL
  // directly.
  const int pitch = (width * vt::BytesPerPixel(format) + 15) & ~15;
  std::vector<std::uint32_t> pixels;
  // The new memory is obtained before any member changes, so a failure leaves the surface with its
  // old size and pixels.
  try {
    pixels.assign(static_cast<std::size_t>(pitch / 4) * static_cast<std::size_t>(height), 0u);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // A texture of the same size and format is kept and merely marked stale.
  if (width != width_ || height != height_ || format != format_) ReleaseGl();
  format_ = format;
  pitch_ = pitch;
  width_ = width;
  height_ = height;
  pixels_.swap(pixels);
  mask_.clear();
  maskStale_ = true;
  textureStale_ = true;
  memoryStale_ = false;
  // The only place where a loss is undone: the surface joins the device's present generation.
  lost_ = false;
  generation_ = device_->generation;
  return true;
}

// A rebuild gives black pixels and no mask; the colour key and the constant alpha stay.
bool DepthSurface::Create(int width, int height) {
  if (!Allocate(width, height)) return false;
  role_ = Role::Offscreen;
  back_ = nullptr;
  return true;
}

// With a back buffer both surfaces get the size given to Initialize and form a flipping pair.
// Without one the surface is as large as the screen, because PresentWindowPart finds a window's
// pixels by its place on the screen.
bool DepthSurface::CreatePrimary(ISURFACE* back) {
  if (!device_->initialized) return false;
  if (back) {
    auto* pair = dynamic_cast<DepthSurface*>(back);
    if (!pair || pair == this || !pair->Create(device_->width, device_->height)) return false;
    if (!Create(device_->width, device_->height)) return false;
    // Set after Create, which resets both role_ and back_.
    role_ = Role::FlipPrimary;
    back_ = pair;
    return true;
  }
  const int w = GetSystemMetrics(SM_CXSCREEN);
  const int h = GetSystemMetrics(SM_CYSCREEN);
  if (!Create(w, h)) return false;
  role_ = Role::Window;
  return true;
}

// Once noticed, a loss stays until Allocate succeeds, even if the display returns to its old mode.
// A surface that never had pixels counts as lost too.
bool DepthSurface::IsLost() {
  device_->PollMode();
  if (generation_ != device_->generation) lost_ = true;
  return lost_ || pixels_.empty();
}

void DepthSurface::Discard() {
  if (dc_) return;
  device_->Flush();  // blits queued from or into it land first
  // Swapping with an empty vector gives the storage back, where clear() would keep it. width_ and
  // height_ stay, so Restore can make the surface again.
  std::vector<std::uint32_t>().swap(pixels_);
  std::vector<std::uint8_t>().swap(mask_);
  ReleaseGl();
  lost_ = true;
}

// Memory back after a loss; after a lost context the context is made again first.
bool DepthSurface::Restore() {
  // Refused between the release of one engine and the arrival of the next, which takes the device
  // over and sets alive again.
  if (!device_->alive) return false;
  if (!IsLost()) return true;
  if (width_ <= 0 || height_ <= 0) return false;
  std::string reason;
  if (!device_->EnsureContext(reason)) return false;
  // The size is the old one but the format is the device's present one. Allocate leaves role_ and
  // back_ alone, so a flipping primary is still one afterwards.
  return Allocate(width_, height_);
}

void DepthSurface::ResetContents() {
  if (!Ready()) return;
  device_->Flush();
  std::fill(pixels_.begin(), pixels_.end(), 0u);
  MemoryChanged();
  // Every pixel was just overwritten, so whatever the texture held need not be read back.
  memoryStale_ = false;
  mask_.clear();
  keyed_ = false;
  key_ = 0;
  alpha_ = 0;
  Changed();
}

// ---------------------------------------------------------------------------------------------
// Colour keys and alpha
// ---------------------------------------------------------------------------------------------

bool DepthSurface::SetColorKey(unsigned long colour) {
  // Stored as a raw pixel of this surface's format, which is what blits compare. No flush is
  // needed: queued blits carry the key they were made with in their BlitState.
  key_ = vt::gdi::ToPixel(static_cast<COLORREF>(colour & 0xFFFFFF), format_);
  keyed_ = true;
  return true;
}

bool DepthSurface::SetRawColorKey(unsigned long raw) {
  // In XRGB8888 the top byte is kept here; px::KeyOf masks it off when pixels are compared.
  key_ = static_cast<std::uint32_t>(format_ == vt::PixelFormat::RGB565 ? raw & 0xFFFF : raw);
  keyed_ = true;
  return true;
}

bool DepthSurface::SetColorKeyFromPixel00() {
  if (!Ready()) return false;
  // The pixel may have been drawn by the GPU, so the memory has to be brought up to date before it
  // is read.
  EnsureMemory();
  const std::uint8_t* p = reinterpret_cast<const std::uint8_t*>(pixels_.data());
  if (format_ == vt::PixelFormat::RGB565) {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    key_ = v;
  } else {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    key_ = v & 0xFFFFFF;
  }
  keyed_ = true;
  return true;
}

bool DepthSurface::RemoveColorKey() {
  keyed_ = false;
  key_ = 0;
  return true;
}

bool DepthSurface::CopyColorKey(ISURFACE* src) {
  auto* other = dynamic_cast<DepthSurface*>(src);
  // Keys are raw values and mean something only in their own format: 0xF800 is full red in 565 but
  // a green in XRGB8888.
  if (!other || other->format_ != format_) return false;
  keyed_ = other->keyed_;
  key_ = other->key_;
  return true;
}

// 0 and 100 both draw at full strength, since the weights are scaled only from 1 to 99. At 50 an
// opaque pixel gets the weight (255 * 50 + 50) / 100 = 128.
bool DepthSurface::SetAlpha(int percent) {
  if (percent < 0 || percent > 100) return false;
  alpha_ = percent;
  return true;
}

// The GPU skips transparent pixels per fragment; there are no span tables to build.
void DepthSurface::OptimizeAlphaBlitting(int, int, unsigned long) {}

// The queued GPU work done; a frame read afterwards costs no wait.
void DepthSurface::WaitForBlitToComplete() {
  if (!device_->Current()) return;
  // Queued blits are not yet known to GL, so glFinish alone would not wait for them.
  device_->Flush();
  glFinish();
}

// ---------------------------------------------------------------------------------------------
// Pixels: on the memory copy, read back first when the GPU drew since
// ---------------------------------------------------------------------------------------------

namespace {

plane::blit::ConstPixels In(const MemoryView& v) {
  return plane::blit::ConstPixels(v.pixels, v.width, v.height, v.pitch, v.format);
}

}  // namespace

// Gives the whole surface for a null rectangle and fails for an empty one or one that reaches
// outside. It does not clip, because callers size their output for the rectangle they asked for.
// On true the memory copy is current.
bool DepthSurface::ReadableArea(const RECT* rect, RECT& area) {
  if (!Ready()) return false;
  area = rect ? *rect : RECT{0, 0, width_, height_};
  if (plane::Empty(area) || area.left < 0 || area.top < 0 || area.right > width_ || area.bottom > height_) {
    return false;
  }
  EnsureMemory();
  return true;
}

bool DepthSurface::GetPixels(const RECT* rect, MvPixel* out) {
  RECT r;
  if (!out || !ReadableArea(rect, r)) return false;
  const MemoryView v = View();
  // The mask's stride is the width, not the pitch: it has one byte a pixel and no padding.
  plane::blit::ReadPixels(In(v), plane::blit::AlphaMask{v.mask, v.width}, v.keyed, v.key, r, out);
  return true;
}

bool DepthSurface::GetTransparency(const RECT* rect, std::uint8_t* out) {
  RECT r;
  if (!out || !ReadableArea(rect, r)) return false;
  const MemoryView v = View();
  plane::blit::ReadTransparency(In(v), plane::blit::AlphaMask{v.mask, v.width}, v.keyed, v.key, r, out);
  return true;
}

// Points outside the surface are skipped and do not make the call fail; a null list is accepted
// when count is 0. Marking and presenting happen once after the loop, however many points there
// are.
bool DepthSurface::SetPixels(const MvColorPoint* points, unsigned count) {
  if (!Ready() || (!points && count)) return false;
  EnsureMemory();
  std::uint8_t* base = reinterpret_cast<std::uint8_t*>(pixels_.data());
  for (unsigned i = 0; i < count; ++i) {
    const MvColorPoint& p = points[i];
    if (p.x < 0 || p.y < 0 || p.x >= width_ || p.y >= height_) continue;
    const std::uint32_t raw = vt::gdi::ToPixel(RGB(p.red, p.green, p.blue), format_);
    std::uint8_t* at = base + static_cast<std::size_t>(p.y) * pitch_;
    if (format_ == vt::PixelFormat::RGB565) {
      const auto v = static_cast<std::uint16_t>(raw);
      std::memcpy(at + static_cast<std::size_t>(p.x) * 2, &v, 2);
    } else {
      std::memcpy(at + static_cast<std::size_t>(p.x) * 4, &raw, 4);
    }
  }
  MemoryChanged();
  Changed();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Loads: into the memory copy, uploaded at the first blit
// ---------------------------------------------------------------------------------------------

class Loader {
 public:
  // All loads end here. Allocate clears the old mask, so the new one is put in afterwards, and the
  // key is taken from the top left pixel only once the pixels are there. When keyOnPixel00 is
  // false an earlier colour key stays in force. Changed comes last, so that a surface standing for
  // the screen shows the finished picture.
  static bool Commit(DepthSurface& s, const MvRGBImage& image, std::vector<std::uint8_t> mask, bool keyOnPixel00) {
    if (s.dc_) return false;
    const int w = image.Width();
    const int h = image.Height();
    if (!s.Allocate(w, h)) return false;
    for (int y = 0; y < h; ++y) {
      plane::blit::ArgbToRow(image.Pixels() + static_cast<std::ptrdiff_t>(y) * w, w,
                             reinterpret_cast<std::uint8_t*>(s.pixels_.data()) + static_cast<std::ptrdiff_t>(y) * s.pitch_,
                             s.format_);
    }
    s.mask_ = std::move(mask);
    s.maskStale_ = true;
    s.MemoryChanged();
    if (keyOnPixel00) s.SetColorKeyFromPixel00();
    s.Changed();
    return true;
  }

  // Checked before any mask is read or memory is taken, so an unusable image leaves the surface as
  // it was.
  static bool Usable(const MvRGBImage* image) {
    return image && !image->IsEmpty() && image->Pixels() && image->Width() > 0 && image->Height() > 0 &&
           image->Width() <= kMaxSide && image->Height() <= kMaxSide;
  }

  static bool FromImage(DepthSurface& s, const MvRGBImage* image, bool useAlpha, bool keyOnPixel00) {
    if (!Usable(image)) return false;
    std::vector<std::uint8_t> mask;
    // The mask is the top byte of each ARGB pixel. Without alpha it stays empty, which draws as
    // opaque and costs no mask texture.
    if (useAlpha && image->HasAlpha()) {
      const std::size_t n = static_cast<std::size_t>(image->Width()) * static_cast<std::size_t>(image->Height());
      mask.resize(n);
      const std::uint32_t* p = image->Pixels();
      for (std::size_t i = 0; i < n; ++i) mask[i] = static_cast<std::uint8_t>(p[i] >> 24);
    }
    return Commit(s, *image, std::move(mask), keyOnPixel00);
  }

  // The mask is loaded for the image's size, not for the surface's present one, since Commit gives
  // the surface the size of the image. A mask that fails to load changes nothing.
  static bool FromImageWithMask(DepthSurface& s, const MvRGBImage* image, const char* maskFile, bool keyOnPixel00) {
    if (!Usable(image) || !maskFile || !*maskFile) return false;
    std::vector<std::uint8_t> mask;
    if (!LoadAlphaMaskImage(maskFile, image->Width(), image->Height(), mask)) return false;
    return Commit(s, *image, std::move(mask), keyOnPixel00);
  }
};

bool DepthSurface::LoadFile(const char* file, bool useAlpha, bool keyOnPixel00) {
  if (!file || !*file) return false;
  const MvRGBImagePointer image(file);
  return Loader::FromImage(*this, &image, useAlpha, keyOnPixel00);
}

bool DepthSurface::LoadFileWithMask(const char* file, const char* mask, bool keyOnPixel00) {
  if (!file || !*file) return false;
  const MvRGBImagePointer image(file);
  return Loader::FromImageWithMask(*this, &image, mask, keyOnPixel00);
}

bool DepthSurface::LoadImage(const MvRGBImage* image, bool useAlpha, bool keyOnPixel00) {
  return Loader::FromImage(*this, image, useAlpha, keyOnPixel00);
}

bool DepthSurface::LoadImageWithMask(const MvRGBImage* image, const char* mask, bool keyOnPixel00) {
  return Loader::FromImageWithMask(*this, image, mask, keyOnPixel00);
}

bool DepthSurface::LoadAlphaMask(CString file) {
  if (!Ready() || file.IsEmpty()) return false;
  std::vector<std::uint8_t> mask;
  // Loaded into a local vector first, so a failure keeps the old mask.
  if (!LoadAlphaMaskImage(file.c_str(), width_, height_, mask)) return false;
  device_->Flush();  // blits queued before keep the mask they were made with
  mask_ = std::move(mask);
  maskStale_ = true;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Drawing: fills on the GPU; polygons through a device context on the memory copy
// ---------------------------------------------------------------------------------------------

void DepthSurface::FillArea(const RECT& area, std::uint32_t raw) {
  const RECT r = plane::Intersect(area, RECT{0, 0, width_, height_});
  if (plane::Empty(r) || !EnsureFramebuffer()) return;
  glEnable(GL_SCISSOR_TEST);
  glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
  const GLuint value[4] = {raw, 0, 0, 0};
  glClearBufferuiv(GL_COLOR, 0, value);
  // Left on, the scissor would cut off later blits as well.
  glDisable(GL_SCISSOR_TEST);
  TextureChanged();
}

void DepthSurface::DrawRect(const RECT* rect, unsigned long colour1, unsigned long colour2) {
  if (!Ready()) return;
  const RECT r = rect ? *rect : RECT{0, 0, width_, height_};
  FillArea(r, vt::gdi::ToPixel(static_cast<COLORREF>(colour1 & 0xFFFFFF), format_));
  // DrawFrame calls Changed itself, so returning here avoids presenting the same change twice.
  if ((colour2 & 0xFFFFFF) != (colour1 & 0xFFFFFF)) {
    DrawFrame(&r, colour2);
    return;
  }
  Changed();
}

void DepthSurface::DrawFrame(const RECT* rect, unsigned long colour) {
  if (!Ready()) return;
  const RECT r = rect ? *rect : RECT{0, 0, width_, height_};
  if (plane::Empty(r)) return;
  const std::uint32_t raw = vt::gdi::ToPixel(static_cast<COLORREF>(colour & 0xFFFFFF), format_);
  // The four strips lie inside the rectangle: for 10,10 to 20,20 the right edge is column 19 and
  // the bottom edge row 19. Each strip is clipped on its own, so a frame that reaches outside the
  // surface loses those edges instead of having them moved to the border.
  FillArea(RECT{r.left, r.top, r.right, r.top + 1}, raw);
  FillArea(RECT{r.left, r.bottom - 1, r.right, r.bottom}, raw);
  FillArea(RECT{r.left, r.top, r.left + 1, r.bottom}, raw);
  FillArea(RECT{r.right - 1, r.top, r.right, r.bottom}, raw);
  Changed();
}

// Colour1 fills and colour2 outlines. Refused while GetDC's context is out; the count is limited
// because GDI takes it as an int.
void DepthSurface::Polygon(const POINT* points, unsigned count, unsigned long colour1, unsigned long colour2) {
  if (!Ready() || !points || count < 2 || count > INT_MAX || dc_) return;
  EnsureMemory();
  HDC dc = vt::gdi::CreateBufferDC(pixels_.data(), width_, height_, pitch_, format_);
  if (!dc) return;
  HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(colour1 & 0xFFFFFF));
  HPEN pen = CreatePen(PS_SOLID, 1, static_cast<COLORREF>(colour2 & 0xFFFFFF));
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  ::Polygon(dc, points, static_cast<int>(count));
  // GDI does not delete an object that is still selected, so the old brush and pen go back in
  // before the new ones are deleted.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
  vt::gdi::DeleteBufferDC(dc);
  MemoryChanged();
  Changed();
}

// ---------------------------------------------------------------------------------------------
// Device contexts: on the memory copy
// ---------------------------------------------------------------------------------------------

bool DepthSurface::GetDC(HDC& out) {
  out = nullptr;
  if (!Ready() || dc_) return false;
  EnsureMemory();
  dc_ = vt::gdi::CreateBufferDC(pixels_.data(), width_, height_, pitch_, format_);
  out = dc_;
  return dc_ != nullptr;
}

// Accepts only the handle GetDC gave out. What was drawn through it is then marked for upload and,
// on a surface standing for the screen, shown.
bool DepthSurface::ReleaseDC(HDC dc) {
  if (!dc_ || dc != dc_) return false;
  vt::gdi::DeleteBufferDC(dc_);
  dc_ = nullptr;
  MemoryChanged();
  Changed();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Presentation
// ---------------------------------------------------------------------------------------------

bool DepthSurface::AttachClipper(HWND window) {
  if (window && !IsWindow(window)) return false;
  // Null takes the clipper away, and frames go to the device's window again.
  clipper_ = window;
  return true;
}

// The textures and memory copies of the pair change places; the new primary is presented.
bool DepthSurface::Flip() {
  if (role_ != Role::FlipPrimary || !back_ || !device_->surfaces.contains(back_)) return false;
  if (IsLost() || back_->IsLost() || dc_ || back_->dc_) return false;
  if (back_->width_ != width_ || back_->height_ != height_ || back_->format_ != format_) return false;
  device_->Flush();  // what was queued for the back buffer lands there before it is shown
  // Only the pixels, their GL names and the stale flags change places. The framebuffer must go
  // with its texture, since it has that texture attached, and each flag with the pixels it
  // describes. Mask, colour key and alpha stay with their surface.
  pixels_.swap(back_->pixels_);
  std::swap(texture_, back_->texture_);
  std::swap(framebuffer_, back_->framebuffer_);
  std::swap(textureStale_, back_->textureStale_);
  std::swap(memoryStale_, back_->memoryStale_);
  const HWND window = clipper_ ? clipper_ : device_->window;
  if (!window || !IsWindow(window)) return false;
  Present(window);
  return true;
}

// A window of the frame's size gets the frame as it is, read back once; one of another size gets
// it scaled on the GPU with the aspect kept.
void DepthSurface::Present(HWND window) {
  RECT client{};
  const bool sized = GetClientRect(window, &client) && !plane::Empty(client);
  // A window without a client area takes this path too, as there is no size to scale to.
  if (!sized || (client.right == width_ && client.bottom == height_)) {
    EnsureMemory();
    vt::PresentFrame(window, vt::FrameView{pixels_.data(), width_, height_, pitch_, format_});
    return;
  }
  const int outW = client.right;
  const int outH = client.bottom;
  // The texture comes before the scratch target, because its flush may bind other framebuffers.
  // The explicit bind is needed since ScratchOf binds nothing when it reuses a texture.
  if (!EnsureTexture()) return;
  Scratch& out = device_->ScratchOf(2, outW, outH);
  glBindFramebuffer(GL_FRAMEBUFFER, out.framebuffer);
  device_->DrawPresent(texture_, width_, height_, outW, outH);
  const int bpp = vt::BytesPerPixel(format_);
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(outW) * outH * bpp);
  // The scratch texture may be larger than the window, so only the window's part is read.
  device_->ReadRaw(0, 0, outW, outH, frame.data(), outW * bpp, format_);
  vt::PresentFrame(window, vt::FrameView{frame.data(), outW, outH, outW * bpp, format_});
}

// Only the surface that stands for the screen is shown at once; a flipping primary waits for Flip.
void DepthSurface::Changed() {
  if (role_ == Role::Window) PresentWindowPart();
}

// Shows the pixels that lie where the window is: with the client area at 100,50 and 800x600 large,
// it gets the block of that size starting at column 100, row 50. Moving the window therefore
// changes which part is seen at the next change.
void DepthSurface::PresentWindowPart() {
  const HWND window = clipper_ ? clipper_ : device_->window;
  if (!window || !IsWindow(window) || !Ready()) return;
  RECT client{};
  if (!GetClientRect(window, &client) || plane::Empty(client)) return;
  EnsureMemory();
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  const RECT onScreen{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
  const RECT part = plane::Intersect(onScreen, RECT{0, 0, width_, height_});
  const int bpp = vt::BytesPerPixel(format_);
  const std::uint8_t* base = reinterpret_cast<const std::uint8_t*>(pixels_.data());
  if (part.left == onScreen.left && part.top == onScreen.top && part.right == onScreen.right &&
      part.bottom == onScreen.bottom) {
    // Wholly on the surface, the part needs no copy: the frame starts inside pixels_ and keeps the
    // surface's pitch.
    const std::uint8_t* at =
        base + static_cast<std::size_t>(part.top) * pitch_ + static_cast<std::size_t>(part.left) * bpp;
    vt::PresentFrame(window, vt::FrameView{at, client.right, client.bottom, pitch_, format_});
    return;
  }
  const int rowBytes = client.right * bpp;
  // Whatever lies off the surface stays black. With the client area starting at column -50,
  // part.left is 0 and each row is copied 50 pixels into the frame.
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(rowBytes) * client.bottom, 0);
  for (int y = part.top; y < part.bottom; ++y) {
    std::memcpy(frame.data() + static_cast<std::size_t>(y - onScreen.top) * rowBytes +
                    static_cast<std::size_t>(part.left - onScreen.left) * bpp,
                base + static_cast<std::size_t>(y) * pitch_ + static_cast<std::size_t>(part.left) * bpp,
                static_cast<std::size_t>(part.right - part.left) * bpp);
  }
  vt::PresentFrame(window, vt::FrameView{frame.data(), client.right, client.bottom, rowBytes, format_});
}

// ---------------------------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------------------------

bool DepthSurface::OutputToFile(MvString file) {
  if (!Ready() || file.IsEmpty()) return false;
  EnsureMemory();
  std::vector<std::uint32_t> argb;
  try {
    argb.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  } catch (const std::bad_alloc&) {
    return false;
  }
  const MemoryView v = View();
  for (int y = 0; y < height_; ++y) {
    const std::uint8_t* alphas = v.mask ? v.mask + static_cast<std::ptrdiff_t>(y) * width_ : nullptr;
    plane::blit::RowToArgb(v.pixels + static_cast<std::ptrdiff_t>(y) * pitch_, alphas, width_,
                           argb.data() + static_cast<std::ptrdiff_t>(y) * width_, format_);
  }
  // The mask becomes the file's alpha, and without one the picture is saved without alpha. The
  // colour key plays no part: keyed pixels are saved in their own colour.
  return SaveImageFile(file.c_str(), argb.data(), width_, height_, width_, !mask_.empty());
}

}  // namespace depth
