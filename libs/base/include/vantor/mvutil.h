// The base library's small helpers under their old name: numbers, the mouse, warnings, paths and
// message numbers. Each has a header of its own; this one only includes them all for the kernel's
// sources that still name it.
#pragma once

#include "vantor/mvmath.h"
#include "vantor/mvmessages.h"
#include "vantor/mvmouse.h"
#include "vantor/mvpaths.h"
#include "vantor/mvwarning.h"
