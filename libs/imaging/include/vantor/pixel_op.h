// Pixel operations: transforms and lighting effects that a rendering backend applies pixel by pixel
// while it blits. PIXEL_OP<T> is one operation over a rectangle (its MvRect base, the "bounds");
// PIXEL_OP_LIST<T> is an operation made of a list of operations, so that a list can stand wherever
// one operation can. Header-only: the kernel, the imaging library and the backends all include it.
//
// The per-pixel call, made by the backend for each destination pixel (x, y) inside the operation's
// region after it Update()d the operation:
//   bool Apply(int x, int y, T& value, std::uint32_t* result, std::uint32_t colour)
// Transform (T = CPoint): value comes in as (x, y) and is set to the destination-space point whose
//   source pixel is shown at (x, y); *result = 0; true when the pixel was moved.
// Lighting effect (T = int): colour is the blitted pixel as 0x00BBGGRR; the lit colour (0x00BBGGRR)
//   goes to *result and the light level in percent (100 = unchanged) to value; true when changed.
//
// An operation knows the lists that hold it, apart from who observes it, so that its destruction
// takes it out of every one of them: no list ever holds an operation that is gone.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "vantor/base.h"

template <class T>
class PIXEL_OP_LIST;

template <class T>
class PIXEL_OP : public MvRect, public MvEvent {
 public:
  MvRegion region;     // the rectangles the operation covers (valid after Update)
  MvRegion uncovered;  // lists only: the parts of the bounds no element covers
  bool changed = true;  // bounds or elements changed since the last Update (never updated yet)
  bool translateOnce = false;
  bool translated = false;  // moved since translate-once mode was last switched

  PIXEL_OP() = default;
  explicit PIXEL_OP(const RECT& area) : MvRect(area) {}
  // OnNotify (slot 0) and the destructor (slot 1) come from MvEvent; the order below is part of
  // the layout the backend modules are built against.
  ~PIXEL_OP() override {
    while (!holders_.empty()) holders_.back()->Forget(this);
  }

  virtual void Update() {
    region = MvRegion(Bounds().Subtract(MvRect()));
    changed = false;
  }

  virtual void SetTranslateOnce(bool on) {
    translated = false;
    translateOnce = on;
  }

  virtual void Translate(int dx, int dy, bool quiet) {
    if (dx == 0 && dy == 0) return;
    // An operation shared by several lists moves once per translate-once bracket.
    if (translateOnce && translated) return;
    OffsetRect(dx, dy);
    translated = true;
    changed = true;
    if (!quiet) Broadcast(0);
  }

  virtual bool Apply(int /*x*/, int /*y*/, T& /*value*/, std::uint32_t* result, std::uint32_t /*colour*/) {
    if (result) *result = 0;
    return false;
  }

  MvRect& Bounds() { return *this; }
  const MvRect& Bounds() const { return *this; }

 private:
  friend class PIXEL_OP_LIST<T>;
  std::vector<PIXEL_OP_LIST<T>*> holders_;  // the lists that hold this operation, each once
};

template <class T>
class PIXEL_OP_LIST : public virtual PIXEL_OP<T> {
 public:
  static constexpr std::uint32_t kGrowth = 20;

  std::uint32_t count = 0;
  std::uint32_t capacity = 0;
  bool disjoint = true;  // no element rectangle overlaps another (valid after Update)
  PIXEL_OP<T>** ops = nullptr;  // the array is the list's; the elements are not

  PIXEL_OP_LIST() = default;
  PIXEL_OP_LIST(const PIXEL_OP_LIST&) = delete;
  PIXEL_OP_LIST& operator=(const PIXEL_OP_LIST&) = delete;
  ~PIXEL_OP_LIST() override {
    for (std::uint32_t i = 0; i < count; ++i) Unhold(ops[i]);
    delete[] ops;
  }

  void OnNotify(MvEvent* /*source*/, int code) override {
    this->changed = true;
    this->Broadcast(code);
  }

  void Update() override {
    if (!this->changed) return;
    MvRect& bounds = this->Bounds();
    if (count == 0) {
      bounds.SetRect(0, 0, 0, 0);
      this->region.RemoveAll();
      this->uncovered.RemoveAll();
      this->changed = false;
      return;
    }
    // The starting bounds assume element rectangles within +-10000 pixels.
    bounds.SetRect(10000, 10000, -10000, -10000);
    for (std::uint32_t i = 0; i < count; ++i) {
      ops[i]->Update();
      const MvRect& b = ops[i]->Bounds();
      if (b.left < bounds.left) bounds.left = b.left;
      if (b.top < bounds.top) bounds.top = b.top;
      if (b.right > bounds.right) bounds.right = b.right;
      if (b.bottom > bounds.bottom) bounds.bottom = b.bottom;
    }
    this->region.RemoveAll();
    this->uncovered.RemoveAll();
    this->uncovered.AddTail(bounds);
    disjoint = true;
    for (std::uint32_t i = 0; i < count; ++i) {
      const MvRegion& part = ops[i]->region;
      for (POSITION pos = part.GetHeadPosition(); pos;) {
        const MvRect& r = part.GetNext(pos);
        this->uncovered = this->uncovered - r;
        if (this->region.Intersects(r)) disjoint = false;
        this->region.AddTail(r);
      }
    }
    this->changed = false;
  }

