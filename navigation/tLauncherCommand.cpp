#include "navigation/tLauncherCommand.h"

namespace {

// What a page id that can't be carried keeps of itself, before the line break that no
// catalogue's page id can hold.
constexpr size_t kKeptOfUncarried = 64;

bool NeedsQuotes(std::string_view word) {
  return word.empty() || word.find_first_of(" \t\"\r\n") != std::string_view::npos;
}

// The page's word of the restart command.
std::string PageWord(std::string_view pageId) {
  std::string id(pageId);
  if (!tLauncherCommand::CarriesWhole(pageId)) {
    // Catalogue lines end at line breaks, so this id names no page.
    id = std::string(pageId.substr(0, pageId.find('\0')).substr(0, kKeptOfUncarried)) + "\n";
  }
  std::string word = id.starts_with('-') ? "-- " : "";
  return word + (NeedsQuotes(id) ? tLauncherCommand::Quoted(id) : id);
}

}  // namespace

std::string tLauncherCommand::Quoted(std::string_view text) {
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : text) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      out.append(backslashes * 2 + 1, '\\');
    } else {
      out.append(backslashes, '\\');
    }
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  return out + "\"";
}

bool tLauncherCommand::CarriesWhole(std::string_view pageId) {
  return pageId.size() <= kLongestPageId && pageId.find('\0') == std::string_view::npos;
}

std::string tLauncherCommand::RestartCommand(const std::optional<std::string>& pageId) {
  std::string restart = kMenuProgram;
  if (pageId) {
    restart += " " + PageWord(*pageId);
  }
  return restart;
}

std::string tLauncherCommand::Build(std::string_view directory, std::string_view name,
                                    const std::optional<std::string>& pageId,
                                    const std::optional<std::string>& extra) {
  std::string command = std::string(kLauncher) + " " + kDelay + " " + Quoted(directory) + " " +
                        Quoted(name) + " " + kBack + " " + Quoted(RestartCommand(pageId));
  if (extra) {
    command += " " + Quoted(*extra);
  }
  return command;
}
