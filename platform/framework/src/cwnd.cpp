/*
 * Ties C++ window objects to native windows and sends window messages to their handlers.
 * FrameworkWndProc looks up the object for a handle, or binds the one being created, and passes
 * the message through WindowProc to the message maps; what they leave goes to the window class's
 * own procedure. Windows without an object are forwarded by ForeignProcs. After WM_NCDESTROY the
 * object is unbound, and DeleteWhenIdle puts off its deletion while a handler of it still runs.
 * The maps and current pointers are shared without locks, so windows have to be served on one
 * thread.
 */
#include <cctype>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "framework_internal.h"
#include "vantor/cwinapp.h"
#include "vantor/cwnd.h"

namespace vt::fw {
namespace {

// Objects bound to their windows.
std::unordered_map<HWND, CWnd*>& PermanentMap() {
  static std::unordered_map<HWND, CWnd*> map;
  return map;
}

// Stand-in objects FromHandle made for windows nobody bound. They let go of their handles before
// they go, so that deleting one never destroys its window.
struct TemporaryMap {
  std::unordered_map<HWND, std::unique_ptr<CWnd>> objects;
  void Drop(std::unique_ptr<CWnd>& wnd) {
    wnd->m_hWnd = nullptr;
    wnd.reset();
  }
  // Pointers that FromHandle gave out for this window dangle from here on.
  void Erase(HWND hwnd) {
    auto it = objects.find(hwnd);
    if (it == objects.end()) return;
    Drop(it->second);
    objects.erase(it);
  }
  void SweepDead() {
    for (auto it = objects.begin(); it != objects.end();) {
      if (!::IsWindow(it->first)) {
        Drop(it->second);
        it = objects.erase(it);
      } else {
        ++it;
      }
    }
  }
  // With the handle cleared, ~CWnd does not look into the permanent map, which may already be gone
  // when statics are destroyed.
  ~TemporaryMap() {
    for (auto& entry : objects) entry.second->m_hWnd = nullptr;
  }
};
TemporaryMap& Temporaries() {
  static TemporaryMap map;
  return map;
}

// The original procedure of each class routed through FrameworkWndProc, by lower-case name.
std::unordered_map<std::string, WNDPROC>& ClassProcs() {
  static std::unordered_map<std::string, WNDPROC> procs;
  return procs;
}

// Windows of routed classes without an object: where their messages go.
std::unordered_map<HWND, WNDPROC>& ForeignProcs() {
  static std::unordered_map<HWND, WNDPROC> procs;
  return procs;
}

CWnd* g_creating = nullptr;     // the object whose CreateEx runs, until its window's first message
const MSG* g_current = nullptr;  // the message a framework procedure is handling

// Handlers can send messages and so nest; each scope puts back the message of the call it
// interrupted, also when an exception passes through.
class CurrentMessageScope {
 public:
  CurrentMessageScope(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) : previous_(g_current) {
    msg_ = MSG{hwnd, message, wParam, lParam, 0, {0, 0}};
    g_current = &msg_;
  }
  ~CurrentMessageScope() { g_current = previous_; }

 private:
  MSG msg_;
  const MSG* previous_;
};

void Bind(CWnd* wnd, HWND hwnd) {
  wnd->m_hWnd = hwnd;
  PermanentMap()[hwnd] = wnd;
  Temporaries().Erase(hwnd);
  ForeignProcs().erase(hwnd);
}

void Unbind(CWnd* wnd) {
  auto& map = PermanentMap();
  auto it = map.find(wnd->m_hWnd);
  // The entry goes only if it is this object's own; the handle may by now be bound to another one.
  if (it != map.end() && it->second == wnd) map.erase(it);
  wnd->m_hWnd = nullptr;
}

WNDPROC ProcOfClass(const char* className) {
  // A class given as an atom has no name to look up.
  if (!className || IS_INTRESOURCE(className)) return nullptr;
  auto it = ClassProcs().find(LowerName(className));
  return it == ClassProcs().end() ? nullptr : it->second;
}

// Makes the class go through FrameworkWndProc and returns its own procedure; null when the class
// is not known (creation then fails) or cannot be routed (the window is subclassed instead).
WNDPROC RouteClass(const char* className, HINSTANCE instance) {
  if (!className || IS_INTRESOURCE(className)) return nullptr;
  WNDCLASSA wc{};
  if (!GetClassInfoA(instance, className, &wc) && !GetClassInfoA(nullptr, className, &wc)) return nullptr;
  // Already routed, so the class's own procedure is the one recorded at registration; calling
  // wc.lpfnWndProc instead would lead back here.
  if (wc.lpfnWndProc == FrameworkWndProc) {
    WNDPROC original = ProcOfClass(className);
    return original ? original : DefWindowProcA;
  }
  // Registered by someone else: register it again, the same but with our procedure in front.
  const WNDPROC original = wc.lpfnWndProc ? wc.lpfnWndProc : DefWindowProcA;
  // Name and menu name are copied because unregistering the class may free the strings wc points
  // to.
  const std::string name = className;
  const std::string menu = wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName) ? wc.lpszMenuName : "";
  if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) wc.lpszMenuName = menu.c_str();
  wc.lpszClassName = name.c_str();
  // Windows of the class block the change. The class then keeps its procedure, and CreateEx
  // subclasses the new window through Attach.
  if (!UnregisterClassA(name.c_str(), wc.hInstance)) return original;  // windows of it exist
  wc.lpfnWndProc = FrameworkWndProc;
  if (!RegisterClassA(&wc)) {
    wc.lpfnWndProc = original;  // put the class back as it was
    RegisterClassA(&wc);
    return original;
  }
  ClassProcs()[LowerName(name.c_str())] = original;
  return original;
}

