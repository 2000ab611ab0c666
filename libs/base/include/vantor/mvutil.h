// Small helpers of the base library: numbers, the mouse cursor, warnings, paths and message ids.
#pragma once

#include <math.h>

#include "vantor/mvstring.h"
#include "vantor/win32.h"

// round(double): the engine rounds with the C library's ::round from <math.h> (halves away from
// zero; the result converts to int where an int is wanted). The engine calls it unqualified, and
// an integer overload with the same parameter would clash with it, so none is declared here.

// Uniform in [0, 1), from one process-wide generator.
double RandomProb();
// Restarts that generator, so that a run can be repeated (tests, replays).
void SeedRandomProb(unsigned long seed);

// 0 when |a - b| <= eps, otherwise -1 when a < b and 1 when a > b (also 1 when either is NaN).
int fcomp(double a, double b, double eps);

// Shows (true) or hides the mouse cursor, whatever the state of the display counter before:
// afterwards the counter is >= 0 when shown and < 0 when hidden. Calling it twice changes nothing.
void ShowMouse(bool show);

// A warning box with an OK button (vt::ShowWarningBox). name identifies the warning: a nonzero
// REG_DWORD <name> under the "Warnings" subkey of the running application's key silences it.
// True when the box was shown.
bool DisplayWarning(const char* caption, const char* text, const char* name);

// False for "\\x", "/x" and paths that start with a drive letter ("C:x", "C:\\x"); true for
// everything else, the empty path included.
bool IsRelativePath(const char* path);

// Everything up to and including the last '\\' or '/'; empty when there is none.
MvString ExtractDirectory(const char* path);

// Creates the folder and any missing parents. True when the folder exists afterwards.
bool MakeDirectory(const char* path);

// The file name of a module (null: the executable), as the Win32 call gives it; empty on failure.
MvString GetModuleFileNameA(HINSTANCE module);

// A new message number in WM_APP..0xBFFF on every call; 0 once the range is used up.
UINT GetUniqueWMAppMessageID();
