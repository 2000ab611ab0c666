// Drawing one overlay, as the backend sees it: the screen rectangles it may cover (screen,
// playfield, clip region), their source rectangles, the highlight frame, the path through its
// transforms or lighting effects, and the marks a change of the global lists leaves.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "overlay_fixture.h"
#include "vantor/trace.h"

namespace {

using Log = std::vector<std::string>;

// The recorder prints a colour with the digits of its value, so this one appears as 0000FF in the
// expected frame calls.
constexpr unsigned long kRed = 0x0000FF;  // 0x00BBGGRR

// Compares the calls recorded on the back buffer with lists written by hand. Those lists cannot
// know the recorder's name for an overlay's surface, so Drawn puts a fixed name in its place.
class OverlayDrawTest : public OverlayTest {
 protected:
  void TearDown() override {
    // The debug bits are global, and the last case of the plain drawing table leaves this one set.
    VANTOR::SetDebugMode(1, false);
    OverlayTest::TearDown();
  }

  // The back buffer's calls, with the overlay's surface named "o".
  Log Drawn(const MvOverlay& o) const {
    Log calls = CallsOn(VANTOR::Kernel().backBuffer);
    // An overlay without a recording surface gets "?", which leaves the calls as they are.
    const std::string id = Rec(o) ? Rec(o)->Id() : "?";
    for (std::string& call : calls) {
      // The bracket and the comma make the whole first argument match, so the name S1 is not found
      // inside S12.
      const auto at = call.find("(" + id + ",");
      // The match starts at the bracket, which stays; only the name after it is replaced.
      if (at != std::string::npos) call.replace(at + 1, id.size(), "o");
    }
    return calls;
  }
};

// Each case starts from the same overlay: its sub-image (4,2,24,12) is 20 x 10 and stands at
// (5,5), so it covers (5,5,25,15) on the screen. Whatever is cut off a screen edge comes off the
// same edge of the source. At (-3,-2), for example, three columns and two rows are lost, and the
// source starts at (7,4) instead of (4,2).
TEST_F(OverlayDrawTest, PlainDrawingCoversTheVisiblePartsFromTheSubImage) {
  const struct {
    const char* what;
    std::function<void(TestOverlay&)> setup;
    // The calls are compared in order and in full, so an empty list means that nothing at all was
    // drawn, neither picture nor frame.
    Log calls;
  } cases[] = {
      {"inside", [](TestOverlay&) {}, {"BltFast(o,5,5,(4,2,24,12))"}},
      {"cut by the screen's top-left", [](TestOverlay& o) { o.SetScreenPos(-3, -2); },
       {"BltFast(o,0,0,(7,4,24,12))"}},
      {"cut by the screen's bottom-right", [](TestOverlay& o) { o.SetScreenPos(630, 475); },
       {"BltFast(o,630,475,(4,2,14,7))"}},
      {"off the screen", [](TestOverlay& o) { o.SetScreenPos(640, 5); }, {}},
      {"clip region, in its order, skipping what misses",
       [](TestOverlay& o) {
         // Meets the overlay in (15,5,25,15), ten columns in from its left edge, so the source
         // starts at 4 + 10 = 14. It was added first and is drawn first, although it lies to the
         // right of the last rectangle.
         o.ClipRegion().AddTail(MvRect(15, 0, 100, 100));
         o.ClipRegion().AddTail(MvRect(200, 0, 300, 100));
         // Leaves (5,5,8,7), a piece of 3 x 2 pixels, hence the source (4,2,7,4).
         o.ClipRegion().AddTail(MvRect(0, 0, 8, 7));
       },
       {"BltFast(o,15,5,(14,2,24,12))", "BltFast(o,5,5,(4,2,7,4))"}},
      {"clip region missing it", [](TestOverlay& o) { o.ClipRegion().AddTail(MvRect(0, 0, 5, 5)); }, {}},
      {"playfield",
       [](TestOverlay& o) {
         // Only the rows 5 to 7 lie above the playfield's bottom edge at 8, so the source keeps
         // three rows, from 2 to 5.
         VANTOR::SetPlayfield(CRect(0, 0, 100, 8));
         o.ClipToPlayfield(true);
       },
       {"BltFast(o,5,5,(4,2,24,5))"}},
      {"playfield not meeting it, highlighted",
       [](TestOverlay& o) {
         // With no visible piece left the highlight draws nothing either; the frame comes only
         // with a piece of the picture.
         VANTOR::SetPlayfield(CRect(100, 100, 200, 200));
         o.ClipToPlayfield(true);
         o.Highlight(true, kRed);
       },
       {}},
      {"highlighted", [](TestOverlay& o) { o.Highlight(true, kRed); },
       {"BltFast(o,5,5,(4,2,24,12))", "DrawFrame((5,5,25,15),0000FF)"}},
      {"highlighted, frame kept to the playfield",
       [](TestOverlay& o) {
         // The overlay does not ask to be clipped to the playfield, so its picture is drawn whole.
         // The frame is cut to the playfield all the same and ends at x = 10 instead of 25.
         VANTOR::SetPlayfield(CRect(0, 0, 10, 480));
         o.Highlight(true, kRed);
       },
       {"BltFast(o,5,5,(4,2,24,12))", "DrawFrame((5,5,10,15),0000FF)"}},
      {"highlighted outside the playfield: no frame",
       [](TestOverlay& o) {
         // Here the picture and the frame part ways completely: the picture ignores the playfield,
         // while the frame has nothing in common with it and is left out.
         VANTOR::SetPlayfield(CRect(100, 100, 200, 200));
         o.Highlight(true, kRed);
       },
       {"BltFast(o,5,5,(4,2,24,12))"}},
      {"highlighted in two pieces: the frame after each",
       [](TestOverlay& o) {
         o.Highlight(true, kRed);
         // The two rectangles leave the columns 5 to 10 and 20 to 25 of the overlay, with the
         // sources 4 to 9 and 19 to 24. The frame is not cut by the clip region: both times it
         // goes round the whole overlay.
         o.ClipRegion().AddTail(MvRect(0, 0, 10, 480));
         o.ClipRegion().AddTail(MvRect(20, 0, 640, 480));
       },
       {"BltFast(o,5,5,(4,2,9,12))", "DrawFrame((5,5,25,15),0000FF)", "BltFast(o,20,5,(19,2,24,12))",
        "DrawFrame((5,5,25,15),0000FF)"}},
      {"highlight switched off", [](TestOverlay& o) {
         o.Highlight(true, kRed);
         o.Highlight(false, 0);
       },
       {"BltFast(o,5,5,(4,2,24,12))"}},
      {"drawing disabled", [](TestOverlay& o) { o.EnableDrawing(false); }, {}},
      {"drawing disabled, debug bit 0 set",
       [](TestOverlay& o) {
         o.EnableDrawing(false);
         // The debug bit overrules the overlay's own switch, so the full picture is expected
         // again.
         VANTOR::SetDebugMode(1, true);
       },
       {"BltFast(o,5,5,(4,2,24,12))"}},
  };
  for (const auto& c : cases) {
    // Playfield and debug bits are global and outlast the overlay of a case, so both go back to
    // their defaults before the next one.
    VANTOR::SetPlayfield(CRect(0, 0, 640, 480));
    VANTOR::SetDebugMode(1, false);
    TestOverlay o;
    o.Init(30, 20, true);
    // Must come before the setup, since the cases move and clip an overlay that already has its 20
    // x 10 size.
    o.SetSubImage(RECT{4, 2, 24, 12});
    o.SetScreenPos(5, 5);
    c.setup(o);
    // Init has logged the creation of the surface; from here on the log holds the drawing alone.
    engine.log.Clear();
    o.DrawToBack();
    EXPECT_EQ(Drawn(o), c.calls) << c.what;
  }
}

// Each drawing operation draws at most 50 visible pieces; with more it draws none.
TEST_F(OverlayDrawTest, FiftyPiecesDrawInFiftyBlitsAndFiftyOneInNone) {
  MvTransform transform(RECT{0, 0, 10, 10});
  MvLightingEffect effect(RECT{0, 0, 10, 10});
  const struct {
    const char* what;
    std::function<void(TestOverlay&)> draw;
    const char* call;
    bool onFront = false;  // the call lands on the primary surface, not the back buffer
  } operations[] = {
      {"plain", [](TestOverlay& o) { o.DrawToBack(); }, "BltFast"},
      {"transform", [&](TestOverlay& o) { o.DrawToBack(&transform); }, "BltTransform"},
      {"effect", [&](TestOverlay& o) { o.DrawToBack(&effect); }, "BltEffect"},
      {"part", [](TestOverlay& o) { o.DrawToBack(0u, 0u, 100u, 100u); }, "BltFast"},
      {"front", [](TestOverlay& o) { o.DrawToFront(); }, "BltFast", true},
  };
  const struct {
    // How many rectangles of the clip region touch the overlay, and how many lie beside it. The
    // row {50, 5, 50} shows that only the touching ones count towards the limit.
    int meeting, missing;
    int blits;
  } regions[] = {{50, 0, 50}, {51, 0, 0}, {50, 5, 50}, {1, 0, 1}};
  for (const auto& op : operations) {
    for (const auto& r : regions) {
      TestOverlay o;
      o.Init(100, 10, true);
      // Column i covers x from i to i + 1, so even 51 columns fit into the overlay's width of 100,
      // and each makes a visible piece of its own.
      for (int i = 0; i < r.meeting; ++i) o.ClipRegion().AddTail(MvRect(i, 0, i + 1, 10));
      // These start at y = 20, below the overlay, which ends at y = 10.
      for (int i = 0; i < r.missing; ++i) o.ClipRegion().AddTail(MvRect(i, 20, i + 1, 30));
      // In the 50-piece case this is one more rectangle than the limit allows, so counting it
      // would stop the drawing.
      o.ClipRegion().AddTail(MvRect(0, 0, 0, 10));  // empty: meets nothing
      engine.log.Clear();
      op.draw(o);
      // The calls are counted on the surface that the operation draws to, as the front variant
      // leaves the back buffer alone.
      const RecordingSurface* target = Rec(op.onFront ? VANTOR::Kernel().primarySurface : VANTOR::BackBuffer());
      EXPECT_EQ(engine.log.Count(target->Id() + "." + op.call), r.blits)
          << op.what << ", " << r.meeting << " pieces meeting and " << r.missing << " missing";
    }
  }
}

// A part is given in image coordinates and cut to the visible source; what remains is drawn at the
// corner of the visible area. With x = -6 the visible source is (10,2,24,12), so the part
// (2,0,12,100) shrinks to (10,2,12,12) and lands at (0,5). Unlike plain drawing, these variants
// frame a highlight with one DrawRect around the whole overlay.
TEST_F(OverlayDrawTest, PartsTransformsEffectsAndTheFrontDrawTheirOwnWay) {
  MvTransform transform(RECT{0, 0, 10, 10});
  MvLightingEffect effect(RECT{0, 0, 10, 10});
  // The recorder prints these names in place of the objects, which it finds by address.
  engine.opNames[static_cast<MvTransform*>(&transform)] = "T";
  engine.opNames[static_cast<MvLightingEffect*>(&effect)] = "E";
  const struct {
    const char* what;
    // The overlay's left edge; the top edge is 5 unless the case moves it.
    int x;
    std::function<void(TestOverlay&)> draw;
    Log calls;
  } cases[] = {
      {"part", 5, [](TestOverlay& o) { o.DrawToBack(6u, 3u, 20u, 8u); }, {"BltFast(o,5,5,(6,3,20,8))"}},
      {"part larger than the image", 5, [](TestOverlay& o) { o.DrawToBack(0u, 0u, 900u, 900u); },
       {"BltFast(o,5,5,(4,2,24,12))"}},
      {"part of a cut overlay", -6, [](TestOverlay& o) { o.DrawToBack(2u, 0u, 12u, 100u); },
       {"BltFast(o,0,5,(10,2,12,12))"}},
      {"part, highlighted", 5,
       [](TestOverlay& o) {
         // The frame surrounds all of (5,5,25,15), although the part fills only 14 x 5 pixels of
         // it.
         o.Highlight(true, kRed);
         o.DrawToBack(6u, 3u, 20u, 8u);
       },
       {"BltFast(o,5,5,(6,3,20,8))", "DrawRect((5,5,25,15),0000FF,000000)"}},
      {"transform", 5, [&](TestOverlay& o) { o.DrawToBack(&transform); },
       {"BltTransform(o,(5,5,25,15),(4,2,24,12),T)"}},
      {"effect in two pieces, highlighted: one frame, unclipped by the playfield", -6,
       [&](TestOverlay& o) {
         o.Highlight(true, kRed);
         // The overlay covers (-6,5,14,15). This rectangle leaves the columns 0 to 2, whose source
         // starts at 4 + 6 = 10; the next one leaves 4 to 14, with the source from 14. The single
         // frame still starts at -6, off the screen.
         o.ClipRegion().AddTail(MvRect(0, 0, 2, 480));
         o.ClipRegion().AddTail(MvRect(4, 0, 640, 480));
         o.DrawToBack(&effect);
       },
       {"BltEffect(o,(0,5,2,15),(10,2,12,12),E)", "BltEffect(o,(4,5,14,15),(14,2,24,12),E)",
        "DrawRect((-6,5,14,15),0000FF,000000)"}},
      {"transform, effect and part outside the playfield they clip to: no frame either", 5,
       [&](TestOverlay& o) {
         o.Highlight(true, kRed);
         o.ClipToPlayfield(true);
         // On the screen but outside the playfield of 10 x 10, so only the clipping to the
         // playfield can stop the three draws below.
         o.SetScreenPos(20, 20);
         o.DrawToBack(&transform);
         o.DrawToBack(&effect);
         o.DrawToBack(0u, 0u, 100u, 100u);
       },
       {}},
      {"front, highlighted: no frame", 5,
       [](TestOverlay& o) {
         // Drawn reads the back buffer, so the empty list says that neither blit nor frame landed
         // there. The blit to the primary surface is checked at the end of the test.
         o.Highlight(true, kRed);
         o.DrawToFront();
       },
       {}},
  };
  // Smaller than the overlay on purpose: the cases that do not clip to it must still draw beyond x
  // = 10, and so must their frames.
  VANTOR::SetPlayfield(CRect(0, 0, 10, 10));
  for (const auto& c : cases) {
    TestOverlay o;
    o.Init(30, 20, true);
    o.SetSubImage(RECT{4, 2, 24, 12});
    o.SetScreenPos(c.x, 5);
    engine.log.Clear();
    c.draw(o);
    EXPECT_EQ(Drawn(o), c.calls) << c.what;
  }
  // The front goes to the primary surface.
  TestOverlay o;
  o.Init(30, 20, true);
  o.SetScreenPos(5, 5);
  engine.log.Clear();
  o.DrawToFront();
  // Compares the whole log, not just one surface's calls, so the single blit must be all that the
  // backend was asked for. Without a sub-image the source is the full 30 x 20 picture.
  EXPECT_EQ(engine.log.calls, Log{Rec(VANTOR::Kernel().primarySurface)->Id() + ".BltFast(" + Rec(o)->Id() +
                                  ",5,5,(0,0,30,20))"});
}

// An overlay with transforms draws through them only, else through its lighting effects, else
// plainly; a list of one is skipped for its element, also when it is the global list.
TEST_F(OverlayDrawTest, DrawToBackChoosesTheOperationItDrawsThrough) {
  MvTransform t1(RECT{0, 0, 5, 5}), t2(RECT{5, 0, 10, 5});
  MvLightingEffect e1(RECT{0, 0, 5, 5}), e2(RECT{5, 0, 10, 5});
  MvTransformList& globalT = VANTOR::GlobalTransforms();
  MvLightingEffectList& globalE = VANTOR::GlobalLightingEffects();
  engine.opNames[static_cast<MvTransform*>(&t1)] = "t1";
  engine.opNames[static_cast<MvTransform*>(&t2)] = "t2";
  engine.opNames[static_cast<MvLightingEffect*>(&e1)] = "e1";
  engine.opNames[static_cast<MvLightingEffect*>(&e2)] = "e2";
  // The lists are named through their base class, so that the key is the address of the part that
  // is handed on as a transform or effect.
  engine.opNames[static_cast<MvTransform*>(&globalT)] = "global transforms";
  engine.opNames[static_cast<MvLightingEffect*>(&globalE)] = "global effects";
  enum Path { kPlain, kTransform, kEffect };
  const struct {
    const char* what;
    std::function<void(TestOverlay&)> setup;
    Path path;
    // Left empty for plain drawing, where the expected call has no such argument.
    const char* through = "";  // the name of the transform or effect drawn through
  } cases[] = {
      {"nothing", [](TestOverlay&) {}, kPlain},
      {"one transform", [&](TestOverlay& o) { o.AddLocalTransform(&t1); }, kTransform, "t1"},
      {"two transforms", [&](TestOverlay& o) {
         o.AddLocalTransform(&t1);
         o.AddLocalTransform(&t2);
       },
       kTransform, "own transforms"},
      {"a transform replaced", [&](TestOverlay& o) {
         o.AddLocalTransform(&t1);
         o.ReplaceLocalTransform(&t1, &t2);
       },
       kTransform, "t2"},
      {"a transform removed", [&](TestOverlay& o) {
         o.AddLocalTransform(&t1);
         o.RemoveLocalTransform(&t1);
       },
       kPlain},
      {"empty global transforms", [](TestOverlay& o) { o.UseGlobalTransforms(true); }, kPlain},
      {"empty global transforms, one effect", [&](TestOverlay& o) {
         // An empty global list counts as no transform, so the effect gets its turn.
         o.UseGlobalTransforms(true);
         o.AddLocalLightingEffect(&e1);
       },
       kEffect, "e1"},
      {"one global transform", [&](TestOverlay& o) {
         // Two lists are skipped here: the overlay's own, which has only the global one, and the
         // global one, which has only t1.
         MvOverlay::AddGlobalTransform(&t1);
         o.UseGlobalTransforms(true);
       },
       kTransform, "t1"},
      {"two global transforms", [&](TestOverlay& o) {
         MvOverlay::AddGlobalTransform(&t1);
         MvOverlay::AddGlobalTransform(&t2);
         // The global list has two different elements and is passed on itself, while the overlay's
         // own list is still skipped for it.
         MvOverlay::AddGlobalTransform(&t1);  // once
         o.UseGlobalTransforms(true);
       },
       kTransform, "global transforms"},
      {"global transforms and a transform of its own", [&](TestOverlay& o) {
         MvOverlay::AddGlobalTransform(&t1);
         o.UseGlobalTransforms(true);
         // The global list and t2 make two entries, so the overlay's own list is no longer
         // skipped, even though the global one has a single element.
         o.AddLocalTransform(&t2);
       },
       kTransform, "own transforms"},
      {"global transforms asked for twice", [&](TestOverlay& o) {
         MvOverlay::AddGlobalTransform(&t1);
         o.UseGlobalTransforms(true);
         // The second request is not ignored: the overlay's own list stops counting as a list of
         // one.
         o.UseGlobalTransforms(true);
       },
       kTransform, "own transforms"},
      {"global transforms given up", [&](TestOverlay& o) {
         MvOverlay::AddGlobalTransform(&t1);
         o.UseGlobalTransforms(true);
         // The global list still holds t1, but this overlay no longer looks at it.
         o.UseGlobalTransforms(false);
       },
       kPlain},
      {"a transform and an effect", [&](TestOverlay& o) {
         o.AddLocalLightingEffect(&e1);
         // The transform wins although the effect was added first; the order of the calls plays no
         // part.
         o.AddLocalTransform(&t1);
       },
       kTransform, "t1"},
      {"one effect", [&](TestOverlay& o) { o.AddLocalLightingEffect(&e2); }, kEffect, "e2"},
      {"two effects", [&](TestOverlay& o) {
         o.AddLocalLightingEffect(&e1);
         o.AddLocalLightingEffect(&e2);
       },
       kEffect, "own effects"},
      {"an effect removed", [&](TestOverlay& o) {
         o.AddLocalLightingEffect(&e1);
         o.RemoveLocalLightingEffect(&e1);
       },
       kPlain},
      {"empty global effects", [](TestOverlay& o) { o.UseGlobalLightingEffects(true); }, kPlain},
      {"one global effect", [&](TestOverlay& o) {
         MvOverlay::AddGlobalLightingEffect(&e1);
         o.UseGlobalLightingEffects(true);
       },
       kEffect, "e1"},
      {"two global effects", [&](TestOverlay& o) {
         MvOverlay::AddGlobalLightingEffect(&e1);
         MvOverlay::AddGlobalLightingEffect(&e2);
         o.UseGlobalLightingEffects(true);
       },
       kEffect, "global effects"},
      {"a global effect removed", [&](TestOverlay& o) {
         MvOverlay::AddGlobalLightingEffect(&e1);
         MvOverlay::AddGlobalLightingEffect(&e2);
         MvOverlay::RemoveGlobalLightingEffect(&e2);
         // Removing an effect that has already gone must leave e1 in place.
         MvOverlay::RemoveGlobalLightingEffect(&e2);
         o.UseGlobalLightingEffects(true);
       },
       kEffect, "e1"},
  };
  for (const auto& c : cases) {
    TestOverlay o;
    o.Init(10, 10, true);
    // Each overlay has lists of its own, so their addresses must be named again for each case.
    engine.opNames[static_cast<MvTransform*>(&o.Transforms())] = "own transforms";
    engine.opNames[static_cast<MvLightingEffect*>(&o.Effects())] = "own effects";
    c.setup(o);
    engine.log.Clear();
    o.DrawToBack();
    // A plain blit is logged with its target corner and source, the others with target rectangle,
    // source and the object's name.
    const std::string blit =
        c.path == kPlain ? std::string("BltFast(o,0,0,(0,0,10,10))")
                         : std::string(c.path == kTransform ? "BltTransform" : "BltEffect") +
                               "(o,(0,0,10,10),(0,0,10,10)," + c.through + ")";
    EXPECT_EQ(Drawn(o), Log{blit}) << c.what;
    // The global lists outlast the overlay, so each case must leave them empty for the next.
    // Removing an element that was not added does no harm.
    for (MvTransform* t : {&t1, &t2}) MvOverlay::RemoveGlobalTransform(t);
    for (MvLightingEffect* e : {&e1, &e2}) MvOverlay::RemoveGlobalLightingEffect(e);
  }
}

// A change of a global list is passed on to every overlay that uses it, and to no other.
TEST_F(OverlayDrawTest, AGlobalListChangeMarksEveryOverlayThatUsesIt) {
  MvTransform t(RECT{0, 0, 5, 5});
  MvLightingEffect e(RECT{0, 0, 5, 5});
  // Declared after t and e, so the overlays are destroyed before the objects that their lists
  // refer to. None of them is registered: the marks do not depend on the overlay list.
  TestOverlay a, b, other;
  a.UseGlobalTransforms(true);
  a.UseGlobalLightingEffects(true);
  b.UseGlobalTransforms(true);
  // The steps build on each other and cannot be reordered. For example, the transform can be added
  // again in the seventh only because the fifth removed it, and b stays at 0 there because it gave
  // up the global list in the sixth.
  const struct {
    const char* what;
    std::function<void()> change;
    int a, b;  // their redraw counts after it (other is never marked)
  } steps[] = {
      {"transform added", [&] { MvOverlay::AddGlobalTransform(&t); }, 2, 2},
      {"transform added again", [&] { MvOverlay::AddGlobalTransform(&t); }, 0, 0},
      {"the transform moved", [&] { t.Translate(1, 0, false); }, 2, 2},
      {"effect added", [&] { MvOverlay::AddGlobalLightingEffect(&e); }, 2, 0},
      {"transform removed", [&] { MvOverlay::RemoveGlobalTransform(&t); }, 2, 2},
      {"b gives the global transforms up", [&] { b.UseGlobalTransforms(false); }, 0, 2},
      {"transform added after", [&] { MvOverlay::AddGlobalTransform(&t); }, 2, 0},
      {"effect removed", [&] { MvOverlay::RemoveGlobalLightingEffect(&e); }, 2, 0},
      {"a local transform of a", [&] { a.AddLocalTransform(&t); }, 2, 0},
  };
  for (const auto& s : steps) {
    // Set back before each step, so that a count of 2 can only come from that step.
    for (TestOverlay* o : {&a, &b, &other}) o->SetRedrawCount(0);
    s.change();
    EXPECT_EQ(a.RedrawCount(), s.a) << s.what;
    EXPECT_EQ(b.RedrawCount(), s.b) << s.what;
    EXPECT_EQ(other.RedrawCount(), 0) << s.what;
  }
  // The last addition left t in the global list, which outlives this function's local object.
  MvOverlay::RemoveGlobalTransform(&t);
}

}  // namespace
