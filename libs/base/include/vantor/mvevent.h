// MvEvent: the observer mechanism. Any object that derives from MvEvent can be a source, an
// observer, or both. A source keeps its observers and each observer keeps the sources it listens
// to, so that whichever of the two dies first unhooks itself from the other.
#pragma once

#include <vector>

class MvEvent {
 public:
  // OnNotify must stay the first virtual function: code that derives from MvEvent relies on it
  // being the first slot of the table.
  virtual void OnNotify(MvEvent* source, int code);
  virtual ~MvEvent();

  MvEvent() = default;
  // Links belong to an object's identity: a copy starts with no observers and observes nothing,
  // and assignment leaves both objects' links as they were.
  MvEvent(const MvEvent&) {}
  MvEvent& operator=(const MvEvent&) { return *this; }

  // Adds (add true) or removes an observer. Adding one that is already there keeps one entry;
  // removing one that is not there, or a null observer, does nothing.
  void Notify(MvEvent* observer, bool add);

  // Calls OnNotify(this, code) on every observer, in the order they were added. An observer may
  // add or remove observers (itself included), delete itself, or delete this source from inside
  // OnNotify: removed observers that were not yet called are skipped, observers added during the
  // broadcast first hear the next one, and a deleted source ends the broadcast at once.
  void Broadcast(int code);

  // A notification code no other call has returned (1, 2, 3, ... for the life of the process).
  static int GenerateUniqueMessage();

  // observer hears this source's broadcasts.
  bool IsObservedBy(const MvEvent* observer) const;
  // How many observers hear this source.
  int ObserverCount() const;

 private:
  struct BroadcastFrame {
    bool sourceDestroyed = false;
    BroadcastFrame* outer = nullptr;
  };

  void DetachObserver(MvEvent* observer);
  void DetachSource(MvEvent* source);
  void CompactObservers();

  // Observers in the order they were added; a removed observer becomes null while a broadcast
  // walks the list and is swept out when the outermost broadcast ends.
  std::vector<MvEvent*> observers_;
  std::vector<MvEvent*> sources_;  // the sources this object observes
  BroadcastFrame* broadcasts_ = nullptr;  // innermost running broadcast of this source
  bool hasHoles_ = false;
};
