// The overlay list's order: z position, then group, both back to front; equal keys in the order
// of registration. Announcements to the overlays with a type, and what changes of z position,
// group and type do to an overlay's place in the list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "overlay_fixture.h"

namespace {

std::vector<const MvOverlay*> Listed() {
  std::vector<const MvOverlay*> out;
  const VANTOR::OverlayList& list = VANTOR::Overlays();
  for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos));
  return out;
}

TEST_F(OverlayTest, EqualKeysKeepRegistrationOrderAndAGroupChangeReSorts) {
  TestOverlay a, b, c(100);
  c.SetZPos(10);
  for (TestOverlay* o : {&a, &b, &c}) o->RegisterThis();
  EXPECT_EQ(Listed(), (std::vector<const MvOverlay*>{&c, &a, &b})) << "deepest first; equal keys in order";
  a.SetGroup(481);  // a larger group goes in front in the list, so it is drawn earlier (behind)
  EXPECT_EQ(Listed(), (std::vector<const MvOverlay*>{&c, &a, &b}));
  b.SetGroup(500);
  EXPECT_EQ(Listed(), (std::vector<const MvOverlay*>{&c, &b, &a}));
  a.UnregisterThis();
  EXPECT_EQ(Listed(), (std::vector<const MvOverlay*>{&c, &b}));
}

TEST_F(OverlayTest, SortedInsertionPutsEqualKeysBehindAndRemovalKeepsTheRest) {
  const struct {
    int z, group;
  } keys[] = {{10, 480}, {0, 480}, {10, 480}, {10, 500}, {20, 0}, {0, 480}, {10, 490}};
  TestOverlay o[7];
  for (int i = 0; i < 7; ++i) {
    o[i].SetZPos(keys[i].z);
    o[i].SetGroup(keys[i].group);
    o[i].RegisterThis();
  }
  EXPECT_EQ(Listed(), (std::vector<const MvOverlay*>{&o[4], &o[3], &o[6], &o[0], &o[2], &o[1], &o[5]}));
  o[0].RegisterThis();  // registered already: stays where it is, once
  o[3].UnregisterThis();
  o[3].UnregisterThis();
  o[5].UnregisterThis();
  o[4].UnregisterThis();
  EXPECT_EQ(Listed(), (std::vector<const MvOverlay*>{&o[6], &o[0], &o[2], &o[1]}));
  o[0].UnregisterThis();
  o[0].RegisterThis();  // back in behind its equal
  EXPECT_EQ(Listed(), (std::vector<const MvOverlay*>{&o[6], &o[2], &o[0], &o[1]}));
  {
    TestOverlay gone;
    gone.SetZPos(10);
    gone.RegisterThis();
  }  // leaves the list with its destruction
  EXPECT_EQ(Listed(), (std::vector<const MvOverlay*>{&o[6], &o[2], &o[0], &o[1]}));
}

// An overlay that notes what it hears: "hearer<source+" for a registration, "-" for leaving.
class Listener : public TestOverlay {
 public:
  Listener(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}

