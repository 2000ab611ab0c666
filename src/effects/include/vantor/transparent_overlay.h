// MvTransparentOverlay: the base of the procedural effects. Its image is a canvas that program code
// draws into at run time; the canvas's background is one transparent colour (its colour key), so
// only what the effect draws covers the scene. The overlay keeps a copy of the back buffer under
// itself and puts it back before each redraw, so nothing of the last frame's picture remains: the
// scene behind is taken to stay still while the overlay stays in one place.
//
// The copy is taken when the overlay is drawn for the first time at a place: after Init, after a
// move (SetScreenPos or a scroll of the world) and after the screen was rebuilt. By then the draw
// pass has drawn what lies behind the overlay, and never the overlay's own old picture, which a
// move first takes out of the back buffer. Copies and pastes touch only the part on the screen.
//
// Redraws. A plain overlay is drawn when something marked it; an effect that animates asks for its
// own redraw instead: NeedsRedraw is also true whenever Animating says its picture is due to change,
// so the draw pass draws it frame after frame with nothing else marking it (as a tiled overlay
// that animates). An effect whose DrawToBack changed the picture marks itself once more
// (PictureChanged), so that both buffers of a flipping display get the new picture.
//
// After the screen was rebuilt (a display switch, a task switch) the canvas is painted again from
// the effect's state (Repaint), without moving the effect on, so it draws exactly as before.
//
// Changed parts. An effect that says what it draws (ErasePicture, then Drawn or PlotPoints for
// what it draws) has only the changed parts of its canvas erased, put back and drawn: the canvas
// keeps, for each strip of 16 columns, the rows its picture covers and the rows that changed
// since the last draw. Wherever the back buffer under the overlay may hold anything else (the
// first draw at a place, a pass forced by a sprite drawn before it or by a rebuild, an overlay
// behind it drawn again, a canvas drawn through transforms or lighting effects, an effect that
// does not say what it draws) the whole overlay is put back and drawn. With a flipping display
// the back buffer holds the frame before last, so the parts changed in the draw before are drawn
// again too.
#pragma once

#include <vector>

#include "vantor/overlay.h"
#include "vantor/surface.h"

class MvTransparentOverlay : public MvOverlay {
 public:
  ~MvTransparentOverlay() override;

  // A canvas of width x height in the transparent colour, its colour key, and a background buffer
  // of the same size. A size below 1 is refused: nothing changes.
  void Init(int width, int height);
  // Takes the back buffer's pixels under the overlay now (the part on the screen).
  void CopyBackground();
  // Places the top-left corner. The place left gets its background back in the back buffer, and
  // the background at the new place is taken when the overlay is next drawn.
  void SetScreenPos(int x, int y) override;
  // Puts the background back (taking it first where the overlay has not been drawn before), then
  // draws the canvas with its colour key. An overlay never initialised draws nothing.
  void DrawToBack() override;
  using MvOverlay::DrawToBack;
  // Marked for redraw, or the effect's picture is due to change.
  bool NeedsRedraw() override;

  // The canvas's colour key, 0x00BBGGRR; pure green (0x00FF00) unless the effect chose another.
  unsigned long TransparentColor() const { return transparentColour; }

 protected:
  MvTransparentOverlay();

  // The effect's next DrawToBack would change its picture. Nothing here.
  virtual bool Animating() { return false; }
  // Paints the canvas from the effect's state without moving it on; the canvas has just been
  // rebuilt (cleared). Here: the canvas is erased.
  virtual void Repaint();
  // The canvas was rebuilt: it is painted again and drawn in the next two frames.
  void OnRestore(bool modeSwitch) override;

  // DrawToBack changed the picture: drawn in this pass and the next, once into each buffer.
  void PictureChanged() { ForceRedraw(); }
  // The colour becomes the transparent colour and the canvas's colour key.
  void SetTransparentColor(unsigned long colour);
  // Fills the canvas with the transparent colour (through a device context; nothing when the
  // canvas gives none). All of the overlay is drawn again.
  void EraseInternalSurface();
  // Starts a redraw that says what it draws: erases the rows the picture covers (the whole canvas
  // the first time), which join the changed parts. From now on the overlay draws changed parts.
  void ErasePicture();
  // The redraw drew into r (canvas coordinates; what lies outside the canvas is passed over).
  void Drawn(const RECT& r);
  // Writes the points into the canvas (those outside it are passed over) and notes them as drawn.
  void PlotPoints(const MvColorPoint* points, unsigned count);
  // Writes them without noting them: the effect says with Drawn where they lie.
  void WritePoints(const MvColorPoint* points, unsigned count);
  // Changes whenever the canvas loses what was drawn into it (erased whole, rebuilt, given a new
  // transparent colour): an effect that draws only what changed draws all of it again then.
  unsigned CanvasEpoch() const { return canvasEpoch_; }
  // The colour to draw with so that it never turns transparent: a colour that differs from the
  // transparent colour by less than 8 in each of red, green and blue (what a 16-bit screen cannot
  // tell apart) gets its green moved 8 away, or further where that would still be near; the first
  // such remap of the program writes a trace warning. Other colours come back unchanged.
  unsigned long GetColor(unsigned long colour) const;

  unsigned long transparentColour = 0x00FF00;

 private:
  // The background buffer: a rebuilt one holds no copy any more.
  class Background : public MvSurface {
   public:
    explicit Background(MvTransparentOverlay& owner) : owner_(owner) {}
    void OnRestore(bool modeSwitch) override;

   private:
    MvTransparentOverlay& owner_;
  };

  // Puts the held copy back where it was taken (clipped to what was taken).
  void PutBackAtHeldPlace();
  // Puts the held copy back under the overlay where it may draw, inside the screen rectangle.
  void PasteBackground(const RECT& within);
  static constexpr int kStripWidth = 16;  // columns in a strip of the changed parts
  // The rows of each strip, top and bottom (empty when bottom <= top).
  struct Rows {
    int top = 0;
    int bottom = 0;
  };
  static void Join(Rows& into, Rows rows);
  // Nothing is known of the canvas's pixels: the next ErasePicture erases all of it.
  void CoverAll();
  // Puts back and draws the changed parts only.
  void DrawChangedParts();
  // NeedsRedraw's answer, without noting that the pass asked.
  bool WantsRedraw();
  // An overlay behind this one, over its place, is drawn in this pass (it has been by now) or
  // marked to be drawn in the next.
  bool RedrawnBehind() const;

  Background background_{*this};
  bool copyDue_ = true;     // the next draw takes the background first
  bool holdsCopy_ = false;  // the buffer holds the back buffer's pixels of heldRect_
  RECT heldRect_{0, 0, 0, 0};  // the screen rectangle copied
  POINT heldAt_{0, 0};         // the overlay's screen position when it was copied

  bool tracking_ = false;  // the effect says what it draws
  bool asked_ = false;     // the draw pass asked NeedsRedraw and was told yes: the pass is not forced
  int drawAll_ = 1;        // draws still to put back and draw all of the overlay
  unsigned canvasEpoch_ = 0;
  std::vector<Rows> covered_;        // per strip: the rows the canvas's picture may cover
  std::vector<Rows> changed_;        // per strip: changed since the last draw
  std::vector<Rows> changedBefore_;  // per strip: what the last draw drew
  std::vector<Rows> reach_;          // PlotPoints' own, kept to allocate once
};
