// How handles join and leave the surface list (surface_list.cpp), for MvSurface alone.
#pragma once

class MvSurface;

namespace VANTOR {
void AddToSurfaceList(MvSurface* surface);
void RemoveFromSurfaceList(MvSurface* surface);
bool InSurfaceList(const MvSurface* surface);
}  // namespace VANTOR
