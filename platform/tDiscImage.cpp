#include "platform/tDiscImage.h"

#include <cdio/cdio.h>
#include <cdio/iso9660.h>
#include <cdio/logging.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

constexpr uint64_t kSectorBytes = ISO_BLOCKSIZE;
constexpr uint64_t kRawSectorBytes = 2352;
// The volume descriptors start at this sector on every ISO 9660 volume.
constexpr uint64_t kDescriptorSector = 16;
constexpr char kStandardId[] = "CD001";
// Where the user data of a raw sector begins: after sync and header (MODE1), and after the
// subheader too (MODE2 form 1).
constexpr uint64_t kMode1DataStart = 16;
constexpr uint64_t kMode2DataStart = 24;
constexpr unsigned char kSync[12] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
// A cue sheet is a small text file.
constexpr uint64_t kLargestCueSheet = 64 * 1024;
// No disc's folder holds more records than this many bytes take; a larger one is damage.
constexpr uint64_t kLargestFolder = 16 * 1024 * 1024;
// What a file over the image reads from it at a time.
constexpr uint64_t kWindowSectors = 4;

enum class tKind { kNone, kIso, kRaw, kCue };

// The library's complaints about a damaged image would reach the user's terminal; the reader
// says itself what went wrong.
void Quiet(cdio_log_level_t, const char*) {}

std::string ReadStart(const std::string& hostPath, uint64_t count) {
  std::ifstream file(hostPath, std::ios::binary);
  std::string bytes(count, '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0)));
  return bytes;
}

bool HasStandardId(const std::string& bytes, uint64_t at) {
  return bytes.size() >= at + 6 && bytes.compare(at + 1, 5, kStandardId) == 0;
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return text;
}

// A cue sheet: text only, with a FILE line and a TRACK line.
bool IsCueSheet(const std::string& bytes) {
  if (bytes.empty() || bytes.find('\0') != std::string::npos) {
    return false;
  }
  std::string text = "\n" + Lower(bytes);
  auto hasLine = [&text](const char* word) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
      size_t lineStart = text.rfind('\n', at) + 1;
      if (text.find_first_not_of(" \t\r", lineStart) == at) {
        return true;
      }
    }
    return false;
  };
  return hasLine("file ") && hasLine("track ");
}

tKind KindOf(const std::string& hostPath) {
  struct stat info;
  if (::stat(hostPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return tKind::kNone;
  }
  uint64_t rawDescriptor = kDescriptorSector * kRawSectorBytes;
  std::string start = ReadStart(hostPath, rawDescriptor + kRawSectorBytes);
  if (HasStandardId(start, kDescriptorSector * kSectorBytes)) {
    return tKind::kIso;
  }
  if (start.size() >= sizeof kSync && std::memcmp(start.data(), kSync, sizeof kSync) == 0 &&
      (HasStandardId(start, rawDescriptor + kMode1DataStart) ||
       HasStandardId(start, rawDescriptor + kMode2DataStart))) {
    return tKind::kRaw;
  }
  if (static_cast<uint64_t>(info.st_size) <= kLargestCueSheet && IsCueSheet(start)) {
    return tKind::kCue;
  }
  return tKind::kNone;
}

// The raw image that a cue sheet names, opened through it; its first track must hold data.
CdIo_t* OpenCueSheet(const std::string& cuePath, std::string& binPath, std::string& error) {
  CdIo_t* cdio = cdio_open_cue(cuePath.c_str());
  if (cdio == nullptr) {
    error = "its cue sheet can't be read, or names no image file that is there";
    return nullptr;
  }
  track_format_t format = cdio_get_track_format(cdio, cdio_get_first_track_num(cdio));
  const char* source = cdio_get_arg(cdio, "source");
  if (format != TRACK_FORMAT_DATA && format != TRACK_FORMAT_XA) {
    error = "its cue sheet's first track holds no data";
  } else if (source == nullptr || source[0] == 0) {
    error = "its cue sheet names no image file";
  } else {
    binPath = source;
    return cdio;
  }
  cdio_destroy(cdio);
  return nullptr;
}

// The image file that a cue sheet's first FILE line names, from the sheet's folder.
std::optional<std::string> FileOfCueSheet(const std::string& cuePath) {
  std::ifstream sheet(cuePath);
  std::string line;
  while (std::getline(sheet, line)) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || Lower(line.substr(at, 5)) != "file ") {
      continue;
    }
    size_t open = line.find('"', at);
    size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close == std::string::npos) {
      return std::nullopt;
    }
    std::filesystem::path name = line.substr(open + 1, close - open - 1);
    return name.is_absolute() ? name.string()
                              : (std::filesystem::path(cuePath).parent_path() / name).string();
  }
  return std::nullopt;
}

