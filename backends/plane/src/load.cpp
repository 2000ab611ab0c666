// Loading pixels from images. Every load reads into temporaries and changes the surface only when
// everything succeeded, so a bad file leaves the surface as it was.
//
// The two load flags: the first, "use alpha", makes the image's own alpha channel the surface's
// alpha mask when the image has one; the second, "key on pixel (0, 0)", makes the colour of the
// top-left pixel the colour key after loading. The mask forms take their mask from the mask file
// and have only the second flag.
#include <cstring>
#include <string>
#include <vector>

#include "raster.h"
#include "surface.h"
#include "vantor/base.h"
#include "vantor/rgb_image.h"

namespace plane {

class SurfaceLoader {
 public:
  // Replaces the surface's pixels (and mask) by the image's; mask empty: no mask.
  static bool Commit(PlaneSurface& s, const MvRGBImage& image, std::vector<std::uint8_t> mask, bool keyOnPixel00) {
    if (s.dc_) return false;
    const int w = image.Width();
    const int h = image.Height();
    if (!s.Allocate(w, h)) return false;
    FromArgb(s.View(), image.Pixels());
    s.mask_ = std::move(mask);
    s.spans_.Clear();
    if (keyOnPixel00) s.SetColorKeyFromPixel00();
    return true;
  }

  static bool Usable(const MvRGBImage* image) {
    return image && !image->IsEmpty() && image->Pixels() && image->Width() > 0 && image->Height() > 0 &&
           image->Width() <= kMaxSide && image->Height() <= kMaxSide;
  }

  static std::vector<std::uint8_t> AlphaOf(const MvRGBImage& image) {
    const std::size_t n = static_cast<std::size_t>(image.Width()) * static_cast<std::size_t>(image.Height());
    std::vector<std::uint8_t> alpha(n);
    const std::uint32_t* p = image.Pixels();
    for (std::size_t i = 0; i < n; ++i) alpha[i] = static_cast<std::uint8_t>(p[i] >> 24);
    return alpha;
  }

  static bool FromImage(PlaneSurface& s, const MvRGBImage* image, bool useAlpha, bool keyOnPixel00) {
    if (!Usable(image)) return false;
    std::vector<std::uint8_t> mask;
    if (useAlpha && image->HasAlpha()) mask = AlphaOf(*image);
    return Commit(s, *image, std::move(mask), keyOnPixel00);
  }

  static bool FromImageWithMask(PlaneSurface& s, const MvRGBImage* image, const char* maskFile, bool keyOnPixel00) {
    if (!Usable(image) || !maskFile || !*maskFile) return false;
    std::vector<std::uint8_t> mask;
    if (!LoadAlphaMaskImage(maskFile, image->Width(), image->Height(), mask)) return false;
    return Commit(s, *image, std::move(mask), keyOnPixel00);
  }
};

bool PlaneSurface::LoadFile(const char* file, bool useAlpha, bool keyOnPixel00) {
  if (!file || !*file) return false;
  const MvRGBImagePointer image(file);
  return SurfaceLoader::FromImage(*this, &image, useAlpha, keyOnPixel00);
}

bool PlaneSurface::LoadFileWithMask(const char* file, const char* mask, bool keyOnPixel00) {
  if (!file || !*file) return false;
  const MvRGBImagePointer image(file);
  return SurfaceLoader::FromImageWithMask(*this, &image, mask, keyOnPixel00);
}

bool PlaneSurface::LoadImage(const MvRGBImage* image, bool useAlpha, bool keyOnPixel00) {
  return SurfaceLoader::FromImage(*this, image, useAlpha, keyOnPixel00);
}

bool PlaneSurface::LoadImageWithMask(const MvRGBImage* image, const char* mask, bool keyOnPixel00) {
  return SurfaceLoader::FromImageWithMask(*this, image, mask, keyOnPixel00);
}

// A mask for the pixels the surface already has: it must have the surface's size.
bool PlaneSurface::LoadAlphaMask(CString file) {
  if (!Ready() || file.IsEmpty()) return false;
  std::vector<std::uint8_t> mask;
  if (!LoadAlphaMaskImage(file.c_str(), width_, height_, mask)) return false;
  mask_ = std::move(mask);
  spans_.Clear();
  return true;
}

}  // namespace plane
