/*
 * Starts a child through posix_spawnp and follows it with waitpid until it ends or a patience runs
 * out. Collect is the one place the child is reaped; once m_Exit has a value the pid is gone and
 * is never waited on again. Running, WaitForExit and the destructor all go through Collect, and
 * WaitUntil does the polling at a fixed interval for both the processes and the tests.
 */
#include "tests/e2e/tE2eProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);
constexpr auto kToolPatience = std::chrono::seconds(15);
constexpr auto kEndPatience = std::chrono::seconds(3);

}  // namespace

tE2eProcess::tE2eProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& outputPath) {
  std::vector<std::string> words = {program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into words, which must outlive the spawn call.
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  std::string output = outputPath.empty() ? "/dev/null" : outputPath;
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0600);
  // Standard output is opened first and standard error then made a copy of it, so both share one
  // offset and one file; the reverse order would copy the test's own output.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  // On failure m_Pid stays -1, so Started and Running are false and the destructor does nothing.
  if (posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    m_Pid = pid;
  }
  posix_spawn_file_actions_destroy(&actions);
}

tE2eProcess::~tE2eProcess() {
  if (!Running()) {
    return;
  }
  ::kill(m_Pid, SIGTERM);
  // SIGTERM first, with three seconds to exit; a child still there is killed and reaped with a
  // blocking wait.
  if (!WaitForExit(kEndPatience)) {
    ::kill(m_Pid, SIGKILL);
    Collect(0);
  }
}

void tE2eProcess::Collect(int options) {
  if (m_Pid <= 0 || m_Exit) {
    return;
  }
  int status = 0;
  if (::waitpid(m_Pid, &status, options) == m_Pid) {
    // A death by signal is recorded as -1, so m_Exit has a value either way once the child is
    // reaped.
    m_Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
}

bool tE2eProcess::Running() {
  Collect(WNOHANG);
  return m_Pid > 0 && !m_Exit;
}

std::optional<int> tE2eProcess::WaitForExit(std::chrono::milliseconds patience) {
  WaitUntil([this] { return !Running(); }, patience);
  return m_Exit;
}

int RunToEnd(const std::string& program, const std::vector<std::string>& arguments,
             const std::string& outputPath) {
  tE2eProcess process(program, arguments, outputPath);
  // A child still running after fifteen seconds gives none, hence -1, and is ended by the
  // destructor.
  return process.WaitForExit(kToolPatience).value_or(-1);
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience) {
  auto deadline = std::chrono::steady_clock::now() + patience;
  // The condition is asked before the clock, so it is always asked at least once, even with zero
  // patience.
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}