// A raw image is opened through a cue sheet of one data track, written for the moment it takes
// the reader to take the image in, beside a link to the image (the reader looks for an image
// file named as its cue sheet). folder is the sheet's folder, for the caller to remove.
CdIo_t* OpenRawImage(const std::string& binPath, std::string& folder, std::string& error) {
  std::error_code ignored;
  std::string absolute = std::filesystem::absolute(binPath, ignored).string();
  std::string start = ReadStart(binPath, kMode1DataStart);
  int mode = start.size() == kMode1DataStart ? start[kMode1DataStart - 1] : 0;
  folder = (std::filesystem::temp_directory_path(ignored) / "kaderoncd-XXXXXX").string();
  if ((mode != 1 && mode != 2) || ::mkdtemp(folder.data()) == nullptr) {
    folder.clear();
    error = "its raw sectors can't be read";
    return nullptr;
  }
  std::filesystem::create_symlink(absolute, folder + "/image.bin", ignored);
  {
    std::ofstream sheet(folder + "/image.cue", std::ios::binary);
    sheet << "FILE \"image.bin\" BINARY\n  TRACK 01 MODE" << mode
          << "/2352\n    INDEX 01 00:00:00\n";
  }
  std::string ignoredBin;
  return OpenCueSheet(folder + "/image.cue", ignoredBin, error);
}

// Whether the directory records of one sector keep within their sector, their names and their
// system use entries (Rock Ridge) within their records.
bool AreSoundRecords(const unsigned char* sector) {
  constexpr size_t kFixedPart = 33;
  constexpr size_t kNameLength = 32;
  constexpr size_t kSystemUseHeader = 4;
  size_t at = 0;
  while (at < kSectorBytes && sector[at] != 0) {
    size_t length = sector[at];
    size_t name = sector[at + kNameLength];
    if (length < kFixedPart || at + length > kSectorBytes || kFixedPart + name > length) {
      return false;
    }
    size_t use = kFixedPart + name + (name % 2 == 0 ? 1 : 0);
    while (use + kSystemUseHeader <= length) {
      size_t entry = sector[at + use + 2];
      if (entry == 0) {
        break;
      }
      if (entry < kSystemUseHeader || use + entry > length) {
        return false;
      }
      use += entry;
    }
    at += length;
  }
  return true;
}

// The name as the menu looks for it: a plain ISO 9660 name loses its ";1" version and then a
// lone trailing dot ("README.;1" is "README").
std::string CleanName(std::string name, bool plain) {
  if (!plain) {
    return name;
  }
  size_t semicolon = name.rfind(';');
  if (semicolon != std::string::npos &&
      name.find_first_not_of("0123456789", semicolon + 1) == std::string::npos) {
    name.resize(semicolon);
  }
  if (name.size() > 1 && name.back() == '.' && name[name.size() - 2] != '.') {
    name.pop_back();
  }
  return name;
}

// A name that can stand for one file: not empty, not "." or "..", no separator, no control
// character. Anything else on an image is damage, and the entry is passed by.
bool IsSafeName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") {
    return false;
  }
  return std::none_of(name.begin(), name.end(), [](char c) {
    unsigned char byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || c == '/' || c == '\\';
  });
}

std::string TrimmedVolumeId(const char* id) {
  std::string text = id != nullptr ? id : "";
  while (!text.empty() && (text.back() == ' ' || text.back() == 0)) {
    text.pop_back();
  }
  return text.empty() ? "disc" : text;
}

}  // namespace

