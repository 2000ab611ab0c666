// Placeholder until the SDL driver lands: no real desktop yet.
#include "vantor/driver.h"

namespace vt {
std::unique_ptr<Driver> CreateSdlDriver() { return nullptr; }
}  // namespace vt
