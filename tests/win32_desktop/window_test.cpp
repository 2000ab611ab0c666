// Window records: creation and destruction order, stale handles, geometry, subclassing, showing,
// the default window procedure's closing paths.
#include <cstring>

#include "recorder.h"
#include "vantor/headless.h"

namespace vt::test {
namespace {

using WindowTest = RecordingTest;

TEST_F(WindowTest, CreatingAVisibleWindowSendsCreationThenShowAndActivation) {
  HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ASSERT_TRUE(hwnd);
  // Both lists are the same, so this checks that each kind arrives exactly once and in this order;
  // messages of other kinds in between are ignored. Size and position are reported before the
  // window is shown, and activation runs from the application to the window to the keyboard focus.
  EXPECT_EQ(Messages({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_ACTIVATE,
                      WM_SETFOCUS}),
            (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_ACTIVATE,
                               WM_SETFOCUS}));
  EXPECT_EQ(GetForegroundWindow(), hwnd);
  EXPECT_EQ(GetFocus(), hwnd);
  EXPECT_TRUE(IsWindowVisible(hwnd));
}

TEST_F(WindowTest, CreateParamsReachNcCreateAndCreate) {
  int object = 0;
  std::vector<void*> seen;
  // For both messages lParam points to the creation record, which carries the last argument of
  // CreateWindowExA. Returning no value lets the default procedure answer; a zero answer to
  // WM_NCCREATE would stop the creation.
  answer = [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m == WM_NCCREATE || m == WM_CREATE) seen.push_back(reinterpret_cast<CREATESTRUCTA*>(l)->lpCreateParams);
    return std::nullopt;
  };
  HWND hwnd = CreateWindowExA(0, kClass, "t", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, &object);
  ASSERT_TRUE(hwnd);
  // The same pointer must show up twice, once for each message, since an object is often tied to
  // its window in either of them.
  EXPECT_EQ(seen, (std::vector<void*>{&object, &object}));
}

TEST_F(WindowTest, CreateAnsweredWithMinusOneDestroysTheWindow) {
  answer = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_CREATE) return -1;
    return std::nullopt;
  };
  EXPECT_EQ(Make(), nullptr);
  // The window existed by the time WM_CREATE refused it, so it still gets both destruction
  // messages, and neither size nor show messages come in between.
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
  // Make returned null, so the recorded messages are the one place where the handle can still be
  // found.
  EXPECT_FALSE(IsWindow(heard.front().hwnd));
}

