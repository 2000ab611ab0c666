// LIST<T>: the engine's list, a CList that grows in blocks of 10 and copies by value (a copy
// holds copies of the elements, in order).
#pragma once

#include "vantor/clist.h"

template <class T>
class LIST : public CList<T, const T&> {
 public:
  static constexpr int kGrowthBlock = 10;

  LIST() : CList<T, const T&>(kGrowthBlock) {}
};
