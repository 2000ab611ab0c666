// The desktop: display settings following the headless desktop, display devices, metrics, the
// cursor, beeps and boxes, frames kept and saved.
#include <array>
#include <cstring>
#include <fstream>

#include "recorder.h"
#include "vantor/headless.h"

namespace vt::test {
namespace {

// Drives the Win32-style display, cursor and message box calls against a headless desktop and
// checks both what they return and which messages the test windows hear. The fixtures build on
// RecordingTest: Make creates a window whose messages are recorded, Of picks the recorded ones of
// a kind, and Forget drops what came before the step under test. Desktop tests change the mode
// through the headless side or ChangeDisplaySettingsA, then compare settings, metrics and
// announcements. Frame tests present pixel buffers to one window and read back the frames that the
// headless desktop kept or saved.
class DesktopTest : public RecordingTest {
 protected:
  // The caller picks current or registry settings by the index it passes. dmSize is set first
  // because the call uses it to know which version of the structure it is filling.
  DEVMODEA Settings(DWORD which) {
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    EXPECT_TRUE(EnumDisplaySettingsA(nullptr, which, &mode));
    return mode;
  }
  // Unpacks each recorded message into {bits per pixel, width, height}: the depth travels in
  // wParam, the width in the low word of lParam and the height in the high word.
  std::vector<std::array<int, 3>> DisplayChanges() {
    std::vector<std::array<int, 3>> out;
    for (const Heard& h : Of(WM_DISPLAYCHANGE)) {
      out.push_back({static_cast<int>(h.wParam), LOWORD(h.lParam), HIWORD(h.lParam)});
    }
    return out;
  }
};

// A game started on an 8-bit desktop sees it, then hears of the change to 16 bits.
TEST_F(DesktopTest, SettingsFollowTheDesktopAndChangesAreAnnounced) {
  // The mode is set before the windows exist, so the two of them start out on the 8-bit desktop.
  ASSERT_TRUE(headless::SetDesktopMode(DisplayMode{800, 600, 8, 60}));
  HWND a = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND b = Make(WS_POPUP);
  EXPECT_EQ(Settings(ENUM_CURRENT_SETTINGS).dmBitsPerPel, 8u);
  EXPECT_EQ(Settings(ENUM_REGISTRY_SETTINGS).dmPelsWidth, 800u);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
  Forget();

  ASSERT_TRUE(headless::SetDesktopMode(DisplayMode{1280, 1024, 16, 60}));
  // Two equal entries, one for each top-level window: the hidden popup is told as well as the
  // visible window.
  EXPECT_EQ(DisplayChanges(), (std::vector<std::array<int, 3>>{{16, 1280, 1024}, {16, 1280, 1024}}));
  std::vector<HWND> told;
  for (const Heard& h : Of(WM_DISPLAYCHANGE)) told.push_back(h.hwnd);
  EXPECT_EQ(std::count(told.begin(), told.end(), a) + std::count(told.begin(), told.end(), b), 2);
  EXPECT_EQ(Settings(ENUM_CURRENT_SETTINGS).dmBitsPerPel, 16u);
  EXPECT_EQ(Settings(ENUM_CURRENT_SETTINGS).dmPelsHeight, 1024u);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);

