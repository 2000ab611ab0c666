// The renderer's bulk pixel work over surface views, handed to the blit kernels. Rectangles are
// clipped by the caller: each lies inside its surface.
#pragma once

#include <cstdint>

#include "surface.h"

namespace plane {

blit::Source SourceOf(const SurfaceView& v);

void FillRaw(const SurfaceView& dest, const RECT& area, std::uint32_t raw);
void ReadPixels(const SurfaceView& src, const RECT& area, MvPixel* out);
void ReadTransparency(const SurfaceView& src, const RECT& area, std::uint8_t* out);
// Every pixel as 0xAARRGGBB (alpha from the mask, 0xFF without one), width a row.
void ToArgb(const SurfaceView& src, std::uint32_t* out);
// Image pixels (0xAARRGGBB, width a row) into the view's pixels, which have the image's size.
void FromArgb(const SurfaceView& dest, const std::uint32_t* argb);

// Unscaled blit of src's area s to (x, y) of dest (the area lands inside dest). exact: the
// pixels as they are; otherwise honouring src's key, mask and constant alpha.
void CopyArea(const SurfaceView& dest, int x, int y, const SurfaceView& src, const RECT& s, bool exact);
// src's area s scaled onto dest's area d (which may reach beyond dest), drawing only the pixels
// inside clip.
bool ScaleArea(const SurfaceView& dest, const RECT& d, const RECT& clip, const SurfaceView& src, const RECT& s);

}  // namespace plane
