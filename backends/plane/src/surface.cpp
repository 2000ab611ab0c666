/*
 * Owns a surface's memory and state: it allocates and frees pixels, tracks loss, sets keys and
 * alpha, draws simple shapes, lends out a device context and presents to a window. Drawing code
 * checks Ready, converts colours to raw pixels, writes into pixels_ and ends in Changed, which
 * drops the span tables and, for the window surface, shows the result. A flipping primary is shown
 * by Flip instead. Loss is tracked by comparing the surface's generation with the shared
 * display's, and a lost surface needs Restore or a new Create before it can be drawn on. Bulk
 * pixel work goes through View to the raster functions, which expect rectangles already clipped.
 */
#include "surface.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <utility>

#include "raster.h"
#include "rect.h"
#include "vantor/base.h"
#include "vantor/gdi.h"
#include "vantor/rgb_image.h"

namespace plane {

// The parameter has been moved from by the time format_ is set, so the format is read through the
// member, which is declared first and therefore initialised first. A new surface has the current
// generation but is still not Ready, because lost_ starts true and there are no pixels.
PlaneSurface::PlaneSurface(DisplayPtr display) : display_(std::move(display)), format_(display_->format) {
  display_->surfaces.insert(this);
  generation_ = display_->generation;
}

// Other surfaces may hold this one as their back buffer through a plain pointer. Clearing those
// pointers here keeps a later Flip from following one into freed memory.
PlaneSurface::~PlaneSurface() {
  if (dc_) vt::gdi::DeleteBufferDC(dc_);
  display_->surfaces.erase(this);
  for (PlaneSurface* other : display_->surfaces) {
    if (other->back_ == this) other->back_ = nullptr;
  }
}

// The destructor is private, so surfaces must live on the heap and end here; the pointer is
// invalid afterwards.
void PlaneSurface::Release() { delete this; }

// The view borrows the surface's memory and copies the rest. Take a fresh one after anything that
// reallocates, frees or swaps pixels_ or mask_, since the old pointers then no longer belong to
// this surface's contents.
SurfaceView PlaneSurface::View() const {
  SurfaceView v;
  v.pixels = reinterpret_cast<std::uint8_t*>(const_cast<std::uint32_t*>(pixels_.data()));
  v.mask = mask_.empty() ? nullptr : mask_.data();
  v.width = width_;
  v.height = height_;
  v.pitch = pitch_;
  v.format = format_;
  v.keyed = keyed_;
  v.key = key_;
  v.alpha = alpha_;
  v.spans = spans_.Empty() ? nullptr : &spans_;
  return v;
}

// ---------------------------------------------------------------------------------------------
// Memory, loss and restore
// ---------------------------------------------------------------------------------------------

bool PlaneSurface::Allocate(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
  if (dc_) return false;  // the device context draws into the current memory
  const vt::PixelFormat format = display_->format;
  // At 2 bytes a pixel, a width of 101 needs 202 bytes; adding 15 gives 217, and clearing the low
  // four bits gives 208. That also divides evenly into the 4-byte elements of the vector, 52 a
  // row.
  const int pitch = (width * vt::BytesPerPixel(format) + 15) & ~15;  // 16-byte aligned rows
  std::vector<std::uint32_t> pixels;
  try {
    pixels.assign(static_cast<std::size_t>(pitch / 4) * static_cast<std::size_t>(height), 0u);
  } catch (const std::bad_alloc&) {
    return false;  // out of memory: the surface stays as it was
  }
  // Nothing below can fail, so the fields change together. The old pixels leave with the local
  // vector, and the mask goes because its layout depends on the old width.
  format_ = format;
  pitch_ = pitch;
  width_ = width;
  height_ = height;
  pixels_.swap(pixels);
  mask_.clear();
  spans_.Clear();
  lost_ = false;
  generation_ = display_->generation;
  return true;
}

// A rebuild gives black pixels and no mask; the colour key and the constant alpha, which say how
// the surface is drawn rather than what it holds, stay (the kernel reloads contents only).
bool PlaneSurface::Create(int width, int height) {
  if (!Allocate(width, height)) return false;
  // Each rebuild starts as a plain off-screen surface, so CreatePrimary has to set its role and
  // back buffer after calling Create, not before.
  role_ = Role::Offscreen;
  back_ = nullptr;
  spans_.Clear();
  return true;
}

bool PlaneSurface::CreatePrimary(ISURFACE* back) {
  if (!display_->initialized) return false;
  if (back) {
    auto* pair = dynamic_cast<PlaneSurface*>(back);
    // The back buffer is built first, so if that fails the primary keeps its present contents and
    // role.
    if (!pair || pair == this || !pair->Create(display_->width, display_->height)) return false;
    if (!Create(display_->width, display_->height)) return false;
    role_ = Role::FlipPrimary;
    back_ = pair;
    return true;
  }
  // The window surface stands for the desktop, so it takes the screen's size rather than the
  // display's width and height. PresentWindowPart relies on this when it uses screen coordinates
  // as pixel positions.
  const int w = GetSystemMetrics(SM_CXSCREEN);
  const int h = GetSystemMetrics(SM_CYSCREEN);
  if (!Create(w, h)) return false;
  role_ = Role::Window;
  return true;
}

bool PlaneSurface::IsLost() {
  // Polling comes before the comparison so that a generation change it causes counts at once. The
  // result is latched in lost_, which stays set until Allocate succeeds.
  display_->PollMode();
  if (generation_ != display_->generation) lost_ = true;
  return lost_ || pixels_.empty();
}

void PlaneSurface::Discard() {
  if (dc_) return;  // never free memory a device context draws into
  // Swapping with an empty temporary really gives the memory back, whereas clear() would keep the
  // capacity. The width, height and role stay, because Restore rebuilds from them.
  std::vector<std::uint32_t>().swap(pixels_);
  std::vector<std::uint8_t>().swap(mask_);
  lost_ = true;
}

bool PlaneSurface::Restore() {
  if (!display_->alive) return false;
  if (!IsLost()) return true;
  if (width_ <= 0 || height_ <= 0) return false;  // never created: nothing to restore
  // Calls Allocate rather than Create, so the role and the back buffer link survive. It fails
  // while a device context is out.
  return Allocate(width_, height_);
}

// Unlike a rebuild, this also drops the colour key and the constant alpha, and it keeps the
// memory. A surface that is not Ready is left untouched.
void PlaneSurface::ResetContents() {
  if (!Ready()) return;
  std::fill(pixels_.begin(), pixels_.end(), 0u);
  mask_.clear();
  keyed_ = false;
  key_ = 0;
  alpha_ = 0;
  spans_.Clear();
}

// ---------------------------------------------------------------------------------------------
// Colour keys and alpha
// ---------------------------------------------------------------------------------------------

bool PlaneSurface::SetColorKey(unsigned long colour) {
  key_ = vt::gdi::ToPixel(static_cast<COLORREF>(colour & 0xFFFFFF), format_);
  keyed_ = true;
  return true;
}

bool PlaneSurface::SetRawColorKey(unsigned long raw) {
  // A 16-bit pixel can never equal a key with higher bits set, so they are cut off: 0x1F81F
  // becomes 0xF81F.
  key_ = static_cast<std::uint32_t>(format_ == vt::PixelFormat::RGB565 ? raw & 0xFFFF : raw);
  keyed_ = true;
  return true;
}

bool PlaneSurface::SetColorKeyFromPixel00() {
  if (!Ready()) return false;
  // The top-left pixel sits at the very start of the buffer. In 32-bit formats its top byte
  // carries no colour and is masked off, so 0xFF102030 gives the key 0x102030.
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

bool PlaneSurface::RemoveColorKey() {
  keyed_ = false;
  key_ = 0;
  return true;
}

bool PlaneSurface::CopyColorKey(ISURFACE* src) {
  auto* other = dynamic_cast<PlaneSurface*>(src);
  // Keys are raw values, so one means the same colour only between equal formats. A source without
  // a key removes this surface's key as well.
  if (!other || other->format_ != format_) return false;
  keyed_ = other->keyed_;
  key_ = other->key_;
  return true;
}

bool PlaneSurface::SetAlpha(int percent) {
  if (percent < 0 || percent > 100) return false;
  alpha_ = percent;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Pixels
// ---------------------------------------------------------------------------------------------

bool PlaneSurface::ReadableArea(const RECT* rect, RECT& area) const {
  if (!Ready()) return false;
  area = rect ? *rect : RECT{0, 0, width_, height_};
  // A rectangle reaching outside is refused, not clipped, because the raster readers expect one
  // that lies inside. With a width of 640, a right edge of 640 passes and 641 fails.
  return !Empty(area) && area.left >= 0 && area.top >= 0 && area.right <= width_ && area.bottom <= height_;
}

bool PlaneSurface::GetPixels(const RECT* rect, MvPixel* out) {
  RECT r;
  if (!out || !ReadableArea(rect, r)) return false;
  ReadPixels(View(), r, out);
  return true;
}

bool PlaneSurface::GetTransparency(const RECT* rect, std::uint8_t* out) {
  RECT r;
  if (!out || !ReadableArea(rect, r)) return false;
  ReadTransparency(View(), r, out);
  return true;
}

bool PlaneSurface::SetPixels(const MvColorPoint* points, unsigned count) {
  if (!Ready() || (!points && count)) return false;
  std::uint8_t* base = reinterpret_cast<std::uint8_t*>(pixels_.data());
  for (unsigned i = 0; i < count; ++i) {
    const MvColorPoint& p = points[i];
    // Points outside the surface are skipped without failing the call.
    if (p.x < 0 || p.y < 0 || p.x >= width_ || p.y >= height_) continue;
    const std::uint32_t raw = vt::gdi::ToPixel(RGB(p.red, p.green, p.blue), format_);
    // Rows are pitch_ bytes apart, not width times pixel size. With a pitch of 208 and 2-byte
    // pixels, point (3, 2) lies at 2 * 208 + 3 * 2 = 422.
    std::uint8_t* at = base + static_cast<std::size_t>(p.y) * pitch_;
    if (format_ == vt::PixelFormat::RGB565) {
      const auto v = static_cast<std::uint16_t>(raw);
      std::memcpy(at + static_cast<std::size_t>(p.x) * 2, &v, 2);
    } else {
      std::memcpy(at + static_cast<std::size_t>(p.x) * 4, &raw, 4);
    }
  }
  // Called once after the loop, so a window surface is presented once per batch rather than once
  // per point.
  Changed();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Drawing. DrawRect fills with the first colour; a second colour that differs from it frames the
// rectangle one pixel wide, so callers that pass one colour twice get a plain fill.
// ---------------------------------------------------------------------------------------------

void PlaneSurface::FillArea(const RECT& area, std::uint32_t raw) {
  // FillRaw needs a rectangle inside the surface, so the clipping happens here. Callers check
  // Ready beforehand and call Changed afterwards, which lets several fills share one presentation.
  const RECT r = Intersect(area, RECT{0, 0, width_, height_});
  if (Empty(r)) return;
  FillRaw(View(), r, raw);
}

void PlaneSurface::DrawRect(const RECT* rect, unsigned long colour1, unsigned long colour2) {
  if (!Ready()) return;
  const RECT r = rect ? *rect : RECT{0, 0, width_, height_};
  FillArea(r, vt::gdi::ToPixel(static_cast<COLORREF>(colour1 & 0xFFFFFF), format_));
  // The comparison covers the 24 colour bits, so a differing top byte alone does not cause a
  // frame. The unclipped rectangle is passed on, which keeps the frame on its true edges.
  if ((colour2 & 0xFFFFFF) != (colour1 & 0xFFFFFF)) {
    DrawFrame(&r, colour2);
    return;  // DrawFrame presented
  }
  Changed();
}

void PlaneSurface::DrawFrame(const RECT* rect, unsigned long colour) {
  if (!Ready()) return;
  const RECT r = rect ? *rect : RECT{0, 0, width_, height_};
  if (Empty(r)) return;
  const std::uint32_t raw = vt::gdi::ToPixel(static_cast<COLORREF>(colour & 0xFFFFFF), format_);
  // Right and bottom are exclusive, so for {0, 0, 10, 5} the bottom strip is row 4 and the right
  // strip column 9. Strips are clipped one by one, so an edge beyond the surface is not drawn
  // instead of moving to the border.
  FillArea(RECT{r.left, r.top, r.right, r.top + 1}, raw);
  FillArea(RECT{r.left, r.bottom - 1, r.right, r.bottom}, raw);
  FillArea(RECT{r.left, r.top, r.left + 1, r.bottom}, raw);
  FillArea(RECT{r.right - 1, r.top, r.right, r.bottom}, raw);
  Changed();
}

// Filled with the first colour and outlined with the second, through a device context.
void PlaneSurface::Polygon(const POINT* points, unsigned count, unsigned long colour1, unsigned long colour2) {
  // The upper limit on count keeps the cast to int below from overflowing.
  if (!Ready() || !points || count < 2 || count > INT_MAX || dc_) return;
  HDC dc = vt::gdi::CreateBufferDC(pixels_.data(), width_, height_, pitch_, format_);
  if (!dc) return;
  HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(colour1 & 0xFFFFFF));
  HPEN pen = CreatePen(PS_SOLID, 1, static_cast<COLORREF>(colour2 & 0xFFFFFF));
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  ::Polygon(dc, points, static_cast<int>(count));
  // GDI objects must not be deleted while selected into a context, so the old brush and pen go
  // back in first.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
  vt::gdi::DeleteBufferDC(dc);
  Changed();
}

// ---------------------------------------------------------------------------------------------
// Device contexts
// ---------------------------------------------------------------------------------------------

bool PlaneSurface::GetDC(HDC& out) {
  out = nullptr;
  if (!Ready() || dc_) return false;
  // The context draws straight into pixels_, so while dc_ is set Allocate, Discard, Flip and
  // Polygon refuse to run. Drawing through it bypasses Changed, which is why the spans are dropped
  // now and presentation waits for ReleaseDC.
  dc_ = vt::gdi::CreateBufferDC(pixels_.data(), width_, height_, pitch_, format_);
  spans_.Clear();
  out = dc_;
  return dc_ != nullptr;
}

bool PlaneSurface::ReleaseDC(HDC dc) {
  if (!dc_ || dc != dc_) return false;
  vt::gdi::DeleteBufferDC(dc_);
  dc_ = nullptr;
  Changed();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Presentation
// ---------------------------------------------------------------------------------------------

bool PlaneSurface::AttachClipper(HWND window) {
  if (window && !IsWindow(window)) return false;
  // Null detaches the clipper, and presentation falls back to the display's own window.
  clipper_ = window;
  return true;
}

// The new primary shows what was drawn into the back buffer; the back buffer then holds the frame
// before last, as a flipping pair does.
bool PlaneSurface::Flip() {
  // The back buffer must still be registered with the display before anything is read from it.
  if (role_ != Role::FlipPrimary || !back_ || !display_->surfaces.contains(back_)) return false;
  if (IsLost() || back_->IsLost() || dc_ || back_->dc_) return false;
  // The swap exchanges pixel memory but not size, pitch or format, so these must agree. Equal
  // width and format also give an equal pitch.
  if (back_->width_ != width_ || back_->height_ != height_ || back_->format_ != format_) return false;
  pixels_.swap(back_->pixels_);
  spans_.Clear();
  back_->spans_.Clear();
  const HWND window = clipper_ ? clipper_ : display_->window;
  const vt::FrameView frame{pixels_.data(), width_, height_, pitch_, format_};
  // The buffers stay swapped even when presenting fails.
  return vt::PresentFrame(window, frame);
}

void PlaneSurface::Changed() {
  spans_.Clear();
  if (role_ == Role::Window) PresentWindowPart();
}

// The window shows the desktop under its client area; where the client area reaches beyond the
// desktop it shows black, so that the frame always has the client area's size.
void PlaneSurface::PresentWindowPart() {
  const HWND window = clipper_ ? clipper_ : display_->window;
  if (!window || !IsWindow(window) || !Ready()) return;
  RECT client{};
  if (!GetClientRect(window, &client) || Empty(client)) return;
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  // The client rectangle starts at (0, 0), so its right and bottom are also its width and height.
  const RECT onScreen{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
  const RECT part = Intersect(onScreen, RECT{0, 0, width_, height_});
  const int bpp = vt::BytesPerPixel(format_);
  const std::uint8_t* base = reinterpret_cast<const std::uint8_t*>(pixels_.data());
  // With the client area wholly on the desktop, the frame can point straight into the surface's
  // pixels and use its pitch, without a copy.
  if (part.left == onScreen.left && part.top == onScreen.top && part.right == onScreen.right &&
      part.bottom == onScreen.bottom) {
    const std::uint8_t* at = base + static_cast<std::size_t>(part.top) * pitch_ + static_cast<std::size_t>(part.left) * bpp;
    vt::PresentFrame(window, vt::FrameView{at, client.right, client.bottom, pitch_, format_});
    return;
  }
  // Otherwise a black frame of the client's size is built with tightly packed rows, and the
  // visible part is copied to its place. For a 200 pixel wide client area starting at x = -20,
  // part.left is 0, so desktop column 0 lands in frame column 20 and 180 pixels are copied a row.
  const int rowBytes = client.right * bpp;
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

bool PlaneSurface::OutputToFile(MvString file) {
  if (!Ready() || file.IsEmpty()) return false;
  std::vector<std::uint32_t> argb;
  try {
    argb.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The image is packed at width_ pixels a row, without the surface's padding. Without a mask
  // ToArgb makes every pixel opaque, so the last argument of the save tells whether the alpha
  // comes from a mask.
  ToArgb(View(), argb.data());
  return SaveImageFile(file.c_str(), argb.data(), width_, height_, width_, !mask_.empty());
}

}  // namespace plane
