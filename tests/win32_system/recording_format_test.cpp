// The text form of recorded runs: what a recorder writes reads back the same, and a damaged
// recording is refused with the line at fault.
#include <gtest/gtest.h>

#include <string>

#include "recording_format.h"

namespace {

using namespace vt::recording;

std::string Recorded(const std::string& body) { return HeaderLines(42) + body; }

TEST(RecordingFormatTest, WhatIsWrittenReadsBackTheSame) {
  Event key;
  key.pump = 3;
  key.tick = 1000;
  key.kind = Kind::Key;
  key.a = 65;
  key.b = 1;
  // Each event is copied from an earlier one and changed, so look numbers and times carry over.
  // The looks run 3, 3, 9, 9, 9: they may repeat but not fall.
  Event text = key;
  text.kind = Kind::Text;
  // Text is carried as hex digits, which keeps a space or newline from splitting the line.
  text.text = "h\xC3\xA9 \n";  // a space and a newline are carried too
  Event moved = key;
  moved.pump = 9;
  moved.kind = Kind::Moved;
  moved.window = 0x20001;
  moved.a = -5;
  moved.b = 7;
  Event display = moved;
  display.kind = Kind::Display;
  Event wheel = display;
  wheel.kind = Kind::Wheel;
  // The lowest value a signed 16-bit word holds; its counterpart 32768 is among the refused cases
  // below.
  wheel.a = -32768;
  // The seed is the largest 64-bit number and the second clock time the largest 32-bit one, so a
  // narrower type anywhere on the way would show. The desktop line stands before the events, as it
  // must, while a clock line may stand between them. The end line counts 10 looks because the last
  // event is in look 9.
  const std::string written = HeaderLines(18446744073709551615ull) + ClockLine({0, 5}) +
                              DesktopLine({1280, 1024, 24, 75}) + EventLine(key) +
                              EventLine(text) + ClockLine({7, 4294967295u}) + EventLine(moved) +
                              EventLine(display) + EventLine(wheel) + EndLine(10, 8);
  Recording r;
  int line = 0;
  std::string error;
  ASSERT_TRUE(Parse(written, &r, &line, &error)) << line << ": " << error;
  EXPECT_EQ(r.seed, 18446744073709551615ull);
  EXPECT_EQ(r.desktop.width, 1280);
  EXPECT_EQ(r.desktop.bitsPerPixel, 24);
  EXPECT_EQ(r.desktop.refreshRate, 75);
  ASSERT_EQ(r.clock.size(), 2u);
  EXPECT_EQ(r.clock[1].call, 7u);
  EXPECT_EQ(r.clock[1].ms, 4294967295u);
  // Fatal, because the lines below index into the events.
  ASSERT_EQ(r.events.size(), 5u);
  EXPECT_EQ(r.events[0].a, 65);
  EXPECT_EQ(r.events[1].text, text.text);
  EXPECT_EQ(r.events[2].window, 0x20001u);
  EXPECT_EQ(r.events[2].a, -5);
  EXPECT_EQ(r.events[3].kind, Kind::Display);
  EXPECT_EQ(r.events[4].kind, Kind::Wheel);
  EXPECT_EQ(r.events[4].a, -32768);
  EXPECT_EQ(r.pumps, 10u);
  EXPECT_EQ(r.calls, 8u);
}

// Made from timed inputs: no clock lines, every look number 0, the times rising on their own.
TEST(RecordingFormatTest, ARecordingWithoutClockLinesReadsWithItsEventsTimes) {
  Recording r;
  int line = 0;
  std::string error;
  ASSERT_TRUE(Parse(Recorded("0 1106 key 27 1\n0 1106 key 27 0\n0 1211 close 10001\nend 14844 0\n"), &r, &line,
                    &error))
      << line << ": " << error;
  EXPECT_TRUE(r.clock.empty());
  ASSERT_EQ(r.events.size(), 3u);
  EXPECT_EQ(r.events[0].pump, 0u);
  EXPECT_EQ(r.events[2].tick, 1211u);
  // Window numbers are written in hex: "close 10001" means 0x10001.
  EXPECT_EQ(r.events[2].window, 0x10001u);
  EXPECT_EQ(r.pumps, 14844u);
  EXPECT_EQ(r.calls, 0u);
}

TEST(RecordingFormatTest, ADamagedRecordingNamesTheLineAtFault) {
  const std::string end = "end 9 9\n";
  const struct {
    const char* what;
    std::string text;
    // Counted from 1. When the end line is lost, the fault lies on the line after the last: two
    // header lines and two body lines give 5. A line cut in the middle is itself at fault, giving
    // 4.
    int line;
  } cases[] = {
      {"empty", "", 1},
      {"another file", "PNG\n", 1},
      {"a later version", "vantor-recording 2\nseed 1\n" + end, 1},
      {"no seed", "vantor-recording 1\nclock 0 1\n" + end, 2},
      {"cut short before the end line", Recorded("clock 0 1\n1 5 key 65 1\n"), 5},
      {"cut short inside a line", Recorded("clock 0 1\n1 5 key 6"), 4},
      {"a bad line", Recorded("clock 0 1\nwhat is this\n" + end), 4},
      {"no such event", Recorded("1 5 jump 1 2\n" + end), 3},
      {"a key out of range", Recorded("1 5 key 256 1\n" + end), 3},
      {"a key neither down nor up", Recorded("1 5 key 65 2\n" + end), 3},
      {"a field too many", Recorded("1 5 move 1 2 3\n" + end), 3},
      {"a negative look", Recorded("-1 5 display\n" + end), 3},
      {"events out of order", Recorded("4 5 display\n3 5 display\n" + end), 4},
      {"clock calls out of order", Recorded("clock 5 1\nclock 5 2\n" + end), 4},
      {"text that is not hex", Recorded("1 5 text 4g\n" + end), 3},
      {"a wheel that did not turn", Recorded("1 5 wheel 0\n" + end), 3},
      {"a wheel beyond a message's word", Recorded("1 5 wheel 32768\n" + end), 3},
      {"an end before the events", Recorded("8 5 display\nend 8 9\n"), 4},
      {"more after the end", Recorded(end + "1 5 display\n"), 4},
      {"an empty line", Recorded("\n" + end), 3},
      {"two desktops", Recorded("desktop 640 480 32 60\ndesktop 800 600 32 60\n" + end), 4},
      {"a desktop after an event", Recorded("1 5 display\ndesktop 640 480 32 60\n" + end), 4},
      {"a desktop of no size", Recorded("desktop 0 480 32 60\n" + end), 3},
  };
  for (const auto& c : cases) {
    Recording r;
    int line = 0;
    std::string error;
    EXPECT_FALSE(Parse(c.text, &r, &line, &error)) << c.what;
    // The number matters as much as the refusal: in "an end before the events", look 8 needs at
    // least 9 looks, so the end line, 4, is blamed and not the event.
    EXPECT_EQ(line, c.line) << c.what << ": " << error;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace
