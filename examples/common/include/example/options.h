// The examples' command line. A game needs none of it; the options are there so that tests and
// tools can run an example unattended and look at what it drew.
//
//   PROGRAM [--windowed | --fullscreen] [--headless] [--frames N] [--png FILE]
//           [--script "FRAME:ACTION; ..."]
#pragma once

#include <string>
#include <vector>

namespace example {

// One scripted input, played through the headless desktop when its frame begins.
struct Step {
  enum class Action { Left, Right, Up, Down, Escape, AltEnter, Type, Move, Click, Close };
  unsigned long frame = 0;
  Action action = Action::Type;
  std::string text;  // Type: the characters typed
  int x = 0;         // Move, Click: client coordinates of the main window
  int y = 0;
};

struct Options {
  enum class Form { Remembered, Windowed, FullScreen };
  Form form = Form::Remembered;
  bool headless = false;
  unsigned long frames = 0;  // stop after this many frames; 0 = run until the player stops
  std::string png;           // save the last frame here (in a window: needs frames)
  std::vector<Step> script;  // in frame order
};

// Reads argv into options; false with the reason in error for anything it cannot use.
// "--help" leaves help set and returns true.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error, bool& help);

// Reads a script such as "3:right; 10:click 100 120; 12:type c; 20:alt-enter" into steps sorted by
// frame. Actions: left, right, up, down, esc, alt-enter, close, type TEXT, move X Y, click X Y.
bool ParseScript(const std::string& text, std::vector<Step>& steps, std::string& error);

// The usage text of the program, with what a headless run does by default.
std::string Usage(const char* program, unsigned long headlessFrames, const char* headlessPng);

}  // namespace example
