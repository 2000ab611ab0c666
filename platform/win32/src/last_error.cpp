// The last-error value: what the latest failing call of the Win32 layer, a driver or the platform
// left for GetLastError. One thread, so one value.
#include "vantor/win32.h"

namespace {
DWORD lastError = 0;
}  // namespace

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD error) { lastError = error; }