// FrameworkWndProc as its own fallback would call itself without end, so it is replaced by the
// system default, as is null.
WNDPROC SafeProc(WNDPROC proc) { return proc && proc != FrameworkWndProc ? proc : DefWindowProcA; }

// Forwards a message of a window without an object. The first creation message names the class,
// whose procedure is then remembered by handle for later messages; a window that is still unknown
// gets the system default.
LRESULT ForwardForeign(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& foreign = ForeignProcs();
  auto it = foreign.find(hwnd);
  WNDPROC proc = it != foreign.end() ? it->second : nullptr;
  if (!proc && (message == WM_NCCREATE || message == WM_CREATE) && lParam) {
    proc = ProcOfClass(reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpszClass);
    if (proc) foreign[hwnd] = proc;
  }
  proc = SafeProc(proc);
  // The entry goes before the last call, since the handle may be used again; proc is already a
  // local copy.
  if (message == WM_NCDESTROY) foreign.erase(hwnd);
  return proc(hwnd, message, wParam, lParam);
}

// Objects DeleteWhenIdle was given while a handler of theirs ran: deleted once none runs.
std::unordered_set<CWnd*>& PendingDeletes() {
  // Allocated and not freed, so that ~CWnd can still use it for objects destroyed among the
  // statics at exit.
  static auto* const pending = new std::unordered_set<CWnd*>;
  return *pending;
}

// Objects an exception left inside a handler: that call never returned, so they count as running
// from then on and DeleteWhenIdle never deletes them.
std::unordered_set<const CWnd*>& Abandoned() {
  static auto* const abandoned = new std::unordered_set<const CWnd*>;
  return *abandoned;
}

// A call of FrameworkWndProc under way and the object it runs for, linked to the call it
// interrupted. A link on the stack per nesting tells DeleteWhenIdle which objects to spare,
// without touching the heap for each message.
class RunningCall {
 public:
  explicit RunningCall(const CWnd* wnd) : wnd_(wnd), outer_(innermost_) { innermost_ = this; }
  ~RunningCall() {
    innermost_ = outer_;
    // returned_ is still false only when an exception unwinds the call.
    if (!returned_) Abandoned().insert(wnd_);
  }
  RunningCall(const RunningCall&) = delete;
  RunningCall& operator=(const RunningCall&) = delete;

  void Returned() { returned_ = true; }

  // Walks from the innermost call outwards, so an object whose handler was interrupted by messages
  // to other windows is found too.
  static bool Runs(const CWnd* wnd) {
    for (const RunningCall* call = innermost_; call; call = call->outer_) {
      if (call->wnd_ == wnd) return true;
    }
    return Abandoned().contains(wnd);
  }

 private:
  static inline const RunningCall* innermost_ = nullptr;
  const CWnd* const wnd_;  // only compared: a handler may have deleted the object
  const RunningCall* const outer_;
  bool returned_ = false;
};

// After WM_NCDESTROY: the object lets go of its window; the main window's end posts WM_QUIT.
void FinishDestroy(CWnd* wnd) {
  CWinApp* app = CurrentApp();
  // Settled before PostNcDestroy, which may delete wnd and therefore comes last.
  const bool mainWindow = app && app->m_pMainWnd == wnd;
  Unbind(wnd);
  if (mainWindow) {
    app->m_pMainWnd = nullptr;
    // The 0 becomes the exit code that CWinApp::Run picks up from WM_QUIT.
    PostQuitMessage(0);
  }
  wnd->PostNcDestroy();
}

