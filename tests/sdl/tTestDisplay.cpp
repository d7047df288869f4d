#include "tests/sdl/tTestDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kStartTimeoutMs = 20000;

// Starts an Xvfb server of the size; its process goes to pid (-1 when none) and its display
// name (":N") is returned, empty when it didn't start.
std::string StartServer(int width, int height, pid_t& pid);
void StopServer(pid_t& pid);

class tXvfb {
 public:
  ~tXvfb() { StopServer(m_Pid); }

  bool Start() {
    if (m_Pid > 0) {
      return true;
    }
    std::string display = StartServer(tTestDisplay::kWidth, tTestDisplay::kHeight, m_Pid);
    if (display.empty()) {
      return false;
    }
    ::setenv("DISPLAY", display.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    return true;
  }

 private:
  pid_t m_Pid = -1;
};

void StopServer(pid_t& pid) {
  if (pid > 0) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
  }
  pid = -1;
}

// Xvfb picks a free display itself and writes its number to the pipe once it listens. It
// stays up between the tests' connections: a server resetting as the last client goes
// refuses the next one for a moment.
[[noreturn]] void RunServer(int writeFd, int width, int height) {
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

std::string ReadDisplayNumber(int readFd) {
  std::string number;
  pollfd wait{readFd, POLLIN, 0};
  char c = 0;
  while (::poll(&wait, 1, kStartTimeoutMs) > 0 && ::read(readFd, &c, 1) == 1 && c != '\n') {
    number += c;
  }
  return c == '\n' ? number : std::string();
}

std::string StartServer(int width, int height, pid_t& pid) {
  int fds[2];
  if (::pipe(fds) != 0) {
    return {};
  }
  pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    RunServer(fds[1], width, height);
  }
  ::close(fds[1]);
  std::string display = pid > 0 ? ReadDisplayNumber(fds[0]) : std::string();
  ::close(fds[0]);
  if (display.empty()) {
    StopServer(pid);
    return {};
  }
  return ":" + display;
}

tXvfb g_Xvfb;

}  // namespace

bool tTestDisplay::Start() {
  return g_Xvfb.Start();
}

tTestDisplay::tServer::tServer(int width, int height) : m_Name(StartServer(width, height, m_Pid)) {}

tTestDisplay::tServer::~tServer() {
  StopServer(m_Pid);
}
