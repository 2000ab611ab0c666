// Message numbers handed out to the program, one at a time.
#pragma once

#include "vantor/win32.h"

// A new message number in WM_APP..0xBFFF on every call; 0 once the range is used up.
UINT GetUniqueWMAppMessageID();
