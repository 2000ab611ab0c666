// The kernel over the real backends: with the 3D default and no stored choice it starts the 3D
// backend; without its module, or where no GL context can be made, it falls back to 2D and the
// trace says why; a switch between full-screen and windowed rebuilds the game's surfaces on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "depth_fixture.h"
#include "game_fixture.h"
#include "vantor/gl_context.h"
#include "vantor/headless.h"
#include "vantor/kernel.h"
#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"
#include "vantor/surface.h"

namespace depth_test {
namespace {

constexpr char kFallbackLine[] = "*********** Failed to initialize 3D engine, defaulting to 2D *********\n";

class DepthKernelTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    vt::gl::ForbidContexts(false);
    VANTOR::Set3DAsDefault(true);
  }
  void TearDown() override {
    if (game) game->Uninit();
    vt::gl::ForbidContexts(false);
    GameTest::TearDown();
  }
  // Runs the game's main loop for frames frames.
  void Run(int frames) {
    game->onFrame = [frames](TestGame& g) {
      if (g.frames == frames) VANTOR::Stop();
    };
    EXPECT_EQ(game->Execute(), 0);
  }
};

TEST_F(DepthKernelTest, TheThreeDDefaultStartsTheDepthBackend) {
  ASSERT_TRUE(Start(false));
  EXPECT_EQ(TraceCount("Creating 3D engine\n"), 1);
  EXPECT_EQ(TraceCount(kFallbackLine), 0);
  EXPECT_EQ(VANTOR::Kernel().engineChoice, 1u);
  const std::string version = VANTOR::EngineVersionString().c_str();
  EXPECT_NE(version.find("Depth"), std::string::npos) << version;
  EXPECT_NE(version.find(" on "), std::string::npos) << "names the renderer: " << version;
  const std::size_t before = vt::headless::FrameCount();
  Run(3);
  EXPECT_GE(vt::headless::FrameCount(), before + 3) << "the 3D backend presents the frames";
}

struct FallbackCase {
  const char* name;
  bool hideModule;
  bool forbidGl;
  const char* warning;  // the trace's reason
};

class FallbackTest : public DepthKernelTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(FallbackTest, FallsBackToTwoDSayingWhy) {
  const FallbackCase& c = GetParam();
  if (c.hideModule) {
    // A folder with the 2D module only.
    const std::filesystem::path dir = vt::test::ScratchDir() / "engines";
    std::filesystem::create_directories(dir);
    std::filesystem::create_symlink(std::filesystem::path(EngineDir()) / "RELEASE_PlaneSurface.dll",
                                    dir / "RELEASE_PlaneSurface.dll");
    VANTOR::Kernel().engineDirectory = dir.string().c_str();
  }
  vt::gl::ForbidContexts(c.forbidGl);
  ASSERT_TRUE(Start(false));
  EXPECT_EQ(TraceCount(kFallbackLine), 1);
  EXPECT_GE(TraceCount(std::string("WARNING: ") + c.warning), 1) << Trace();
  EXPECT_EQ(TraceCount("Creating 2D engine\n"), 1);
  EXPECT_EQ(VANTOR::Kernel().engineChoice, 0u);
  Run(2);
  EXPECT_EQ(game->frames, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FallbackTest,
    ::testing::Values(FallbackCase{"ModuleMissing", true, false, "The 3D engine module RELEASE_DepthSurface.dll cannot"},
                      FallbackCase{"NoContext", false, true,
                                   "the 3D renderer has no OpenGL ES 3 context: OpenGL is switched off"}),
    [](const auto& info) { return std::string(info.param.name); });

// A game surface with key and alpha survives the switch: rebuilt on the new engine, reloaded by the
// kernel, drawn as before.
TEST_F(DepthKernelTest, SwitchingToWindowedRebuildsTheGameSurfaces) {
  ASSERT_TRUE(Start(false));
  MvSurface sprite;
  ASSERT_TRUE(sprite.Create(40, 30));
  sprite.Fill(RGB(10, 200, 30), RGB(10, 200, 30));
  sprite.SetColorKey(RGB(0, 0, 0));
  sprite.SetAlpha(50);
  const HWND before = VANTOR::GetHwnd();
  ASSERT_TRUE(VANTOR::SetWindowedMode(true));
  EXPECT_TRUE(VANTOR::Windowed());
  EXPECT_NE(VANTOR::GetHwnd(), before);
  EXPECT_FALSE(sprite.IsLost());
  EXPECT_TRUE(sprite.HasColorKey());
  EXPECT_EQ(TraceCount("Creating 3D engine\n"), 2) << "a new engine of the same module";
  EXPECT_EQ(TraceCount("Creating 2D engine\n"), 0);
  // Drawn at half strength over black: neither black nor the sprite's own colour.
  VANTOR::KernelState& k = VANTOR::Kernel();
  sprite.Fill(RGB(10, 200, 30), RGB(10, 200, 30));
  k.backBuffer.Fill(RGB(0, 0, 0), RGB(0, 0, 0));
  EXPECT_TRUE(k.backBuffer.BltFast(sprite, 0, 0, nullptr));
  MvPixel drawn{}, own{};
  ASSERT_TRUE(k.backBuffer.GetPixel(5, 5, drawn));
  ASSERT_TRUE(sprite.GetPixel(5, 5, own));
  EXPECT_NE(drawn.raw, 0u);
  EXPECT_NE(drawn.raw, own.raw);
  Run(2);
}

}  // namespace
}  // namespace depth_test
