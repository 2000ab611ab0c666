// MvSurface over a recording backend: shared handles and their counts, hide and show, and the
// operations whose arguments the handle itself makes or checks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "surface_fixture.h"
#include "vantor/kernel_internal.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

class HandleTest : public SurfaceTest {};

TEST_F(HandleTest, HidingEveryHandleDiscardsOnceAndTheFirstShowRebuildsOnce) {
  WatchedSurface a(engine.log);
  ASSERT_TRUE(a.Create(40, 20));
  WatchedSurface b(a);
  const std::string id = Rec(a)->Id();
  engine.log.Clear();

  // hiddenCount counts hidden handles, not Hide calls: two calls on a give 1, and the discard
  // waits until b makes it 2, the number of handles.
  a.Hide();
  a.Hide();  // hiding a hidden handle changes nothing
  EXPECT_EQ(engine.log.Count(id + ".Discard"), 0) << "one handle is still shown";
  EXPECT_EQ(a.Record().hiddenCount, 1u);

  b.Hide();
  b.Hide();
  EXPECT_EQ(engine.log.Count(id + ".Discard"), 1);
  EXPECT_EQ(a.Record().hiddenCount, 2u);

  // The count falls from 2 to 1, so the surface is needed again and is rebuilt now; a.Show later
  // takes it from 1 to 0 and finds the pixels in place.
  b.Show();
  EXPECT_THAT(engine.log.calls, ElementsAre(id + ".Discard", id + ".Create(40,20)", id + ".ResetContents",
                                            "OnRestore(" + id + ",false)"));
  EXPECT_EQ(b.restores, 1);
  EXPECT_EQ(a.restores, 0) << "only the handle that was shown hears of it";

  engine.log.Clear();
  a.Show();
  b.Show();  // showing a shown handle changes nothing
  EXPECT_THAT(engine.log.calls, IsEmpty());
  EXPECT_EQ(a.Record().hiddenCount, 0u);
  EXPECT_EQ(a.restores, 0);
}

