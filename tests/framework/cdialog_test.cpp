// Modal dialogs from templates, driven the way a user would: the headless desktop's idle hook runs
// the next scripted step whenever the dialog's loop waits for input.
#include "vantor/cdialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "test_support.h"
#include "vantor/cwinapp.h"
#include "vantor/headless.h"
#include "vantor/module_state.h"
#include "vantor/resources.h"

namespace {

constexpr int kEdit = 1000;
constexpr int kLabel = 1001;
constexpr int kCheck = 1002;
constexpr int kResourceId = 201;
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// The position and size, like those of the controls, are in dialog units: the painting test
// converts 160 and 80 to pixels before comparing. Each control row gives id, window class, style,
// x, y, width, height and text.
const vt::fw::DialogTemplate kNameTemplate{
    kResourceId,
    "Name",
    kDialogStyle,
    "MS Sans Serif",
    8,
    0,
    0,
    160,
    80,
    {{IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 20, 60, 50, 14, "OK"},
     {IDCANCEL, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 90, 60, 50, 14, "Cancel"},
     {kEdit, "EDIT", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, 10, 10, 140, 12, ""},
     {kLabel, "STATIC", SS_LEFT, 10, 28, 140, 10, "Your name"},
     {kCheck, "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 42, 100, 10, "Remember"}}};

// Registers the object itself under its number. The resource test compares the address found with
// &kNameTemplate, so registering a copy would fail it.
VT_RESOURCES(VT_RESOURCE(vt::res::kDialog, kResourceId, &kNameTemplate, sizeof kNameTemplate));

class NameDialog : public CDialog {
 public:
  // The template can be replaced so that a test can run the same class on a broken one.
  explicit NameDialog(CWnd* parent = nullptr, const vt::fw::DialogTemplate* t = &kNameTemplate)
      : CDialog(t, parent) {}
  // The three letters matter: the first test erases them with exactly three backspaces.
  CString name = "Ann";
  int remember = 0;
  int initCalls = 0;
  // Starts at 0, so reading -1 later proves that OnInitDialog stored a value here.
  int resultDuringInit = 0;

  // Reads the result before the base call, while the dialog is still being set up. The base call
  // must stay, since it is what fills the controls from the members through DoDataExchange.
  BOOL OnInitDialog() override {
    ++initCalls;
    resultDuringInit = GetModalResult();
    return CDialog::OnInitDialog();
  }
  // Serves both directions, members to controls at the start and back on OK. The length check
  // directly follows the transfer of the field it checks, so a failure is tied to kEdit. While
  // loading, the same check also sets the edit's typing limit of 5.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, kEdit, name);
    DDV_MaxChars(dx, name, 5);
    DDX_Check(dx, kCheck, remember);
  }

 protected:
  // Ticking the box ends the dialog with a result of its own.
  void OnRemember() { EndDialog(42); }
  DECLARE_MESSAGE_MAP()
};

// Only the check box's click is mapped here. OK and Cancel are left to CDialog, which this map
// names as its base.
BEGIN_MESSAGE_MAP(NameDialog, CDialog)
  ON_BN_CLICKED(kCheck, OnRemember)
END_MESSAGE_MAP()

// A stand-in for the game window that owns the dialog.
class GameWnd : public CWnd {
 public:
  int appMessages = 0;
  int enterIdles = 0;

 protected:
  LRESULT OnAppMessage(WPARAM, LPARAM) {
    ++appMessages;
    return 0;
  }
  // The dialog's loop tells its owner when it has nothing to do; counting that shows the owner was
  // notified.
  void OnEnterIdle(UINT, CWnd*) { ++enterIdles; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(GameWnd, CWnd)
  ON_MESSAGE(WM_APP + 1, OnAppMessage)
  ON_WM_ENTERIDLE()
END_MESSAGE_MAP()

// Steps run one per wait of the modal loop; when they run out the wait gives up (WM_QUIT), so a
// dialog that does not close fails the test instead of hanging it.
class Script {
 public:
  // The hook keeps a pointer to this object, so a Script has to stay where it was built until its
  // destructor has run. It must also be built before DoModal, which blocks until the dialog ends.
  explicit Script(std::vector<std::function<void()>> steps) : steps_(std::move(steps)) {
    vt::headless::SetIdleHook([this] {
      if (next_ >= steps_.size()) return false;
      // The index moves on before the step runs, so a step that makes the loop wait again gets the
      // following step and not itself.
      steps_[next_++]();
      return true;
    });
  }
  // An empty hook replaces the one holding this, otherwise a later wait would call into a
  // destroyed object.
  ~Script() { vt::headless::SetIdleHook({}); }
  // Checked after each DoModal because a dialog that closes too early would skip the remaining
  // steps along with their expectations.
  bool AllRan() const { return next_ == steps_.size(); }

 private:
  std::vector<std::function<void()>> steps_;
  size_t next_ = 0;
};

// Looks the dialog up as the foreground window, so the helpers also serve tests that use a plain
// CDialog. They give the right window only inside a script step, while the dialog is in front.
HWND Dialog() { return GetForegroundWindow(); }
HWND Item(int id) { return GetDlgItem(Dialog(), id); }
// The message is sent, not posted, so the button's handlers have finished when this returns.
void Click(int id) { SendMessageA(Item(id), BM_CLICK, 0, 0); }

// Gives an empty string when no object can be had for the handle.
CString TextOf(HWND hwnd) {
  CString text;
  if (CWnd* wnd = CWnd::FromHandle(hwnd)) wnd->GetWindowText(text);
  return text;
}

class DialogTest : public vt::test::HeadlessTest {
 protected:
  // The base goes first because the window calls below need its platform. The game window comes
  // last since its class must already be registered.
  void SetUp() override {
    HeadlessTest::SetUp();
    WNDCLASSA wc{};
    if (!GetClassInfoA(GetModuleHandleA(nullptr), "FwGame", &wc)) {  // classes outlive a platform reset
      wc.lpfnWndProc = DefWindowProcA;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.lpszClassName = "FwGame";
      ASSERT_NE(RegisterClassA(&wc), 0);
    }
    ASSERT_TRUE(game.CreateEx(0, "FwGame", "Game", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                              nullptr));
  }
  // As a member, game is destructed only after TearDown, so its window is destroyed here while the
  // platform is still up.
  void TearDown() override {
    game.DestroyWindow();
    HeadlessTest::TearDown();
  }
  GameWnd game;
};

TEST_F(DialogTest, TypedTextComesBackOnOk) {
  NameDialog dlg(&game);
  Script script({[&] {
                   // Steps run inside DoModal, so this is the one place where the dialog can be
                   // seen active; its result stays -1 until something ends it.
                   EXPECT_EQ(vt::fw::ActiveModalDialog(), &dlg);
                   EXPECT_EQ(Dialog(), dlg.m_hWnd);
                   EXPECT_EQ(TextOf(Item(kEdit)), "Ann");  // loaded by OnInitDialog
                   EXPECT_EQ(dlg.GetModalResult(), -1);
                   SetFocus(Item(kEdit));
                   // Three backspaces remove "Ann" before "Bob" goes in. The text is read in the
                   // next step, after the loop has run again.
                   vt::headless::TypeText("\b\b\bBob");
                 },
                 [&] {
                   EXPECT_EQ(TextOf(Item(kEdit)), "Bob");
                   Click(IDOK);
                 }});
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(script.AllRan());
  EXPECT_EQ(dlg.name, "Bob");
  EXPECT_EQ(dlg.initCalls, 1);
  EXPECT_EQ(dlg.resultDuringInit, -1);
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  EXPECT_EQ(vt::fw::ActiveModalDialog(), nullptr);
}

// "Toolong" has 7 characters against a limit of 5, so the first OK is refused and the loop waits
// again, which starts the second step. "Short" has exactly 5 and passes.
TEST_F(DialogTest, TooLongTextKeepsTheDialogOpen) {
  NameDialog dlg(&game);
  Script script({[&] {
                   SetWindowTextA(Item(kEdit), "Toolong");  // setting the text ignores the typing limit
                   Click(IDOK);
                 },
                 [&] {
                   EXPECT_TRUE(IsWindow(dlg.m_hWnd));
                   EXPECT_EQ(dlg.GetModalResult(), -1);
                   EXPECT_EQ(GetFocus(), Item(kEdit));  // on the offending control
                   ASSERT_FALSE(vt::headless::Warnings().empty());
                   // The message text is the second part of a recorded warning; it has to name the
                   // limit.
                   EXPECT_NE(vt::headless::Warnings().back().second.find("5 characters"), std::string::npos);
                   SetWindowTextA(Item(kEdit), "Short");
                   Click(IDOK);
                 }});
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(script.AllRan());
  EXPECT_EQ(dlg.name, "Short");
}

TEST_F(DialogTest, TypingStopsAtTheLimitFromDataExchange) {
  NameDialog dlg(&game);
  // Starts empty so that all 5 places are free. Of the 8 keys, a to e are accepted, and f, g and h
  // each beep, giving 3.
  dlg.name = "";
  // The counter is not assumed to start at zero, so only the difference is compared.
  const int beepsBefore = vt::headless::Beeps();
  Script script({[&] {
                   SetFocus(Item(kEdit));
                   vt::headless::TypeText("abcdefgh");
                 },
                 [&] {
                   EXPECT_EQ(TextOf(Item(kEdit)), "abcde");
                   EXPECT_EQ(vt::headless::Beeps() - beepsBefore, 3);
                   Click(IDCANCEL);
                 }});
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(script.AllRan());
  EXPECT_EQ(dlg.name, "");  // cancel leaves the members alone
}

// The control that has the focus, the key pressed there, and what DoModal must return.
struct KeyCase {
  int focusId;
  int key;
  int expected;
};

class DialogKeys : public DialogTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeys, EnterAndEscape) {
  const KeyCase& c = GetParam();
  NameDialog dlg(&game);
  // One step only: the key itself has to end the dialog. If it does not, the script has run out,
  // the wait gives up and the result differs from the expected one.
  Script script({[&] {
    SetFocus(Item(c.focusId));
    vt::headless::PressKey(c.key);
  }});
  EXPECT_EQ(dlg.DoModal(), c.expected);
  EXPECT_TRUE(script.AllRan());
}

// The third row shows the order of choice: Enter on a focused Cancel presses Cancel, although OK
// is the default button.
INSTANTIATE_TEST_SUITE_P(Keys, DialogKeys,
                         ::testing::Values(KeyCase{kEdit, VK_RETURN, IDOK},          // the default button
                                           KeyCase{kEdit, VK_ESCAPE, IDCANCEL},
                                           KeyCase{IDCANCEL, VK_RETURN, IDCANCEL},   // a focused push button
                                           KeyCase{IDOK, VK_ESCAPE, IDCANCEL}));

TEST_F(DialogTest, HandlerResultAndCheckBox) {
  NameDialog dlg(&game);
  // The click reaches OnRemember, whose EndDialog(42) becomes the value of DoModal.
  Script script({[&] { Click(kCheck); }});
  EXPECT_EQ(dlg.DoModal(), 42);
  EXPECT_TRUE(script.AllRan());
  EXPECT_EQ(dlg.remember, 0);  // EndDialog alone does not read the controls
}

TEST_F(DialogTest, LoopDispatchesOtherWindowsAndClosesOnPostedCancel) {
  NameDialog dlg(&game);
  Script script({[&] {
                   EXPECT_FALSE(IsWindowEnabled(game.m_hWnd));  // modal: the owner is disabled
                   EXPECT_GE(game.enterIdles, 1);
                   // Posted to the owner, so it can arrive only if the dialog's own loop
                   // dispatches messages for other windows. The next step finds it counted.
                   PostMessageA(game.m_hWnd, WM_APP + 1, 0, 0);
                 },
                 [&] {
                   EXPECT_EQ(game.appMessages, 1);
                   PostMessageA(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);  // as the kernel cancels dialogs
                 }});
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(script.AllRan());
  EXPECT_TRUE(IsWindowEnabled(game.m_hWnd));
  EXPECT_EQ(GetForegroundWindow(), game.m_hWnd);
}

// The loop takes WM_QUIT from the queue to end itself, so it has to post it again or the program's
// outer loop would never see it. The exit code 5 must survive the round trip.
TEST_F(DialogTest, QuitInsideTheLoopEndsItAndIsPostedAgain) {
  NameDialog dlg(&game);
  Script script({[&] { PostQuitMessage(5); }});
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_TRUE(script.AllRan());
  MSG msg{};
  // The filter lets only WM_QUIT through, so other messages still in the queue do not disturb the
  // check.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 5u);
  EXPECT_TRUE(IsWindowEnabled(game.m_hWnd));
}

TEST_F(DialogTest, TemplateFromTheCurrentModuleResources) {
  // Built from a number instead of a pointer, so the template has to be looked up in the current
  // module's resources.
  CDialog dlg(kResourceId, &game);
  Script script({[&] {
    EXPECT_EQ(TextOf(Item(kLabel)), "Your name");
    vt::headless::PressKey(VK_ESCAPE);
  }});
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(script.AllRan());

  {
    // Collects the framework's report for the failed lookup; the block ends the collecting before
    // the rest of the test.
    vt::test::ReportCatcher reports;
    CDialog missing(999, &game);
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_RESOURCE_NAME_NOT_FOUND});
    EXPECT_TRUE(reports.Heard("template 999")) << testing::PrintToString(reports.Lines());
  }

  // Another module's state looks among that module's resources only.
  vt::fw::ModuleState other{GetModuleHandleA("libvantor_framework.so"), "framework"};
  ASSERT_NE(other.resourceHandle, nullptr);
  // Both handles must be real and different, or the failed lookup below would prove nothing about
  // separate modules.
  ASSERT_NE(other.resourceHandle, GetModuleHandleA(nullptr));
  {
    // Holds until the end of the block; the lines after it check that the executable's state is
    // current again.
    VT_MANAGE_MODULE_STATE(&other);
    EXPECT_EQ(&vt::fw::CurrentModuleState(), &other);
    EXPECT_EQ(vt::fw::FindDialogTemplate(kResourceId), nullptr);
  }
  EXPECT_EQ(&vt::fw::CurrentModuleState(), &vt::fw::ExecutableModuleState());
  EXPECT_EQ(vt::fw::FindDialogTemplate(kResourceId), &kNameTemplate);
}

TEST_F(DialogTest, BadTemplateFailsWithoutLeavingAnything) {
  // The first control is fine and the second has an unknown class, so creation can fail part-way.
  // The checks below then look for leftovers: a handle, a disabled owner or an active dialog.
  const vt::fw::DialogTemplate bad{300, "Bad", kDialogStyle, "", 8, 0, 0, 100, 50,
                                   {{IDOK, "BUTTON", BS_DEFPUSHBUTTON, 10, 10, 40, 14, "OK"},
                                    {7, "NoSuchControl", 0, 10, 30, 40, 14, ""}}};
  NameDialog dlg(&game, &bad);
  vt::test::ReportCatcher reports;
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_CANNOT_FIND_WND_CLASS});
  EXPECT_TRUE(reports.Heard("\"NoSuchControl\"")) << testing::PrintToString(reports.Lines());
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  EXPECT_TRUE(IsWindowEnabled(game.m_hWnd));
  EXPECT_EQ(vt::fw::ActiveModalDialog(), nullptr);
}

