#pragma once

// A program the end-to-end tests start and don't wait for at once: the menu, its helpers,
// xdotool. It inherits the test's environment (its display, its folders); its standard output
// and error go to one file.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class tE2eProcess {
 public:
  // Starts program (a path, or a name found on PATH) with the arguments; outputPath empty:
  // the output is dropped.
  tE2eProcess(const std::string& program, const std::vector<std::string>& arguments,
              const std::string& outputPath = "");
  // A program still running is ended.
  ~tE2eProcess();
  tE2eProcess(const tE2eProcess&) = delete;
  tE2eProcess& operator=(const tE2eProcess&) = delete;

  bool Started() const { return m_Pid > 0; }
  bool Running();
  // The exit code once it has ended within the patience (-1 when a signal ended it); none when
  // it still runs.
  std::optional<int> WaitForExit(std::chrono::milliseconds patience);

 private:
  void Collect(int options);

  pid_t m_Pid = -1;
  std::optional<int> m_Exit;
};

// Runs the program to its end: its exit code; -1 when it could not start, was ended by a
// signal, or took longer than a few seconds.
int RunToEnd(const std::string& program, const std::vector<std::string>& arguments,
             const std::string& outputPath = "");

// Asks the condition again and again until it holds or the patience runs out; whether it held.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience);
