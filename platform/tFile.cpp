/*
 * Implements tFile over one of three backings: a host FILE from OpenHost, an fmemopen stream over
 * the object's own m_Bytes from FromBytes, or a tSource that reads at m_Position. Read, Seek and
 * Size check m_pSource first and otherwise use the FILE.
 */
#include "platform/tFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

tFile::~tFile() {
  if (m_pFile != nullptr) {
    std::fclose(m_pFile);
  }
}

std::unique_ptr<tFile> tFile::OpenHost(const std::string& hostPath) {
  // Opening a FIFO for reading waits for a writer unless asked not to.
  int fd = ::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return nullptr;
  }
  struct stat info;
  int flags = ::fcntl(fd, F_GETFL);
  // With the descriptor open, blocking is turned back on so later reads wait for data as usual.
  if (::fstat(fd, &info) != 0 || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    // Set after close, so a failure in close can't leave some other errno for the caller to read.
    errno = 0;
    return nullptr;
  }
  FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<tFile>(file);
}

std::unique_ptr<tFile> tFile::FromBytes(const std::string& bytes) {
  // The stream reads m_Bytes in place, so the bytes are copied into the tFile first and live
  // exactly as long as its stream.
  auto file = std::make_unique<tFile>(nullptr);
  file->m_Bytes = bytes;
  // fmemopen refuses an empty buffer; a one-byte buffer read as empty serves instead.
  if (file->m_Bytes.empty()) {
    file->m_Bytes.push_back('\0');
    file->m_pFile = ::fmemopen(file->m_Bytes.data(), 1, "rb");
    if (file->m_pFile != nullptr) {
      std::fgetc(file->m_pFile);
    }
  } else {
    file->m_pFile = ::fmemopen(file->m_Bytes.data(), file->m_Bytes.size(), "rb");
  }
  return file->m_pFile != nullptr ? std::move(file) : nullptr;
}

size_t tFile::Read(void* buffer, size_t count) {
  if (m_pSource) {
    size_t read = count == 0 ? 0 : m_pSource->ReadAt(m_Position, buffer, count);
    m_Position += read;
    return read;
  }
  return count == 0 ? 0 : std::fread(buffer, 1, count, m_pFile);
}

bool tFile::Seek(uint64_t offset) {
  if (m_pSource) {
    // As with a host file, a place past the end reads nothing.
    m_Position = offset;
    return true;
  }
  // fseek takes a long; a larger offset fails instead of wrapping to a negative place.
  if (offset > static_cast<uint64_t>(std::numeric_limits<long>::max())) {
    return false;
  }
  return std::fseek(m_pFile, static_cast<long>(offset), SEEK_SET) == 0;
}

uint64_t tFile::Size() {
  if (m_pSource) {
    return m_pSource->Size();
  }
  // The position is put back afterwards, so Size can come between reads; a failed ftell gives 0.
  long here = std::ftell(m_pFile);
  std::fseek(m_pFile, 0, SEEK_END);
  long end = std::ftell(m_pFile);
  std::fseek(m_pFile, here, SEEK_SET);
  return end < 0 ? 0 : static_cast<uint64_t>(end);
}