  void SetTranslateOnce(bool on) override {
    PIXEL_OP<T>::SetTranslateOnce(on);
    for (std::uint32_t i = 0; i < count; ++i) ops[i]->SetTranslateOnce(on);
  }

  void Translate(int dx, int dy, bool quiet) override {
    this->changed = true;
    if (count == 0) return;
    PIXEL_OP<T>::Translate(dx, dy, false);
    for (std::uint32_t i = 0; i < count; ++i) ops[i]->Translate(dx, dy, true);
    if (!quiet) this->Broadcast(0);
  }

  // A list acts on a pixel through the one element that holds it, and not at all while it is
  // stale or while two of its elements overlap.
  bool Apply(int x, int y, T& value, std::uint32_t* result, std::uint32_t colour) override {
    if (this->changed || !disjoint || count == 0) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
      if (ops[i]->Apply(x, y, value, result, colour)) return true;
    }
    return false;
  }

  // A null operation is never an element: adding or putting one in does nothing.
  void AddFront(PIXEL_OP<T>* op) {
    if (!op) return;
    GrowIfFull();
    std::memmove(ops + 1, ops, count * sizeof(*ops));
    ops[0] = op;
    Added(op);
  }

  void AddBack(PIXEL_OP<T>* op) {
    if (!op) return;
    GrowIfFull();
    ops[count] = op;
    Added(op);
  }

  // Notifies also when op is not an element: the caller asked for a change either way.
  void Remove(PIXEL_OP<T>* op) {
    if (op) op->Notify(this, false);
    const std::uint32_t at = IndexOf(op);
    if (at < count) {
      std::memmove(ops + at, ops + at + 1, (count - at - 1) * sizeof(*ops));
      --count;
      if (!Contains(op)) Unhold(op);
    }
    Changed();
  }

  void Replace(PIXEL_OP<T>* old, PIXEL_OP<T>* op) {
    if (!op) return;
    if (old) old->Notify(this, false);
    const std::uint32_t at = IndexOf(old);
    if (at < count) {
      ops[at] = op;
      Hold(op);
      if (!Contains(old)) Unhold(old);
    }
    op->Notify(this, true);
    Changed();
  }

  bool Contains(PIXEL_OP<T>* op) const { return IndexOf(op) < count; }

 private:
  void GrowIfFull() {
    if (count < capacity) return;
    PIXEL_OP<T>** grown = new PIXEL_OP<T>*[capacity + kGrowth];
    if (count) std::memcpy(grown, ops, count * sizeof(*ops));
    delete[] ops;
    ops = grown;
    capacity += kGrowth;
  }

  void Added(PIXEL_OP<T>* op) {
    ++count;
    Hold(op);
    op->Notify(this, true);
    Changed();
  }

  // The element knows this list holds it (once, however often it is an element).
  void Hold(PIXEL_OP<T>* op) {
    std::vector<PIXEL_OP_LIST*>& holders = op->holders_;
    if (std::find(holders.begin(), holders.end(), this) == holders.end()) holders.push_back(this);
  }

  void Unhold(PIXEL_OP<T>* op) { std::erase(op->holders_, this); }

  // An element is being destroyed: every place it holds goes, and the list's users hear of it as
  // of a Remove. (Its links as an observed object go with its MvEvent part.)
  friend class PIXEL_OP<T>;
  void Forget(PIXEL_OP<T>* going) {
    Unhold(going);
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
      if (ops[i] != going) ops[kept++] = ops[i];
    }
    count = kept;
    Changed();
  }

  void Changed() {
    this->changed = true;
    this->Broadcast(0);
  }

  std::uint32_t IndexOf(const PIXEL_OP<T>* op) const {
    for (std::uint32_t i = 0; i < count; ++i) {
      if (ops[i] == op) return i;
    }
    return count;
  }
};

// The imaging library's two kinds of operation and their lists. A list is also an operation of its
// kind; the virtual base keeps one PIXEL_OP in it.
class MvTransform : public virtual PIXEL_OP<CPoint> {
 public:
  MvTransform() = default;
  explicit MvTransform(const RECT& area) : PIXEL_OP<CPoint>(area) {}
};

class MvLightingEffect : public virtual PIXEL_OP<int> {
 public:
  MvLightingEffect() = default;
  explicit MvLightingEffect(const RECT& area) : PIXEL_OP<int>(area) {}
};

class MvTransformList : public MvTransform, public PIXEL_OP_LIST<CPoint> {};

class MvLightingEffectList : public MvLightingEffect, public PIXEL_OP_LIST<int> {};
