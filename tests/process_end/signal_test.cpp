// A game ended by SIGTERM or SIGINT (a service manager, Ctrl-C at the terminal) ends as if its
// window had closed: the quit message, the normal shut-down, its settings written, the desktop's
// mode given back, and exit code 128 + the signal's number. On both desktops.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "vantor/mvreg.h"

extern char** environ;

namespace {

struct Ended {
  int exitCode = -1;  // -1: killed or not started
  std::string output;
};

// Starts the game, waits for it to say it runs, sends the signal and reads it to its end.
Ended EndBySignal(const std::vector<std::string>& env, int number) {
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> environment = env;
  for (char** e = environ; *e; ++e) environment.push_back(*e);  // the first of a name wins
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(VT_ENDING_GAME), nullptr};
  pid_t pid = -1;
  const bool started = posix_spawn(&pid, VT_ENDING_GAME, &actions, nullptr, argv, envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  Ended run;
  if (!started) {
    close(out[0]);
    return run;
  }
  alarm(60);  // a game that never ends takes the test down with it instead of hanging the run
  char buffer[256];
  bool signalled = false;
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    run.output.append(buffer, static_cast<std::size_t>(n));
    if (!signalled && run.output.find("running at ") != std::string::npos) {
      kill(pid, number);
      signalled = true;
    }
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  alarm(0);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

struct SignalCase {
  const char* name;
  const char* driver;
  int number;
};

class SignalTest : public vt::test::HeadlessTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalTest, EndsTheGameInOrder) {
  const SignalCase& c = GetParam();
  const Ended run = EndBySignal({std::string("VANTOR_DRIVER=") + c.driver, "SDL_VIDEODRIVER=dummy",
                               "SDL_AUDIODRIVER=dummy", "VANTOR_REGISTRY_DIR=" + registryDir.string()},
                              c.number);
  EXPECT_EQ(run.exitCode, 128 + c.number) << run.output;
  ASSERT_NE(run.output.find("running at 640x480x16\n"), std::string::npos) << run.output;
  // The game took the screen over and gave it back.
  const auto at = run.output.find("desktop ");
  ASSERT_NE(at, std::string::npos) << run.output;
  const std::string modes = run.output.substr(at + 8, run.output.find('\n', at) - at - 8);
  const auto comma = modes.find(", was ");
  ASSERT_NE(comma, std::string::npos) << modes;
  EXPECT_EQ(modes.substr(0, comma), modes.substr(comma + 6)) << modes;
  unsigned long ended = 0;
  EXPECT_TRUE(MvConstReg(HKEY_CURRENT_USER, "Software\\Ending Game").Get("Ended", ended));
  EXPECT_EQ(ended, 1ul);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest,
                         ::testing::Values(SignalCase{"HeadlessTerm", "headless", SIGTERM},
                                           SignalCase{"HeadlessInt", "headless", SIGINT},
                                           SignalCase{"SdlTerm", "sdl", SIGTERM},
                                           SignalCase{"SdlInt", "sdl", SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