  Forget();
  headless::SetDesktopMode(DisplayMode{1280, 1024, 16, 60});
  EXPECT_TRUE(DisplayChanges().empty());  // no change, no message
}

// A full-screen mode is temporary: it shows in the current settings and the screen metrics, while
// the registry settings keep the desktop's own 1024 x 768 x 32.
TEST_F(DesktopTest, FullScreenModeChangesCurrentButNotRegistrySettings) {
  Make(WS_POPUP | WS_VISIBLE);
  Forget();
  DEVMODEA want = ModeOf(640, 480, 16);
  ASSERT_EQ(ChangeDisplaySettingsA(&want, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(Settings(ENUM_CURRENT_SETTINGS).dmPelsWidth, 640u);
  EXPECT_EQ(Settings(ENUM_CURRENT_SETTINGS).dmBitsPerPel, 16u);
  EXPECT_EQ(Settings(ENUM_REGISTRY_SETTINGS).dmPelsWidth, 1024u);
  EXPECT_EQ(Settings(ENUM_REGISTRY_SETTINGS).dmBitsPerPel, 32u);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
  EXPECT_EQ(DisplayChanges(), (std::vector<std::array<int, 3>>{{16, 640, 480}}));

  Forget();
  // A desktop change made now reaches only the registry settings. The screen still shows 640 x
  // 480, so no window is told until the full-screen mode ends.
  headless::SetDesktopMode(DisplayMode{1024, 768, 8, 60});  // behind the full-screen mode
  EXPECT_TRUE(DisplayChanges().empty());
  EXPECT_EQ(Settings(ENUM_REGISTRY_SETTINGS).dmBitsPerPel, 8u);

  // A null mode with no flags goes back to the registry settings. These are now 8 bits deep, so
  // the announcement carries the depth that was set behind the full-screen mode.
  ASSERT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(DisplayChanges(), (std::vector<std::array<int, 3>>{{8, 1024, 768}}));
  EXPECT_EQ(Settings(ENUM_CURRENT_SETTINGS).dmBitsPerPel, 8u);
}

TEST_F(DesktopTest, ImpossibleModesAreRefusedAndChangeNothing) {
  DEVMODEA bad{};
  bad.dmFields = DM_BITSPERPEL;
  bad.dmBitsPerPel = 12;
  EXPECT_EQ(ChangeDisplaySettingsA(&bad, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
  // dmFields says which members count. The 12 bits from the first try are still in the structure
  // but no longer named, so this refusal is due to the zero width alone.
  bad.dmFields = DM_PELSWIDTH;
  bad.dmPelsWidth = 0;
  EXPECT_EQ(ChangeDisplaySettingsA(&bad, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
  for (DisplayMode m : {DisplayMode{0, 480, 32, 60}, DisplayMode{640, -1, 32, 60}, DisplayMode{640, 480, 15, 60}}) {
    EXPECT_FALSE(headless::SetDesktopMode(m));
  }
  // After five refused modes the screen width and the desktop's depth are still those the test
  // started with.
  EXPECT_EQ(Settings(ENUM_CURRENT_SETTINGS).dmPelsWidth, 1024u);
  EXPECT_EQ(headless::Desktop().bitsPerPixel, 32);
}

TEST_F(DesktopTest, ModeListHasTheEngineModesThenTheDesktopsOwn) {
  // Walks the mode list by index until the call returns false. The limit of 20 stops the loop
  // should the list never end.
  auto list = [] {
    std::vector<std::array<DWORD, 3>> modes;
    DEVMODEA m{};
    for (DWORD i = 0; EnumDisplaySettingsA(nullptr, i, &m) && i < 20; ++i) {
      modes.push_back({m.dmPelsWidth, m.dmPelsHeight, m.dmBitsPerPel});
      EXPECT_EQ(m.dmSize, sizeof(DEVMODEA));
    }
    return modes;
  };
  EXPECT_EQ(list(), (std::vector<std::array<DWORD, 3>>{
                        {640, 480, 16}, {640, 480, 32}, {800, 600, 16}, {800, 600, 32}, {1024, 768, 32}}));
  headless::SetDesktopMode(DisplayMode{800, 600, 32, 60});
  // 800 x 600 x 32 is already one of the four engine modes, so the desktop adds no fifth entry;
  // 1024 x 768 x 32 was there only as the desktop's own.
  EXPECT_EQ(list().size(), 4u);  // listed once
}

// Callers may hand in only the first four fields (cb = 168); the rest is not theirs.
TEST_F(DesktopTest, DisplayDeviceIsFilledOnlyUpToCb) {
  // 168 bytes are cb (4), DeviceName (32), DeviceString (128) and StateFlags (4).
  constexpr std::size_t kShort = 168;
  alignas(DISPLAY_DEVICEA) unsigned char buffer[sizeof(DISPLAY_DEVICEA)];
  // The pattern fills the whole buffer so that a write past the short size shows as a changed byte
  // in the loop below.
  std::memset(buffer, 0xAB, sizeof buffer);
  auto* device = reinterpret_cast<DISPLAY_DEVICEA*>(buffer);
  device->cb = kShort;
  ASSERT_TRUE(EnumDisplayDevicesA(nullptr, 0, device, 0));
  EXPECT_STREQ(device->DeviceString, "Vantor Headless Display");
  EXPECT_TRUE(device->StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE);
  EXPECT_EQ(device->cb, kShort);
  for (std::size_t i = kShort; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 0xAB) << "byte " << i;
  // There is one display device, so index 1 ends the enumeration; a cb of 0 is refused even for
  // index 0.
  EXPECT_FALSE(EnumDisplayDevicesA(nullptr, 1, device, 0));
  device->cb = 0;
  EXPECT_FALSE(EnumDisplayDevicesA(nullptr, 0, device, 0));
}

// The mouse tests rest on these sizes: a captioned window at (100, 50) has its client area at (100
// + 3, 50 + 3 + 22) = (103, 75). An unknown index gives 0.
TEST_F(DesktopTest, MetricsOfTheFrame) {
  EXPECT_EQ(GetSystemMetrics(SM_CXFIXEDFRAME), 3);
  EXPECT_EQ(GetSystemMetrics(SM_CYFIXEDFRAME), 3);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 22);
  EXPECT_EQ(GetSystemMetrics(9999), 0);
}

// The steps share one counter that starts at 0, so their order matters. The cursor is visible
// while the count is 0 or more: two hides take it to -2, the first show leaves it hidden at -1,
// and the second brings it back at 0.
TEST_F(DesktopTest, ShowCursorCountsAndTellsTheDriverOnCrossing) {
  struct {
    BOOL show;
    int count;
    bool visible;
  } steps[] = {{FALSE, -1, false}, {FALSE, -2, false}, {TRUE, -1, false}, {TRUE, 0, true}, {TRUE, 1, true}};
  for (const auto& s : steps) {
    EXPECT_EQ(ShowCursor(s.show), s.count);
    EXPECT_EQ(headless::CursorVisible(), s.visible);
  }
}

TEST_F(DesktopTest, SetCursorPosMovesTheCursorLikeTheUser) {
  HWND hwnd = Make(WS_POPUP | WS_VISIBLE);
  Forget();
  // The popup has no frame and stands at (100, 50), so screen (120, 70) reaches it as client (20,
  // 20).
  SetCursorPos(120, 70);
  POINT p{};
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 120);
  EXPECT_EQ(p.y, 70);
  Pump();
  ASSERT_EQ(Of(WM_MOUSEMOVE).size(), 1u);
  EXPECT_EQ(Of(WM_MOUSEMOVE)[0].hwnd, hwnd);
  EXPECT_EQ(Of(WM_MOUSEMOVE)[0].lParam, MAKELPARAM(20, 20));
  // Each coordinate is clamped by itself: -50 becomes 0, and 5000 becomes 767, the last row of a
  // 768-line screen.
  SetCursorPos(-50, 5000);  // kept on the screen
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 767);
}

// Both ways of showing a box end in the same list, as pairs of title and text. MessageBoxA takes
// the text first, so its arguments appear swapped there, and it answers IDOK without waiting for
// anyone.
TEST_F(DesktopTest, BeepsAndBoxesAreRecorded) {
  MessageBeep(0);
  EXPECT_EQ(headless::Beeps(), 1);
  EXPECT_EQ(MessageBoxA(nullptr, "Disk full", "Game", MB_OK | MB_ICONWARNING), IDOK);
  ShowWarningBox("Vantor", "No 3D");
  ASSERT_EQ(headless::Warnings().size(), 2u);
  EXPECT_EQ(headless::Warnings()[0], (std::pair<std::string, std::string>{"Game", "Disk full"}));
  EXPECT_EQ(headless::Warnings()[1].second, "No 3D");
}

// --- Frames -----------------------------------------------------------------------------------

class FrameTest : public RecordingTest {
 protected:
  // The frame tests share this visible popup as the window they present to.
  void SetUp() override {
    RecordingTest::SetUp();
    hwnd = Make(WS_POPUP | WS_VISIBLE);
  }
  // The buffer dies when this returns, yet the tests read the frames afterwards, so a kept frame
  // must own a copy of its pixels. Rows are packed: the pitch is four bytes a pixel.
  bool Present(std::uint32_t fill, int width = 4, int height = 2) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), fill);
    return PresentFrame(hwnd, FrameView{pixels.data(), width, height, width * 4, PixelFormat::XRGB8888});
  }
  HWND hwnd = nullptr;
};

TEST_F(FrameTest, FramesAreKeptInOrderUpToTheCapacity) {
  EXPECT_EQ(headless::FrameCapacity(), 64u);
  headless::SetFrameCapacity(2);
  AdvanceClock(5);
  // The frames are stamped 5, 15 and 25. With room for two, the first is dropped, so index 0 holds
  // colour 2 and index 1 holds colour 3 at time 25, while FrameCount still counts three.
  for (std::uint32_t c : {1u, 2u, 3u}) {
    ASSERT_TRUE(Present(c));
    AdvanceClock(10);
  }
  EXPECT_EQ(headless::FrameCount(), 3u);
  ASSERT_EQ(headless::Frames().size(), 2u);
  EXPECT_EQ(headless::Frames()[0].Pixel(0, 0), 2u);
  EXPECT_EQ(headless::Frames()[1].time, 25u);
  ASSERT_NE(headless::LastFrame(hwnd), nullptr);
  EXPECT_EQ(headless::LastFrame(hwnd)->Pixel(3, 1), 3u);
  EXPECT_EQ(headless::LastFrame(reinterpret_cast<HWND>(0x777)), nullptr);
}

TEST_F(FrameTest, SixteenBitFramesAreWidenedAndPitchIsHonoured) {
  // Two rows of two pixels with a padded pitch: red, green / blue, white in RGB565.
  std::uint16_t pixels[] = {0xF800, 0x07E0, 0xDEAD, 0x001F, 0xFFFF, 0xBEEF};
  // The pitch of 6 bytes is two 16-bit pixels plus one of padding. 0xDEAD and 0xBEEF are that
  // padding and must not show up; with the pitch ignored, the second row would start at 0xDEAD.
  ASSERT_TRUE(PresentFrame(hwnd, FrameView{pixels, 2, 2, 6, PixelFormat::RGB565}));
  const headless::Frame* f = headless::LastFrame();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Pixel(0, 0), 0xFF0000u);
  EXPECT_EQ(f->Pixel(1, 0), 0x00FF00u);
  EXPECT_EQ(f->Pixel(0, 1), 0x0000FFu);
  EXPECT_EQ(f->Pixel(1, 1), 0xFFFFFFu);
}

