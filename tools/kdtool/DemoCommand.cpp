/*
 * Writes every file the demo disc generator produces into a host folder and stops at the first
 * file that fails. A file is written either from its bytes or by its own writer, aimed at the
 * temporary path WriteWholeWith hands it. It is then made runnable if marked executable. After all
 * files are written, a warning is given if a plain catalogue twin already sits in the folder.
 */
#include "tools/kdtool/DemoCommand.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "tools/demodisc/tDemoDisc.h"
#include "tools/demodisc/tDemoFile.h"
#include "tools/kdtool/OutputFile.h"

namespace {

constexpr int kDone = EXIT_SUCCESS;
constexpr int kFailed = EXIT_FAILURE;
constexpr char kPlainTwin[] = "_kd_data/pages.txt";

// Lets everyone who may read the file run it too.
int MakeRunnable(const std::string& path) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) {
    return errno;
  }
  // Each read bit shifted right by 2 becomes the matching execute bit. Example: mode 0644 has read
  // bits 0444, which become 0111, giving 0755; a file readable only by its owner gains only the
  // owner's execute bit.
  mode_t mode = status.st_mode & 07777;
  mode |= (mode & (S_IRUSR | S_IRGRP | S_IROTH)) >> 2;
  return ::chmod(path.c_str(), mode) == 0 ? 0 : errno;
}

// Writes one file of the disc; an empty text, or why it failed.
std::string WriteOne(const std::string& folder, const tDemoFile& file) {
  std::filesystem::path path = std::filesystem::path(folder) / file.m_Path;
  std::error_code madeFolder;
  std::filesystem::create_directories(path.parent_path(), madeFolder);
  if (madeFolder) {
    return madeFolder.message();
  }
  std::string why;
  int error = 0;
  if (file.m_Write) {
    error = WriteWholeWith(path.string(), [&](int, const std::string& temporary) {
      why = file.m_Write(temporary);
      // EIO only tells WriteWholeWith that the writer failed; the writer's own text stays in why
      // and is reported instead of EIO's message.
      return why.empty() ? 0 : EIO;
    });
  } else {
    error = WriteWhole(path.string(), file.m_Bytes);
  }
  if (error == 0 && file.m_Executable) {
    error = MakeRunnable(path.string());
  }
  // why is filled from the error number only when no writer text was kept.
  if (error != 0 && why.empty()) {
    why = std::strerror(error);
  }
  return why;
}

}  // namespace

int WriteDemoDisc(const std::string& folder) {
  tDemoDisc disc;
  std::vector<tDemoFile> files;
  if (!disc.Make(files)) {
    std::fprintf(stderr, "kdtool: can't make the demo disc: %s\n", disc.ErrorText().c_str());
    return kFailed;
  }
  for (const tDemoFile& file : files) {
    std::string why = WriteOne(folder, file);
    if (!why.empty()) {
      std::fprintf(stderr, "kdtool: can't write %s/%s: %s\n", folder.c_str(), file.m_Path.c_str(),
                   why.c_str());
      return kFailed;
    }
  }
  std::error_code ignored;
  if (std::filesystem::exists(std::filesystem::path(folder) / kPlainTwin, ignored)) {
    std::fprintf(stderr,
                 "kdtool: warning: %s/%s is left as it was; the menu reads it instead of the "
                 "stored catalogue\n",
                 folder.c_str(), kPlainTwin);
  }
  return kDone;
}
