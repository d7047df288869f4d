#include "platform/tLogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/Debug.h"

namespace {

// The bit of the stream's error indicator, reported as the failure's code.
constexpr int kStreamErrorCode = 32;
constexpr mode_t kLogMode = 0600;
// The report of a failed write is cut at this size, a long path with it.
constexpr size_t kReportSize = 256;

// The log, cut to empty, for writing; null when there is no log to write.
FILE* OpenLog(const char* path) {
  if (path[0] == '\0') {
    return nullptr;
  }
  int fd =
      ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kLogMode);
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

}  // namespace

void tLogFile::Write(const char* path, const char* text) {
  FILE* file = OpenLog(path);
  if (file == nullptr) {
    return;
  }
  std::fprintf(file, "%s\n", text);
  std::fflush(file);
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    char report[kReportSize];
    int length =
        std::snprintf(report, sizeof(report), "*** Failed to write to log file '%s' (code %d)\n",
                      path, kStreamErrorCode);
    if (length >= 0) {
      OutputDebugText(report);
    }
  }
}
