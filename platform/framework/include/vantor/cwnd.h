// CWnd: a C++ object bound to a window. Messages for the window reach the object's virtual
// WindowProc, which looks the message up in the object's message map (the class's own map first,
// then its base class's, and so on) and, when no handler takes it, calls DefWindowProc: the
// window class's own procedure.
//
// Message maps. In the class:        DECLARE_MESSAGE_MAP()      (leaves the access protected)
// At namespace scope in the source:  BEGIN_MESSAGE_MAP(MyWnd, CWnd)
//                                      ON_WM_CREATE()
//                                      ON_COMMAND(IDOK, OnOK)     handlers by their plain name
//                                    END_MESSAGE_MAP()
// Handlers have the usual signatures (see the ON_ macros); the macros check them at compile time.
// A handler that wants the default handling calls the base class's handler (CWnd's call
// Default(), the class procedure with the message being handled).
//
// Binding. Create/CreateEx bind the object before the first message, so that it sees WM_NCCREATE
// and WM_CREATE. The framework routes the window class through its own procedure for that; the
// class's original procedure stays the default one. When the window is gone (WM_NCDESTROY) the
// object is unbound and PostNcDestroy runs; destroying the application's main window this way
// posts WM_QUIT.
#pragma once

#include <cstdint>

#include "vantor/cstring.h"
#include "vantor/geometry.h"
#include "vantor/win32.h"

class CWnd;
using LPCREATESTRUCT = CREATESTRUCTA*;
using LPCREATESTRUCTA = CREATESTRUCTA*;

namespace vt::fw {

// How an entry's handler is called.
enum class Sig : std::uint8_t {
  End,          // terminates a map
  Void,         // void ()
  Create,       // int (LPCREATESTRUCT)
  Move,         // void (int x, int y)
  Size,         // void (UINT type, int cx, int cy)
  NcMouseMove,  // void (UINT hitTest, CPoint screenPoint)
  Char,         // void (UINT ch, UINT repeat, UINT flags)
  EnterIdle,    // void (UINT why, CWnd* who)
  ActivateApp,  // void (BOOL active, DWORD thread)
  Message,      // LRESULT (WPARAM, LPARAM)
  Command,      // void (), WM_COMMAND with a given notification code and id
};

union Handler {
  void (CWnd::*pfnVoid)();
  int (CWnd::*pfnCreate)(LPCREATESTRUCT);
  void (CWnd::*pfnMove)(int, int);
  void (CWnd::*pfnSize)(UINT, int, int);
  void (CWnd::*pfnNcMouseMove)(UINT, CPoint);
  void (CWnd::*pfnChar)(UINT, UINT, UINT);
  void (CWnd::*pfnEnterIdle)(UINT, CWnd*);
  void (CWnd::*pfnActivateApp)(BOOL, DWORD);
  LRESULT (CWnd::*pfnMessage)(WPARAM, LPARAM);

  constexpr Handler() : pfnVoid(nullptr) {}
  constexpr Handler(void (CWnd::*p)()) : pfnVoid(p) {}  // NOLINT
  constexpr Handler(int (CWnd::*p)(LPCREATESTRUCT)) : pfnCreate(p) {}  // NOLINT
  constexpr Handler(void (CWnd::*p)(int, int)) : pfnMove(p) {}  // NOLINT
  constexpr Handler(void (CWnd::*p)(UINT, int, int)) : pfnSize(p) {}  // NOLINT
  constexpr Handler(void (CWnd::*p)(UINT, CPoint)) : pfnNcMouseMove(p) {}  // NOLINT
  constexpr Handler(void (CWnd::*p)(UINT, UINT, UINT)) : pfnChar(p) {}  // NOLINT
  constexpr Handler(void (CWnd::*p)(UINT, CWnd*)) : pfnEnterIdle(p) {}  // NOLINT
  constexpr Handler(void (CWnd::*p)(BOOL, DWORD)) : pfnActivateApp(p) {}  // NOLINT
  constexpr Handler(LRESULT (CWnd::*p)(WPARAM, LPARAM)) : pfnMessage(p) {}  // NOLINT
};

struct MessageMapEntry {
  UINT message;
  UINT code;  // WM_COMMAND: notification code
  UINT id;    // WM_COMMAND: control or command id
  Sig sig;
  Handler handler;
};

struct MessageMap {
  const MessageMap* (*base)();  // null for the root
  const MessageMapEntry* entries;
};

// The message being handled by a framework window procedure (null outside one).
const MSG* CurrentMessage();

}  // namespace vt::fw

