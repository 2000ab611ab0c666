// MvDialHand: the hand's lines through the colour ramp, its turns and animation towards a target,
// its wobble, and its placement by the hub.
#include "vantor/dial_hand.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "vantor/color_tools.h"
#include "vantor/gdi.h"
#include "vantor/mvmath.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943278;
constexpr double kTurn = 6.28318530717958647692;
constexpr double kHalfTurn = 3.14159265358979;
constexpr double kMatch = 0.01;  // radians within which the hand has reached its target

// The angle in [0, one turn).
double Reduced(double a) {
  const double r = std::fmod(a, kTurn);
  return r < 0 ? r + kTurn : (r >= kTurn ? 0 : r);
}

// The turn from `from` to `to` in the positive direction, in [0, one turn).
double TurnBetween(double from, double to) { return Reduced(Reduced(to) - Reduced(from)); }

}  // namespace

MvDialHand::MvDialHand() = default;

MvDialHand::~MvDialHand() = default;

void MvDialHand::SetColor(unsigned long first, unsigned long second) {
  colour1 = first;
  colour2 = second;
  changed_ = true;
}

void MvDialHand::SetLength(unsigned l) {
  if ((static_cast<unsigned long long>(thickness) + l) * 2 >= static_cast<unsigned long long>(width)) return;
  length = l;
  changed_ = true;
}

void MvDialHand::SetThickness(unsigned t) {
  if ((static_cast<unsigned long long>(length) + t) * 2 >= static_cast<unsigned long long>(width)) return;
  thickness = t;
  changed_ = true;
}

void MvDialHand::SetNoise(unsigned degrees) {
  noise = degrees;
  changed_ = true;
}

void MvDialHand::SetRotation(int degrees) {
  angle = targetAngle = degrees * kRadiansPerDegree;
  changed_ = true;
}

void MvDialHand::Rotate(int degrees) {
  angle += degrees * kRadiansPerDegree;
  changed_ = true;
}

// The shorter way is chosen on the angles reduced to one turn, whatever their signs, and sets the
// step's sign either way.
void MvDialHand::RotateAnimated(int targetDegrees, int stepDegrees, int shortestWay, int keep) {
  keepTurning = keep;
  targetAngle = targetDegrees * kRadiansPerDegree;
  step = stepDegrees * kRadiansPerDegree;
  if (shortestWay != 0 && step != 0) {
    const double d = TurnBetween(angle, targetAngle);
    step = d > kHalfTurn ? -std::fabs(step) : std::fabs(step);
  }
}

int MvDialHand::CurrRotation() const { return static_cast<int>(round(angle * 0.318309886183791 * 180)); }

void MvDialHand::SetScreenPos(int x, int y) {
  if (placingCanvas_) {
    MvTransparentOverlay::SetScreenPos(x, y);
  } else {
    MvTransparentOverlay::SetScreenPos(x - static_cast<int>(static_cast<unsigned>(width) / 2),
                                       y - static_cast<int>(static_cast<unsigned>(height) / 2));
  }
}

template <class F>
void MvDialHand::PlacingCanvas(F f) {
  const bool was = placingCanvas_;
  placingCanvas_ = true;
  f();
  placingCanvas_ = was;
}

void MvDialHand::UpperLeft(CRect r) { PlacingCanvas([&] { MvTransparentOverlay::UpperLeft(r); }); }
void MvDialHand::UpperRight(CRect r) { PlacingCanvas([&] { MvTransparentOverlay::UpperRight(r); }); }
void MvDialHand::LowerLeft(CRect r) { PlacingCanvas([&] { MvTransparentOverlay::LowerLeft(r); }); }
void MvDialHand::LowerRight(CRect r) { PlacingCanvas([&] { MvTransparentOverlay::LowerRight(r); }); }
void MvDialHand::UpperCenter(CRect r) { PlacingCanvas([&] { MvTransparentOverlay::UpperCenter(r); }); }
void MvDialHand::LowerCenter(CRect r) { PlacingCanvas([&] { MvTransparentOverlay::LowerCenter(r); }); }
void MvDialHand::Center(CRect r) { PlacingCanvas([&] { MvTransparentOverlay::Center(r); }); }
void MvDialHand::SetScreenPosCenter(int x, int y) {
  PlacingCanvas([&] { MvTransparentOverlay::SetScreenPosCenter(x, y); });
}
void MvDialHand::SetWorldPos(int x, int y) { PlacingCanvas([&] { MvTransparentOverlay::SetWorldPos(x, y); }); }
void MvDialHand::SetWorldPosCenter(int x, int y) {
  PlacingCanvas([&] { MvTransparentOverlay::SetWorldPosCenter(x, y); });
}