// The reader of the image: the ISO 9660 image reader on an image of 2048-byte sectors, the CD
// reader (through the cue sheet) on raw sectors, whose user data it takes out of each sector.
struct tDiscImage::tHandle {
  iso9660_t* m_pIso = nullptr;
  CdIo_t* m_pCd = nullptr;
  ~tHandle() {
    if (m_pIso != nullptr) {
      iso9660_close(m_pIso);
    }
    if (m_pCd != nullptr) {
      cdio_destroy(m_pCd);
    }
  }
  bool ReadPvd(iso9660_pvd_t& pvd) const {
    return m_pIso != nullptr ? iso9660_ifs_read_pvd(m_pIso, &pvd)
                             : iso9660_fs_read_pvd(m_pCd, &pvd);
  }
  iso9660_stat_t* Stat(const char* path) const {
    return m_pIso != nullptr ? iso9660_ifs_stat(m_pIso, path) : iso9660_fs_stat(m_pCd, path);
  }
  CdioList_t* ReadDir(const char* path) const {
    return m_pIso != nullptr ? iso9660_ifs_readdir(m_pIso, path) : iso9660_fs_readdir(m_pCd, path);
  }
  bool Joliet() const {
    return (m_pIso != nullptr ? iso9660_ifs_get_joliet_level(m_pIso)
                              : cdio_get_joliet_level(m_pCd)) != 0;
  }
  // Reads count whole sectors from sector; the bytes read.
  uint64_t Read(uint64_t sector, uint64_t count, char* buffer) const {
    if (m_pIso != nullptr) {
      long read = iso9660_iso_seek_read(m_pIso, buffer, static_cast<lsn_t>(sector),
                                        static_cast<long>(count));
      return read > 0 ? static_cast<uint64_t>(read) : 0;
    }
    driver_return_code_t result = cdio_read_data_sectors(
        m_pCd, buffer, static_cast<lsn_t>(sector), ISO_BLOCKSIZE, static_cast<uint32_t>(count));
    return result == DRIVER_OP_SUCCESS ? count * kSectorBytes : 0;
  }
};

// A file of the image: its sectors read a window at a time.
class tDiscImage::tFileSource : public tFile::tSource {
 public:
  tFileSource(std::shared_ptr<const tDiscImage> image, uint32_t sector, uint64_t size)
      : m_pImage(std::move(image)), m_Sector(sector), m_Size(size) {}

  size_t ReadAt(uint64_t offset, void* buffer, size_t count) override {
    if (offset >= m_Size) {
      return 0;
    }
    count = static_cast<size_t>(std::min<uint64_t>(count, m_Size - offset));
    size_t done = 0;
    while (done < count) {
      uint64_t at = offset + done;
      uint64_t whole = (count - done) / kSectorBytes * kSectorBytes;
      if (!InWindow(at) && at % kSectorBytes == 0 && whole >= kWindowSectors * kSectorBytes) {
        // A large read of whole sectors goes straight into the caller's buffer.
        size_t read = m_pImage->Read(m_Sector, at, static_cast<char*>(buffer) + done,
                                     static_cast<size_t>(whole));
        done += read;
        if (read < whole) {
          break;
        }
        continue;
      }
      if (!InWindow(at) && !Fill(at)) {
        break;
      }
      size_t part = static_cast<size_t>(
          std::min<uint64_t>(count - done, m_WindowStart + m_Window.size() - at));
      std::memcpy(static_cast<char*>(buffer) + done, m_Window.data() + (at - m_WindowStart), part);
      done += part;
    }
    return done;
  }

  uint64_t Size() const override { return m_Size; }

 private:
  bool InWindow(uint64_t at) const {
    return at >= m_WindowStart && at < m_WindowStart + m_Window.size();
  }

  bool Fill(uint64_t at) {
    m_WindowStart = at - at % kSectorBytes;
    uint64_t wanted = std::min(kWindowSectors * kSectorBytes, m_Size - m_WindowStart);
    m_Window.resize(static_cast<size_t>(wanted));
    m_Window.resize(m_pImage->Read(m_Sector, m_WindowStart, m_Window.data(), m_Window.size()));
    return !m_Window.empty();
  }

  std::shared_ptr<const tDiscImage> m_pImage;
  uint32_t m_Sector;
  uint64_t m_Size;
  uint64_t m_WindowStart = 0;
  std::vector<char> m_Window;
};

