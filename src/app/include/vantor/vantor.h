// Everything a game uses: the application class to derive from, the kernel's VANTOR functions,
// surfaces, buttons and dialogs over the game.
#pragma once

#include "vantor/button.h"
#include "vantor/fullscreen_dialog.h"
#include "vantor/kernel.h"
#include "vantor/surface.h"
#include "vantor/vantor_app.h"
