#pragma once

#include <optional>
#include <string>

#include "platform/ErrorLog.h"

// The error log points at a file of this run's own while it lives, so that the user's log keeps
// what it held; the path before is put back at the end.
class tPrivateLog {
 public:
  tPrivateLog();
  ~tPrivateLog();
  tPrivateLog(const tPrivateLog&) = delete;
  tPrivateLog& operator=(const tPrivateLog&) = delete;

  // The message written last, as it was handed to the log: without the line end the log adds
  // after every message. None when nothing could be read back.
  std::optional<std::string> LastMessage() const;

 private:
  char m_SavedPath[kLogPathSize];
  std::string m_Path;
};
