// LoadEngine with stand-in modules: found by name in the engine folder, kept while the type stays,
// surfaces released before a module goes, and a clear failure (never an empty engine) otherwise.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "surface_fixture.h"
#include "vantor/kernel_internal.h"
#include "vantor/surface_list.h"

using ::testing::HasSubstr;

namespace {

constexpr const char* kPlane = "RELEASE_PlaneSurface.dll";

class LoaderTest : public SurfaceTest {
 protected:
  void SetUp() override {
    SurfaceTest::SetUp();
    VANTOR::Kernel().engineDirectory = VT_TEST_ENGINE_DIR;
  }
  void TearDown() override {
    VANTOR::KernelState& k = VANTOR::Kernel();
    // UnloadEngineModule releases the kernel's engine as well, so the recording engine is set
    // aside during the call and put back for the base fixture's TearDown.
    IENGINE* const recording = k.pEngine;  // the fixture's own engine, no module's
    k.pEngine = nullptr;
    VANTOR::UnloadEngineModule();
    k.pEngine = recording;
    k.engineDirectory = "";
    SurfaceTest::TearDown();
  }
  static int EnginesCreated() {
    // The module is looked up on each call, because a test may have had it unloaded or loaded
    // afresh; the lookup does not add a reference that would keep it loaded. A module without the
    // export gives -1.
    HMODULE module = GetModuleHandleA(kPlane);
    auto count = reinterpret_cast<int (*)()>(GetProcAddress(module, "vt_engines_created"));
    return count ? count() : -1;
  }
  IENGINE* out = reinterpret_cast<IENGINE*>(0x1);  // must be cleared on failure
};

TEST_F(LoaderTest, TheSameTypeKeepsTheModule) {
  ASSERT_TRUE(VANTOR::LoadEngine(0, &out));
  ASSERT_NE(out, nullptr);
  EXPECT_STREQ(out->GetVersionString(), "stand-in 2D engine");
  HMODULE first = GetModuleHandleA(kPlane);
  ASSERT_TRUE(VANTOR::LoadEngine(0, &out));
  EXPECT_EQ(GetModuleHandleA(kPlane), first);
  // An equal handle alone proves little, as a reloaded module can land at the same address. The
  // counter lives in the module: two loads on one copy give 2, a fresh copy would give 1.
  EXPECT_EQ(EnginesCreated(), 2) << "a reloaded module would have counted from 0 again";
  EXPECT_THAT(Trace(), HasSubstr("       0-Creating 2D engine\n       0-Creating 2D engine\n"));
}

TEST_F(LoaderTest, FailuresAnswerFalseWithNoEngineAndAreTriedAgain) {
  // The folder exists but holds no modules, so the first case fails on the missing file and not on
  // a missing folder.
  const std::string empty = (traceDir / "empty").string();
  std::filesystem::create_directories(empty);
  const struct {
    const char* what;
    std::string directory;
    std::uint32_t type;
    const char* traced;
  } cases[] = {
      {"missing module", empty, 0, "WARNING: The 2D engine module RELEASE_PlaneSurface.dll cannot be loaded from "},
      {"module without the factory", VT_TEST_ENGINE_DIR, 1, "has no engine factory"},
      {"unknown type", VT_TEST_ENGINE_DIR, 5, "no engine of type 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VANTOR::Kernel().engineDirectory = c.directory.c_str();
    // The case before has cleared the pointer, so it is made non-null again; otherwise the null
    // check below would pass without LoadEngine touching it.
    out = reinterpret_cast<IENGINE*>(0x1);
    EXPECT_FALSE(VANTOR::LoadEngine(c.type, &out));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(VANTOR::Kernel().engineModule, nullptr);
    EXPECT_THAT(Trace(), HasSubstr(c.traced));
    EXPECT_THAT(Trace(), ::testing::Not(HasSubstr("Creating")));
  }
  VANTOR::Kernel().engineDirectory = VT_TEST_ENGINE_DIR;
  EXPECT_TRUE(VANTOR::LoadEngine(0, &out)) << "the failed type is tried again";
  EXPECT_NE(out, nullptr);
}

TEST_F(LoaderTest, ANewTypeReleasesEverySurfaceBeforeTheModuleGoes) {
  // The module's engine goes into a local, so k.pEngine stays the recording engine that backs the
  // surface below.
  IENGINE* plane = nullptr;
  ASSERT_TRUE(VANTOR::LoadEngine(0, &plane));
  MvSurface s;  // made by the recording engine, which stays the kernel's engine
  ASSERT_TRUE(s.Create(4, 4));
  s.CopyDIBToSurface("a.png", false, false);
  bool moduleThere = false;
  // Runs inside the release itself, the one moment at which the order of release and unload can be
  // seen.
  Rec(s)->onRelease = [&] { moduleThere = GetModuleHandleA(kPlane) != nullptr; };
  RecordingSurface* backend = Rec(s);

  // Type 1 has no factory, so the load fails, yet the old module and the surfaces are already gone
  // by then.
  EXPECT_FALSE(VANTOR::LoadEngine(1, &out));
  EXPECT_EQ(backend->releases, 1);
  EXPECT_TRUE(moduleThere) << "released while the old module was still loaded";
  EXPECT_EQ(GetModuleHandleA(kPlane), nullptr);
  EXPECT_TRUE(s.IsLost());
  // The record survives the loss and still names the file to load the pixels from.
  EXPECT_EQ(s.Record().fileName, "a.png");
}

// The kernel's engine never outlives its module, nor is it dropped unreleased when replaced.
int releasesSeen = 0;
// Latches: one release after the unload keeps it false, whatever follows.
bool releasedWhileLoaded = true;
// The module's hook takes a plain function pointer, hence a free function with its results in
// globals.
void CountRelease() {
  ++releasesSeen;
  releasedWhileLoaded = releasedWhileLoaded && GetModuleHandleA(kPlane) != nullptr;
}

TEST_F(LoaderTest, TheKernelsEngineIsReleasedBeforeItIsReplacedOrItsModuleGoes) {
  VANTOR::KernelState& k = VANTOR::Kernel();
  const struct {
    const char* what;
    std::uint32_t nextType;
    bool moduleStays;
  } cases[] = {
      {"the same type again", 0, true},
      {"another type", 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    IENGINE* const recording = k.pEngine;
    // With the recording engine set aside, the engine replaced in the second load is the module's
    // own, whose release the hook reports.
    k.pEngine = nullptr;
    ASSERT_TRUE(VANTOR::LoadEngine(0, &k.pEngine));
    const auto hook = reinterpret_cast<void (*)(void (*)())>(
        GetProcAddress(GetModuleHandleA(kPlane), "vt_on_engine_release"));
    ASSERT_NE(hook, nullptr);
    hook(&CountRelease);
    releasesSeen = 0;
    releasedWhileLoaded = true;

    // The answer is left unchecked because it differs by case: type 0 replaces the engine and
    // keeps the module, type 1 fails and leaves neither.
    VANTOR::LoadEngine(c.nextType, &k.pEngine);
    EXPECT_EQ(releasesSeen, 1);
    EXPECT_TRUE(releasedWhileLoaded);
    EXPECT_EQ(GetModuleHandleA(kPlane) != nullptr, c.moduleStays);
    EXPECT_EQ(k.pEngine != nullptr, c.moduleStays);
    if (c.moduleStays) {
      // The hook is cleared so that the release during the unload is not reported. This stays
      // inside the branch: in the other case the module is gone, and the pointer leads into
      // unloaded code.
      hook(nullptr);
      VANTOR::UnloadEngineModule();  // releases the engine too
    }
    k.pEngine = recording;
  }
}

}  // namespace
