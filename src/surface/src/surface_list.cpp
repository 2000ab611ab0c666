// The surface list and the passes over it. The OnRestore calls come after each walk, from a list of
// their own, so an owner may create or destroy surfaces from its OnRestore.
#include "vantor/surface_list.h"

#include <vector>

#include "surface_list_entries.h"
#include "vantor/surface.h"

namespace VANTOR {

namespace {

LIST<MvSurface*>* gSurfaces = nullptr;  // made with the first handle, deleted with the last

template <class Visit>
void ForEachSurface(Visit visit) {
  if (!gSurfaces) return;
  for (POSITION pos = gSurfaces->GetHeadPosition(); pos;) visit(gSurfaces->GetNext(pos));
}

// OnRestore on every handle whose pixels were rebuilt, in list order: the handles the walk rebuilt
// and every other handle sharing their backend surface, whose owners must draw again as well.
void NotifyRestored(const std::vector<MvSurface*>& rebuilt, bool modeSwitch) {
  std::vector<const PISURFACE*> records;
  for (const MvSurface* surface : rebuilt) records.push_back(&surface->Record());
  std::vector<MvSurface*> told;
  ForEachSurface([&](MvSurface* s) {
    for (const PISURFACE* record : records) {
      if (&s->Record() == record) {
        told.push_back(s);
        return;
      }
    }
  });
  for (MvSurface* surface : told) {
    if (InSurfaceList(surface)) surface->OnRestore(modeSwitch);  // an earlier OnRestore may have ended it
  }
}

}  // namespace

void AddToSurfaceList(MvSurface* surface) {
  if (!gSurfaces) gSurfaces = new LIST<MvSurface*>;
  gSurfaces->AddTail(surface);
}

void RemoveFromSurfaceList(MvSurface* surface) {
  if (!gSurfaces) return;
  if (POSITION pos = gSurfaces->Find(surface)) gSurfaces->RemoveAt(pos);
  if (gSurfaces->IsEmpty()) {
    delete gSurfaces;
    gSurfaces = nullptr;
  }
}

bool InSurfaceList(const MvSurface* surface) {
  return gSurfaces && gSurfaces->Find(const_cast<MvSurface*>(surface)) != nullptr;
}

const LIST<MvSurface*>* SurfaceList() { return gSurfaces; }

void DiscardAllSurfaces() {
  ForEachSurface([](MvSurface* s) {
    if (ISURFACE* backend = s->Backend()) backend->Discard();
  });
}

void ReleaseAllSurfaces() {
  ForEachSurface([](MvSurface* s) { s->ForgetBackend(); });
}

bool RestoreLostSurfaces() {
  std::vector<MvSurface*> restored;
  ForEachSurface([&](MvSurface* s) {
    ISURFACE* backend = s->Backend();
    if (!backend || s->Hidden() || !backend->IsLost() || !backend->Restore()) return;
    s->ReloadContents();
    restored.push_back(s);
  });
  NotifyRestored(restored, false);
  return !restored.empty();
}

void RecreateLostSurfaces() {
  std::vector<MvSurface*> recreated;
  ForEachSurface([&](MvSurface* s) {
    if (!s->Defined() || s->Hidden() || !s->IsLost()) return;
    s->Recreate();
    recreated.push_back(s);
  });
  NotifyRestored(recreated, true);
}

}  // namespace VANTOR
