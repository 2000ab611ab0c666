// Loading images: the header check, then the one decoder of the format; sizes from the header;
// alpha masks and writing.
#include "vantor/rgb_image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "bmp_runs.h"
#include "gif_decoder.h"
#include "image_header.h"
#include "jpeg_decoder.h"
#include "library_report.h"
#include "png_decoder.h"
#include "tga_decoder.h"
#include "vantor/platform.h"

namespace {

using vt::imaging::ImageFormat;
using vt::imaging::ImageHeader;

// The largest file worth reading: an uncompressed image at the size limit, plus headers.
constexpr std::size_t kMaxFileBytes = 4ULL * kMaxImageSide * kMaxImageSide + (1 << 20);

// The first `limit` bytes of a regular file (all of it when it is shorter), and its whole size.
// False when it cannot be opened or read, is empty, or is larger than maxSize (then left unread).
bool ReadFileStart(const char* file, std::size_t limit, std::size_t maxSize, std::vector<std::uint8_t>& bytes,
                   std::size_t& fileSize) {
  if (!file || !*file) return false;
  std::FILE* f = vt::OpenFile(file, "rb");
  if (!f) return false;
  struct stat info {};
  // The checks run on the handle already open, so they describe the very file that is read next.
  // S_ISREG turns away directories and pipes, and the sign of st_size is settled before the cast
  // to an unsigned type.
  bool ok = fstat(fileno(f), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
            static_cast<std::uintmax_t>(info.st_size) <= maxSize;
  if (ok) {
    fileSize = static_cast<std::size_t>(info.st_size);
    bytes.resize(std::min(limit, fileSize));
    // A read that comes up short, say because the file shrank after fstat, counts as failure. The
    // outputs are meaningful only when the result is true.
    ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
  }
  std::fclose(f);
  return ok;
}

// BMP is the one format left to SDL2_image.
bool DecodeBmp(const void* data, std::size_t size, const ImageHeader& header,
               std::vector<std::uint32_t>& pixels, bool& hasAlpha) {
  // SDL_RWFromConstMem takes its length as an int, so a larger buffer must be refused before the
  // cast.
  if (size > static_cast<std::size_t>(INT_MAX)) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) return false;
  // The 1 hands rw over to SDL_image, which closes it on failure too, so no path here frees it.
  SDL_Surface* decoded = IMG_LoadTyped_RW(rw, 1, "BMP");
  if (!decoded) return false;
  bool ok = decoded->w == header.width && decoded->h == header.height;
  if (ok) {
    // Copied into ARGB8888; keyed pixels come out with alpha 0.
    hasAlpha = decoded->format->Amask != 0 || SDL_HasColorKey(decoded) == SDL_TRUE;
    // The zero fill matters: the blit skips colour-keyed pixels, and these stay 0, which is fully
    // transparent.
    pixels.assign(static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height), 0);
    // The target surface borrows the vector's memory, so the blit writes straight into pixels and
    // freeing the surface leaves them in place. The vector must not be resized while the surface
    // exists.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), header.width, header.height, 32,
                                                             header.width * 4, SDL_PIXELFORMAT_ARGB8888);
    ok = target != nullptr;
    if (ok) {
      // Without this, a source with alpha would be blended onto the zeroed target instead of
      // having its four channels copied.
      SDL_SetSurfaceBlendMode(decoded, SDL_BLENDMODE_NONE);
      ok = SDL_BlitSurface(decoded, nullptr, target, nullptr) == 0;
      SDL_FreeSurface(target);
    }
    // A picture without alpha must be opaque, so the top byte is forced to 0xFF whatever the blit
    // left there.
    if (ok && !hasAlpha) {
      for (std::uint32_t& p : pixels) p |= 0xFF000000u;
    }
  }
  SDL_FreeSurface(decoded);
  return ok;
}

// GIF and TGA, through the library's own decoders; the picture must have the header's size.
bool DecodeOwn(bool (*decode)(const std::uint8_t*, std::size_t, vt::imaging::DecodedImage&),
               const std::uint8_t* data, std::size_t size, const ImageHeader& header,
               std::vector<std::uint32_t>& pixels, bool& hasAlpha) {
  vt::imaging::DecodedImage image;
  if (!decode(data, size, image) || image.width != header.width || image.height != header.height) return false;
  pixels = std::move(image.pixels);
  hasAlpha = image.hasAlpha;
  return true;
}

}  // namespace

