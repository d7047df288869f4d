/*
 * Finds the files that Windows paths name, either in a disc folder on the host or inside a disc
 * image. The constructor picks the mode once: a root that is a regular file and looks like an
 * image is opened as one, and an image error still keeps the object in image mode. Both modes
 * split the path with SplitWindowsPath and match each component first by its exact spelling, then
 * by its UTF-8 spelling, and then by code points folded through tCodePage. ReadAll builds on Open,
 * and Resolve gives host paths only in folder mode.
 */
#include "platform/tDiscFiles.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "platform/tCodePage.h"

namespace {

constexpr size_t kReadChunk = 65536;

// The components of a Windows path below the disc's root: slashes count as backslashes, a drive
// letter is dropped, "." stays and ".." climbs, never above the root.
std::vector<std::string> SplitWindowsPath(std::string_view path) {
  // Only a letter followed by a colon counts as a drive, so "C:foo" and "C:\foo" both lose "C:".
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
    path.remove_prefix(2);
  }
  std::vector<std::string> parts;
  size_t start = 0;
  // The <= lets the last part be read even when it is empty; for example, "\A\..\B\" gives {"B"}.
  while (start <= path.size()) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string_view::npos) {
      end = path.size();
    }
    std::string_view part = path.substr(start, end - start);
    // A ".." at the root is dropped, so "..\x" names x at the root.
    if (part == "..") {
      if (!parts.empty()) {
        parts.pop_back();
      }
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    start = end + 1;
  }
  return parts;
}

bool Exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

