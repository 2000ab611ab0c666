// Binding objects to windows, message-map dispatch and the framework's end-of-window rules.
#include "vantor/cwnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "vantor/cwinapp.h"
#include "vantor/platform.h"

namespace {

constexpr const char* kClass = "FwTestWindow";
constexpr UINT kAppMessage = WM_APP + 7;

// What the class procedure (the default handling) saw.
std::vector<UINT> g_classProcSaw;

// Notes the message before passing it on, so a handler that ends a message without default
// handling leaves no trace here.
LRESULT RecordingClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  g_classProcSaw.push_back(message);
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Classes outlive a platform reset, so each is registered once per program.
void RegisterTestClass() {
  WNDCLASSA wc{};
  // An already registered class is kept; registering the name again would fail.
  if (GetClassInfoA(GetModuleHandleA(nullptr), kClass, &wc)) return;
  wc.lpfnWndProc = RecordingClassProc;  // as an application registers it; the framework routes it
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = kClass;
  ASSERT_NE(RegisterClassA(&wc), 0);
}

// Keeps two records: procSaw has each message that reaches WindowProc, log only what a mapped
// handler received. The difference shows what the message map did.
class BaseWnd : public CWnd {
 public:
  std::vector<std::string> log;
  std::vector<UINT> procSaw;
  int postNcDestroys = 0;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    procSaw.push_back(message);
    // The base call does the lookup in the message map; without it no handler would run.
    return CWnd::WindowProc(message, wParam, lParam);
  }
  // Only counts. The object is not deleted here, so tests may keep it on the stack or delete it
  // themselves.
  void PostNcDestroy() override { ++postNcDestroys; }

 protected:
  void OnMove(int x, int y) {
    log.push_back("base move " + std::to_string(x) + "," + std::to_string(y));
    CWnd::OnMove(x, y);
  }
  // Does not call CWnd, so WM_SIZE ends here and the class procedure never sees it.
  void OnSize(UINT type, int cx, int cy) {
    log.push_back("base size " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy));
  }
  void OnChar(UINT ch, UINT repeat, UINT flags) {
    log.push_back("char " + std::to_string(ch) + " " + std::to_string(repeat) + " " + std::to_string(flags));
  }
  void OnOne() { log.push_back("command 1"); }
  DECLARE_MESSAGE_MAP()
};

// Messages that DerivedWnd does not list are looked up here next, then in CWnd.
BEGIN_MESSAGE_MAP(BaseWnd, CWnd)
  ON_WM_MOVE()
  ON_WM_SIZE()
  ON_WM_CHAR()
  ON_COMMAND(1, OnOne)
END_MESSAGE_MAP()

