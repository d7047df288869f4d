#pragma once

#include <optional>
#include <string>
#include <string_view>

// The command line the menu hands the launcher as it closes:
//   Launch.exe 1000 "DIR" "NAME" .. "kaderon.exe PAGE" ["EXTRA"]
// Every value is one word of it, split back by the C runtime's rules. The page id is one word of
// the restart command inside it too: an id that is a plain word stands bare after
// "kaderon.exe"; one that holds blanks or quotes, or is empty, is quoted; one that begins with
// "-" follows a "--", so that it can never be taken for an option.
class tLauncherCommand {
 public:
  static constexpr char kLauncher[] = "Launch.exe";
  // How many milliseconds the launcher gives the menu to go before it starts the item.
  static constexpr char kDelay[] = "1000";
  // The way back from the item's folder, handed to the launcher.
  static constexpr char kBack[] = "..";
  static constexpr char kMenuProgram[] = "kaderon.exe";
  // The longest page id the restart command carries. A longer one (or one with a NUL byte, which
  // ends a command line) is not carried: the restart names a page no catalogue can hold, whose
  // id begins as the page's does, so the menu comes back and says the page is missing.
  static constexpr size_t kLongestPageId = 16384;

  // The whole command line; pageId is none when no page is current.
  static std::string Build(std::string_view directory, std::string_view name,
                           const std::optional<std::string>& pageId,
                           const std::optional<std::string>& extra);
  // The command that starts the menu again on the page: "kaderon.exe" and the page's word.
  static std::string RestartCommand(const std::optional<std::string>& pageId);
  // Whether the restart command brings the menu back on exactly this page id.
  static bool CarriesWhole(std::string_view pageId);
  // The text as one word of a command line, in double quotes, by the C runtime's rules.
  static std::string Quoted(std::string_view text);
};
