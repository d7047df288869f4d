#pragma once

// kdtool as a user runs it: the built program in a folder, its exit status, standard output and
// standard error.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/TestSupport.h"

struct tRun {
  int m_Exit = -1;
  std::string m_Out;
  std::string m_Err;
};

struct tRunOptions {
  // The folder the tool starts in; empty: the test's own.
  std::string m_Folder;
  // Where standard output goes; empty: captured.
  std::string m_OutPath;
};

// In the child: moves to the folder and sends the two outputs to their files.
inline void RedirectKdtool(const tRunOptions& options, const std::string& outPath,
                           const std::string& errPath) {
  if (!options.m_Folder.empty() && ::chdir(options.m_Folder.c_str()) != 0) {
    ::_exit(126);
  }
  int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (out < 0 || err < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0) {
    ::_exit(126);
  }
}

// Runs a built program with the arguments, its standard output and error captured; an exit of
// -1 when it did not end by itself (a crash, for one).
inline tRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const tRunOptions& options = {}) {
  tTempDir capture;
  std::string outPath = options.m_OutPath.empty() ? capture / "out" : options.m_OutPath;
  std::string errPath = capture / "err";
  std::vector<std::string> words = {program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);

  tRun run;
  pid_t child = ::fork();
  if (child == 0) {
    RedirectKdtool(options, outPath, errPath);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    run.m_Exit = WEXITSTATUS(status);
  }
  if (options.m_OutPath.empty()) {
    run.m_Out = ReadFile(outPath).value_or("");
  }
  run.m_Err = ReadFile(errPath).value_or("");
  return run;
}

// Runs the built kdtool with the arguments.
inline tRun RunKdtool(const std::vector<std::string>& arguments, const tRunOptions& options = {}) {
  return RunProgram(KDTOOL_PATH, arguments, options);
}

// The JSON without the white space between its tokens, so that a check pins keys, order and
// escapes but not the layout.
inline std::string Compact(const std::string& json) {
  std::string out;
  bool inString = false;
  bool escaped = false;
  for (char c : json) {
    if (inString) {
      inString = escaped || c != '"';
      escaped = !escaped && c == '\\';
    } else if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
      continue;
    } else {
      inString = c == '"';
    }
    out += c;
  }
  return out;
}
