// The backend's version text and music support, asked of the engine or, before start-up, of a
// backend loaded for a moment once per engine type; and the display adapter's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kernel_fixture.h"
#include "null_backend.h"
#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"

namespace {

constexpr const char* kPlaneModule = "RELEASE_PlaneSurface.dll";
// The trace gets this line when a 2D engine is created, so its count shows whether an answer came
// from a cache.
constexpr const char* k2DCreated = "Creating 2D engine\n";
constexpr const char* k3DNoFactory = "RELEASE_DepthSurface.dll has no engine factory";

// An engine with settable answers, standing for a started backend.
class AnsweringEngine : public vt::test::NullEngine {
 public:
  // Open to change between two calls, which shows whether the kernel asks again or repeats an old
  // answer.
  const char* version = "answering engine 3.1";
  bool music = true;

  bool SupportsMusic() override { return music; }
  const char* GetVersionString() override { return version; }
};

class EngineReportTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    // Set after the base SetUp, whose reset of the kernel state would undo it.
    VANTOR::Kernel().engineDirectory = VT_TEST_ENGINE_DIR;
  }
  // Engines the stand-in 2D module made since it was loaded; -1 when it is not loaded.
  static int EnginesCreated() {
    // GetModuleHandleA adds no reference, so looking at the module does not keep it loaded.
    HMODULE module = GetModuleHandleA(kPlaneModule);
    auto count = reinterpret_cast<int (*)()>(GetProcAddress(module, "vt_engines_created"));
    return count ? count() : -1;
  }
};

// Three questions, one engine: the first call creates it, and the other two are answered without
// another. EnginesCreated also shows that the module is still loaded, since it would give -1
// otherwise.
TEST_F(EngineReportTest, BeforeStartUpTheBackendIsLoadedOncePerType) {
  EXPECT_EQ(VANTOR::EngineVersionString(), "stand-in 2D engine");
  EXPECT_EQ(VANTOR::EngineVersionString(), "stand-in 2D engine");
  EXPECT_FALSE(VANTOR::SupportsMusic());
  EXPECT_EQ(EnginesCreated(), 1);
  EXPECT_EQ(TraceCount(k2DCreated), 1);
  const VANTOR::KernelState& k = VANTOR::Kernel();
  EXPECT_EQ(k.pEngine, nullptr) << "the engine made for the question is not kept";
  EXPECT_EQ(k.engineChoice, 0u) << "settled as start-up settles it";
  EXPECT_EQ(k.engineVersion, "stand-in 2D engine");
  // Indexed by engine type: 2D was asked and has no music, 3D was never asked.
  EXPECT_EQ(k.musicCache[0], 0);
  EXPECT_EQ(k.musicCache[1], -1);
}

// A failure is not stored, so the version and the music question each try the 3D module and add
// one trace line, two in all.
TEST_F(EngineReportTest, AMissingBackendLeavesTheCacheEmptyAndIsAskedAgain) {
  Settings().Put("Engine", 1ul);  // the 3D stand-in has no factory
  EXPECT_EQ(VANTOR::EngineVersionString(), "");
  EXPECT_FALSE(VANTOR::SupportsMusic());
  EXPECT_EQ(TraceCount(k3DNoFactory), 2) << "each call tries again";
  EXPECT_EQ(VANTOR::Kernel().musicCache[1], -1);

  // The 2D answers, cached once, outlive the 3D attempts that unload its module.
  VANTOR::Use3D(false);
  EXPECT_EQ(VANTOR::EngineVersionString(), "stand-in 2D engine");
  VANTOR::Use3D(true);
  EXPECT_EQ(VANTOR::EngineVersionString(), "");
  // With the 2D module gone, the next version text can only come from the cache, and the creation
  // count stays at 1.
  EXPECT_EQ(GetModuleHandleA(kPlaneModule), nullptr);
  VANTOR::Use3D(false);
  EXPECT_EQ(VANTOR::EngineVersionString(), "stand-in 2D engine");
  EXPECT_EQ(TraceCount(k2DCreated), 1);
}

TEST_F(EngineReportTest, AModuleMissingFromTheFolderIsFoundOnALaterCall) {
  const std::filesystem::path empty = traceDir / "no engines";
  std::filesystem::create_directories(empty);
  VANTOR::Kernel().engineDirectory = empty.string().c_str();
  EXPECT_EQ(VANTOR::EngineVersionString(), "");
  // The slot must stay empty after a failed load, or the second call would not look in the new
  // folder.
  EXPECT_TRUE(VANTOR::Kernel().versionCache[0].IsEmpty());
  VANTOR::Kernel().engineDirectory = VT_TEST_ENGINE_DIR;
  EXPECT_EQ(VANTOR::EngineVersionString(), "stand-in 2D engine");
}

