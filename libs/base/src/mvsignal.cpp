/*
 * Shares a waitable handle among copies and closes it when the last one goes.
 */
#include "vantor/mvsignal.h"

#include <cstdlib>
#include <string>

#include "vantor/platform.h"

void MvSignal::Closer::operator()(void* handle) const { CloseHandle(handle); }

MvSignal::MvSignal(HANDLE handle) {
  // A shared_ptr calls its deleter even for a null pointer, so null is kept out.
  if (handle) handle_ = std::shared_ptr<void>(handle, Closer{});
}

int MvSignal::Wait(DWORD milliseconds) const {
  if (!handle_) return 0;
  // A timeout and a failed wait both give 0.
  return WaitForSingleObject(handle_.get(), milliseconds) == WAIT_OBJECT_0 ? 1 : 0;
}

MvSignal CHyperLink::GotoURL(const char* url, int) {
  if (!url || !*url) return MvSignal();
  const char* opener = std::getenv("VANTOR_URL_OPENER");
  const std::string program = opener && *opener ? opener : "xdg-open";
  return MvSignal(vt::StartProcess(program, url));
}
