// Warn and TellUser: the one way the platform and the libraries report problems.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "vantor/platform.h"

namespace vt {

namespace {

ReportSink gSink = nullptr;
std::string gLastWarning;

// Measures on a copy, because vsnprintf uses up the list it reads; args stays fresh for the second
// pass.
std::string FormatV(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // An encoding error (negative) ends as an empty string too.
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length), '\0');
  // The extra one is for the terminator; without it "42" would come out as "4" and a null.
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

}  // namespace

// A null sink stops the forwarding, but Warn still records its text.
ReportSink SetReportSink(ReportSink sink) {
  const ReportSink previous = gSink;
  gSink = sink;
  return previous;
}

void Warn(const char* format, ...) {
  if (!format) return;
  va_list args;
  va_start(args, format);
  gLastWarning = FormatV(format, args);
  va_end(args);
  // The pointer is good only during the call, so a sink that keeps the text must copy it.
  if (gSink) gSink(("WARNING: " + gLastWarning).c_str());
}

std::string LastWarning() { return gLastWarning; }

void TellUser(const char* format, ...) {
  if (!format) return;
  va_list args;
  va_start(args, format);
  const std::string line = FormatV(format, args);
  va_end(args);
  std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace vt
