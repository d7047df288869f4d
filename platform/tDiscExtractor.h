#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "platform/tDiscImage.h"

// Copies files and folders out of a disc image onto the host, for what needs real files (a
// program, a document and the pictures beside it). A file is written under a passing name and
// renamed into place once whole, so that no half-written file ever stands under its own name; a
// file already there with the entry's size is kept as it is. Nothing is ever written above the
// target: the image's names are single components, symbolic links are not followed, and the
// folder tree is walked with a limit on its depth and on how much it may hold.
class tDiscExtractor {
 public:
  explicit tDiscExtractor(const tDiscImage& image) : m_Image(image) {}

  // The folder an image's files are extracted to when something on it is started:
  // $XDG_CACHE_HOME/kaderoncd/VOLUME-HASH (~/.cache when XDG_CACHE_HOME is unset or empty),
  // HASH short for the image file's identity (its absolute path, size and change time), so that
  // a changed image gets a folder of its own.
  static std::string CacheFolder(const tDiscImage& image);

  // Copies the entry (a file, or a folder with everything below it) to hostPath. False, with
  // why in error, when something could not be copied.
  bool Extract(const tDiscImage::tEntry& entry, const std::string& hostPath, std::string& error);

  // How many files were written (not kept) by the extractions so far.
  uint64_t Written() const { return m_Written; }

 private:
  bool ExtractFolder(const tDiscImage::tEntry& folder, const std::string& hostPath, int depth,
                     std::string& error);
  bool ExtractFile(const tDiscImage::tEntry& file, const std::string& hostPath, std::string& error);

  const tDiscImage& m_Image;
  std::set<uint32_t> m_Visiting;  // the folders on the way down, by sector: a loop ends here
  uint64_t m_Bytes = 0;
  uint64_t m_Written = 0;
};
