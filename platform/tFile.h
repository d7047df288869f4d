#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// An open file of bytes, read from its start; also made over bytes held in memory, so the
// readers of outside input can be fed without a file.
class tFile {
 public:
  explicit tFile(FILE* file) : m_pFile(file) {}
  ~tFile();
  tFile(const tFile&) = delete;
  tFile& operator=(const tFile&) = delete;

  // A file over a copy of bytes; null when it can't be made.
  static std::unique_ptr<tFile> FromBytes(const std::string& bytes);

  // Reads up to count bytes; returns how many were read (fewer at the end of the file).
  size_t Read(void* buffer, size_t count);
  // Moves to offset bytes from the start; false when that is not possible.
  bool Seek(uint64_t offset);
  // The file's size in bytes.
  uint64_t Size();

 private:
  FILE* m_pFile;
  std::string m_Bytes;  // what a file over memory reads
};
