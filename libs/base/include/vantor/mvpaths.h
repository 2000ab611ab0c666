// Paths as the engine writes them: relative or not, their folder, folders made, module file names.
#pragma once

#include "vantor/mvstring.h"
#include "vantor/win32.h"

// False for "\\x", "/x" and paths that start with a drive letter ("C:x", "C:\\x"); true for
// everything else, the empty path included.
bool IsRelativePath(const char* path);

// Everything up to and including the last '\\' or '/'; empty when there is none.
MvString ExtractDirectory(const char* path);

// Creates the folder and any missing parents. True when the folder exists afterwards.
bool MakeDirectory(const char* path);

// The file name of a module (null: the executable), as the Win32 call gives it; empty on failure.
MvString GetModuleFileNameA(HINSTANCE module);
