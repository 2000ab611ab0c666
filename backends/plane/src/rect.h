// Rectangle helpers for clipping: right and bottom edges are exclusive, as everywhere in the engine.
#pragma once

#include <algorithm>

#include "vantor/win32.h"

namespace plane {

inline RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

inline bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
inline bool Inverted(const RECT& r) { return r.right < r.left || r.bottom < r.top; }

}  // namespace plane
