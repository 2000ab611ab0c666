// The application class's life (Init, Execute, Uninit) and the defaults of its hooks.
#include "vantor/vantor_app.h"

#include "attached_game.h"
#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"
#include "vantor/mvmidi.h"
#include "vantor/mvmessages.h"
#include "vantor/surface.h"

MvVantorApp::MvVantorApp(const char* name) : MvSoundEnabledApp(name) { VANTOR::AttachGame(this); }

MvVantorApp::~MvVantorApp() {
  VANTOR::DetachGame(this);
  VANTOR::KernelState& k = VANTOR::Kernel();
  // The environment functions remember the application whose main window they set.
  if (k.fullScreenApp == this) k.fullScreenApp = nullptr;
  if (k.windowedApp == this) k.windowedApp = nullptr;
}

int MvVantorApp::Init() {
  buttonMessage_ = GetUniqueWMAppMessageID();
  if (!MvSoundEnabledApp::Init()) return 0;
  if (!VANTOR::StartKernel()) return 0;
  for (int buffer = 0; buffer < 2; ++buffer) {  // both buffers black
    VANTOR::BackBuffer().Fill(0, 0);
    VANTOR::Flip();
  }
  // The frame step waits for the first measurement; a flip that cannot present ends the wait.
  const VANTOR::KernelState& k = VANTOR::Kernel();
  while (VANTOR::FramesPerSecond() == 0 && k.pEngine && k.flipEnabled) VANTOR::Flip();
  return k.bInitialized ? 1 : 0;
}

void MvVantorApp::Uninit() {
  MvMidi::Disable();
  VANTOR::ShutDownKernel();
}

int MvVantorApp::Execute() {
  VANTOR::RunMainLoop();
  return 0;
}

int MvVantorApp::IsDesktopApp() { return 0; }
int MvVantorApp::UsesSound() { return 1; }

bool MvVantorApp::DefaultWindowed() { return false; }
void MvVantorApp::OnRestore(bool) {}
void MvVantorApp::OnPreFlip() {}
void MvVantorApp::OnActivate(bool active) { MvMidi::PauseAll(!active); }
void MvVantorApp::OnKey(unsigned int, int) {}
void MvVantorApp::OnMouse(int, int, bool, bool) {}
void MvVantorApp::OnLeftClick(const CPoint&) {}
void MvVantorApp::OnRightClick(const CPoint&) {}
void MvVantorApp::OnRightDrag(const CPoint&) {}
void MvVantorApp::OnLeftDrag(const CPoint&) {}
void MvVantorApp::OnFrame() { VANTOR::SpriteFlip(); }
void MvVantorApp::OnWindowMove(int, int) {}
void MvVantorApp::OnButton(const MvButton*) {}
void MvVantorApp::OnMouseWheel(int, int, int) {}
