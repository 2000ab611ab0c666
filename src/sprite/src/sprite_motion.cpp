// MvSprite's motion: velocity and acceleration in thousandths of a pixel per frame at the
// measured frame rate, the step each draw takes, and straight-line moves.
#include <cmath>

#include "sprite_passes.h"
#include "vantor/kernel.h"
#include "vantor/mvmath.h"
#include "vantor/sprite.h"

namespace {

// The measured frame rate; 0 until the kernel has measured one, and then motion setters wait.
long long Fps() { return VANTOR::FramesPerSecond(); }

// Pixels per second as thousandths of a pixel per frame.
int PerFrame(int perSecond, long long fps) {
  return SpritePasses::Held(static_cast<long long>(perSecond) * 1000 / fps);
}

// Thousandths of a pixel per frame as pixels per second.
int PerSecond(int perFrame) { return SpritePasses::Held(Fps() * perFrame / 1000); }

constexpr int kMostYVelocity = 12000;  // 12 pixels per frame

}  // namespace

void MvSprite::SetXVelocity(int v) {
  if (const long long fps = Fps(); fps != 0) xVel = PerFrame(v, fps);
}

void MvSprite::SetYVelocity(int v) {
  const long long fps = Fps();
  if (fps == 0) return;
  const int perFrame = PerFrame(v, fps);
  yVel = perFrame > kMostYVelocity ? kMostYVelocity : (perFrame < -kMostYVelocity ? -kMostYVelocity : perFrame);
}

void MvSprite::SetVelocity(int x, int y) {
  SetXVelocity(x);
  SetYVelocity(y);
}

void MvSprite::SetXAccel(int a) {
  if (const long long fps = Fps(); fps != 0) xAccel = PerFrame(a, fps);
}

void MvSprite::SetYAccel(int a) {
  if (const long long fps = Fps(); fps != 0) yAccel = PerFrame(a, fps);
}

void MvSprite::AddVelocity(int dx, int dy) {
  const long long fps = Fps();
  if (fps == 0) return;
  xVel = SpritePasses::Held(xVel + dx / fps);
  yVel = SpritePasses::Held(yVel + dy / fps);
}

int MvSprite::GetXVelocity() const {
  if (trajectory && trajectory->IsActive()) return trajectory->CurrentVelocity().x;
  return PerSecond(xVel);
}

int MvSprite::GetYVelocity() const {
  if (trajectory && trajectory->IsActive()) return trajectory->CurrentVelocity().y;
  return PerSecond(yVel);
}

int MvSprite::VSquared() const {
  const long long x = GetXVelocity();
  const long long y = GetYVelocity();
  return SpritePasses::Held(x * x + y * y);
}

// Drawn first, then moved: what a frame shows is where the frame before left the sprite.
void MvSprite::DrawToBack() {
  MvTiledOverlay::DrawToBack();
  if (trajectory && trajectory->IsActive()) {
    const CPoint p = trajectory->CurrentPosition();
    SetWorldPos(p.x, p.y);
    if (trajectory && !trajectory->IsActive()) OnTrajectoryEnd();
  } else if (xVel != 0 || yVel != 0) {
    // The whole pixels are committed (placing drops the thousandths), the rest carried on.
    const int rx = xPos1000 % 1000;
    const int ry = yPos1000 % 1000;
    SetWorldPos(xPos1000 / 1000, yPos1000 / 1000);
    xPos1000 = SpritePasses::Held(static_cast<long long>(xPos1000) + xVel + rx);
    yPos1000 = SpritePasses::Held(static_cast<long long>(yPos1000) + yVel + ry);
  }
  xVel = SpritePasses::Held(static_cast<long long>(xVel) + xAccel);
  yVel = SpritePasses::Held(static_cast<long long>(yVel) + yAccel);
}

void MvSprite::MoveTo(int x, int y, unsigned int ms) {
  SetTrajectory(&moveLine);
  moveLine.SetParams(CPoint(WorldX(), WorldY()), CPoint(x, y), ms);
  moveLine.Begin(0);
}

void MvSprite::MoveToV(int x, int y, unsigned int speed) {
  if (speed == 0) return;
  const long long dx = static_cast<long long>(WorldX()) - x;
  const long long dy = static_cast<long long>(WorldY()) - y;
  const double distance = std::sqrt(static_cast<double>(dx * dx + dy * dy));
  const double ms = round(distance * 1000.0 / speed);
  MoveTo(x, y, ms >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<unsigned int>(ms));
}