// While pEngine is set, both questions go straight to it. engineVersion follows the latest answer,
// while the 2D cache slots, the module and the choice keep their initial values.
TEST_F(EngineReportTest, AnEngineObjectIsAskedEachTimeAndTheCachesAreLeftAlone) {
  AnsweringEngine engine;
  VANTOR::KernelState& k = VANTOR::Kernel();
  k.pEngine = &engine;
  EXPECT_EQ(VANTOR::EngineVersionString(), "answering engine 3.1");
  EXPECT_TRUE(VANTOR::SupportsMusic());
  engine.version = "answering engine 3.2";
  engine.music = false;
  EXPECT_EQ(VANTOR::EngineVersionString(), "answering engine 3.2");
  EXPECT_FALSE(VANTOR::SupportsMusic());
  EXPECT_EQ(k.engineVersion, "answering engine 3.2");
  EXPECT_EQ(k.engineModule, nullptr) << "no backend was loaded";
  EXPECT_EQ(k.engineChoice, 2u) << "nothing was settled";
  EXPECT_TRUE(k.versionCache[0].IsEmpty());
  EXPECT_EQ(k.musicCache[0], -1);
  k.pEngine = nullptr;  // the engine lives on this test's stack
}

class AdapterNameTest : public KernelTest {
 protected:
  // A service below root's services key; an empty group writes no "Group" value.
  static void AddService(const MvReg& root, const char* name, const char* group,
                         const char* description, bool device0) {
    MvReg service(root, (std::string("SYSTEM\\CurrentControlSet\\Services\\") + name).c_str());
    service.Put("Start", 1ul);
    if (*group) service.Put("Group", group);
    if (!device0) return;
    MvReg device(service, "Device0");
    device.Put("Type", 1ul);
    if (description) device.Put("Device Description", description);
  }
};

// The name has to come from the desktop: the fresh registry has no services key, and the walk
// would answer "UNKNOWN".
TEST_F(AdapterNameTest, TheHeadlessDesktopNamesItsAdapter) {
  EXPECT_EQ(VANTOR::DisplayAdapterName(), "Vantor Headless Display");
}

// The a_ and b_ prefixes make creation order and alphabetical order agree, so the first match is
// the same in either. An empty result means the walk ran and found nothing, unlike "UNKNOWN".
TEST_F(AdapterNameTest, TheServicesWalkFindsTheFirstVideoServiceWithADescription) {
  struct Service {
    const char* name;
    const char* group;
    const char* description;
    bool device0;
  };
  const struct {
    const char* what;
    std::vector<Service> services;
    const char* expected;
  } cases[] = {
      {"no service at all", {}, ""},
      {"no video service", {{"a_disk", "Boot Bus", "Disk", true}, {"b_net", "", "Net", true}}, ""},
      {"the group compared without case", {{"a_card", "VIDEO", "Card A", true}}, "Card A"},
      {"a near miss of the group", {{"a_card", "Video Init", "Card A", true}}, ""},
      {"without Device0 the walk goes on",
       {{"a_card", "Video", "Card A", false}, {"b_card", "video", "Card B", true}},
       "Card B"},
      {"without a description the walk goes on",
       {{"a_card", "Video", nullptr, true}, {"b_card", "Video", "Card B", true}},
       "Card B"},
      {"the first match wins",
       {{"a_card", "Video", "Card A", true}, {"b_card", "Video", "Card B", true}},
       "Card A"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case walks a machine of its own: an open key standing for the root.
    const std::string machine = "machine" + std::to_string(n++);
    const MvReg root(HKEY_LOCAL_MACHINE, machine.c_str());
    // Makes the services key exist even in the row without services, which expects an empty text
    // rather than "UNKNOWN".
    MvReg(root, "SYSTEM\\CurrentControlSet\\Services").Put("Count", 0ul);
    for (const Service& s : c.services) AddService(root, s.name, s.group, s.description, s.device0);
    HKEY key = nullptr;
    // The walk takes a plain HKEY, so the key is opened apart from root; a null key would give
    // "UNKNOWN" in place of the row's answer.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, machine.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(VANTOR::VideoServiceAdapterName(key), c.expected);
    RegCloseKey(key);
  }
}

// A missing services key and a null root end alike. The fixture's registry is fresh, so
// HKEY_LOCAL_MACHINE has no such key here.
TEST_F(AdapterNameTest, WithoutTheServicesKeyTheAdapterIsUnknown) {
  EXPECT_EQ(VANTOR::VideoServiceAdapterName(HKEY_LOCAL_MACHINE), "UNKNOWN");
  EXPECT_EQ(VANTOR::VideoServiceAdapterName(nullptr), "UNKNOWN");
}

}  // namespace
