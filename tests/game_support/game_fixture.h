// Whole games on the headless desktop: a test game that records its hooks, started over the real
// 2D backend with the virtual clock, and the trace kept in a scratch folder.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "test_support.h"
#include "vantor/vantor_app.h"

class TestGame : public MvVantorApp {
 public:
  TestGame() : MvVantorApp("Test Game") {}

  bool windowedByDefault = false;
  std::vector<std::string> hooks;  // "OnKey 65", "OnRestore 1", ...
  int frames = 0;
  // Runs in OnFrame after the frame is drawn (the default frame flips); may call VANTOR::Stop.
  std::function<void(TestGame&)> onFrame;
  // Runs inside every recorded hook, after it is recorded; may call into the kernel.
  std::function<void(TestGame&, const std::string& hook)> onHook;

  bool DefaultWindowed() override { return windowedByDefault; }
  void OnFrame() override;
  void OnKey(unsigned int key, int count) override;
  void OnRestore(bool modeSwitched) override;
  void OnActivate(bool active) override;
  void OnLeftClick(const CPoint& point) override;
  void OnWindowMove(int xOrWidth, int yOrHeight) override;
  void OnMouse(int x, int y, bool left, bool right) override;  // "OnMouse x,y LR"
  void OnWMUser(unsigned int message, unsigned int wParam, long lParam) override;  // "OnWMUser m w l"
  void OnButton(const MvButton* button) override;  // "OnButton"
  void OnMouseWheel(int x, int y, int delta) override;  // "OnMouseWheel x,y delta"

  int Count(const std::string& prefix) const;

 private:
  void Heard(const std::string& hook);
};

class GameTest : public vt::test::HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Init with the trace on; true when the kernel started.
  bool Start(bool windowed = false);
  std::string Trace() const;
  int TraceCount(const std::string& text) const;

  std::unique_ptr<TestGame> game;
  std::filesystem::path traceDir;
};