// The handler of the first entry for message in the map chain, or null.
const MessageMapEntry* FindEntry(const MessageMap* map, UINT message, UINT code, UINT id, bool command) {
  for (; map; map = map->base ? map->base() : nullptr) {
    for (const MessageMapEntry* e = map->entries; e->sig != Sig::End; ++e) {
      if (e->message != message) continue;
      if (!command && e->sig != Sig::Command) return e;
      if (command && e->sig == Sig::Command && e->code == code && e->id == id) return e;
    }
  }
  return nullptr;
}

}  // namespace

std::string LowerName(const char* name) {
  std::string lower = name ? name : "";
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

const MSG* CurrentMessage() { return g_current; }

void SweepTemporaryObjects() { Temporaries().SweepDead(); }

LRESULT FrameworkWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
  // The first message arrives while CreateWindowExA is still running, before CreateEx knows the
  // handle. Clearing g_creating at once keeps windows that a creation handler makes from claiming
  // the same object.
  if (!wnd && g_creating) {
    wnd = std::exchange(g_creating, nullptr);
    Bind(wnd, hwnd);
  }
  if (!wnd) return ForwardForeign(hwnd, message, wParam, lParam);
  LRESULT result;
  {
    // The object counts as running until FinishDestroy is done (DeleteWhenIdle from PostNcDestroy
    // waits for this call); the message is current only while WindowProc runs.
    RunningCall running(wnd);
    {
      CurrentMessageScope scope(hwnd, message, wParam, lParam);
      result = wnd->WindowProc(message, wParam, lParam);
    }
    // A handler may have deleted the object (its destructor unbinds it): only the pointer's value
    // is used until it is known to be alive.
    const bool bound = CWnd::FromHandlePermanent(hwnd) == wnd;
    if (message == WM_NCDESTROY && bound) FinishDestroy(wnd);
    running.Returned();
  }
  // Only the outermost call for the object deletes it: if a handler sends its own window a
  // message, the inner call ends here with the outer one still linked and leaves the deletion to
  // that. An object deleted by hand has already left the set.
  if (PendingDeletes().contains(wnd) && !RunningCall::Runs(wnd)) {
    PendingDeletes().erase(wnd);
    delete wnd;
  }
  return result;
}

// A class that exists already is left alone, and defaultProc and classStyle are then not used.
bool EnsureFrameworkClass(const char* className, WNDPROC defaultProc, UINT classStyle) {
  WNDCLASSA existing{};
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  if (GetClassInfoA(instance, className, &existing) || GetClassInfoA(nullptr, className, &existing)) {
    return true;
  }
  WNDCLASSA wc{};
  wc.style = classStyle;
  wc.lpfnWndProc = FrameworkWndProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = className;
  if (!RegisterClassA(&wc)) return false;
  // RouteClass and ForwardForeign find the class's own behaviour through this entry, as the class
  // itself names only FrameworkWndProc.
  ClassProcs()[LowerName(className)] = defaultProc;
  return true;
}

}  // namespace vt::fw

using vt::fw::Sig;

CWnd::CWnd() = default;

CWnd::~CWnd() {
  // An object that goes before its window's first message must not be bound to it.
  if (vt::fw::g_creating == this) vt::fw::g_creating = nullptr;
  // DestroyWindow sends its last messages while only the CWnd part is left, so virtual calls reach
  // CWnd's versions. A derived class that wants its own OnDestroy to run has to destroy the window
  // earlier.
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
  if (m_hWnd) vt::fw::Unbind(this);  // the window went without telling us
  vt::fw::PendingDeletes().erase(this);  // deleted by hand before its handlers returned
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param) {
  if (m_hWnd) return FALSE;  // one window per object
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  // Set before the window exists, because the creation messages already need the procedure to fall
  // back on.
  superProc_ = vt::fw::RouteClass(className, instance);
  // A handler may create another window while this creation is under way, so the outer object is
  // kept and put back.
  CWnd* outer = std::exchange(vt::fw::g_creating, this);
  HWND hwnd = CreateWindowExA(exStyle, className, windowName, style, x, y, width, height, parent, idOrMenu,
                              instance, param);
  vt::fw::g_creating = outer;
  // The first message may have bound the object before the creation was refused; unbinding makes
  // it usable again.
  if (!hwnd) {
    if (m_hWnd) vt::fw::Unbind(this);
    return FALSE;
  }
  if (m_hWnd != hwnd) {
    // The class could not be routed: bind now; the creation messages went past us.
    superProc_ = nullptr;
    Attach(hwnd);
  }
  return TRUE;
}

