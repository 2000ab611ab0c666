// What an example needs to run unattended, kept out of its game: the command line, the headless
// desktop on a virtual clock, scripted input, a fixed number of frames and the last frame saved
// as a PNG. A game calls it at five places:
//
//   Init:       if (!harness.Start(m_argc, m_argv)) return 0;   (before MvVantorApp::Init)
//   OnFrame:    harness.BeginFrame(); ...the frame...; harness.BeforeFlip(); Flip; harness.EndFrame();
//               (with VANTOR::SpriteFlip, BeforeFlip goes into OnPreFlip)
//   Execute:    after MvVantorApp::Execute, harness.Finish() says whether the picture was saved.
#pragma once

#include <memory>
#include <string>

#include "example/options.h"
#include "example/script.h"
#include "vantor/win32.h"

namespace example {

class Harness {
 public:
  // program names the messages; a headless run without --frames and --png plays headlessFrames
  // frames and saves the last one as headlessPng.
  Harness(const char* program, unsigned long headlessFrames, const char* headlessPng);

  // Before the kernel starts: reads the command line, keeps the form it asks for (--windowed,
  // --fullscreen; otherwise the remembered one) for the start-up and, on the headless desktop,
  // turns to the virtual clock (nobody watches, so time passes at once) and keeps only the last
  // few frames. False, with the reason printed, for a command line it cannot use; --help prints
  // the usage and ends the program.
  bool Start(int argc, char** argv);

  // Frames begun so far; the frame under way.
  unsigned long Frame() const { return frame_; }

  // A frame begins: the scripted input due now is played (the game hears it before its next frame).
  void BeginFrame();
  // The frame is drawn and about to be shown: in a window, the last frame's back buffer is saved,
  // since a real desktop keeps no copy of what it showed.
  void BeforeFlip();
  // The frame was shown: after the last one the game ends (VANTOR::Stop).
  void EndFrame();
  // After the main loop: headless, the last frame shown is saved. False when a save failed.
  bool Finish();

  // A modal box is about to wait for the player: a scripted run answers it with Enter, since on
  // the headless desktop nobody else would. AfterModalBox stops answering.
  void BeforeModalBox() const;
  void AfterModalBox() const;

 private:
  void SavePresentedFrame();
  void SaveBackBuffer();
  void Saved(bool ok);

  const char* program_;
  unsigned long headlessFrames_;
  const char* headlessPng_;
  Options options_;
  std::unique_ptr<Script> script_;
  bool headless_ = false;
  bool failed_ = false;
  HWND shownIn_ = nullptr;  // the window of the last frame (Alt-Enter replaces the window)
  unsigned long frame_ = 0;
};

}  // namespace example