// The redraw view's tint goes half way to magenta inside its rectangles (each pixel once, however
// many rectangles cover it), in both formats, and leaves the frame handed in as it was.
TEST_F(FrameTest, TintedRectanglesShowHalfWayToMagentaInBothFormats) {
  // The first two rectangles overlap at x = 1 and the first runs past the right edge. The third,
  // clipped to the frame, covers only the first pixel of the second row.
  const RECT tints[] = {{1, 0, 5, 1}, {0, 0, 2, 1}, {-3, 1, 1, 9}};
  TintWhenPresenting(tints, 3);
  std::uint32_t wide[] = {0x00FF00, 0x102030, 0x00FF00, 0, 0x10, 0xFFFFFF, 0x00FF00, 0x00FF00};  // 4 x 2
  ASSERT_TRUE(PresentFrame(hwnd, FrameView{wide, 4, 2, 16, PixelFormat::XRGB8888}));
  // Each channel is halved, then 0x80 is added to red and blue: 0x102030 becomes 0x081018, then
  // 0x881098. That pixel lies under two rectangles; tinted twice it would be 0xC408CC.
  const std::uint32_t tintedWide[] = {0x807F80, 0x881098, 0x807F80, 0x800080, 0x800088, 0xFFFFFF, 0x00FF00, 0x00FF00};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(headless::LastFrame()->Pixel(i % 4, i / 4), tintedWide[i]) << i;
  EXPECT_EQ(wide[0], 0x00FF00u) << "the frame handed in keeps its pixels";
  std::uint16_t narrow[] = {0x07E0, 0xFFFF};  // green, white; only the first is tinted
  const RECT first{0, 0, 1, 1};
  TintWhenPresenting(&first, 1);
  ASSERT_TRUE(PresentFrame(hwnd, FrameView{narrow, 2, 1, 4, PixelFormat::RGB565}));
  // In 5-6-5 the tinted green is 16, 31, 16; widened to eight bits, 16 of 31 gives 0x84 and 31 of
  // 63 gives 0x7D.
  EXPECT_EQ(headless::LastFrame()->Pixel(0, 0), 0x847D84u) << "15, 31 and 15 of 5-6-5 halved, then 16, 0, 16 added";
  EXPECT_EQ(headless::LastFrame()->Pixel(1, 0), 0xFFFFFFu);
  // An empty list ends the tint, so the same pixels come out plain again.
  TintWhenPresenting(nullptr, 0);
  ASSERT_TRUE(PresentFrame(hwnd, FrameView{narrow, 2, 1, 4, PixelFormat::RGB565}));
  EXPECT_EQ(headless::LastFrame()->Pixel(0, 0), 0x00FF00u);
}

