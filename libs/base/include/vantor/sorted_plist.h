// N_SORTED_PLIST<T, K, N>: a LIST<T*> kept sorted by N keys of type K, each read by a const member
// function of T, each with a direction of its own (descending when its flag is true). Insertion
// walks from the head and puts the new element in front of the first element it must precede:
// the keys are compared in order and the first unequal one decides; with all keys equal the new
// element goes behind every element with the same keys. Removal takes out the first occurrence.
#pragma once

#include <array>

#include "vantor/mvlist.h"

template <class T, class K, int N>
class N_SORTED_PLIST : public LIST<T*> {
 public:
  struct Key {
    K (T::*read)() const;
    bool descending;
  };

  explicit N_SORTED_PLIST(const std::array<Key, N>& keys) : keys_(keys) {}

  // Inserts element at its sorted place; answers its position.
  POSITION Insert(T* element) {
    for (POSITION pos = this->GetHeadPosition(); pos;) {
      const POSITION at = pos;
      if (Precedes(*element, *this->GetNext(pos))) return this->InsertBefore(at, element);
    }
    return this->AddTail(element);
  }

  // Takes out the first occurrence of element; false when it is not there.
  bool Remove(T* element) {
    const POSITION at = this->Find(element);
    if (!at) return false;
    this->RemoveAt(at);
    return true;
  }

 private:
  // a goes in front of b: the first key on which they differ puts it there.
  bool Precedes(const T& a, const T& b) const {
    for (const Key& key : keys_) {
      const K ka = (a.*key.read)();
      const K kb = (b.*key.read)();
      if (ka == kb) continue;
      return key.descending ? kb < ka : ka < kb;
    }
    return false;
  }

  std::array<Key, N> keys_;
};
