/*
 * Finds and starts programs named by a Windows-style command line on a POSIX host. PlanWhy sends a
 * name that has a folder to the disc root or the current folder. It searches a bare name in the
 * own folder, the current folder and then PATH. Each candidate file goes to PlanForFile, which
 * classifies it by its first bytes and headers and builds a tPlan: a native program runs as
 * itself, and any other kind that passes CheckProgramKind runs with wine as the first word. Check
 * reports the first reason a found file could not run. Start spawns and reaps a native program in
 * the background, but gives wine a grace period to catch an early failure. StartAndWait waits for
 * the exit code.
 */
#include "platform/posix/tProgramStarter.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/Debug.h"
#include "platform/Environment.h"
#include "platform/tCodePage.h"

extern char** environ;

namespace {

constexpr std::string_view kExeSuffix = ".exe";
constexpr char kWine[] = "wine";
// Enough of a file's start to tell ELF, "#!" and "MZ" apart.
constexpr size_t kMagicSize = 4;
// The first descriptor that a started program is not handed.
constexpr int kFirstPrivateDescriptor = 3;
// Exit codes are below this; a signal's end is told above it, as shells do.
constexpr int kSignalExitBase = 128;

void Debug(const std::string& text) {
  OutputDebugText(text.c_str());
}

// The suffix is compared ignoring ASCII case, so "RUN.EXE" ends with ".exe".
bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         tCodePage::EqualNoCaseAscii(text.substr(text.size() - suffix.size()), suffix);
}

bool HasFolder(std::string_view name) {
  // A drive ("C:x") or any slash or backslash makes the name a path rather than a name to search
  // for.
  bool drive = name.size() >= 2 && name[1] == ':';
  return drive || name.find_first_of("\\/") != std::string_view::npos;
}

// A path from the root of the disc: a leading backslash or a drive, as Windows writes them.
bool IsRooted(std::string_view path) {
  return (!path.empty() && (path[0] == '\\' || path[0] == '/')) ||
         (path.size() >= 2 && path[1] == ':');
}

// The last component of a Windows name has no dot.
bool HasNoExtension(std::string_view name) {
  // "\GAMES\SETUP" has the last part "SETUP" and no extension. "X:" has an empty last part and
  // counts as having one.
  size_t start = name.find_last_of("\\/:");
  std::string_view last = start == std::string_view::npos ? name : name.substr(start + 1);
  return !last.empty() && last.find('.') == std::string_view::npos;
}

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string ReadMagic(const std::string& path) {
  char bytes[kMagicSize] = {};
  // Up to kMagicSize bytes. Opening or reading failures and empty files all give an empty string.
  int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    return {};
  }
  ssize_t count = ::read(file, bytes, sizeof bytes);
  ::close(file);
  return std::string(bytes, count > 0 ? static_cast<size_t>(count) : 0);
}

bool IsNativeProgram(const std::string& path, const std::string& magic) {
  // ELF or "#!" alone is not enough; the file must also be executable for this process.
  bool known = magic.starts_with(
                   "\x7F"
                   "ELF") ||
               magic.starts_with("#!");
  return known && ::access(path.c_str(), X_OK) == 0;
}

// The offset of the newer header's position in an MZ header, and the header's signatures.
constexpr size_t kNewHeaderOffset = 0x3C;
constexpr std::string_view kPortableSignature("PE\0\0", 4);
constexpr std::string_view kSegmentedSignature = "NE";
constexpr std::string_view kDosSuffixes[] = {".com", ".bat"};
constexpr char kDosbox[] = "dosbox";

// The bytes of the file at offset; fewer when it ends before.
std::string ReadAt(const std::string& path, size_t offset, size_t count) {
  std::string bytes(count, '\0');
  int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    return {};
  }
  // pread reads at the offset without moving any shared file position; a short or failed read
  // shrinks the result.
  ssize_t read = ::pread(file, bytes.data(), count, static_cast<off_t>(offset));
  ::close(file);
  bytes.resize(read > 0 ? static_cast<size_t>(read) : 0);
  return bytes;
}

// An MZ file with a Windows header (portable or segmented) where its newer header belongs.
bool HasWindowsHeader(const std::string& path) {
  // The four bytes at 0x3C are a little-endian offset: bytes 80 00 00 00 point to 0x80, where
  // "PE\0\0" or "NE" marks a Windows program. A file too short for the field is not one.
  std::string field = ReadAt(path, kNewHeaderOffset, 4);
  if (field.size() < 4) {
    return false;
  }
  uint32_t offset = 0;
  for (size_t i = 0; i < 4; ++i) {
    offset |= static_cast<uint32_t>(static_cast<unsigned char>(field[i])) << (8 * i);
  }
  std::string signature = ReadAt(path, offset, kPortableSignature.size());
  return signature == kPortableSignature || signature.starts_with(kSegmentedSignature);
}

