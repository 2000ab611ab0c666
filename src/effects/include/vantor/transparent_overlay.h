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
#pragma once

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
  // canvas gives none).
  void EraseInternalSurface();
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
  // Puts the held copy back under the overlay where it may draw.
  void PasteBackground();

  Background background_{*this};
  bool copyDue_ = true;     // the next draw takes the background first
  bool holdsCopy_ = false;  // the buffer holds the back buffer's pixels of heldRect_
  RECT heldRect_{0, 0, 0, 0};  // the screen rectangle copied
  POINT heldAt_{0, 0};         // the overlay's screen position when it was copied
};
