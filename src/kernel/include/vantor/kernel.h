// The kernel's functions a game calls (namespace VANTOR): the configuration before start-up, the
// display environment, the frame cycle, the playfield, the input switches and the backend's
// reports. Out-of-range arguments are ignored; calls that need a started kernel do nothing before.
#pragma once

#include <cstdint>

#include "vantor/cstring.h"
#include "vantor/geometry.h"
#include "vantor/mvgeometry.h"
#include "vantor/mvstring.h"
#include "vantor/win32.h"

class MvSurface;

namespace VANTOR {

// --- Configuration: meant for the time before start-up, which applies it.

// Screen size and colour depth. A fixed 32-bit type, so that any stored number is a valid value.
enum DISPLAY_MODE : std::int32_t {
  DISPLAY_640x480x16 = 0,
  DISPLAY_640x480x32 = 1,
  DISPLAY_800x600x16 = 2,
  DISPLAY_800x600x32 = 3,
};

// Stores the mode for start-up; a later call changes nothing on the screen.
void SetDispMode(DISPLAY_MODE mode);
// Chooses the 3D (true) or 2D backend; before start-up this overrides the registry's "Engine".
void Use3D(bool on);
// The backend chosen when neither Use3D nor the registry says otherwise.
void Set3DAsDefault(bool on);
// 1 when the 3D backend is the default, else 0.
unsigned long EngineDefault();

// Start-up has completed (false again after shut-down).
bool Initialized();
// The current environment is a window (else full-screen).
bool Windowed();
// Screen width in pixels; 0 before start-up.
int ScrXRes();
// Screen height in pixels; 0 before start-up.
int ScrYRes();
// Number of depth positions for overlays (the screen height); 0 before start-up.
int ScrZRes();
// Free video memory in bytes as the engine reported it at start-up; 0xFFFFFFFF when unknown.
unsigned long GetAvailableVideoMem();
// The engine can draw dialogs over the full-screen display; false before start-up.
bool SupportsFullScreenGDIClipping();

// --- The game's window and its end.

// The main window's handle; null while there is none.
HWND GetHwnd();
// Ends the game: hides the main window, saves its position when windowed and destroys it, which
// ends the main loop; if the loop still runs 10 s later, the process ends at once.
void Stop();

// Switches between windowed (true) and full-screen; before start-up it records the wish. False
// when the desktop cannot show a window (the player is told) or the new environment cannot be built.
bool SetWindowedMode(bool windowed);
// The desktop has at least 16 bits per pixel, so the game can run in a window.
bool SupportsWindowedMode();
// Alt-Enter and the maximise command switch the form while this is on (the default).
void EnableAltEnter(bool on);

// --- The frame cycle.

// Presents the back buffer (nothing while there is no engine or a dialog holds the screen).
void Flip();
// The default frame: the draw pass (sprites save the background under them, are drawn and
// move), OnPreFlip, Flip, the restore pass (sprites put the background back; those DeleteMe left
// to it end), collisions. In the blank-playing-area mode the playfield is filled and only the
// shown sprites are drawn.
void SpriteFlip();
// Sprites forget their saved backgrounds: call it after drawing a new background into the back
// buffer (the kernel does after the screen was rebuilt), so that no old pixels are put back.
void NewSpriteBackground();
// Every overlay is drawn in the next two frames.
void ForceRedrawAll();
// Every overlay is drawn in every frame while on; a sprite given its image while it is on keeps
// no saved backgrounds, from then on.
void AlwaysRedraw(bool on);
// Writes the frame rate into the trace while on.
void OutputFrameRate(bool on);
// While on, each frame fills the playfield with the colour (0x00BBGGRR) and draws only the shown
// sprites over it (no overlays, no saved backgrounds).
void BlankPlayingArea(bool on, unsigned long colour);
// Fills the rectangle of the back buffer (two colours as the backend's DrawRect takes them),
// clipped to the playfield on request.
void DrawRectToBack(const RECT& rect, unsigned long colour1, unsigned long colour2, bool clipToPlayfield);
// The surface the next frame is drawn into.
MvSurface& BackBuffer();
// Frames presented since start-up.
unsigned long GetCurrFrame();
// The measured frame rate; 0 until the first measurement.
unsigned int FramesPerSecond();

// --- The world: the screen is a window onto a larger world, which may repeat horizontally.

// Scrolls the view (a positive dx moves the picture right) within the scroll limits and moves the
// overlays with it, each by its layer's share; answers the amounts actually scrolled.
CSize Scroll(int dx, int dy);
// The world coordinates of the screen's top-left corner.
CPoint GetWorldPos();
// Scrolls back to world position (0, 0), as far as the limits allow.
void ResetWorld();
// The view shows only this world rectangle from now on; the world position is not changed.
void SetScrollLimits(const CRect& rect);
// The rectangle last given to SetScrollLimits (unlimited sides: the 32-bit extremes).
CRect GetWorldRect();
// The world repeats every x pixels horizontally (0xFFFFFFFF, or any width beyond 2^31 - 1: it does
// not); y is kept, unused.
void SetWrap(unsigned int x, unsigned int y);

// --- The playfield: the part of the screen in which the game plays.

// Sets the playfield, clipped to the screen (empty when outside it).
void SetPlayfield(CRect rect);
MvRect PlayfieldRect();
// (0, 0, screen width, screen height).
MvRect ScreenRect();

// --- Input: positions are in the game picture's coordinates (the main window's client area).

// The cursor's position over the game picture; false, point unchanged, when it is elsewhere.
bool GetCursorPos(POINT* point);
// Moves the cursor to the point of the game picture.
void SetCursorPos(const POINT& point);
// Off keeps the mouse cursor hidden over the game.
void TurnCursor(bool on);
// On keeps keys and mouse from reaching the game.
void IgnoreUserInput(bool on);
// Drops every mouse and key message waiting in the queue (after a long load, say).
void FlushInputQueue();

// --- The backend's reports. Before start-up the chosen backend is loaded for a moment, once per
// engine type.

// The backend's version text; empty when no backend can be loaded.
MvString EngineVersionString();
// The backend plays music; false when no backend can be loaded.
bool SupportsMusic();

}  // namespace VANTOR
