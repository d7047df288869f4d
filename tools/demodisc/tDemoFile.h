#pragma once

#include <functional>
#include <string>
#include <utility>

// One file of the demo disc: its bytes, or (for a video) a writer that makes it at a host path.
struct tDemoFile {
  // Writes the file at the host path given; an empty text when done, else why not.
  using tWriter = std::function<std::string(const std::string& hostPath)>;

  tDemoFile(std::string path, std::string bytes, bool executable = false)
      : m_Path(std::move(path)), m_Bytes(std::move(bytes)), m_Executable(executable) {}
  tDemoFile(std::string path, tWriter write) : m_Path(std::move(path)), m_Write(std::move(write)) {}

  // Below the disc's folder, folders separated by slashes, in lower case.
  std::string m_Path;
  std::string m_Bytes;
  // A program the disc starts: the file may be run.
  bool m_Executable = false;
  // Makes the file in place of m_Bytes, when set.
  tWriter m_Write;
};
