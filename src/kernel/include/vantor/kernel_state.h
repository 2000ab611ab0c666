// The kernel's process-wide state: one block, no object of its own. It is made on first use and
// lives until the process ends (never destroyed, so that nothing calls into a backend module while
// the process exits). Later rooms add their fields here.
#pragma once

#include <cstdint>

#include "vantor/base.h"
#include "vantor/kernel.h"
#include "vantor/surface.h"
#include "vantor/win32.h"

class IENGINE;
class MvVantorApp;
class MvDirectXDialog;
class MvWinApp;
class VantorWnd;

namespace VANTOR {

// Which backend module: 0 = 2D, 1 = 3D, 2 = none yet.
enum ENGINE_TYPE : std::uint32_t { ENGINE_2D = 0, ENGINE_3D = 1, ENGINE_NONE = 2 };

struct KernelState {
  MvVantorApp* pGame = nullptr;  // the application object
  IENGINE* pEngine = nullptr;    // the engine of the loaded backend module

  // The loaded backend module and its type (LoadEngine).
  HMODULE engineModule = nullptr;
  std::uint32_t engineType = ENGINE_NONE;
  // Where LoadEngine looks for backend modules; empty: the application's BinDir (the executable's
  // folder when there is no application). Tools and tests point it elsewhere.
  MvString engineDirectory;

  // The kernel's own surfaces; Recreate never rebuilds them, the display environment does.
  MvSurface primarySurface;
  MvSurface backBuffer;
  MvSurface windowSurface;

  // Trace (Log, DebugTrace).
  bool safeLogging = false;
  MvString traceDirectory;  // ends in a separator; empty: the executable's folder, found at the first entry
  bool traceStarted = false;  // the first entry of the process was written (folder made, clock started)
  DWORD traceClock = 0;       // tick count of the previous entry
  std::uint32_t debugFlags = 0;

  // Start-up's settings and what the engine reported (configuration.cpp).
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
  VantorWnd* pwndMainWindow = nullptr;
  bool bWindowedPrimary = false;       // windowed, frames blitted into the window surface
  bool bFlippingSwapsBuffers = false;  // after a flip the back buffer holds the frame before last
  MvString windowClassName;            // "VANTORWIND" + the application name
  bool startupPump = false;            // the one-second pump at the end of start-up runs
  bool altEnterEnabled = true;
  bool switchInProgress = false;  // SetWindowedMode is rebuilding the environment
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
  bool blankPlayingArea = false;
  unsigned long blankColour = 0;
  bool outputFrameRate = false;
  bool frameTimerStarted = false;  // started at the loop's first idle moment
  DWORD frameTimer = 0;
  bool forcedExitArmed = false;  // Stop arms it; the loop ends the process 10 s later
  DWORD forcedExitTimer = 0;

  // The playfield (world.cpp): always inside the screen rectangle.
  MvRect playfield;

  // Input switches (input.cpp).
  bool cursorOff = false;    // the game keeps the mouse cursor hidden over its picture
  bool ignoreInput = false;  // keys and mouse do not reach the game

  // The application's mouse handling (app/app_input.cpp). A press point of (-1, -1) is none.
  bool clickTimerStarted = false;  // the click timer starts at the first mouse message
  DWORD clickTimer = 0;            // tick count of the last reported click (of either button)
  bool leftWasDown = false;
  bool rightWasDown = false;
  POINT leftPressPoint{-1, -1};
  POINT rightPressPoint{-1, -1};

  // The main window's own state (app/vantor_wnd.cpp).
  RECT windowRect{};         // where frames are shown on the screen
  DEVMODEA displayModeRecord{};  // the desktop's registry display settings
  bool displayModeRecorded = false;
  bool modeSwitchPending = false;  // a switch the main loop carries out between frames
  bool modeSwitchTarget = false;   // true: windowed
  bool displayModeSet = true;      // the game's full-screen mode is applied

  // Full-screen dialogs (src/dialogs).
  std::int32_t fullScreenDialogSupport = 0;  // nesting counter; may go below 0 when unbalanced
  LIST<MvDirectXDialog*> fullScreenDialogs;  // the modal ones running, innermost last
};

KernelState& Kernel();

// For tools and tests: releases the engine, unloads the backend module and puts every field back
// to its initial value (surfaces become undefined handles again).
void ResetKernelState();

}  // namespace VANTOR
