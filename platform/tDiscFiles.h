#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tDiscImage.h"
#include "platform/tFile.h"

// The files of the disc, named as a Windows machine names them: backslashes (or slashes), an
// optional drive letter, a leading backslash for the root of the disc, any letter case. Every
// file the system opens is found here, relative to the disc folder.
//
// The disc may also be a disc image (tDiscImage): root then names the image file, its files are
// found by the same rules and read in place, and they have no host path of their own.
class tDiscFiles {
 public:
  explicit tDiscFiles(std::string root = ".");

  const std::string& Root() const { return m_Root; }
  // The image the disc is read from; null for a disc folder.
  const std::shared_ptr<tDiscImage>& Image() const { return m_pImage; }
  // Why the root, a file that holds an image, can't be read as one; empty when it can (or the
  // root is a folder).
  const std::string& ImageError() const { return m_ImageError; }
  // Whether root is a file that holds an image (readable or not), by its content.
  static bool IsImageFile(const std::string& root);
  // The entry of the image that the Windows path names, found as on a folder; none on a folder.
  std::optional<tDiscImage::tEntry> FindInImage(std::string_view windowsPath) const;
  // True when the Windows path names a folder of the disc.
  bool IsFolder(std::string_view windowsPath) const;
  // The components of a Windows path below the disc's root.
  static std::vector<std::string> Components(std::string_view windowsPath);

  // The host path of the existing file or folder that the Windows path names: each component
  // matched exactly first, else without regard to letter case. Nullopt when there is none, and
  // always on an image.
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
  // A root that holds an image, read or not, is never looked at as a folder.
  bool OnImage() const { return m_pImage || !m_ImageError.empty(); }

  std::string m_Root;
  std::shared_ptr<tDiscImage> m_pImage;
  std::string m_ImageError;
};
