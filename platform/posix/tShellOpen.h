#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/posix/tProgramStarter.h"

// The shell's "open" of a document or a web address, as Windows' ShellExecute does it, handed to
// the desktop's xdg-open. The result follows ShellExecute's: above 32 when something was
// started, 32 or less when nothing was.
class tShellOpen {
 public:
  // Results up to this one are failures.
  static constexpr int32_t kLastFailure = 32;
  // Something was started.
  static constexpr int32_t kStarted = 42;
  // The document is not there.
  static constexpr int32_t kFileNotFound = 2;
  // No program takes it: no xdg-open, or xdg-open found nothing to open it with.
  static constexpr int32_t kNoAssociation = 31;
  // How long xdg-open is given to say how it went; one still busy after that has started a
  // program that it waits for, which is a success.
  static constexpr int kAnswerMs = 1500;

  // starter: finds documents from the current directory and runs xdg-open; not owned.
  explicit tShellOpen(const tProgramStarter& starter);

  // Opens the document that the Windows path names, or the web address: http:// and https://
  // addresses, and bare host names that start with "www." (tried after a document of that
  // name). A Windows Installer package (".msi") is installed through "wine msiexec /i"; without
  // wine nothing opens it. The result as described above.
  int32_t Open(std::string_view target) const;

  // The address handed on for a web address (a bare host name gets "http://", and blanks and
  // characters that can't stand in an address are escaped); none when the text is no web
  // address.
  static std::optional<std::string> WebAddress(std::string_view target);

 private:
  int32_t Hand(const std::string& what) const;
  static int32_t Install(const std::string& package);

  const tProgramStarter& m_Starter;
};