 protected:
  void OnNotify(MvEvent* source, int code) override {
    const auto* from = dynamic_cast<Listener*>(source);
    const char* what = code == RegisteredMessage() ? "+" : code == UnregisteredMessage() ? "-" : "?";
    log_.push_back(name_ + "<" + (from ? from->name_ : "?") + what);
    TestOverlay::OnNotify(source, code);
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

using Log = std::vector<std::string>;

TEST_F(OverlayTest, RegistrationIsAnnouncedBothWaysToEveryOtherOverlayWhenItHasAType) {
  Log heard;
  Listener a("a", heard), b("b", heard), c("c", heard);
  a.SetType("ship");
  c.SetType("rock");
  a.RegisterThis();
  b.RegisterThis();  // no type: never announced
  EXPECT_EQ(heard, Log{});
  a.SetRedrawCount(0);
  c.SetRedrawCount(0);
  c.RegisterThis();  // the others' types are not looked at
  EXPECT_EQ(heard, (Log{"a<c+", "c<a+", "b<c+", "c<b+"}));
  EXPECT_EQ(a.RedrawCount(), 0) << "hearing of another is no reason to redraw";
  EXPECT_EQ(c.RedrawCount(), 2) << "joining the list is";
  heard.clear();
  a.SetType("Ship");  // letter case counts: leaves under the old type, joins under the new
  EXPECT_EQ(heard, (Log{"b<a-", "a<b-", "c<a-", "a<c-", "b<a+", "a<b+", "c<a+", "a<c+"}));
  heard.clear();
  a.SetType("Ship");
  b.UnregisterThis();
  b.SetType("bush");  // unregistered: only the type changes
  EXPECT_EQ(heard, Log{});
  c.SetRedrawCount(0);
  c.UnregisterThis();
  EXPECT_EQ(heard, (Log{"a<c-", "c<a-"}));
  EXPECT_EQ(c.RedrawCount(), 0) << "leaving it is not";
  EXPECT_EQ(c.GetType(), "rock");
  EXPECT_EQ(b.GetType(), "bush");
}

// The newcomer is announced before it joins the list and before it leaves it.
TEST_F(OverlayTest, AnnouncementsComeBeforeJoiningAndBeforeLeaving) {
  struct Counter : TestOverlay {
    std::vector<int> sizes;
    void OnNotify(MvEvent*, int) override { sizes.push_back(VANTOR::Overlays().GetCount()); }
  } listener;
  TestOverlay newcomer;
  newcomer.SetType("ship");
  listener.RegisterThis();
  newcomer.RegisterThis();
  newcomer.UnregisterThis();
  EXPECT_EQ(listener.sizes, (std::vector<int>{1, 2}));
}

TEST_F(OverlayTest, DepthAndGroupChangesReRegisterOnlyWhenTheyChangeSomething) {
  const struct {
    const char* what;
    bool registered;
    std::function<void(TestOverlay&)> change;
    int z, group;
    bool marked;     // for redraw
    bool announced;  // left and joined the list again
  } cases[] = {
      {"same z", true, [](TestOverlay& o) { o.SetZPos(10); }, 10, 480, false, false},
      {"z -1", true, [](TestOverlay& o) { o.SetZPos(-1); }, 10, 480, false, false},
      {"z ScrZRes() + 1", true, [](TestOverlay& o) { o.SetZPos(481); }, 10, 480, false, false},
      {"z ScrZRes()", true, [](TestOverlay& o) { o.SetZPos(480); }, 480, 480, true, true},
      {"z 0", true, [](TestOverlay& o) { o.SetZPos(0); }, 0, 480, true, true},
      {"same group", true, [](TestOverlay& o) { o.SetGroup(480); }, 10, 480, false, false},
      {"group -7 (no range)", true, [](TestOverlay& o) { o.SetGroup(-7); }, 10, -7, true, true},
      {"unregistered, same z", false, [](TestOverlay& o) { o.SetZPos(10); }, 10, 480, true, false},
      {"unregistered, z -1", false, [](TestOverlay& o) { o.SetZPos(-1); }, 10, 480, false, false},
      {"unregistered, same group", false, [](TestOverlay& o) { o.SetGroup(480); }, 10, 480, true, false},
  };
  for (const auto& c : cases) {
    Log heard;
    Listener o("o", heard), other("other", heard);
    o.SetZPos(10);
    o.SetType("ship");
    other.RegisterThis();
    if (c.registered) o.RegisterThis();
    o.SetRedrawCount(0);
    heard.clear();
    c.change(o);
    EXPECT_EQ(o.GetZPos(), c.z) << c.what;
    EXPECT_EQ(o.GetGroup(), c.group) << c.what;
    EXPECT_EQ(o.RedrawCount(), c.marked ? 2 : 0) << c.what;
    EXPECT_EQ(heard, c.announced ? (Log{"other<o-", "o<other-", "other<o+", "o<other+"}) : Log{}) << c.what;
    EXPECT_EQ(o.IsRegistered(), c.registered) << c.what;
    EXPECT_EQ(Listed().size(), c.registered ? 2u : 1u) << c.what;
  }
}

}  // namespace
