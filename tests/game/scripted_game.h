// Whole start-ups over the scripted stand-in backend: the test loads the kernel's modules itself
// (the same handles the kernel gets), sets their answers and reads what the kernel asked of them.
#pragma once

#include <string>

#include "game_fixture.h"
#include "scripted_engine.h"
#include "vantor/kernel_state.h"
#include "vantor/mvreg.h"

class ScriptedGameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    UseEngines(VT_SCRIPTED_ENGINE_DIR);
  }
  void TearDown() override {
    GameTest::TearDown();  // the kernel lets go of its engines while the code is still there
    Unload();
  }

  // Points the kernel at dir and takes hold of the modules there, with fresh configurations.
  void UseEngines(const std::string& dir) {
    Unload();
    VANTOR::Kernel().engineDirectory = dir.c_str();
    plane_ = Hold(dir, "RELEASE_PlaneSurface.dll", planeModule_);
    depth_ = Hold(dir, "RELEASE_DepthSurface.dll", depthModule_);
  }

  // Null when the folder has no such module.
  ScriptedEngineConfig& Plane() { return *plane_; }
  ScriptedEngineConfig& Depth() { return *depth_; }
  bool HasDepth() const { return depth_ != nullptr; }

  // The kernel's registry key, as the game's settings are kept.
  MvReg Key() { return MvReg(*game, "Vantor"); }
  bool Stored(const char* name, unsigned long& value) { return MvConstReg(*game, "Vantor").Get(name, value); }

 private:
  static ScriptedEngineConfig* Hold(const std::string& dir, const char* file, HMODULE& module) {
    module = LoadLibraryA((dir + "/" + file).c_str());
    if (!module) return nullptr;
    const auto access = reinterpret_cast<ScriptedEngineAccess>(GetProcAddress(module, kScriptedEngineExport));
    if (!access) return nullptr;
    ScriptedEngineConfig* config = access();
    *config = ScriptedEngineConfig{};
    return config;
  }
  void Unload() {
    for (HMODULE* module : {&planeModule_, &depthModule_}) {
      if (*module) FreeLibrary(*module);
      *module = nullptr;
    }
    plane_ = depth_ = nullptr;
  }

  HMODULE planeModule_ = nullptr;
  HMODULE depthModule_ = nullptr;
  ScriptedEngineConfig* plane_ = nullptr;
  ScriptedEngineConfig* depth_ = nullptr;
};
