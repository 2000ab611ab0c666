// The desktop as the program sees it: system metrics, display settings and devices, the cursor,
// the key state, beeps and boxes.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "vantor/platform.h"
#include "window_internal.h"

using namespace vt::core;

namespace {

bool ValidDepth(int bits) { return bits == 8 || bits == 16 || bits == 24 || bits == 32; }

void FillDevMode(DEVMODEA* out, const vt::DisplayMode& mode) {
  std::memset(out, 0, sizeof(DEVMODEA));
  std::snprintf(out->dmDeviceName, sizeof(out->dmDeviceName), "%s", "DISPLAY");
  out->dmSize = sizeof(DEVMODEA);
  out->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
  out->dmBitsPerPel = static_cast<DWORD>(mode.bitsPerPixel);
  out->dmPelsWidth = static_cast<DWORD>(mode.width);
  out->dmPelsHeight = static_cast<DWORD>(mode.height);
  out->dmDisplayFrequency = static_cast<DWORD>(mode.refreshRate);
}

// The modes a program may ask for: the engine's four, and the desktop's own.
std::vector<vt::DisplayMode> ModeList() {
  vt::DisplayMode desktop = vt::CurrentDriver().RegistryMode();
  std::vector<vt::DisplayMode> modes;
  for (int width : {640, 800}) {
    for (int bits : {16, 32}) modes.push_back(vt::DisplayMode{width, width * 3 / 4, bits, desktop.refreshRate});
  }
  bool listed = std::any_of(modes.begin(), modes.end(), [&](const vt::DisplayMode& m) {
    return m.width == desktop.width && m.height == desktop.height && m.bitsPerPixel == desktop.bitsPerPixel;
  });
  if (!listed) modes.push_back(desktop);
  return modes;
}

}  // namespace

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return vt::CurrentDriver().CurrentMode().width;
    case SM_CYSCREEN: return vt::CurrentDriver().CurrentMode().height;
    case SM_CYCAPTION: return kCaption;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME: return kFrame;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CMONITORS: return 1;
    default: return 0;
  }
}

// The whole 148-byte record is filled, whatever dmSize says: callers set it to that size.
BOOL EnumDisplaySettingsA(LPCSTR, DWORD modeIndex, DEVMODEA* mode) {
  if (!mode) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  vt::Driver& driver = vt::CurrentDriver();
  if (modeIndex == ENUM_CURRENT_SETTINGS) {
    FillDevMode(mode, driver.CurrentMode());
    return TRUE;
  }
  if (modeIndex == ENUM_REGISTRY_SETTINGS) {
    FillDevMode(mode, driver.RegistryMode());
    return TRUE;
  }
  std::vector<vt::DisplayMode> modes = ModeList();
  if (modeIndex >= modes.size()) {
    SetLastError(ERROR_NO_MORE_ITEMS);
    return FALSE;
  }
  FillDevMode(mode, modes[modeIndex]);
  return TRUE;
}

// A null mode gives the desktop its own mode back; otherwise the fields named in dmFields replace
// those of the current mode, for the foreground window.
LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD) {
  vt::Driver& driver = vt::CurrentDriver();
  if (!mode) {
    driver.RestoreMode();
    return DISP_CHANGE_SUCCESSFUL;
  }
  vt::DisplayMode want = driver.CurrentMode();
  if (mode->dmFields & DM_PELSWIDTH) want.width = static_cast<int>(mode->dmPelsWidth);
  if (mode->dmFields & DM_PELSHEIGHT) want.height = static_cast<int>(mode->dmPelsHeight);
  if (mode->dmFields & DM_BITSPERPEL) want.bitsPerPixel = static_cast<int>(mode->dmBitsPerPel);
  if ((mode->dmFields & DM_DISPLAYFREQUENCY) && mode->dmDisplayFrequency > 1) {
    want.refreshRate = static_cast<int>(mode->dmDisplayFrequency);
  }
  if (want.width <= 0 || want.height <= 0 || want.width > 16384 || want.height > 16384 ||
      !ValidDepth(want.bitsPerPixel)) {
    return DISP_CHANGE_BADMODE;
  }
  HWND window = GetForegroundWindow();
  if (!window && !S().zorder.empty()) window = S().zorder.front();
  return driver.SetMode(want, window) ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_FAILED;
}

// Callers may pass only the first fields (cb = 168): nothing is written past cb.
BOOL EnumDisplayDevicesA(LPCSTR, DWORD index, DISPLAY_DEVICEA* out, DWORD) {
  if (!out || out->cb < offsetof(DISPLAY_DEVICEA, DeviceName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (index != 0) return FALSE;
  DISPLAY_DEVICEA device{};
  std::snprintf(device.DeviceName, sizeof(device.DeviceName), "%s", "\\\\.\\DISPLAY1");
  std::snprintf(device.DeviceString, sizeof(device.DeviceString), "%s", vt::CurrentDriver().AdapterName().c_str());
  device.StateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE;
  std::snprintf(device.DeviceID, sizeof(device.DeviceID), "%s", "VANTOR\\DISPLAY");
  std::size_t size = std::min<std::size_t>(out->cb, sizeof(DISPLAY_DEVICEA));
  std::size_t from = offsetof(DISPLAY_DEVICEA, DeviceName);
  std::memcpy(reinterpret_cast<char*>(out) + from, reinterpret_cast<const char*>(&device) + from, size - from);
  return TRUE;
}

int ShowCursor(BOOL show) {
  int& count = S().cursorCount;
  bool wasShown = count >= 0;
  count += show ? 1 : -1;
  if ((count >= 0) != wasShown) vt::CurrentDriver().ShowCursor(count >= 0);
  return count;
}

BOOL GetCursorPos(LPPOINT point) {
  if (!point) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *point = S().cursor;
  return TRUE;
}

// The cursor goes there and the window under it hears of it, as from a real move.
BOOL SetCursorPos(int x, int y) {
  vt::DisplayMode mode = vt::CurrentDriver().CurrentMode();
  x = std::clamp(x, 0, std::max(0, mode.width - 1));
  y = std::clamp(y, 0, std::max(0, mode.height - 1));
  vt::CurrentDriver().WarpCursor(x, y);
  vt::input::MouseMove(x, y);
  return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = S().cursorShape;
  S().cursorShape = cursor;
  return old;
}

namespace {
SHORT StateOf(const KeyTable& table, int vk) {
  if (vk <= 0 || vk > 0xFF) return 0;
  BYTE b = table[static_cast<std::size_t>(vk)];
  return static_cast<SHORT>(((b & 0x80) ? 0x8000 : 0) | (b & 0x01));
}
}  // namespace

// As of the last message taken from the queue, so that a key's handler sees the keys as they were
// when it was pressed.
SHORT GetKeyState(int virtualKey) { return StateOf(S().syncKeys, virtualKey); }

SHORT GetAsyncKeyState(int virtualKey) {
  return static_cast<SHORT>(StateOf(S().asyncKeys, virtualKey) & static_cast<SHORT>(0x8000));
}

BOOL MessageBeep(UINT) {
  vt::CurrentDriver().Beep();
  return TRUE;
}

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT) {
  vt::CurrentDriver().ShowWarningBox(caption ? caption : "", text ? text : "");
  return IDOK;
}

namespace vt {

void ShowWarningBox(const char* caption, const char* text) {
  CurrentDriver().ShowWarningBox(caption ? caption : "", text ? text : "");
}

}  // namespace vt
