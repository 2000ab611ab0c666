// The queue: order, filters, PM_NOREMOVE, the quit message, sent messages, waiting headless,
// TranslateMessage.
#include "recorder.h"
#include "vantor/headless.h"

namespace vt::test {
namespace {

using MessageTest = RecordingTest;

// Removes matching messages without dispatching them, so the window procedures hear none of this.
// The cap of 100 ends the loop when a message keeps coming back, as WM_PAINT does for a window
// that nobody validates.
std::vector<UINT> Drain(HWND filter, UINT first, UINT last) {
  std::vector<UINT> got;
  MSG msg;
  while (PeekMessageA(&msg, filter, first, last, PM_REMOVE) && got.size() < 100) got.push_back(msg.message);
  return got;
}

// Both ends of the range count as inside it, and the pair 0, 0 means no filter. The messages in
// taken stand in the order they were posted, not in numeric order.
struct RangeCase {
  UINT first, last;
  std::vector<UINT> taken;
};

class RangeTest : public RecordingTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(RangeTest, RangeTakesOnlyItsMessagesInPostingOrder) {
  HWND hwnd = Make();
  // The posting order is deliberately not numeric: WM_USER + 2 goes in before WM_USER + 1, so a
  // queue that sorted by number, or walked the range value by value, would fail the second case.
  for (UINT m : {WM_USER + 2, WM_APP, WM_USER + 1, WM_KEYDOWN, WM_USER + 3}) PostMessageA(hwnd, m, 0, 0);
  EXPECT_EQ(Drain(nullptr, GetParam().first, GetParam().last), GetParam().taken);
}

// One post sequence serves every row. WM_USER + 1 to WM_USER + 2 yields the + 2 message first
// because it was posted first; WM_APP to WM_APP shows that a range of one value still matches; the
// mouse range matches nothing and must come back empty.
INSTANTIATE_TEST_SUITE_P(
    Ranges, RangeTest,
    ::testing::Values(RangeCase{0, 0, {WM_USER + 2, WM_APP, WM_USER + 1, WM_KEYDOWN, WM_USER + 3}},
                      RangeCase{WM_USER + 1, WM_USER + 2, {WM_USER + 2, WM_USER + 1}},
                      RangeCase{WM_KEYFIRST, WM_KEYLAST, {WM_KEYDOWN}},
                      RangeCase{WM_APP, WM_APP, {WM_APP}},
                      RangeCase{WM_MOUSEFIRST, WM_MOUSELAST, {}}));

TEST_F(MessageTest, NoRemoveLeavesTheMessageAtTheFront) {
  HWND hwnd = Make();
  PostMessageA(hwnd, WM_USER, 1, 2);
  PostMessageA(hwnd, WM_USER + 1, 0, 0);
  MSG msg{};
  // The second pass must find the same message again. Had the first peek removed it, this pass
  // would see WM_USER + 1.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER);
  }
  EXPECT_EQ(msg.hwnd, hwnd);
  EXPECT_EQ(msg.wParam, 1u);
  EXPECT_EQ(msg.lParam, 2);
  // Draining afterwards proves that the peeks neither removed nor duplicated nor reordered
  // anything.
  EXPECT_EQ(Drain(nullptr, 0, 0), (std::vector<UINT>{WM_USER, WM_USER + 1}));
}

TEST_F(MessageTest, WindowFilterTakesTheWindowAndItsChildrenOnly) {
  HWND a = Make();
  HWND child = Make(WS_CHILD, a, {0, 0, 5, 5});
  HWND b = Make();
  // The message for b is posted first, so a filter that merely took the front of the queue would
  // return it for a.
  PostMessageA(b, WM_USER + 1, 0, 0);
  PostMessageA(child, WM_USER + 2, 0, 0);
  PostMessageA(nullptr, WM_USER + 3, 0, 0);
  PostMessageA(a, WM_USER + 4, 0, 0);
  // Filtering on a takes the child's message as well as its own, still in posting order, and
  // leaves those for b and for no window.
  EXPECT_EQ(Drain(a, 0, 0), (std::vector<UINT>{WM_USER + 2, WM_USER + 4}));
  // The handle value -1 selects messages posted with a null window, which is how WM_USER + 3 was
  // queued.
  EXPECT_EQ(Drain(reinterpret_cast<HWND>(-1), 0, 0), std::vector<UINT>{WM_USER + 3});
  // A null filter accepts whatever is left, here just the message for b that both earlier filters
  // passed over.
  EXPECT_EQ(Drain(nullptr, 0, 0), std::vector<UINT>{WM_USER + 1});
}

TEST_F(MessageTest, MessagesOfADestroyedWindowAreDropped) {
  HWND a = Make();
  HWND b = Make();
  PostMessageA(a, WM_USER + 1, 0, 0);
  PostMessageA(b, WM_USER + 2, 0, 0);
  // The messages for a lie on both sides of the one for b, so dropping them must take entries from
  // the middle of the queue without disturbing their neighbour.
  PostMessageA(a, WM_USER + 3, 0, 0);
  DestroyWindow(a);
  EXPECT_EQ(Drain(nullptr, 0, 0), std::vector<UINT>{WM_USER + 2});
}

// Posted messages first, then the quit message, then painting; GetMessage answers 0 for the quit.
TEST_F(MessageTest, QuitComesAfterPostedMessagesAndBeforePainting) {
  HWND hwnd = Make(WS_POPUP | WS_VISIBLE);
  // The quit is requested before WM_USER is posted, yet must be delivered after it: it acts as a
  // state that is reported once the posted messages run out, not as an ordinary queue entry.
  PostQuitMessage(3);
  PostMessageA(hwnd, WM_USER, 0, 0);
  MSG msg{};
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, WM_USER);
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
  // The window was created visible and has not painted, so its WM_PAINT has been due all along and
  // surfaces now that the quit is taken.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_PAINT);
  EXPECT_EQ(msg.hwnd, hwnd);
}

