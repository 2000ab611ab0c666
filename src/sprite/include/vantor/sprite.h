// Sprites: tiled overlays that move by themselves, are drawn every frame over a background they
// save and put back, can be deleted while still on screen, and hear which overlays they hit.
//
// Motion. Velocities and accelerations are given in pixels per second and kept per frame in
// thousandths of a pixel, at the frame rate the kernel measured (VANTOR::FramesPerSecond); until
// the rate is known the setters do nothing. A sprite moves when it is drawn, after it is drawn:
// the position drawn in a frame is the one committed in the frame before. A trajectory attached
// (SetTrajectory, MoveTo) sets the position instead while it is active.
//
// Life. Every sprite is registered from its construction and lives in the sprite list, in drawing
// order. A sprite that may have been drawn in the last two frames is ended with DeleteMe, never
// with delete: its background is put back first, and the object is destroyed by the frame cycle.
// DeleteMe of a shown sprite without an image destroys it at once (it has no background to
// restore).
//
// Collisions. RegisterCollision(A, B) makes sprites of type A hear of overlays of type B on their
// own z position; once per frame DoCollisionDetection tells each sprite what it hit, one record
// per type, through OnCollisionWithType and OnCollisionWith.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "vantor/mvlist.h"
#include "vantor/tiled_overlay.h"
#include "vantor/trajectory.h"

// The back-buffer pixels under a sprite, saved before it is drawn and put back after the frame
// was shown. An empty screen rectangle means nothing is saved.
class MvSpriteBuffer : public MvSurface {
 public:
  // A buffer of size pixels, saving nothing yet.
  explicit MvSpriteBuffer(CSize size);

  // Where the saved pixels belong on the back buffer and where they lie in this buffer.
  void SetRects(const RECT& screen, const RECT& local);
  // Copies the back buffer's screen rectangle into the buffer, or the buffer back; false when
  // nothing was copied (nothing saved, or all of it off the screen).
  bool Save();
  bool Restore();
  // Nothing is saved any more.
  void Clear();

  const RECT& ScreenRect() const { return screenRect; }
  const RECT& BufferRect() const { return bufferRect; }
  CSize BufferSize() const { return bufferSize; }

 protected:
  // Blits the source rectangle of source to the destination rectangle of destination, both cut
  // where the destination leaves the screen; false when nothing is saved or all is cut away.
  bool Transfer(const MvSurface& source, const RECT& sourceRect, MvSurface& destination,
                const RECT& destinationRect);

  RECT screenRect{0, 0, 0, 0};
  RECT bufferRect{0, 0, 0, 0};
  CSize bufferSize;
};

class MvSprite : public MvTiledOverlay {
 public:
  // What a sprite hit of one type in one detection pass: the overlapping pixels per quarter of
  // the sprite, summed over every overlay of the type it hit; the type; and the first overlay of
  // the type it hit, when that is a sprite.
  struct COLLISION_INFO : ISECT_INFO {
    MvString type;
    LIST<MvSprite*> sprites;
  };

  // A sprite in the group (the second sort key), registered; with useBuffers false it never
  // saves its background (a game that redraws the scene every frame).
  explicit MvSprite(int group = 1, bool useBuffers = true);
  // Unregisters the sprite (with a warning when it was not registered) unless the frame cycle is
  // ending it; frees its background buffers.
  ~MvSprite() override;

  // --- Images. Each gives the sprite its background buffers, one tile in size. The sheet forms
  // load and cut as MvTiledOverlay::Init does, and refuse what it refuses.
  void Init(const char* file, bool useAlpha, int columns, int rows, int frames);
  void Init(const char* file, const char* maskFile, int columns, int rows, int frames);
  // One blank tile of width x height.
  void Init(unsigned int width, unsigned int height);
  // Shares the other's sheet and grid; keepBuffers keeps buffers the sprite has already.
  void Init(const MvTiledOverlay& source, bool keepBuffers);

  // --- The drawable object.
  // Draws the tile shown, then moves: along the trajectory while it is active (OnTrajectoryEnd in
  // the frame it ends), else by the velocity; then the acceleration changes the velocity.
  void DrawToBack() override;
  using MvTiledOverlay::DrawToBack;
  // Showing a hidden sprite that no longer restores saves the background under it at once.
  void Show() override;
  // A hidden sprite puts its background back in the next two frames.
  void Hide() override;
  bool IsSprite() const override { return true; }

