#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

// A folder of the test's own, removed with everything in it at the end.
class tTempDir {
 public:
  tTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kdtest-XXXXXX").string();
    m_Path = ::mkdtemp(pattern.data());
  }
  ~tTempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
  }
  tTempDir(const tTempDir&) = delete;
  tTempDir& operator=(const tTempDir&) = delete;

  const std::string& Path() const { return m_Path; }
  std::string operator/(const std::string& name) const { return m_Path + "/" + name; }

 private:
  std::string m_Path;
};

// Writes bytes to a file, making the folders above it.
inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

inline std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return std::nullopt;
  }
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Sets an environment variable for one scope and puts back what was there.
class tScopedEnv {
 public:
  tScopedEnv(const char* name, const char* value) : m_Name(name) {
    if (const char* old = std::getenv(name)) {
      m_Old = old;
    }
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~tScopedEnv() {
    if (m_Old) {
      ::setenv(m_Name.c_str(), m_Old->c_str(), 1);
    } else {
      ::unsetenv(m_Name.c_str());
    }
  }

 private:
  std::string m_Name;
  std::optional<std::string> m_Old;
};
