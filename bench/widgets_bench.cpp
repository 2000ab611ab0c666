// The widgets' cost in the frame when nothing changes, on the real 2D backend (loaded as a module)
// at 640 x 480 x 32 on the headless desktop: the draw pass over a screen of 20 registered widgets
// (16 picture buttons, a list box with its scroll box and selection bar, two text boxes and an
// edit control with its cursor), all drawn once into both buffers, against one memcpy of a frame.
// The virtual clock stands still, so the cursor does not blink while it is timed. Ours and theirs
// run interleaved, many times; the median of the ratios is reported.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "harness.h"
#include "plane_display.h"
#include "vantor/button.h"
#include "vantor/edit_control.h"
#include "vantor/font.h"
#include "vantor/kernel.h"
#include "vantor/kernel_state.h"
#include "vantor/list_box.h"
#include "vantor/overlay_scene.h"
#include "vantor/text_box.h"

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// Each side in batches of as many calls as it needs to take kBatchSeconds.
template <class Ours, class Theirs>
double Ratio(Ours ours, Theirs theirs) {
  const long oursCalls = bench::Calls(ours);
  const long theirsCalls = bench::Calls(theirs);
  return bench::MedianRatio(ours, oursCalls, theirs, theirsCalls);
}

using bench::Goal;

bench::Targets targets({34, 8, 4, 40, 3});

std::string Picture(const char* name) { return std::string(VT_MENU_PICTURES) + "/" + name; }

void MeasureUnchangedScreen() {
  MvMonoFont font;
  font.InitBuiltIn(2);

  MvButton buttons[16];
  for (int i = 0; i < 16; ++i) {
    buttons[i].Init(Picture("button_add.png").c_str(), false, MvButton::kHighlightStates);
    buttons[i].SetScreenPos(380 + (i % 4) * 60, 20 + (i / 4) * 60);
    buttons[i].RegisterButton("bench");
  }
  MvDXListBox list;
  list.SetTextOffset(8, 6);
  list.Init(Picture("list_back.png").c_str(), font);
  list.SetScreenPos(60, 110);
  list.SetNumLinesVisible(8);
  list.SetSelectionGraphic(Picture("list_select.png").c_str(), 60, -4, -1);
  list.SetScrollBox(Picture("list_scroll.png").c_str(), 284, 114, 282);
  for (int i = 0; i < 12; ++i) list.AppendString(MvString("Level ") + static_cast<char>('A' + i), false, true);
  list.SetSel(2);
  list.RegisterThis();
  MvTextBox title;
  title.Init(240, 20, font);
  title.SetScreenPos(60, 80);
  title.SetText("Levels");
  title.RegisterThis();
  MvTextBox status;
  status.Init(520, 20, font);
  status.SetScreenPos(60, 420);
  status.SetText("Start at Level C");
  status.RegisterThis();
  MvEditControl edit;
  edit.Init(CRect(60, 370, 300, 394), font);
  edit.SetCursor(CSize(2, 20), 0x00FFFFFF, 500);
  edit.SetText("Meadow");
  edit.RegisterThis();

  // Two passes draw every widget once into each buffer; from then on none has changed.
  for (int i = 0; i < 3; ++i) VANTOR::DrawOverlays(false);
  std::printf("  (%zu widgets registered)\n", VANTOR::Overlays().InOrder().size());
  targets.Report("draw-pass-20-unchanged-widgets", 1 / Ratio([] { VANTOR::DrawOverlays(false); }, bench::FrameCopy{}),
                 "memcpy of a 640x480x32 frame", Goal::CostBelow, 0.02);
  // Last: a forced pass leaves every overlay owing draws below 0, so that each is drawn in every
  // pass until it is next marked for redraw.
  std::printf("  (all of them drawn: %.3f x memcpy of a frame)\n",
              1 / Ratio([] { VANTOR::DrawOverlays(true); }, bench::FrameCopy{}));

  for (MvButton& b : buttons) b.UnregisterButton();
  list.UnregisterThis();
  title.UnregisterThis();
  status.UnregisterThis();
  edit.UnregisterThis();
}

}  // namespace

int main() {
  const bench::ScratchRegistry registry("vantor-widgets-bench");
  if (!bench::StartPlaneDisplay(kScreenWidth, kScreenHeight)) {
    std::fprintf(stderr, "vantor_bench_widgets: cannot start the 2D backend at 640x480x32 (%s)\n",
                 static_cast<const char*>(VANTOR::Kernel().engineLoadFailure));
    return 2;
  }
  VANTOR::Kernel().bInitialized = true;  // fonts are made only for a started kernel
  std::printf("640x480x32, real 2D backend, headless desktop; the menu example's pictures\n");
  MeasureUnchangedScreen();
  bench::StopPlaneDisplay();
  return targets.Summary();
}
