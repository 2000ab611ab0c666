// The module as the kernel meets it: loaded by file name, its factory, and the engine's answers.
#include <filesystem>

#include "plane_fixture.h"

namespace plane_test {
namespace {

class EngineTest : public PlaneTest {};

TEST_P(EngineTest, AnswersWhatTheKernelAsks) {
  EXPECT_STREQ(engine_->GetVersionString(), "Vantor Plane 2D renderer 1.0");
  EXPECT_TRUE(engine_->FlippingSwapsBuffers());
  EXPECT_TRUE(engine_->UsesWindowedPrimary());
  EXPECT_TRUE(engine_->SupportsMusic());
  std::uint32_t total = 0, free = 0;
  ASSERT_TRUE(engine_->GetVideoMemory(&total, &free));
  // Only total is held to a fixed bound; free is kept as the level that the surface made next must
  // lower.
  EXPECT_GT(total, 0u);
  Surface big = Make(256, 256);
  std::uint32_t after = 0;
  ASSERT_TRUE(engine_->GetVideoMemory(&total, &after));
  // The surface has to cost at least its bare pixels: 256 x 256 x 2 = 131072 bytes at 16 bits,
  // 262144 at 32. The comparison allows a larger drop, so row padding does not fail it.
  EXPECT_LE(after + 256u * 256u * (Bits() / 8), free);
}

TEST_P(EngineTest, InitializeRefusesBadDepthsAndWindows) {
  auto create = reinterpret_cast<CreateEngineFunction>(GetProcAddress(module_, kCreateEngineExport));
  // Destroying this window leaves a handle that is not null yet names nothing, a different refusal
  // from the "no window" row. The class name was registered by the fixture's SetUp.
  HWND gone = CreateWindowExA(0, "PlaneTestWindow", "gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(DestroyWindow(gone));
  const struct {
    const char* name;
    int bits;
    HWND window;
    bool ok;
  } cases[] = {
      {"8 bits", 8, window_, false},   {"24 bits", 24, window_, false},  {"no window", Bits(), nullptr, false},
      {"destroyed window", Bits(), gone, false}, {"good", Bits(), window_, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IENGINE* engine = create();
    ISURFACE* s = nullptr;
    EXPECT_FALSE(engine->CreateSurface(&s)) << "not initialised yet";
    EXPECT_EQ(engine->Initialize(kScreenW, kScreenH, c.bits, true, c.window), c.ok);
    // The surface call has to agree with Initialize: a refused engine still hands out nothing, as
    // before the call. s stays null then, so the release is conditional, and it comes before that
    // of the engine.
    EXPECT_EQ(engine->CreateSurface(&s), c.ok);
    if (s) s->Release();
    engine->Release();
  }
}

// Runs each TEST_P once per depth, with names such as
// Formats/EngineTest.AnswersWhatTheKernelAsks/16bpp.
INSTANTIATE_TEST_SUITE_P(Formats, EngineTest, ::testing::Values(16, 32),
                         [](const auto& info) { return std::to_string(info.param) + "bpp"; });

TEST(PlaneModule, LoadsByFileNameAndAModuleWithoutTheFactoryIsRefused) {
  HMODULE plane = LoadLibraryA(ModulePath().c_str());
  ASSERT_NE(plane, nullptr);
  EXPECT_NE(GetProcAddress(plane, kCreateEngineExport), nullptr);
  const auto bin = std::filesystem::path(ModulePath()).parent_path();
  EXPECT_EQ(LoadLibraryA((bin / "RELEASE_NoSuchSurface.dll").string().c_str()), nullptr);
  // This library does load, so only the lookup of the factory's export can tell that it is no
  // surface module.
  HMODULE other = LoadLibraryA((bin / "libvantor_gdi.so").string().c_str());
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(GetProcAddress(other, kCreateEngineExport), nullptr);
}

}  // namespace
}  // namespace plane_test
