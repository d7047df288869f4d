/*
 * Writes files whole or not at all, and writes to standard output. WriteWhole wraps its bytes in a
 * filler for WriteWholeWith. WriteWholeWith makes a hidden temporary file beside the target with
 * mkstemp and has FillTemporary run the filler, set the mode, sync and close it. It then renames
 * the temporary over the target; on any failure it unlinks the temporary and returns the error
 * number. PrintOut writes and flushes stdout and reports a failure on standard error.
 */
#include "tools/kdtool/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace {

constexpr mode_t kNewFileMode = 0666;

// write() may take only part of the bytes, hence the loop. An interrupted call is retried, any
// other failure returns errno, and 0 means every byte went out.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    bytes.remove_prefix(static_cast<size_t>(count));
  }
  return 0;
}

// A new file gets the mode the user's umask gives, as one made by open() would.
mode_t NewFileMode() {
  // The umask can only be read by setting it, so it is set to 0 and put back at once. For example,
  // a mask of 022 gives 0666 & ~022 = 0644.
  mode_t mask = ::umask(0);
  ::umask(mask);
  return kNewFileMode & ~mask;
}

// Fills the open temporary file and makes sure its bytes are on the disc; zero or an error number.
int FillTemporary(int fd, const std::string& path, const tFileFiller& fill) {
  int error = fill(fd, path);
  // mkstemp makes the file readable and writable by its owner only, so the usual mode is given
  // before it replaces the target.
  if (error == 0 && ::fchmod(fd, NewFileMode()) != 0) {
    error = errno;
  }
  if (error == 0 && ::fsync(fd) != 0) {
    error = errno;
  }
  if (::close(fd) != 0 && error == 0) {
    error = errno;
  }
  return error;
}

}  // namespace

int WriteWhole(const std::string& path, const std::string& bytes) {
  return WriteWholeWith(path, [&bytes](int fd, const std::string&) { return WriteAll(fd, bytes); });
}

int WriteWholeWith(const std::string& path, const tFileFiller& fill) {
  std::filesystem::path target(path);
  std::string folder = target.parent_path().string();
  // For example, "out/a.png" gives "out/.a.png.XXXXXX", and a bare "a.png" gives
  // "./.a.png.XXXXXX". This keeps the temporary in the target's folder for the rename.
  std::string temporary =
      (folder.empty() ? "." : folder) + "/." + target.filename().string() + ".XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    return errno;
  }
  int error = FillTemporary(fd, temporary, fill);
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) {
    ::unlink(temporary.c_str());
  }
  return error;
}

bool PrintOut(const std::string& text) {
  bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  if (std::fflush(stdout) == 0 && written) {
    return true;
  }
  std::fprintf(stderr, "kdtool: can't write the standard output: %s\n", std::strerror(errno));
  return false;
}
