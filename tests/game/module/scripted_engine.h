// A stand-in backend for start-up tests: its engine records the calls the kernel makes and answers
// from this configuration. The module exports vt_scripted_engine(), which gives the test the
// module's one configuration; the test loads the module by the path the kernel uses, so both see
// the same copy.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vantor/win32.h"

struct ScriptedEngineConfig {
  // Answers.
  bool initializeAnswer = true;
  bool videoMemoryKnown = true;
  std::uint32_t videoMemory = 64u << 20;  // free bytes
  bool gdiClipping = false;
  bool windowedPrimary = false;
  bool flippingSwapsBuffers = true;
  bool windowPrimaryAnswer = true;  // CreatePrimary without a back buffer (the window surface)
  std::function<void()> onInitialize;  // runs inside Initialize, before it answers

  // What the kernel did.
  std::vector<std::string> calls;  // "Initialize 800 600 16 windowed=0", "Release", ...
  HWND lastWindow = nullptr;       // the window the last Initialize got
  int liveEngines = 0;             // made by the factory and not yet released
  int liveSurfaces = 0;            // made by CreateSurface and not yet released

  int Count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& call : calls) n += call.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
};

using ScriptedEngineAccess = ScriptedEngineConfig* (*)();
inline constexpr const char* kScriptedEngineExport = "vt_scripted_engine";
