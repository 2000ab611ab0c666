// The text form of a recorded run: writing its lines and reading a whole recording strictly.
#include "recording_format.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>

#include "system_internal.h"

namespace vt::recording {

namespace {

struct KindName {
  Kind kind;
  std::string_view name;
};
// Both directions use this one table: EventLine writes a kind's word through NameOf, and Parse
// looks the word up here again. A new Kind needs a row here as well as a case in EventFields and
// in EventLine.
constexpr KindName kKinds[] = {{Kind::Key, "key"},           {Kind::Move, "move"},         {Kind::Button, "button"},
                               {Kind::Text, "text"},         {Kind::Activate, "activate"}, {Kind::Close, "close"},
                               {Kind::Minimize, "minimize"}, {Kind::Restore, "restore"},   {Kind::Moved, "moved"},
                               {Kind::Display, "display"},   {Kind::Wheel, "wheel"}};

std::string_view NameOf(Kind kind) {
  for (const KindName& k : kKinds) {
    if (k.kind == kind) return k.name;
  }
  // Only a value without a row in kKinds gets here; each present enumerator has one.
  return "display";
}

// The fields of one line.
std::vector<std::string_view> Split(std::string_view line) {
  // The fields are views into the caller's text, not copies, so they last only as long as that
  // text does. Two spaces in a row give an empty field between them, which Number refuses or which
  // upsets the field count.
  std::vector<std::string_view> fields;
  while (!line.empty()) {
    const std::size_t space = line.find(' ');
    fields.push_back(line.substr(0, space));
    if (space == std::string_view::npos) break;
    line.remove_prefix(space + 1);
  }
  return fields;
}

// The whole field must be the number: "12x" stops the conversion early and fails, as does a value
// too large for T. Since from_chars skips no blanks and takes no plus sign, these fail too. *out
// may already be changed when the answer is false.
template <class T>
bool Number(std::string_view field, T* out, int base = 10) {
  if (field.empty()) return false;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), *out, base);
  return ec == std::errc() && end == field.data() + field.size();
}

bool Flag(std::string_view field, int* out) { return Number(field, out) && (*out == 0 || *out == 1); }

// The fields after "<pump> <ms> <kind>" of an event.
bool EventFields(Kind kind, const std::vector<std::string_view>& f, Event* e, std::string* error) {
  // The counts include the look number, the time and the kind, hence the 3 taken off again in the
  // message: moved has 6, its own being the window, x and y. Checking the size first keeps the
  // indexes below, up to f[5], inside the vector.
  const std::size_t wanted = kind == Kind::Display                                             ? 3
                             : kind == Kind::Text || kind == Kind::Close || kind == Kind::Minimize ||
                                       kind == Kind::Restore || kind == Kind::Wheel            ? 4
                             : kind == Kind::Moved                                             ? 6
                                                                                               : 5;
  if (f.size() != wanted) {
    *error = "the event " + std::string(NameOf(kind)) + " takes " + std::to_string(wanted - 3) + " fields";
    return false;
  }
  // Stays true for display, which has no fields of its own to check.
  bool ok = true;
  switch (kind) {
    case Kind::Key:
      ok = Number(f[3], &e->a) && e->a > 0 && e->a < 256 && Flag(f[4], &e->b);
      break;
    case Kind::Move:
      ok = Number(f[3], &e->a) && Number(f[4], &e->b);
      break;
    case Kind::Button:
      ok = Number(f[3], &e->a) && e->a >= 0 && e->a <= 2 && Flag(f[4], &e->b);
      break;
    case Kind::Text:
      ok = system::Unhex(f[3], e->text);
      break;
    case Kind::Wheel:
      // The turn must fit a signed 16-bit number, and a turn of 0 would be no event at all.
      ok = Number(f[3], &e->a) && e->a != 0 && e->a >= -32768 && e->a <= 32767;
      break;
    case Kind::Activate:
      // The flag goes into a, not b as for key and button; EventLine and the replay's Deliver look
      // for it there.
      ok = Number(f[3], &e->window, 16) && Flag(f[4], &e->a);
      break;
    case Kind::Close:
    case Kind::Minimize:
    case Kind::Restore:
      ok = Number(f[3], &e->window, 16);
      break;
    case Kind::Moved:
      ok = Number(f[3], &e->window, 16) && Number(f[4], &e->a) && Number(f[5], &e->b);
      break;
    case Kind::Display:
      break;
  }
  if (!ok) *error = "a field of the event " + std::string(NameOf(kind)) + " is not what it must be";
  return ok;
}

}  // namespace

