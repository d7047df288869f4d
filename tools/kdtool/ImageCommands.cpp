/*
 * Implements kdtool's image commands: listing one folder of a disc image and copying an entry out
 * of one. Both open the image through OpenImage, which refuses files not recognised as images and
 * images whose content can't be read. Each then looks the Windows path up with FindInImage before
 * acting.
 */
#include "tools/kdtool/ImageCommands.h"

#include <cstdio>
#include <optional>

#include "platform/tDiscExtractor.h"
#include "platform/tDiscFiles.h"
#include "tools/kdtool/OutputFile.h"

namespace {

constexpr int kDone = 0;
constexpr int kNotDone = 1;
constexpr int kNoImage = 2;

// The disc of the image; none, with why on standard error, when it is no image that can be read.
std::optional<tDiscFiles> OpenImage(const std::string& image) {
  if (!tDiscFiles::IsImageFile(image)) {
    std::fprintf(stderr, "kdtool: %s is no disc image\n", image.c_str());
    return std::nullopt;
  }
  tDiscFiles disc(image);
  if (!disc.Image()) {
    std::fprintf(stderr, "kdtool: the disc image %s can't be read: %s\n", image.c_str(),
                 disc.ImageError().c_str());
    return std::nullopt;
  }
  return disc;
}

}  // namespace

int ListImage(const std::string& image, const std::string& folder) {
  std::optional<tDiscFiles> disc = OpenImage(image);
  if (!disc) {
    return kNoImage;
  }
  std::optional<tDiscImage::tEntry> entry = disc->FindInImage(folder);
  // entries is null when the path isn't found, names a file, or its folder's listing can't be
  // read; all three get the same message.
  const std::vector<tDiscImage::tEntry>* entries =
      entry && entry->m_IsFolder ? disc->Image()->List(*entry) : nullptr;
  if (entries == nullptr) {
    std::fprintf(stderr, "kdtool: %s:%s is no folder that can be read\n", image.c_str(),
                 folder.c_str());
    return kNotDone;
  }
  std::string text;
  for (const tDiscImage::tEntry& item : *entries) {
    // Example line: "file\t2048\tREADME.TXT\n".
    text += std::string(item.m_IsFolder ? "folder" : "file") + "\t" + std::to_string(item.m_Size) +
            "\t" + item.m_Name + "\n";
  }
  return PrintOut(text) ? kDone : kNotDone;
}

int ExtractFromImage(const std::string& image, const std::string& path, const std::string& out) {
  std::optional<tDiscFiles> disc = OpenImage(image);
  if (!disc) {
    return kNoImage;
  }
  std::optional<tDiscImage::tEntry> entry = disc->FindInImage(path);
  if (!entry) {
    std::fprintf(stderr, "kdtool: %s:%s is not there\n", image.c_str(), path.c_str());
    return kNotDone;
  }
  std::string error;
  // The extractor takes files and folders alike, and its error text is passed on as given.
  if (!tDiscExtractor(*disc->Image()).Extract(*entry, out, error)) {
    std::fprintf(stderr, "kdtool: %s:%s could not be copied: %s\n", image.c_str(), path.c_str(),
                 error.c_str());
    return kNotDone;
  }
  return kDone;
}