TEST_F(MessageTest, QuitIsNotTakenThroughAWindowFilterOrOutsideItsRange) {
  HWND hwnd = Make();
  PostQuitMessage(0);
  MSG msg{};
  // The quit message belongs to no window, so a filter on a valid window must not find it.
  EXPECT_FALSE(PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE));
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER, WM_APP, PM_REMOVE));
  // Peeking with PM_NOREMOVE must leave the quit pending, or the next call would have nothing to
  // take.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));  // taken once
}

TEST_F(MessageTest, SendCallsTheProcedureAtOnceAndReentrantly) {
  HWND hwnd = Make();
  // The first message sends the second from inside its own handler, so the recorder's procedure
  // and this function are both entered again before the outer call returns.
  answer = [&](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_USER) return SendMessageA(h, WM_USER + 1, w + 1, 0) + 1;
    if (m == WM_USER + 1) return static_cast<LRESULT>(w * 10);
    return std::nullopt;
  };
  Forget();
  // Traced: WM_USER with 4 sends WM_USER + 1 with 5, which answers 5 * 10 = 50, and the outer
  // handler adds 1 to give 51.
  EXPECT_EQ(SendMessageA(hwnd, WM_USER, 4, 0), 51);
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_USER, WM_USER + 1}));
  MSG msg;
  // Sent messages go straight to the procedure, so the queue must still be empty.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(MessageTest, DispatchCallsTheProcedureOfTheMessagesWindow) {
  HWND a = Make();
  HWND b = Make();
  Forget();
  // The message is built by hand and never queued, so the window it names is all that dispatching
  // has to go by.
  MSG msg{b, WM_USER + 9, 1, 2, 0, {}};
  DispatchMessageA(&msg);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].hwnd, b);
  EXPECT_NE(heard[0].hwnd, a);
}

TEST_F(MessageTest, HeadlessGetMessageWithoutIdleHookEndsTheLoopInsteadOfHanging) {
  Make();
  MSG msg{};
  // With an empty queue and no hook nothing could ever arrive, so the wait ends as if a quit had
  // been posted.
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
  EXPECT_EQ(msg.message, WM_QUIT);
}