std::string HeaderLines(std::uint64_t seed) {
  return "vantor-recording " + std::to_string(kVersion) + "\nseed " + std::to_string(seed) + "\n";
}

std::string DesktopLine(const Desktop& d) {
  // Four ints of at most 11 characters each, with the word, spaces, newline and terminator, come
  // to 57, so nothing is cut off.
  char line[80];
  std::snprintf(line, sizeof line, "desktop %d %d %d %d\n", d.width, d.height, d.bitsPerPixel, d.refreshRate);
  return line;
}

std::string ClockLine(const ClockAnswer& answer) {
  return "clock " + std::to_string(answer.call) + " " + std::to_string(answer.ms) + "\n";
}

// The field order must match what EventFields reads back. Key 65 pressed in look 12 at 340 ms
// becomes "12 340 key 65 1".
std::string EventLine(const Event& e) {
  std::string line = std::to_string(e.pump);
  const auto field = [&line](std::string_view f) { line.append(1, ' ').append(f); };
  // Room for the 16 hex digits of a 64-bit handle and the terminator. No "0x" goes in front,
  // because from_chars in base 16 would stop at the x.
  char window[24];
  std::snprintf(window, sizeof window, "%" PRIxPTR, e.window);
  field(std::to_string(e.tick));
  field(NameOf(e.kind));
  switch (e.kind) {
    case Kind::Key:
    case Kind::Move:
    case Kind::Button:
      field(std::to_string(e.a));
      field(std::to_string(e.b));
      break;
    case Kind::Wheel:
      field(std::to_string(e.a));
      break;
    case Kind::Text:
      {
        // Typed text can itself hold spaces or newlines, which would split the line; as hex digits
        // it stays one field.
        std::string hex;
        system::AppendHexDigits(hex, e.text);
        field(hex);
      }
      break;
    case Kind::Activate:
      field(window);
      field(std::to_string(e.a));
      break;
    case Kind::Close:
    case Kind::Minimize:
    case Kind::Restore:
      field(window);
      break;
    case Kind::Moved:
      field(window);
      field(std::to_string(e.a));
      field(std::to_string(e.b));
      break;
    case Kind::Display:
      break;
  }
  return line.append(1, '\n');
}

std::string EndLine(std::uint64_t pumps, std::uint64_t calls) {
  return "end " + std::to_string(pumps) + " " + std::to_string(calls) + "\n";
}

