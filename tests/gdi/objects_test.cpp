// Device contexts over buffers, and the pen and brush objects selected into them.
#include <gtest/gtest.h>

#include "canvas.h"

namespace vt::gdi::test {
namespace {

// Each case breaks one argument of a 4 x 4 buffer at 4 bytes a pixel, whose smallest valid pitch
// is 16. PitchBelowRow misses it by one byte: 4 * 4 = 16 > 15. `what` becomes part of the test's
// name, so it must be unique and hold letters, digits or underscores.
struct BadBuffer {
  const char* what;
  bool nullPixels;
  int width, height, pitch;
};

class BufferDCRejects : public ::testing::TestWithParam<BadBuffer> {};

TEST_P(BufferDCRejects, AndReturnsNull) {
  const BadBuffer& bad = GetParam();
  std::vector<std::uint8_t> bytes(4096);
  void* pixels = bad.nullPixels ? nullptr : bytes.data();
  EXPECT_EQ(CreateBufferDC(pixels, bad.width, bad.height, bad.pitch, PixelFormat::XRGB8888),
            nullptr);
}

INSTANTIATE_TEST_SUITE_P(Gdi, BufferDCRejects,
                         ::testing::Values(BadBuffer{"NoPixels", true, 4, 4, 16},
                                           BadBuffer{"ZeroWidth", false, 0, 4, 16},
                                           BadBuffer{"NegativeHeight", false, 4, -1, 16},
                                           BadBuffer{"PitchBelowRow", false, 4, 4, 15},
                                           BadBuffer{"NegativePitch", false, 4, 4, -16}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(GdiObjects, ContextStartsWithBlackPenAndWhiteBrush) {
  Canvas canvas(4, 4, PixelFormat::XRGB8888);
  HPEN red = CreatePen(PS_SOLID, 1, kRed);
  HBRUSH green = CreateSolidBrush(kGreen);
  // SelectObject returns the object it replaces, so the first selection of each kind reveals the
  // context's default.
  EXPECT_EQ(SelectObject(canvas.dc(), red), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(canvas.dc(), green), GetStockObject(WHITE_BRUSH));
  // Each kind swaps only with its own kind.
  EXPECT_EQ(SelectObject(canvas.dc(), GetStockObject(NULL_PEN)), red);
  EXPECT_EQ(SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH)), green);
  // NULL_PEN comes back although a brush was selected in between: pens and brushes have separate
  // slots.
  EXPECT_EQ(SelectObject(canvas.dc(), GetStockObject(WHITE_PEN)), GetStockObject(NULL_PEN));
  // Both objects were swapped out above; DeleteObject would refuse one that is still selected.
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_TRUE(DeleteObject(green));
}

TEST(GdiObjects, StockObjectsAreDistinctAndStable) {
  const int indexes[] = {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN, BLACK_PEN, NULL_PEN};
  for (int i : indexes) {
    // An assertion that stops the test: two nulls would pass the equality check that follows.
    ASSERT_NE(GetStockObject(i), nullptr) << i;
    EXPECT_EQ(GetStockObject(i), GetStockObject(i));
    for (int j : indexes) {
      if (i != j) {
        EXPECT_NE(GetStockObject(i), GetStockObject(j)) << i << " " << j;
      }
    }
  }
  EXPECT_EQ(GetStockObject(HOLLOW_BRUSH), GetStockObject(NULL_BRUSH));
  EXPECT_EQ(GetStockObject(-1), nullptr);
  EXPECT_EQ(GetStockObject(999), nullptr);
}

TEST(GdiObjects, SelectedObjectSurvivesDeleteUntilDeselected) {
  Canvas canvas(4, 1, PixelFormat::XRGB8888);
  HPEN red = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ old = SelectObject(canvas.dc(), red);
  // FALSE means refused, not postponed: the pen stays usable, and it takes a second DeleteObject
  // after deselection to remove it.
  EXPECT_FALSE(DeleteObject(red));
  // Still a working pen.
  MoveToEx(canvas.dc(), 0, 0, nullptr);
  EXPECT_TRUE(LineTo(canvas.dc(), 4, 0));
  EXPECT_EQ(canvas.Count(kRed), 4);
  SelectObject(canvas.dc(), old);
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_FALSE(DeleteObject(red));  // gone now
  EXPECT_EQ(SelectObject(canvas.dc(), red), nullptr);
}

TEST(GdiObjects, ObjectSelectedInTwoContextsStaysUntilBothLetGo) {
  Canvas a(2, 2, PixelFormat::XRGB8888), b(2, 2, PixelFormat::RGB565);
  HBRUSH brush = CreateSolidBrush(kBlue);
  HGDIOBJ oldA = SelectObject(a.dc(), brush);
  SelectObject(b.dc(), brush);
  // Selections must be tracked per context: b still holds the brush after a lets go, and a single
  // flag cleared here would let the next delete succeed.
  SelectObject(a.dc(), oldA);
  EXPECT_FALSE(DeleteObject(brush));  // b still has it
  SelectObject(b.dc(), GetStockObject(NULL_BRUSH));
  EXPECT_TRUE(DeleteObject(brush));
}

TEST(GdiObjects, DeletingAContextReleasesItsSelection) {
  std::uint32_t pixel = 0;
  HDC dc = CreateBufferDC(&pixel, 1, 1, 4, PixelFormat::XRGB8888);
  HPEN pen = CreatePen(PS_SOLID, 3, kRed);
  SelectObject(dc, pen);
  EXPECT_FALSE(DeleteObject(pen));
  // The pen is still selected here; DeleteDC itself must let go of it, or the next line would
  // fail.
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(pen));
}

TEST(GdiObjects, StockObjectsAreNeverDeleted) {
  Canvas canvas(3, 1, PixelFormat::RGB565);
  // TRUE here does not mean removal: the same handle still selects and draws the white line below.
  EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_PEN)));
  SelectObject(canvas.dc(), GetStockObject(WHITE_PEN));
  EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_PEN)));  // selected, but stock: still fine
  MoveToEx(canvas.dc(), 0, 0, nullptr);
  LineTo(canvas.dc(), 3, 0);
  EXPECT_EQ(canvas.Picture(), Pic({"WWW"}));
}

