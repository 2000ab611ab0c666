/*
 * Turns what the application does into strings a test can compare: the game appends its hook calls
 * to events, and a test button appends the calls it receives to calls. The fixture resets the
 * kernel before it makes the game, and on the way down unregisters the buttons while the game
 * still exists. Mouse input stores the position in cursor first, because the buttons hold a
 * reference to it and hit-test against it.
 */
#include "app_fixture.h"

#include <cstdio>

#include "vantor/kernel_state.h"
#include "vantor/trace.h"
#include "vantor/trace_state.h"

void AppTestGame::OnKey(unsigned int key, int count) {
  char text[48];
  std::snprintf(text, sizeof text, "Key(0x%x,%d)", key, count);
  events.emplace_back(text);
}

void AppTestGame::OnButton(const MvButton* button) {
  events.push_back("Button(" + std::string(button ? button->ButtonName().c_str() : "null") + ")");
}

void AppTestGame::Note(const char* hook, const CPoint& point) {
  events.push_back(std::string(hook) + "(" + std::to_string(point.x) + "," + std::to_string(point.y) + ")");
}

void TestButton::Press() {
  MvButton::Press();
  calls.emplace_back("Press");
}

void TestButton::Release() {
  MvButton::Release();
  calls.emplace_back("Release");
}

// Unlike Press and Release this does not call the base class, so clickCounts alone decides whether
// the click counts.
bool TestButton::Click() {
  calls.emplace_back("Click");
  return clickCounts;
}

void TestButton::UpdateHighlight(bool over) { calls.emplace_back(over ? "Highlight(on)" : "Highlight(off)"); }

// The right and bottom edges lie outside: with CRect(0, 0, 50, 50), x = 49 hits and x = 50 does
// not.
bool TestButton::IntersectsCursor(bool) { return area_.PtInRect(CPoint(cursor_)); }

void AppTest::SetUp() {
  HeadlessTest::SetUp();
  VANTOR::ResetKernelState();
  traceDir = registryDir.parent_path() / "trace";
  std::filesystem::create_directories(traceDir);
  VANTOR::TraceState& trace = VANTOR::Trace();
  VANTOR::EnableSafeLogging(true);
  trace.traceDirectory = (traceDir.string() + "/").c_str();
  game = std::make_unique<AppTestGame>();
}

void AppTest::TearDown() {
  for (auto& button : buttons) button->UnregisterButton();
  buttons.clear();
  VANTOR::ResetKernelState();
  game.reset();
  HeadlessTest::TearDown();
}

void AppTest::Mouse(int x, int y, bool left, bool right) {
  cursor = POINT{x, y};
  game->HandleMouse(x, y, left, right);
}

void AppTest::LeftClickAt(int x, int y) {
  Mouse(x, y, true);
  Mouse(x, y, false);
}

TestButton& AppTest::AddTestButton(const char* name, const CRect& area) {
  buttons.push_back(std::make_unique<TestButton>(cursor, area));
  TestButton& button = *buttons.back();
  button.RegisterButton(name);
  return button;
}

std::string AppTest::Trace() const { return vt::test::ReadTrace(traceDir); }
