// CList: a doubly linked list addressed by POSITION, an opaque handle of one element. A position
// stays valid until its own element is removed, whatever else is added or removed, so a walk may
// remove the element it has just passed. Null positions mean "none"; using one where an element
// is required throws std::invalid_argument, taking from an empty list std::out_of_range.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <utility>

struct VtListPosition_;
using POSITION = VtListPosition_*;

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList {
  struct Node {
    Node* next;
    Node* prev;
    TYPE value;
  };

 public:
  // blockSize is the growth step the caller asks for; nodes come from the heap one by one, so it
  // is kept for GetBlockSize only.
  explicit CList(int blockSize = 10) : blockSize_(blockSize > 0 ? blockSize : 10) {}
  CList(std::initializer_list<TYPE> values) : CList() {
    for (const TYPE& v : values) AddTail(v);
  }
  CList(const CList& other) : blockSize_(other.blockSize_) { AddTail(&other); }
  CList(CList&& other) noexcept
      : head_(std::exchange(other.head_, nullptr)),
        tail_(std::exchange(other.tail_, nullptr)),
        count_(std::exchange(other.count_, 0)),
        blockSize_(other.blockSize_) {}
  CList& operator=(const CList& other) {
    if (this != &other) {
      RemoveAll();
      AddTail(&other);
    }
    return *this;
  }
  CList& operator=(CList&& other) noexcept {
    if (this != &other) {
      RemoveAll();
      head_ = std::exchange(other.head_, nullptr);
      tail_ = std::exchange(other.tail_, nullptr);
      count_ = std::exchange(other.count_, 0);
    }
    return *this;
  }
  ~CList() { RemoveAll(); }

  // Size.
  int GetCount() const { return count_; }
  int GetSize() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  int GetBlockSize() const { return blockSize_; }

  // Ends.
  TYPE& GetHead() { return NonEmpty(head_)->value; }
  const TYPE& GetHead() const { return NonEmpty(head_)->value; }
  TYPE& GetTail() { return NonEmpty(tail_)->value; }
  const TYPE& GetTail() const { return NonEmpty(tail_)->value; }
  POSITION GetHeadPosition() const { return Pos(head_); }
  POSITION GetTailPosition() const { return Pos(tail_); }

  // Adding; each returns the new element's position.
  POSITION AddHead(ARG_TYPE value) { return InsertBefore(GetHeadPosition(), value); }
  POSITION AddTail(ARG_TYPE value) { return InsertAfter(GetTailPosition(), value); }
  // Appends (prepends) copies of every element of another list; adding a list to itself works.
  void AddTail(const CList* other) {
    if (!other) return;
    int n = other->count_;
    for (Node* node = other->head_; n-- > 0; node = node->next) AddTail(node->value);
  }
  void AddHead(const CList* other) {
    if (!other) return;
    int n = other->count_;
    for (Node* node = other->tail_; n-- > 0; node = node->prev) AddHead(node->value);
  }
  // A null position inserts at the head (InsertBefore) or the tail (InsertAfter).
  POSITION InsertBefore(POSITION pos, ARG_TYPE value) {
    Node* at = pos ? Get(pos) : head_;
    Node* node = new Node{nullptr, nullptr, TYPE(value)};
    Link(node, at ? at->prev : tail_, at);
    return Pos(node);
  }
  POSITION InsertAfter(POSITION pos, ARG_TYPE value) {
    Node* at = pos ? Get(pos) : tail_;
    Node* node = new Node{nullptr, nullptr, TYPE(value)};
    Link(node, at, at ? at->next : head_);
    return Pos(node);
  }

  // Removing.
  TYPE RemoveHead() {
    Node* node = NonEmpty(head_);
    TYPE value = std::move(node->value);
    Unlink(node);
    return value;
  }
  TYPE RemoveTail() {
    Node* node = NonEmpty(tail_);
    TYPE value = std::move(node->value);
    Unlink(node);
    return value;
  }
  void RemoveAt(POSITION pos) { Unlink(Required(pos)); }
  void RemoveAll() {
    Node* node = head_;
    while (node) {
      Node* next = node->next;
      delete node;
      node = next;
    }
    head_ = tail_ = nullptr;
    count_ = 0;
  }

  // Walking: GetNext returns the element at pos and moves pos to the next one (null after the
  // tail); GetPrev the same backwards.
  TYPE& GetNext(POSITION& pos) {
    Node* node = Required(pos);
    pos = Pos(node->next);
    return node->value;
  }
  const TYPE& GetNext(POSITION& pos) const {
    Node* node = Required(pos);
    pos = Pos(node->next);
    return node->value;
  }
  TYPE& GetPrev(POSITION& pos) {
    Node* node = Required(pos);
    pos = Pos(node->prev);
    return node->value;
  }
  const TYPE& GetPrev(POSITION& pos) const {
    Node* node = Required(pos);
    pos = Pos(node->prev);
    return node->value;
  }
  TYPE& GetAt(POSITION pos) { return Required(pos)->value; }
  const TYPE& GetAt(POSITION pos) const { return Required(pos)->value; }
  void SetAt(POSITION pos, ARG_TYPE value) { Required(pos)->value = value; }

  // Searching: the first element equal to value after startAfter (from the head when null);
  // FindIndex: the position of the index-th element; null when there is none.
  POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const {
    Node* node = startAfter ? Required(startAfter)->next : head_;
    for (; node; node = node->next) {
      if (node->value == value) return Pos(node);
    }
    return nullptr;
  }
  POSITION FindIndex(int index) const {
    if (index < 0 || index >= count_) return nullptr;
    Node* node = head_;
    while (index-- > 0) node = node->next;
    return Pos(node);
  }

  // Range-for over the values, head to tail.
  template <class V, class N>
  class Iter {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = TYPE;
    using difference_type = std::ptrdiff_t;
    using pointer = V*;
    using reference = V&;
    explicit Iter(N* node = nullptr) : node_(node) {}
    V& operator*() const { return node_->value; }
    V* operator->() const { return &node_->value; }
    Iter& operator++() {
      node_ = node_->next;
      return *this;
    }
    Iter operator++(int) {
      Iter old = *this;
      node_ = node_->next;
      return old;
    }
    bool operator==(const Iter& other) const { return node_ == other.node_; }
    bool operator!=(const Iter& other) const { return node_ != other.node_; }

   private:
    N* node_;
  };
  using iterator = Iter<TYPE, Node>;
  using const_iterator = Iter<const TYPE, const Node>;
  iterator begin() { return iterator(head_); }
  iterator end() { return iterator(); }
  const_iterator begin() const { return const_iterator(head_); }
  const_iterator end() const { return const_iterator(); }

 private:
  static POSITION Pos(Node* node) { return reinterpret_cast<POSITION>(node); }
  static Node* Get(POSITION pos) { return reinterpret_cast<Node*>(pos); }
  static Node* Required(POSITION pos) {
    if (!pos) throw std::invalid_argument("CList: null POSITION");
    return Get(pos);
  }
  static Node* NonEmpty(Node* end) {
    if (!end) throw std::out_of_range("CList: the list is empty");
    return end;
  }
  // Puts node between before and after (either may be null at the ends).
  void Link(Node* node, Node* before, Node* after) {
    node->prev = before;
    node->next = after;
    (before ? before->next : head_) = node;
    (after ? after->prev : tail_) = node;
    ++count_;
  }
  void Unlink(Node* node) {
    (node->prev ? node->prev->next : head_) = node->next;
    (node->next ? node->next->prev : tail_) = node->prev;
    --count_;
    delete node;
  }

  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  int count_ = 0;
  int blockSize_ = 10;
};
