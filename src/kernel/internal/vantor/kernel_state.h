// The kernel's process-wide state: one block, no object of its own, for the kernel's files, the
// rooms above it and the tests. It is made on first use and lives until the process ends (never
// destroyed, so that nothing calls into a backend module while the process exits). Each group of
// fields is marked with the file that owns it; the rooms above keep their own groups (dialogs,
// the application's mouse and window) and register how to reset them (AddStateReset).
#pragma once

#include <cstdint>
#include <vector>

#include "vantor/base.h"
#include "vantor/kernel.h"
#include "vantor/surface.h"
#include "vantor/win32.h"

class CWnd;
class IENGINE;
class MvWinApp;

namespace VANTOR {

class GameHooks;

// Which backend module: 0 = 2D, 1 = 3D, 2 = none yet.
enum ENGINE_TYPE : std::uint32_t { ENGINE_2D = 0, ENGINE_3D = 1, ENGINE_NONE = 2 };

// VANTOR_SHOW_REDRAW is 1 (read each time the kernel's state is made).
bool RedrawViewAsked();
// The redraw view notes a piece drawn into the back buffer (main_loop.cpp).
void NoteRedrawn(const RECT& area);

struct KernelState {
  // The application object as the kernel reaches it (vantor/game_hooks.h); null without one.
  GameHooks* pGame = nullptr;

  // The engine and its module (engine.cpp).
  IENGINE* pEngine = nullptr;
  HMODULE engineModule = nullptr;
  std::uint32_t engineType = ENGINE_NONE;  // the type of the loaded module
  // Where LoadEngine looks for backend modules, alone; empty: the application's BinDir (the
  // executable's folder when there is no application), or the kernel library's own folder when
  // that holds none. Tools and tests point it elsewhere.
  MvString engineDirectory;
  // Why the last LoadEngine failed, in words for the player (the module, its folder, the loader's
  // reason); empty after a success. The abort report carries it.
  MvString engineLoadFailure;

  // The display's own surfaces; Recreate never rebuilds them, the display environment does.
  MvSurface primarySurface;
  MvSurface backBuffer;
  MvSurface windowSurface;

  // Start-up's settings and what the engine reported (configuration.cpp, startup.cpp).
  bool bInitialized = false;
  bool bWindowed = false;
  DISPLAY_MODE displayMode = DISPLAY_640x480x16;
  int screenWidth = 0;
  int screenHeight = 0;
  int colourDepth = 0;  // bits per pixel handed to the backend
  int zResolution = 0;
  // The backend start-up is to load (ENGINE_NONE until settled); engineType above is the one loaded.
  std::uint32_t engineChoice = ENGINE_NONE;
  bool default3D = false;
  std::uint32_t videoMemory = 0xFFFFFFFF;  // unknown
  bool bSupportsGDIClipping = false;

  // The backend's answers (diagnostics.cpp): the last ones reported, and per engine type the
  // answers of a backend loaded for a moment before start-up (music: -1 unknown, 0 no, 1 yes).
  MvString engineVersion;
  bool musicSupport = false;
  MvString versionCache[2];
  int musicCache[2] = {-1, -1};

  // The display environment (environment.cpp, startup.cpp).
  CWnd* pwndMainWindow = nullptr;
  bool bWindowedPrimary = false;       // windowed, frames blitted into the window surface
  bool bFlippingSwapsBuffers = false;  // after a flip the back buffer holds the frame before last
  MvString windowClassName;            // "VANTORWIND" + the application name
  bool startupPump = false;            // the one-second pump at the end of start-up runs
  bool altEnterEnabled = true;
  bool switchInProgress = false;  // SetWindowedMode is rebuilding the environment
  bool switched = false;          // a switch has been made, and ended at switchEnded (tick count)
  DWORD switchEnded = 0;
  bool replacingWindow = false;   // DestroyMainWindow runs: its messages are no deactivation
  // The framework application each environment function makes the window the main window of,
  // looked up once per process.
  MvWinApp* fullScreenApp = nullptr;
  MvWinApp* windowedApp = nullptr;

  // The main loop and the frame cycle (main_loop.cpp).
  std::uint32_t frameCounter = 0;
  std::uint32_t framesPerSecond = 0;  // 0 until the first measurement
  int frameRateStep = 0;
  DWORD frameRateTimer = 0;
  bool flipEnabled = true;  // off while a dialog shares the primary surface with GDI
  bool alwaysRedraw = false;
  // The redraw view (VANTOR_SHOW_REDRAW=1): what was drawn into the back buffer since the last
  // flip, shown tinted in the frame presented.
  bool showRedraw = RedrawViewAsked();
  std::vector<RECT> redrawn;
  bool blankPlayingArea = false;
  unsigned long blankColour = 0;
  bool outputFrameRate = false;
  bool frameTimerStarted = false;  // started at the loop's first idle moment
  DWORD frameTimer = 0;
  bool forcedExitArmed = false;  // Stop arms it; the loop ends the process 10 s later
  DWORD forcedExitTimer = 0;
  // A switch the main window asked for, carried out by the main loop between frames.
  bool modeSwitchPending = false;
  bool modeSwitchTarget = false;  // true: windowed

  // The world and the playfield (world.cpp). The world position is the world coordinates of the
  // screen's top-left corner; it moves within the limits. The playfield is always inside the screen.
  int worldX = 0;
  int worldY = 0;
  int minimumX = INT32_MIN;
  int maximumX = INT32_MAX;
  int minimumY = INT32_MIN;
  int maximumY = INT32_MAX;
  std::uint32_t wrapWidth = 0xFFFFFFFF;   // horizontal: read as -1, no wrapping
  std::uint32_t wrapHeight = 0xFFFFFFFF;  // vertical: stored, read by nothing
  MvRect playfield;

  // Input switches (input.cpp).
  bool cursorOff = false;    // the game keeps the mouse cursor hidden over its picture
  bool ignoreInput = false;  // keys and mouse do not reach the game
};

KernelState& Kernel();

// For tools and tests: releases the engine, unloads the backend module, deletes the main window
// object and puts every field back to its initial value (surfaces become undefined handles again);
// then the trace and every group registered with AddStateReset. The application object stays.
void ResetKernelState();

// A room above the kernel that keeps state of its own registers here how to put it back, once,
// when that state is first made.
void AddStateReset(void (*reset)());

// A room's own block of state: made on first use, never destroyed (as the kernel's), and put back
// to its initial values by ResetKernelState.
template <class State>
State& RoomState() {
  static State* const state = [] {
    AddStateReset([] { RoomState<State>() = State(); });
    return new State;
  }();
  return *state;
}

}  // namespace VANTOR