// Goes through the text once, line by line, and stops at the first fault. *out is cleared at the
// start and filled on the way, so after a false answer it may hold part of a recording and must
// not be used.
bool Parse(std::string_view text, Recording* out, int* line, std::string* error) {
  *out = Recording{};
  *line = 0;
  bool ended = false;
  bool seeded = false;
  while (!text.empty()) {
    ++*line;
    const std::size_t newline = text.find('\n');
    // The last line needs its newline too: "end 10 25" cut to "end 10 2" would otherwise pass as a
    // complete line with a wrong count.
    if (newline == std::string_view::npos) {
      *error = "the line does not end (the recording was cut short)";
      return false;
    }
    const std::string_view current = text.substr(0, newline);
    text.remove_prefix(newline + 1);
    if (ended) {
      *error = "there is more after the end line";
      return false;
    }
    const std::vector<std::string_view> f = Split(current);
    if (*line == 1) {
      int version = 0;
      if (f.size() != 2 || f[0] != "vantor-recording" || !Number(f[1], &version)) {
        *error = "not a recording (the first line must be \"vantor-recording " + std::to_string(kVersion) + "\")";
        return false;
      }
      if (version != kVersion) {
        *error = "version " + std::to_string(version) + " is not known here (this program reads version " +
                 std::to_string(kVersion) + ")";
        return false;
      }
      continue;
    }
    // A line that starts with a space has an empty first field and is refused here as well.
    if (f.empty() || f[0].empty()) {
      *error = "an empty line";
      return false;
    }
    if (f[0] == "seed") {
      if (seeded || *line != 2 || f.size() != 2 || !Number(f[1], &out->seed)) {
        *error = "the seed line must be the second line, \"seed <number>\"";
        return false;
      }
      seeded = true;
      continue;
    }
    if (!seeded) {
      *error = "the second line must be the seed";
      return false;
    }
    if (f[0] == "desktop") {
      Desktop& d = out->desktop;
      // Taken before Number overwrites d.width. An accepted width is at least 1, so a width of 0
      // doubles as the sign that no desktop line has been read.
      const bool once = d.width == 0 && out->events.empty();
      if (!once || f.size() != 5 || !Number(f[1], &d.width) || !Number(f[2], &d.height) ||
          !Number(f[3], &d.bitsPerPixel) || !Number(f[4], &d.refreshRate) || d.width < 1 || d.height < 1) {
        *error = "the desktop line is \"desktop <width> <height> <bits> <hz>\", once, before any event";
        return false;
      }
      continue;
    }
    if (f[0] == "clock") {
      ClockAnswer a;
      if (f.size() != 3 || !Number(f[1], &a.call) || !Number(f[2], &a.ms)) {
        *error = "a clock line is \"clock <call> <ms>\"";
        return false;
      }
      // Strictly rising, because the replay's Answer walks the list once with an index that never
      // goes back. After call 5, a second 5 is refused and 6 is accepted.
      if (!out->clock.empty() && a.call <= out->clock.back().call) {
        *error = "the clock's call numbers must rise";
        return false;
      }
      out->clock.push_back(a);
      continue;
    }
    if (f[0] == "end") {
      if (f.size() != 3 || !Number(f[1], &out->pumps) || !Number(f[2], &out->calls)) {
        *error = "the end line is \"end <looks> <calls>\"";
        return false;
      }
      // Looks and calls are numbered from 0 while the end line holds totals, so a last event in
      // look 9 needs a total of at least 10. Without clock lines a call total of 0 passes.
      if ((!out->events.empty() && out->pumps <= out->events.back().pump) ||
          (!out->clock.empty() && out->calls <= out->clock.back().call)) {
        *error = "the end comes before what the recording holds";
        return false;
      }
      ended = true;
      continue;
    }
    Event e;
    if (f.size() < 3 || !Number(f[0], &e.pump) || !Number(f[1], &e.tick)) {
      *error = "not a line of a recording";
      return false;
    }
    // Points into the static table, so it outlives the loop; null afterwards means the word is
    // unknown.
    const KindName* kind = nullptr;
    for (const KindName& k : kKinds) {
      if (k.name == f[2]) kind = &k;
    }
    if (!kind) {
      *error = "no such event: " + std::string(f[2].substr(0, 40));
      return false;
    }
    e.kind = kind->kind;
    if (!EventFields(e.kind, f, &e, error)) return false;
    // Equal numbers are fine: several events can belong to one look, and the replay delivers them
    // in file order.
    if (!out->events.empty() && e.pump < out->events.back().pump) {
      *error = "the events are out of order (look numbers must not fall)";
      return false;
    }
    out->events.push_back(std::move(e));
  }
  if (!ended) {
    // Names the line that should have come next. Empty text gives 1 and a lone first line gives 2,
    // both reported as no recording; with the seed read it is 3 or more.
    ++*line;
    *error = *line <= 2 ? "not a recording (it is empty or cut short)" : "the recording ends before its end line";
    return false;
  }
  return true;
}

}  // namespace vt::recording
