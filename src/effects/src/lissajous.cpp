// MvLissajous: the figure's points for the current phases, plotted through a device context, and
// the redraws the phases and the frame rate call for.
#include "vantor/lissajous.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "vantor/quick_trig.h"
#include "vantor/mvmath.h"

namespace {

// The angle of (phase / (m x 10) + t) x m, that is m t + phase / 10, from the offset phase /
// (m x 10) of a redraw; with m = 0 the coordinate stays at phase / 10.
double Offset(std::uint32_t phase, unsigned m) { return m == 0 ? phase / 10.0 : phase / (m * 10.0); }
double Angle(double offset, unsigned m, double t) { return m == 0 ? offset : (offset + t) * m; }

// (f(angle) + 1) x extent x 0.5 rounded, with the library's f wherever the quick one could round
// the other way.
int Coordinate(double (*quick)(double), double (*exact)(double), double angle, double extent) {
  const double half = extent * 0.5;
  const double v = (quick(angle) + 1) * half;
  if (effects::NearEdge(v, 0.5, half) || !(v > -0.5)) {
    return static_cast<int>(round((exact(angle) + 1) * half));
  }
  return static_cast<int>(v + 0.5);  // no halves this near: the same as round, without a call
}

double Sin(double a) { return std::sin(a); }
double Cos(double a) { return std::cos(a); }

}  // namespace

MvLissajous::MvLissajous() = default;

MvLissajous::~MvLissajous() = default;

void MvLissajous::Init(unsigned w, unsigned h, unsigned long figureColour) {
  if (w < 1 || h < 1 || w > INT_MAX || h > INT_MAX) return;
  MvTransparentOverlay::Init(static_cast<int>(w), static_cast<int>(h));
  colour = figureColour;
}

void MvLissajous::SetFramesPerSecond(unsigned long fps) {
  if (fps == 0) {
    frameInterval = TickTimer::kNever;
    return;
  }
  frameInterval = static_cast<std::uint32_t>(1000 / fps);
  frameTimer.Restart(0);
}

void MvLissajous::DrawToBack() {
  if (!initialized) return;
  if ((phaseX == 0 && phaseY == 0) || frameTimer.Elapsed(frameInterval)) {
    phaseX += driftX;
    phaseY += driftY;
    Redraw();
    if (driftX != 0 || driftY != 0) PictureChanged();
  }
  MvTransparentOverlay::DrawToBack();
}

// With both phases at 0 a redraw changes the figure only when a phase drifts.
bool MvLissajous::Animating() {
  if (phaseX == 0 && phaseY == 0) return driftX != 0 || driftY != 0;
  return frameTimer.Due(frameInterval);
}

// The points go to the canvas in one call instead of one device-context call each.
unsigned MvLissajous::Redraw() {
  ErasePicture();
  if (!Backend() || IsLost()) return 0;
  const unsigned m = std::max(multiplierX, multiplierY);
  const double steps = (m + 1.0) * 360;
  const double range = (m + 1.0) * 6.28318530717958;
  // A canvas narrower than twice the thickness gives a figure of no extent, in its corner.
  const double w = std::max(0LL, static_cast<long long>(width) - 2LL * oneSideThickness);
  const double h = std::max(0LL, static_cast<long long>(height) - 2LL * oneSideThickness);
  const COLORREF drawn = GetColor(colour);
  const auto red = static_cast<std::uint8_t>(drawn), green = static_cast<std::uint8_t>(drawn >> 8),
             blue = static_cast<std::uint8_t>(drawn >> 16);
  points_.clear();
  const double offsetX = Offset(phaseX, multiplierX), offsetY = Offset(phaseY, multiplierY);
  for (double i = 0; i < steps; ++i) {
    const double t = i / range;
    const int x = Coordinate(&effects::QuickCos, &Cos, Angle(offsetX, multiplierX, t), w);
    const int y = Coordinate(&effects::QuickSin, &Sin, Angle(offsetY, multiplierY, t), h);
    points_.push_back(MvColorPoint{red, green, blue, x, y});
  }
  PlotPoints(points_.data(), static_cast<unsigned>(points_.size()));
  return static_cast<unsigned>(points_.size());
}
