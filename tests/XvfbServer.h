#pragma once

// A private Xvfb server for the tests that show real windows. Xvfb picks a free display number
// itself and writes it to a pipe once it listens, so that tests side by side never race for one.
// It stays up between the tests' connections (a server resetting as the last client goes refuses
// the next one for a moment), and a test that is killed takes its display with it.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace xvfb_detail {

inline constexpr int kStartTimeoutMs = 20000;

[[noreturn]] inline void RunServer(int writeFd, int width, int height) {
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  int devNull = ::open("/dev/null", O_WRONLY);
  if (devNull >= 0) {
    ::dup2(devNull, STDOUT_FILENO);
    ::dup2(devNull, STDERR_FILENO);
  }
  std::string fd = std::to_string(writeFd);
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
  ::_exit(127);
}

inline std::string ReadDisplayNumber(int readFd) {
  std::string number;
  pollfd wait{readFd, POLLIN, 0};
  char c = 0;
  while (::poll(&wait, 1, kStartTimeoutMs) > 0 && ::read(readFd, &c, 1) == 1 && c != '\n') {
    number += c;
  }
  return c == '\n' ? number : std::string();
}

}  // namespace xvfb_detail

// Ends the server, if there is one, and waits for it.
inline void StopXvfb(pid_t& pid) {
  if (pid > 0) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
  }
  pid = -1;
}

// Starts a server of the size at 24 bits; its process goes to pid (-1 when none) and its display
// name (":N") is returned, empty when it didn't start.
inline std::string StartXvfb(int width, int height, pid_t& pid) {
  pid = -1;
  int fds[2];
  if (::pipe(fds) != 0) {
    return {};
  }
  pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    xvfb_detail::RunServer(fds[1], width, height);
  }
  ::close(fds[1]);
  std::string number = pid > 0 ? xvfb_detail::ReadDisplayNumber(fds[0]) : std::string();
  ::close(fds[0]);
  if (number.empty()) {
    StopXvfb(pid);
    return {};
  }
  return ":" + number;
}
