/*
 * Copies entries of a tDiscImage to host paths and names the cache folder they go to. Extract
 * makes the parent folders, then ExtractFolder recurses through the image's listings, and
 * ExtractFile streams each file into a temporary file that is renamed into place. State lasts
 * across calls: m_Visiting holds the sectors of the folders being walked, and m_Bytes sums every
 * file size opened, so the size limit covers all extractions together. m_Written counts completed
 * files.
 */
#include "platform/tDiscExtractor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/Environment.h"

namespace {

// Deeper folders than a disc's paths can have are taken for a loop.
constexpr int kDeepestFolder = 32;
// A folder tree may hold this many times the image's own bytes (files may share their data);
// more is a hostile image.
constexpr uint64_t kMostBytesPerImageByte = 4;
// The number of bytes asked of each Read, and the size of the buffer each file copy allocates.
constexpr size_t kCopyBytes = 256 * 1024;
constexpr char kCacheName[] = "kaderoncd";
constexpr int kHashDigits = 12;

// Reads errno, so it must run right after the failing call, before anything else can change errno.
std::string Describe(const std::string& path) {
  return path + ": " + std::strerror(errno);
}

// A folder's name from the volume's: letters, digits, '-' and '_' kept, anything else '_'.
std::string FolderName(const std::string& volumeId) {
  // For example, "MY DISC" becomes "MY_DISC"; an empty volume ID gives an empty name.
  std::string name;
  for (char c : volumeId) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '_';
    name += plain ? c : '_';
  }
  return name;
}

// FNV-1a, 64 bits: short and steady from run to run.
uint64_t Hash(const std::string& text) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (unsigned char c : text) {
    // Each byte is XORed in, then multiplied; unsigned overflow wraps modulo 2^64.
    hash = (hash ^ c) * 0x100000001b3ULL;
  }
  return hash;
}

// True when path is a real folder (not a link to one), made when missing.
bool MakeFolder(const std::string& path, std::string& error) {
  struct stat info;
  // Uses lstat rather than stat, so a symbolic link is reported as something else and not
  // followed.
  if (::lstat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      return true;
    }
    error = path + ": there is something else than a folder there";
    return false;
  }
  // A folder made between the lstat and the mkdir shows up as EEXIST, which is accepted.
  if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
    error = Describe(path);
    return false;
  }
  return true;
}

bool WriteAll(int file, const char* bytes, size_t count) {
  while (count > 0) {
    ssize_t written = ::write(file, bytes, count);
    // An interrupted write is retried and a short write goes on with the rest; a write of zero
    // bytes counts as failure, so the loop cannot spin.
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return false;
    }
    bytes += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

std::string tDiscExtractor::CacheFolder(const tDiscImage& image) {
  std::string base;
  const char* cache = GetEnvironmentValue("XDG_CACHE_HOME");
  // An empty XDG_CACHE_HOME counts as unset; without HOME the cache goes under ./.cache.
  if (cache != nullptr && cache[0] != 0) {
    base = cache;
  } else {
    const char* home = GetEnvironmentValue("HOME");
    base = std::string(home != nullptr ? home : ".") + "/.cache";
  }
  std::error_code ignored;
  std::string identity = std::filesystem::absolute(image.Path(), ignored).string();
  struct stat info;
  // Adds the size and st_mtim to nanoseconds, so an image replaced in place hashes differently;
  // when stat fails, only the path counts.
  if (::stat(image.Path().c_str(), &info) == 0) {
    identity += "\n" + std::to_string(info.st_size) + "\n" + std::to_string(info.st_mtim.tv_sec) +
                "." + std::to_string(info.st_mtim.tv_nsec);
  }
  char digits[32];
  // Prints sixteen hex digits, of which the first kHashDigits, the high 48 bits, name the folder.
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(Hash(identity)));
  return base + "/" + kCacheName + "/" + FolderName(image.VolumeId()) + "-" +
         std::string(digits, kHashDigits);
}

