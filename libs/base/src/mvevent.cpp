/*
 * Links event sources and their observers in both directions, so that either end can be destroyed
 * first and take itself out of the other's list. Notify makes or breaks a link on both sides;
 * Broadcast calls the observers in list order. Each running broadcast keeps a frame on the stack,
 * chained from broadcasts_, and while one is open a detached observer leaves a null hole instead
 * of shifting the list.
 */
#include "vantor/mvevent.h"

#include <algorithm>
#include <atomic>

void MvEvent::OnNotify(MvEvent*, int) {}

MvEvent::~MvEvent() {
  // Leave every source we listen to, then tell our observers we are gone.
  std::vector<MvEvent*> sources;
  sources.swap(sources_);
  for (MvEvent* source : sources) source->DetachObserver(this);

  std::vector<MvEvent*> observers;
  observers.swap(observers_);
  for (MvEvent* observer : observers) {
    if (observer) observer->DetachSource(this);
  }

  // The destructor may run inside an OnNotify call, so every nested broadcast of this object must
  // learn that its members are gone.
  for (BroadcastFrame* frame = broadcasts_; frame; frame = frame->outer) frame->sourceDestroyed = true;
}

void MvEvent::Notify(MvEvent* observer, bool add) {
  if (!observer) return;
  if (add) {
    // A second add changes nothing, so one removal is enough to undo it.
    if (IsObservedBy(observer)) return;
    observers_.push_back(observer);
    observer->sources_.push_back(this);
  } else {
    if (!IsObservedBy(observer)) return;
    DetachObserver(observer);
    observer->DetachSource(this);
  }
}

void MvEvent::Broadcast(int code) {
  BroadcastFrame frame;
  frame.outer = broadcasts_;
  broadcasts_ = &frame;

  // Observers appended during the broadcast lie beyond the count taken here.
  const std::size_t count = observers_.size();
  // Goes by index because an observer added in OnNotify can make the vector reallocate, which
  // would invalidate iterators.
  for (std::size_t i = 0; i < count; ++i) {
    MvEvent* observer = observers_[i];
    if (!observer) continue;
    observer->OnNotify(this, code);
    if (frame.sourceDestroyed) return;  // this object is gone: touch nothing of it
  }

  broadcasts_ = frame.outer;
  // Only the outermost broadcast closes the holes; an inner one would shift entries under the
  // outer loop's index.
  if (!broadcasts_ && hasHoles_) CompactObservers();
}

int MvEvent::GenerateUniqueMessage() {
  static std::atomic<int> next{1};
  return next++;
}

bool MvEvent::IsObservedBy(const MvEvent* observer) const {
  return observer && std::find(observers_.begin(), observers_.end(), observer) != observers_.end();
}

int MvEvent::ObserverCount() const {
  return static_cast<int>(std::count_if(observers_.begin(), observers_.end(),
                                        [](const MvEvent* o) { return o != nullptr; }));
}

void MvEvent::DetachObserver(MvEvent* observer) {
  auto it = std::find(observers_.begin(), observers_.end(), observer);
  if (it == observers_.end()) return;
  if (broadcasts_) {
    *it = nullptr;  // a broadcast is walking the list by index
    hasHoles_ = true;
  } else {
    observers_.erase(it);
  }
}

void MvEvent::DetachSource(MvEvent* source) {
  auto it = std::find(sources_.begin(), sources_.end(), source);
  if (it != sources_.end()) sources_.erase(it);
}

void MvEvent::CompactObservers() {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), nullptr), observers_.end());
  hasHoles_ = false;
}
