// The base library in one include: strings, lists, rectangles and regions, observers, registry
// keys, waitable signals and web links, the application base and the small helpers.
#pragma once

#include "vantor/mvevent.h"
#include "vantor/mvgeometry.h"
#include "vantor/mvlist.h"
#include "vantor/mvreg.h"
#include "vantor/mvsignal.h"
#include "vantor/mvstring.h"
#include "vantor/mvutil.h"
#include "vantor/mvwinapp.h"
