/*
 * Brackets each kernel test with resets of the kernel state and reads the trace back from the
 * scratch folder that SetUp points it to.
 */
#include "kernel_fixture.h"

#include "vantor/kernel_state.h"
#include "vantor/trace.h"
#include "vantor/trace_state.h"

void KernelTest::SetUp() {
  HeadlessTest::SetUp();
  VANTOR::ResetKernelState();
  app = std::make_unique<KernelTestApp>();
  traceDir = registryDir.parent_path() / "trace";
  std::filesystem::create_directories(traceDir);
  VANTOR::TraceState& trace = VANTOR::Trace();
  VANTOR::EnableSafeLogging(true);
  trace.traceDirectory = (traceDir.string() + "/").c_str();
}

void KernelTest::TearDown() {
  VANTOR::ResetKernelState();
  // The application goes before the headless desktop it was created on is torn down.
  app.reset();
  HeadlessTest::TearDown();
}

std::string KernelTest::Trace() const { return vt::test::ReadTrace(traceDir); }

int KernelTest::TraceCount(const std::string& text) const { return vt::test::Occurrences(Trace(), text); }
