// The application object the kernel's pGame leads to (attached_game.cpp).
#pragma once

class MvVantorApp;

namespace VANTOR {

// Makes the application the kernel's game; the newest application object wins.
void AttachGame(MvVantorApp* app);
// The application object is going: the kernel forgets it if it is its game.
void DetachGame(MvVantorApp* app);
// The kernel's game as the application class; null while the kernel has none.
MvVantorApp* AttachedGame();

}  // namespace VANTOR
