// The first game for real: its own process on the SDL driver, in a window on the X display. What
// the X server shows must be the game's picture, and a click and a key the X server delivers must
// reach the game's hooks, all the way through the SDL driver and the kernel's window.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "test_support.h"
#include "vantor/win32.h"
#include "x_server.h"

extern char** environ;

namespace {

using std::chrono::milliseconds;

// The game's colours as the X server shows them (0xRRGGBB).
constexpr std::uint32_t kOrange = 0xFF8000;  // the square's first colour
constexpr std::uint32_t kGround = 0x102040;
// Clear of the other window tests' windows, which may be open at the same time.
constexpr DWORD kWindowX = 620;
constexpr DWORD kWindowY = 480;

bool Near(std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d < -8 || d > 8) return false;
  }
  return true;
}

bool PollUntil(const std::function<bool()>& done, milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return true;
}

// Clicks at (x, y) until done, up to ten times a second apart. A click the game takes within 100 ms
// of its first mouse message is no click, and under load the game may take the pointer's move late,
// so that the first click can come too soon for it.
bool ClickUntil(vt::test::XServer& x, int px, int py, const std::function<bool()>& done) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    x.Click(px, py);
    if (PollUntil(done, milliseconds(1000))) return true;
  }
  return false;
}

// The game as a child process, killed if the test leaves before it has ended (a game that a key
// did not end runs until then).
class GameProcess {
 public:
  GameProcess(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    std::vector<std::string> environment = env;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      const std::string name = entry.substr(0, entry.find('=') + 1);
      bool replaced = false;
      for (const std::string& own : env) replaced = replaced || own.compare(0, name.size(), name) == 0;
      if (!replaced) environment.push_back(entry);
    }
    std::vector<char*> argv{const_cast<char*>(VT_FIRST_GAME)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, VT_FIRST_GAME, nullptr, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  }
  ~GameProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Started() const { return pid_ > 0; }

  // The exit code once the game has ended by itself; -1 when it did not end in time or crashed.
  int WaitForExit(milliseconds limit) {
    int status = 0;
    const bool ended = PollUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, limit);
    if (!ended) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
};

// Where the kernel puts the game's window: the position it saved there last time.
void PlaceWindow(const std::filesystem::path& registry) {
  setenv("VANTOR_REGISTRY_DIR", registry.c_str(), 1);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\First Game", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  for (auto [name, value] : {std::pair{"VantorX", kWindowX}, std::pair{"VantorY", kWindowY}}) {
    EXPECT_EQ(RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value),
              ERROR_SUCCESS);
  }
  RegCloseKey(key);
}

TEST(FirstGameWindowTest, ShowsTheGameFollowsAClickAndEndsOnQ) {
  VT_REQUIRE_DISPLAY();
  vt::test::XServer x;
  ASSERT_TRUE(x.Connected());
  const std::filesystem::path registry = vt::test::ScratchDir() / "registry";
  ASSERT_NO_FATAL_FAILURE(PlaceWindow(registry));

  GameProcess game({}, {"VANTOR_DRIVER=sdl", "VANTOR_REGISTRY_DIR=" + registry.string()});
  ASSERT_TRUE(game.Started());

  int left = 0;
  int top = 0;
  ASSERT_TRUE(PollUntil([&] { return x.FindWindow("First Game", left, top); }, milliseconds(10000)))
      << "no window called First Game appeared";
  const auto screen = [&](int cx, int cy) { return x.Pixel(left + cx, top + cy); };

  // The square starts in the middle of the 640x480 picture, on the blue ground.
  ASSERT_TRUE(PollUntil([&] { return Near(screen(320, 240), kOrange); }, milliseconds(5000)))
      << std::hex << "centre shows " << screen(320, 240);
  EXPECT_TRUE(Near(screen(100, 400), kGround)) << std::hex << screen(100, 400);

  // Clicks closer than 100 ms to the game's first mouse message are not clicks.
  x.MovePointer(left + 10, top + 10);
  std::this_thread::sleep_for(milliseconds(150));
  EXPECT_TRUE(ClickUntil(x, left + 500, top + 120, [&] { return Near(screen(500, 120), kOrange); }))
      << std::hex << "the click point shows " << screen(500, 120);
  EXPECT_TRUE(Near(screen(320, 240), kGround)) << "the square is still in the middle";

  // 'q' ends the game through VANTOR::Stop, well before its frames run out.
  const auto start = std::chrono::steady_clock::now();
  x.PressKey("q");
  EXPECT_EQ(game.WaitForExit(milliseconds(30000)), 0) << "the game did not end cleanly";
  EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(5000)) << "'q' did not end the game";
}

