// The text form of a recorded run: what the desktop delivered to a program (input, the clock's
// answers, the seed of its random numbers), so that a replay can give the program exactly that.
// Line-based, ASCII, one record per line, fields separated by one space:
//
//   vantor-recording 1              the form and its version (always the first line)
//   seed <n>                        the run's random seed (decimal, 64 bits)
//   desktop <w> <h> <bits> <hz>     the desktop's own mode (at most once, before any event)
//   clock <call> <ms>               GetTickCount answers ms from its call number call on (the
//                                   first call is 0; call numbers rise from line to line)
//   <pump> <ms> <event> <fields>    an input event, delivered by look number pump for events (the
//                                   first look is 0; numbers never fall); ms: the clock then
//   end <pumps> <calls>             the run's last line: how many looks and clock calls it made
//
// Events: key <virtual key> <1 down|0 up>, move <x> <y>, button <0 left|1 right|2 middle> <1|0>,
// wheel <turn> (120 a notch, positive away from the user; non-zero, within -32768..32767),
// text <utf-8 as hex>, activate <window> <1|0>, close <window>, minimize <window>,
// restore <window>, moved <window> <x> <y>, display. Windows are handles in hex; coordinates are
// screen coordinates.
//
// A recording without clock lines (made from timed inputs, tests/e2e/make_recording.cpp) replays
// on the plain virtual clock, which starts at 0: an event is delivered by the first look that has
// both its look number (such recordings write 0) and its time in ms, and a wait for events lasts
// until the next event's time. Its end line still bounds the looks; its call count is 0. A
// recorder always writes the clock's first answer, so every recording it makes keeps its meaning.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vt::recording {

inline constexpr int kVersion = 1;

enum class Kind : std::uint8_t { Key, Move, Button, Text, Activate, Close, Minimize, Restore, Moved, Display, Wheel };

struct Event {
  std::uint64_t pump = 0;
  std::uint32_t tick = 0;
  Kind kind = Kind::Display;
  std::uintptr_t window = 0;  // activate, close, minimize, restore, moved
  int a = 0;                  // key: the key; move, moved: x; button: the button; activate: 1/0;
                              // wheel: the turn
  int b = 0;                  // key, button: 1 down / 0 up; move, moved: y
  std::string text;           // text: the characters (utf-8)
};

struct ClockAnswer {
  std::uint64_t call = 0;
  std::uint32_t ms = 0;
};

struct Desktop {
  int width = 0;  // 0: not recorded
  int height = 0;
  int bitsPerPixel = 0;
  int refreshRate = 0;
};

struct Recording {
  std::uint64_t seed = 0;
  Desktop desktop;
  std::vector<ClockAnswer> clock;
  std::vector<Event> events;
  std::uint64_t pumps = 0;
  std::uint64_t calls = 0;
};

// The lines a recorder writes, each with its newline.
std::string HeaderLines(std::uint64_t seed);
std::string DesktopLine(const Desktop& desktop);
std::string ClockLine(const ClockAnswer& answer);
std::string EventLine(const Event& event);
std::string EndLine(std::uint64_t pumps, std::uint64_t calls);

// Reads a whole recording. False on anything but a complete, well-formed one, with the number of
// the line at fault (1 for the first; one past the last for a recording cut short) and what is
// wrong with it.
bool Parse(std::string_view text, Recording* out, int* line, std::string* error);

}  // namespace vt::recording
