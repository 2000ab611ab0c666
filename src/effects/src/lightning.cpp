// MvLightning: the bolts' random walk with its forks, the glow grid it deposits into, and the
// frame that paints the lit cells through the colour ramp and fades them.
#include "vantor/lightning.h"

#include <algorithm>
#include <climits>

#include "vantor/color_tools.h"
#include "vantor/mvmath.h"

MvLightning::MvLightning() { params.fade = 250.0f + 25.0f * static_cast<float>(RandomProb()); }

MvLightning::~MvLightning() = default;

void MvLightning::Init(unsigned w, unsigned h, unsigned long coreColour, unsigned long faintColour) {
  if (w < 1 || h < 1 || w > INT_MAX || h > INT_MAX) return;
  MvTransparentOverlay::Init(static_cast<int>(w), static_cast<int>(h));
  SetColor(coreColour, faintColour);
  params.width = static_cast<int>(w);
  params.height = static_cast<int>(h);
  const std::size_t cells = static_cast<std::size_t>(w) * h;
  glow.assign(cells, 0.0f);
  glowRows.assign(w, GlowRows{static_cast<int>(h), 0});
  points.assign(cells, MvColorPoint{});
  pointCount = 0;
  lit_ = false;
  boltTimer.Restart(0);
  EraseInternalSurface();
}

void MvLightning::SetColor(unsigned long coreColour, unsigned long faintColour) {
  params.coreColour = coreColour;
  params.faintColour = faintColour;
  colours = MvColorTools::GetColorInterpolationsInclusive(faintColour, coreColour, 256);
  for (std::size_t i = 0; i < colours.size() && i < 256; ++i) {
    const unsigned long c = GetColor(colours[i]);
    colourTable[i].red = static_cast<std::uint8_t>(c);
    colourTable[i].green = static_cast<std::uint8_t>(c >> 8);
    colourTable[i].blue = static_cast<std::uint8_t>(c >> 16);
  }
}

void MvLightning::SetFramesPerSecond(unsigned long fps) {
  if (fps == 0) {
    frameInterval = TickTimer::kNever;
    return;
  }
  frameInterval = static_cast<std::uint32_t>(1000 / fps);
  frameTimer.Restart(0);
}

void MvLightning::DrawToBack() {
  if (glow.empty()) return;  // not initialised: nothing to draw from
  if (frameTimer.Elapsed(frameInterval)) {
    if (boltTimer.Elapsed(params.boltInterval)) {
      params.decay = 1.0f - 0.1f / static_cast<float>(params.width);
      params.branchProbability = params.branchFactor / static_cast<float>(params.width);
      params.startRow = params.height / 2;
      int column = 0;
      if (params.toggle == 0) {
        params.toggle = 1;
        params.direction = 1;
      } else {
        params.toggle = 0;
        params.direction = -1;
        column = params.width - 1;
      }
      OnNewBolt();
      Trace(params.startIntensity, column, params.startRow);
      boltTimer.Restart(0);
    }
    const bool wasLit = lit_;
    Render();
    if (lit_ || wasLit) PictureChanged();
  }
  MvTransparentOverlay::DrawToBack();
}

// A frame is due and would change the picture: a cell still glows, or a bolt comes.
bool MvLightning::Animating() {
  return !glow.empty() && frameTimer.Due(frameInterval) && (lit_ || boltTimer.Due(params.boltInterval));
}

void MvLightning::Repaint() {
  EraseInternalSurface();
  PlotPoints(points.data(), pointCount);
}

// The amounts halve with each row away from the walk; rows off the canvas are passed over.
void MvLightning::Deposit(float intensity, int x, int y) {
  float amount = intensity;
  for (int k = 0; k <= 4; ++k, amount /= 2) {
    for (const int row : {y - k, y + k}) {
      if (row >= 0 && row < params.height) {
        float& cell = Cell(x, row);
        if (amount > 10) cell += amount;
        if (cell > params.maximum) cell = params.maximum;
      }
      if (k == 0) break;  // the walk's own row once
    }
  }
}

// The walk ends at the far column or on the top or bottom edge; every step it may fork, and the
// fork runs to its end before the walk goes on. Each fork goes one column further, so forks nest
// no deeper than the canvas is wide.
void MvLightning::Trace(float intensity, int x, int y) {
  const int end = params.direction > 0 ? params.width - 1 : 0;
  for (;;) {
    if (x == end || y <= 0 || y >= params.height) return;
    Deposit(intensity, x, y);
    const double a = RandomProb();
    const double b = RandomProb();
    const double c = RandomProb();
    int next = y + 1;
    int firstFork = y;
    int secondFork = y - 1;
    if (a > b && a > c) {
      next = y - 1;
      secondFork = y + 1;
    } else if (b > a && b > c) {
      next = y;
      firstFork = y - 1;
      secondFork = y + 1;
    }
    intensity *= params.decay;
    if (RandomProb() < params.branchProbability) {
      intensity /= 2;
      params.branchProbability /= 2;
      const int fork = RandomProb() < 0.5 ? firstFork : secondFork;
      Trace(intensity, x + params.direction, fork);
    }
    x += params.direction;
    y = next;
  }
}

void MvLightning::Render() {
  ErasePicture();
  unsigned n = 0;
  const float floor = params.floor;
  const float fade = params.fade;
  const float still = std::min(10.0f, floor);  // a cell at or below this is neither drawn nor faded
  MvColorPoint* const out = points.data();      // a pointer of its own: the byte stores alias anything
  for (int x = 0; x < params.width; ++x) {
    GlowRows& rows = glowRows[static_cast<std::size_t>(x)];
    float* column = glow.data() + static_cast<std::size_t>(x) * params.height;
    GlowRows left{params.height, 0};  // the rows still above it after this frame
    const unsigned first = n;
    for (int y = rows.top; y < rows.bottom; ++y) {
      float& v = column[y];
      if (v > 10) {
        const MvColorPoint& c = colourTable[std::min(255, static_cast<int>(v / 10))];
        out[n++] = MvColorPoint{c.red, c.green, c.blue, x, y};
      }
      if (v > floor) v = std::max(v - fade, floor);
      if (v > still) {
        left.top = std::min(left.top, y);
        left.bottom = y + 1;
      }
    }
    rows = left;
    if (n > first) Drawn(RECT{x, out[first].y, x + 1, out[n - 1].y + 1});
  }
  pointCount = n;
  lit_ = n > 0;
  WritePoints(out, n);
}
