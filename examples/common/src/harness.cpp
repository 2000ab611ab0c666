// The examples' unattended runs: command line, headless set-up, scripted input, the last frame.
#include "example/harness.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "vantor/headless.h"
#include "vantor/vantor.h"

namespace example {

Harness::Harness(const char* program, unsigned long headlessFrames, const char* headlessPng)
    : program_(program), headlessFrames_(headlessFrames), headlessPng_(headlessPng) {}

bool Harness::Start(int argc, char** argv) {
  std::string error;
  bool help = false;
  const std::string usage = Usage(program_, headlessFrames_, headlessPng_);
  if (!ParseOptions(argc, argv, options_, error, help)) {
    std::fprintf(stderr, "%s: %s\n%s", program_, error.c_str(), usage.c_str());
    return false;
  }
  if (help) {
    std::fputs(usage.c_str(), stdout);
    std::fflush(stdout);
    std::_Exit(0);  // nothing has started yet that would need stopping
  }
  if (options_.headless && !vt::SelectDriver("headless")) {
    std::fprintf(stderr, "%s: the headless driver cannot start\n", program_);
    return false;
  }
  headless_ = vt::headless::Active();
  if (!options_.script.empty() && !headless_) {
    std::fprintf(stderr, "%s: --script plays input on the headless desktop only "
                         "(add --headless or set VANTOR_DRIVER=headless)\n", program_);
    return false;
  }
  if (headless_) {
    // Only the last few frames are kept (a modal box shows its own), and the run must end.
    vt::UseVirtualClock(true);
    vt::headless::SetFrameCapacity(4);
    if (options_.frames == 0) options_.frames = headlessFrames_;
    if (options_.png.empty()) options_.png = headlessPng_;
  }
  if (!options_.script.empty()) script_ = std::make_unique<Script>(std::move(options_.script));
  // The kernel has not started, so this only stores the form its start-up reads.
  if (options_.form != Options::Form::Remembered) {
    VANTOR::SetWindowedMode(options_.form == Options::Form::Windowed);
  }
  return true;
}

void Harness::BeginFrame() {
  ++frame_;
  if (script_) script_->Play(frame_, VANTOR::GetHwnd());
}

void Harness::BeforeFlip() {
  if (frame_ == options_.frames && !headless_ && !options_.png.empty()) SaveBackBuffer();
}

void Harness::EndFrame() {
  shownIn_ = VANTOR::GetHwnd();
  if (frame_ == options_.frames) VANTOR::Stop();
}

bool Harness::Finish() {
  // The headless desktop keeps what it was shown, however the game ended.
  if (headless_ && !options_.png.empty()) SavePresentedFrame();
  return !failed_;
}

void Harness::BeforeModalBox() const {
  if (script_) Script::AnswerNextBoxWithEnter(program_);
}

void Harness::AfterModalBox() const {
  if (script_) Script::StopAnswering();
}

void Harness::SavePresentedFrame() {
  const vt::headless::Frame* shown = shownIn_ ? vt::headless::LastFrame(shownIn_) : nullptr;
  Saved(shown && vt::headless::SaveFramePng(*shown, options_.png));
}

void Harness::SaveBackBuffer() { Saved(VANTOR::BackBuffer().OutputToFile(options_.png.c_str())); }

void Harness::Saved(bool ok) {
  if (ok) {
    std::printf("%s: last frame saved to %s\n", program_, std::filesystem::absolute(options_.png).c_str());
  } else {
    std::fprintf(stderr, "%s: cannot save the last frame to %s\n", program_, options_.png.c_str());
    failed_ = true;
  }
}

}  // namespace example
