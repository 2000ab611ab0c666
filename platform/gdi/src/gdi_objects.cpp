// The object table: pens, brushes and device contexts behind opaque handles, stock objects, and
// selection. An object selected into a context is counted there, so that deleting it is refused
// rather than leaving the context with a dangling pen or brush.
#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>

#include "gdi_internal.h"

namespace vt::gdi {
namespace {

// Holds pens, brushes and device contexts in one shared table keyed by handle value, so that a
// stale handle or one of the wrong kind is looked up as null. CreateBufferDC wraps the caller's
// pixel buffer in a context that starts with a stock pen and brush. SelectObject swaps either of
// them and moves the selection counts, which DeleteObject checks before it removes an entry. To
// delete a created pen or brush, first select another in its place or delete the contexts that use
// it.
enum class Kind : std::uint8_t { Pen, Brush, DC };

// One record serves all three kinds, and kind says which of pen, brush and dc is meaningful. The
// unique_ptr makes it move-only.
struct Entry {
  Kind kind = Kind::Pen;
  bool stock = false;
  int selections = 0;  // contexts that have this pen or brush selected
  Pen pen;
  Brush brush;
  // Held by pointer, so the context's address survives the moves of its Entry into the table.
  std::unique_ptr<DeviceContext> dc;
};

constexpr int kStockCount = NULL_PEN + 1;

class ObjectTable {
 public:
  // The pointer stays good while other entries are added, since unordered_map does not move its
  // elements, but not after Remove on this handle.
  Entry* Find(const void* handle, Kind kind) {
    auto it = entries_.find(reinterpret_cast<std::uintptr_t>(handle));
    return it != entries_.end() && it->second.kind == kind ? &it->second : nullptr;
  }
  Entry* FindAny(const void* handle) {
    auto it = entries_.find(reinterpret_cast<std::uintptr_t>(handle));
    return it != entries_.end() ? &it->second : nullptr;
  }
  void* Add(Entry entry) {
    // Handles are never reused, so a stale one is always recognised as stale.
    next_ += kHandleStep;
    entries_.emplace(next_, std::move(entry));
    return reinterpret_cast<void*>(next_);
  }
  void Remove(const void* handle) { entries_.erase(reinterpret_cast<std::uintptr_t>(handle)); }

  void* Stock(int index) {
    if (index < 0 || index >= kStockCount) return nullptr;
    // Made on first request and then cached, so repeated calls for one index return the same
    // handle.
    if (stock_[index] == nullptr) stock_[index] = MakeStock(index);
    return stock_[index];
  }

 private:
  static constexpr std::uintptr_t kHandleStep = 0x10;

  void* MakeStock(int index) {
    Entry entry;
    entry.stock = true;
    // Relies on the pen indices following all the brush indices.
    entry.kind = index >= WHITE_PEN ? Kind::Pen : Kind::Brush;
    switch (index) {
      case WHITE_BRUSH: entry.brush.colour = RGB(255, 255, 255); break;
      case LTGRAY_BRUSH: entry.brush.colour = RGB(192, 192, 192); break;
      case GRAY_BRUSH: entry.brush.colour = RGB(128, 128, 128); break;
      case DKGRAY_BRUSH: entry.brush.colour = RGB(64, 64, 64); break;
      case BLACK_BRUSH: entry.brush.colour = RGB(0, 0, 0); break;
      case NULL_BRUSH: entry.brush.hollow = true; break;
      case WHITE_PEN: entry.pen.colour = RGB(255, 255, 255); break;
      case BLACK_PEN: entry.pen.colour = RGB(0, 0, 0); break;
      case NULL_PEN: entry.pen.style = PS_NULL; break;
      default: break;
    }
    return Add(std::move(entry));
  }

