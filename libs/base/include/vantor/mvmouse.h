// The mouse cursor shown or hidden outright, whatever the display counter says.
#pragma once

// Shows (true) or hides the mouse cursor, whatever the state of the display counter before:
// afterwards the counter is >= 0 when shown and < 0 when hidden. Calling it twice changes nothing.
void ShowMouse(bool show);