  // --- The lists. A sprite registers once: a second RegisterThis (or an UnregisterThis of an
  // unregistered sprite) only writes a warning to the trace.
  void RegisterThis() override;
  void UnregisterThis() override;
  void SetZPos(int z) override;
  void SetGroup(int g) override;
  void SetType(CString t) override;

  // --- Position. Placing the sprite drops the thousandths of a pixel it had moved.
  void SetScreenPos(int x, int y) override;
  void SetScreenPos(const MvPoint& p) { SetScreenPos(p.x, p.y); }

  // --- Velocity and acceleration, in pixels per second (nothing while the frame rate is unknown).
  void SetXVelocity(int v);
  // Held at 12 pixels per frame either way.
  void SetYVelocity(int v);
  void SetVelocity(int x, int y);
  void SetVelocity(const MvPoint& v) { SetVelocity(v.x, v.y); }
  // The velocity changes by a pixels per second in every frame.
  void SetXAccel(int a);
  void SetYAccel(int a);
  // Adds to the velocity, in thousandths of a pixel per second.
  void AddVelocity(int dx, int dy);
  void AddVelocity(const MvPoint& d) { AddVelocity(d.x, d.y); }
  // The trajectory's velocity while one is active, else the sprite's own.
  int GetXVelocity() const;
  int GetYVelocity() const;
  MvPoint GetVelocity() const { return MvPoint(GetXVelocity(), GetYVelocity()); }
  int VSquared() const;

  // --- Trajectories. The caller keeps an attached trajectory alive; null detaches.
  void SetTrajectory(MvTrajectory* t) { trajectory = t; }
  // Detaches the trajectory where it stands; velocity and acceleration stay.
  void StopMoving() { SetTrajectory(nullptr); }
  // A straight line from where the sprite stands to (x, y) in ms milliseconds.
  void MoveTo(int x, int y, unsigned int ms);
  // The same at speed pixels per second; nothing at speed 0.
  void MoveToV(int x, int y, unsigned int speed);

  // --- Ending. Destroys the sprite now when it has nothing on screen to put back, else hides it
  // and leaves the destruction to the frame cycle, after its last restore.
  void DeleteMe();

  // --- Collisions.
  // Sprites of type hear of overlays of target (both must be non-empty; a pair counts once).
  // Only candidates gathered afterwards count: register pairs before giving out types.
  static void RegisterCollision(CString type, CString target);
  // One detection pass over every sprite; the frame cycle runs it after the restore pass.
  static void DoCollisionDetection();

  // --- Hooks.
  // The attached trajectory has ended (called while drawing).
  virtual void OnTrajectoryEnd() {}
  // The sprite hit other, the first sprite of a type it hit in this pass.
  virtual void OnCollisionWith(MvSprite* /*other*/) {}
  // The sprite hit overlays of type; info is the pass's copy of the record.
  virtual void OnCollisionWithType(CString /*type*/, COLLISION_INFO& /*info*/) {}

 protected:
  // Keeps the collision candidates as overlays register and unregister.
  void OnNotify(MvEvent* source, int code) override;

  bool deletePending = false;
  bool useBuffers;
  int restoreFrames = 0;
  MvTrajectory* trajectory = nullptr;
  LIST<MvOverlay*> collisionCandidates;
  int xVel = 0;
  int yVel = 0;
  int xAccel = 0;
  int yAccel = 0;
  int xPos1000 = 0;
  int yPos1000 = 0;
  MvSpriteBuffer* saveBuffer = nullptr;
  MvSpriteBuffer* spareBuffer = nullptr;
  MvStraightLine moveLine{CPoint(0, 0), CPoint(0, 0), 0};

 private:
  friend struct SpritePasses;
  // Two fresh buffers of one tile (none with the always-redraw switch on, from then on).
  void AllocateBuffers();
  bool HasBuffers() const;
  void SaveBackground();
  void RestoreBackground();
  void SwapBuffers();
  void ForgetBackground();
  void FreeBuffers();
  // Leaves and joins the sprite list again at its sorted place, when in it.
  void Resort();

  // Where each candidate stands in collisionCandidates (numbers rise from head to tail), so that
  // the collision pass finds the candidates a sprite overlaps without walking all of them.
  std::unordered_map<const MvOverlay*, std::uint64_t> candidateOrder;
  std::uint64_t nextCandidate = 0;
};