TEST_F(FrameTest, BadFramesAreRefusedForShowingAndSaving) {
  std::uint32_t px[4] = {};
  // Each case breaks one rule of a valid view. In the last, 0x40000000 pixels of 4 bytes make
  // 2^32, which would wrap to 0 in 32-bit arithmetic and make a pitch of 8 look long enough.
  const struct {
    const char* what;
    FrameView frame;
  } cases[] = {
      {"no pixels", FrameView{nullptr, 2, 2, 8, PixelFormat::XRGB8888}},
      {"pitch too short", FrameView{px, 2, 2, 4, PixelFormat::XRGB8888}},
      {"no width", FrameView{px, 0, 2, 8, PixelFormat::XRGB8888}},
      {"negative height", FrameView{px, 2, -1, 8, PixelFormat::XRGB8888}},
      {"no such format", FrameView{px, 2, 2, 8, static_cast<PixelFormat>(7)}},
      // A row of this width takes more bytes than an int holds: no pitch is long enough.
      {"row beyond int", FrameView{px, 0x40000000, 1, 8, PixelFormat::XRGB8888}},
  };
  const std::string png = (ScratchDir() / "bad.png").string();
  ReportCatcher reports;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared on each round so that the error code read below must come from this case and not
    // from the one before.
    SetLastError(0);
    EXPECT_FALSE(PresentFrame(hwnd, c.frame));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
    EXPECT_FALSE(headless::SaveFramePng(c.frame, png));
  }
  EXPECT_EQ(headless::FrameCount(), 0u);
  EXPECT_FALSE(std::filesystem::exists(png));
  // Twelve refused calls, two a case, leave six lines: one report for each case.
  EXPECT_EQ(reports.Lines().size(), std::size(cases));
  EXPECT_TRUE(reports.Heard("cannot save " + png));
}

