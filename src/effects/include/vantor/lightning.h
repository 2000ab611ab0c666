// MvLightning: lightning bolts across a transparent overlay. Every 300 ms a new bolt is traced from
// one side to the other, alternately left to right and right to left, as a random walk that forks
// now and then; each bolt leaves a glow in a grid of intensities that fades over the following
// frames, and each frame the glowing cells are painted through a 256-colour ramp from the faint
// colour to the core colour.
//
// The effect animates on its own while a frame rate is set: the draw pass draws it whenever its
// next frame is due (see MvTransparentOverlay). Every random draw comes from RandomProb, in a fixed
// order, so a seeded generator repeats a run exactly.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "vantor/backend.h"
#include "vantor/tick_timer.h"
#include "vantor/transparent_overlay.h"

class MvLightning : public MvTransparentOverlay {
 public:
  // What shapes the bolts; fade is drawn once, at construction.
  struct BOLT_PARAMS {
    float fade;                  // intensity a cell loses per frame: 250 + 25 x RandomProb()
    float floor = 10;            // a cell fades no lower; cells at or below 10 are not drawn
    float maximum = 2550;        // no cell holds more
    float startIntensity = 2550;
    unsigned boltInterval = 300;  // milliseconds between bolts
    float decay = 0;              // per step, set for each bolt: 1 - 0.1 / width
    float branchFactor = 5;
    float branchProbability = 0;  // per step, set for each bolt (5 / width), halved at each fork
    int direction = 1;            // +1 left to right, -1 right to left
    int toggle = 0;               // 0: the next bolt goes left to right
    int startRow = 0;
    int width = 0;
    int height = 0;
    unsigned long coreColour = 0xFFF0F0;
    unsigned long faintColour = 0x320000;
  };

  // No canvas and no glow yet: Init gives them.
  MvLightning();
  ~MvLightning() override;

  // A canvas of width x height (replacing an earlier one, its glow cleared) in these colours; the
  // first bolt comes 300 ms later. A size below 1 is refused: nothing changes.
  void Init(unsigned width, unsigned height, unsigned long coreColour, unsigned long faintColour);
  // The ramp from the faint colour (entry 0) to the core colour (entry 255), each entry kept off
  // the transparent colour.
  void SetColor(unsigned long coreColour, unsigned long faintColour);
  // Frames per second of the glow (25 until set); 0 freezes the picture.
  void SetFramesPerSecond(unsigned long fps);
  // When the frame is due: a new bolt when one is due, then the glow painted and faded. Then the
  // background and the canvas. Before Init: nothing.
  void DrawToBack() override;
  using MvTransparentOverlay::DrawToBack;

  // Called just before each new bolt is traced.
  virtual void OnNewBolt() {}

 protected:
  bool Animating() override;
  void Repaint() override;

  // One bolt's walk from column x, row y with intensity I, forks included.
  void Trace(float intensity, int x, int y);
  // Paints the lit cells of the glow and fades it one frame.
  void Render();
  // The glow cell of column x, row y, which the frame's pass over the column then reaches.
  float& Cell(int x, int y) {
    GlowRows& rows = glowRows[static_cast<std::size_t>(x)];
    rows.top = std::min(rows.top, y);
    rows.bottom = std::max(rows.bottom, y + 1);
    return glow[static_cast<std::size_t>(x) * params.height + y];
  }

  BOLT_PARAMS params;
  MvColorPoint colourTable[256] = {};
  std::vector<MvColorPoint> points;  // one frame's lit cells; the first pointCount are drawn
  std::uint32_t frameInterval = 40;
  std::vector<unsigned long> colours;
  TickTimer frameTimer;
  TickTimer boltTimer;
  std::vector<float> glow;  // column by column
  // Per column, the rows a frame passes over: every cell outside them is at or below both 10 and
  // the floor, so a frame neither draws nor fades it.
  struct GlowRows {
    int top = 0;
    int bottom = 0;
  };
  std::vector<GlowRows> glowRows;
  unsigned pointCount = 0;

 private:
  void Deposit(float intensity, int x, int y);
  bool lit_ = false;  // the last frame drew a cell, so the glow may still change
};
