// A window class whose procedure records every message, for tests of message order, and lets a
// test answer chosen messages itself.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "test_support.h"
#include "vantor/platform.h"
#include "vantor/win32.h"

namespace vt::test {

struct Heard {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class RecordingTest : public HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A captioned top-level window (or WS_POPUP, or a child when parent is given), not shown.
  HWND Make(DWORD style = WS_OVERLAPPEDWINDOW, HWND parent = nullptr, RECT rect = {100, 50, 400, 300}, int id = 0);
  // Messages heard (optionally only these kinds), and forgetting them.
  std::vector<UINT> Messages(std::vector<UINT> only = {}) const;
  std::vector<Heard> Of(UINT message) const;
  void Forget() { heard.clear(); }
  // Takes and dispatches every waiting message (translating keys) up to a quit message, which
  // stays queued; returns how many.
  int Pump();

  std::vector<Heard> heard;
  // Answers a message in place of the default window procedure when it returns a value.
  std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> answer;

  static constexpr const char* kClass = "VtRecorder";

 private:
  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static RecordingTest* current;
};

}  // namespace vt::test
