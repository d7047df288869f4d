/*
 * Gets programs and documents on a disc image ready to run by copying the folder that holds them
 * into a cache on the host, then moving the process into the matching cache folder. m_Current
 * holds the disc's current folder as components below the root. FromCurrent resolves Windows paths
 * against it, and HostFolder maps components to cache paths in the image's own spelling.
 * EnterCurrent makes that cache folder and changes into it. PrepareProgram and PrepareDocument
 * check whether the named file lies on the image, extract its folder through ExtractFolder, and
 * enter the current folder last.
 */
#include "platform/posix/tImageStarter.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "platform/Debug.h"
#include "platform/tDiscExtractor.h"

namespace {

constexpr std::string_view kExeSuffix = ".exe";

// A leading slash or backslash, or a colon as second character, counts as rooted, so "D:SETUP" is
// rooted too.
bool IsRooted(std::string_view path) {
  return (!path.empty() && (path[0] == '\\' || path[0] == '/')) ||
         (path.size() >= 2 && path[1] == ':');
}

// The name must be longer than ".exe", so ".exe" alone does not count. Only ASCII A to Z are
// lowered, which makes "SETUP.EXE" match.
bool EndsWithExe(const std::string& name) {
  if (name.size() <= kExeSuffix.size()) {
    return false;
  }
  std::string end = name.substr(name.size() - kExeSuffix.size());
  for (char& c : end) {
    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return end == kExeSuffix;
}

// The names a program goes by, as the starter tries them: its native twin without ".exe", and
// a name without an extension with ".exe".
std::vector<std::string> Candidates(const std::string& name) {
  // The name as given comes first. "SETUP.EXE" adds "SETUP", "setup" adds "setup.exe", and
  // "readme.txt" stays alone.
  std::vector<std::string> names = {name};
  if (EndsWithExe(name)) {
    names.push_back(name.substr(0, name.size() - kExeSuffix.size()));
  } else if (name.find('.') == std::string::npos) {
    names.push_back(name + std::string(kExeSuffix));
  }
  return names;
}

// The folder part and the last component of a Windows path.
std::pair<std::string, std::string> Split(std::string_view path) {
  // "\GAMES\RUN.EXE" splits into "\GAMES\" and "RUN.EXE", "D:RUN" into "D:" and "RUN", and "RUN"
  // into "" and "RUN". The folder part keeps its trailing separator.
  size_t slash = path.find_last_of("\\/");
  if (slash == std::string_view::npos) {
    size_t drive = path.size() >= 2 && path[1] == ':' ? 2 : 0;
    return {std::string(path.substr(0, drive)), std::string(path.substr(drive))};
  }
  return {std::string(path.substr(0, slash + 1)), std::string(path.substr(slash + 1))};
}

}  // namespace

tImageStarter::tImageStarter(tDiscFiles disc, std::string ownFolder)
    : m_Disc(std::move(disc)), m_OwnFolder(std::move(ownFolder)) {
  if (m_Disc.Image()) {
    // Without an image the cache root stays empty.
    m_CacheRoot = tDiscExtractor::CacheFolder(*m_Disc.Image());
  }
}

std::string tImageStarter::WindowsPath(const std::vector<std::string>& components) {
  // {"GAMES", "DATA"} gives "\GAMES\DATA\" and no components give "\". The trailing backslash lets
  // callers append a name directly.
  std::string path = "\\";
  for (const std::string& component : components) {
    path += component + "\\";
  }
  return path;
}

std::vector<std::string> tImageStarter::FromCurrent(std::string_view windowsPath) const {
  if (IsRooted(windowsPath)) {
    return tDiscFiles::Components(windowsPath);
  }
  // A relative path is appended to the current folder's Windows path before it is split into
  // components.
  return tDiscFiles::Components(WindowsPath(m_Current) + std::string(windowsPath));
}

// The cache's folder for the disc folder, spelled as the image spells its names.
std::string tImageStarter::HostFolder(const std::vector<std::string>& components) const {
  // Each prefix is looked up in the image so the host folder takes the image's spelling of every
  // name. A component the image lacks is used as given.
  std::string host = m_CacheRoot;
  std::vector<std::string> walked;
  for (const std::string& component : components) {
    walked.push_back(component);
    std::optional<tDiscImage::tEntry> entry = m_Disc.FindInImage(WindowsPath(walked));
    host += "/" + (entry ? entry->m_Name : component);
  }
  return host;
}

bool tImageStarter::EnterCurrent() {
  std::string host = HostFolder(m_Current);
  std::error_code error;
  // A failure to make the folders is not checked here; the chdir that follows reports it.
  std::filesystem::create_directories(host, error);
  if (::chdir(host.c_str()) != 0) {
    OutputDebugText(("Could not enter the image's cache folder \"" + host + "\"\n").c_str());
    return false;
  }
  return true;
}

bool tImageStarter::ChangeDirectory(std::string_view windowsPath) {
  std::vector<std::string> folder = FromCurrent(windowsPath);
  if (!m_Disc.IsFolder(WindowsPath(folder))) {
    return false;
  }
  // The old folder is kept so that m_Current is put back when entering the new one fails.
  std::vector<std::string> before = m_Current;
  m_Current = std::move(folder);
  if (!EnterCurrent()) {
    m_Current = std::move(before);
    return false;
  }
  return true;
}

void tImageStarter::FollowCurrentDirectory() {
  std::error_code error;
  std::filesystem::path here = std::filesystem::current_path(error);
  std::filesystem::path root = std::filesystem::absolute(m_CacheRoot, error);
  std::filesystem::path below = here.lexically_relative(root);
  // Nothing changes when the current directory lies outside the cache, which makes the relative
  // path begin with "..", or when there is no cache root. At the cache root itself the relative
  // path is ".", which is skipped, leaving m_Current empty.
  if (error || m_CacheRoot.empty() || below.empty() || *below.begin() == "..") {
    return;
  }
  m_Current.clear();
  for (const std::filesystem::path& part : below) {
    if (part != ".") {
      m_Current.push_back(part.string());
    }
  }
}

bool tImageStarter::HasOnDisc(const std::vector<std::string>& folder,
                              const std::string& name) const {
  for (const std::string& candidate : Candidates(name)) {
    std::optional<tDiscImage::tEntry> entry = m_Disc.FindInImage(WindowsPath(folder) + candidate);
    // A candidate counts only as a file; a folder of that name does not.
    if (entry && !entry->m_IsFolder) {
      return true;
    }
  }
  return false;
}

bool tImageStarter::PrepareProgram(const std::string& program, const tBusy& busy,
                                   std::string& error) {
  auto [folderPart, name] = Split(program);
  std::vector<std::string> folder = FromCurrent(folderPart);
  // For a bare name the own folder is searched first. A match there extracts nothing and only
  // enters the current folder. With no own folder set, the check inside the loop keeps any
  // candidate from resolving.
  if (folderPart.empty()) {
    // A bare name is the running program's own before it is the disc's.
    tDiscFiles own(m_OwnFolder.empty() ? "/nonexistent" : m_OwnFolder);
    for (const std::string& candidate : Candidates(name)) {
      if (!m_OwnFolder.empty() && own.Resolve(candidate)) {
        return EnterCurrent();
      }
    }
  }
  // A program that is not on the image, such as one found on the host, is not extracted and still
  // counts as ready.
  if (!name.empty() && HasOnDisc(folder, name) &&
      !ExtractFolder(folder, WindowsPath(folder) + name, busy, error)) {
    return false;
  }
  // The result of EnterCurrent is not passed on here; the call reports true either way.
  EnterCurrent();
  return true;
}

bool tImageStarter::PrepareDocument(std::string_view path, const tBusy& busy, std::string& error) {
  auto [folderPart, name] = Split(path);
  std::vector<std::string> folder = FromCurrent(folderPart);
  std::optional<tDiscImage::tEntry> entry = m_Disc.FindInImage(WindowsPath(folder) + name);
  // A web address, or a document that isn't there: the shell says so itself.
  if (!name.empty() && entry && !entry->m_IsFolder &&
      !ExtractFolder(folder, std::string(path), busy, error)) {
    return false;
  }
  EnterCurrent();
  return true;
}

bool tImageStarter::ExtractFolder(const std::vector<std::string>& folder, const std::string& what,
                                  const tBusy& busy, std::string& error) {
  std::optional<tDiscImage::tEntry> entry = m_Disc.FindInImage(WindowsPath(folder));
  std::string reason = "the folder can't be read";
  bool ok = false;
  // The folder itself must be a folder of the image, or the default reason is reported.
  if (entry && entry->m_IsFolder) {
    std::string host = HostFolder(folder);
    const tDiscImage& image = *m_Disc.Image();
    // The lambda captures locals by reference. Every path waits for the result, through wait or
    // get, before they go out of scope.
    auto work = std::async(std::launch::async, [&image, &entry, &host, &reason] {
      return tDiscExtractor(image).Extract(*entry, host, reason);
    });
    // An extraction finished within kBusyAfterMs (500 ms) never calls busy. A longer one is
    // bracketed by busy(true) and busy(false) around the full wait.
    if (work.wait_for(std::chrono::milliseconds(kBusyAfterMs)) != std::future_status::ready) {
      if (busy) {
        busy(true);
      }
      work.wait();
      if (busy) {
        busy(false);
      }
    }
    ok = work.get();
  }
  if (!ok) {
    // The message names what was asked for, the image and the reason, for example "Failed to copy
    // \GAMES\RUN.EXE from the disc image IMG (REASON)".
    error =
        "Failed to copy " + what + " from the disc image " + m_Disc.Root() + " (" + reason + ")";
  }
  return ok;
}