class CWnd {
 public:
  CWnd();
  virtual ~CWnd();  // destroys a window that still exists
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }  // NOLINT

  // Creating and destroying.
  virtual BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                        int width, int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                CWnd* parent, UINT id, LPVOID param = nullptr);
  virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                      UINT id, LPVOID param = nullptr);
  virtual BOOL DestroyWindow();
  // Binds an existing window to this object (messages reach the object from then on) or lets go.
  BOOL Attach(HWND hwnd);
  HWND Detach();

  // The object bound to hwnd; for a window without one a temporary object that the framework
  // keeps until the window is gone. Null for null or a window that does not exist.
  static CWnd* FromHandle(HWND hwnd);
  // Only an object bound by Create/Attach, else null.
  static CWnd* FromHandlePermanent(HWND hwnd);

  // Plain window calls on m_hWnd.
  BOOL IsWindow() const;
  BOOL IsWindowVisible() const;
  BOOL IsIconic() const;
  BOOL IsZoomed() const;
  BOOL IsWindowEnabled() const;
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL ShowWindow(int cmd);
  BOOL SetForegroundWindow();
  CWnd* SetFocus();
  CWnd* GetParent() const;
  CWnd* GetDlgItem(int id) const;
  int GetDlgCtrlID() const;
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  void GetClientRect(LPRECT rect) const;
  void GetWindowRect(LPRECT rect) const;
  void ClientToScreen(LPPOINT point) const;
  void ClientToScreen(LPRECT rect) const;
  void ScreenToClient(LPPOINT point) const;
  void ScreenToClient(LPRECT rect) const;
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  void CenterWindow(CWnd* alternateOwner = nullptr);
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
  void UpdateWindow();
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  void SetWindowText(LPCSTR text);
  int GetWindowText(LPSTR buffer, int size) const;
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const;
  void SetDlgItemText(int id, LPCSTR text);
  int GetDlgItemText(int id, CString& text) const;

  // Message handling.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The message-map search; true when a handler took the message (its result in *result).
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // WM_COMMAND: true when a map entry for the code and id took it.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  // After WM_NCDESTROY, once the object is unbound; a heap object may delete itself here.
  virtual void PostNcDestroy();
  // The class procedure's handling of the message being handled now.
  LRESULT Default();

 public:
  // Deletes a heap window object now, or, while one of its handlers still runs (a handler that
  // destroyed and replaced its own window), as soon as the outermost one returns.
  static void DeleteWhenIdle(CWnd* wnd);

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  void OnMove(int x, int y);
  void OnSize(UINT type, int cx, int cy);
  void OnNcMouseMove(UINT hitTest, CPoint point);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnEnterIdle(UINT why, CWnd* who);
  void OnActivateApp(BOOL active, DWORD thread);
  void OnPaint();
  void OnDestroy();
  void OnNcDestroy();
  void OnClose();

  static const vt::fw::MessageMap* GetThisMessageMap();
  virtual const vt::fw::MessageMap* GetMessageMap() const;

 private:
  friend struct CWndAccess;
  WNDPROC superProc_ = nullptr;  // where DefWindowProc sends messages
};

#define DECLARE_MESSAGE_MAP()                                   \
 protected:                                                     \
  static const ::vt::fw::MessageMap* GetThisMessageMap();       \
  const ::vt::fw::MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                            \
  const ::vt::fw::MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const ::vt::fw::MessageMap* theClass::GetThisMessageMap() {                             \
    using ThisClass [[maybe_unused]] = theClass;                                          \
    using TheBaseClass = baseClass;                                                       \
    static const ::vt::fw::MessageMapEntry entries[] = {
#define END_MESSAGE_MAP()                                                                  \
  {0, 0, 0, ::vt::fw::Sig::End, {}}                                                        \
  }                                                                                        \
  ;                                                                                        \
  static const ::vt::fw::MessageMap map{&TheBaseClass::GetThisMessageMap, entries};        \
  return &map;                                                                             \
  }

#define VT_MAP_ENTRY(message, code, id, sig, type, handler) \
  {(message), (code), (id), ::vt::fw::Sig::sig, ::vt::fw::Handler(static_cast<type>(&ThisClass::handler))},

#define ON_WM_CREATE() VT_MAP_ENTRY(WM_CREATE, 0, 0, Create, int (CWnd::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_MOVE() VT_MAP_ENTRY(WM_MOVE, 0, 0, Move, void (CWnd::*)(int, int), OnMove)
#define ON_WM_SIZE() VT_MAP_ENTRY(WM_SIZE, 0, 0, Size, void (CWnd::*)(UINT, int, int), OnSize)
#define ON_WM_NCMOUSEMOVE() \
  VT_MAP_ENTRY(WM_NCMOUSEMOVE, 0, 0, NcMouseMove, void (CWnd::*)(UINT, CPoint), OnNcMouseMove)
#define ON_WM_CHAR() VT_MAP_ENTRY(WM_CHAR, 0, 0, Char, void (CWnd::*)(UINT, UINT, UINT), OnChar)
#define ON_WM_ENTERIDLE() VT_MAP_ENTRY(WM_ENTERIDLE, 0, 0, EnterIdle, void (CWnd::*)(UINT, CWnd*), OnEnterIdle)
#define ON_WM_ACTIVATEAPP() \
  VT_MAP_ENTRY(WM_ACTIVATEAPP, 0, 0, ActivateApp, void (CWnd::*)(BOOL, DWORD), OnActivateApp)
#define ON_WM_PAINT() VT_MAP_ENTRY(WM_PAINT, 0, 0, Void, void (CWnd::*)(), OnPaint)
#define ON_WM_DESTROY() VT_MAP_ENTRY(WM_DESTROY, 0, 0, Void, void (CWnd::*)(), OnDestroy)
#define ON_WM_NCDESTROY() VT_MAP_ENTRY(WM_NCDESTROY, 0, 0, Void, void (CWnd::*)(), OnNcDestroy)
#define ON_WM_CLOSE() VT_MAP_ENTRY(WM_CLOSE, 0, 0, Void, void (CWnd::*)(), OnClose)
// LRESULT handler(WPARAM, LPARAM)
#define ON_MESSAGE(message, handler) \
  VT_MAP_ENTRY(message, 0, 0, Message, LRESULT (CWnd::*)(WPARAM, LPARAM), handler)
// void handler(): WM_COMMAND with the given notification code from the given id.
#define ON_CONTROL(code, id, handler) VT_MAP_ENTRY(WM_COMMAND, code, id, Command, void (CWnd::*)(), handler)
#define ON_COMMAND(id, handler) ON_CONTROL(0, id, handler)
#define ON_BN_CLICKED(id, handler) ON_CONTROL(BN_CLICKED, id, handler)
#define ON_EN_CHANGE(id, handler) ON_CONTROL(EN_CHANGE, id, handler)
