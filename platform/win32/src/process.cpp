// Processes started without a shell, and waiting for them.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <map>
#include <thread>
#include <vector>

#include "system_internal.h"
#include "vantor/platform.h"

extern char** environ;

namespace {

struct Child {
  pid_t pid = 0;
  bool ended = false;
};

struct State {
  std::map<std::uintptr_t, Child> children;
  std::vector<pid_t> orphans;  // closed while still running; reaped when they end
};

State& state() {
  static State instance;
  return instance;
}

bool IsRunnableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The file the program name stands for, as the search of execvp would find it; empty when there
// is none. Checked before spawning, because a spawn of a missing program may still succeed and
// leave a child that fails at once.
std::string Locate(const std::string& program) {
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos) return IsRunnableFile(program) ? program : std::string();
  const char* pathVariable = std::getenv("PATH");
  const std::string path = pathVariable ? pathVariable : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t stop = std::min(path.find(':', start), path.size());
    const std::string folder = stop > start ? path.substr(start, stop - start) : ".";
    const std::string candidate = folder + "/" + program;
    if (IsRunnableFile(candidate)) return candidate;
    start = stop + 1;
  }
  return {};
}

// True once the process has ended (and is reaped).
bool Ended(pid_t pid) {
  int status = 0;
  for (;;) {
    const pid_t result = ::waitpid(pid, &status, WNOHANG);
    if (result == pid) return true;
    if (result == 0) return false;
    if (errno == EINTR) continue;
    return true;  // ECHILD: someone else reaped it; it is gone either way
  }
}

void WaitUntilEnded(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

void ReapOrphans() {
  std::erase_if(state().orphans, Ended);
}

Child* Find(HANDLE handle) {
  auto& children = state().children;
  const auto found = children.find(reinterpret_cast<std::uintptr_t>(handle));
  return found == children.end() ? nullptr : &found->second;
}

}  // namespace

namespace vt {

HANDLE StartProcess(const std::string& program, const std::string& argument) {
  ReapOrphans();
  const std::string file = Locate(NativePath(program));
  if (file.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  std::string name = program;
  std::string arg = argument;
  char* argv[] = {name.data(), arg.data(), nullptr};
  pid_t pid = 0;
  const int error = ::posix_spawn(&pid, file.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    SetLastError(system::ErrorFromErrno(error, file));
    return nullptr;
  }
  const std::uintptr_t value = system::NewHandleValue(system::HandleKind::Process);
  state().children.emplace(value, Child{pid, false});
  return reinterpret_cast<HANDLE>(value);
}

}  // namespace vt

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  ReapOrphans();
  Child* child = Find(handle);
  if (child == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  if (!child->ended && milliseconds == INFINITE) {
    WaitUntilEnded(child->pid);
    child->ended = true;
  }
  // A bounded wait polls in real time: the process runs on the real clock, not the program's.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!child->ended) {
    child->ended = Ended(child->pid);
    if (child->ended || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return child->ended ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL CloseHandle(HANDLE handle) {
  ReapOrphans();
  Child* child = Find(handle);
  if (child == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A running process goes on; it is reaped later so that it leaves no zombie behind.
  if (!child->ended && !Ended(child->pid)) state().orphans.push_back(child->pid);
  state().children.erase(reinterpret_cast<std::uintptr_t>(handle));
  return TRUE;
}
