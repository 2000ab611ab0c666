// The kernel's free functions (namespace VANTOR): the trace, the module loader, the configuration
// calls a game makes before start-up, start-up and shut-down, the display environment, the main
// loop and frame cycle, the playfield, the input switches and the diagnostics.
#pragma once

#include <cstdint>

#include "vantor/cstring.h"
#include "vantor/geometry.h"
#include "vantor/mvgeometry.h"
#include "vantor/mvreg.h"
#include "vantor/mvstring.h"
#include "vantor/win32.h"

class IENGINE;
class MvButton;
class MvSurface;

namespace VANTOR {

// Trace: "Log\\trace.log" in the executable's folder, one "%8d-%s" entry per call (milliseconds
// since the previous entry, then the text unchanged; no line break added). The file is opened and
// closed for every entry so that it survives a crash. Nothing happens while safe logging is off.
void Log(const char* text);
void DebugTrace(const char* format, ...) VT_PRINTF_FORMAT(1, 2);
void EnableSafeLogging(bool on);
bool SafeLogging();

// True sets the given bits of the debug flags, false clears them. Bit 0 lets overlays whose drawing
// is switched off draw anyway.
void SetDebugMode(unsigned long bits, bool on);
unsigned long DebugMode();

// Loads the backend module for type (0 = 2D "RELEASE_PlaneSurface.dll", 1 = 3D
// "RELEASE_DepthSurface.dll") and creates its engine into *out. A new type first releases every
// backend surface and unloads the old module; the same type keeps the module. A missing module, a
// module without the factory, a factory answering null or an unknown type: *out = null, false, a
// trace line, and no module kept, so that the next call tries again.
bool LoadEngine(std::uint32_t type, IENGINE** out);

// --- Configuration: meant for the time before start-up, which applies it.

// Screen size and colour depth. A fixed 32-bit type, so that any stored number is a valid value.
enum DISPLAY_MODE : std::int32_t {
  DISPLAY_640x480x16 = 0,
  DISPLAY_640x480x32 = 1,
  DISPLAY_800x600x16 = 2,
  DISPLAY_800x600x32 = 3,
};

// Stores the mode; only start-up applies it (ApplyDisplayMode), a later call changes nothing on screen.
void SetDispMode(DISPLAY_MODE mode);
// Chooses the 3D (true) or 2D backend; before start-up this overrides the registry's "Engine".
void Use3D(bool on);
// The backend chosen when neither Use3D nor the registry says otherwise.
void Set3DAsDefault(bool on);
unsigned long EngineDefault();  // 0 or 1

bool Initialized();  // start-up has completed
bool Windowed();     // the current environment is a window (else full-screen)
int ScrXRes();       // screen width
int ScrYRes();       // screen height
int ScrZRes();       // number of depth positions for overlays (the screen height)
unsigned long GetAvailableVideoMem();  // bytes, as the engine reported at start-up; 0xFFFFFFFF unknown
bool SupportsFullScreenGDIClipping();  // the engine's answer at start-up

// Internal steps of start-up.
// The kernel's settings: subkey "Vantor" of the application's registry key. Without an
// application it names no key: reads yield their defaults and writes fail.
MvReg KernelKey();
// Settles the engine choice if it is still open: the 3D default, then a stored "Engine" below 2.
void SelectEngine();
// Screen width, height, colour depth and z resolution from the display mode.
void ApplyDisplayMode();

// --- Start-up and shut-down (startup.cpp).

// The main window's handle; null while there is no main window object.
HWND GetHwnd();
// Ends the game: arms the forced exit (10 s), hides the main window, saves its position when
// windowed and destroys it, which posts the quit message that ends the main loop.
void Stop();

// Internal: called by the application class.
// Reads the settings, checks the desktop, loads the backend, applies the display mode, registers
// the window class, builds the environment and pumps messages for one second. False only without
// an application object. Throws the character string "Cannot start 2D engine" when no backend
// starts.
bool StartKernel();
// Releases every backend surface, gives the desktop its mode back, releases the engine and
// deletes the main window object.
void ShutDownKernel();
// Loads the backend if needed and initialises it for the main window; one fallback from 3D to 2D.
void StartEngine();

// --- Display environment (environment.cpp).

// The desktop's display settings: ENUM_CURRENT_SETTINGS (what the screen shows now) or
// ENUM_REGISTRY_SETTINGS (the desktop's own mode, which a full-screen game's mode leaves alone).
DEVMODEA DesktopSettings(DWORD which);

// Switches between windowed and full-screen (before start-up: records the wish as "Windowed").
bool SetWindowedMode(bool windowed);
// The desktop has at least 16 bits per pixel.
bool SupportsWindowedMode();
// Alt-Enter and the maximise command switch the form while this is on (the default).
void EnableAltEnter(bool on);
// Internal. newWindow true replaces the main window; false keeps it and rebuilds only the engine
// and the kernel's surfaces.
bool CreateFullScreenEnvironment(bool newWindow);
bool CreateWindowedEnvironment(bool newWindow);
void DestroyMainWindow();

// --- Main loop and frame cycle (main_loop.cpp).

void Flip();                  // presents the back buffer
void SpriteFlip();            // the default frame: draw pass, OnPreFlip, Flip, restore pass, collisions
void NewSpriteBackground();   // sprites forget their saved backgrounds
void ForceRedrawAll();        // every overlay is drawn in the next two frames
void AlwaysRedraw(bool on);
void OutputFrameRate(bool on);
void BlankPlayingArea(bool on, unsigned long colour);
void DrawRectToBack(const RECT& rect, unsigned long colour1, unsigned long colour2, bool clipToPlayfield);
MvSurface& BackBuffer();
unsigned long GetCurrFrame();
unsigned int FramesPerSecond();

// Internal.
void RunMainLoop();  // until the quit message (or the forced exit)
void RunFrame();     // one frame step
void RestartFrameRate();  // the next rate is measured afresh; the last one stays readable

// --- Playfield (world.cpp).

void SetPlayfield(CRect rect);  // clipped to the screen
MvRect PlayfieldRect();
MvRect ScreenRect();

// --- Input switches (input.cpp).

void TurnCursor(bool on);       // off keeps the mouse cursor hidden over the game
void IgnoreUserInput(bool on);  // keys and mouse do not reach the game

// --- Buttons: the one way a button joins (add true) or leaves the application's button list.
void RegisterButton(MvButton* button, bool add);

// --- Messages for the player (dialogs).

// A modal "Error" box with the text, over the game in either form.
void ErrorMessage(const char* text);

// --- Diagnostics.

// The backend's version text and music support. Before start-up the chosen backend is loaded for
// a moment, once per engine type (the answers are cached); without a backend the answer is empty
// (false) and the next call tries again.
MvString EngineVersionString();
bool SupportsMusic();

// The display adapter's name, for abort reports: the system's first display device, or the
// registry walk below when the system offers no device enumeration.
MvString DisplayAdapterName();
// The "Device Description" of the first service of group "Video" below root's
// "SYSTEM\\CurrentControlSet\\Services"; empty when there is none, "UNKNOWN" when that key
// cannot be opened.
MvString VideoServiceAdapterName(HKEY root);

}  // namespace VANTOR