std::string Contents(const std::filesystem::path& file) {
  std::string text;
  if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

// Played for real in the window with recording on, then replayed on the headless desktop from the
// same settings: the replay presents the very frames the window showed, to the last.
TEST(FirstGameWindowTest, ARecordingFromTheWindowReplaysHeadlessToTheSameFrames) {
  VT_REQUIRE_DISPLAY();
  vt::test::XServer x;
  ASSERT_TRUE(x.Connected());
  const std::filesystem::path dir = vt::test::ScratchDir();
  const std::filesystem::path recording = dir / "window.recording";
  ASSERT_NO_FATAL_FAILURE(PlaceWindow(dir / "played"));
  ASSERT_NO_FATAL_FAILURE(PlaceWindow(dir / "replayed"));  // the same settings to start from
  {
    GameProcess game({},
                     {"VANTOR_DRIVER=sdl", "VANTOR_REGISTRY_DIR=" + (dir / "played").string(),
                      "VANTOR_RECORD=" + recording.string(), "VANTOR_FRAME_HASHES=" + (dir / "played.hashes").string()});
    ASSERT_TRUE(game.Started());
    int left = 0;
    int top = 0;
    ASSERT_TRUE(PollUntil([&] { return x.FindWindow("First Game", left, top); }, milliseconds(10000)));
    ASSERT_TRUE(PollUntil([&] { return Near(x.Pixel(left + 320, top + 240), kOrange); }, milliseconds(5000)));
    x.PressKey("Right");
    x.PressKey("Down");
    x.PressKey("c");  // the next colour
    x.MovePointer(left + 10, top + 10);
    std::this_thread::sleep_for(milliseconds(150));
    ASSERT_TRUE(
        ClickUntil(x, left + 200, top + 300, [&] { return !Near(x.Pixel(left + 200, top + 300), kGround); }));
    x.PressKey("q");
    ASSERT_EQ(game.WaitForExit(milliseconds(30000)), 0);
  }
  GameProcess replay({},
                     {"VANTOR_DRIVER=headless", "VANTOR_REGISTRY_DIR=" + (dir / "replayed").string(),
                      "VANTOR_REPLAY=" + recording.string(), "VANTOR_FRAME_HASHES=" + (dir / "replayed.hashes").string(),
                      "DISPLAY="});
  ASSERT_TRUE(replay.Started());
  ASSERT_EQ(replay.WaitForExit(milliseconds(30000)), 0);
  const std::string played = Contents(dir / "played.hashes");
  EXPECT_GT(played.size(), 0u);
  EXPECT_EQ(Contents(dir / "replayed.hashes"), played) << "see " << dir;
}

// Alt-Enter with real X key events, the releases reaching the window being replaced or the new
// one: one switch per press, and afterwards the arrows move the square and Escape ends the game.
TEST(FirstGameWindowTest, AltEnterSwitchesOncePerPressAndTheKeysStillWork) {
  VT_REQUIRE_DISPLAY();
  vt::test::XServer x;
  ASSERT_TRUE(x.Connected());
  const std::filesystem::path registry = vt::test::ScratchDir() / "registry";
  ASSERT_NO_FATAL_FAILURE(PlaceWindow(registry));
  GameProcess game({}, {"VANTOR_DRIVER=sdl", "VANTOR_REGISTRY_DIR=" + registry.string()});
  ASSERT_TRUE(game.Started());
  int left = 0;
  int top = 0;
  ASSERT_TRUE(PollUntil([&] { return x.FindWindow("First Game", left, top); }, milliseconds(10000)));
  ASSERT_TRUE(PollUntil([&] { return Near(x.Pixel(left + 320, top + 240), kOrange); }, milliseconds(5000)));

  // The window sits away from the screen's corner (PlaceWindow); full screen starts there.
  const auto fullScreen = [&] {
    int x0 = -1;
    int y0 = -1;
    return x.FindWindow("First Game", x0, y0) && x0 == 0 && y0 == 0;
  };
  const auto settled = [&](bool wantFull) {
    return PollUntil([&] { return fullScreen() == wantFull; }, milliseconds(5000));
  };

  // Alt held, Return pressed and held while the window is replaced, both released afterwards.
  x.Key("Alt_L", true);
  x.Key("Return", true);
  ASSERT_TRUE(settled(true)) << "Alt-Enter did not switch to full screen";
  std::this_thread::sleep_for(milliseconds(1500));  // held past the key repeat delay
  x.Key("Return", false);
  x.Key("Alt_L", false);
  std::this_thread::sleep_for(milliseconds(500));
  EXPECT_TRUE(fullScreen()) << "the game switched again by itself";

  // Pressed and released at once: back to the window.
  x.Key("Alt_L", true);
  x.PressKey("Return");
  x.Key("Alt_L", false);
  ASSERT_TRUE(settled(false)) << "the second Alt-Enter did not switch back";
  ASSERT_TRUE(PollUntil(
      [&] { return x.FindWindow("First Game", left, top) && Near(x.Pixel(left + 320, top + 240), kOrange); },
      milliseconds(5000)));
  std::this_thread::sleep_for(milliseconds(500));
  EXPECT_FALSE(fullScreen()) << "the game switched again by itself";

  // The keyboard is the game's: an arrow moves the square 16 pixels, Escape ends the game.
  x.PressKey("Right");
  EXPECT_TRUE(PollUntil([&] { return Near(x.Pixel(left + 350, top + 240), kOrange); }, milliseconds(3000)))
      << "the arrow did not move the square";
  x.PressKey("Escape");
  EXPECT_EQ(game.WaitForExit(milliseconds(10000)), 0) << "Escape did not end the game";
}

}  // namespace
