// Images: loading, size from the header, alpha masks and writing.
//
// Formats read: PNG, BMP, GIF (first frame), JPEG and TGA (TGA only by a ".tga" name, it has no
// signature). Every one of them carries its size in its header, so the size is read and checked
// before anything is decoded: a size of 0 or over kMaxImageSide on either side, a size the file is
// too small to hold, an unknown format or a damaged header is refused without decoding. A file that
// ends early is refused too. A refused or undecodable image is an empty image (loads) or false
// (everything else); nothing here throws. What the decoding libraries say about a file goes to
// vt::Warn, once per load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline constexpr int kMaxImageSide = 16384;

// A shared image body: copying the handle shares the pixels, which are freed with the last handle.
class MvRGBImage {
 public:
  MvRGBImage() = default;  // empty

  // The file decoded (PNG, BMP, GIF, JPEG, TGA by its name); an empty image when it is missing,
  // refused or cannot be decoded (see the head of this file).
  static MvRGBImage FromFile(const char* file);
  // The bytes decoded, as FromFile; an empty image when they are refused or cannot be decoded.
  // nameHint names the data for the format guess (".tga") and becomes FileName(); may be null.
  static MvRGBImage FromMemory(const void* data, std::size_t size, const char* nameHint = nullptr);
  // An image of pixels a program made: width * height values 0xAARRGGBB, rows top to bottom; name
  // becomes FileName() (may be null). Empty when the size is outside 1..kMaxImageSide or the pixels
  // are too few.
  static MvRGBImage FromPixels(int width, int height, std::vector<std::uint32_t> argb, bool hasAlpha,
                               const char* name);

  int Width() const { return body_ ? body_->width : 0; }
  int Height() const { return body_ ? body_->height : 0; }
  // The file name as given to the load ("" for an empty image loaded from nothing).
  const char* FileName() const { return body_ ? body_->fileName.c_str() : ""; }
  bool IsEmpty() const { return !body_; }
  // The file had an alpha channel (or a transparent colour); otherwise every alpha byte is 0xFF.
  bool HasAlpha() const { return body_ && body_->hasAlpha; }
  // Width() * Height() pixels, rows top to bottom, each 0xAARRGGBB; null for an empty image.
  const std::uint32_t* Pixels() const { return body_ ? body_->pixels.data() : nullptr; }

  bool SharesBodyWith(const MvRGBImage& other) const { return body_ && body_ == other.body_; }

 private:
  struct Body {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::string fileName;
    std::vector<std::uint32_t> pixels;
  };
  std::shared_ptr<const Body> body_;
};

// The handle made from an image file name: MvRGBImagePointer("a.png") is an MvRGBImage, empty when
// the file cannot be loaded.
class MvRGBImagePointer : public MvRGBImage {
 public:
  explicit MvRGBImagePointer(const char* file) : MvRGBImage(FromFile(file)) {}
};

// The image's size from its header, without decoding. False (w and h untouched) when the file is
// missing, not an image of a format above, damaged or out of the size limits. w or h may be null.
bool GetImageDimensions(const char* file, int* w, int* h);
bool GetImageDimensionsFromMemory(const void* data, std::size_t size, int* w, int* h,
                                  const char* nameHint = nullptr);

// An 8-bit mask of expectedWidth x expectedHeight from an image: its alpha channel when it has one,
// else its brightness ((r * 77 + g * 150 + b * 29) >> 8). False (alpha untouched) when the image
// cannot be loaded or has another size.
bool LoadAlphaMaskImage(const char* file, int expectedWidth, int expectedHeight,
                        std::vector<std::uint8_t>& alpha);

// Writes w x h pixels (0xAARRGGBB, rows pitchPixels apart) as PNG or BMP, chosen by the file's
// extension (any case); any other extension, a bad size or a write error gives false. The alpha
// byte is written only when withAlpha is set; otherwise the image is opaque whatever the top byte.
bool SaveImageFile(const char* file, const std::uint32_t* argb, int w, int h, int pitchPixels,
                   bool withAlpha = false);
