// The kernel-wide list of every MvSurface handle, in construction order, and the four passes over
// it that follow a loss of surfaces. Internal to the kernel.
#pragma once

#include "vantor/base.h"

class MvSurface;

namespace VANTOR {

// Every handle that exists, in construction order; null while there is none.
const LIST<MvSurface*>* SurfaceList();

// Discard every backend surface (before a display environment is built).
void DiscardAllSurfaces();
// Release and forget every backend surface; the records stay (before a module is unloaded and at
// shut-down).
void ReleaseAllSurfaces();
// Restore and reload every lost, shown surface whose memory comes back, then OnRestore(false) on
// each; true when at least one was restored.
bool RestoreLostSurfaces();
// Recreate every defined, shown, lost surface, then OnRestore(true) on each (after a switch between
// windowed and full-screen).
void RecreateLostSurfaces();

}  // namespace VANTOR