TEST_F(MessageTest, IdleHookScriptsInputWhileGetMessageWaits) {
  HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Clears what showing the window left waiting, such as its first paint, so that the list below
  // holds key messages alone.
  Pump();
  int calls = 0;
  // The hook runs when GetMessage finds nothing to return. True means look again, which finds the
  // key pressed on the first call; false on the second call ends the loop.
  headless::SetIdleHook([&] {
    ++calls;
    if (calls == 1) headless::PressKey('Q');
    return calls < 2;  // the second idle moment gives up
  });
  std::vector<UINT> got;
  MSG msg{};
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    got.push_back(msg.message);
  }
  // The press queues both key messages before the loop sees either, yet WM_CHAR, added while
  // WM_KEYDOWN is translated, comes ahead of the waiting WM_KEYUP.
  EXPECT_EQ(got, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(MessageTest, IdleHookThatChangesNothingCannotSpinForever) {
  Make();
  int calls = 0;
  // The hook keeps claiming progress without queueing anything, so GetMessage has to give up by
  // itself, well before the hook would return false.
  headless::SetIdleHook([&] { return ++calls < 1000000; });
  MSG msg{};
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
  EXPECT_LT(calls, 1000000);
}

// --- TranslateMessage -------------------------------------------------------------------------

struct CharCase {
  // Becomes the last part of the generated test name, so it must be unique in the table and use
  // just letters, digits and underscores.
  const char* name;
  std::vector<int> held;  // keys held down while the key is pressed
  bool capsLock;
  int vk;
  int character;  // 0: no character
};

class TranslateTest : public RecordingTest, public ::testing::WithParamInterface<CharCase> {};

TEST_P(TranslateTest, KeyGivesTheUsLayoutCharacter) {
  const CharCase& c = GetParam();
  Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // A full press, down and up, toggles the lock, and it has to come before the key under test.
  if (c.capsLock) headless::PressKey(VK_CAPITAL);
  for (int vk : c.held) headless::KeyDown(vk);
  headless::PressKey(c.vk);
  for (int vk : c.held) headless::KeyUp(vk);
  // The characters come into being here: Pump translates each key message and dispatches the
  // resulting WM_CHAR to the recorder.
  Pump();
  std::vector<WPARAM> chars;
  for (const Heard& h : Of(WM_CHAR)) chars.push_back(h.wParam);
  EXPECT_EQ(chars, c.character ? std::vector<WPARAM>{static_cast<WPARAM>(c.character)} : std::vector<WPARAM>{});
}

// Caps Lock affects letters but not digits, and Shift cancels it, so both together give 'a' again.
// Ctrl with a letter gives its place in the alphabet, 3 for C and 26 for Z, while Ctrl with a
// digit gives no character.
INSTANTIATE_TEST_SUITE_P(
    UsLayout, TranslateTest,
    ::testing::Values(CharCase{"letter", {}, false, 'A', 'a'}, CharCase{"shift_letter", {VK_SHIFT}, false, 'A', 'A'},
                      CharCase{"caps_letter", {}, true, 'A', 'A'},
                      CharCase{"caps_shift_letter", {VK_SHIFT}, true, 'A', 'a'},
                      CharCase{"right_shift_letter", {VK_RSHIFT}, false, 'G', 'G'},
                      CharCase{"shift_digit", {VK_SHIFT}, false, '1', '!'},
                      CharCase{"caps_digit", {}, true, '1', '1'},
                      CharCase{"slash", {}, false, VK_OEM_2, '/'},
                      CharCase{"shift_slash", {VK_SHIFT}, false, VK_OEM_2, '?'},
                      CharCase{"shift_quote", {VK_SHIFT}, false, VK_OEM_7, '"'},
                      CharCase{"space", {}, false, VK_SPACE, ' '}, CharCase{"enter", {}, false, VK_RETURN, 13},
                      CharCase{"backspace", {}, false, VK_BACK, 8}, CharCase{"tab", {}, false, VK_TAB, 9},
                      CharCase{"escape", {}, false, VK_ESCAPE, 27},
                      CharCase{"ctrl_c", {VK_CONTROL}, false, 'C', 3},
                      CharCase{"ctrl_z", {VK_CONTROL}, false, 'Z', 26},
                      CharCase{"ctrl_digit", {VK_CONTROL}, false, '5', 0},
                      CharCase{"numpad", {}, false, VK_NUMPAD0 + 7, '7'}, CharCase{"arrow", {}, false, VK_LEFT, 0},
                      CharCase{"function_key", {}, false, VK_F1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageTest, TypedTextArrivesAsCharacters) {
  Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // The count covers the 13 printable characters and the newline.
  EXPECT_EQ(headless::TypeText("Hi, Vantor 2!\n\x01"), 14u);  // the control character cannot be typed
  Pump();
  std::string typed;
  for (const Heard& h : Of(WM_CHAR)) typed += static_cast<char>(h.wParam);
  // The newline is typed with the Enter key, whose character is a carriage return, so it does not
  // come back as '\n'.
  EXPECT_EQ(typed, "Hi, Vantor 2!\r");
}

// A character comes right after its key, ahead of keys pressed later, so a key stream that mixes
// characters and navigation keys keeps the order they were typed in.
TEST_F(MessageTest, CharacterArrivesBeforeTheNextKey) {
  Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // All the keys are queued before Pump translates the first. A character appended at the end of
  // the queue would therefore arrive after VK_LEFT.
  headless::TypeText("ab");
  headless::PressKey(VK_LEFT);
  Pump();
  std::vector<std::pair<UINT, WPARAM>> stream;
  for (const Heard& h : heard) {
    if (h.message == WM_KEYDOWN || h.message == WM_CHAR) stream.emplace_back(h.message, h.wParam);
  }
  EXPECT_EQ(stream, (std::vector<std::pair<UINT, WPARAM>>{
                        {WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_KEYDOWN, 'B'}, {WM_CHAR, 'b'}, {WM_KEYDOWN, VK_LEFT}}));
}

TEST_F(MessageTest, TranslateAnswersForKeyMessagesOnly) {
  HWND hwnd = Make();
  MSG key{hwnd, WM_KEYUP, 'A', 0, 0, {}};
  MSG other{hwnd, WM_USER, 'A', 0, 0, {}};
  // The answer tells whether the message is a key message, not whether a character resulted: a key
  // release answers true, yet the queue stays empty below.
  EXPECT_TRUE(TranslateMessage(&key));
  EXPECT_FALSE(TranslateMessage(&other));
  EXPECT_FALSE(TranslateMessage(nullptr));
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

}  // namespace
}  // namespace vt::test
