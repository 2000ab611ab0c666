// What the surfaces need from the kernel above them: backend surfaces to hold their pixels, and
// which surfaces are the display's own. The kernel implements it and sets it when its state is
// made; until then no surface gets a backend surface.
#pragma once

#include "vantor/win32.h"

class ISURFACE;
class PISURFACE;

namespace VANTOR {

class SurfaceHost {
 public:
  virtual ~SurfaceHost() = default;
  // A new backend surface from the current engine; null without an engine or when it has none to give.
  virtual ISURFACE* NewBackendSurface() = 0;
  // The record belongs to one of the display's surfaces (primary surface, back buffer, window
  // surface), which only the display environment rebuilds.
  virtual bool IsDisplaySurface(const PISURFACE& record) = 0;
  // The display itself is lost (a minimised full-screen game): no surface can be rebuilt now.
  virtual bool DisplayLost() = 0;
  // Pixels of the record's surface inside area (surface coordinates, not cut to the surface) were
  // drawn: the redraw view notes those of the back buffer.
  virtual void Drew(const PISURFACE& record, const RECT& area) = 0;
};

void SetSurfaceHost(SurfaceHost* host);

}  // namespace VANTOR
