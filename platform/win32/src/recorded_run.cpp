// Recorded and replayed runs. A recording notes what the desktop delivered to the program: every
// input event with the look for events that delivered it, every change in the clock's answers with
// the call that first gave it, and the seed of the program's random numbers. A replay runs on the
// headless desktop and gives the program exactly those, look by look and call by call, so that a
// program that depends on nothing else runs the same way again, frame for frame. A recording
// without clock lines (written by hand or by a tool) replays on the plain virtual clock instead,
// each event when its time has come. A replay can itself be recorded, and the last frame presented
// can be kept and saved when the program ends, as can a contact sheet: every n-th frame scaled
// down into a grid.
#include "recorded_run.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "vantor/headless.h"

namespace vt {

namespace {

struct RunState {
  std::uint64_t seed = 0;
  std::uint64_t pumps = 0;  // looks for events so far
  std::uint64_t calls = 0;  // clock answers so far
  // Recording (the last answer also while replaying).
  std::FILE* record = nullptr;
  bool answered = false;
  bool desktopNoted = false;
  DWORD lastAnswer = 0;
  // Replaying.
  bool replaying = false;
  bool plainClock = false;  // a recording without clock lines: the virtual clock runs as in any test
  recording::Recording replay;
  std::size_t nextAnswer = 0;  // the first clock line not yet in force
  DWORD answer = 0;
  std::size_t nextEvent = 0;
  bool overrun = false;
  // Inside the driver (a look or a wait for events) the clock's answers are not counted: a driver
  // asks the clock as it pleases, and a replay's driver does not do what the recorded one did. In
  // a look every answer is the look's time (an event's own time while a replay delivers it), so
  // that the events and the messages they post carry the same times in both runs.
  int inDriver = 0;
  bool frozen = false;
  DWORD frozenAt = 0;
  // Frame hashes.
  std::FILE* hashes = nullptr;
  std::uint64_t frames = 0;
  // The last frame presented, kept for saving as the program ends.
  std::string lastFramePng;
  std::vector<unsigned char> lastPixels;
  FrameView lastFrame{};
  bool presented = false;
  // The contact sheet: thumbnails of every sheetEvery-th frame, XRGB8888, each cellW x cellH.
  std::string sheetPng;
  std::uint64_t sheetEvery = 0;
  std::uint64_t sheetFrames = 0;  // frames presented so far
  int cellW = 0;
  int cellH = 0;
  std::vector<std::vector<std::uint32_t>> thumbnails;
};

// The contact sheet's grid: its columns, and the most thumbnails it keeps. A longer run keeps
// every other one and takes them half as often, so the sheet always spans the whole run.
constexpr int kSheetColumns = 4;
constexpr std::size_t kMostThumbnails = 32;
constexpr int kSheetScale = 4;  // a thumbnail is a quarter of the first frame each way
constexpr int kSheetGap = 2;
constexpr std::uint32_t kSheetBackground = 0x202020;
constexpr std::uint64_t kDefaultSheetEvery = 30;

RunState& Run();

// A run that was asked for and cannot be had ends the program before it starts.
[[noreturn]] void CannotRun(const char* variable, const std::string& why) {
  TellUser("%s: %s", variable, why.c_str());
  std::fflush(stderr);
  std::_Exit(1);
}

// An hour in a window records a few megabytes; a file far beyond that is not a recording, and is
// refused before it fills the memory.
constexpr std::size_t kMostRecordingBytes = std::size_t{256} << 20;

std::string ReadWhole(const char* path) {
  std::FILE* f = OpenFile(path, "rb");
  if (!f) CannotRun("VANTOR_REPLAY", std::string("cannot read the recording ") + path);
  std::string text;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) {
    if (text.size() + n > kMostRecordingBytes) {
      std::fclose(f);
      CannotRun("VANTOR_REPLAY",
                std::string("the recording ") + path + " is larger than 256 MB: not a recording this program made");
    }
    text.append(buffer, n);
  }
  std::fclose(f);
  return text;
}

void Write(std::FILE* f, const std::string& text) {
  if (f) std::fwrite(text.data(), 1, text.size(), f);
}

// The recording's last line, written as the program ends.
void FinishRecording() {
  RunState& s = Run();
  if (!s.record) return;
  Write(s.record, recording::EndLine(s.pumps, s.calls));
  std::fclose(s.record);
  s.record = nullptr;
}

void FinishHashes() {
  RunState& s = Run();
  if (s.hashes) std::fclose(s.hashes);
  s.hashes = nullptr;
}

// Nothing is left to tell the failure to but the person at the terminal; the exit code stays the
// program's own.
void SaveLastFrame() {
  RunState& s = Run();
  const char* path = s.lastFramePng.c_str();
  if (!s.presented) {
    TellUser("VANTOR_LAST_FRAME_PNG: no frame was presented, so nothing was saved to %s", path);
  } else if (!headless::SaveFramePng(s.lastFrame, s.lastFramePng)) {
    TellUser("VANTOR_LAST_FRAME_PNG: cannot save the last frame to %s (%s)", path, LastWarning().c_str());
  }
}

// The pixel at (x, y) as XRGB8888.
std::uint32_t PixelAt(const FrameView& frame, int x, int y) {
  const auto* row = static_cast<const unsigned char*>(frame.pixels) + static_cast<std::size_t>(y) * frame.pitch;
  if (frame.format == PixelFormat::XRGB8888) {
    std::uint32_t p;
    std::memcpy(&p, row + static_cast<std::size_t>(x) * 4, 4);
    return p & 0xFFFFFF;
  }
  std::uint16_t p;
  std::memcpy(&p, row + static_cast<std::size_t>(x) * 2, 2);
  const std::uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
  return ((r * 255 / 31) << 16) | ((g * 255 / 63) << 8) | (b * 255 / 31);
}

// The frame averaged down into one cell: each cell pixel is the mean of the source pixels it
// covers, so that a frame of another size (full screen, say) fills the same cell.
void AddThumbnail(RunState& s, const FrameView& frame) {
  if (s.cellW == 0) {
    s.cellW = frame.width / kSheetScale > 0 ? frame.width / kSheetScale : 1;
    s.cellH = frame.height / kSheetScale > 0 ? frame.height / kSheetScale : 1;
  }
  std::vector<std::uint32_t> cell(static_cast<std::size_t>(s.cellW) * static_cast<std::size_t>(s.cellH));
  for (int cy = 0; cy < s.cellH; ++cy) {
    const int y0 = cy * frame.height / s.cellH;
    const int y1 = std::max(y0 + 1, (cy + 1) * frame.height / s.cellH);
    for (int cx = 0; cx < s.cellW; ++cx) {
      const int x0 = cx * frame.width / s.cellW;
      const int x1 = std::max(x0 + 1, (cx + 1) * frame.width / s.cellW);
      std::uint64_t r = 0, g = 0, b = 0;
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
          const std::uint32_t p = PixelAt(frame, x, y);
          r += p >> 16;
          g += (p >> 8) & 0xFF;
          b += p & 0xFF;
        }
      }
      const std::uint64_t n = static_cast<std::uint64_t>(x1 - x0) * static_cast<std::uint64_t>(y1 - y0);
      cell[static_cast<std::size_t>(cy) * static_cast<std::size_t>(s.cellW) + static_cast<std::size_t>(cx)] =
          static_cast<std::uint32_t>(((r / n) << 16) | ((g / n) << 8) | (b / n));
    }
  }
  s.thumbnails.push_back(std::move(cell));
  if (s.thumbnails.size() <= kMostThumbnails) return;
  std::vector<std::vector<std::uint32_t>> kept;
  for (std::size_t i = 0; i < s.thumbnails.size(); i += 2) kept.push_back(std::move(s.thumbnails[i]));
  s.thumbnails = std::move(kept);
  s.sheetEvery *= 2;
}

