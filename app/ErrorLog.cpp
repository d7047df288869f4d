#include "app/ErrorLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/Debug.h"
#include "platform/Environment.h"

char g_LogPath[kLogPathSize];

namespace {

constexpr char kLogFileName[] = "Errors.log";
// The bit of the stream's error indicator, reported as the failure's code.
constexpr int kStreamErrorCode = 32;
// The folder of the log when the environment names none: never the current one, which is the
// disc.
constexpr char kLastFolder[] = "/tmp";
constexpr mode_t kLogMode = 0600;

// Appends as much of text as fits, leaving the path always terminated.
void AppendCut(char (&path)[kLogPathSize], const char* text) {
  size_t used = std::strlen(path);
  size_t room = kLogPathSize - 1 - used;
  size_t length = std::strlen(text);
  if (length > room) {
    length = room;
  }
  std::memcpy(path + used, text, length);
  path[used + length] = '\0';
}

// The log, cut to empty, for writing; null when there is no log to write. A symlink in the log's
// place is never followed, a FIFO never waited on, and a new log is the user's alone: the log
// writes only its own file.
FILE* OpenLog() {
  if (g_LogPath[0] == '\0') {
    return nullptr;
  }
  int fd = ::open(g_LogPath, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                  kLogMode);
  if (fd < 0) {
    return nullptr;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0 || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) ||
      S_ISDIR(info.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    ::close(fd);
  }
  return file;
}

// The log path is known before start-up runs.
struct tLogPathInit {
  tLogPathInit() { InitLogPath(); }
} g_LogPathInit;

}  // namespace

void MakeLogPath(const char* tmp, const char* temp, const char* tmpdir,
                 char (&path)[kLogPathSize]) {
  // An empty variable names no folder, as on the systems where an empty one can't be set.
  auto named = [](const char* value) { return value != nullptr && value[0] != '\0'; };
  const char* folder = named(tmp) ? tmp : named(temp) ? temp : named(tmpdir) ? tmpdir : kLastFolder;
  size_t length = std::strlen(folder);
  char last = length > 0 ? folder[length - 1] : '\0';
  const char* separator = last != '/' && last != ':' ? "/" : "";
  path[0] = '\0';
  // A path cut short would name some other file: then there is no log.
  if (length + std::strlen(separator) + std::strlen(kLogFileName) >= kLogPathSize) {
    return;
  }
  AppendCut(path, folder);
  AppendCut(path, separator);
  AppendCut(path, kLogFileName);
}

void InitLogPath() {
  MakeLogPath(GetEnvironmentValue("TMP"), GetEnvironmentValue("TEMP"),
              GetEnvironmentValue("TMPDIR"), g_LogPath);
}

void WriteLog(const char* text, bool toDebugger) {
  if (FILE* file = OpenLog()) {
    std::fprintf(file, "%s\n", text);
    std::fflush(file);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
      char report[kLogPrintfSize];
      // A long path cuts the report short at the buffer's end.
      int length =
          std::snprintf(report, sizeof(report), "*** Failed to write to log file '%s' (code %d)\n",
                        g_LogPath, kStreamErrorCode);
      if (length >= 0) {
        OutputDebugText(report);
      }
    }
  }
  if (toDebugger) {
    OutputDebugText(text);
  }
}

void LogPrintf(const char* format, ...) {
  char text[kLogPrintfSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  WriteLog(text, true);
}

char* FormatErrorV(char* buffer, size_t size, const char* format, va_list args) {
  if (size < 2) {
    if (size == 1) {
      buffer[0] = '\0';
    }
    return buffer;
  }
  // Room is kept for the line end that follows the message.
  std::vsnprintf(buffer, size - 1, format, args);
  size_t length = std::strlen(buffer);
  buffer[length] = '\n';
  buffer[length + 1] = '\0';
  WriteLog(buffer, false);
  return buffer;
}
