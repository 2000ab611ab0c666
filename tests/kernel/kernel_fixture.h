// The kernel tests' fixture: a fresh headless desktop and registry, an application object (so the
// kernel has a registry key), the trace in a scratch folder, and the kernel's configuration and
// diagnostics back at their initial values before and after each test.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "test_support.h"
#include "vantor/mvwinapp.h"

class KernelTestApp : public MvWinApp {
 public:
  KernelTestApp() : MvWinApp("KernelTestGame") {}
  int Init() override { return 1; }
  void Uninit() override {}
  int Execute() override { return 0; }
};

class KernelTest : public vt::test::HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The kernel's settings key, as a test sees it.
  MvReg Settings() const { return MvReg(*app, "Vantor"); }
  std::string Trace() const;
  // How often the trace has text.
  int TraceCount(const std::string& text) const;

  std::unique_ptr<KernelTestApp> app;
  std::filesystem::path traceDir;
};