// Every failure returns an image with no body. The decoders write into a body of its own, which is
// attached only once all has succeeded, so a half-decoded picture is never handed out.
MvRGBImage MvRGBImage::FromMemory(const void* data, std::size_t size, const char* nameHint) {
  MvRGBImage image;
  ImageHeader header;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  // The whole file is in memory, so the same size serves as both the bytes at hand and the file's
  // length.
  if (!vt::imaging::ReadImageHeader(bytes, size, size, vt::imaging::NamesTga(nameHint), header)) return image;
  auto body = std::make_shared<Body>();
  vt::imaging::LibraryReport report;
  bool ok = false;
  switch (header.format) {
    case ImageFormat::Png:
      ok = vt::imaging::DecodePng(bytes, size, header.width, header.height, body->pixels, body->hasAlpha,
                                  report);
      break;
    case ImageFormat::Jpeg:
      // This decoder gives back no alpha flag, as its pixels are all opaque; body->hasAlpha keeps
      // its initial value.
      ok = vt::imaging::DecodeJpeg(bytes, size, header.width, header.height, body->pixels, report);
      break;
    case ImageFormat::Gif:
      ok = DecodeOwn(vt::imaging::DecodeGifFirstFrame, bytes, size, header, body->pixels, body->hasAlpha);
      break;
    case ImageFormat::Tga:
      ok = DecodeOwn(vt::imaging::DecodeTga, bytes, size, header, body->pixels, body->hasAlpha);
      break;
    case ImageFormat::Bmp:
      // The run check comes first, and SDL_image sees the data only if it passes.
      ok = vt::imaging::BmpRunsComplete(bytes, size) &&
           DecodeBmp(data, size, header, body->pixels, body->hasAlpha);
      break;
    case ImageFormat::Unknown:
      break;
  }
  // Sent before the result is tested, so that a failed decode is reported as well as a warning
  // from one that succeeded.
  report.Send(nameHint);
  if (!ok) return image;
  body->width = header.width;
  body->height = header.height;
  body->fileName = nameHint ? nameHint : "";
  image.body_ = std::move(body);
  return image;
}

MvRGBImage MvRGBImage::FromPixels(int width, int height, std::vector<std::uint32_t> argb, bool hasAlpha,
                                  const char* name) {
  MvRGBImage image;
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) return image;
  // Too few pixels are refused; surplus ones are cut off by the resize below, so the body holds
  // exactly width * height.
  if (argb.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return image;
  auto body = std::make_shared<Body>();
  body->width = width;
  body->height = height;
  body->hasAlpha = hasAlpha;
  body->fileName = name ? name : "";
  argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  body->pixels = std::move(argb);
  image.body_ = std::move(body);
  return image;
}

MvRGBImage MvRGBImage::FromFile(const char* file) {
  std::vector<std::uint8_t> bytes;
  std::size_t fileSize = 0;
  // With limit and maximum equal, a file is either read whole or refused, never cut short.
  if (!ReadFileStart(file, kMaxFileBytes, kMaxFileBytes, bytes, fileSize)) return MvRGBImage();
  return FromMemory(bytes.data(), bytes.size(), file);
}

namespace {

// Either pointer may be null when the caller wants one side only. On failure neither value is
// written.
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
  std::vector<std::uint8_t> head;
  std::size_t fileSize = 0;
  // SIZE_MAX lifts the size limit, since only the head is read. The true length still goes along:
  // for a 5,000,000-byte file the header check gets 262,144 bytes of data but weighs the claimed
  // picture against 5,000,000.
  return ReadFileStart(file, kHeadBytes, SIZE_MAX, head, fileSize) &&
         HeaderDimensions(head.data(), head.size(), fileSize, file, w, h);
}

// The mask comes from the alpha channel when the image has one, otherwise from its brightness,
// white giving 255 and black 0. When false is returned, alpha is left as it was.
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
      // The weights add up to 256, so the shift by 8 keeps the result within a byte: white gives
      // 255 * 256 >> 8 = 255, pure red 255 * 77 >> 8 = 76.
      alpha[i] = static_cast<std::uint8_t>((r * 77 + g * 150 + b * 29) >> 8);
    }
  }
  return true;
}

// pitchPixels is the distance between row starts in pixels, not bytes, and may exceed w, so a part
// of a larger picture can be saved.
bool SaveImageFile(const char* file, const std::uint32_t* argb, int w, int h, int pitchPixels, bool withAlpha) {
  if (!file || !argb || w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide || pitchPixels < w) return false;
  // The last dot decides the format, in any case: "a.png.bmp" is written as BMP, and a name with
  // any other ending is refused.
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
  // Frees only the surface; the pixels still belong to the caller.
  SDL_FreeSurface(s);
  return ok;
}
