// A small pixel buffer with a device context over it, for the drawing tests. Each row carries
// padding past its last pixel, filled with a marker, so that a write which escapes the clip
// shows up even where it stays inside the allocation.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "vantor/gdi.h"

namespace vt::gdi::test {

// Colours that 565 holds exactly, so that both formats read back what was written.
constexpr COLORREF kPaper = RGB(255, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

class Canvas {
 public:
  static constexpr int kPadding = 12;
  static constexpr std::uint8_t kMarker = 0xA5;

  Canvas(int width, int height, PixelFormat format)
      : width_(width), height_(height), format_(format),
        pitch_(width * BytesPerPixel(format) + kPadding),
        bytes_(static_cast<std::size_t>(pitch_) * height, kMarker) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) Write(x, y, ToPixel(kPaper, format));
    }
    dc_ = CreateBufferDC(bytes_.data(), width, height, pitch_, format);
  }
  ~Canvas() { DeleteDC(dc_); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Read straight from memory, not through GetPixel, so the two check each other.
  std::uint32_t Raw(int x, int y) const {
    std::uint32_t value = 0;
    std::memcpy(&value, Address(x, y), BytesPerPixel(format_));
    return value;
  }
  COLORREF At(int x, int y) const { return FromPixel(Raw(x, y), format_); }

  int Count(COLORREF colour) const {
    int n = 0;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) n += At(x, y) == colour;
    }
    return n;
  }

  // One character per pixel: '.' paper, R G B K W for the test colours, '?' for anything else.
  std::string Picture() const {
    std::string out;
    for (int y = 0; y < height_; ++y) {
      out += '\n';
      for (int x = 0; x < width_; ++x) out += Letter(At(x, y));
    }
    return out;
  }

  bool PaddingIntact() const {
    for (int y = 0; y < height_; ++y) {
      const std::uint8_t* row = bytes_.data() + static_cast<std::size_t>(y) * pitch_;
      for (int i = width_ * BytesPerPixel(format_); i < pitch_; ++i) {
        if (row[i] != kMarker) return false;
      }
    }
    return true;
  }

 private:
  static char Letter(COLORREF colour) {
    switch (colour) {
      case kPaper: return '.';
      case kRed: return 'R';
      case kGreen: return 'G';
      case kBlue: return 'B';
      case kBlack: return 'K';
      case kWhite: return 'W';
      default: return '?';
    }
  }
  const std::uint8_t* Address(int x, int y) const {
    return bytes_.data() + static_cast<std::size_t>(y) * pitch_ + x * BytesPerPixel(format_);
  }
  void Write(int x, int y, std::uint32_t value) {
    std::memcpy(bytes_.data() + static_cast<std::size_t>(y) * pitch_ + x * BytesPerPixel(format_),
                &value, BytesPerPixel(format_));
  }

  int width_, height_;
  PixelFormat format_;
  int pitch_;
  std::vector<std::uint8_t> bytes_;
  HDC dc_ = nullptr;
};

// Rows of a picture as Canvas::Picture spells them.
inline std::string Pic(std::initializer_list<const char*> rows) {
  std::string out;
  for (const char* row : rows) (out += '\n') += row;
  return out;
}

// Pen and brush selected for the life of the object, then put back and deleted.
class Tools {
 public:
  Tools(HDC dc, HPEN pen, HBRUSH brush) : dc_(dc), pen_(pen), brush_(brush) {
    oldPen_ = SelectObject(dc, pen);
    oldBrush_ = SelectObject(dc, brush);
  }
  ~Tools() {
    SelectObject(dc_, oldPen_);
    SelectObject(dc_, oldBrush_);
    DeleteObject(pen_);
    DeleteObject(brush_);
  }
  Tools(const Tools&) = delete;
  Tools& operator=(const Tools&) = delete;

 private:
  HDC dc_;
  HGDIOBJ pen_, brush_, oldPen_, oldBrush_;
};

inline std::string FormatName(PixelFormat format) {
  return format == PixelFormat::RGB565 ? "RGB565" : "XRGB8888";
}

}  // namespace vt::gdi::test
