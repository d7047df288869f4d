#pragma once

#include <cstdarg>
#include <cstddef>

class tPlatform;

// The error log: one file, "Errors.log" in the user's temporary folder, that holds the latest
// diagnostic message only; every message replaces the one before. It goes through the machine
// the program runs on: the real one writes the file, a headless run tells each message to its
// journal and writes a file only when one was named.

inline constexpr size_t kLogPathSize = 260;
inline constexpr size_t kLogPrintfSize = 256;

// The log file's full path, set once at start; empty (no file) until then.
extern char g_LogPath[kLogPathSize];

// The path of the log in the folder TMP names, else TEMP, else TMPDIR, else /tmp; empty (no log)
// when it doesn't fit the buffer.
void MakeLogPath(const char* tmp, const char* temp, const char* tmpdir, char (&path)[kLogPathSize]);
// Sets g_LogPath anew from the environment.
void InitLogPath();
// Sets g_LogPath to the path; empty (no log) when it doesn't fit.
void SetLogPath(const char* path);
// The machine each message goes through from now on (its WriteErrorLog, with g_LogPath); set
// once at start, beside g_LogPath, and taken back (null) before the machine goes. Without one,
// as in the tools, the log writes the file that g_LogPath names.
void SetLogMachine(tPlatform* machine);

// Writes the text and a line end to the log, and the text alone to the debugger output when asked.
void WriteLog(const char* text, bool toDebugger);
// Formats by printf rules (cut at 255 characters) and writes to the log and the debugger output.
void LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats into the caller's buffer (cut to leave room for the line end), appends a line end,
// writes the text to the log only, and returns the buffer.
char* FormatErrorV(char* buffer, size_t size, const char* format, va_list args);
template <size_t N>
char* FormatError(char (&buffer)[N], const char* format, ...) __attribute__((format(printf, 2, 3)));

template <size_t N>
char* FormatError(char (&buffer)[N], const char* format, ...) {
  va_list args;
  va_start(args, format);
  char* result = FormatErrorV(buffer, N, format, args);
  va_end(args);
  return result;
}

// Reports a broken precondition in the log and goes on as if it held.
#define ASSUME(condition)                                                                         \
  do {                                                                                            \
    if (!(condition)) {                                                                           \
      LogPrintf("Assumption '%s' failed in file '%s' line %d\n", #condition, __FILE__, __LINE__); \
    }                                                                                             \
  } while (0)