TEST_F(WindowTest, ClassNamesIgnoreCaseAndAnUnknownClassOrParentFails) {
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
  // Class names are matched ignoring case, but only as a whole.
  const auto create = [](const char* name) {
    return CreateWindowExA(0, name, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  };
  ASSERT_STREQ(kClass, "VtRecorder");
  EXPECT_NE(create("vTrECORDER"), nullptr);
  // One letter short and, below, one letter too many: a comparison that stopped at the shorter
  // name would accept one of them.
  EXPECT_EQ(create("VtRecorde"), nullptr);
  EXPECT_EQ(create("VtRecorderX"), nullptr);
  // A child needs an existing parent. The made-up handle must make creation fail with the window
  // handle error, not the class error seen above.
  EXPECT_EQ(Make(WS_CHILD, reinterpret_cast<HWND>(0x5555)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

// WM_DESTROY parent first, down the tree; WM_NCDESTROY children first, up the tree.
TEST_F(WindowTest, DestroyOrderFollowsTheTree) {
  HWND parent = Make();
  HWND first = Make(WS_CHILD, parent, {0, 0, 10, 10}, 1);
  HWND grandchild = Make(WS_CHILD, first, {0, 0, 5, 5}, 3);
  HWND second = Make(WS_CHILD, parent, {0, 0, 10, 10}, 2);
  // Drops the creation messages, so the record starts with the destruction.
  Forget();
  ASSERT_TRUE(DestroyWindow(parent));
  std::vector<std::pair<HWND, UINT>> order;
  for (const Heard& h : heard) {
    if (h.message == WM_DESTROY || h.message == WM_NCDESTROY) order.emplace_back(h.hwnd, h.message);
  }
  // The first child's whole branch is visited before the second child in both passes. In the
  // second pass the grandchild goes before the first child, and the parent ends the list.
  EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{{parent, WM_DESTROY},
                                                       {first, WM_DESTROY},
                                                       {grandchild, WM_DESTROY},
                                                       {second, WM_DESTROY},
                                                       {grandchild, WM_NCDESTROY},
                                                       {first, WM_NCDESTROY},
                                                       {second, WM_NCDESTROY},
                                                       {parent, WM_NCDESTROY}}));
  for (HWND h : {parent, first, grandchild, second}) EXPECT_FALSE(IsWindow(h));
  EXPECT_TRUE(headless::Windows().empty());
}

TEST_F(WindowTest, OwnedWindowsGoBeforeTheirOwner) {
  HWND owner = Make();
  // Without WS_CHILD the parent argument names an owner: the popup is a top-level window, yet
  // GetParent still reports the owner and its life is tied to it.
  HWND popup = Make(WS_POPUP, owner);
  EXPECT_EQ(GetParent(popup), owner);
  Forget();
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(popup));
  ASSERT_FALSE(Of(WM_DESTROY).empty());
  // The popup must hear WM_DESTROY before its owner does, unlike a child, which hears it after its
  // parent.
  EXPECT_EQ(Of(WM_DESTROY).front().hwnd, popup);
}

TEST_F(WindowTest, DestroyingTheFocusWindowClearsFocusCaptureAndActivation) {
  HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Showing the window already gave it focus and activation, but capture has to be requested. All
  // three must be gone after the destruction, or later calls would hand out a dead handle.
  SetCapture(hwnd);
  DestroyWindow(hwnd);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(GetForegroundWindow(), nullptr);
}

// A handle of a destroyed window stays dead even when its slot holds a new window; every call on
// it, and on made-up values, fails cleanly.
TEST_F(WindowTest, StaleAndForeignHandlesFailEveryCall) {
  HWND old = Make();
  DestroyWindow(old);
  // Created right after the destruction, when the freed slot is available again, so a handle made
  // from the slot alone could equal the old one.
  HWND fresh = Make();
  ASSERT_NE(old, fresh);
  EXPECT_TRUE(IsWindow(fresh));
  // The list mixes a handle that was once valid with values that never were, among them -1, which
  // has a meaning as a message filter but is no window.
  for (HWND bad : {old, reinterpret_cast<HWND>(0x12345), reinterpret_cast<HWND>(-1), reinterpret_cast<HWND>(1)}) {
    SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(bad));
    Forget();
    RECT r{};
    POINT p{};
    EXPECT_FALSE(IsWindow(bad));
    EXPECT_EQ(SendMessageA(bad, WM_USER, 0, 0), 0);
    // The fresh window must not hear a message meant for the stale handle.
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(PostMessageA(bad, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(DestroyWindow(bad));
    EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
    EXPECT_FALSE(GetClientRect(bad, &r));
    EXPECT_FALSE(ClientToScreen(bad, &p));
    EXPECT_EQ(SetWindowLongPtrA(bad, GWLP_USERDATA, 7), 0);
    EXPECT_FALSE(SetForegroundWindow(bad));
    // The rectangle just lends some readable memory for a frame of one pixel; the call has to be
    // refused because of the handle.
    EXPECT_FALSE(PresentFrame(bad, FrameView{&r, 1, 1, 4, PixelFormat::XRGB8888}));
  }
}

struct GeometryCase {
  const char* name;
  DWORD style;
  bool child;
  RECT clientOnScreen;  // for a window at (100, 50) sized 300 x 250; a child at (10, 20) of it
};

class GeometryTest : public RecordingTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(GeometryTest, ClientAreaFollowsTheFrameRule) {
  const GeometryCase& c = GetParam();
  HWND parent = Make(WS_OVERLAPPEDWINDOW);
  // The child's rectangle is relative to the parent's client area and has the same 300 by 250 size
  // as the top-level windows, so the cases differ just in frame and origin.
  HWND hwnd = c.child ? Make(c.style, parent, {10, 20, 310, 270}) : Make(c.style);
  ASSERT_TRUE(hwnd);
  RECT client{};
  GetClientRect(hwnd, &client);
  // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
  EXPECT_EQ(client.right, c.clientOnScreen.right - c.clientOnScreen.left);
  EXPECT_EQ(client.bottom, c.clientOnScreen.bottom - c.clientOnScreen.top);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  EXPECT_EQ(origin.x, c.clientOnScreen.left);
  EXPECT_EQ(origin.y, c.clientOnScreen.top);
  // Converting the origin to the screen and back must give 0, 0 again, so the two conversions have
  // to use the same offset.
  ScreenToClient(hwnd, &origin);
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);
  // AdjustWindowRectEx turns the client rectangle back into the window rectangle.
  RECT window{};
  GetWindowRect(hwnd, &window);
  RECT adjusted = c.clientOnScreen;
  AdjustWindowRectEx(&adjusted, c.style, FALSE, 0);
  // RECT is four integers of equal size without padding, so comparing bytes compares the edges.
  EXPECT_EQ(std::memcmp(&adjusted, &window, sizeof(RECT)), 0);
}

// The frame takes 3 pixels at the left, right and bottom and 25 at the top, so 300 by 250 leaves a
// client area of 294 by 222 at (103, 75). Style 0 gets the same frame as the captioned window,
// while a popup has none. The child has none either, and starts at the parent's client origin plus
// its own offset: 103 + 10 = 113 and 75 + 20 = 95.
INSTANTIATE_TEST_SUITE_P(
    Styles, GeometryTest,
    ::testing::Values(GeometryCase{"captioned", WS_OVERLAPPEDWINDOW, false, {103, 75, 397, 297}},
                      GeometryCase{"plain_overlapped", 0, false, {103, 75, 397, 297}},
                      GeometryCase{"popup", WS_POPUP, false, {100, 50, 400, 300}},
                      GeometryCase{"child", WS_CHILD, true, {113, 95, 413, 345}}),
    [](const auto& info) { return std::string(info.param.name); });

LRESULT Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The procedure that was in place before the swap. It must be set before Subclass handles a
// message that it passes on.
WNDPROC previous = nullptr;
int subclassed = 0;

LRESULT Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Answered here without counting or chaining, which lets the test tell an intercepted message
  // from one passed on.
  if (message == WM_USER) return 42;
  ++subclassed;
  return CallWindowProcA(previous, hwnd, message, wParam, lParam);
}

