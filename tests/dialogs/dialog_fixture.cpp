/*
 * Puts the kernel into the state of a running game and plays the part of the user in modal
 * dialogs. SetUp ties the kernel to the recording engine, and StartGame adds the flags and main
 * window of one form. WhenOpen has to be called before the dialog opens, because its steps run
 * from the idle hook inside the modal loop. Afterwards a test reads sawDialog, gaveUp, the
 * recorded calls and the trace.
 */
#include "dialog_fixture.h"

#include <memory>

#include "vantor/headless.h"
#include "vantor/vantor_wnd.h"
#include "vantor/trace.h"
#include "vantor/trace_state.h"

namespace {
constexpr const char* kGameClass = "VtDialogTestGame";
}

void DialogTest::SetUp() {
  HeadlessTest::SetUp();
  traceDir = registryDir.parent_path() / "trace";
  std::filesystem::create_directories(traceDir);
  VANTOR::TraceState& trace = VANTOR::Trace();
  VANTOR::EnableSafeLogging(true);
  trace.traceDirectory = (traceDir.string() + "/").c_str();
  trace.traceStarted = false;
  VANTOR::KernelState& k = VANTOR::Kernel();
  k.pEngine = &engine;
  k.screenWidth = 640;
  k.screenHeight = 480;
  ASSERT_TRUE(k.primarySurface.CreatePrimary(&k.backBuffer));
  // Creating the surfaces is itself recorded. Emptying the log here lets a test expect no calls at
  // all.
  engine.log.Clear();
}

void DialogTest::TearDown() {
  // The hook holds a pointer to this fixture, so it is removed before the fixture goes away.
  vt::headless::SetIdleHook({});
  VANTOR::ResetKernelState();  // releases the recording surfaces while the engine still exists
  HeadlessTest::TearDown();
}

void DialogTest::StartGame(GameForm form) {
  VANTOR::KernelState& k = VANTOR::Kernel();
  const bool windowed = form == GameForm::Windowed;
  k.bInitialized = true;
  k.bWindowed = windowed;
  // FullScreenHiding is the form that leaves both flags false.
  k.bSupportsGDIClipping = form == GameForm::FullScreenClipping;
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = kGameClass;
  RegisterClassA(&wc);
  k.pwndMainWindow = new VantorWnd;
  const DWORD style = windowed ? WS_OVERLAPPEDWINDOW : WS_POPUP;
  ASSERT_TRUE(k.pwndMainWindow->CreateEx(windowed ? 0 : WS_EX_TOPMOST, kGameClass, "Game", style | WS_VISIBLE, 0,
                                         0, 640, 480, nullptr, nullptr));
}

HWND DialogTest::Game() const { return VANTOR::GetHwnd(); }

std::vector<std::string> DialogTest::Calls() const {
  const VANTOR::KernelState& k = VANTOR::Kernel();
  // The casts hold only while the kernel's surfaces come from the recording engine that SetUp
  // installed.
  const auto* primary = static_cast<const RecordingSurface*>(k.primarySurface.Backend());
  const auto* back = static_cast<const RecordingSurface*>(k.backBuffer.Backend());
  std::vector<std::string> calls;
  for (std::string call : engine.log.calls) {
    for (const auto& [rec, name] : {std::pair{primary, "primary"}, std::pair{back, "back"}}) {
      // Each search starts again from the front of the call, so the loop ends only because the new
      // name does not contain the id it replaces.
      for (size_t at = call.find(rec->Id()); at != std::string::npos; at = call.find(rec->Id())) {
        call.replace(at, rec->Id().size(), name);
      }
    }
    calls.push_back(call);
  }
  return calls;
}

void DialogTest::WhenOpen(std::vector<Step> steps) {
  // The driver may copy the hook before calling it: the progress lives outside it.
  struct Script {
    std::vector<Step> steps;
    size_t next = 0;
    int spare = 0;
  };
  auto script = std::make_shared<Script>(Script{std::move(steps)});
  vt::headless::SetIdleHook([this, script] {
    CDialog* dialog = vt::fw::ActiveModalDialog();
    if (!dialog) return false;
    if (script->next == script->steps.size()) {
      // Counts the waits after the last step: the first five let the dialog go on, and the sixth
      // sets gaveUp and returns false.
      gaveUp = ++script->spare > 5;
      return !gaveUp;
    }
    sawDialog = true;
    // The index moves on before the step runs, so a step that opens another modal dialog finds the
    // following step next and does not start itself again.
    script->steps[script->next++](*dialog);
    return true;
  });
}

void DialogTest::Click(const CDialog& dialog, int id) {
  CRect r;
  ::GetWindowRect(::GetDlgItem(dialog.m_hWnd, id), r);
  vt::headless::Click(r.CenterPoint().x, r.CenterPoint().y);
}

CString DialogTest::ControlText(const CDialog& dialog, int id) {
  CString text;
  dialog.GetDlgItemText(id, text);
  return text;
}

std::string DialogTest::Trace() const { return vt::test::ReadTrace(traceDir); }

int DialogTest::TraceCount(const std::string& text) const { return vt::test::Occurrences(Trace(), text); }
