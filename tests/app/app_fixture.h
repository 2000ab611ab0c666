// The application tests' pieces: a game that records its hooks, a button that records what the
// application asks of it and is "under the cursor" inside a rectangle, and a fixture with a fresh
// headless desktop, a fresh kernel and the game made.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "test_support.h"
#include "vantor/button.h"
#include "vantor/geometry.h"
#include "vantor/vantor_app.h"

class AppTestGame : public MvVantorApp {
 public:
  AppTestGame() : MvVantorApp("My Game") {}

  void OnKey(unsigned int key, int count) override;
  void OnLeftClick(const CPoint& point) override { Note("LeftClick", point); }
  void OnRightClick(const CPoint& point) override { Note("RightClick", point); }
  void OnLeftDrag(const CPoint& start) override { Note("LeftDrag", start); }
  void OnRightDrag(const CPoint& start) override { Note("RightDrag", start); }
  void OnButton(const MvButton* button) override;
  MvString RootDir() override { return root; }
  bool DefaultWindowed() override { return windowed; }

  std::vector<std::string> events;  // "LeftClick(10,20)", "Button(A)", "Key(0x260000,1)", ...
  MvString root = "\\games\\mine\\";
  bool windowed = false;

 private:
  void Note(const char* hook, const CPoint& point);
};

class TestButton : public MvButton {
 public:
  TestButton(const POINT& cursor, const CRect& area) : cursor_(cursor), area_(area) {}

  void Press() override;
  void Release() override;
  bool Click() override;
  void UpdateHighlight(bool over) override;
  bool IntersectsCursor(bool exact) override;

  bool clickCounts = true;          // what Click() answers
  std::vector<std::string> calls;   // "Press", "Release", "Click", "Highlight(on)", "Highlight(off)"

 private:
  const POINT& cursor_;
  CRect area_;
};

class AppTest : public vt::test::HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A mouse message as the window procedure hands it on; the buttons see the cursor there.
  void Mouse(int x, int y, bool left = false, bool right = false);
  void LeftClickAt(int x, int y);
  // A button of the test inside area, registered under name.
  TestButton& AddTestButton(const char* name, const CRect& area);
  std::string Trace() const;

  std::unique_ptr<AppTestGame> game;
  std::vector<std::unique_ptr<TestButton>> buttons;
  POINT cursor{0, 0};
  std::filesystem::path traceDir;
};