// The match comes before the step, so the hand stops on the redraw after it reached the target.
// Without keepTurning a step that would pass the target is shortened to end on it.
void MvDialHand::Animate() {
  if (step == 0) return;
  const double d = TurnBetween(angle, targetAngle);
  if (d < kMatch || kTurn - d < kMatch) {
    if (!keepTurning) {
      step = 0;
      return;
    }
  } else if (!keepTurning) {
    const double left = step > 0 ? d : kTurn - d;  // the turn still to go in the step's direction
    if (left < std::fabs(step)) {
      angle += step > 0 ? left : -left;
      return;
    }
  }
  angle += step;
}

bool MvDialHand::Animating() { return changed_ || step != 0 || noise != 0; }

void MvDialHand::DrawToBack() {
  if (!initialized) return;
  ErasePicture();
  HDC dc = nullptr;
  if (!GetDC(dc)) return;
  const double before = angle;
  Animate();
  const bool moved = changed_ || noise != 0 || angle != before;
  const double wobble = noise * kRadiansPerDegree;
  const double offset = (2 * RandomProb() - 1) * wobble;
  DrawHand(dc, angle + offset);
  ReleaseDC(dc);
  changed_ = false;
  if (moved) PictureChanged();
  MvTransparentOverlay::DrawToBack();
}

void MvDialHand::Repaint() {
  EraseInternalSurface();
  HDC dc = nullptr;
  if (!GetDC(dc)) return;
  DrawHand(dc, drawnDirection_);
  ReleaseDC(dc);
}

void MvDialHand::DrawHand(HDC dc, double direction) {
  drawnDirection_ = direction;
  std::vector<unsigned long> ramp =
      MvColorTools::GetColorInterpolationsInclusive(colour2, colour1, static_cast<int>(thickness) + 2);
  if (!ramp.empty()) ramp.erase(ramp.begin());
  HGDIOBJ previous = SelectObject(dc, GetStockObject(BLACK_PEN));
  const unsigned n = static_cast<unsigned>(ramp.size());
  const int hubX = static_cast<int>(static_cast<unsigned>(width) / 2);
  const int hubY = static_cast<int>(static_cast<unsigned>(height) / 2);
  RECT reached{hubX, hubY, hubX + 1, hubY + 1};
  for (unsigned k = 0; k < n; ++k) {
    HPEN pen = CreatePen(PS_SOLID, static_cast<int>(thickness - k + 1), GetColor(ramp[k]));
    SelectObject(dc, pen);
    const double reach = static_cast<double>(length / (n - k));
    const int tipX = static_cast<int>(round(width * 0.5 + std::cos(direction) * reach));
    const int tipY = static_cast<int>(round(height * 0.5 - std::sin(direction) * reach));
    MoveToEx(dc, hubX, hubY, nullptr);
    LineTo(dc, tipX, tipY);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
    reached = RECT{std::min<LONG>(reached.left, tipX), std::min<LONG>(reached.top, tipY),
                   std::max<LONG>(reached.right, tipX + 1), std::max<LONG>(reached.bottom, tipY + 1)};
  }
  SelectObject(dc, previous);
  // The widest pen reaches past the line's ends by half its width, and its round ends by a pixel.
  const LONG margin = static_cast<LONG>(thickness) + 2;
  Drawn(RECT{reached.left - margin, reached.top - margin, reached.right + margin, reached.bottom + margin});
}