class DerivedWnd : public BaseWnd {
 protected:
  // Passing on to CWnd::OnCreate is what brings WM_CREATE to the class procedure, which the
  // creation test looks for.
  int OnCreate(LPCREATESTRUCT cs) {
    log.push_back(std::string("create ") + cs->lpszName);
    return CWnd::OnCreate(cs);
  }
  // Replaces the base handler for the same message. It calls neither BaseWnd nor CWnd, so there is
  // one log entry and no default handling.
  void OnMove(int x, int y) { log.push_back("derived move " + std::to_string(x) + "," + std::to_string(y)); }
  void OnNcMouseMove(UINT hit, CPoint p) {
    log.push_back("ncmouse " + std::to_string(hit) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  void OnActivateApp(BOOL active, DWORD thread) {
    log.push_back("activateapp " + std::to_string(active) + " " + std::to_string(thread));
  }
  // who is an object made from the handle in lParam; comparing it with this shows that the handle
  // led back to the same object.
  void OnEnterIdle(UINT why, CWnd* who) {
    log.push_back("enteridle " + std::to_string(why) + (who == this ? " self" : " other"));
  }
  // The default handling validates the window. Without it the area would stay marked and WM_PAINT
  // would keep coming.
  void OnPaint() {
    log.push_back("paint");
    CWnd::OnPaint();
  }
  LRESULT OnAppMessage(WPARAM wParam, LPARAM lParam) {
    log.push_back("app " + std::to_string(wParam) + " " + std::to_string(lParam));
    // An unusual value, so that the sender can tell it came from this handler.
    return 99;
  }
  void OnClicked() { log.push_back("clicked 5"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedWnd, BaseWnd)
  ON_WM_CREATE()
  ON_WM_MOVE()
  ON_WM_NCMOUSEMOVE()
  ON_WM_ACTIVATEAPP()
  ON_WM_ENTERIDLE()
  ON_WM_PAINT()
  ON_MESSAGE(kAppMessage, OnAppMessage)
  ON_BN_CLICKED(5, OnClicked)
END_MESSAGE_MAP()

class CWndTest : public vt::test::HeadlessTest {
 protected:
  // The base starts the platform first. The record is global and would otherwise still hold
  // messages from the previous test.
  void SetUp() override {
    HeadlessTest::SetUp();
    g_classProcSaw.clear();
    RegisterTestClass();
  }
  bool Create(CWnd& wnd, const char* name = "w") {
    return wnd.CreateEx(0, kClass, name, WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr, nullptr) != FALSE;
  }
};

// The object must be bound before the very first message, not after CreateEx returns. WM_NCCREATE
// as the first entry proves that.
TEST_F(CWndTest, ObjectSeesItsCreationMessages) {
  DerivedWnd wnd;
  ASSERT_TRUE(Create(wnd, "hello"));
  ASSERT_GE(wnd.procSaw.size(), 2u);
  EXPECT_EQ(wnd.procSaw[0], WM_NCCREATE);
  EXPECT_NE(std::find(wnd.procSaw.begin(), wnd.procSaw.end(), WM_CREATE), wnd.procSaw.end());
  ASSERT_FALSE(wnd.log.empty());
  EXPECT_EQ(wnd.log.front(), "create hello");
  EXPECT_EQ(CWnd::FromHandle(wnd.m_hWnd), &wnd);
  EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
  // The default handling of WM_CREATE reached the class's own procedure.
  EXPECT_NE(std::find(g_classProcSaw.begin(), g_classProcSaw.end(), WM_CREATE), g_classProcSaw.end());
}

// One message to send and what should come of it: the log line, the value returned and whether
// default handling ran.
struct DispatchCase {
  const char* what;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  const char* logged;      // null: no handler; the class procedure gets it
  LRESULT result;
  bool reachesClassProc;   // the default handling ran
};

class CWndDispatch : public CWndTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(CWndDispatch, DerivedMapThenBaseMapThenClassProcedure) {
  const DispatchCase& c = GetParam();
  DerivedWnd wnd;
  ASSERT_TRUE(Create(wnd));
  // Creation has already filled both records, so they are emptied to leave only the message under
  // test.
  wnd.log.clear();
  g_classProcSaw.clear();
  const LRESULT result = SendMessageA(wnd.m_hWnd, c.message, c.wParam, c.lParam);
  if (c.logged) {
    ASSERT_EQ(wnd.log.size(), 1u) << c.what;
    EXPECT_EQ(wnd.log[0], c.logged) << c.what;
    EXPECT_EQ(result, c.result) << c.what;
  } else {
    // The result is not compared here, because it comes from the default handling and not from a
    // handler.
    EXPECT_TRUE(wnd.log.empty()) << c.what;
  }
  const bool reached = std::find(g_classProcSaw.begin(), g_classProcSaw.end(), c.message) != g_classProcSaw.end();
  EXPECT_EQ(reached, c.reachesClassProc) << c.what;
}

// Coordinates are signed halves of lParam, so -5 has to come back as -5 and not 65531. In the
// WM_CHAR row the low half, 3, is the repeat count and the high half, 0x1E, is logged as 30. Id 5
// is mapped for BN_CLICKED only, so the same id with EN_CHANGE goes to the class procedure.
INSTANTIATE_TEST_SUITE_P(
    Messages, CWndDispatch,
    ::testing::Values(
        DispatchCase{"derived overrides base", WM_MOVE, 0, MAKELPARAM(-5, 7), "derived move -5,7", 0, false},
        DispatchCase{"only the base maps it", WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(300, 200), "base size 2 300x200", 0,
                     false},
        DispatchCase{"char arguments", WM_CHAR, 'a', MAKELPARAM(3, 0x1E), "char 97 3 30", 0, false},
        DispatchCase{"non-client mouse", WM_NCMOUSEMOVE, 2, MAKELPARAM(-1, 40), "ncmouse 2 -1,40", 0, false},
        DispatchCase{"activate app", WM_ACTIVATEAPP, TRUE, 1234, "activateapp 1 1234", 0, false},
        DispatchCase{"paint with default handling", WM_PAINT, 0, 0, "paint", 0, true},
        DispatchCase{"message handler result", kAppMessage, 3, 4, "app 3 4", 99, false},
        DispatchCase{"command from the base map", WM_COMMAND, MAKEWPARAM(1, 0), 0, "command 1", 0, false},
        DispatchCase{"control notification", WM_COMMAND, MAKEWPARAM(5, BN_CLICKED), 0, "clicked 5", 0, false},
        DispatchCase{"other notification code", WM_COMMAND, MAKEWPARAM(5, EN_CHANGE), 0, nullptr, 0, true},
        DispatchCase{"unmapped command id", WM_COMMAND, MAKEWPARAM(77, 0), 0, nullptr, 0, true},
        DispatchCase{"unmapped message", WM_USER + 3, 0, 0, nullptr, 0, true}));

TEST_F(CWndTest, EnterIdleNamesTheWaitingWindow) {
  DerivedWnd wnd;
  ASSERT_TRUE(Create(wnd));
  wnd.log.clear();
  // The window names itself as the waiting one, so the handler must get its own object back.
  SendMessageA(wnd.m_hWnd, WM_ENTERIDLE, 0, reinterpret_cast<LPARAM>(wnd.m_hWnd));
  ASSERT_EQ(wnd.log.size(), 1u);
  EXPECT_EQ(wnd.log[0], "enteridle 0 self");
}

TEST_F(CWndTest, FromHandleWrapsForeignWindows) {
  EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
  DerivedWnd routed;  // routes the class through the framework
  ASSERT_TRUE(Create(routed));
  g_classProcSaw.clear();
  HWND foreign = CreateWindowExA(0, kClass, "foreign", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(foreign, nullptr);
  // A window of the routed class without an object still gets its class procedure.
  EXPECT_EQ(g_classProcSaw.front(), WM_NCCREATE);
  EXPECT_EQ(CWnd::FromHandlePermanent(foreign), nullptr);
  CWnd* wrapper = CWnd::FromHandle(foreign);
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(wrapper->m_hWnd, foreign);
  EXPECT_EQ(CWnd::FromHandle(foreign), wrapper);
  CString text;
  wrapper->GetWindowText(text);
  EXPECT_EQ(text, "foreign");
  ASSERT_TRUE(DestroyWindow(foreign));
  EXPECT_EQ(CWnd::FromHandle(foreign), nullptr);
  EXPECT_TRUE(routed.IsWindow());  // sweeping the stand-ins touches no live window
}

TEST_F(CWndTest, DestroyingUnbindsAndDeletingDestroys) {
  DerivedWnd wnd;
  ASSERT_TRUE(Create(wnd));
  // Saved because DestroyWindow clears m_hWnd, and the old handle is needed for the checks.
  HWND hwnd = wnd.m_hWnd;
  ASSERT_TRUE(wnd.DestroyWindow());
  EXPECT_EQ(wnd.m_hWnd, nullptr);
  EXPECT_EQ(wnd.postNcDestroys, 1);
  EXPECT_EQ(CWnd::FromHandle(hwnd), nullptr);
  EXPECT_FALSE(IsWindow(hwnd));
  // The object can make a new window.
  ASSERT_TRUE(Create(wnd));

  HWND second = nullptr;
  {
    // Leaves the block with its window still open, so the destructor has to destroy it.
    DerivedWnd scoped;
    ASSERT_TRUE(Create(scoped));
    second = scoped.m_hWnd;
  }
  EXPECT_FALSE(IsWindow(second));
  EXPECT_EQ(CWnd::FromHandle(second), nullptr);
}

// Attach takes over a window created without an object: messages then go through the object's map
// first and to the old procedure after that. Detach undoes the binding but leaves the window open,
// so the test destroys it itself.
TEST_F(CWndTest, AttachRoutesAnExistingWindow) {
  HWND hwnd = CreateWindowExA(0, kClass, "plain", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(hwnd, nullptr);
  DerivedWnd wnd;
  ASSERT_TRUE(wnd.Attach(hwnd));
  // A temporary second object is refused, and its destruction must leave the window and the first
  // binding alone.
  EXPECT_FALSE(DerivedWnd().Attach(hwnd));  // one object per window
  wnd.log.clear();
  SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(1, 2));
  ASSERT_EQ(wnd.log.size(), 1u);
  g_classProcSaw.clear();
  SendMessageA(hwnd, WM_USER, 0, 0);
  EXPECT_EQ(g_classProcSaw, std::vector<UINT>{WM_USER});  // the old procedure stays the default
  EXPECT_EQ(wnd.Detach(), hwnd);
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
  EXPECT_TRUE(IsWindow(hwnd));
  DestroyWindow(hwnd);
}

TEST_F(CWndTest, CreateFailsForAnUnknownClass) {
  CWnd wnd;
  EXPECT_FALSE(wnd.CreateEx(0, "NoSuchClass", "x", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr));
  EXPECT_EQ(wnd.m_hWnd, nullptr);
}

// DeleteWhenIdle from a handler: what the deleted object's handlers saw, kept outside it.
struct IdleDeleteLog {
  bool deleted = false;
  bool deletedRightAfterTheCall = false;
  std::vector<bool> deletedBackInAnOuterCall;  // innermost first
};

// A heap window whose kAppMessage handler sends itself wParam nested kAppMessages; the innermost
// hands victim (itself unless set) to DeleteWhenIdle. With inPostNcDestroy, PostNcDestroy does.
class IdleDeletedWnd : public BaseWnd {
 public:
  // The log belongs to the test and is held by reference, because it is read after this object is
  // gone.
  IdleDeletedWnd(IdleDeleteLog& log, bool inPostNcDestroy) : log_(log), inPostNcDestroy_(inPostNcDestroy) {}
  ~IdleDeletedWnd() override { log_.deleted = true; }
  IdleDeletedWnd* victim = nullptr;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kAppMessage) return BaseWnd::WindowProc(message, wParam, lParam);
    // Zero is the innermost call. A wParam of 2 sends 1, which sends 0, so two outer calls are
    // still open when the object is handed over.
    if (wParam == 0) {
      HandOver(victim ? victim : this);
      return 0;
    }
    IdleDeleteLog& log = victim ? victim->log_ : log_;  // this object may be gone after the call
    SendMessageA(m_hWnd, kAppMessage, wParam - 1, 0);
    // Runs as the nested calls return, so the innermost outer call writes its entry first. It uses
    // the local reference, never a member.
    log.deletedBackInAnOuterCall.push_back(log.deleted);
    return 0;
  }
  // The count in the base runs first, while the object is surely still alive.
  void PostNcDestroy() override {
    BaseWnd::PostNcDestroy();
    if (inPostNcDestroy_) HandOver(this);
  }

 private:
  // Static, and the log is fetched before the call, because wnd may already be deleted when
  // DeleteWhenIdle returns.
  static void HandOver(IdleDeletedWnd* wnd) {
    IdleDeleteLog& log = wnd->log_;
    CWnd::DeleteWhenIdle(wnd);
    log.deletedRightAfterTheCall = log.deleted;
  }
  IdleDeleteLog& log_;
  bool inPostNcDestroy_;
};

struct IdleDeleteCase {
  const char* name;
  WPARAM nesting;  // calls of the handler around the one that hands the object over
  bool byAnotherWindow;
};

class IdleDelete : public CWndTest, public ::testing::WithParamInterface<IdleDeleteCase> {};

// The object lives until the outermost of its own handlers returns; another window's handler
// deletes it at once.
TEST_P(IdleDelete, WaitsForTheObjectsOwnHandlers) {
  const IdleDeleteCase& c = GetParam();
  IdleDeleteLog log;
  IdleDeleteLog otherLog;
  // Made with new because DeleteWhenIdle deletes it; the test must not do so itself.
  auto* wnd = new IdleDeletedWnd(log, false);
  ASSERT_TRUE(Create(*wnd));
  // Declared after otherLog so that its destructor, which writes to that log, runs first. It gets
  // a window only in the cases that need one.
  IdleDeletedWnd other(otherLog, false);
  if (c.byAnotherWindow) {
    ASSERT_TRUE(Create(other));
    other.victim = wnd;
  }
  SendMessageA(c.byAnotherWindow ? other.m_hWnd : wnd->m_hWnd, kAppMessage, c.nesting, 0);
  EXPECT_EQ(log.deletedRightAfterTheCall, c.byAnotherWindow);
  // One entry for each outer call: nesting 2 on its own window expects two false, nesting 1 on
  // another window one true, and nesting 0 an empty list.
  EXPECT_EQ(log.deletedBackInAnOuterCall, std::vector<bool>(c.nesting, c.byAnotherWindow));
  // Checked right after SendMessageA returns, with no message loop in between: the end of the
  // outermost handler is enough.
  EXPECT_TRUE(log.deleted);
  EXPECT_FALSE(otherLog.deleted);
}

INSTANTIATE_TEST_SUITE_P(Callers, IdleDelete,
                         ::testing::Values(IdleDeleteCase{"ItsOwnHandler", 0, false},
                                           IdleDeleteCase{"ANestedCallOfItsOwn", 1, false},
                                           IdleDeleteCase{"TwoNestedCallsOfItsOwn", 2, false},
                                           IdleDeleteCase{"AnotherWindowsHandler", 0, true},
                                           IdleDeleteCase{"ANestedCallOfAnotherWindow", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// PostNcDestroy still runs inside the WM_NCDESTROY call, so the object outlives it.
TEST_F(CWndTest, DeleteWhenIdleFromPostNcDestroyWaitsForTheCallToEnd) {
  IdleDeleteLog log;
  auto* wnd = new IdleDeletedWnd(log, true);
  ASSERT_TRUE(Create(*wnd));
  HWND hwnd = wnd->m_hWnd;
  // WM_NCDESTROY is handled within this call, and with it PostNcDestroy, so the object is already
  // deleted when it returns.
  ASSERT_TRUE(DestroyWindow(hwnd));
  EXPECT_FALSE(log.deletedRightAfterTheCall);
  EXPECT_TRUE(log.deleted);
  EXPECT_FALSE(IsWindow(hwnd));
}

// The quit rule: the application's main window going away posts WM_QUIT, however it goes.
enum class Ending { DestroyWindow, CloseMessage, DeleteObject };

struct QuitCase {
  Ending ending;
  bool mainWindow;
};

class MainWindowQuit : public CWndTest, public ::testing::WithParamInterface<QuitCase> {};

// Ends the window in one of three ways, then searches the queue for WM_QUIT. The application's
// pointer must be null afterwards in every case, so that it never refers to a window that is gone.
TEST_P(MainWindowQuit, PostsQuitOnlyForTheMainWindow) {
  const QuitCase& c = GetParam();
  CWinApp app("QuitTest");
  auto* wnd = new DerivedWnd;
  ASSERT_TRUE(Create(*wnd));
  if (c.mainWindow) app.m_pMainWnd = wnd;
  switch (c.ending) {
    case Ending::DestroyWindow:
      wnd->DestroyWindow();
      break;
    case Ending::CloseMessage:
      SendMessageA(wnd->m_hWnd, WM_CLOSE, 0, 0);  // default handling destroys the window
      break;
    case Ending::DeleteObject:
      delete wnd;
      // Cleared so that the delete at the end of the test does nothing in this case. In the other
      // two the object outlives its window and is freed there.
      wnd = nullptr;
      break;
  }
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  MSG msg{};
  bool quit = false;
  // Empties the whole queue instead of filtering, so the search also covers a WM_QUIT that follows
  // other messages.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quit = true;
      EXPECT_EQ(msg.wParam, 0u);
    }
  }
  EXPECT_EQ(quit, c.mainWindow);
  delete wnd;
}

// The last two rows are the counter-check: a window that is not the main one goes away without
// ending the program.
INSTANTIATE_TEST_SUITE_P(Endings, MainWindowQuit,
                         ::testing::Values(QuitCase{Ending::DestroyWindow, true}, QuitCase{Ending::CloseMessage, true},
                                           QuitCase{Ending::DeleteObject, true},
                                           QuitCase{Ending::DestroyWindow, false},
                                           QuitCase{Ending::CloseMessage, false}));

}  // namespace
