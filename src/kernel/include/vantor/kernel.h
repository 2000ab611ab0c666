// The kernel's free functions (namespace VANTOR) built so far: the trace, the module loader, the
// configuration calls a game makes before start-up and the diagnostics.
#pragma once

#include <cstdint>

#include "vantor/cstring.h"
#include "vantor/mvreg.h"
#include "vantor/mvstring.h"
#include "vantor/win32.h"

class IENGINE;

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
