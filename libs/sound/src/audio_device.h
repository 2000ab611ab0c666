// The one audio device of the process, shared by waves and music.
#pragma once

namespace vt::sound {

// Opens the device (once; later calls answer the same). False when no device can be opened; the
// reason is then written to standard error, the first time only.
bool OpenDevice();
// Frees every music and wave, then closes the device. Nothing happens when it is not open.
void CloseDevice();
bool DeviceOpen();

}  // namespace vt::sound
