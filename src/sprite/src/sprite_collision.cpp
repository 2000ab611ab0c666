// Collision detection: the registry of type pairs, the candidates each sprite keeps as overlays
// register and unregister, and the pass that finds every hit before it tells the first sprite.
#include <vector>

#include "sprite_passes.h"
#include "vantor/sprite.h"
#include "vantor/sprite_scene.h"

namespace {

// Sprites of type collide with overlays of each of targets, in the order of registration.
struct STR_STRLIST {
  MvString type;
  LIST<MvString> targets;
};

// Grows for the life of the library.
std::vector<STR_STRLIST>& Registry() {
  static auto* const registry = new std::vector<STR_STRLIST>;
  return *registry;
}

bool ContainsExactly(const LIST<MvString>& list, const CString& text) {
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    if (list.GetNext(pos) == text) return true;
  }
  return false;
}

// The types that sprites of type collide with (the type matched exactly); null: none.
const LIST<MvString>* FindCollisionTypes(const CString& type) {
  for (const STR_STRLIST& entry : Registry()) {
    if (entry.type == type) return &entry.targets;
  }
  return nullptr;
}

using Info = MvSprite::COLLISION_INFO;

// What sprite s hits this pass, one record per type in the order each type was first hit.
std::vector<Info> CollectCollisions(MvSprite& s) {
  std::vector<Info> result;
  if (s.GetType().IsEmpty()) return result;
  const LIST<MvOverlay*>& candidates = SpritePasses::Candidates(s);
  // Rectangles first: most candidates are nowhere near, and the pixel test starts with the same
  // comparison only after a record has been made for it.
  const MvRect mine = s.ScreenRect();
  for (POSITION pos = candidates.GetHeadPosition(); pos;) {
    MvOverlay* o = candidates.GetNext(pos);
    if (!o->IsInitialized()) continue;
    CRect overlap;
    if (!overlap.IntersectRect(mine, o->ScreenRect())) continue;
    Info info;
    if (!s.Intersects(o, &info)) continue;
    const MvString type = o->GetType();
    Info* same = nullptr;
    for (Info& r : result) {
      if (r.type.equi(type)) {
        same = &r;
        break;
      }
    }
    if (same) {
      same->upperLeft += info.upperLeft;
      same->upperRight += info.upperRight;
      same->lowerLeft += info.lowerLeft;
      same->lowerRight += info.lowerRight;
      continue;
    }
    info.type = type;
    if (o->IsSprite()) {
      if (auto* sprite = dynamic_cast<MvSprite*>(o)) info.sprites.AddTail(sprite);
    }
    result.push_back(info);
  }
  return result;
}

}  // namespace

void MvSprite::RegisterCollision(CString type, CString target) {
  if (type.IsEmpty() || target.IsEmpty()) return;
  for (STR_STRLIST& entry : Registry()) {
    if (!entry.type.equi(type)) continue;
    if (!ContainsExactly(entry.targets, target)) entry.targets.AddTail(MvString(target));
    return;
  }
  STR_STRLIST entry;
  entry.type = type;
  entry.targets.AddTail(MvString(target));
  Registry().push_back(entry);
}

void MvSprite::OnNotify(MvEvent* source, int code) {
  MvTiledOverlay::OnNotify(source, code);
  const bool registered = code == RegisteredMessage();
  if (!registered && code != UnregisteredMessage()) return;
  auto* other = dynamic_cast<MvOverlay*>(source);
  if (!other) return;
  if (!registered) {
    for (POSITION pos = collisionCandidates.GetHeadPosition(); pos;) {
      const POSITION at = pos;
      if (collisionCandidates.GetNext(pos) == other) collisionCandidates.RemoveAt(at);
    }
    return;
  }
  const LIST<MvString>* targets = FindCollisionTypes(GetType());
  if (!targets || other->GetZPos() != GetZPos()) return;
  const MvString otherType = other->GetType();
  for (POSITION pos = targets->GetHeadPosition(); pos;) {
    if (otherType.equi(targets->GetNext(pos))) {
      collisionCandidates.AddTail(other);
      return;
    }
  }
}

// Every hit is found before the first hook runs, so what hooks do (move, hide, DeleteMe) changes
// nothing reported in this pass; DeleteMe of a sprite that took part is left to a later frame.
void MvSprite::DoCollisionDetection() {
  struct Collision {
    MvSprite* sprite;
    std::vector<Info> infos;
  };
  std::vector<Collision> collisions;
  const std::vector<MvSprite*>& order = VANTOR::Sprites().InOrder();
  for (MvSprite* s : order) {
    if (!s->IsInitialized() || !s->IsVisible() || SpritePasses::Candidates(*s).IsEmpty()) continue;
    std::vector<Info> infos = CollectCollisions(*s);
    if (!infos.empty()) collisions.push_back(Collision{s, std::move(infos)});
  }
  for (const Collision& c : collisions) {
    for (const Info& r : c.infos) {
      Info copy = r;  // the hook's own: what it changes is not seen
      c.sprite->OnCollisionWithType(copy.type, copy);
      for (POSITION pos = r.sprites.GetHeadPosition(); pos;) c.sprite->OnCollisionWith(r.sprites.GetNext(pos));
    }
  }
}
