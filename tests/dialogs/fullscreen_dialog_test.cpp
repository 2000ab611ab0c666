#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "test_support.h"
#include "vantor/fullscreen_dialog.h"
#include "vantor/kernel_state.h"

namespace {

constexpr UINT kNoSuchTemplate = 59999;

class DxDialogTest : public vt::test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    traceDir = vt::test::ScratchDir() / "dialogs-trace";
    std::filesystem::remove_all(traceDir);
    std::filesystem::create_directories(traceDir);
    VANTOR::KernelState& k = VANTOR::Kernel();
    k.safeLogging = true;
    k.traceDirectory = (traceDir.string() + "/").c_str();
    k.traceStarted = false;
    k.fullScreenDialogSupport = 0;
  }
  void TearDown() override {
    VANTOR::KernelState& k = VANTOR::Kernel();
    k.traceDirectory = "";
    k.traceStarted = false;
    k.safeLogging = false;
    k.bInitialized = false;
    k.bWindowed = false;
    k.fullScreenDialogSupport = 0;
    HeadlessTest::TearDown();
  }
  int TraceCount(const std::string& line) const {
    std::ifstream in(traceDir / "Log" / "trace.log");
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    int n = 0;
    for (auto at = s.find(line); at != std::string::npos; at = s.find(line, at + 1)) ++n;
    return n;
  }
  std::filesystem::path traceDir;
};

TEST_F(DxDialogTest, NestedSupportActsOnlyAtTheOuterLevel) {
  MvDirectXDialog::EnableFullScreenSupport(true);
  MvDirectXDialog::EnableFullScreenSupport(true);
  EXPECT_EQ(VANTOR::Kernel().fullScreenDialogSupport, 2);
  MvDirectXDialog::EnableFullScreenSupport(false);
  MvDirectXDialog::EnableFullScreenSupport(false);
  EXPECT_EQ(VANTOR::Kernel().fullScreenDialogSupport, 0);
  EXPECT_EQ(TraceCount("Fullscreen dialogs enabled\n"), 1);
  EXPECT_EQ(TraceCount("Fullscreen dialogs disabled\n"), 1);
}

TEST_F(DxDialogTest, UnbalancedDisableGoesBelowZeroAndTheNextEnableDoesNotAct) {
  MvDirectXDialog::EnableFullScreenSupport(false);
  EXPECT_EQ(VANTOR::Kernel().fullScreenDialogSupport, -1);
  MvDirectXDialog::EnableFullScreenSupport(true);
  EXPECT_EQ(VANTOR::Kernel().fullScreenDialogSupport, 0);
  EXPECT_EQ(TraceCount("Fullscreen dialogs"), 0);
}

// A missing template makes the framework answer -1, so IDOK shows the dialog was never attempted.
struct ModalCase {
  const char* name;
  bool initialized;
  bool windowed;
  bool support;
  int expected;
};

class DxDialogModalTest : public DxDialogTest, public ::testing::WithParamInterface<ModalCase> {};

TEST_P(DxDialogModalTest, AnswersWithoutAWindowOnlyOverAnUnsupportedFullScreenGame) {
  const ModalCase& c = GetParam();
  VANTOR::KernelState& k = VANTOR::Kernel();
  k.bInitialized = c.initialized;
  k.bWindowed = c.windowed;
  if (c.support) k.fullScreenDialogSupport = 1;
  MvDirectXDialog dialog(kNoSuchTemplate);
  EXPECT_EQ(dialog.DoModal(), c.expected);
  EXPECT_TRUE(k.fullScreenDialogs.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, DxDialogModalTest,
                         ::testing::Values(ModalCase{"FullScreenNoSupport", true, false, false, IDOK},
                                           ModalCase{"FullScreenSupported", true, false, true, -1},
                                           ModalCase{"Windowed", true, true, false, -1},
                                           ModalCase{"NotStarted", false, false, false, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