TEST_F(HandleTest, UndefinedHandlesWarnAndChangeNothing) {
  const struct {
    const char* what;
    void (MvSurface::*call)();
    const char* warning;
  } cases[] = {
      {"Hide", &MvSurface::Hide, "WARNING: Hiding an undefined surface\n"},
      {"Show", &MvSurface::Show, "WARNING: Showing an undefined surface\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MvSurface s;
    (s.*c.call)();
    EXPECT_FALSE(s.Hidden());
    EXPECT_EQ(s.Record().hiddenCount, 0u);
    // The dash is the one that parts the time from the text in a trace entry, so the match starts
    // at the message's first letter.
    EXPECT_THAT(Trace(), HasSubstr(std::string("-") + c.warning));
  }
  EXPECT_THAT(engine.log.calls, IsEmpty());
}

TEST_F(HandleTest, CopiesAndAssignmentsKeepTheCountsAndTheLastHandleReleasesOnce) {
  auto a = std::make_unique<MvSurface>();
  ASSERT_TRUE(a->Create(8, 8));
  // Both pointers look at shared state from outside the handles: the record stays valid while a
  // holds it, and backend is still read after a is gone, so the recording surface must outlive its
  // release.
  RecordingSurface* backend = Rec(*a);
  const PISURFACE* shared = &a->Record();
  {
    MvSurface b(*a);
    b.Hide();
    MvSurface d(b);  // a copy of a hidden handle is hidden too
    EXPECT_TRUE(d.Hidden());
    EXPECT_EQ(shared->hiddenCount, 2u);
    MvSurface c;
    c = b;  // takes the hidden state along
    EXPECT_TRUE(c.Hidden());
    EXPECT_TRUE(c.Defined());
    // The handles are a, b, c and d, of which b, c and d are hidden.
    EXPECT_EQ(shared->refs, 4u);
    EXPECT_EQ(shared->hiddenCount, 3u);
    MvSurface& same = c;
    c = same;  // self-assignment
    EXPECT_EQ(shared->hiddenCount, 3u);
    // c leaves for the undefined surface of the temporary, taking the old hidden count from 3 to
    // 2. No discard follows, since a is still shown.
    c = MvSurface();  // leaves: the old surface's count goes down, nothing is discarded
    EXPECT_FALSE(c.Hidden());
    EXPECT_EQ(shared->hiddenCount, 2u);
    EXPECT_EQ(engine.log.Count(backend->Id() + ".Discard"), 0);
  }
  EXPECT_EQ(shared->refs, 1u);
  EXPECT_EQ(shared->hiddenCount, 0u) << "a destroyed hidden handle takes its count along";
  EXPECT_EQ(backend->releases, 0);
  a.reset();
  EXPECT_EQ(backend->releases, 1);
}

TEST_F(HandleTest, WithoutABackendSurfaceEverythingAnswersFalse) {
  // The kernel's own surfaces already exist from SetUp, so the refusal meets just the surface
  // created here.
  engine.createAnswer = false;
  MvSurface s;
  EXPECT_FALSE(s.Create(10, 10));
  EXPECT_TRUE(s.Defined()) << "defined even when the backend fails";
  EXPECT_EQ(s.Width(), 10);
  EXPECT_TRUE(s.IsLost());
  MvSurface other;
  MvPixel pixel{};
  const RECT r{0, 0, 5, 5};
  EXPECT_FALSE(s.Blt(other, &r, nullptr));
  EXPECT_FALSE(s.BltFast(other, 0, 0, nullptr));
  EXPECT_FALSE(s.GetPixel(0, 0, pixel));
  EXPECT_FALSE(s.SetPixel(0, 0, 0));
  EXPECT_FALSE(s.SetAlpha(50));
  EXPECT_FALSE(s.Flip());
  EXPECT_FALSE(s.CopyDIBToSurface("a.png", false, false));
  s.Fill(1, 1);
  s.Hide();
  s.Show();  // rebuilding asks the engine again, which still refuses
  // Recording surfaces have names such as S3, so no entry with an S means that no backend call was
  // made on any of them.
  EXPECT_EQ(engine.log.Count("S"), 0);
}

// --- Operations whose arguments the handle makes

class ForwardTest : public SurfaceTest {
 protected:
  // The kernel's primary and back buffer are S1 and S2, so dest is S3 and src is S4. The tests
  // below write these names out, so creating another surface earlier would break them.
  void SetUp() override {
    SurfaceTest::SetUp();
    ASSERT_TRUE(dest.Create(640, 480));
    ASSERT_TRUE(src.Create(40, 20));
    engine.log.Clear();
  }
  MvSurface dest;
  MvSurface src;
};

TEST_F(ForwardTest, PassesTheArgumentsTheHandleMakes) {
  const RECT box{10, 10, 50, 30};
  const POINT triangle[] = {{1, 2}, {3, 4}, {5, 6}};
  MvPixel pixel{};
  // A missing source rectangle becomes the whole 40x20 source, but with no destination rectangle
  // either, Blt answers false and calls nothing. In the 640x480 dest the last pixel is (639,479);
  // GetPixel turns down an x of -1 or 640 and a y of 480 before the backend is asked. SetPixel
  // takes the low byte first: 0xAA332211 gives 0x11, 0x22, 0x33, which is 17, 34, 51, and the top
  // byte is dropped.
  const struct {
    const char* what;
    std::function<bool()> call;
    bool result;
    std::vector<std::string> calls;  // on dest; src is S4
  } cases[] = {
      {"Blt, no source rectangle", [&] { return dest.Blt(src, &box, nullptr); }, true,
       {"Blt(S4,(10,10,50,30),(0,0,40,20))"}},
      {"Blt, no rectangles at all", [&] { return dest.Blt(src, nullptr, nullptr); }, false, {}},
      {"Blt, both given", [&] { RECT s{1, 2, 3, 4}; return dest.Blt(src, &box, &s); }, true,
       {"Blt(S4,(10,10,50,30),(1,2,3,4))"}},
      {"BltFast", [&] { return dest.BltFast(src, -5, 7, nullptr); }, true, {"BltFast(S4,-5,7,null)"}},
      {"Fill", [&] { dest.Fill(0x0000FF, 0x00FF00); return true; }, true,
       {"DrawRect((0,0,640,480),0000FF,00FF00)"}},
      {"Polygon", [&] { dest.Polygon(triangle, 3, 7, 7); return true; }, true,
       {"Polygon(1:2,3:4,5:6,000007,000007)"}},
      {"GetPixel inside", [&] { return dest.GetPixel(639, 479, pixel); }, true,
       {"GetPixels(639,479,640,480)"}},
      {"GetPixel at x = width", [&] { return dest.GetPixel(640, 0, pixel); }, false, {}},
      {"GetPixel at y = height", [&] { return dest.GetPixel(0, 480, pixel); }, false, {}},
      {"GetPixel left of the surface", [&] { return dest.GetPixel(-1, 0, pixel); }, false, {}},
      {"SetPixel splits the colour", [&] { return dest.SetPixel(3, 4, 0xAA332211); }, true,
       {"SetPixels(1,[17,34,51 at 3,4])"}},
      {"OptimizeAlphaBlitting", [&] { dest.OptimizeAlphaBlitting(4, 2, 0xFF00FF); return true; }, true,
       {"OptimizeAlphaBlitting(4,2,FF00FF)"}},
      {"OutputToFile", [&] { return dest.OutputToFile("shot.png"); }, true, {"OutputToFile(\"shot.png\")"}},
      {"CopyColorKey", [&] { return dest.CopyColorKey(src); }, true, {"CopyColorKey(S4)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine.log.Clear();
    EXPECT_EQ(c.call(), c.result);
    EXPECT_EQ(CallsOn(dest), c.calls);
  }
}

TEST_F(ForwardTest, SetAlphaAcceptsZeroToHundredAndRecordsIt) {
  // 30 gives the rejected values something to leave in place: 101 and -1 must keep it and make no
  // backend call. The rows run in order on one surface, so these two have to come before 0 and 100
  // are recorded.
  ASSERT_TRUE(dest.SetAlpha(30));
  const struct {
    int percent;
    bool result;
    int recorded;
    int calls;
  } cases[] = {{101, false, 30, 0}, {-1, false, 30, 0}, {0, true, 0, 1}, {100, true, 100, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percent);
    engine.log.Clear();
    EXPECT_EQ(dest.SetAlpha(c.percent), c.result);
    EXPECT_EQ(dest.Record().alpha, c.recorded);
    EXPECT_EQ(engine.log.Count("S3.SetAlpha(" + std::to_string(c.percent) + ")"), c.calls);
  }
}

TEST_F(ForwardTest, APrimaryWithABackBufferRecordsTheBackBuffersSize) {
  engine.screenWidth = 800;
  engine.screenHeight = 600;
  MvSurface primary;
  MvSurface back;
  EXPECT_TRUE(primary.CreatePrimary(&back));
  EXPECT_TRUE(primary.Defined());
  EXPECT_TRUE(back.Defined());
  EXPECT_EQ(back.Width(), 800);
  EXPECT_EQ(back.Height(), 600);
  EXPECT_EQ(primary.Width(), 0) << "the primary's own size is left as it was";
  EXPECT_THAT(CallsOn(primary), ElementsAre("CreatePrimary(" + Rec(back)->Id() + ")"));

  MvSurface window;
  EXPECT_TRUE(window.CreatePrimary(nullptr));
  // Without a back buffer the primary also gets a clipper; the one above, made with a back buffer,
  // did not.
  EXPECT_THAT(CallsOn(window), ElementsAre("CreatePrimary(null)", "AttachClipper(null)"));
  // From here the backend refuses, so the AttachClipper counted below is the one from the
  // successful call above.
  Rec(window)->answer = false;
  EXPECT_FALSE(window.CreatePrimary(nullptr));
  EXPECT_EQ(engine.log.Count(Rec(window)->Id() + ".AttachClipper"), 1) << "no clipper after a failure";
}

}  // namespace