TEST_F(FrameTest, FileThatCannotBeWrittenSaysWhy) {
  ASSERT_TRUE(Present(0x00FF8000u));
  const std::filesystem::path file = ScratchDir() / "file";
  // The stream is a temporary, so the file is closed and on the disk at the end of this statement.
  // The path below then uses it as a folder, which cannot be opened or created.
  std::ofstream(file) << "not a folder";
  const std::string png = (file / "frame.png").string();
  ReportCatcher reports;
  SetLastError(0);
  EXPECT_FALSE(headless::SaveFramePng(*headless::LastFrame(), png));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_PATH_NOT_FOUND});
  EXPECT_TRUE(reports.Heard("cannot save " + png)) << testing::PrintToString(reports.Lines());
}

// PNG stores its numbers with the high byte first: the bytes 0, 0, 0, 7 give 7.
std::uint32_t BigEndian(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

TEST_F(FrameTest, FrameIsSavedAsPng) {
  ASSERT_TRUE(Present(0x00FF8000u, 7, 3));
  std::filesystem::path file = ScratchDir() / "frame.png";
  ASSERT_TRUE(headless::SaveFramePng(*headless::LastFrame(), file.string()));
  std::ifstream in(file, std::ios::binary);
  // 24 bytes reach just past the two sizes: an 8-byte signature, the chunk's length and type at 8
  // and 12, then the width at 16 and the height at 20.
  unsigned char head[24] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  ASSERT_TRUE(in);
  EXPECT_EQ(std::memcmp(head, "\x89PNG\r\n\x1a\n", 8), 0);
  EXPECT_EQ(BigEndian(head + 16), 7u);  // IHDR width and height
  EXPECT_EQ(BigEndian(head + 20), 3u);

  // Neither folder exists yet, so saving has to create the missing parents itself.
  std::filesystem::path nested = file.parent_path() / "new" / "folder" / "x.png";
  EXPECT_TRUE(headless::SaveFramePng(*headless::LastFrame(), nested.string()));
  EXPECT_TRUE(std::filesystem::exists(nested));
  EXPECT_FALSE(headless::SaveFramePng(*headless::LastFrame(), (file / "x.png").string()));  // under a file
  EXPECT_FALSE(headless::SaveFramePng(headless::Frame{}, file.string()));
}

}  // namespace
}  // namespace vt::test
