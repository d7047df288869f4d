#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/tFile.h"

// A disc kept as an image file: an ISO 9660 image, or a raw CD image of 2352-byte sectors
// (MODE1, or MODE2 form 1) given by itself or by its cue sheet. Which it is, is told by the
// file's content, not its name. The folders and files are read in place through the ISO 9660
// reader; names are the Joliet ones where the image has them, else Rock Ridge ones, else the
// plain names without their ";1" version and without a lone trailing dot.
//
// Nothing on the image is trusted: a folder or file that lies outside the image, a name that
// can't be a file name, a listing that can't be read, all count as damage of that entry only.
class tDiscImage : public std::enable_shared_from_this<tDiscImage> {
 public:
  struct tEntry {
    std::string m_Name;  // as the reader shows it (UTF-8 for Joliet names)
    std::string m_Path;  // the reader's own path of the entry, "/" for the root
    bool m_IsFolder = false;
    uint32_t m_Sector = 0;
    uint64_t m_Size = 0;
  };

  ~tDiscImage();
  tDiscImage(const tDiscImage&) = delete;
  tDiscImage& operator=(const tDiscImage&) = delete;

  // Whether the host file holds a disc image by its first bytes (an ISO 9660 image, a raw CD
  // image, a cue sheet); says nothing of whether it can be read.
  static bool LooksLikeImage(const std::string& hostPath);
  // Opens the image; null with why in error when it is none or too damaged to read at all (no
  // volume descriptor, no readable root folder, fewer sectors than the volume claims).
  static std::shared_ptr<tDiscImage> Open(const std::string& hostPath, std::string& error);

  // The image file as it was named.
  const std::string& Path() const { return m_Path; }
  // The volume's name, trimmed; "disc" when it has none.
  const std::string& VolumeId() const { return m_VolumeId; }
  const tEntry& Root() const { return m_Root; }
  // How many bytes of data the image holds (2048 a sector).
  uint64_t DataBytes() const { return m_Sectors * 2048; }

  // The entries of a folder, without "." and ".."; null when the listing can't be read. Listings
  // are read once and kept.
  const std::vector<tEntry>* List(const tEntry& folder) const;
  // The file's bytes, read in place; null when the file lies (partly) outside the image.
  std::unique_ptr<tFile> OpenFile(const tEntry& file) const;
  // Whether the entry lies inside the image.
  bool Contains(const tEntry& entry) const;

 private:
  class tFileSource;
  struct tHandle;

  tDiscImage() = default;
  bool Load(const std::string& readPath, std::string& error);
  // Whether the folder's directory records are whole, checked before the reader reads them.
  bool HasSoundRecords(const tEntry& folder) const;
  // Reads count bytes from offset of the sectors starting at sector; how many were read.
  size_t Read(uint32_t sector, uint64_t offset, void* buffer, size_t count) const;

  std::string m_Path;
  std::string m_VolumeId;
  tEntry m_Root;
  uint64_t m_Sectors = 0;  // how many 2048-byte sectors the image holds
  std::unique_ptr<tHandle> m_pHandle;
  mutable std::mutex m_Lock;
  mutable std::map<std::string, std::optional<std::vector<tEntry>>> m_Listings;
};
