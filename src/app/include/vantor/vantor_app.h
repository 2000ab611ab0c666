// MvVantorApp: the base of every game. A game derives from it, makes exactly one object of its
// class and overrides the hooks it cares about; the framework then runs Init (start the sound
// library and the kernel), Execute (the main loop) and Uninit (stop the kernel). Every input
// reaches the game as a call of one of the On... hooks, which do nothing by default.
//
// Key coding (OnKey, PostKey, IsKeyDown): a value below 0x10000 is a character code; a value of
// 0x10000 or more carries a virtual-key code in its high 16 bits.
#pragma once

#include "vantor/base.h"
#include "vantor/geometry.h"
#include "vantor/mvsoundapp.h"

class MvButton;

namespace VANTOR {

// The key of the shared coding for a virtual-key code: VirtualKey(VK_LEFT) is what OnKey hears
// for the left arrow, and what PostKey and IsKeyDown take for it.
constexpr unsigned int VirtualKey(unsigned int virtualKeyCode) { return virtualKeyCode << 16; }
// The key carries a virtual-key code (else it is a character code).
constexpr bool IsVirtualKey(unsigned int key) { return key >= 0x10000; }
// The virtual-key code of a key that carries one, else the character code itself.
constexpr unsigned int KeyCode(unsigned int key) { return IsVirtualKey(key) ? key >> 16 : key; }

}  // namespace VANTOR

class MvVantorApp : public MvSoundEnabledApp {
 public:
  // Makes this object the kernel's application (there is one per process).
  explicit MvVantorApp(const char* name);
  ~MvVantorApp() override;

  // --- Virtual operations, in this order after the sound-enabled application's.
  // Shuts the kernel down, then adds why the backend could not start (when it could not), the
  // video driver and the engine version to the report.
  void OnAbort(MvString& report) override;
  // Sound, then the kernel; two black frames; then flips until the frame rate is known. 0 when
  // the kernel did not start; throws "Cannot start 2D engine" when no backend starts.
  int Init() override;
  // MIDI off, then the kernel's shut-down.
  void Uninit() override;
  // The main loop, until the main window is gone; 0.
  int Execute() override;
  // The registry's "LogDir" (below RootDir() when relative), else RootDir().
  MvString LogDirectory() override;
  int IsDesktopApp() override;  // 0: the game takes the screen over
  int UsesSound() override;     // 1
  // A sound's path: below RootDir() + "Sounds\\" when relative, unchanged when absolute.
  MvString SoundFilename(CString name) override;
  // A picture's path: below RootDir() + "Pictures\\" when relative, unchanged when absolute.
  virtual MvString GraphicsFilename(CString name);
  // Whether the first start-up is windowed when the registry has no choice yet.
  virtual bool DefaultWindowed();
  // Surfaces were rebuilt: true after a windowed/full-screen switch, false after reactivation.
  virtual void OnRestore(bool modeSwitched);
  // In the default frame, after the scene is drawn and before it is shown: the game may draw on top.
  virtual void OnPreFlip();
  // The game gained or lost the foreground; pauses and resumes MIDI.
  virtual void OnActivate(bool active);
  // A message of the application range (0x8000..0xBFFF) reached the main window.
  virtual void OnWMUser(unsigned int message, unsigned int wParam, long lParam);
  // A typed character, or a navigation key as VANTOR::VirtualKey(code); count is 1.
  virtual void OnKey(unsigned int key, int count);
  // Every mouse message: the position in client coordinates and which buttons are down.
  virtual void OnMouse(int x, int y, bool left, bool right);
  // A button released where it was pressed, no sooner than 100 ms after the last click.
  virtual void OnLeftClick(const CPoint& point);
  virtual void OnRightClick(const CPoint& point);
  // The mouse moved with the button down from start, beyond a few pixels.
  virtual void OnRightDrag(const CPoint& start);
  virtual void OnLeftDrag(const CPoint& start);
  // One frame; by default VANTOR::SpriteFlip().
  virtual void OnFrame();
  // The window moved (the client area's new x and y) or was sized (its new width and height);
  // windowed only.
  virtual void OnWindowMove(int xOrWidth, int yOrHeight);
  // A registered button was clicked, or a press of it was posted.
  virtual void OnButton(const MvButton* button);
  // The mouse wheel turned over the main window: the cursor in client coordinates, the turn in
  // 120ths of a notch, positive away from the player (MvDXListBox::HandleWheel takes it as it is).
  virtual void OnMouseWheel(int x, int y, int delta);

  // --- Input.
  // Posts the key to the main window; it arrives through the window like a typed one. Nothing
  // happens while there is no main window.
  void PostKey(unsigned int key);
  // Posts a press of the button; it arrives as OnButton(button).
  void PostButton(const MvButton* button);
  // The key is down now; false while the main window has no keyboard focus (see IgnoreFocus).
  bool IsKeyDown(unsigned int key) const;
  // On: IsKeyDown answers whatever window has the focus.
  void IgnoreFocus(bool ignore);
  // Opens the address in the browser, adding "src" and "ver" to it; with wait the game notices
  // the browser's end while minimised (PollBrowserReturn) and comes back. False for an empty
  // address or when no browser can be started.
  bool GotoURL(CString url, bool wait);
  // Turns the main window's mouse messages into hooks and button presses.
  void HandleMouse(int x, int y, bool left, bool right);
  // A button joins (its highlight brought up to date) or leaves the button list; MvButton's
  // RegisterButton and UnregisterButton call these.
  void AddButton(MvButton* button);
  void RemoveButton(MvButton* button);
  // Called while the game is minimised: brings it back once the awaited browser has ended.
  void PollBrowserReturn();

  // The message number button presses are posted with.
  UINT ButtonMessage() const { return buttonMessage_; }
  // The registered buttons, in registration order.
  const LIST<MvButton*>& Buttons() const { return buttons_; }
  // The button the left mouse button went down on, while it is held; else null.
  MvButton* HeldButton() const { return heldButton_; }
  // The browser GotoURL was asked to wait for; empty when none is awaited.
  const MvSignal& BrowserSignal() const { return browserSignal_; }

 private:
  // HandleMouse's steps, one per button and direction (app_input.cpp).
  void LeftButtonUp(int x, int y);
  void LeftButtonDown(int x, int y);
  void RightButtonUp(int x, int y);
  void RightButtonDown(int x, int y);

  LIST<MvButton*> buttons_;  // grows in blocks of 10
  MvButton* heldButton_ = nullptr;
  UINT buttonMessage_ = 0;
  MvSignal browserSignal_;
  bool ignoreFocus_ = false;
};
