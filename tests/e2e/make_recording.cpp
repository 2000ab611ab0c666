// vantor_make_recording INPUTS RECORDING: writes a recording without clock lines from a list of
// timed inputs, so that a replay (VANTOR_REPLAY) plays them on the plain virtual clock, each at
// its time in milliseconds from the start of the run. INPUTS ("-": standard input) has one input
// a line; '#' starts a comment:
//
//   seed <n>                     the run's random seed (default 1)
//   desktop <w> <h> <bits> <hz>  the headless desktop's mode (default: the desktop's own)
//   <ms> key <key>               a press and release; <key>: left, right, up, down, esc, enter,
//                                space, or a virtual-key number
//   <ms> down <key>, <ms> up <key>
//   <ms> type <text>             letters, digits and spaces as key presses (Shift for capitals)
//   <ms> alt-enter               Alt held, Enter pressed
//   <ms> move <x> <y>            the mouse, in screen coordinates
//   <ms> click <x> <y>           the mouse there, the left button pressed and released
//   <ms> wheel <notches>         the wheel turned where the mouse is, positive away from the user
//   <ms> button down, <ms> button up   the left button pressed or released where the mouse is
//   <ms> activate <window> <1|0> a window given or taken the foreground (its handle in hex)
//   <ms> close <window>          the close box of a window (its handle in hex, as recordings write it)
//
// Inputs of one time keep their order. The end line lets the replay run four looks for events a
// millisecond past the last input and ten thousand more: a program that has not ended by itself by
// then is told so and stopped.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "recording_format.h"

namespace {

using vt::recording::Event;
using vt::recording::Kind;

constexpr int kShift = 0x10;
constexpr int kAlt = 0x12;
constexpr int kEnter = 0x0D;

struct Named {
  const char* name;
  int key;
};
constexpr Named kKeys[] = {{"left", 0x25}, {"right", 0x27}, {"up", 0x26},     {"down", 0x28},
                           {"esc", 0x1B},  {"enter", kEnter}, {"space", 0x20}};

template <class T>
bool Number(const std::string& text, T* out, int base = 10) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out, base);
  return ec == std::errc() && end == text.data() + text.size();
}

bool KeyOf(const std::string& word, int* key) {
  for (const Named& n : kKeys) {
    if (word == n.name) {
      *key = n.key;
      return true;
    }
  }
  return Number(word, key) && *key > 0 && *key < 256;
}

Event KeyEvent(std::uint32_t ms, int key, bool down) {
  Event e;
  e.tick = ms;
  e.kind = Kind::Key;
  e.a = key;
  e.b = down ? 1 : 0;
  return e;
}

void Press(std::vector<Event>& out, std::uint32_t ms, int key) {
  out.push_back(KeyEvent(ms, key, true));
  out.push_back(KeyEvent(ms, key, false));
}

Event Pointer(std::uint32_t ms, Kind kind, int a, int b) {
  Event e;
  e.tick = ms;
  e.kind = kind;
  e.a = a;
  e.b = b;
  return e;
}

bool Fail(std::string& error, std::string why) {
  error = std::move(why);
  return false;
}