TEST_F(WindowTest, SubclassingThroughTheWindowProcLongTakesEveryMessage) {
  HWND hwnd = Make();
  // The counter is a global and keeps its value between tests, so each use starts by resetting it.
  subclassed = 0;
  // The call installs the new procedure and returns the old one in a single step; the old one is
  // kept for chaining.
  previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass)));
  ASSERT_NE(previous, nullptr);
  Forget();
  EXPECT_EQ(SendMessageA(hwnd, WM_USER, 0, 0), 42);
  EXPECT_TRUE(heard.empty());  // the class procedure never saw it
  SendMessageA(hwnd, WM_USER + 1, 0, 0);
  // One, not two: the WM_USER sent before returned ahead of the counter.
  EXPECT_EQ(subclassed, 1);
  EXPECT_EQ(Messages(), std::vector<UINT>{WM_USER + 1});  // chained on
  EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&Subclass));
}

TEST_F(WindowTest, WindowLongsKeepUserDataIdAndStateBits) {
  HWND parent = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND child = Make(WS_CHILD | WS_VISIBLE, parent, {0, 0, 5, 5}, 77);
  // The setter returns the value it replaces, which is 0 for a new window, so a zero here does not
  // signal failure.
  EXPECT_EQ(SetWindowLongPtrA(child, GWLP_USERDATA, 1234), 0);
  EXPECT_EQ(GetWindowLongPtrA(child, GWLP_USERDATA), 1234);
  // The id given at creation can be read back three ways: as a window long, by looking up the
  // child from its parent, and by asking the child itself.
  EXPECT_EQ(GetWindowLongPtrA(child, GWLP_ID), 77);
  EXPECT_EQ(GetDlgItem(parent, 77), child);
  EXPECT_EQ(GetDlgCtrlID(child), 77);
  EXPECT_EQ(GetParent(child), parent);
  // The style is not frozen at creation: visibility and the minimized state appear in it as bits
  // that follow the window.
  EXPECT_TRUE(GetWindowLongPtrA(parent, GWL_STYLE) & WS_VISIBLE);
  ShowWindow(parent, SW_MINIMIZE);
  EXPECT_TRUE(GetWindowLongPtrA(parent, GWL_STYLE) & WS_MINIMIZE);
}

