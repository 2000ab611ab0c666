// Everything a game uses: the application class to derive from, the kernel's VANTOR functions,
// the trace, surfaces, overlays and tiled overlays, fonts and text boxes, buttons, and dialogs and error
// messages over the game.
#pragma once

#include "vantor/button.h"
#include "vantor/error_message.h"
#include "vantor/font.h"
#include "vantor/fullscreen_dialog.h"
#include "vantor/kernel.h"
#include "vantor/overlay.h"
#include "vantor/sprite.h"
#include "vantor/surface.h"
#include "vantor/text_box.h"
#include "vantor/tiled_overlay.h"
#include "vantor/trace.h"
#include "vantor/vantor_app.h"