bool EndsWithAny(std::string_view name, const auto& suffixes) {
  for (std::string_view suffix : suffixes) {
    if (EndsWithNoCase(name, suffix)) {
      return true;
    }
  }
  return false;
}

std::string Absolute(const std::string& path) {
  std::error_code ignored;
  std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
  // When no absolute path can be made the path is kept as given; otherwise it is normalised,
  // dropping "." parts.
  return absolute.empty() ? path : absolute.lexically_normal().string();
}

std::vector<std::string> PathFolders() {
  std::string path;
  if (const char* value = GetEnvironmentValue("PATH")) {
    path = value;
  } else {
    // Without PATH, the system's own default list.
    size_t size = ::confstr(_CS_PATH, nullptr, 0);
    path.resize(size);
    if (size > 0) {
      ::confstr(_CS_PATH, path.data(), size);
      path.resize(size - 1);
    }
  }
  std::vector<std::string> folders;
  size_t start = 0;
  // Splits on ':'. The <= lets the part after the last colon through, and start moves past the end
  // after it. "/bin::/usr/bin" gives "/bin" and "/usr/bin".
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) {
      end = path.size();
    }
    // An empty entry would mean the current directory, which is searched anyway.
    if (end > start) {
      folders.push_back(path.substr(start, end - start));
    }
    start = end + 1;
  }
  return folders;
}

// The names tried for a program, in order, each with whether only a native program counts.
std::vector<std::pair<std::string, bool>> CandidateNames(const std::string& name) {
  std::vector<std::pair<std::string, bool>> names;
  // "SETUP.EXE" gives ("SETUP", native only) and then ("SETUP.EXE", any kind). "setup" gives
  // "setup" then "setup.exe". ".exe" alone has an empty twin and gives only itself.
  if (EndsWithNoCase(name, kExeSuffix)) {
    std::string twin = name.substr(0, name.size() - kExeSuffix.size());
    if (!twin.empty()) {
      names.emplace_back(twin, true);
    }
    names.emplace_back(name, false);
  } else if (HasNoExtension(name)) {
    names.emplace_back(name, false);
    names.emplace_back(name + std::string(kExeSuffix), false);
  } else {
    names.emplace_back(name, false);
  }
  return names;
}

}  // namespace

tProgramStarter::tProgramStarter(std::string ownFolder, tDiscFiles disc)
    : m_OwnFolder(std::move(ownFolder)), m_Disc(std::move(disc)) {}

std::string tProgramStarter::RunningProgramFolder() {
  std::error_code error;
  // Reads the link the Linux proc filesystem keeps to the running executable. An error gives an
  // empty folder.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.parent_path().string();
}

tProgramStarter tProgramStarter::InFolder(std::string hostFolder) const {
  // A copy differing only in the current folder; the original starter keeps its own.
  tProgramStarter starter = *this;
  starter.m_CurrentFolder = std::move(hostFolder);
  return starter;
}

tProgramKind tProgramStarter::KindOfFile(const std::string& hostPath) {
  // Order matters: native first, then MZ split by header, then ".com" or ".bat", and ".exe" last.
  // A ".exe" without MZ bytes is still taken for Windows.
  std::string magic = ReadMagic(hostPath);
  if (IsNativeProgram(hostPath, magic)) {
    return tProgramKind::Native;
  }
  if (magic.starts_with("MZ")) {
    return HasWindowsHeader(hostPath) ? tProgramKind::Windows : tProgramKind::Dos;
  }
  if (EndsWithAny(hostPath, kDosSuffixes)) {
    return tProgramKind::Dos;
  }
  if (EndsWithNoCase(hostPath, kExeSuffix)) {
    return tProgramKind::Windows;
  }
  return tProgramKind::Other;
}

std::optional<tProgramStarter::tPlan> tProgramStarter::Plan(const tCommandLine& commandLine) const {
  // why starts as Missing and keeps it unless a found file is refused for another reason.
  tStartCheck why = tStartCheck::Missing;
  return PlanWhy(commandLine, why);
}

tStartCheck tProgramStarter::Check(const tCommandLine& commandLine) const {
  tStartCheck why = tStartCheck::Missing;
  // Any plan means Ready; otherwise the first refusal recorded, or Missing when nothing was found.
  return PlanWhy(commandLine, why) ? tStartCheck::Ready : why;
}

std::optional<tProgramStarter::tPlan> tProgramStarter::PlanWhy(const tCommandLine& commandLine,
                                                               tStartCheck& why) const {
  const std::string& name = commandLine.Program();
  // An empty program name yields no plan, leaving why Missing.
  if (name.empty()) {
    return std::nullopt;
  }
  if (HasFolder(name)) {
    return PlanForPath(commandLine, why);
  }
  return PlanIn(SearchFolders(), commandLine, why);
}

