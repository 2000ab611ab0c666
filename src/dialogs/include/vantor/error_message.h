// Messages for the player.
#pragma once

namespace VANTOR {

// A modal "Error" box with the text and an OK button, over the game in either form. A text longer
// than the box takes is cut to its first 20000 characters.
void ErrorMessage(const char* text);

}  // namespace VANTOR
