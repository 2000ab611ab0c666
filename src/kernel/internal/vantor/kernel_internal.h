// The kernel's own functions: start-up and shut-down, the engine's module, the display
// environment's steps, the main loop, the button list's door and the diagnostics behind abort
// reports. For the rooms above the kernel and the tests; a game never calls them.
#pragma once

#include <cstdint>

#include "vantor/kernel.h"
#include "vantor/mvreg.h"

class IENGINE;
class MvButton;

namespace VANTOR {

// --- The engine (engine.cpp).

// Loads the backend module for type (0 = 2D "RELEASE_PlaneSurface.dll", 1 = 3D
// "RELEASE_DepthSurface.dll"; KernelState::engineDirectory says from where) and creates its
// engine into *out. A new type first releases every backend surface and the kernel's engine, then
// unloads the old module; the same type keeps the module. With out = &pEngine the kernel's engine
// is released before it is replaced. A missing module, a module without the factory, a factory
// answering null or an unknown type: *out = null, false, a trace line, and no module kept, so
// that the next call tries again.
bool LoadEngine(std::uint32_t type, IENGINE** out);
// Releases the kernel's engine, if any, and forgets it.
void ReleaseEngine();
// Releases every backend surface and the kernel's engine, then unloads the backend module.
void UnloadEngineModule();

// --- Configuration (configuration.cpp).

// The kernel's settings: subkey "Vantor" of the application's registry key. Without an
// application it names no key: reads yield their defaults and writes fail.
MvReg KernelKey();
// Settles the engine choice if it is still open: the 3D default, then a stored "Engine" below 2.
void SelectEngine();
// Screen width, height, colour depth and z resolution from the display mode.
void ApplyDisplayMode();

// --- Start-up and shut-down (startup.cpp).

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
// newWindow true replaces the main window; false keeps it and rebuilds only the engine and the
// kernel's surfaces.
bool CreateFullScreenEnvironment(bool newWindow);
bool CreateWindowedEnvironment(bool newWindow);
void DestroyMainWindow();

// --- Main loop (main_loop.cpp).

void RunMainLoop();       // until the quit message (or the forced exit)
void RunFrame();          // one frame step
void RestartFrameRate();  // the next rate is measured afresh; the last one stays readable

// --- Pictures: a picture's path as the game resolves it; unchanged without a game.
MvString GraphicsPath(const CString& name);
// The horizontal wrap width as the overlays read it: -1 when the world does not wrap.
int WrapWidth();

// --- Buttons: the one way a button joins (add true) or leaves the application's button list.
void RegisterButton(MvButton* button, bool add);

// --- Diagnostics (diagnostics.cpp).

// The display adapter's name, for abort reports: the system's first display device, or the
// registry walk below when the system offers no device enumeration.
MvString DisplayAdapterName();
// The "Device Description" of the first service of group "Video" below root's
// "SYSTEM\\CurrentControlSet\\Services"; empty when there is none, "UNKNOWN" when that key
// cannot be opened.
MvString VideoServiceAdapterName(HKEY root);

}  // namespace VANTOR