// Turns the edges into a size: left 10 and right 110 give a width of 100. For a child window the
// menu argument carries the control id.
BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param) {
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  LPVOID param) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, param);
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

// Fails when the object already has a window, or the handle is null, dead or bound to another
// object. A window already routed here keeps its procedure and only hands over the recorded
// original; another one is subclassed, with its current procedure as the fallback.
BOOL CWnd::Attach(HWND hwnd) {
  if (m_hWnd || !hwnd || !::IsWindow(hwnd) || FromHandlePermanent(hwnd)) return FALSE;
  auto& foreign = vt::fw::ForeignProcs();
  auto it = foreign.find(hwnd);
  WNDPROC current = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
  if (it != foreign.end()) {
    superProc_ = it->second;
  } else if (current != vt::fw::FrameworkWndProc) {
    superProc_ = current;
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&vt::fw::FrameworkWndProc));
  }
  // Bind erases the forwarding entry, so superProc_ had to be taken from it before.
  vt::fw::Bind(this, hwnd);
  return TRUE;
}

// The window lives on, and destroying this object no longer destroys it. Its procedure stays
// FrameworkWndProc, so the original is recorded for forwarding, where a later Attach finds it
// again.
HWND CWnd::Detach() {
  HWND hwnd = m_hWnd;
  if (!hwnd) return nullptr;
  vt::fw::Unbind(this);
  if (::IsWindow(hwnd)) vt::fw::ForeignProcs()[hwnd] = vt::fw::SafeProc(superProc_);
  return hwnd;
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto& map = vt::fw::PermanentMap();
  auto it = map.find(hwnd);
  return it == map.end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
  if (CWnd* permanent = FromHandlePermanent(hwnd)) return permanent;
  if (!hwnd || !::IsWindow(hwnd)) return nullptr;
  auto& temporaries = vt::fw::Temporaries();
  auto it = temporaries.objects.find(hwnd);
  if (it != temporaries.objects.end()) return it->second.get();
  temporaries.SweepDead();
  auto wnd = std::make_unique<CWnd>();
  wnd->m_hWnd = hwnd;
  CWnd* raw = wnd.get();
  temporaries.objects.emplace(hwnd, std::move(wnd));
  return raw;
}

BOOL CWnd::IsWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(GetWindowLongPtrA(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE)); }

void CWnd::GetClientRect(LPRECT rect) const {
  // On failure the caller gets an empty rectangle instead of whatever was in it.
  if (!::GetClientRect(m_hWnd, rect) && rect) *rect = RECT{0, 0, 0, 0};
}

void CWnd::GetWindowRect(LPRECT rect) const {
  if (!::GetWindowRect(m_hWnd, rect) && rect) *rect = RECT{0, 0, 0, 0};
}

void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }

// Converts the two corners as points, which relies on left and top, then right and bottom, lying
// next to each other in RECT. The rectangle must not be null.
void CWnd::ClientToScreen(LPRECT rect) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }

void CWnd::ScreenToClient(LPRECT rect) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  if (rect) MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

// Centres over the given window, else over the parent; if there is none or it is minimized, over
// the screen. An area from 0 to 1000 has its centre at 500, so a window 200 wide goes to x 400.
void CWnd::CenterWindow(CWnd* alternateOwner) {
  CRect window;
  GetWindowRect(window);
  CRect area(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  HWND over = alternateOwner ? alternateOwner->m_hWnd : ::GetParent(m_hWnd);
  if (over && ::IsWindow(over) && !::IsIconic(over)) ::GetWindowRect(over, area);
  const CPoint centre = area.CenterPoint();
  ::MoveWindow(m_hWnd, centre.x - window.Width() / 2, centre.y - window.Height() / 2, window.Width(),
               window.Height(), FALSE);
}

void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

void CWnd::SetWindowText(LPCSTR text) { ::SetWindowTextA(m_hWnd, text ? text : ""); }

int CWnd::GetWindowText(LPSTR buffer, int size) const { return ::GetWindowTextA(m_hWnd, buffer, size); }

void CWnd::GetWindowText(CString& text) const {
  const int length = ::GetWindowTextLengthA(m_hWnd);
  if (length <= 0) {
    text.Empty();
    return;
  }
  // The extra byte is the terminator, which lands on the one std::string keeps behind its
  // characters: for 5 characters the buffer is 5 long and the size passed is 6.
  const int copied = ::GetWindowTextA(m_hWnd, text.GetBuffer(length), length + 1);
  text.ReleaseBuffer(copied > 0 ? copied : 0);
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }

void CWnd::SetDlgItemText(int id, LPCSTR text) { ::SetWindowTextA(::GetDlgItem(m_hWnd, id), text ? text : ""); }

int CWnd::GetDlgItemText(int id, CString& text) const {
  // Emptied first, so a missing control gives an empty text and 0.
  text.Empty();
  if (CWnd* item = GetDlgItem(id)) item->GetWindowText(text);
  return text.GetLength();
}

// The message maps come first; only what they leave unhandled goes to the class's own procedure.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return vt::fw::SafeProc(superProc_)(m_hWnd, message, wParam, lParam);
}

