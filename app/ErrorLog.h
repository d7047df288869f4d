#pragma once

#include <cstdarg>
#include <cstddef>

// The error log: one file, "Errors.log" in the user's temporary folder, that holds the latest
// diagnostic message only; every message replaces the one before.

inline constexpr size_t kLogPathSize = 260;
inline constexpr size_t kLogPrintfSize = 256;

// The log file's full path, set while the globals are constructed.
extern char g_LogPath[kLogPathSize];

// The path of the log in the folder TMP names, else TEMP, else TMPDIR, else /tmp; empty (no log)
// when it doesn't fit the buffer.
void MakeLogPath(const char* tmp, const char* temp, const char* tmpdir, char (&path)[kLogPathSize]);
// Sets g_LogPath anew from the environment.
void InitLogPath();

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
