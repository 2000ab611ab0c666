// Collision detection: the registry of type pairs, the candidates each sprite keeps as overlays
// register and unregister, and the pass that finds every hit before it tells the first sprite.
#include <algorithm>
#include <utility>
#include <vector>

#include "sprite_passes.h"
#include "vantor/sprite.h"
#include "vantor/overlay_scene.h"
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

// An overlay the pass may test against, with its screen rectangle taken once per pass.
struct Target {
  MvOverlay* overlay;
  MvRect rect;
};

// Every registered, initialised overlay with a type (an overlay without one is nobody's candidate)
// and a non-empty screen rectangle. Most are about as wide
// as the sprites and are kept sorted by left edge, so that a sprite's hits among them lie between
// its left edge less the widest of them and its right edge; the few much wider ones (backgrounds,
// panels) are tried by every sprite.
struct Targets {
  std::vector<Target> narrowByLeft;
  long long widestNarrow = 0;
  std::vector<Target> wide;
};

long long Width(const MvRect& r) { return static_cast<long long>(r.right) - r.left; }

Targets CollectTargets() {
  const std::vector<MvOverlay*>& overlays = VANTOR::Overlays().InOrder();
  std::vector<Target> all;
  all.reserve(overlays.size());
  for (MvOverlay* o : overlays) {
    if (!o->IsInitialized() || o->GetType().IsEmpty()) continue;
    const MvRect r = o->ScreenRect();
    if (r.left >= r.right || r.top >= r.bottom) continue;  // overlaps nothing
    all.push_back(Target{o, r});
  }
  Targets targets;
  if (all.empty()) return targets;
  targets.narrowByLeft.reserve(all.size());
  std::vector<long long> widths;
  widths.reserve(all.size());
  for (const Target& t : all) widths.push_back(Width(t.rect));
  std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
  const long long wideFrom = 4 * widths[widths.size() / 2] + 1;
  for (const Target& t : all) {
    if (Width(t.rect) >= wideFrom) {
      targets.wide.push_back(t);
    } else {
      targets.narrowByLeft.push_back(t);
      targets.widestNarrow = std::max(targets.widestNarrow, Width(t.rect));
    }
  }
  std::sort(targets.narrowByLeft.begin(), targets.narrowByLeft.end(),
            [](const Target& a, const Target& b) { return a.rect.left < b.rect.left; });
  return targets;
}

bool Overlap(const MvRect& r, const MvRect& mine) {
  return r.left < mine.right && r.right > mine.left && r.top < mine.bottom && r.bottom > mine.top;
}

// Candidates by their place in a sprite's candidate list.
using Found = std::vector<std::pair<std::uint64_t, MvOverlay*>>;

// The candidates of s whose rectangles overlap its own, in the order of its candidate list, into
// found (the pass's own, so that a sprite near nothing costs no allocation).
void OverlappingCandidates(MvSprite& s, const MvRect& mine, const Targets& targets, Found& found) {
  found.clear();
  const auto& order = SpritePasses::CandidateOrder(s);
  auto consider = [&](const Target& t) {
    if (!Overlap(t.rect, mine)) return;
    if (const auto at = order.find(t.overlay); at != order.end()) found.emplace_back(at->second, t.overlay);
  };
  const long long from = static_cast<long long>(mine.left) - targets.widestNarrow;
  const auto& narrow = targets.narrowByLeft;
  auto t = std::upper_bound(narrow.begin(), narrow.end(), from,
                            [](long long x, const Target& target) { return x < target.rect.left; });
  for (; t != narrow.end() && t->rect.left < mine.right; ++t) consider(*t);
  for (const Target& w : targets.wide) consider(w);
  std::sort(found.begin(), found.end());
}

// What sprite s hits this pass, one record per type in the order each type was first hit.
std::vector<Info> CollectCollisions(MvSprite& s, const Targets& targets, Found& found) {
  std::vector<Info> result;
  const MvRect mine = s.ScreenRect();
  if (mine.left >= mine.right || mine.top >= mine.bottom) return result;
  OverlappingCandidates(s, mine, targets, found);
  if (found.empty() || s.GetType().IsEmpty()) return result;
  for (const auto& [place, o] : found) {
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

const std::unordered_map<const MvOverlay*, std::uint64_t>& SpritePasses::CandidateOrder(MvSprite& s) {
  auto& order = s.candidateOrder;
  if (order.size() != static_cast<std::size_t>(s.collisionCandidates.GetCount())) {
    order.clear();
    for (POSITION pos = s.collisionCandidates.GetHeadPosition(); pos;) {
      order.emplace(s.collisionCandidates.GetNext(pos), s.nextCandidate++);  // a twice-listed one counts once
    }
  }
  return order;
}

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
    candidateOrder.erase(other);
    return;
  }
  const LIST<MvString>* targets = FindCollisionTypes(GetType());
  if (!targets || other->GetZPos() != GetZPos()) return;
  const MvString otherType = other->GetType();
  for (POSITION pos = targets->GetHeadPosition(); pos;) {
    if (otherType.equi(targets->GetNext(pos))) {
      collisionCandidates.AddTail(other);
      candidateOrder[other] = nextCandidate++;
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
  const Targets targets = CollectTargets();
  Found found;
  for (MvSprite* s : order) {
    if (!s->IsInitialized() || !s->IsVisible() || SpritePasses::Candidates(*s).IsEmpty()) continue;
    std::vector<Info> infos = CollectCollisions(*s, targets, found);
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