  std::unordered_map<std::uintptr_t, Entry> entries_;
  std::uintptr_t next_ = 0x6d0000;
  std::array<void*, kStockCount> stock_{};
};

ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

// Moves a context's selection from one object to another, keeping the counts right.
void Reselect(void* from, void* to) {
  // A null handle is not in the table, so passing null for either side changes only the other
  // count.
  if (Entry* old = Table().FindAny(from)) --old->selections;
  if (Entry* now = Table().FindAny(to)) ++now->selections;
}

}  // namespace

DeviceContext* FindDC(HDC hdc) {
  Entry* entry = Table().Find(hdc, Kind::DC);
  return entry ? entry->dc.get() : nullptr;
}

const Pen* FindPen(HPEN pen) {
  Entry* entry = Table().Find(pen, Kind::Pen);
  return entry ? &entry->pen : nullptr;
}

const Brush* FindBrush(HBRUSH brush) {
  Entry* entry = Table().Find(brush, Kind::Brush);
  return entry ? &entry->brush : nullptr;
}

// The dereference relies on a selected handle staying in the table: SelectObject accepts only
// handles it can find, and DeleteObject refuses while the count is above zero.
const Pen& CurrentPen(const DeviceContext& dc) { return *FindPen(dc.pen); }
const Brush& CurrentBrush(const DeviceContext& dc) { return *FindBrush(dc.brush); }

HDC CreateBufferDC(void* pixels, int width, int height, int pitch, PixelFormat format) {
  if (!ValidFrame(FrameView{pixels, width, height, pitch, format})) return nullptr;
  auto dc = std::make_unique<DeviceContext>();
  // The context keeps the caller's pointer and copies no pixels, so the buffer must outlive its
  // use for drawing.
  dc->pixels = static_cast<std::uint8_t*>(pixels);
  dc->width = width;
  dc->height = height;
  dc->pitch = pitch;
  dc->format = format;
  dc->clip = Clip{0, 0, width, height};
  dc->pen = static_cast<HPEN>(Table().Stock(BLACK_PEN));
  dc->brush = static_cast<HBRUSH>(Table().Stock(WHITE_BRUSH));
  Reselect(nullptr, dc->pen);
  Reselect(nullptr, dc->brush);
  Entry entry;
  entry.kind = Kind::DC;
  entry.dc = std::move(dc);
  return static_cast<HDC>(Table().Add(std::move(entry)));
}

void DeleteBufferDC(HDC hdc) { ::DeleteDC(hdc); }

BOOL SetClip(HDC hdc, const RECT* clip) {
  DeviceContext* dc = FindDC(hdc);
  if (dc == nullptr) return FALSE;
  // Starts from the whole bitmap, not the previous clip, so a null rectangle resets it. On a
  // bitmap 100 wide, a request for 20..150 becomes 20..100.
  Clip bounds{0, 0, dc->width, dc->height};
  if (clip != nullptr) {
    bounds.left = std::max<int>(bounds.left, clip->left);
    bounds.top = std::max<int>(bounds.top, clip->top);
    bounds.right = std::min<int>(bounds.right, clip->right);
    bounds.bottom = std::min<int>(bounds.bottom, clip->bottom);
  }
  dc->clip = bounds;
  return TRUE;
}

}  // namespace vt::gdi

using vt::gdi::Table;

HPEN CreatePen(int style, int width, COLORREF colour) {
  if (style != PS_SOLID && style != PS_DASH && style != PS_DOT && style != PS_NULL) return nullptr;
  vt::gdi::Entry entry;
  entry.kind = vt::gdi::Kind::Pen;
  entry.pen.style = style;
  // Zero and negative widths become 1.
  entry.pen.width = width > 1 ? width : 1;
  entry.pen.colour = colour & 0x00FFFFFF;
  return static_cast<HPEN>(Table().Add(std::move(entry)));
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  vt::gdi::Entry entry;
  entry.kind = vt::gdi::Kind::Brush;
  entry.brush.colour = colour & 0x00FFFFFF;
  return static_cast<HBRUSH>(Table().Add(std::move(entry)));
}

HGDIOBJ GetStockObject(int index) { return Table().Stock(index); }

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  vt::gdi::DeviceContext* dc = vt::gdi::FindDC(hdc);
  if (dc == nullptr) return nullptr;
  void* previous = nullptr;
  if (vt::gdi::FindPen(static_cast<HPEN>(object)) != nullptr) {
    previous = dc->pen;
    dc->pen = static_cast<HPEN>(object);
  } else if (vt::gdi::FindBrush(static_cast<HBRUSH>(object)) != nullptr) {
    previous = dc->brush;
    dc->brush = static_cast<HBRUSH>(object);
  } else {
    return nullptr;
  }
  // Reselecting the current object takes one off its count and puts it back, leaving it unchanged.
  vt::gdi::Reselect(previous, object);
  return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
  vt::gdi::Entry* entry = Table().FindAny(object);
  if (entry == nullptr || entry->kind == vt::gdi::Kind::DC) return FALSE;
  // Tested before the count, so a stock object reports success even while selected, and stays in
  // the table.
  if (entry->stock) return TRUE;
  if (entry->selections > 0) return FALSE;
  Table().Remove(object);
  return TRUE;
}

BOOL DeleteDC(HDC hdc) {
  vt::gdi::DeviceContext* dc = vt::gdi::FindDC(hdc);
  if (dc == nullptr) return FALSE;
  // The counts must be released before Remove, which destroys the context holding these two
  // handles.
  vt::gdi::Reselect(dc->pen, nullptr);
  vt::gdi::Reselect(dc->brush, nullptr);
  Table().Remove(hdc);
  return TRUE;
}