tDiscImage::~tDiscImage() = default;

bool tDiscImage::LooksLikeImage(const std::string& hostPath) {
  return KindOf(hostPath) != tKind::kNone;
}

std::shared_ptr<tDiscImage> tDiscImage::Open(const std::string& hostPath, std::string& error) {
  cdio_log_set_handler(Quiet);
  tKind kind = KindOf(hostPath);
  std::string readPath = hostPath;
  if (kind == tKind::kNone) {
    error = "it is no ISO 9660 image, raw CD image or cue sheet";
    return nullptr;
  }
  CdIo_t* cue = nullptr;
  if (kind == tKind::kCue) {
    // The cue sheet is the reader's own to read where it names an image file of its own name;
    // else the image file it names is read as one given by itself.
    cue = OpenCueSheet(hostPath, readPath, error);
    if (cue == nullptr) {
      std::optional<std::string> file = FileOfCueSheet(hostPath);
      if (!file) {
        return nullptr;
      }
      readPath = *file;
    }
    kind = KindOf(readPath);
    if (kind != tKind::kRaw) {
      if (cue != nullptr) {
        cdio_destroy(cue);
      }
      error = "the image file its cue sheet names holds no raw CD sectors with an ISO 9660 volume";
      return nullptr;
    }
  }
  std::shared_ptr<tDiscImage> image(new tDiscImage);
  image->m_Path = hostPath;
  image->m_pHandle = std::make_unique<tHandle>();
  tHandle& handle = *image->m_pHandle;
  std::string sheetFolder;
  if (cue != nullptr) {
    handle.m_pCd = cue;
  } else if (kind == tKind::kIso) {
    handle.m_pIso = iso9660_open_ext(readPath.c_str(), ISO_EXTENSION_ALL);
  } else {
    handle.m_pCd = OpenRawImage(readPath, sheetFolder, error);
  }
  // The reader holds the image file open once it has read from it.
  struct tSheetRemover {
    std::string& m_Folder;
    ~tSheetRemover() {
      std::error_code ignored;
      if (!m_Folder.empty()) {
        std::filesystem::remove_all(m_Folder, ignored);
      }
    }
  } remover{sheetFolder};
  struct stat info;
  uint64_t frame = kind == tKind::kIso ? kSectorBytes : kRawSectorBytes;
  image->m_Sectors =
      ::stat(readPath.c_str(), &info) == 0 ? static_cast<uint64_t>(info.st_size) / frame : 0;
  if ((handle.m_pIso == nullptr && handle.m_pCd == nullptr) ||
      (handle.m_pCd != nullptr && !iso9660_fs_read_superblock(handle.m_pCd, ISO_EXTENSION_ALL))) {
    error = "its volume descriptors can't be read";
    return nullptr;
  }
  if (!image->Load(readPath, error)) {
    return nullptr;
  }
  error.clear();
  return image;
}

bool tDiscImage::Load(const std::string&, std::string& error) {
  iso9660_pvd_t pvd;
  if (!m_pHandle->ReadPvd(pvd)) {
    error = "its volume descriptor can't be read";
    return false;
  }
  int claimed = iso9660_get_pvd_space_size(&pvd);
  if (claimed <= 0 || static_cast<uint64_t>(claimed) > m_Sectors) {
    error = "it is cut short: the volume has " + std::to_string(claimed) +
            " sectors, the file holds " + std::to_string(m_Sectors);
    return false;
  }
  char* id = iso9660_get_volume_id(&pvd);
  m_VolumeId = TrimmedVolumeId(id);
  cdio_free(id);
  iso9660_stat_t* root = m_pHandle->Stat("/");
  if (root == nullptr) {
    error = "its root folder can't be found";
    return false;
  }
  m_Root.m_Path = "/";
  m_Root.m_IsFolder = true;
  m_Root.m_Sector = root->lsn;
  m_Root.m_Size = root->size;
  iso9660_stat_free(root);
  if (List(m_Root) == nullptr) {
    error = "its root folder can't be read";
    return false;
  }
  return true;
}

