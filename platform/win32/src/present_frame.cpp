// PresentFrame: a backend's frame checked and handed to the driver for a window's client area.
#include "vantor/platform.h"
#include "window_internal.h"

namespace vt {

bool PresentFrame(HWND hwnd, const FrameView& frame) {
  if (!core::FindOrFail(hwnd)) return false;
  if (!ValidFrame(frame)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  CurrentDriver().Present(hwnd, frame);
  return true;
}

}  // namespace vt