std::vector<std::string> tProgramStarter::SearchFolders() const {
  std::vector<std::string> folders;
  // Search order is the own folder, the current folder, then each PATH entry.
  if (!m_OwnFolder.empty()) {
    folders.push_back(m_OwnFolder);
  }
  folders.push_back(m_CurrentFolder);
  for (std::string& folder : PathFolders()) {
    folders.push_back(std::move(folder));
  }
  return folders;
}

std::optional<tProgramStarter::tPlan> tProgramStarter::PlanIn(
    const std::vector<std::string>& folders, const tCommandLine& commandLine,
    tStartCheck& why) const {
  // The first folder that yields a plan wins; later folders are not looked at.
  for (const std::string& folder : folders) {
    if (std::optional<tPlan> plan = PlanAt(folder, commandLine, why)) {
      return plan;
    }
  }
  return std::nullopt;
}

std::optional<tProgramStarter::tPlan> tProgramStarter::PlanAt(const std::string& folder,
                                                              const tCommandLine& commandLine,
                                                              tStartCheck& why) const {
  tDiscFiles files(folder);
  for (const auto& [name, nativeOnly] : CandidateNames(commandLine.Program())) {
    std::optional<std::string> host = files.Resolve(name);
    if (!host) {
      continue;
    }
    if (std::optional<tPlan> plan = PlanForFile(*host, nativeOnly, commandLine, why)) {
      return plan;
    }
  }
  return std::nullopt;
}

std::optional<tProgramStarter::tPlan> tProgramStarter::PlanForPath(const tCommandLine& commandLine,
                                                                   tStartCheck& why) const {
  for (const auto& [name, nativeOnly] : CandidateNames(commandLine.Program())) {
    std::optional<std::string> host = ResolvePath(name);
    if (!host) {
      continue;
    }
    if (std::optional<tPlan> plan = PlanForFile(*host, nativeOnly, commandLine, why)) {
      return plan;
    }
  }
  return std::nullopt;
}

std::optional<tProgramStarter::tPlan> tProgramStarter::PlanForFile(const std::string& hostPath,
                                                                   bool nativeOnly,
                                                                   const tCommandLine& commandLine,
                                                                   tStartCheck& why) const {
  // Folders and paths that resolve to nothing regular are passed over silently.
  if (!IsRegularFile(hostPath)) {
    return std::nullopt;
  }
  std::string program = Absolute(hostPath);
  tPlan plan;
  tProgramKind kind = KindOfFile(program);
  // The twin without ".exe" is accepted only as a native program, so a bare "SETUP" data file is
  // never taken for "SETUP.EXE".
  if (nativeOnly && kind != tProgramKind::Native) {
    return std::nullopt;
  }
  tStartCheck check =
      CheckProgramKind(kind, FindOnPath(kWine).has_value(), FindOnPath(kDosbox).has_value());
  if (check != tStartCheck::Ready) {
    // Only the first refusal is kept, for instance a Windows program seen while wine is absent.
    if (why == tStartCheck::Missing) {
      why = check;
    }
    return std::nullopt;
  }
  if (kind == tProgramKind::Native) {
    plan.m_Path = program;
  } else {
    // The words start with wine's path, then the program, then the arguments, so wine gets itself
    // as argv[0] and the program as its first argument.
    plan.m_Path = *FindOnPath(kWine);
    plan.m_Words.push_back(plan.m_Path);
  }
  plan.m_Words.push_back(program);
  for (std::string& word : commandLine.Arguments()) {
    plan.m_Words.push_back(std::move(word));
  }
  return plan;
}

bool tProgramStarter::Start(const tCommandLine& commandLine) const {
  std::optional<tPlan> plan = Plan(commandLine);
  if (!plan) {
    Debug("Nothing to start for \"" + commandLine.Program() + "\"\n");
    return false;
  }
  std::optional<pid_t> process = Spawn(*plan);
  if (!process) {
    return false;
  }
  // A plan not run by wine is reaped in the background and counts as started.
  if (plan->m_Path != FindOnPath(kWine)) {
    ReapLater(*process);
    return true;
  }
  // A wine run still going after the grace period gives no status and counts as started. Exit 0
  // does too. Any other status, -1 from a failed wait included, counts as a failure.
  std::optional<int> status = WaitAtMost(*process, kWineGraceMilliseconds);
  if (status.value_or(0) != 0) {
    Debug("wine could not start \"" + commandLine.Program() + "\": it ended with " +
          std::to_string(*status) + "\n");
    return false;
  }
  return true;
}

