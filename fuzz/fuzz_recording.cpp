// Reading any bytes as a recorded run: a recording or a refusal naming a line inside the text (or
// one past its end), never a crash or a leak. What was read is written again and reads back the
// same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "recording_format.h"

namespace {

using namespace vt::recording;

std::string Written(const Recording& r) {
  std::string text = HeaderLines(r.seed);
  if (r.desktop.width > 0) text += DesktopLine(r.desktop);
  std::size_t clock = 0;
  for (const Event& e : r.events) {
    while (clock < r.clock.size() && r.clock[clock].call <= e.pump) text += ClockLine(r.clock[clock++]);
    text += EventLine(e);
  }
  while (clock < r.clock.size()) text += ClockLine(r.clock[clock++]);
  return text + EndLine(r.pumps, r.calls);
}

bool Same(const Recording& a, const Recording& b) {
  if (a.desktop.width != b.desktop.width || a.desktop.height != b.desktop.height ||
      a.desktop.bitsPerPixel != b.desktop.bitsPerPixel || a.desktop.refreshRate != b.desktop.refreshRate) {
    return false;
  }
  if (a.seed != b.seed || a.pumps != b.pumps || a.calls != b.calls || a.clock.size() != b.clock.size() ||
      a.events.size() != b.events.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.clock.size(); ++i) {
    if (a.clock[i].call != b.clock[i].call || a.clock[i].ms != b.clock[i].ms) return false;
  }
  for (std::size_t i = 0; i < a.events.size(); ++i) {
    const Event& x = a.events[i];
    const Event& y = b.events[i];
    if (x.pump != y.pump || x.tick != y.tick || x.kind != y.kind || x.window != y.window || x.a != y.a || x.b != y.b ||
        x.text != y.text) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Recording r;
  int line = 0;
  std::string error;
  if (!Parse(text, &r, &line, &error)) {
    std::size_t lines = 0;
    for (const char c : text) lines += c == '\n';
    if (line < 1 || static_cast<std::size_t>(line) > lines + 1 || error.empty()) std::abort();
    return 0;
  }
  Recording again;
  if (!Parse(Written(r), &again, &line, &error) || !Same(r, again)) std::abort();
  return 0;
}