// The code points of a host file name: UTF-8 where it is valid, else one byte a character as the
// Windows code page reads it.
std::u32string DecodeHostName(std::string_view name) {
  std::u32string out;
  size_t i = 0;
  while (i < name.size()) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    // The length comes from the lead byte's high bits; a continuation byte, or 0xF8 and above,
    // gives 0 and is invalid.
    size_t length = c < 0x80           ? 1
                    : (c >> 5) == 0x6  ? 2
                    : (c >> 4) == 0xE  ? 3
                    : (c >> 3) == 0x1E ? 4
                                       : 0;
    bool valid = length > 0 && i + length <= name.size();
    char32_t code = length == 1   ? c
                    : length == 2 ? (c & 0x1F)
                    : length == 3 ? (c & 0x0F)
                                  : (c & 0x07);
    for (size_t k = 1; valid && k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(name[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    // One bad sequence makes the whole name read as code page bytes; for example, a name that is
    // the lone byte 0xE9 decodes as U+00E9.
    if (!valid) {
      std::u32string fallback;
      for (unsigned char byte : name) {
        fallback += tCodePage::ToUnicode(byte);
      }
      return fallback;
    }
    out += code;
    i += length;
  }
  return out;
}

std::u32string FoldedAnsi(std::string_view name) {
  std::u32string out;
  for (unsigned char c : name) {
    out += tCodePage::FoldUnicode(tCodePage::ToUnicode(c));
  }
  return out;
}

std::u32string Folded(std::u32string name) {
  for (char32_t& c : name) {
    c = tCodePage::FoldUnicode(c);
  }
  return name;
}

std::string Join(const std::string& folder, std::string_view name) {
  // Avoids a doubled slash when the root is "/".
  return folder == "/" ? "/" + std::string(name) : folder + "/" + std::string(name);
}

// The entry of folder that the component names: its own spelling, its UTF-8 spelling, or the
// first entry that equals it without regard to letter case.
std::optional<std::string> FindEntry(const std::string& folder, const std::string& component) {
  std::string exact = Join(folder, component);
  // The two direct lookups save a folder scan when the spelling already matches; the scan is
  // needed only when the letter case differs.
  if (Exists(exact)) {
    return exact;
  }
  std::string utf8 = Join(folder, tCodePage::ToUtf8(component));
  if (Exists(utf8)) {
    return utf8;
  }
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    return std::nullopt;
  }
  // The component is decoded byte by byte and the host name as UTF-8 first. So a component holding
  // 0xC9 folds to U+00E9 and matches a host name holding "é" as C3 A9.
  std::u32string wanted = FoldedAnsi(component);
  std::optional<std::string> found;
  // When several names fold alike, the first in readdir order wins.
  while (dirent* entry = ::readdir(dir)) {
    if (Folded(DecodeHostName(entry->d_name)) == wanted) {
      found = Join(folder, entry->d_name);
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// The entry of an image's folder that the component names, by the same rules as on a folder.
const tDiscImage::tEntry* FindImageEntry(const std::vector<tDiscImage::tEntry>& folder,
                                         const std::string& component) {
  // The exact pass covers every entry before the folded pass starts, so an exact match beats an
  // earlier entry that only folds alike.
  std::string utf8 = tCodePage::ToUtf8(component);
  for (const tDiscImage::tEntry& entry : folder) {
    if (entry.m_Name == component || entry.m_Name == utf8) {
      return &entry;
    }
  }
  std::u32string wanted = FoldedAnsi(component);
  for (const tDiscImage::tEntry& entry : folder) {
    if (Folded(DecodeHostName(entry.m_Name)) == wanted) {
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace

tDiscFiles::tDiscFiles(std::string root) : m_Root(std::move(root)) {
  // Trailing slashes are trimmed but "/" itself stays, and an empty root becomes ".".
  while (m_Root.size() > 1 && m_Root.back() == '/') {
    m_Root.pop_back();
  }
  if (m_Root.empty()) {
    m_Root = ".";
  }
  if (IsImageFile(m_Root)) {
    m_pImage = tDiscImage::Open(m_Root, m_ImageError);
    // tDiscImage::Open may fail without a message; a general one keeps OnImage true, so the root
    // is never read as a folder.
    if (!m_pImage && m_ImageError.empty()) {
      m_ImageError = "it can't be read";
    }
  }
}

bool tDiscFiles::IsImageFile(const std::string& root) {
  struct stat info;
  return ::stat(root.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         tDiscImage::LooksLikeImage(root);
}

std::vector<std::string> tDiscFiles::Components(std::string_view windowsPath) {
  return SplitWindowsPath(windowsPath);
}

std::optional<tDiscImage::tEntry> tDiscFiles::FindInImage(std::string_view windowsPath) const {
  if (!m_pImage) {
    return std::nullopt;
  }
  // An empty path names the root entry itself.
  const tDiscImage::tEntry* entry = &m_pImage->Root();
  for (const std::string& component : SplitWindowsPath(windowsPath)) {
    const std::vector<tDiscImage::tEntry>* folder = m_pImage->List(*entry);
    // A component below an entry that has no listing ends the search with none.
    entry = folder != nullptr ? FindImageEntry(*folder, component) : nullptr;
    if (entry == nullptr) {
      return std::nullopt;
    }
  }
  return *entry;
}

bool tDiscFiles::IsFolder(std::string_view windowsPath) const {
  if (OnImage()) {
    std::optional<tDiscImage::tEntry> entry = FindInImage(windowsPath);
    return entry && entry->m_IsFolder;
  }
  std::optional<std::string> host = Resolve(windowsPath);
  struct stat info;
  // stat follows symbolic links, so a link to a folder counts as a folder.
  return host && ::stat(host->c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::string> tDiscFiles::Resolve(std::string_view windowsPath) const {
  if (OnImage()) {
    return std::nullopt;
  }
  std::string path = m_Root;
  for (const std::string& component : SplitWindowsPath(windowsPath)) {
    std::optional<std::string> next = FindEntry(path, component);
    if (!next) {
      return std::nullopt;
    }
    path = std::move(*next);
  }
  return path;
}

bool tDiscFiles::CanOpen(std::string_view windowsPath) const {
  if (OnImage()) {
    std::optional<tDiscImage::tEntry> entry = FindInImage(windowsPath);
    return entry && !entry->m_IsFolder && m_pImage->Contains(*entry);
  }
  return Open(windowsPath) != nullptr;
}

bool tDiscFiles::ReadAll(std::string_view windowsPath, std::string& bytes, size_t most) const {
  std::unique_ptr<tFile> file = Open(windowsPath);
  // The stated size refuses a large file before reading it, and the running check still stops
  // reads that outgrow it; most minus bytes.size() cannot wrap, because bytes never exceeds most.
  if (!file || file->Size() > most) {
    return false;
  }
  bytes.clear();
  // The 64 KiB chunk lives on the stack.
  char chunk[kReadChunk];
  while (size_t count = file->Read(chunk, sizeof chunk)) {
    if (count > most - bytes.size()) {
      return false;
    }
    bytes.append(chunk, count);
  }
  return true;
}

std::unique_ptr<tFile> tDiscFiles::Open(std::string_view windowsPath) const {
  if (OnImage()) {
    std::optional<tDiscImage::tEntry> entry = FindInImage(windowsPath);
    // In image mode with no image opened, FindInImage gives none, so Open returns null.
    return entry ? m_pImage->OpenFile(*entry) : nullptr;
  }
  std::optional<std::string> host = Resolve(windowsPath);
  return host ? tFile::OpenHost(*host) : nullptr;
}