TEST_F(DialogTest, DialogIsPaintedIntoAFrame) {
  NameDialog dlg(&game);
  Script script({[&] {
    // Steps run only when the loop has to wait, so the dialog has been painted by now.
    const vt::headless::Frame* frame = vt::headless::LastFrame(dlg.m_hWnd);
    // A failed assertion leaves the step before the click on Cancel; the script is then used up
    // and the wait ends the dialog.
    ASSERT_NE(frame, nullptr);
    RECT client{};
    GetClientRect(dlg.m_hWnd, &client);
    EXPECT_EQ(frame->width, vt::fw::DialogUnitsToPixelsX(160));
    EXPECT_EQ(frame->height, vt::fw::DialogUnitsToPixelsY(80));
    EXPECT_EQ(frame->width, client.right);
    // The mask drops the top byte and compares only the colour.
    EXPECT_EQ(frame->Pixel(1, 1) & 0xFFFFFF, 0xC0C0C0u);  // the face
    // The edit box is white inside, the default button has a black outline.
    RECT edit{};
    GetWindowRect(Item(kEdit), &edit);
    // ScreenToClient converts one point, here the left and top of the rectangle. Right and bottom
    // stay in screen coordinates, so only left and top may be used afterwards.
    ScreenToClient(dlg.m_hWnd, reinterpret_cast<LPPOINT>(&edit));
    // Two pixels in from the corner, to get past the border.
    EXPECT_EQ(frame->Pixel(edit.left + 2, edit.top + 2) & 0xFFFFFF, 0xFFFFFFu);
    RECT ok{};
    GetWindowRect(Item(IDOK), &ok);
    ScreenToClient(dlg.m_hWnd, reinterpret_cast<LPPOINT>(&ok));
    // On the left edge and 5 pixels down, which hits the outline away from the corner.
    EXPECT_EQ(frame->Pixel(ok.left, ok.top + 5) & 0xFFFFFF, 0x000000u);
    EXPECT_TRUE(vt::headless::SaveFramePng(*frame, (vt::test::ScratchDir() / "dialog.png").string()));
    Click(IDCANCEL);
  }});
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(script.AllRan());
}

}  // namespace
