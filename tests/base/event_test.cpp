#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "vantor/mvevent.h"

namespace {

// An observer that logs what it hears and can run an action from inside OnNotify.
class Listener : public MvEvent {
 public:
  Listener(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void OnNotify(MvEvent* source, int code) override {
    log_.push_back(name_ + ":" + std::to_string(code));
    lastSource = source;
    if (action) action();
  }
  std::function<void()> action;
  MvEvent* lastSource = nullptr;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

using Log = std::vector<std::string>;

TEST(MvEvent, OnNotifyIsTheFirstVirtualSlot) {
  // Under the Itanium C++ ABI a pointer to a virtual member holds 1 + the slot's byte offset in
  // the table: 1 means the first slot.
  void (MvEvent::*member)(MvEvent*, int) = &MvEvent::OnNotify;
  std::ptrdiff_t raw[2];
  static_assert(sizeof(member) == sizeof(raw));
  std::memcpy(raw, &member, sizeof(raw));
  EXPECT_EQ(raw[0], 1);
}

TEST(MvEvent, BroadcastReachesObserversInOrderOnceEach) {
  Log log;
  MvEvent source;
  Listener a("a", log), b("b", log);
  source.Notify(&a, true);
  source.Notify(&b, true);
  source.Notify(&a, true);  // a second add keeps one entry
  source.Notify(nullptr, true);
  source.Broadcast(7);
  EXPECT_EQ(log, (Log{"a:7", "b:7"}));
  EXPECT_EQ(a.lastSource, &source);

  source.Notify(&a, false);
  source.Notify(&a, false);  // removing again does nothing
  source.Broadcast(8);
  EXPECT_EQ(log, (Log{"a:7", "b:7", "b:8"}));
  EXPECT_EQ(source.ObserverCount(), 1);
}

TEST(MvEvent, ChangesDuringABroadcastAreSafe) {
  struct Case {
    const char* what;
    std::function<void(MvEvent& source, Listener& a, Listener& b, Listener& c, Listener& late)> act;
    Log first;   // heard during the broadcast whose first observer acts
    Log second;  // heard during the next broadcast
  };
  const std::vector<Case> cases = {
      {"first removes itself", [](MvEvent& s, Listener& a, Listener&, Listener&, Listener&) { s.Notify(&a, false); },
       {"a:1", "b:1", "c:1"}, {"b:2", "c:2"}},
      {"first removes a later one", [](MvEvent& s, Listener&, Listener& b, Listener&, Listener&) { s.Notify(&b, false); },
       {"a:1", "c:1"}, {"a:2", "c:2"}},
      {"first adds one", [](MvEvent& s, Listener&, Listener&, Listener&, Listener& late) { s.Notify(&late, true); },
       {"a:1", "b:1", "c:1"}, {"a:2", "b:2", "c:2", "late:2"}},
      {"first removes and re-adds a later one",
       [](MvEvent& s, Listener&, Listener& b, Listener&, Listener&) {
         s.Notify(&b, false);
         s.Notify(&b, true);
       },
       {"a:1", "c:1"}, {"a:2", "c:2", "b:2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log log;
    MvEvent source;
    Listener a("a", log), b("b", log), cc("c", log), late("late", log);
    for (Listener* l : {&a, &b, &cc}) source.Notify(l, true);
    bool acted = false;
    a.action = [&] {
      if (acted) return;
      acted = true;
      c.act(source, a, b, cc, late);
    };
    source.Broadcast(1);
    EXPECT_EQ(log, c.first);
    log.clear();
    source.Broadcast(2);
    EXPECT_EQ(log, c.second);
  }
}

TEST(MvEvent, ObserverDeletingItselfOrTheSourceInOnNotify) {
  Log log;
  auto* source = new MvEvent;
  auto* a = new Listener("a", log);
  Listener b("b", log), c("c", log);
  source->Notify(a, true);
  source->Notify(&b, true);
  source->Notify(&c, true);
  a->action = [a] { delete a; };
  source->Broadcast(1);
  EXPECT_EQ(log, (Log{"a:1", "b:1", "c:1"}));
  EXPECT_EQ(source->ObserverCount(), 2);

  // b deletes the source: the broadcast stops, c is not called, and c no longer points at it.
  log.clear();
  b.action = [&] { delete source; };
  source->Broadcast(2);
  EXPECT_EQ(log, (Log{"b:2"}));
  b.action = nullptr;
}

TEST(MvEvent, DestroyingEitherSideUnhooksTheOther) {
  Log log;
  Listener observer("o", log);
  {
    MvEvent source;
    source.Notify(&observer, true);
    {
      Listener gone("gone", log);
      source.Notify(&gone, true);
      observer.Notify(&gone, true);  // gone also observes the observer
    }
    EXPECT_EQ(source.ObserverCount(), 1);
    EXPECT_EQ(observer.ObserverCount(), 0);
    source.Broadcast(3);
  }
  // The source is gone; the observer must not keep a dangling link (ASan would tell).
  MvEvent other;
  other.Notify(&observer, true);
  other.Broadcast(4);
  EXPECT_EQ(log, (Log{"o:3", "o:4"}));
}

TEST(MvEvent, CopiesCarryNoLinks) {
  Log log;
  MvEvent source;
  Listener observer("o", log);
  source.Notify(&observer, true);
  MvEvent copy(source);
  copy.Broadcast(1);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(copy.IsObservedBy(&observer));
}

TEST(MvEvent, GenerateUniqueMessageNeverRepeats) {
  std::set<int> codes;
  for (int i = 0; i < 100; ++i) codes.insert(MvEvent::GenerateUniqueMessage());
  EXPECT_EQ(codes.size(), 100u);
  EXPECT_EQ(codes.count(0), 0u);
}

}  // namespace