bool tDiscExtractor::Extract(const tDiscImage::tEntry& entry, const std::string& hostPath,
                             std::string& error) {
  std::error_code ignored;
  std::filesystem::path parent = std::filesystem::path(hostPath).parent_path();
  if (!parent.empty()) {
    // Parent folders are made with errors ignored; a failure surfaces when the folder or file
    // itself can't be made.
    std::filesystem::create_directories(parent, ignored);
  }
  if (entry.m_IsFolder) {
    return ExtractFolder(entry, hostPath, 0, error);
  }
  return ExtractFile(entry, hostPath, error);
}

bool tDiscExtractor::ExtractFolder(const tDiscImage::tEntry& folder, const std::string& hostPath,
                                   int depth, std::string& error) {
  // The depth limit catches deep trees, and m_Visiting catches a folder that lists one of its own
  // ancestors by sector.
  if (depth > kDeepestFolder || m_Visiting.count(folder.m_Sector) != 0) {
    error = folder.m_Path + ": the image's folders run in a loop";
    return false;
  }
  const std::vector<tDiscImage::tEntry>* entries = m_Image.List(folder);
  if (entries == nullptr) {
    error = folder.m_Path + ": the image's folder can't be read";
    return false;
  }
  if (!MakeFolder(hostPath, error)) {
    return false;
  }
  // Inserted only after the checks and erased on every way out of the loop, so the same folder may
  // still be walked again from another branch or a later call.
  m_Visiting.insert(folder.m_Sector);
  bool ok = true;
  for (const tDiscImage::tEntry& entry : *entries) {
    std::string target = hostPath + "/" + entry.m_Name;
    ok = entry.m_IsFolder ? ExtractFolder(entry, target, depth + 1, error)
                          : ExtractFile(entry, target, error);
    if (!ok) {
      break;
    }
  }
  m_Visiting.erase(folder.m_Sector);
  return ok;
}

bool tDiscExtractor::ExtractFile(const tDiscImage::tEntry& file, const std::string& hostPath,
                                 std::string& error) {
  struct stat info;
  bool there = ::lstat(hostPath.c_str(), &info) == 0;
  // A regular file of the entry's size counts as already extracted; its content is not compared.
  if (there && S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) == file.m_Size) {
    return true;
  }
  if (there && !S_ISREG(info.st_mode)) {
    error = hostPath + ": there is something else than a file there";
    return false;
  }
  std::unique_ptr<tFile> source = m_Image.OpenFile(file);
  if (!source) {
    error = file.m_Path + ": the file lies outside the image";
    return false;
  }
  // Counted before copying and kept across calls, so listed sizes adding up past four times
  // DataBytes stop the extraction here.
  m_Bytes += file.m_Size;
  if (m_Bytes > m_Image.DataBytes() * kMostBytesPerImageByte) {
    error = file.m_Path + ": the image claims more data than it holds";
    return false;
  }
  std::string passing = hostPath + ".part-XXXXXX";
  // mkstemp fills in the XXXXXX and creates the file exclusively, beside the target, so the rename
  // stays on one file system.
  int out = ::mkstemp(passing.data());
  if (out < 0) {
    error = Describe(hostPath);
    return false;
  }
  std::vector<char> buffer(kCopyBytes);
  uint64_t left = file.m_Size;
  bool ok = true;
  while (ok && left > 0) {
    size_t read = source->Read(buffer.data(), buffer.size());
    // A Read of zero bytes before the size is reached means the data ran short; errno is set to
    // EIO so Describe has a reason to give.
    if (read == 0) {
      errno = EIO;
      ok = false;
      break;
    }
    ok = WriteAll(out, buffer.data(), read);
    // The min keeps left from wrapping if Read returns more than is left.
    left -= std::min<uint64_t>(left, read);
  }
  // Programs on a disc are run from their copies; the image keeps no mode bits worth trusting.
  ok = ok && ::fchmod(out, 0755) == 0;
  // close runs even after a failed write, so the descriptor is always released.
  ok = ::close(out) == 0 && ok;
  if (ok && ::rename(passing.c_str(), hostPath.c_str()) == 0) {
    ++m_Written;
    return true;
  }
  // On any failure the passing file is removed, and the target under its own name is left as it
  // was.
  error = Describe(hostPath);
  ::unlink(passing.c_str());
  return false;
}
