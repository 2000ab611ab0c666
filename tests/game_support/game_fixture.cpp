/*
 * Turns the calls a game receives into lines of text that tests can compare, and gives each test a
 * freshly reset kernel. The input, window and restore hooks format their arguments and hand them
 * to Heard, while OnFrame only counts. GameTest::SetUp prepares the kernel, the game and the trace
 * folder; Start must follow before the game can run.
 */
#include "game_fixture.h"

#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"
#include "vantor/trace.h"
#include "vantor/trace_state.h"

void TestGame::OnFrame() {
  // Counted before the hook runs, so onFrame sees 1 in the first frame.
  ++frames;
  MvVantorApp::OnFrame();
  if (onFrame) onFrame(*this);
}

void TestGame::OnKey(unsigned int key, int count) {
  Heard("OnKey " + std::to_string(key) + " " + std::to_string(count));
}
void TestGame::OnRestore(bool modeSwitched) { Heard(std::string("OnRestore ") + (modeSwitched ? "1" : "0")); }
void TestGame::OnActivate(bool active) {
  MvVantorApp::OnActivate(active);
  Heard(std::string("OnActivate ") + (active ? "1" : "0"));
}
void TestGame::OnLeftClick(const CPoint& p) {
  Heard("OnLeftClick " + std::to_string(p.x) + "," + std::to_string(p.y));
}
void TestGame::OnWindowMove(int xOrWidth, int yOrHeight) {
  Heard("OnWindowMove " + std::to_string(xOrWidth) + "," + std::to_string(yOrHeight));
}

void TestGame::OnMouse(int x, int y, bool left, bool right) {
  Heard("OnMouse " + std::to_string(x) + "," + std::to_string(y) + " " + (left ? "1" : "0") +
                  (right ? "1" : "0"));
}
void TestGame::OnMouseWheel(int x, int y, int delta) {
  Heard("OnMouseWheel " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(delta));
}
void TestGame::OnWMUser(unsigned int message, unsigned int wParam, long lParam) {
  MvVantorApp::OnWMUser(message, wParam, lParam);  // button presses still arrive
  Heard("OnWMUser " + std::to_string(message) + " " + std::to_string(wParam) + " " +
                  std::to_string(lParam));
}

// The button is not looked at: a message of the button message's number may carry anything.
void TestGame::OnButton(const MvButton*) { Heard("OnButton"); }

void TestGame::Heard(const std::string& hook) {
  // Recorded before onHook is called, so the callback finds the entry already last in the list.
  hooks.push_back(hook);
  if (onHook) onHook(*this, hook);
}

int TestGame::Count(const std::string& prefix) const {
  int n = 0;
  // Counts by prefix: "OnRestore" takes in both flags, but "OnMouse" would also count
  // "OnMouseWheel" entries.
  for (const std::string& h : hooks) n += h.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

void GameTest::SetUp() {
  HeadlessTest::SetUp();
  VANTOR::ResetKernelState();
  game = std::make_unique<TestGame>();
  traceDir = registryDir.parent_path() / "trace";
  std::filesystem::create_directories(traceDir);
  VANTOR::KernelState& k = VANTOR::Kernel();
  k.engineDirectory = VT_PLANE_ENGINE_DIR;
  VANTOR::Trace().traceDirectory = (traceDir.string() + "/").c_str();
}

void GameTest::TearDown() {
  // The kernel is reset while the game still exists, and the base class is torn down last, in the
  // reverse of SetUp.
  VANTOR::ResetKernelState();
  game.reset();
  HeadlessTest::TearDown();
}

bool GameTest::Start(bool windowed) {
  game->windowedByDefault = windowed;
  // Switched on before Init, so that start-up itself is already traced.
  MvReg(*game, "Vantor").Put("EnableSafeLogging", true);
  return game->Init() != 0;
}

std::string GameTest::Trace() const { return vt::test::ReadTrace(traceDir); }

int GameTest::TraceCount(const std::string& text) const { return vt::test::Occurrences(Trace(), text); }
