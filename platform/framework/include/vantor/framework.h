// The whole application framework in one include.
#pragma once

#include "vantor/cdialog.h"
#include "vantor/clist.h"
#include "vantor/cstring.h"
#include "vantor/cwinapp.h"
#include "vantor/cwnd.h"
#include "vantor/gdiobj.h"
#include "vantor/geometry.h"
#include "vantor/module_state.h"
