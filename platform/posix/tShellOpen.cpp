#include "platform/posix/tShellOpen.h"

#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/Debug.h"
#include "platform/tCodePage.h"

namespace {

constexpr char kOpener[] = "xdg-open";
// xdg-open's own exit code for a file that is not there.
constexpr int kOpenerFileMissing = 2;
constexpr std::string_view kSchemes[] = {"http://", "https://"};
constexpr std::string_view kHostPrefix = "www.";
constexpr std::string_view kBareScheme = "http://";
// Characters that can't stand in an address as they are; escaped, they mean the same to a
// browser.
constexpr std::string_view kUnsafe = "\"<>`";
constexpr auto kPollInterval = std::chrono::milliseconds(20);
// Windows Installer packages are installed by wine's own msiexec, not by whatever the desktop
// would open them with.
constexpr std::string_view kInstallerSuffix = ".msi";
constexpr char kWine[] = "wine";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         tCodePage::EqualNoCaseAscii(text.substr(0, prefix.size()), prefix);
}

bool IsHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.';
}

// The length of the address's http:// or https://; 0 when it has neither.
size_t SchemeLength(std::string_view target) {
  for (std::string_view scheme : kSchemes) {
    if (StartsWithNoCase(target, scheme)) {
      return scheme.size();
    }
  }
  return 0;
}

// "www." and a host name after it, up to the path, query, fragment or port.
bool IsBareHost(std::string_view target) {
  if (!StartsWithNoCase(target, kHostPrefix)) {
    return false;
  }
  std::string_view host = target.substr(0, target.find_first_of("/?#:"));
  if (host.size() <= kHostPrefix.size()) {
    return false;
  }
  for (char c : host) {
    if (!IsHostCharacter(c)) {
      return false;
    }
  }
  return true;
}

// The address in UTF-8, with blanks, controls, other bytes beyond ASCII and the unsafe
// characters as %XX.
std::string Escaped(std::string_view address) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : tCodePage::ToUtf8(address)) {
    if (c <= ' ' || c >= 0x7F || kUnsafe.find(static_cast<char>(c)) != std::string_view::npos) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// xdg-open's answer: none while it is still busy.
std::optional<int> Answer(pid_t process) {
  int status = 0;
  pid_t done;
  do {
    done = ::waitpid(process, &status, WNOHANG);
  } while (done < 0 && errno == EINTR);
  if (done == 0) {
    return std::nullopt;
  }
  if (done < 0 || !WIFEXITED(status)) {
    return -1;
  }
  return WEXITSTATUS(status);
}

}  // namespace

tShellOpen::tShellOpen(const tProgramStarter& starter) : m_Starter(starter) {}

std::optional<std::string> tShellOpen::WebAddress(std::string_view target) {
  if (size_t scheme = SchemeLength(target)) {
    return target.size() > scheme ? std::optional(Escaped(target)) : std::nullopt;
  }
  if (IsBareHost(target)) {
    return std::string(kBareScheme) + Escaped(target);
  }
  return std::nullopt;
}

int32_t tShellOpen::Open(std::string_view target) const {
  std::optional<std::string> address = WebAddress(target);
  if (SchemeLength(target) > 0) {
    return address ? Hand(*address) : kFileNotFound;
  }
  // A document of the name comes before a web site of the same name.
  if (std::optional<std::string> document = m_Starter.ResolvePath(target)) {
    std::error_code ignored;
    std::string path = std::filesystem::absolute(*document, ignored).lexically_normal().string();
    if (target.size() >= kInstallerSuffix.size() &&
        tCodePage::EqualNoCaseAscii(target.substr(target.size() - kInstallerSuffix.size()),
                                    kInstallerSuffix)) {
      return Install(path);
    }
    return Hand(path);
  }
  if (address) {
    return Hand(*address);
  }
  OutputDebugText(("Nothing to open at \"" + std::string(target) + "\"\n").c_str());
  return kFileNotFound;
}

int32_t tShellOpen::Install(const std::string& package) {
  std::optional<std::string> wine = tProgramStarter::FindOnPath(kWine);
  if (!wine) {
    OutputDebugText("No wine to install a Windows Installer package with\n");
    return kNoAssociation;
  }
  std::optional<pid_t> process = tProgramStarter::Spawn({*wine, {*wine, "msiexec", "/i", package}});
  if (!process) {
    return kNoAssociation;
  }
  tProgramStarter::ReapLater(*process);
  return kStarted;
}

int32_t tShellOpen::Hand(const std::string& what) const {
  std::optional<std::string> opener = tProgramStarter::FindOnPath(kOpener);
  if (!opener) {
    OutputDebugText("No xdg-open to open documents and addresses with\n");
    return kNoAssociation;
  }
  std::optional<pid_t> process = tProgramStarter::Spawn({*opener, {*opener, what}});
  if (!process) {
    return kNoAssociation;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMs);
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::optional<int> code = Answer(*process)) {
      if (*code == 0) {
        return kStarted;
      }
      OutputDebugText(("xdg-open could not open \"" + what + "\"\n").c_str());
      return *code == kOpenerFileMissing ? kFileNotFound : kNoAssociation;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  tProgramStarter::ReapLater(*process);
  return kStarted;
}
