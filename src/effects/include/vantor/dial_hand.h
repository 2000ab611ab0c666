// MvDialHand: the hand of a dial or gauge on a transparent overlay: a tapered line from the centre
// of its canvas, drawn as several lines of falling width and rising length through a colour ramp,
// at an angle that can be set, turned, animated towards a target, or made to wobble at random.
// Angles are in degrees, counter-clockwise from pointing right (90 points up). The hand is placed
// by its hub: SetScreenPos takes where the hub goes, while the placement calls it inherits
// (Center, UpperLeft, SetWorldPos, ...) place its canvas as they place any overlay.
//
// The canvas comes from MvTransparentOverlay::Init(width, height). The hand is drawn again whenever
// its picture would change: while it turns towards a target or wobbles, and after a setter changed
// it (see MvTransparentOverlay).
#pragma once

#include "vantor/geometry.h"
#include "vantor/transparent_overlay.h"

class MvDialHand : public MvTransparentOverlay {
 public:
  MvDialHand();
  ~MvDialHand() override;

  // The thin line that reaches the tip is colour1; the ramp runs from colour2 (never drawn itself).
  void SetColor(unsigned long colour1, unsigned long colour2);
  // Pixels from the hub to the tip; refused unless (thickness + length) x 2 is below the canvas width.
  void SetLength(unsigned length);
  // Extra width of the widest line; refused unless (length + thickness) x 2 is below the canvas width.
  void SetThickness(unsigned thickness);
  // Degrees of random wobble either way, new in each redraw.
  void SetNoise(unsigned degrees);
  // Points the hand at degrees; a running animation ends at the next redraw.
  void SetRotation(int degrees);
  // Turns the hand by degrees; the target of an animation stays.
  void Rotate(int degrees);
  // Turns the hand towards targetDegrees by stepDegrees in each redraw and stops there (the step's
  // last part is shortened to land on it); shortestWay picks the direction of the shorter turn;
  // keepTurning never stops. A step of 0 stops a running animation.
  void RotateAnimated(int targetDegrees, int stepDegrees, int shortestWay, int keepTurning);
  // The angle in whole degrees, not reduced to one turn (negative below 0).
  int CurrRotation() const;
  // Places the hub at (x, y).
  void SetScreenPos(int x, int y) override;

  // The inherited placements place the canvas, as for any overlay.
  void UpperLeft(CRect r);
  void UpperRight(CRect r);
  void LowerLeft(CRect r);
  void LowerRight(CRect r);
  void UpperCenter(CRect r);
  void LowerCenter(CRect r);
  void Center(CRect r);
  void SetScreenPosCenter(int x, int y);
  void SetWorldPos(int x, int y);
  void SetWorldPosCenter(int x, int y);

  // One animation step, the wobble, the hand drawn; then the background and the canvas. Nothing at
  // all when the canvas gives no device context.
  void DrawToBack() override;
  using MvTransparentOverlay::DrawToBack;

 protected:
  bool Animating() override;
  void Repaint() override;

  unsigned length = 0;
  unsigned noise = 0;
  double angle = 0;  // radians
  double targetAngle = 0;
  double step = 0;  // radians per redraw; 0: no animation
  unsigned long colour1 = 0;
  unsigned long colour2 = 0;
  unsigned thickness = 0;
  int keepTurning = 0;

 private:
  // The animation's step for this redraw.
  void Animate();
  // The lines at the direction (radians), into the canvas.
  void DrawHand(HDC dc, double direction);
  // Runs f with SetScreenPos taking top-left corners.
  template <class F>
  void PlacingCanvas(F f);

  bool changed_ = true;        // a setter changed the picture since it was drawn
  bool placingCanvas_ = false;  // SetScreenPos is given the canvas's corner
  double drawnDirection_ = 0;  // the direction last drawn, wobble included
};