std::optional<int> tProgramStarter::StartAndWait(const tCommandLine& commandLine) const {
  std::optional<tPlan> plan = Plan(commandLine);
  if (!plan) {
    Debug("Nothing to start for \"" + commandLine.Program() + "\"\n");
    return std::nullopt;
  }
  std::optional<pid_t> process = Spawn(*plan);
  if (!process) {
    return std::nullopt;
  }
  return Wait(*process);
}

std::optional<std::string> tProgramStarter::ResolvePath(std::string_view windowsPath) const {
  // A rooted path resolves against the disc; any other against the current folder.
  if (windowsPath.empty()) {
    return std::nullopt;
  }
  if (IsRooted(windowsPath)) {
    return m_Disc.Resolve(windowsPath);
  }
  return tDiscFiles(m_CurrentFolder).Resolve(windowsPath);
}

bool tProgramStarter::ChangeDirectory(std::string_view windowsPath) const {
  std::optional<std::string> folder = ResolvePath(windowsPath);
  if (!folder) {
    Debug("No folder \"" + std::string(windowsPath) + "\" to change to\n");
    return false;
  }
  // chdir changes the working directory of the whole process.
  if (::chdir(folder->c_str()) != 0) {
    Debug("Could not change to \"" + *folder + "\": " + std::strerror(errno) + "\n");
    return false;
  }
  return true;
}

std::optional<std::string> tProgramStarter::FindOnPath(std::string_view name) {
  // Names with a slash are refused. The first executable regular file in PATH order is taken and
  // made absolute.
  if (name.empty() || name.find('/') != std::string_view::npos) {
    return std::nullopt;
  }
  for (const std::string& folder : PathFolders()) {
    std::string path = folder + "/" + std::string(name);
    if (IsRegularFile(path) && ::access(path.c_str(), X_OK) == 0) {
      return Absolute(path);
    }
  }
  return std::nullopt;
}

std::optional<pid_t> tProgramStarter::Spawn(const tPlan& plan) {
  std::vector<char*> argv;
  // posix_spawn wants non-const char pointers, so the words are copied. The copies live until the
  // spawn returns.
  std::vector<std::string> words = plan.m_Words;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);

  posix_spawnattr_t attributes;
  posix_spawn_file_actions_t actions;
  ::posix_spawnattr_init(&attributes);
  ::posix_spawn_file_actions_init(&actions);
  // The started program begins with no signal blocked or ignored, whatever this one does.
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  // Every signal is reset to its default action in the child, and the empty mask unblocks all of
  // them.
  sigfillset(&all);
  ::posix_spawnattr_setsigmask(&attributes, &none);
  ::posix_spawnattr_setsigdefault(&attributes, &all);
  ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  ::posix_spawn_file_actions_addclosefrom_np(&actions, kFirstPrivateDescriptor);

  pid_t process = 0;
  // posix_spawn returns its error number instead of setting errno.
  int error =
      ::posix_spawn(&process, plan.m_Path.c_str(), &actions, &attributes, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    Debug("Could not start \"" + plan.m_Path + "\": " + std::strerror(error) + "\n");
    return std::nullopt;
  }
  return process;
}

void tProgramStarter::ReapLater(pid_t process) {
  try {
    // The detached thread blocks in Wait so the ended child is collected. When no thread can be
    // made, only a message is written.
    std::thread([process] { Wait(process); }).detach();
  } catch (const std::system_error& error) {
    Debug(std::string("No watcher for a started program: ") + error.what() + "\n");
  }
}

std::optional<int> tProgramStarter::WaitAtMost(pid_t process, int milliseconds) {
  constexpr auto kPoll = std::chrono::milliseconds(10);
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (true) {
    int status = 0;
    // Polls every 10 ms without blocking. An interrupted call is retried and any other error gives
    // -1.
    pid_t ended = ::waitpid(process, &status, WNOHANG);
    if (ended < 0 && errno != EINTR) {
      return -1;
    }
    if (ended == process) {
      // A signal's end is reported as 128 plus the signal, so SIGKILL (9) gives 137.
      return WIFSIGNALED(status) ? kSignalExitBase + WTERMSIG(status) : WEXITSTATUS(status);
    }
    if (std::chrono::steady_clock::now() >= end) {
      // On time-out the child is handed to a background reaper, and no status means it is still
      // running.
      ReapLater(process);
      return std::nullopt;
    }
    std::this_thread::sleep_for(kPoll);
  }
}

int tProgramStarter::Wait(pid_t process) {
  int status = 0;
  // Blocks until the child ends, retrying only when a signal interrupts the wait.
  while (::waitpid(process, &status, 0) < 0) {
    if (errno != EINTR) {
      return -1;
    }
  }
  if (WIFSIGNALED(status)) {
    return kSignalExitBase + WTERMSIG(status);
  }
  return WEXITSTATUS(status);
}
