// The kernel reaches the application object, its main window and the error box through the
// GameHooks interface; this is the application class's side of it.
#include "attached_game.h"

#include "vantor/error_message.h"
#include "vantor/game_hooks.h"
#include "vantor/kernel_state.h"
#include "vantor/vantor_app.h"
#include "vantor/vantor_wnd.h"

namespace VANTOR {

namespace {

class ApplicationHooks final : public GameHooks {
 public:
  MvVantorApp* app = nullptr;

  MvWinApp& Application() override { return *app; }
  bool DefaultWindowed() override { return app->DefaultWindowed(); }
  void OnRestore(bool modeSwitched) override { app->OnRestore(modeSwitched); }
  void OnPreFlip() override { app->OnPreFlip(); }
  void OnFrame() override { app->OnFrame(); }
  void PollBrowserReturn() override { app->PollBrowserReturn(); }
  void AddButton(MvButton* button) override { app->AddButton(button); }
  void RemoveButton(MvButton* button) override { app->RemoveButton(button); }
  bool IsKeyDown(unsigned int key) override { return app->IsKeyDown(key); }
  MvString GraphicsFilename(const CString& name) override { return app->GraphicsFilename(name); }
  CWnd* NewMainWindow() override { return new VantorWnd; }
  void ShowErrorMessage(const char* text) override { ErrorMessage(text); }
};

ApplicationHooks& Hooks() {
  static ApplicationHooks hooks;  // one application object per process at a time
  return hooks;
}

}  // namespace

void AttachGame(MvVantorApp* app) {
  Hooks().app = app;
  Kernel().pGame = &Hooks();
}

void DetachGame(MvVantorApp* app) {
  if (Hooks().app != app) return;
  Hooks().app = nullptr;
  if (Kernel().pGame == &Hooks()) Kernel().pGame = nullptr;
}

MvVantorApp* AttachedGame() { return Kernel().pGame == &Hooks() ? Hooks().app : nullptr; }

}  // namespace VANTOR