// One input line into events; false with the reason.
bool Input(std::uint32_t ms, const std::string& verb, std::istringstream& in, std::vector<Event>& out,
           std::string& error) {
  std::string first, second, extra;
  if (verb == "type") {
    std::string text;
    std::getline(in >> std::ws, text);
    if (text.empty()) return Fail(error, "'type' wants the characters to type");
    for (const char c : text) {
      const bool capital = c >= 'A' && c <= 'Z';
      int key = 0;
      if ((c >= 'a' && c <= 'z') || capital) key = capital ? c : c - 'a' + 'A';
      else if (c >= '0' && c <= '9') key = c;
      else if (c == ' ') key = 0x20;
      else return Fail(error, std::string("'type' cannot type '") + c + "'");
      if (capital) out.push_back(KeyEvent(ms, kShift, true));
      Press(out, ms, key);
      if (capital) out.push_back(KeyEvent(ms, kShift, false));
    }
    return true;
  }
  if (verb == "alt-enter") {
    if (in >> extra) return Fail(error, "'alt-enter' takes nothing after it");
    out.push_back(KeyEvent(ms, kAlt, true));
    Press(out, ms, kEnter);
    out.push_back(KeyEvent(ms, kAlt, false));
    return true;
  }
  if (verb == "key" || verb == "down" || verb == "up") {
    int key = 0;
    if (!(in >> first) || !KeyOf(first, &key) || (in >> extra)) return Fail(error, "'" + verb + "' wants one key");
    if (verb == "key") Press(out, ms, key);
    else out.push_back(KeyEvent(ms, key, verb == "down"));
    return true;
  }
  if (verb == "move" || verb == "click") {
    int x = 0, y = 0;
    if (!(in >> first >> second) || !Number(first, &x) || !Number(second, &y) || (in >> extra)) {
      return Fail(error, "'" + verb + "' wants two numbers X Y");
    }
    out.push_back(Pointer(ms, Kind::Move, x, y));
    if (verb == "click") {
      out.push_back(Pointer(ms, Kind::Button, 0, 1));
      out.push_back(Pointer(ms, Kind::Button, 0, 0));
    }
    return true;
  }
  if (verb == "wheel") {
    int notches = 0;
    if (!(in >> first) || !Number(first, &notches) || notches == 0 || notches < -273 || notches > 273 ||
        (in >> extra)) {
      return Fail(error, "'wheel' wants a number of notches, not 0");
    }
    out.push_back(Pointer(ms, Kind::Wheel, notches * 120, 0));
    return true;
  }
  if (verb == "button") {
    if (!(in >> first) || (first != "down" && first != "up") || (in >> extra)) {
      return Fail(error, "'button' wants down or up");
    }
    out.push_back(Pointer(ms, Kind::Button, 0, first == "down" ? 1 : 0));
    return true;
  }
  if (verb == "activate") {
    Event e;
    e.tick = ms;
    e.kind = Kind::Activate;
    if (!(in >> first >> second) || !Number(first, &e.window, 16) || (second != "0" && second != "1") ||
        (in >> extra)) {
      return Fail(error, "'activate' wants the window's handle in hex and 1 or 0");
    }
    e.a = second == "1" ? 1 : 0;
    out.push_back(e);
    return true;
  }
  if (verb == "close") {
    Event e;
    e.tick = ms;
    e.kind = Kind::Close;
    if (!(in >> first) || !Number(first, &e.window, 16) || (in >> extra)) {
      return Fail(error, "'close' wants the window's handle in hex");
    }
    out.push_back(e);
    return true;
  }
  return Fail(error, "no such input: " + verb);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vantor_make_recording INPUTS RECORDING (INPUTS - for standard input)\n");
    return 2;
  }
  const std::string inputs = argv[1];
  std::ifstream file;
  if (inputs != "-") {
    file.open(inputs);
    if (!file) {
      std::fprintf(stderr, "vantor_make_recording: cannot read %s\n", argv[1]);
      return 1;
    }
  }
  std::istream& source = inputs == "-" ? std::cin : file;

  std::uint64_t seed = 1;
  vt::recording::Desktop desktop;
  std::vector<Event> events;
  std::string text;
  std::string error;
  for (int number = 1; std::getline(source, text); ++number) {
    text = text.substr(0, text.find('#'));
    std::istringstream in(text);
    std::string head, verb, extra;
    if (!(in >> head)) continue;
    bool ok = true;
    std::uint32_t ms = 0;
    if (head == "seed") {
      ok = (in >> verb) && Number(verb, &seed) && !(in >> extra);
      if (!ok) error = "the seed line is \"seed <number>\"";
    } else if (head == "desktop") {
      ok = (in >> desktop.width >> desktop.height >> desktop.bitsPerPixel >> desktop.refreshRate) && !(in >> extra) &&
           desktop.width > 0 && desktop.height > 0;
      if (!ok) error = "the desktop line is \"desktop <width> <height> <bits> <hz>\"";
    } else if (!Number(head, &ms) || !(in >> verb)) {
      ok = false;
      error = "an input is \"<ms> <what>\"";
    } else {
      ok = Input(ms, verb, in, events, error);
    }
    if (!ok) {
      std::fprintf(stderr, "vantor_make_recording: %s, line %d: %s\n", argv[1], number, error.c_str());
      return 1;
    }
  }
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.tick < b.tick; });

  const std::uint64_t last = events.empty() ? 0 : events.back().tick;
  std::string recording = vt::recording::HeaderLines(seed);
  if (desktop.width > 0) recording += vt::recording::DesktopLine(desktop);
  for (const Event& e : events) recording += vt::recording::EventLine(e);
  recording += vt::recording::EndLine(4 * last + 10000, 0);
  std::ofstream out(argv[2], std::ios::binary);
  if (!(out << recording) || !out.flush()) {
    std::fprintf(stderr, "vantor_make_recording: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