void SaveContactSheet() {
  RunState& s = Run();
  const char* path = s.sheetPng.c_str();
  if (s.thumbnails.empty()) {
    TellUser("VANTOR_CONTACT_SHEET: no frame was presented, so nothing was saved to %s", path);
    return;
  }
  const int count = static_cast<int>(s.thumbnails.size());
  const int columns = std::min(count, kSheetColumns);
  const int rows = (count + columns - 1) / columns;
  const int width = kSheetGap + columns * (s.cellW + kSheetGap);
  const int height = kSheetGap + rows * (s.cellH + kSheetGap);
  std::vector<std::uint32_t> sheet(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                   kSheetBackground);
  for (int i = 0; i < count; ++i) {
    const int left = kSheetGap + (i % columns) * (s.cellW + kSheetGap);
    const int top = kSheetGap + (i / columns) * (s.cellH + kSheetGap);
    for (int y = 0; y < s.cellH; ++y) {
      std::memcpy(&sheet[static_cast<std::size_t>(top + y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(left)],
                  &s.thumbnails[static_cast<std::size_t>(i)][static_cast<std::size_t>(y) * static_cast<std::size_t>(s.cellW)],
                  static_cast<std::size_t>(s.cellW) * 4);
    }
  }
  const FrameView view{sheet.data(), width, height, width * 4, PixelFormat::XRGB8888};
  if (!headless::SaveFramePng(view, s.sheetPng)) {
    TellUser("VANTOR_CONTACT_SHEET: cannot save the contact sheet to %s (%s)", path, LastWarning().c_str());
  }
}

void Start(RunState& s) {
  const char* replay = std::getenv("VANTOR_REPLAY");
  const char* record = std::getenv("VANTOR_RECORD");
  const char* hashes = std::getenv("VANTOR_FRAME_HASHES");
  s.seed = std::random_device{}();
  s.seed = (s.seed << 32) ^ std::random_device{}();
  if (replay && *replay && record && *record && std::strcmp(replay, record) == 0) {
    CannotRun("VANTOR_RECORD", std::string("the recording ") + record + " is the one being replayed");
  }
  if (replay && *replay) {
    int line = 0;
    std::string error;
    if (!recording::Parse(ReadWhole(replay), &s.replay, &line, &error)) {
      CannotRun("VANTOR_REPLAY",
                std::string("the recording ") + replay + ", line " + std::to_string(line) + ": " + error);
    }
    s.replaying = true;
    s.plainClock = s.replay.clock.empty();
    s.seed = s.replay.seed;
    UseVirtualClock(true);
    // The times of a recording without clock lines count from the start of the run.
    if (s.plainClock) SetVirtualTime(0);
  }
  if (record && *record) {
    s.record = OpenFile(record, "w");
    if (!s.record) CannotRun("VANTOR_RECORD", std::string("cannot write the recording ") + record);
    Write(s.record, recording::HeaderLines(s.seed));
    std::atexit(FinishRecording);
  }
  if (hashes && *hashes) {
    s.hashes = OpenFile(hashes, "w");
    if (!s.hashes) CannotRun("VANTOR_FRAME_HASHES", std::string("cannot write the frame hashes ") + hashes);
    std::atexit(FinishHashes);
  }
  const char* lastFrame = std::getenv("VANTOR_LAST_FRAME_PNG");
  if (lastFrame && *lastFrame) {
    s.lastFramePng = lastFrame;
    std::atexit(SaveLastFrame);
  }
  const char* sheet = std::getenv("VANTOR_CONTACT_SHEET");
  const char* every = std::getenv("VANTOR_CONTACT_EVERY");
  if (sheet && *sheet) {
    s.sheetPng = sheet;
    s.sheetEvery = kDefaultSheetEvery;
    if (every && *every) {
      char* end = nullptr;
      const unsigned long long n = std::strtoull(every, &end, 10);
      if (*every == '-' || *end != '\0' || n == 0 || n > 1000000) {
        CannotRun("VANTOR_CONTACT_EVERY", std::string("'") + every + "' is not a number of frames from 1 to 1000000");
      }
      s.sheetEvery = n;
    }
    std::atexit(SaveContactSheet);
  }
}

// Recording or replaying: otherwise every hook here passes straight through.
bool Watched(const RunState& s) { return s.record || s.replaying; }

RunState& Run() {
  static RunState* const state = [] {
    auto* s = new RunState;
    Start(*s);
    return s;
  }();
  return *state;
}

void Deliver(const recording::Event& e) {
  const HWND window = reinterpret_cast<HWND>(e.window);
  switch (e.kind) {
    case recording::Kind::Key: input::Key(e.a, e.b != 0); break;
    case recording::Kind::Move: input::MouseMove(e.a, e.b); break;
    case recording::Kind::Button: input::MouseButton(static_cast<input::Button>(e.a), e.b != 0); break;
    case recording::Kind::Wheel: input::MouseWheel(e.a); break;
    case recording::Kind::Text: input::Text(e.text); break;
    case recording::Kind::Activate: input::Activate(window, e.a != 0); break;
    case recording::Kind::Close: input::CloseRequested(window); break;
    case recording::Kind::Minimize: input::Minimize(window); break;
    case recording::Kind::Restore: input::Restore(window); break;
    case recording::Kind::Moved: input::WindowMovedByUser(window, e.a, e.b); break;
    case recording::Kind::Display: input::DisplayChanged(); break;
  }
}

// 64-bit FNV-1a.
void Hash(std::uint64_t& h, const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
}

// A copy of the frame, rows packed, in its own format.
void Keep(RunState& s, const FrameView& frame) {
  if (!frame.pixels || frame.width <= 0 || frame.height <= 0) return;
  const std::size_t row = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(BytesPerPixel(frame.format));
  s.lastPixels.resize(row * static_cast<std::size_t>(frame.height));
  for (int y = 0; y < frame.height; ++y) {
    std::memcpy(s.lastPixels.data() + static_cast<std::size_t>(y) * row,
                static_cast<const unsigned char*>(frame.pixels) + static_cast<std::size_t>(y) * frame.pitch, row);
  }
  s.lastFrame = FrameView{s.lastPixels.data(), frame.width, frame.height, static_cast<int>(row), frame.format};
  s.presented = true;
}

}  // namespace