TEST(GdiObjects, BadHandlesFailWithoutHarm) {
  Canvas canvas(2, 2, PixelFormat::XRGB8888);
  int local = 0;
  // Reading through 0x1234 would usually crash, and &local points to memory that holds no object,
  // so handles have to be checked without being followed.
  HGDIOBJ bogus[] = {nullptr, &local, reinterpret_cast<HGDIOBJ>(0x1234)};
  for (HGDIOBJ h : bogus) {
    EXPECT_FALSE(DeleteObject(h));
    EXPECT_EQ(SelectObject(canvas.dc(), h), nullptr);
    HDC dc = static_cast<HDC>(h);
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_FALSE(Rectangle(dc, 0, 0, 2, 2));
    EXPECT_FALSE(LineTo(dc, 1, 1));
    EXPECT_FALSE(SetPixelV(dc, 0, 0, kRed));
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_FALSE(TextOutA(dc, 0, 0, "x", 1));
    EXPECT_EQ(FillRect(canvas.dc(), nullptr, static_cast<HBRUSH>(h)), FALSE);
  }
  // A context is not an object DeleteObject takes, nor one SelectObject selects.
  EXPECT_FALSE(DeleteObject(canvas.dc()));
  // An HDC converts to HGDIOBJ without a cast, so the compiler accepts this and it takes a
  // run-time check to refuse it.
  EXPECT_EQ(SelectObject(canvas.dc(), canvas.dc()), nullptr);
  // The selection is untouched by the failures.
  EXPECT_EQ(SelectObject(canvas.dc(), GetStockObject(WHITE_PEN)), GetStockObject(BLACK_PEN));
  EXPECT_EQ(CreatePen(42, 1, kRed), nullptr);
}

TEST(GdiObjects, DeletedContextIsStale) {
  std::uint32_t pixel = 0;
  HDC dc = CreateBufferDC(&pixel, 1, 1, 4, PixelFormat::XRGB8888);
  ASSERT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_FALSE(SetPixelV(dc, 0, 0, kRed));
  EXPECT_FALSE(SetClip(dc, nullptr));
  EXPECT_EQ(pixel, 0u);
  // A new context never takes the old handle.
  HDC again = CreateBufferDC(&pixel, 1, 1, 4, PixelFormat::XRGB8888);
  // The buffer and sizes are the same as for dc, so a handle that was merely a reused address
  // could match the stale one.
  EXPECT_NE(again, dc);
  DeleteBufferDC(again);
  EXPECT_FALSE(DeleteDC(again));
}

}  // namespace
}  // namespace vt::gdi::test
