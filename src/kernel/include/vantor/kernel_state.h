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

  // Full-screen dialogs (src/dialogs). The main window is a plain CWnd until its own class exists.
  CWnd* pwndMainWindow = nullptr;
  bool flipEnabled = true;        // off while a dialog shares the primary surface with GDI
  bool cursorSwitchedOn = true;   // the game's own cursor choice, put back after a dialog
  std::int32_t fullScreenDialogSupport = 0;  // nesting counter; may go below 0 when unbalanced
  LIST<MvDirectXDialog*> fullScreenDialogs;  // the modal ones running, innermost last
};

KernelState& Kernel();

}  // namespace VANTOR