TEST_F(WindowTest, TextGoesThroughMessagesAndReachesTheDriver) {
  HWND hwnd = Make();
  ASSERT_TRUE(SetWindowTextA(hwnd, "Vantor game"));
  char small[6];
  // A buffer of 6 holds 5 characters and the terminator, so the text is cut and the count leaves
  // out the terminator. The length call below still reports all 11 characters.
  EXPECT_EQ(GetWindowTextA(hwnd, small, sizeof small), 5);
  EXPECT_STREQ(small, "Vanto");
  EXPECT_EQ(GetWindowTextLengthA(hwnd), 11);
  ASSERT_EQ(headless::Windows().size(), 1u);
  // The title as the headless driver holds it, uncut.
  EXPECT_EQ(headless::Windows()[0].title, "Vantor game");
}

TEST_F(WindowTest, ShowWindowReturnsThePreviousVisibility) {
  HWND hwnd = Make();
  // The result is the state before the call, not success: hidden gives false, then the repeated
  // show and the hide both give true.
  EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
  EXPECT_TRUE(ShowWindow(hwnd, SW_SHOW));
  EXPECT_TRUE(ShowWindow(hwnd, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(hwnd));
  // The second SW_SHOW changed nothing and so must send no message; otherwise there would be
  // three.
  EXPECT_EQ(Messages({WM_SHOWWINDOW}).size(), 2u);  // one to show, one to hide
  EXPECT_EQ(GetForegroundWindow(), nullptr);        // hiding the only window deactivates
}

TEST_F(WindowTest, MinimizeMaximizeRestoreChangeStateSizeAndActivation) {
  HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Kept to compare with the rectangle after the last restore.
  RECT normal{};
  GetWindowRect(hwnd, &normal);
  // The record is cleared before each of the first three state changes, so the messages read
  // afterwards belong to that step alone.
  Forget();

  ShowWindow(hwnd, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(hwnd));
  RECT client{};
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 0);
  ASSERT_FALSE(Of(WM_SIZE).empty());
  EXPECT_EQ(Of(WM_SIZE).back().wParam, SIZE_MINIMIZED);
  // Exactly one message: minimizing the sole window deactivates the application once, with a false
  // wParam.
  ASSERT_EQ(Of(WM_ACTIVATEAPP).size(), 1u);
  EXPECT_EQ(Of(WM_ACTIVATEAPP)[0].wParam, static_cast<WPARAM>(FALSE));
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  EXPECT_TRUE(headless::Windows()[0].minimized);

  Forget();
  ShowWindow(hwnd, SW_RESTORE);
  EXPECT_FALSE(IsIconic(hwnd));
  EXPECT_EQ(Of(WM_SIZE).back().wParam, SIZE_RESTORED);
  // The client size after restoring is the window size less the frame: 300 - 6 = 294 and 250 - 28
  // = 222.
  EXPECT_EQ(Of(WM_SIZE).back().lParam, MAKELPARAM(294, 222));
  EXPECT_EQ(Of(WM_ACTIVATEAPP).at(0).wParam, static_cast<WPARAM>(TRUE));
  EXPECT_EQ(GetForegroundWindow(), hwnd);

  Forget();
  ShowWindow(hwnd, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(hwnd));
  RECT window{};
  GetWindowRect(hwnd, &window);
  // The maximized window spans the full width of the 1024 by 768 headless screen.
  EXPECT_EQ(window.right - window.left, 1024);
  EXPECT_EQ(Of(WM_SIZE).back().wParam, SIZE_MAXIMIZED);
  // The frame stays when maximized, so the client area is 1018 by 740.
  EXPECT_EQ(Of(WM_SIZE).back().lParam, MAKELPARAM(1024 - 6, 768 - 28));

  ShowWindow(hwnd, SW_RESTORE);
  GetWindowRect(hwnd, &window);
  // Neither minimizing nor maximizing may overwrite the remembered normal rectangle, so position
  // and size must both match the start.
  EXPECT_EQ(std::memcmp(&window, &normal, sizeof(RECT)), 0);
  EXPECT_FALSE(IsZoomed(hwnd));
}

