// The kernel's free functions (namespace VANTOR) built so far: the trace and the module loader.
#pragma once

#include <cstdint>

#include "vantor/cstring.h"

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

}  // namespace VANTOR
