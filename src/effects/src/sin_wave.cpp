// MvSinWave: the colour ramp across the line, the curve's centre in each column with its noise,
// and the redraws the phase and the frame rate call for.
#include "vantor/sin_wave.h"

#include <climits>
#include <cmath>

#include "vantor/color_tools.h"
#include "vantor/quick_trig.h"
#include "vantor/mvmath.h"

namespace {

constexpr unsigned kPointsPerColumn = 2 * MvSinWave::kMostThickness + 1;

MvColorPoint Point(unsigned long colour, int x, int y) {
  return MvColorPoint{static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
                      static_cast<std::uint8_t>(colour >> 16), x, y};
}

}  // namespace

MvSinWave::MvSinWave() = default;

MvSinWave::~MvSinWave() = default;

void MvSinWave::Init(unsigned w, unsigned h, unsigned long centre, unsigned long edge) {
  if (w < 1 || h < 1 || w > INT_MAX / kPointsPerColumn || h > INT_MAX) return;
  MvTransparentOverlay::Init(static_cast<int>(w), static_cast<int>(h));
  points.assign(static_cast<std::size_t>(w) * kPointsPerColumn, MvColorPoint{});
  pointCount = 0;
  SetColor(centre, edge);
  SetSpeed(0);
  phase = 0;
}

void MvSinWave::SetColor(unsigned long centre, unsigned long edge) {
  edgeColour = GetColor(edge);
  centreColour = GetColor(centre);
  FillColourTable();
}

void MvSinWave::FillColourTable() {
  const std::vector<unsigned long> ramp = MvColorTools::GetColorInterpolationsExclusive(
      centreColour, edgeColour, static_cast<int>(oneSideThickness) + 2);
  for (std::size_t k = 0; k < ramp.size() && k < colourTable.size(); ++k) {
    colourTable[k] = Point(GetColor(ramp[k]), 0, 0);
  }
}

void MvSinWave::SetOneSideThickness(unsigned thickness) {
  if (thickness > kMostThickness) return;
  oneSideThickness = thickness;
  FillColourTable();  // the ramp spreads over the new width
}

void MvSinWave::SetFramesPerSecond(unsigned long fps) {
  if (fps == 0) {
    frameInterval = TickTimer::kNever;
    return;
  }
  frameInterval = static_cast<std::uint32_t>(1000 / fps);
  frameTimer.Restart(0);
}

void MvSinWave::DrawToBack() {
  if (!initialized) return;
  if (phase == 0 || frameTimer.Elapsed(frameInterval)) {
    phase += static_cast<std::uint32_t>(speed);
    Redraw();
    if (speed != 0 || noise != 0) PictureChanged();
  }
  MvTransparentOverlay::DrawToBack();
}

// With the phase at 0 a redraw changes the picture only when the curve moves or jitters.
bool MvSinWave::Animating() {
  if (phase == 0) return speed != 0 || noise != 0;
  return frameTimer.Due(frameInterval);
}

void MvSinWave::Repaint() {
  EraseInternalSurface();
  PlotPoints(points.data(), pointCount);
}

void MvSinWave::Redraw() {
  ErasePicture();
  const long long band = static_cast<long long>(height) - 2LL * oneSideThickness - verticalMargin;
  const double usable = band > 0 ? static_cast<double>(band) : 0.0;  // a band too thin is flat
  const double top = static_cast<double>(verticalMargin / 2 + oneSideThickness);
  const int thickness = static_cast<int>(oneSideThickness);
  MvColorPoint* const out = points.data();  // a pointer of its own: the byte stores alias anything
  unsigned n = 0;
  // The curve's rows are cut and compared with whole numbers: the library's sine decides wherever
  // the quick one lies near enough to one to make a difference.
  for (int x = 0; x < width; ++x) {
    const double angle = phase * 0.1591549430918955 + x * 12.56637061435916 / width;
    const double jitter = (2 * RandomProb() - 1) * noise;
    double y = (1 - effects::QuickSin(angle)) * usable * 0.5 + top + jitter;
    if (effects::NearEdge(y, 0, usable * 0.5)) y = (1 - std::sin(angle)) * usable * 0.5 + top + jitter;
    if (y < 0 || !(y + thickness < height)) continue;
    const int yi = static_cast<int>(y);
    out[n++] = Point(centreColour, x, yi);
    int reach = 0;  // rows drawn on each side
    for (int k = 0; k < thickness; ++k) {
      if (y - (k + 1) < 0) continue;
      const MvColorPoint& c = colourTable[static_cast<std::size_t>(k)];
      out[n++] = MvColorPoint{c.red, c.green, c.blue, x, yi + k + 1};
      out[n++] = MvColorPoint{c.red, c.green, c.blue, x, yi - k - 1};
      reach = k + 1;
    }
    Drawn(RECT{x, yi - reach, x + 1, yi + reach + 1});
  }
  pointCount = n;
  WritePoints(out, n);
}
