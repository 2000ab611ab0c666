#include "vantor/rgb_image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "gif_decoder.h"
#include "image_header.h"
#include "jpeg_decoder.h"
#include "vantor/platform.h"

namespace {

using vt::imaging::ImageHeader;

// The largest file worth reading: an uncompressed image at the size limit, plus headers.
constexpr long long kMaxFileBytes = 4LL * kMaxImageSide * kMaxImageSide + (1 << 20);

bool ReadWholeFile(const char* file, std::vector<std::uint8_t>& bytes) {
  if (!file || !*file) return false;
  std::FILE* f = vt::OpenFile(file, "rb");
  if (!f) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(f) : -1;
  ok = ok && size > 0 && size <= kMaxFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(size));
    ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
  }
  std::fclose(f);
  return ok;
}

// Decodes with the one decoder the header named, so that no other decoder guesses at the bytes.
SDL_Surface* Decode(const void* data, std::size_t size, const ImageHeader& header) {
  if (size > static_cast<std::size_t>(INT_MAX)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) return nullptr;
  return IMG_LoadTyped_RW(rw, 1, vt::imaging::SdlTypeName(header.format));
}

// Copies the decoded picture into ARGB8888 pixels. Keyed pixels come out with alpha 0.
bool ToArgb(SDL_Surface* decoded, std::vector<std::uint32_t>& pixels, bool& hasAlpha) {
  const int w = decoded->w;
  const int h = decoded->h;
  hasAlpha = decoded->format->Amask != 0 || SDL_HasColorKey(decoded) == SDL_TRUE;
  pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
  if (!target) return false;
  SDL_SetSurfaceBlendMode(decoded, SDL_BLENDMODE_NONE);
  const bool ok = SDL_BlitSurface(decoded, nullptr, target, nullptr) == 0;
  SDL_FreeSurface(target);
  if (ok && !hasAlpha) {
    for (std::uint32_t& p : pixels) p |= 0xFF000000u;
  }
  return ok;
}

// Pixels of the header's size; false when the decoder fails or disagrees with the size checked.
bool DecodeWithSdl(const void* data, std::size_t size, const ImageHeader& header, std::vector<std::uint32_t>& pixels,
                   bool& hasAlpha) {
  SDL_Surface* decoded = Decode(data, size, header);
  if (!decoded) return false;
  const bool ok = decoded->w == header.width && decoded->h == header.height && ToArgb(decoded, pixels, hasAlpha);
  SDL_FreeSurface(decoded);
  return ok;
}

bool DecodeGif(const std::uint8_t* data, std::size_t size, const ImageHeader& header,
               std::vector<std::uint32_t>& pixels, bool& hasAlpha) {
  vt::imaging::GifFrame frame;
  if (!vt::imaging::DecodeGifFirstFrame(data, size, frame) || frame.width != header.width ||
      frame.height != header.height) {
    return false;
  }
  pixels = std::move(frame.pixels);
  hasAlpha = frame.hasAlpha;
  return true;
}

}  // namespace

MvRGBImage MvRGBImage::FromMemory(const void* data, std::size_t size, const char* nameHint) {
  MvRGBImage image;
  ImageHeader header;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  if (!vt::imaging::ReadImageHeader(bytes, size, size, vt::imaging::NamesTga(nameHint), header)) return image;
  auto body = std::make_shared<Body>();
  bool ok = false;
  switch (header.format) {
    case vt::imaging::ImageFormat::Gif:
      ok = DecodeGif(bytes, size, header, body->pixels, body->hasAlpha);
      break;
    case vt::imaging::ImageFormat::Jpeg:
      ok = vt::imaging::DecodeJpeg(bytes, size, header.width, header.height, body->pixels);
      break;
    default:
      ok = DecodeWithSdl(data, size, header, body->pixels, body->hasAlpha);
      break;
  }
  if (!ok) return image;
  body->width = header.width;
  body->height = header.height;
  body->fileName = nameHint ? nameHint : "";
  image.body_ = std::move(body);
  return image;
}

MvRGBImage MvRGBImage::FromFile(const char* file) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(file, bytes)) return MvRGBImage();
  return FromMemory(bytes.data(), bytes.size(), file);
}

namespace {

bool HeaderDimensions(const std::uint8_t* data, std::size_t size, std::size_t fileSize, const char* name, int* w,
                      int* h) {
  ImageHeader header;
  if (!vt::imaging::ReadImageHeader(data, size, fileSize, vt::imaging::NamesTga(name), header)) return false;
  if (w) *w = header.width;
  if (h) *h = header.height;
  return true;
}

}  // namespace

bool GetImageDimensionsFromMemory(const void* data, std::size_t size, int* w, int* h, const char* nameHint) {
  return HeaderDimensions(static_cast<const std::uint8_t*>(data), size, size, nameHint, w, h);
}

bool GetImageDimensions(const char* file, int* w, int* h) {
  // Every header we read fits in the first few kilobytes, except a JPEG with large metadata
  // before its frame header; 256 KiB covers those met in practice.
  constexpr std::size_t kHeadBytes = 256 * 1024;
  if (!file || !*file) return false;
  std::FILE* f = vt::OpenFile(file, "rb");
  if (!f) return false;
  long fileSize = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) fileSize = std::ftell(f);
  std::vector<std::uint8_t> head;
  if (fileSize > 0 && std::fseek(f, 0, SEEK_SET) == 0) {
    head.resize(std::min<std::size_t>(kHeadBytes, static_cast<std::size_t>(fileSize)));
    head.resize(std::fread(head.data(), 1, head.size(), f));
  }
  std::fclose(f);
  return !head.empty() && HeaderDimensions(head.data(), head.size(), static_cast<std::size_t>(fileSize), file, w, h);
}

bool LoadAlphaMaskImage(const char* file, int expectedWidth, int expectedHeight, std::vector<std::uint8_t>& alpha) {
  const MvRGBImage image = MvRGBImage::FromFile(file);
  if (image.IsEmpty() || image.Width() != expectedWidth || image.Height() != expectedHeight) return false;
  const std::size_t n = static_cast<std::size_t>(image.Width()) * static_cast<std::size_t>(image.Height());
  const std::uint32_t* p = image.Pixels();
  alpha.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t c = p[i];
    if (image.HasAlpha()) {
      alpha[i] = static_cast<std::uint8_t>(c >> 24);
    } else {
      const std::uint32_t r = (c >> 16) & 0xFFu, g = (c >> 8) & 0xFFu, b = c & 0xFFu;
      alpha[i] = static_cast<std::uint8_t>((r * 77 + g * 150 + b * 29) >> 8);
    }
  }
  return true;
}

bool SaveImageFile(const char* file, const std::uint32_t* argb, int w, int h, int pitchPixels, bool withAlpha) {
  if (!file || !argb || w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide || pitchPixels < w) return false;
  const char* dot = std::strrchr(file, '.');
  const bool png = dot && strcasecmp(dot, ".png") == 0;
  const bool bmp = dot && strcasecmp(dot, ".bmp") == 0;
  if (!png && !bmp) return false;
  // SDL takes a mutable pointer but only reads the pixels to write them.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb), w, h, 32, pitchPixels * 4,
                                                      withAlpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
  if (!s) return false;
  const std::string path = vt::NativePath(file);
  const bool ok = (png ? IMG_SavePNG(s, path.c_str()) : SDL_SaveBMP(s, path.c_str())) == 0;
  SDL_FreeSurface(s);
  return ok;
}
