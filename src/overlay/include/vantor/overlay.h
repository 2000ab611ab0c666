// Overlays: the drawable objects of the scene. An overlay is an image (its own MvSurface) placed on
// the screen at a position, on a depth layer (z position 0 is the front, larger is farther back),
// in a group, with a type string, shown or hidden. Registered overlays form the overlay list, which
// the frame's draw pass walks back to front, drawing each overlay only when it changed.
//
// Positions are those of the top-left corner. An overlay that scrolls (the default) keeps a world
// position; its screen position is the world position plus its layer's scroll offset, so deeper
// layers move less when the world scrolls (parallax), and the world may wrap horizontally
// (VANTOR::SetWrap).
#pragma once

#include "vantor/base.h"
#include "vantor/pixel_op.h"
#include "vantor/surface.h"

// The root of the engine's drawable objects.
class VTGOBJ {
 public:
  virtual ~VTGOBJ() = default;
  virtual void DrawToBack() = 0;
  virtual bool IsVisible() const = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsInitialized() const = 0;
  virtual bool IsSprite() const { return false; }
};

class MvOverlay : public VTGOBJ, public MvSurface, public MvEvent {
 public:
  // Overlapping opaque pixels found by Intersects, per quarter of the tested overlay. Intersects
  // only adds to them, so one record can sum several tests.
  struct ISECT_INFO {
    std::uint32_t upperLeft = 0;
    std::uint32_t upperRight = 0;
    std::uint32_t lowerLeft = 0;
    std::uint32_t lowerRight = 0;
  };

  // An overlay without an image, not registered, in the group (the second sort key).
  explicit MvOverlay(int group = 480);
  ~MvOverlay() override;
  MvOverlay(const MvOverlay&) = delete;
  MvOverlay& operator=(const MvOverlay&) = delete;

  // --- The drawable object.
  // Draws the overlay into the back buffer: through its transforms if it has any, else through its
  // lighting effects, else plainly; then its highlight frame.
  void DrawToBack() override;
  bool IsVisible() const override { return visible; }
  // Shows the overlay (and gives its image its pixels back if they were given up).
  void Show() override;
  // Hides the overlay; while every handle on its image is hidden, the pixels are given up.
  void Hide() override;
  // An Init variant has given the overlay an image.
  bool IsInitialized() const override { return initialized; }

 protected:
  // The world scrolled under the overlay: its transforms, effects and clip region move with it,
  // and it wraps with the world. Nothing while scrolling is off.
  virtual void OnTranslate(float dx, float dy);

 public:
  // The next draw pass must draw the overlay.
  virtual bool NeedsRedraw() { return redrawCount != 0; }
  // Joins the overlay list at its sorted place, announces the overlay to the others (when it has a
  // type) and marks it for redraw; nothing when registered already.
  virtual void RegisterThis();
  // Leaves the overlay list after announcing it; nothing when not registered.
  virtual void UnregisterThis();
  virtual bool IsRegistered() const { return registered; }
  // Draws the overlay into the primary surface (what is shown) instead of the back buffer.
  virtual void DrawToFront();
  virtual void DrawToBack(MvLightingEffect* effect);
  virtual void DrawToBack(MvTransform* transform);
  // Draws only the part of the image inside this rectangle of the surface.
  virtual void DrawToBack(unsigned int left, unsigned int top, unsigned int right, unsigned int bottom);
  // Places the top-left corner on the screen (wrapping with the world) and marks for redraw.
  virtual void SetScreenPos(int x, int y);
  // Moves the overlay to depth layer z (0..VANTOR::ScrZRes(); others are ignored); a registered
  // overlay takes its new place in the list.
  virtual void SetZPos(int z);
  // Changes the second sort key; a registered overlay takes its new place in the list.
  virtual void SetGroup(int g);
  // The cursor is over the overlay: over an opaque pixel (precise) or over its rectangle.
  virtual bool IntersectsCursor(bool precise);
  // Changes the type; a registered overlay is announced again under the new one.
  virtual void SetType(CString t);

  // --- Giving the overlay an image; each leaves it initialised. A picture name goes through the
  // game's GraphicsFilename; a picture whose size cannot be read gives a 0 x 0 overlay.
  // A size of its own; with create, a blank surface of that size.
  void Init(unsigned int width, unsigned int height, bool create);
  // A picture file, loaded with the two load flags (see MvSurface::CopyDIBToSurface).
  void Init(const char* file, bool useAlpha, bool keyOnPixel00);
  // A picture file with its alpha mask file; nothing at all with a null mask.
  void Init(const char* file, const char* maskFile, bool keyOnPixel00);
  void InitFromRGBImage(const MvRGBImage& image, bool useAlpha, bool keyOnPixel00);
  void InitFromRGBImage(const MvRGBImage& image, const char* maskFile, bool keyOnPixel00);
  // Shares the other overlay's image and size (not its place, layer, type or flags).
  void Init(const MvOverlay& other);

  // --- Redraw.
  // The overlay is drawn in the next two draw passes (one into each buffer of a flipping display).
  void ForceRedraw() { redrawCount = 2; }

  // --- Position.
  int WorldX() const { return worldX; }
  int WorldY() const { return worldY; }
  int ScreenX() const;
  int ScreenY() const;
  // Places the top-left corner in the world (on the screen, for an overlay that does not scroll).
  void SetWorldPos(int x, int y);
  int ScreenXCenter() const { return ScreenX() + width / 2; }
  int ScreenYCenter() const { return ScreenY() + height / 2; }
  int WorldXCenter() const { return WorldX() + width / 2; }
  int WorldYCenter() const { return WorldY() + height / 2; }
  void SetScreenPosCenter(int x, int y) { SetScreenPos(x - width / 2, y - height / 2); }
  void SetWorldPosCenter(int x, int y) { SetWorldPos(x - width / 2, y - height / 2); }
  // Whether the overlay moves with the world; positions are not converted.
  void EnableScrolling(bool on) { scrollingEnabled = on; }

