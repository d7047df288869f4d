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

class tXvfb {
 public:
  ~tXvfb() { Stop(); }

  bool Start() {
    if (m_Pid > 0) {
      return true;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
      return false;
    }
    m_Pid = ::fork();
    if (m_Pid == 0) {
      ::close(fds[0]);
      RunServer(fds[1]);
    }
    ::close(fds[1]);
    std::string display = m_Pid > 0 ? ReadDisplayNumber(fds[0]) : std::string();
    ::close(fds[0]);
    if (display.empty()) {
      Stop();
      return false;
    }
    display = ":" + display;
    ::setenv("DISPLAY", display.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    return true;
  }

 private:
  void Stop() {
    if (m_Pid > 0) {
      ::kill(m_Pid, SIGTERM);
      ::waitpid(m_Pid, nullptr, 0);
    }
    m_Pid = -1;
  }

  // Xvfb picks a free display itself and writes its number to the pipe once it listens. It
  // stays up between the tests' connections: a server resetting as the last client goes
  // refuses the next one for a moment.
  [[noreturn]] static void RunServer(int writeFd) {
    int devNull = ::open("/dev/null", O_WRONLY);
    if (devNull >= 0) {
      ::dup2(devNull, STDOUT_FILENO);
      ::dup2(devNull, STDERR_FILENO);
    }
    std::string fd = std::to_string(writeFd);
    std::string screen =
        std::to_string(tTestDisplay::kWidth) + "x" + std::to_string(tTestDisplay::kHeight) + "x24";
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
             "tcp", "-noreset", static_cast<char*>(nullptr));
    ::_exit(127);
  }

  static std::string ReadDisplayNumber(int readFd) {
    std::string number;
    pollfd wait{readFd, POLLIN, 0};
    char c = 0;
    while (::poll(&wait, 1, kStartTimeoutMs) > 0 && ::read(readFd, &c, 1) == 1 && c != '\n') {
      number += c;
    }
    return c == '\n' ? number : std::string();
  }

  pid_t m_Pid = -1;
};

tXvfb g_Xvfb;

}  // namespace

bool tTestDisplay::Start() {
  return g_Xvfb.Start();
}