// System commands with the low four bits set (as the system menu sends them) still count.
TEST_F(WindowTest, DefaultProcedureCarriesOutSystemCommands) {
  HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // The extra 2 sits in the low four bits, so comparing wParam with SC_MINIMIZE without masking
  // would miss the command.
  SendMessageA(hwnd, WM_SYSCOMMAND, SC_MINIMIZE | 2, 0);
  EXPECT_TRUE(IsIconic(hwnd));
  // Goes from minimized straight to maximized, so the minimized state has to be cleared on the
  // way.
  SendMessageA(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(hwnd));
  EXPECT_FALSE(IsIconic(hwnd));
  SendMessageA(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsZoomed(hwnd));
  SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(hwnd));
}

// A window that posts the quit message when destroyed, closed three ways: each reaches
// DefWindowProc's WM_CLOSE, which destroys it, and the loop ends.
class CloseTest : public RecordingTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CloseTest, ClosingDestroysAndTheLoopEnds) {
  answer = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Posts the quit and still returns no value, so the default procedure goes on to handle
    // WM_DESTROY.
    if (m == WM_DESTROY) PostQuitMessage(5);
    return std::nullopt;
  };
  HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // A std::string makes the comparisons below compare text; with the raw parameter they would
  // compare pointers.
  std::string how = GetParam();
  if (how == "posted_close") PostMessageA(hwnd, WM_CLOSE, 0, 0);
  if (how == "close_box") headless::Close(hwnd);
  if (how == "alt_f4") {
    // Alt stays down around the F4 press, since F4 without it is an ordinary key.
    headless::KeyDown(VK_MENU);
    headless::PressKey(VK_F4);
    headless::KeyUp(VK_MENU);
  }
  MSG msg{};
  int got = 0;
  // The loop normally ends when GetMessage returns 0 for the quit; the count stops it after 100
  // messages if closing never leads there.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0 && ++got < 100) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  EXPECT_EQ(msg.message, WM_QUIT);
  // The exit code handed to PostQuitMessage in the WM_DESTROY handler arrives in wParam.
  EXPECT_EQ(msg.wParam, 5u);
  EXPECT_FALSE(IsWindow(hwnd));
  // Each way must produce a single WM_CLOSE, neither bypassing it nor sending it twice.
  EXPECT_EQ(Of(WM_CLOSE).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseTest, ::testing::Values("posted_close", "close_box", "alt_f4"));

TEST_F(WindowTest, PaintComesWhenNothingElseWaitsAndStopsOnceValidated) {
  HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  Pump();  // the first paint after showing
  Forget();
  // Invalidated before the message is posted, yet the paint is delivered second: painting waits
  // until the posted messages are gone.
  InvalidateRect(hwnd, nullptr, FALSE);
  PostMessageA(hwnd, WM_USER, 0, 0);
  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_PAINT);
  // Taking WM_PAINT from the queue does not settle it. Until the window is validated the next peek
  // would report it again.
  DispatchMessageA(&msg);  // the default procedure validates
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));

  ShowWindow(hwnd, SW_HIDE);
  InvalidateRect(hwnd, nullptr, FALSE);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));  // hidden windows are not painted
}

TEST_F(WindowTest, UpdateWindowPaintsAtOnceOnlyWhenNeeded) {
  HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Paints the area left over from showing the window, so the second call finds nothing to do and
  // must send nothing.
  UpdateWindow(hwnd);
  Forget();
  UpdateWindow(hwnd);
  EXPECT_TRUE(heard.empty());
  // A part of the client area rather than all of it, to show that the update rectangle keeps the
  // exact edges given.
  RECT part{10, 10, 20, 20};
  InvalidateRect(hwnd, &part, FALSE);
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
  EXPECT_EQ(update.left, 10);
  EXPECT_EQ(update.bottom, 20);
  UpdateWindow(hwnd);
  // WM_PAINT went directly to the procedure, with no message loop running. The default procedure
  // then validated the window, so no update area is left.
  EXPECT_EQ(Messages(), std::vector<UINT>{WM_PAINT});
  EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
}

}  // namespace
}  // namespace vt::test
