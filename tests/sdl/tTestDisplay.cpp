/*
 * Runs one Xvfb for the test program through a namespace-scope object that stops it at exit, and
 * points SDL's environment at it; each tServer owns a separate server.
 */
#include "tests/sdl/tTestDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/XvfbServer.h"

namespace {

class tXvfb {
 public:
  ~tXvfb() { StopXvfb(m_Pid); }

  bool Start() {
    if (m_Pid > 0) {
      return true;
    }
    std::string display = StartXvfb(tTestDisplay::kWidth, tTestDisplay::kHeight, m_Pid);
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

tXvfb g_Xvfb;

}  // namespace

bool tTestDisplay::Start() {
  return g_Xvfb.Start();
}

// m_Pid is declared before m_Name, so it already holds -1 when StartXvfb writes the pid through
// it.
tTestDisplay::tServer::tServer(int width, int height) : m_Name(StartXvfb(width, height, m_Pid)) {}

tTestDisplay::tServer::~tServer() {
  StopXvfb(m_Pid);
}
