// What the kernel reports about the rendering backend and the display adapter, also before
// start-up, for the game's about box and for abort reports.
#include <cstddef>

#include "vantor/backend.h"
#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"
#include "vantor/trace.h"

namespace VANTOR {

namespace {

// The first four fields of the display-device record: all the adapter name needs.
constexpr DWORD kDisplayDeviceSize = 168;
static_assert(offsetof(DISPLAY_DEVICEA, DeviceID) == kDisplayDeviceSize);

using EnumDisplayDevicesFunction = BOOL (*)(LPCSTR, DWORD, DISPLAY_DEVICEA*, DWORD);

// Before start-up: the chosen backend's answers, asked once per engine type. The module stays
// loaded; the engine made for the question is released at once.
void ReportWithoutEngine(KernelState& k) {
  SelectEngine();
  const std::uint32_t type = k.engineChoice;
  if (type != ENGINE_2D && type != ENGINE_3D) return;
  if (k.versionCache[type].IsEmpty()) {
    IENGINE* engine = nullptr;
    if (LoadEngine(type, &engine)) {
      const char* version = engine->GetVersionString();
      k.versionCache[type] = version ? version : "";
      k.musicCache[type] = engine->SupportsMusic() ? 1 : 0;
      engine->Release();
    }
  }
  k.engineVersion = k.versionCache[type];
  k.musicSupport = k.musicCache[type] == 1;
}

}  // namespace

MvString EngineVersionString() {
  KernelState& k = Kernel();
  if (k.pEngine) {
    const char* version = k.pEngine->GetVersionString();
    k.engineVersion = version ? version : "";
  } else {
    ReportWithoutEngine(k);
  }
  return k.engineVersion;
}

bool SupportsMusic() {
  KernelState& k = Kernel();
  if (k.pEngine) {
    k.musicSupport = k.pEngine->SupportsMusic();
  } else {
    ReportWithoutEngine(k);
  }
  return k.musicSupport;
}

MvString DisplayAdapterName() {
  // Looked up at run time, as a system may not offer it.
  HMODULE user32 = GetModuleHandleA("user32.dll");
  const auto enumDevices =
      user32 ? reinterpret_cast<EnumDisplayDevicesFunction>(GetProcAddress(user32, "EnumDisplayDevicesA"))
             : nullptr;
  if (!enumDevices) return VideoServiceAdapterName(HKEY_LOCAL_MACHINE);
  DISPLAY_DEVICEA device{};
  device.cb = kDisplayDeviceSize;
  enumDevices(nullptr, 0, &device, 0);  // a failed call leaves the name empty
  device.DeviceString[sizeof(device.DeviceString) - 1] = '\0';
  return MvString(device.DeviceString);
}

MvString VideoServiceAdapterName(HKEY root) {
  const MvConstReg services(root, "SYSTEM\\CurrentControlSet\\Services");
  if (!services.IsOpen()) return MvString("UNKNOWN");
  constexpr int kMostServices = 5000;
  for (int index = 0; index < kMostServices; ++index) {
    MvConstReg service;
    if (!services.EnumKey(service, index)) break;
    MvString group;
    if (!service.Get("Group", group) || !group.equi("Video")) continue;
    MvString description;
    if (MvConstReg(service, "Device0").Get("Device Description", description)) return description;
  }
  return MvString();
}

}  // namespace VANTOR
