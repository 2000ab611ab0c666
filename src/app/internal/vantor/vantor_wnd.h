// VantorWnd: the game's one top-level window, made by the display environment and registered as
// the application's main window. Its window procedure is the kernel's only source of input and
// activation: keys and mouse go to the application's hooks, Alt-Enter and the maximise command
// leave a mode-switch request for the main loop, a full-screen game gives the desktop its mode
// back when it loses the foreground and takes its own again when it returns, and in windowed-
// primary mode the paint handler copies the frame into the window.
#pragma once

#include "vantor/cwnd.h"

class VantorWnd : public CWnd {
 public:
  VantorWnd();
  ~VantorWnd() override;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  void OnMove(int x, int y);
  void OnSize(UINT type, int cx, int cy);
  void OnNcMouseMove(UINT hitTest, CPoint point);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnEnterIdle(UINT why, CWnd* who);
  void OnActivateApp(BOOL active, DWORD thread);
  void OnPaint();

  DECLARE_MESSAGE_MAP()

 private:
  // Where frames are shown on the screen (after a move or size).
  void UpdateWindowRect();
};

namespace VANTOR {

// The main window's state: it outlives each window object, since a switch replaces the window.
struct MainWindowState {
  RECT windowRect{};             // where frames are shown on the screen
  DEVMODEA displayModeRecord{};  // the desktop's registry display settings
  bool displayModeRecorded = false;
  bool displayModeSet = true;  // the game's full-screen mode is applied
};

// Made on first use; ResetKernelState puts it back.
MainWindowState& MainWindow();

}  // namespace VANTOR
