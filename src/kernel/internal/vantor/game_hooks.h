// The application object as the kernel reaches it. The kernel sits below the application class,
// its window and its dialogs, so every call it makes up into them goes through this interface,
// which the application room implements and hands to the kernel as pGame.
#pragma once

#include "vantor/mvstring.h"

class CWnd;
class MvButton;
class MvWinApp;

namespace VANTOR {

class GameHooks {
 public:
  virtual ~GameHooks() = default;

  // The application's name, registry key and window position.
  virtual MvWinApp& Application() = 0;
  // Whether the first start-up is windowed when the registry has no choice yet.
  virtual bool DefaultWindowed() = 0;
  // The game's hooks of the frame cycle and of a rebuilt display.
  virtual void OnRestore(bool modeSwitched) = 0;
  virtual void OnPreFlip() = 0;
  virtual void OnFrame() = 0;
  // Called while no frames run (minimised): brings the game back once an awaited browser ended.
  virtual void PollBrowserReturn() = 0;
  // A button joins or leaves the application's button list.
  virtual void AddButton(MvButton* button) = 0;
  virtual void RemoveButton(MvButton* button) = 0;
  // The key (the application's key coding) is down as the application sees it; widgets ask this.
  // A stand-in game without keys may leave it: no key is down.
  virtual bool IsKeyDown(unsigned int key) {
    (void)key;
    return false;
  }
  // A picture's path as the game resolves it (relative names below its "Pictures" folder).
  virtual MvString GraphicsFilename(const CString& name) = 0;
  // A new, not yet created main window object; the kernel creates, destroys and deletes it.
  virtual CWnd* NewMainWindow() = 0;
  // The error box over the game (VANTOR::ErrorMessage).
  virtual void ShowErrorMessage(const char* text) = 0;
};

}  // namespace VANTOR
