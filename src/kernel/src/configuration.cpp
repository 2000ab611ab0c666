// The configuration a game sets before start-up, the kernel's registry key, and the start-up steps
// that turn both into the engine choice and the screen size.
#include <iterator>

#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"
#include "vantor/mvwinapp.h"

namespace VANTOR {

namespace {

struct ModeSize {
  int width;
  int height;
  int depth;
};

constexpr ModeSize kModes[] = {
    {640, 480, 16},  // DISPLAY_640x480x16
    {640, 480, 32},  // DISPLAY_640x480x32
    {800, 600, 16},  // DISPLAY_800x600x16
    {800, 600, 32},  // DISPLAY_800x600x32
};

}  // namespace

void SetDispMode(DISPLAY_MODE mode) { Kernel().displayMode = mode; }

void Use3D(bool on) { Kernel().engineChoice = on ? ENGINE_3D : ENGINE_2D; }

void Set3DAsDefault(bool on) { Kernel().default3D = on; }

unsigned long EngineDefault() { return Kernel().default3D ? 1ul : 0ul; }

bool Initialized() { return Kernel().bInitialized; }
bool Windowed() { return Kernel().bWindowed; }
int ScrXRes() { return Kernel().screenWidth; }
int ScrYRes() { return Kernel().screenHeight; }
int ScrZRes() { return Kernel().zResolution; }
unsigned long GetAvailableVideoMem() { return Kernel().videoMemory; }
bool SupportsFullScreenGDIClipping() { return Kernel().bSupportsGDIClipping; }

MvReg KernelKey() {
  const MvWinApp* app = MvWinApp::Current();
  // The key object opens and closes the key for every operation, and its first write creates it.
  return app ? MvReg(*app, "Vantor") : MvReg();
}

void SelectEngine() {
  KernelState& k = Kernel();
  if (k.engineChoice != ENGINE_NONE) return;  // Use3D or an earlier start-up settled it
  k.engineChoice = k.default3D ? ENGINE_3D : ENGINE_2D;
  unsigned long stored = 0;
  KernelKey().GetPut("Engine", stored, EngineDefault());
  if (stored < ENGINE_NONE) k.engineChoice = static_cast<std::uint32_t>(stored);
}

void ApplyDisplayMode() {
  KernelState& k = Kernel();
  const auto index = static_cast<std::uint32_t>(k.displayMode);
  if (index < std::size(kModes)) {
    k.screenWidth = kModes[index].width;
    k.screenHeight = kModes[index].height;
    k.colourDepth = kModes[index].depth;
  }
  // An unknown mode keeps the size, but the depth positions still follow the height.
  k.zResolution = k.screenHeight;
}

}  // namespace VANTOR
