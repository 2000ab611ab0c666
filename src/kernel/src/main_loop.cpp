// The main loop and the frame cycle: pacing, presenting the back buffer, measuring the frame rate.
// Overlays decide for themselves in the draw pass whether they must be drawn again; nothing here
// collects dirty rectangles.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "vantor/cwnd.h"
#include "vantor/game_hooks.h"
#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"
#include "vantor/platform.h"
#include "vantor/scene_hooks.h"
#include "vantor/trace.h"

namespace VANTOR {

namespace {

constexpr DWORD kForcedExitMs = 10000;
constexpr DWORD kWindowedFrameMs = 20;
constexpr DWORD kLostFrameSleepMs = 10;
constexpr char kEndLine[] = "---------------------------------------------------------------";
// The rate is measured over the 10 flips from step 3 to step 13, and refreshed every 13 flips.
constexpr int kRateStartStep = 3;
constexpr int kRateEndStep = 13;
constexpr unsigned kMinimumRate = 25;
constexpr unsigned kRateWithinOneTick = 60;

void FrameRateStep() {
  KernelState& k = Kernel();
  if (k.frameRateStep == kRateStartStep) k.frameRateTimer = GetTickCount();
  if (k.frameRateStep != kRateEndStep) {
    ++k.frameRateStep;
    return;
  }
  const DWORD now = GetTickCount();
  const DWORD elapsed = now - k.frameRateTimer;
  k.frameRateTimer = now;
  if (elapsed == 0) {
    k.framesPerSecond = kRateWithinOneTick;
  } else {
    k.framesPerSecond = std::max<std::uint32_t>(10000 / elapsed, kMinimumRate);
  }
  k.frameRateStep = 1;
}

// Windowed primary: the frame just drawn becomes the primary, and the paint handler copies it into
// the window.
void PresentThroughWindow() {
  KernelState& k = Kernel();
  MvSurface shown = k.primarySurface;
  k.primarySurface = k.backBuffer;
  k.backBuffer = shown;
  const RECT screen{0, 0, k.screenWidth, k.screenHeight};
  InvalidateRect(GetHwnd(), &screen, FALSE);
  UpdateWindow(GetHwnd());
}

[[noreturn]] void ForcedExit() {
  // Nothing of the engine runs any more (it may be what hangs), but a full-screen game's desktop
  // still gets its own mode back, straight from the system.
  if (!Kernel().bWindowed) {
    Log("Restoring display mode\n");
    ChangeDisplaySettingsA(nullptr, 0);
  }
  Log("forced exit after 10 seconds");
  Log(kEndLine);
  std::_Exit(1);  // no clean-up: whatever hangs the shut-down must not run again
}

bool MainWindowAlive() {
  const CWnd* window = Kernel().pwndMainWindow;
  return window && IsWindow(window->GetSafeHwnd());
}

}  // namespace

bool RedrawViewAsked() {
  const char* asked = std::getenv("VANTOR_SHOW_REDRAW");
  return asked && std::strcmp(asked, "1") == 0;
}

// A frame that draws more pieces than this is noted as the one rectangle around them all.
constexpr std::size_t kMostRedrawn = 4096;

void NoteRedrawn(const RECT& area) {
  std::vector<RECT>& redrawn = Kernel().redrawn;
  if (redrawn.size() < kMostRedrawn) {
    redrawn.push_back(area);
    return;
  }
  CRect all;
  for (const RECT& r : redrawn) all.UnionRect(all, r);
  all.UnionRect(all, area);
  redrawn.assign(1, all);
}

void Flip() {
  KernelState& k = Kernel();
  if (!k.pEngine || !k.flipEnabled) return;
  ++k.frameCounter;
  // The redraw view shows what this frame drew (the restore after the last flip included) in
  // what is presented only; the buffers keep their pixels.
  if (k.showRedraw) vt::TintWhenPresenting(k.redrawn.data(), k.redrawn.size());
  if (k.bWindowedPrimary) {
    PresentThroughWindow();
  } else {
    k.primarySurface.Flip();
    k.primarySurface.WaitForFlipToComplete();
  }
  if (k.showRedraw) {
    vt::TintWhenPresenting(nullptr, 0);
    k.redrawn.clear();
  }
  FrameRateStep();
}

void RestartFrameRate() { Kernel().frameRateStep = 0; }

void SpriteFlip() {
  KernelState& k = Kernel();
  SceneHooks* scene = Scene();
  if (k.blankPlayingArea) {
    DrawRectToBack(PlayfieldRect(), k.blankColour, k.blankColour, false);
    if (scene) scene->DrawSprites();
  } else if (scene) {
    scene->Draw(k.alwaysRedraw);
  }
  if (k.pGame) k.pGame->OnPreFlip();
  Flip();
  if (scene) scene->AfterFlip();
}

void NewSpriteBackground() {
  if (SceneHooks* scene = Scene()) scene->NewSpriteBackground();
}

void ForceRedrawAll() {
  if (SceneHooks* scene = Scene()) scene->ForceRedrawAll();
}

void AlwaysRedraw(bool on) { Kernel().alwaysRedraw = on; }
void OutputFrameRate(bool on) { Kernel().outputFrameRate = on; }

void BlankPlayingArea(bool on, unsigned long colour) {
  KernelState& k = Kernel();
  if (on) {
    k.blankPlayingArea = true;
    k.blankColour = colour;
    return;
  }
  k.blankPlayingArea = false;
  ForceRedrawAll();
}

void DrawRectToBack(const RECT& rect, unsigned long colour1, unsigned long colour2, bool clipToPlayfield) {
  MvSurface& back = Kernel().backBuffer;
  if (!clipToPlayfield) {
    back.DrawRect(rect, colour1, colour2);
    return;
  }
  CRect clipped;
  if (clipped.IntersectRect(rect, PlayfieldRect())) back.DrawRect(clipped, colour1, colour2);
}

MvSurface& BackBuffer() { return Kernel().backBuffer; }
unsigned long GetCurrFrame() { return Kernel().frameCounter; }
unsigned int FramesPerSecond() { return Kernel().framesPerSecond; }

void RunFrame() {
  KernelState& k = Kernel();
  if (k.primarySurface.IsLost()) {
    // Minimised, or another program owns the display: no frames until reactivation.
    k.pGame->PollBrowserReturn();
    Sleep(kLostFrameSleepMs);
    return;
  }
  if (FramesPerSecond() == 0) {
    Flip();
    return;
  }
  k.pGame->OnFrame();
}

void RunMainLoop() {
  KernelState& k = Kernel();
  MSG msg{};
  for (;;) {
    if (k.forcedExitArmed && GetTickCount() - k.forcedExitTimer >= kForcedExitMs) ForcedExit();
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (GetMessageA(&msg, nullptr, 0, 0) == 0) {
        Log("exited normally");
        Log(kEndLine);
        return;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      continue;
    }
    if (k.modeSwitchPending) {
      k.modeSwitchPending = false;
      SetWindowedMode(k.modeSwitchTarget);
      continue;
    }
    const DWORD interval = k.bWindowed ? kWindowedFrameMs : 0;
    const DWORD now = GetTickCount();
    if (!k.frameTimerStarted) {
      k.frameTimerStarted = true;
      k.frameTimer = now;
    }
    const DWORD elapsed = now - k.frameTimer;
    if (elapsed >= interval) {
      k.frameTimer = now;
      if (k.pGame && MainWindowAlive()) RunFrame();
    } else {
      Sleep(interval - elapsed);
    }
  }
}

}  // namespace VANTOR