std::uint64_t RunSeed() { return Run().seed; }
bool Replaying() { return Run().replaying; }

namespace run {

void DriverMade(Driver& driver) {
  RunState& s = Run();
  if (s.replaying) {
    const recording::Desktop& d = s.replay.desktop;
    if (d.width > 0) headless::SetDesktopMode(DisplayMode{d.width, d.height, d.bitsPerPixel, d.refreshRate});
  }
  if (!s.record || s.desktopNoted) return;
  s.desktopNoted = true;
  const DisplayMode mode = driver.RegistryMode();
  Write(s.record, recording::DesktopLine({mode.width, mode.height, mode.bitsPerPixel, mode.refreshRate}));
}

// Replaying a recording with clock lines: the clock answers only what they say.
bool RecordedClock(const RunState& s) { return s.replaying && !s.plainClock; }

DWORD Answer(DWORD clock) {
  RunState& s = Run();
  if (!Watched(s)) return clock;
  if (s.inDriver > 0) return s.frozen ? s.frozenAt : (RecordedClock(s) ? s.answer : clock);
  const std::uint64_t call = s.calls++;
  DWORD answer = clock;
  if (RecordedClock(s)) {
    const auto& answers = s.replay.clock;
    while (s.nextAnswer < answers.size() && answers[s.nextAnswer].call <= call) s.answer = answers[s.nextAnswer++].ms;
    // Past the recording the clock moves a millisecond a call, so that no wait lasts for ever.
    if (call >= s.replay.calls) ++s.answer;
    answer = s.answer;
  }
  if (s.record && (!s.answered || answer != s.lastAnswer)) Write(s.record, recording::ClockLine({call, answer}));
  s.answered = true;
  s.lastAnswer = answer;
  return answer;
}

void PumpEvents(Driver& driver) {
  RunState& s = Run();
  if (!Watched(s)) {
    driver.PumpEvents();
    return;
  }
  const DWORD now = GetTickCount();  // the look's time, one counted answer
  ++s.inDriver;
  s.frozen = true;
  s.frozenAt = now;
  driver.PumpEvents();
  if (s.replaying) {
    // On the plain clock an event also waits for its time, and carries the look's.
    const auto& events = s.replay.events;
    while (s.nextEvent < events.size() && events[s.nextEvent].pump <= s.pumps &&
           (!s.plainClock || events[s.nextEvent].tick <= now)) {
      s.frozenAt = s.plainClock ? now : events[s.nextEvent].tick;
      Deliver(events[s.nextEvent++]);
    }
  }
  s.frozen = false;
  --s.inDriver;
  if (s.replaying) {
    if (s.pumps >= s.replay.pumps && !s.overrun) {
      s.overrun = true;
      Warn("the replay went on past the end of its recording: the program did not run as recorded");
      PostQuitMessage(1);
    }
  }
  ++s.pumps;
}

void WaitEvents(Driver& driver, DWORD milliseconds) {
  RunState& s = Run();
  if (s.replaying && s.nextEvent < s.replay.events.size()) {
    // On the plain clock the wait lasts until the next event's time, as a player's would.
    // (Not a counted answer: a replay of this run's own recording does not wait at all.)
    if (s.plainClock) {
      ++s.inDriver;
      const DWORD now = GetTickCount();
      --s.inDriver;
      const DWORD due = s.replay.events[s.nextEvent].tick;
      if (due > now) AdvanceClock(due - now);
    }
    return;
  }
  // Not frozen: a headless desktop's idle hook may move the clock and wait for it to move.
  ++s.inDriver;
  driver.WaitEvents(milliseconds);
  --s.inDriver;
}

Delivery::Delivery(recording::Kind kind, std::uintptr_t window, int a, int b) {
  recording::Event event;
  event.kind = kind;
  event.window = window;
  event.a = a;
  event.b = b;
  Begin(event);
}

Delivery::Delivery(std::string_view utf8) {
  recording::Event event;
  event.kind = recording::Kind::Text;
  event.text = std::string(utf8);
  Begin(event);
}

void Delivery::Begin(recording::Event& event) {
  RunState& s = Run();
  watched_ = Watched(s);
  if (!watched_) return;
  // Inside the driver the clock answers without counting; outside, the last answer stands.
  const DWORD tick = s.inDriver > 0 ? GetTickCount() : (s.answered ? s.lastAnswer : 0);
  if (s.record) {
    event.pump = s.pumps;
    event.tick = tick;
    Write(s.record, recording::EventLine(event));
  }
  wasFrozen_ = s.frozen;
  wasAt_ = s.frozenAt;
  ++s.inDriver;
  s.frozen = true;
  s.frozenAt = tick;
}

Delivery::~Delivery() {
  if (!watched_) return;
  RunState& s = Run();
  --s.inDriver;
  s.frozen = wasFrozen_;
  s.frozenAt = wasAt_;
}

void Present(Driver& driver, HWND hwnd, const FrameView& frame) {
  RunState& s = Run();
  ++s.inDriver;  // (the clock looks at it only while recording or replaying)
  driver.Present(hwnd, frame);
  --s.inDriver;
  if (!s.lastFramePng.empty()) Keep(s, frame);
  if (!s.sheetPng.empty() && ValidFrame(frame) && s.sheetFrames++ % s.sheetEvery == 0) AddThumbnail(s, frame);
  if (!s.hashes) return;
  std::uint64_t h = 0xcbf29ce484222325ull;
  const int format = static_cast<int>(frame.format);
  Hash(h, &frame.width, sizeof frame.width);
  Hash(h, &frame.height, sizeof frame.height);
  Hash(h, &format, sizeof format);
  const std::size_t row = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(BytesPerPixel(frame.format));
  for (int y = 0; y < frame.height; ++y) {
    Hash(h, static_cast<const unsigned char*>(frame.pixels) + static_cast<std::size_t>(y) * frame.pitch, row);
  }
  std::fprintf(s.hashes, "%" PRIu64 " %016" PRIx64 "\n", s.frames++, h);
}

}  // namespace run
}  // namespace vt
