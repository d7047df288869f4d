#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/tFile.h"

// The files of the disc, named as a Windows machine names them: backslashes (or slashes), an
// optional drive letter, a leading backslash for the root of the disc, any letter case. Every
// file the system opens is found here, relative to the disc folder.
class tDiscFiles {
 public:
  explicit tDiscFiles(std::string root = ".");

  const std::string& Root() const { return m_Root; }

  // The host path of the existing file or folder that the Windows path names: each component
  // matched exactly first, else without regard to letter case. Nullopt when there is none.
  std::optional<std::string> Resolve(std::string_view windowsPath) const;

  // Only regular files (or symlinks to them) are opened; anything else is a file that can't be
  // opened.
  // Reads the whole file; false when it can't be found or read, or holds more than most bytes.
  bool ReadAll(std::string_view windowsPath, std::string& bytes,
               size_t most = std::string::npos) const;
  // Opens the file for reading; null when it can't be found or opened.
  std::unique_ptr<tFile> Open(std::string_view windowsPath) const;
  // True when the file exists and can be opened for reading.
  bool CanOpen(std::string_view windowsPath) const;

 private:
  std::string m_Root;
};
