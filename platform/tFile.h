#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// An open file of bytes, read from its start; also made over bytes held in memory, so the
// readers of outside input can be fed without a file.
class tFile {
 public:
  // Where the bytes of a file come from when it is no host file of its own (a file inside a
  // disc image, read in place).
  class tSource {
   public:
    virtual ~tSource() = default;
    // Reads up to count bytes from offset; how many were read (fewer at the end).
    virtual size_t ReadAt(uint64_t offset, void* buffer, size_t count) = 0;
    virtual uint64_t Size() const = 0;
  };

  explicit tFile(FILE* file) : m_pFile(file) {}
  explicit tFile(std::unique_ptr<tSource> source)
      : m_pFile(nullptr), m_pSource(std::move(source)) {}
  ~tFile();
  tFile(const tFile&) = delete;
  tFile& operator=(const tFile&) = delete;

  // The regular file at a host path, opened for reading; null when there is none or it is
  // something else (a folder, a FIFO, a device, a socket, or a symlink to one), which is never
  // waited on: a disc's files are files or nothing. errno tells why; 0 when there is something
  // at the path but no regular file.
  static std::unique_ptr<tFile> OpenHost(const std::string& hostPath);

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
  std::unique_ptr<tSource> m_pSource;
  uint64_t m_Position = 0;  // where a file over a source reads next
};
