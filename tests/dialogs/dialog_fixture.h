// The dialog tests' fixture: a recording engine with the kernel's primary surface and back buffer,
// the trace in a scratch folder, and on request a game main window in either form, so that the
// kernel's state looks like a started game without running start-up.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "recording_backend.h"
#include "test_support.h"
#include "vantor/cdialog.h"
#include "vantor/kernel_state.h"

// Also records the engine's GDI synchronisation.
class DialogEngine : public RecordingEngine {
 public:
  void SyncWithGDI() override { log.Add("E.SyncWithGDI"); }
};

enum class GameForm { Windowed, FullScreenClipping, FullScreenHiding };

class DialogTest : public vt::test::HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Kernel state of a started game in the form, with its main window (topmost when full-screen).
  void StartGame(GameForm form);
  HWND Game() const;

  // The calls made on the primary surface and on the engine, names as "primary." and "E.".
  std::vector<std::string> Calls() const;

  // Each time the innermost modal dialog's loop waits for the player, runs the next step on it (what
  // a step queues is delivered before the next one). A dialog still open a few waits after the
  // last step gets WM_QUIT, so that a test fails instead of hanging.
  using Step = std::function<void(CDialog&)>;
  void WhenOpen(std::vector<Step> steps);
  void WhenOpen(Step step) { WhenOpen(std::vector<Step>{std::move(step)}); }
  // Presses a control the way the player does: a click at its centre.
  static void Click(const CDialog& dialog, int id);
  static CString ControlText(const CDialog& dialog, int id);

  std::string Trace() const;
  int TraceCount(const std::string& text) const;

  DialogEngine engine;
  std::filesystem::path traceDir;
  bool sawDialog = false;  // WhenOpen's first step ran
  bool gaveUp = false;     // WhenOpen ended a dialog that stayed open with WM_QUIT
};
