// The base library in one include: strings, lists, rectangles and regions, observers, registry
// keys, waitable signals and web links, the application base, numbers, the mouse, warnings, paths
// and message numbers.
#pragma once

#include "vantor/mvevent.h"
#include "vantor/mvgeometry.h"
#include "vantor/mvlist.h"
#include "vantor/mvmath.h"
#include "vantor/mvmessages.h"
#include "vantor/mvmouse.h"
#include "vantor/mvpaths.h"
#include "vantor/mvreg.h"
#include "vantor/mvsignal.h"
#include "vantor/mvstring.h"
#include "vantor/mvwarning.h"
#include "vantor/mvwinapp.h"
