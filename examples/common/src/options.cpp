// The examples' command line and scripts: every value checked, every refusal with its reason.
#include "example/options.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace example {
namespace {

// Turns the command line into an Options value and a script text into a list of steps sorted by
// frame. ParseOptions walks the arguments and hands a script to ParseScript, which cuts it at
// semicolons and has ParseStep read each piece. Each parser returns false at the first bad value,
// and the reason travels up through the shared error string for Harness::Start to print with the
// usage text.
constexpr unsigned long kMaxFrames = 100000000;

// A whole decimal number from 1 to max; false for anything else ("12x", "-3", "", "0").
bool ParseCount(const std::string& text, unsigned long max, unsigned long& out) {
  // The digit test comes first because strtoull by itself would skip blanks, take a sign and stop
  // quietly at the x of "12x".
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  // strtoull sets errno on overflow but does not clear it on success, so a stale value would
  // refuse a good number.
  errno = 0;
  const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
  if (errno != 0 || value == 0 || value > max) return false;
  out = static_cast<unsigned long>(value);
  return true;
}

bool ParseCoordinate(std::istringstream& in, int& out) {
  long value = 0;
  if (!(in >> value) || value < -100000 || value > 100000) return false;
  out = static_cast<int>(value);
  return true;
}

struct Named {
  const char* name;
  Step::Action action;
};
// Actions without operands. A new entry also needs a case in PlayStep and a word in Usage.
constexpr Named kPlainActions[] = {
    {"left", Step::Action::Left},   {"right", Step::Action::Right},        {"up", Step::Action::Up},
    {"down", Step::Action::Down},   {"esc", Step::Action::Escape},         {"alt-enter", Step::Action::AltEnter},
    {"close", Step::Action::Close},
};

// One "FRAME:ACTION" step.
bool ParseStep(const std::string& text, Step& step, std::string& error) {
  // Only the first colon splits, so "30:type a:b" types "a:b" at frame 30.
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || !ParseCount(text.substr(0, colon), kMaxFrames, step.frame)) {
    error = "a step is FRAME:ACTION with a frame from 1 on, not '" + text + "'";
    return false;
  }
  std::istringstream in(text.substr(colon + 1));
  std::string verb;
  in >> verb;
  for (const Named& named : kPlainActions) {
    if (verb != named.name) continue;
    step.action = named.action;
    std::string extra;
    if (in >> extra) {
      error = "'" + verb + "' takes nothing after it, in '" + text + "'";
      return false;
    }
    return true;
  }
  if (verb == "type") {
    step.action = Step::Action::Type;
    // Skips the blanks after the verb, then takes the rest with its inner spaces; with nothing
    // left, the text stays empty and is refused.
    std::getline(in >> std::ws, step.text);
    if (step.text.empty()) {
      error = "'type' wants the characters to type, in '" + text + "'";
      return false;
    }
    return true;
  }
  if (verb == "move" || verb == "click") {
    step.action = verb == "move" ? Step::Action::Move : Step::Action::Click;
    std::string extra;
    // Evaluated left to right: X, Y, then a check for leftovers. "move 10 20x" reads 10 and 20,
    // then fails on the "x".
    if (!ParseCoordinate(in, step.x) || !ParseCoordinate(in, step.y) || (in >> extra)) {
      error = "'" + verb + "' wants two numbers X Y, in '" + text + "'";
      return false;
    }
    return true;
  }
  error = "unknown action in '" + text + "'";
  return false;
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  // Without this return, an all-blank text would make substr throw.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

bool ParseScript(const std::string& text, std::vector<Step>& steps, std::string& error) {
  std::vector<Step> parsed;
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ';')) {
    item = Trimmed(item);
    // Lets a script end in ';' or hold empty items.
    if (item.empty()) continue;
    Step step;
    if (!ParseStep(item, step, error)) return false;
    parsed.push_back(step);
  }
  // Steps of one frame keep the order they were written in.
  std::stable_sort(parsed.begin(), parsed.end(), [](const Step& a, const Step& b) { return a.frame < b.frame; });
  // Replaced only on success, so a bad script leaves the caller's steps alone. Script::Play relies
  // on the order: it stops at the first step of a later frame.
  steps = std::move(parsed);
  return true;
}

bool ParseOptions(int argc, char** argv, Options& options, std::string& error, bool& help) {
  help = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A value option in last place matches no branch below and is reported as incomplete.
    const bool hasValue = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after this, so a bad argument later still wins over the help.
      help = true;
    } else if (arg == "--windowed") {
      options.form = Options::Form::Windowed;
    } else if (arg == "--fullscreen") {
      options.form = Options::Form::FullScreen;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames" && hasValue) {
      if (!ParseCount(argv[++i], kMaxFrames, options.frames)) {
        // The limit is spelled out here and must change together with kMaxFrames.
        error = std::string("--frames wants a whole number from 1 to 100000000, not '") + argv[i] + "'";
        return false;
      }
    } else if (arg == "--png" && hasValue) {
      options.png = argv[++i];
      // Harness::Start takes an empty name to mean that none was given.
      if (options.png.empty()) {
        error = "--png wants a file name";
        return false;
      }
    } else if (arg == "--script" && hasValue) {
      if (!ParseScript(argv[++i], options.script, error)) return false;
    } else {
      error = "unknown or incomplete option '" + arg + "'";
      return false;
    }
  }
  return true;
}

std::string Usage(const char* program, unsigned long headlessFrames, const char* headlessPng) {
  const std::string name = program;
  // "usage: " and the blank after the name make 8, so a 4-letter name gives 12 blanks and the
  // brackets line up.
  const std::string indent(name.size() + 8, ' ');
  return "usage: " + name + " [--windowed | --fullscreen] [--headless] [--frames N] [--png FILE]\n" + indent +
         "[--script \"FRAME:ACTION; ...\"]\n"
         "  --frames N   stop after N frames (headless default: " + std::to_string(headlessFrames) + ")\n"
         "  --png FILE   save the last frame (headless default: " + headlessPng + "); in a window,\n"
         "               the frame that --frames ends on\n"
         "  --script     headless only: input played at the given frames; actions: left, right, up,\n"
         "               down, esc, alt-enter, close, type TEXT, move X Y, click X Y (client pixels)\n";
}

}  // namespace example
