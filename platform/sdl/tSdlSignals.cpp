#include "platform/sdl/tSdlSignals.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "platform/Debug.h"

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kSignalExitBase = 128;
// How often a message box that a signal should close is looked for again.
constexpr auto kBoxPollInterval = std::chrono::milliseconds(20);

// What the handler may touch: a number and a pipe's end.
volatile std::sig_atomic_t s_Received = 0;
int s_WakeWrite = -1;
int s_WakeRead = -1;
std::atomic<int> s_BoxesOpen{0};

void OnSignal(int number) {
  int saved = errno;
  if (s_Received == 0) {
    s_Received = number;
  }
  char byte = 1;
  ssize_t ignored = ::write(s_WakeWrite, &byte, 1);
  (void)ignored;
  errno = saved;
}

std::string ExeOf(const std::string& process) {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/" + process + "/exe", error);
  return error ? std::string() : exe.string();
}

// The parent of a process by its /proc stat line; -1 when it can't be read.
pid_t ParentOf(const std::string& process) {
  FILE* file = std::fopen(("/proc/" + process + "/stat").c_str(), "r");
  if (file == nullptr) {
    return -1;
  }
  char line[512] = {};
  size_t count = std::fread(line, 1, sizeof line - 1, file);
  std::fclose(file);
  std::string text(line, count);
  // The command's name stands in parentheses and may hold anything: the fields follow the last.
  size_t close = text.rfind(')');
  if (close == std::string::npos || close + 4 >= text.size()) {
    return -1;
  }
  return static_cast<pid_t>(std::atoi(text.c_str() + close + 4));
}

// A message box is shown by a copy of this program that SDL forks for it: ending the copy
// closes the box.
void CloseBoxes() {
  std::string self = ExeOf("self");
  pid_t me = ::getpid();
  DIR* folder = ::opendir("/proc");
  if (folder == nullptr) {
    return;
  }
  while (dirent* entry = ::readdir(folder)) {
    std::string name = entry->d_name;
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    if (ParentOf(name) == me && ExeOf(name) == self) {
      ::kill(static_cast<pid_t>(std::atoi(name.c_str())), SIGKILL);
    }
  }
  ::closedir(folder);
}

// Waits for the signal and closes every message box that is open or opens from then on.
void Watch() {
  char byte = 0;
  while (::read(s_WakeRead, &byte, 1) < 0 && errno == EINTR) {
  }
  // The window's loop may be waiting for an event: one wakes it to see the signal.
  SDL_Event wake{};
  wake.type = SDL_USEREVENT;
  SDL_PushEvent(&wake);
  for (;;) {
    if (s_BoxesOpen.load() > 0) {
      CloseBoxes();
    }
    std::this_thread::sleep_for(kBoxPollInterval);
  }
}

}  // namespace

void tSdlSignals::Catch() {
  if (s_WakeWrite >= 0) {
    return;
  }
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    OutputDebugText("No pipe to hear the ending signals through\n");
    return;
  }
  s_WakeRead = ends[0];
  s_WakeWrite = ends[1];
  try {
    std::thread(Watch).detach();
  } catch (const std::system_error& error) {
    OutputDebugText(
        (std::string("No watcher for the ending signals: ") + error.what() + "\n").c_str());
  }
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int number : kEndingSignals) {
    ::sigaction(number, &action, nullptr);
  }
}

int tSdlSignals::Received() {
  return s_Received;
}

int tSdlSignals::ExitStatus(int signal) {
  return signal == SIGTERM ? 0 : kSignalExitBase + signal;
}

tSdlSignals::tBoxOpen::tBoxOpen() {
  ++s_BoxesOpen;
}

tSdlSignals::tBoxOpen::~tBoxOpen() {
  --s_BoxesOpen;
}