// Returns FALSE when no handler took the message, which makes WindowProc fall back. Handlers
// without a return value answer 0.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT r = 0;
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    if (result) *result = 0;
    return TRUE;
  }
  const vt::fw::MessageMapEntry* e = vt::fw::FindEntry(GetMessageMap(), message, 0, 0, false);
  if (!e) return FALSE;
  const vt::fw::Handler& h = e->handler;
  // The signature tells which member pointer the entry holds and how to unpack the parameters. A
  // case must call the field that belongs to its signature.
  switch (e->sig) {
    case Sig::Void:
      (this->*h.pfnVoid)();
      break;
    case Sig::Create:
      r = (this->*h.pfnCreate)(reinterpret_cast<LPCREATESTRUCT>(lParam));
      break;
    // Positions are signed, as a window may lie left of or above the origin: -5 travels as 0xFFFB,
    // which LOWORD would read as 65531. Sizes below use LOWORD and HIWORD.
    case Sig::Move:
      (this->*h.pfnMove)(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      break;
    case Sig::Size:
      (this->*h.pfnSize)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      break;
    case Sig::NcMouseMove:
      (this->*h.pfnNcMouseMove)(static_cast<UINT>(wParam), CPoint(lParam));
      break;
    case Sig::Char:
      (this->*h.pfnChar)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      break;
    case Sig::EnterIdle:
      (this->*h.pfnEnterIdle)(static_cast<UINT>(wParam), FromHandle(reinterpret_cast<HWND>(lParam)));
      break;
    case Sig::ActivateApp:
      (this->*h.pfnActivateApp)(static_cast<BOOL>(wParam), static_cast<DWORD>(lParam));
      break;
    case Sig::Message:
      r = (this->*h.pfnMessage)(wParam, lParam);
      break;
    // FindEntry does not return either kind for a plain message.
    case Sig::End:
    case Sig::Command:
      return FALSE;
  }
  // The handler may have deleted this object, so only locals and the caller's result are used from
  // here on.
  if (result) *result = r;
  return TRUE;
}

// Splits wParam the way the controls' Notify packs it, the code in the high word and the id in the
// low one. BN_CLICKED is 0, as is the code of a menu choice, so a button and a menu item with the
// same id reach the same entry.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
  const vt::fw::MessageMapEntry* e =
      vt::fw::FindEntry(GetMessageMap(), WM_COMMAND, HIWORD(wParam), LOWORD(wParam), true);
  if (!e) return FALSE;
  (this->*e->handler.pfnVoid)();
  return TRUE;
}

void CWnd::PostNcDestroy() {}

// The object must come from new, as it ends in delete. While one of its handlers runs it is only
// noted, and the end of its outermost FrameworkWndProc call deletes it; being a set, the list
// takes repeated requests as one.
void CWnd::DeleteWhenIdle(CWnd* wnd) {
  if (!wnd) return;
  if (vt::fw::RunningCall::Runs(wnd)) {
    vt::fw::PendingDeletes().insert(wnd);
  } else {
    delete wnd;
  }
}

// Passes the message being handled to the class's own procedure with its original parameters,
// whatever the handler did to its arguments. Outside a handler, or when the current message
// belongs to another window, it does nothing and returns 0.
LRESULT CWnd::Default() {
  const MSG* msg = vt::fw::CurrentMessage();
  if (!msg || msg->hwnd != m_hWnd) return 0;
  return DefWindowProc(msg->message, msg->wParam, msg->lParam);
}

// These are what a derived handler reaches when it calls its base version: the normal treatment of
// the message. The result of OnCreate counts, since -1 refuses the window.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnEnterIdle(UINT, CWnd*) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }

// The root map is empty: what no class handles goes to DefWindowProc.
const vt::fw::MessageMap* CWnd::GetThisMessageMap() {
  // The End entry stops FindEntry within a map, and the null base below stops its walk up the
  // chain.
  static const vt::fw::MessageMapEntry entries[] = {{0, 0, 0, Sig::End, {}}};
  static const vt::fw::MessageMap map{nullptr, entries};
  return &map;
}

const vt::fw::MessageMap* CWnd::GetMessageMap() const { return GetThisMessageMap(); }
