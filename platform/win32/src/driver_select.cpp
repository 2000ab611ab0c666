// Which desktop the Win32 layer runs on: chosen at the first platform call from VANTOR_DRIVER,
// else the SDL driver where a display exists, else the headless one.
#include <cstdlib>
#include <string>

#include "recorded_run.h"
#include "vantor/driver.h"
#include "vantor/registry.h"
#include "window_internal.h"

namespace vt {
namespace {

std::unique_ptr<Driver>& Holder() {
  static std::unique_ptr<Driver> driver;
  return driver;
}

bool Known(std::string_view name) { return name == "headless" || name == "sdl"; }

// Null, with the reason as the last error, for a name that names no driver or a driver that cannot
// start here.
std::unique_ptr<Driver> Create(std::string_view name) {
  std::unique_ptr<Driver> driver;
  if (name == "headless") driver = CreateHeadlessDriver();
  if (name == "sdl") driver = CreateSdlDriver();
  if (!driver) SetLastError(Known(name) ? ERROR_GEN_FAILURE : ERROR_INVALID_PARAMETER);
  return driver;
}

std::unique_ptr<Driver> CreateDefault() {
  if (Replaying()) return CreateHeadlessDriver();  // a replay needs no one at the screen
  const char* wanted = std::getenv("VANTOR_DRIVER");
  if (wanted && *wanted) {
    if (auto driver = Create(wanted)) return driver;
    Warn("VANTOR_DRIVER=%s %s; choosing one", wanted,
         Known(wanted) ? "cannot start here" : "names no driver (headless, sdl)");
  }
  const char* display = std::getenv("DISPLAY");
  if (display && *display) {
    if (auto driver = CreateSdlDriver()) return driver;
  }
  return CreateHeadlessDriver();
}

}  // namespace

Driver& CurrentDriver() {
  std::unique_ptr<Driver>& driver = Holder();
  if (!driver) {
    driver = CreateDefault();
    run::DriverMade(*driver);
  }
  return *driver;
}

// Windows that exist already are shown to the new driver as if just created.
bool SelectDriver(std::string_view name) {
  std::unique_ptr<Driver> driver = Create(name);
  if (!driver) return false;
  Holder() = std::move(driver);
  for (HWND hwnd : core::TopLevelWindows()) {
    if (core::Window* w = core::Find(hwnd)) Holder()->WindowCreated(core::NativeOf(*w));
  }
  return true;
}

const char* DriverName() { return CurrentDriver().Name(); }

// Window classes stay registered: a program registers them once for its life.
void ResetPlatform() {
  core::ResetState();
  Holder().reset();
  registry::Reset();
}

}  // namespace vt