bool tDiscImage::Contains(const tEntry& entry) const {
  uint64_t sectors = (entry.m_Size + kSectorBytes - 1) / kSectorBytes;
  return entry.m_Sector <= m_Sectors && sectors <= m_Sectors - entry.m_Sector;
}

// The reader takes a folder's records at their word; a record that reaches past its own end
// would make it read past its buffers, so every record is looked at first.
bool tDiscImage::HasSoundRecords(const tEntry& folder) const {
  if (folder.m_Size > kLargestFolder) {
    return false;
  }
  uint64_t sectors = (folder.m_Size + kSectorBytes - 1) / kSectorBytes;
  std::vector<unsigned char> bytes(static_cast<size_t>(sectors * kSectorBytes));
  if (m_pHandle->Read(folder.m_Sector, sectors, reinterpret_cast<char*>(bytes.data())) !=
      bytes.size()) {
    return false;
  }
  for (uint64_t i = 0; i < sectors; ++i) {
    if (!AreSoundRecords(bytes.data() + i * kSectorBytes)) {
      return false;
    }
  }
  return true;
}

const std::vector<tDiscImage::tEntry>* tDiscImage::List(const tEntry& folder) const {
  std::lock_guard<std::mutex> hold(m_Lock);
  auto known = m_Listings.find(folder.m_Path);
  if (known != m_Listings.end()) {
    return known->second ? &*known->second : nullptr;
  }
  std::optional<std::vector<tEntry>>& listing = m_Listings[folder.m_Path];
  // A folder outside the image is never handed to the reader, which would take its size at
  // its word.
  if (!folder.m_IsFolder || !Contains(folder) || !HasSoundRecords(folder)) {
    return nullptr;
  }
  CdioList_t* entries = m_pHandle->ReadDir(folder.m_Path.c_str());
  if (entries == nullptr) {
    return nullptr;
  }
  bool plain = !m_pHandle->Joliet();
  listing.emplace();
  for (CdioListNode_t* node = _cdio_list_begin(entries); node != nullptr;
       node = _cdio_list_node_next(node)) {
    auto* stat = static_cast<iso9660_stat_t*>(_cdio_list_node_data(node));
    std::string raw = stat->filename;
    std::string name = CleanName(raw, plain && stat->rr.b3_rock != yep);
    if (!IsSafeName(raw) || !IsSafeName(name)) {
      continue;
    }
    tEntry entry;
    entry.m_Name = std::move(name);
    entry.m_Path = (folder.m_Path == "/" ? "/" : folder.m_Path + "/") + raw;
    entry.m_IsFolder = stat->type == iso9660_stat_s::_STAT_DIR;
    entry.m_Sector = stat->lsn;
    entry.m_Size = stat->size;
    listing->push_back(std::move(entry));
  }
  iso9660_filelist_free(entries);
  return &*listing;
}

std::unique_ptr<tFile> tDiscImage::OpenFile(const tEntry& file) const {
  if (file.m_IsFolder || !Contains(file)) {
    return nullptr;
  }
  return std::make_unique<tFile>(
      std::make_unique<tFileSource>(shared_from_this(), file.m_Sector, file.m_Size));
}

size_t tDiscImage::Read(uint32_t sector, uint64_t offset, void* buffer, size_t count) const {
  uint64_t first = sector + offset / kSectorBytes;
  uint64_t skip = offset % kSectorBytes;
  uint64_t sectors = (skip + count + kSectorBytes - 1) / kSectorBytes;
  if (first >= m_Sectors) {
    return 0;
  }
  sectors = std::min(sectors, m_Sectors - first);
  if (skip == 0 && count % kSectorBytes == 0) {
    std::lock_guard<std::mutex> hold(m_Lock);
    return static_cast<size_t>(m_pHandle->Read(first, sectors, static_cast<char*>(buffer)));
  }
  std::vector<char> bytes(static_cast<size_t>(sectors * kSectorBytes));
  uint64_t read = 0;
  {
    std::lock_guard<std::mutex> hold(m_Lock);
    read = m_pHandle->Read(first, sectors, bytes.data());
  }
  if (read <= skip) {
    return 0;
  }
  size_t got = static_cast<size_t>(std::min<uint64_t>(count, read - skip));
  std::memcpy(buffer, bytes.data() + skip, got);
  return got;
}
