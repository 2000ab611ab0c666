// Trajectories: paths a sprite follows. A trajectory is worked out from the time elapsed since it
// began (by GetTickCount, so the virtual clock drives it in tests), never from a count of frames,
// so that a move takes its duration at any frame rate and ends exactly at its target.
//
// The follower asks IsActive, then CurrentPosition, then IsActive again: a path stays active until
// CurrentPosition has handed out its end point, so the last point a follower is given is the
// target itself.
#pragma once

#include "vantor/base.h"

class MvTrajectory {
 public:
  virtual ~MvTrajectory() = default;
  // The path still moves: begun, and its end point not yet handed out.
  virtual bool IsActive() { return active_; }
  // Starts the path as if elapsedMs milliseconds of it had passed already (0: from its start).
  virtual void Begin(unsigned long elapsedMs);
  // Stops the path where it is: it is no longer active.
  virtual void End() { active_ = false; }
  // The point of the path now, in world pixels; at or past its end, the end point (and the path
  // is over).
  virtual CPoint CurrentPosition() = 0;
  // The velocity now, in pixels per second; (0, 0) once the path is over.
  virtual CPoint CurrentVelocity() = 0;

 protected:
  // Milliseconds since the path began (the tick count wraps; so does this difference, correctly).
  unsigned long Elapsed() const;

 private:
  bool active_ = false;
  DWORD start_ = 0;
};

// A straight line from one point to another, travelled at an even speed in duration
// milliseconds. A duration of 0 hands out the target at once.
class MvStraightLine : public MvTrajectory {
 public:
  MvStraightLine(const CPoint& from, const CPoint& to, unsigned long duration);
  // A new line; a line that was begun must be begun again.
  void SetParams(const CPoint& from, const CPoint& to, unsigned long duration);

  CPoint CurrentPosition() override;
  CPoint CurrentVelocity() override;

 private:
  CPoint from_;
  CPoint to_;
  unsigned long duration_;
};