  // --- Rectangles: on the screen, in the world, and the overlay's own (0, 0, width, height).
  MvRect ScreenRect() const;
  MvRect WorldRect() const;
  MvRect InternalRect() const { return MvRect(0, 0, width, height); }
  CRect SubImageRect() const { return CRect(subImage); }

  // --- Depth, group, type.
  int GetZPos() const { return zPos; }
  int GetGroup() const { return group; }
  int GetWidth() const { return width; }
  int GetHeight() const { return height; }
  CString GetType() const { return type; }

  // --- Flags and clipping.
  // Draw and hit only inside the playfield instead of the whole screen.
  void ClipToPlayfield(bool on) { clipToPlayfield = on; }
  // Screen rectangles outside which the overlay is neither drawn nor hit (empty: everywhere).
  MvRegion& ClipRegion();
  // A frame of the colour (0x00BBGGRR) around the overlay while on.
  void Highlight(bool on, unsigned long colour);
  // The overlay lies wholly beyond margin pixels outside the screen on some side.
  bool OffScreen(int margin) const;

  // --- Placement in a screen rectangle r; the all-zero rectangle stands for the whole screen.
  void UpperLeft(CRect r);
  void UpperRight(CRect r);
  void LowerLeft(CRect r);
  void LowerRight(CRect r);
  void UpperCenter(CRect r);
  void LowerCenter(CRect r);
  void Center(CRect r);

  // --- Transforms and lighting effects applied when drawing (pixel work in the backend).
  // The kernel-wide lists go in front of the overlay's own (twice when asked twice), or out.
  void UseGlobalTransforms(bool on);
  void UseGlobalLightingEffects(bool on);
  static void AddGlobalTransform(MvTransform* transform);  // once
  static void RemoveGlobalTransform(MvTransform* transform);
  static void AddGlobalLightingEffect(MvLightingEffect* effect);  // once
  static void RemoveGlobalLightingEffect(MvLightingEffect* effect);
  void AddLocalTransform(MvTransform* transform);
  void RemoveLocalTransform(MvTransform* transform);
  void ReplaceLocalTransform(MvTransform* old, MvTransform* transform);
  void AddLocalLightingEffect(MvLightingEffect* effect);
  void RemoveLocalLightingEffect(MvLightingEffect* effect);
  // With it on (the default), an overlay wraps at the wrap width times its layer's factor.
  static void UseScalingWhenWrapping(bool on);

  // --- Hit tests, in screen coordinates, on what is shown now.
  // The point hits an opaque pixel of the visible overlay (inside its clip region and, when it
  // clips to it, the playfield). A surface without colour key and alpha mask is opaque everywhere.
  bool Intersects(const CPoint& point) const;
  // The two visible overlays have a screen pixel where both are opaque; info (may be null) gets
  // the counts per quarter of this overlay added. A pixel that cannot be read hits in neither test.
  bool Intersects(const MvOverlay* other, ISECT_INFO* info) const;

  // The notification codes every registered overlay with a type hears when another with a type
  // joins or leaves the overlay list (MvEvent::OnNotify).
  static int RegisteredMessage();
  static int UnregisteredMessage();

 protected:
  // A rebuilt image must be drawn again.
  void OnRestore(bool modeSwitch) override;
  // A change of either transform or effect list marks the overlay for redraw.
  void OnNotify(MvEvent* source, int code) override;
  // Shows part r of the surface; the overlay takes r's size.
  void SetSubImage(const RECT& r);
  // The screen rectangles the overlay may be drawn in (at most max; false: none to draw).
  bool GetVisibleRects(RECT* out, unsigned int max, unsigned int* count) const;

  // What the draw pass reads of every overlay in every frame comes first, near the object's start.
  int redrawCount = 2;
  bool initialized = false;
  bool visible = true;
  bool scrollingEnabled = true;
  bool registered = false;

 private:
  // Set at registration: the overlay is of this class itself, whose checks and OnTranslate the
  // passes may carry out on the fields directly.
  bool plainClass = false;
  // Set by each public way of giving the overlay a transform, effect or clip rectangle, and never
  // cleared; the scroll pass trusts it for the plain class only (a class of a game's own reaches
  // the lists and the region directly).
  bool mayHaveAttachments = false;

 protected:
  int group;
  int worldX = 0;
  int worldY = 0;
  int zPos = 0;
  int width = 0;
  int height = 0;
  int surfaceWidth = 0;
  int surfaceHeight = 0;
  RECT subImage{0, 0, 1, 1};
  bool clipToPlayfield = false;
  bool highlighted = false;
  bool drawEnabled = true;
  unsigned long highlightColour = 0;
  MvRegion clipRegion;
  MvTransformList localTransforms;
  MvLightingEffectList localEffects;
  CString type;

 private:
  friend struct OverlayPasses;
  bool MayDraw() const;
  // The overlay may have a transform, effect or clip rectangle from now on.
  void MarkAttached();
  void Announce(int code);
  void SetSortKey(int& key, int value);
  // The source rectangle on the surface of a screen rectangle inside the overlay.
  RECT SourceOf(const RECT& screen) const;
  void DrawHighlightFrame() const;
};
