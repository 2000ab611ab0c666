// What a frame of the demo costs: its recorded game (beside this program) replayed headless, each
// run a process of its own, against memcpy of one 640 x 480 x 32 frame. A frame's cost is the
// difference between the whole session and the session that ends on the title screen, divided by
// the difference in frames, so that starting and ending the program do not count; the median over
// rounds.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"

extern char** environ;

namespace {

constexpr int kRounds = 7;
constexpr std::size_t kFrameBytes = 640 * 480 * 4;

struct Run {
  double seconds = -1;  // negative: the run failed
  long frames = 0;
};

// One replay of the session; its frame count from the line the demo ends with.
Run Replay(const std::string& program, const std::filesystem::path& scratch, const std::string& session) {
  std::filesystem::remove_all(scratch / "registry");  // the same high score on the title every time
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.emplace_back("VANTOR_DRIVER=headless");
  env.emplace_back("VANTOR_REGISTRY_DIR=" + (scratch / "registry").string());
  env.emplace_back("VANTOR_REPLAY=" + session);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string said = (scratch / "said.txt").string();
  std::vector<std::string> args{program};
  std::vector<char*> argv{args[0].data(), nullptr};
  posix_spawn_file_actions_t output;
  posix_spawn_file_actions_init(&output);
  posix_spawn_file_actions_addopen(&output, STDOUT_FILENO, said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &output, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&output);
  if (spawned != 0) return {};
  int status = 0;
  waitpid(pid, &status, 0);
  Run run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  std::ifstream in(said);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  const std::size_t at = all.find("stopped after ");
  if (at == std::string::npos) return {};
  run.frames = std::atol(all.c_str() + at + std::strlen("stopped after "));
  return run;
}

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int, char** argv) {
  const std::filesystem::path bin = std::filesystem::absolute(argv[0]).parent_path();
  const std::string program = (bin / "vantor_demo").string();
  const std::filesystem::path sessions = std::filesystem::path(VANTOR_SOURCE_DIR) / "tests" / "e2e" / "recordings";
  const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "vantor_bench_demo";
  std::filesystem::create_directories(scratch);

  // The yardstick: memcpy of one frame, timed in batches like every other bench.
  std::vector<unsigned char> from(kFrameBytes, 0x5A), to(kFrameBytes);
  auto copy = [&] {
    std::memcpy(to.data(), from.data(), kFrameBytes);
    asm volatile("" : : "r"(to.data()) : "memory");
  };
  const long copies = bench::Calls(copy);

  std::vector<double> perFrame, copyTimes;
  long frames = 0;
  for (int r = 0; r < kRounds; ++r) {
    const Run whole = Replay(program, scratch, (sessions / "demo_play.recording").string());
    const Run title = Replay(program, scratch, (sessions / "demo_quit.recording").string());
    if (whole.seconds < 0 || title.seconds < 0 || whole.frames <= title.frames) {
      std::fprintf(stderr, "vantor_bench_demo: %s did not replay its sessions (is it built?)\n", program.c_str());
      return 2;
    }
    frames = whole.frames - title.frames;
    perFrame.push_back((whole.seconds - title.seconds) / static_cast<double>(frames));
    copyTimes.push_back(bench::Seconds(copy, copies) / static_cast<double>(copies));
  }
  const double frame = Median(perFrame);
  const double memcpyFrame = Median(copyTimes);
  std::printf("the demo's recorded game, %ld frames beyond the title's, headless, %d rounds\n", frames, kRounds);
  std::printf("  (a frame: %.1f us, %.0f frames a second; memcpy of a 640x480x32 frame: %.1f us)\n", frame * 1e6,
              1 / frame, memcpyFrame * 1e6);
  bench::lastMicroseconds = frame * 1e6;
  bench::Targets targets(bench::Layout{20, 8, 2, 34, 1});
  targets.Report("demo-frame", frame / memcpyFrame, "memcpy of a 640x480x32 frame", bench::Goal::CostAtMost, 2.0);
  std::filesystem::remove_all(scratch);
  return targets.Summary();
}
