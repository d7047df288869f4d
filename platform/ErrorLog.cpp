#include "platform/ErrorLog.h"

#include <cstdio>
#include <cstring>

#include "platform/Debug.h"
#include "platform/Environment.h"
#include "platform/tLogFile.h"
#include "platform/tPlatform.h"

char g_LogPath[kLogPathSize];

namespace {

constexpr char kLogFileName[] = "Errors.log";
// The folder of the log when the environment names none: never the current one, which is the
// disc.
constexpr char kLastFolder[] = "/tmp";

// The machine the log goes through; none: straight to the file.
tPlatform* g_pLogMachine = nullptr;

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

void SetLogPath(const char* path) {
  g_LogPath[0] = '\0';
  // A path cut short would name some other file: then there is no log.
  if (std::strlen(path) < kLogPathSize) {
    AppendCut(g_LogPath, path);
  }
}

void SetLogMachine(tPlatform* machine) {
  g_pLogMachine = machine;
}

void WriteLog(const char* text, bool toDebugger) {
  if (g_pLogMachine != nullptr) {
    g_pLogMachine->WriteErrorLog(g_LogPath, text);
  } else {
    tLogFile::Write(g_LogPath, text);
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
