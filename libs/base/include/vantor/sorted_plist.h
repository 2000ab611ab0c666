// N_SORTED_PLIST<T, K, N>: a LIST<T*> kept sorted by N keys of type K, each read by a const member
// function of T, each with a direction of its own (descending when its flag is true). Insertion
// walks from the head and puts the new element in front of the first element it must precede:
// the keys are compared in order and the first unequal one decides; with all keys equal the new
// element goes behind every element with the same keys. Removal takes out the first occurrence.
// The list also keeps its elements in one array (InOrder), for passes that walk it every frame;
// change it through Insert and Remove only, which keep both in step.
#pragma once

#include <algorithm>
#include <array>
#include <vector>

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
    std::size_t index = 0;
    for (POSITION pos = this->GetHeadPosition(); pos; ++index) {
      const POSITION at = pos;
      if (Precedes(*element, *this->GetNext(pos))) {
        order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(index), element);
        return this->InsertBefore(at, element);
      }
    }
    order_.push_back(element);
    return this->AddTail(element);
  }

  // Takes out the first occurrence of element; false when it is not there.
  bool Remove(T* element) {
    const POSITION at = this->Find(element);
    if (!at) return false;
    this->RemoveAt(at);
    order_.erase(std::find(order_.begin(), order_.end(), element));  // there, as the list has it
    return true;
  }

  // The elements in list order, in one array.
  const std::vector<T*>& InOrder() const { return order_; }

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
  std::vector<T*> order_;
};
