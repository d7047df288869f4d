#pragma once

// Small programs for the tests that start things: shell scripts that write down where they ran
// and what they were given, and files that look like Windows programs.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/TestSupport.h"

// Separates the recorded words: no test word holds it, and line breaks stay part of a word.
inline constexpr char kWordEnd = '\037';

// An executable shell script of the body.
inline void WriteScript(const std::string& path, const std::string& body) {
  WriteFile(path, "#!/bin/sh\n" + body);
  ::chmod(path.c_str(), 0755);
}

// The script line that writes each argument, ended by kWordEnd, and a closing line end to the
// file.
inline std::string RecordArguments(const std::string& path) {
  return "{ for word in \"$@\"; do printf '%s\\037' \"$word\"; done; echo; } > '" + path + "'\n";
}

// The script line that writes the folder it runs in, and a line end, to the file.
inline std::string RecordFolder(const std::string& path) {
  return "pwd -P > '" + path + "'\n";
}

// The header of a DOS program: "MZ", and at 0x3C where a newer header would stand (0x40).
inline std::string DosHeader() {
  std::string bytes("MZ\x90\0\x03\0\0\0", 8);
  bytes.resize(0x40, '\0');
  bytes[0x3C] = 0x40;
  return bytes;
}

// A file that starts the way a Windows program does (a DOS header with a portable one behind
// it), not executable here.
inline void WriteWindowsProgram(const std::string& path) {
  WriteFile(path, DosHeader() + std::string("PE\0\0\x4C\x01", 6));
}

// A DOS program: the DOS header and nothing a newer header would have at its place.
inline void WriteDosProgram(const std::string& path) {
  WriteFile(path, DosHeader() + "real mode code");
}

// The words a script recorded; none when it never ran.
inline std::optional<std::vector<std::string>> RecordedWords(const std::string& path) {
  std::optional<std::string> bytes = ReadFile(path);
  if (!bytes) {
    return std::nullopt;
  }
  std::vector<std::string> words;
  size_t start = 0;
  for (size_t end; (end = bytes->find(kWordEnd, start)) != std::string::npos; start = end + 1) {
    words.push_back(bytes->substr(start, end - start));
  }
  return words;
}

// The file's bytes once a program that was not waited for has written it (a line end closes
// what it writes); none when it doesn't come within a few seconds.
inline std::optional<std::string> AwaitFile(const std::string& path) {
  constexpr auto kPatience = std::chrono::seconds(10);
  auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    std::optional<std::string> bytes = ReadFile(path);
    if (bytes && !bytes->empty() && bytes->back() == '\n') {
      return bytes;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

// The current directory for one scope; the old one is put back at the end.
class tScopedCurrentDirectory {
 public:
  explicit tScopedCurrentDirectory(const std::string& path)
      : m_Old(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~tScopedCurrentDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(m_Old, ignored);
  }
  tScopedCurrentDirectory(const tScopedCurrentDirectory&) = delete;
  tScopedCurrentDirectory& operator=(const tScopedCurrentDirectory&) = delete;

 private:
  std::filesystem::path m_Old;
};

// The folder as pwd -P writes it, with its line end.
inline std::string FolderLine(const std::string& path) {
  return std::filesystem::canonical(path).string() + "\n";
}
