// What recording a run costs: sprite catch (beside this program) replaying its recorded session
// with and without VANTOR_RECORD, alternately, each run a process of its own; the median over
// rounds of the recorded run's time against the plain one's.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "harness.h"

// Times a whole child process from spawn to exit, under a copy of this program's environment with
// a few variables added. Each round in main makes a plain run and then a recorded one, and keeps
// their ratio, so that slow drift of the machine touches both halves of a pair alike. A failed run
// ends the bench with status 2 before anything is reported.
extern char** environ;

namespace {

constexpr int kRounds = 7;

// Seconds the run took; negative when it failed.
double Run(const std::string& program, const std::filesystem::path& scratch, bool record) {
  // The strings own the text and envp only points into them, so env must be complete before the
  // pointers are taken: a later append could move the strings.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.emplace_back(std::string("VANTOR_REPLAY=") + VT_SPRITE_CATCH_RECORDING);
  env.emplace_back("VANTOR_REGISTRY_DIR=" + (scratch / "registry").string());
  if (record) env.emplace_back("VANTOR_RECORD=" + (scratch / "run.recording").string());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args{program};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // The clock starts once the environment is built, so the time covers process start, replay and
  // exit.
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&quiet);
  // posix_spawn returns an error number; when it is not zero there is no child to wait for.
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A child ended by a signal or with a nonzero status gives -1, so a run cut short is not taken
  // for a fast one.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

}  // namespace

int main(int, char** argv) {
  const std::filesystem::path bin = std::filesystem::absolute(argv[0]).parent_path();
  const std::string program = (bin / "vantor_sprite_catch").string();
  const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "vantor_bench_record";
  std::filesystem::create_directories(scratch);
  std::printf("sprite catch, 660 frames replayed, with and without VANTOR_RECORD, %d rounds\n", kRounds);
  std::vector<double> ratios, plain;
  for (int r = 0; r < kRounds; ++r) {
    const double without = Run(program, scratch, false);
    const double with = Run(program, scratch, true);
    if (without <= 0 || with <= 0) {
      std::fprintf(stderr, "vantor_bench_record: %s did not run (is it built?)\n", program.c_str());
      return 2;
    }
    // A plain run of 2.00 s and a recorded one of 2.08 s give 1.04, under the 1.05 limit below.
    ratios.push_back(with / without);
    plain.push_back(without);
  }
  // With 7 rounds, index 3 is the single middle value.
  std::nth_element(ratios.begin(), ratios.begin() + kRounds / 2, ratios.end());
  std::nth_element(plain.begin(), plain.begin() + kRounds / 2, plain.end());
  std::printf("  (a run without recording: %.3f s; the recording: %ju bytes)\n", plain[kRounds / 2],
              static_cast<std::uintmax_t>(std::filesystem::file_size(scratch / "run.recording")));
  bench::lastMicroseconds = plain[kRounds / 2] * 1e6;
  bench::Targets targets(bench::Layout{28, 8, 3, 34, 0});
  targets.Report("record-overhead-sprite-catch", ratios[kRounds / 2], "the same run without recording",
                 bench::Goal::CostBelow, 1.05);
  std::filesystem::remove_all(scratch);
  return targets.Summary();
}
