// The overlay list's order: z position, then group, both back to front; equal keys in the order
// of registration.
#include <gtest/gtest.h>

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

}  // namespace
