/*
 * Points the global error log path at a fresh temporary file while the object lives, and puts the
 * earlier path back in the destructor. That file, or /dev/null when none can be made, gets this
 * run's log entries. LastMessage reads the file back.
 */
#include "tools/kdtool/tPrivateLog.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Where the log goes when no file of its own can be made.
constexpr char kNowhere[] = "/dev/null";
constexpr char kLogPattern[] = "kdtool-log-XXXXXX";

void PointLogAt(const std::string& path) {
  // strncpy writes no terminator when the path fills the buffer, so one is set explicitly.
  std::strncpy(g_LogPath, path.c_str(), kLogPathSize - 1);
  g_LogPath[kLogPathSize - 1] = '\0';
}

}  // namespace

tPrivateLog::tPrivateLog() {
  std::memcpy(m_SavedPath, g_LogPath, sizeof m_SavedPath);
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  std::string path = ((error ? std::filesystem::path("/tmp") : folder) / kLogPattern).string();
  // mkstemp fills in the XXXXXX in place. The length check ensures the name fits g_LogPath with
  // its terminator.
  int fd = path.size() < kLogPathSize ? ::mkstemp(path.data()) : -1;
  if (fd >= 0) {
    ::close(fd);
    m_Path = path;
  }
  PointLogAt(m_Path.empty() ? std::string(kNowhere) : m_Path);
}

tPrivateLog::~tPrivateLog() {
  if (!m_Path.empty()) {
    ::unlink(m_Path.c_str());
  }
  std::memcpy(g_LogPath, m_SavedPath, sizeof m_SavedPath);
}

std::optional<std::string> tPrivateLog::LastMessage() const {
  std::ifstream file(m_Path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The whole file is read. It counts only when it ends with the log's line end, which is then
  // dropped.
  if (m_Path.empty() || !file || text.empty() || text.back() != '\n') {
    return std::nullopt;
  }
  text.pop_back();
  return text;
}
