#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/tDisplaySetting.h"
#include "platform/tRect.h"

// kaderon's command line: options first, then the page to start on. The first word that is no
// option (or any word after "--") names the page, and nothing after it is read, options
// included: a page id is data, whatever its bytes, and never becomes an option.
class tMenuOptions {
 public:
  // What the command line asks for.
  enum class tOutcome { Run, Help, Version, Bad };

  // Reads the words after the program's name. Bad leaves why in error.
  static tOutcome Parse(const std::vector<std::string>& arguments, tMenuOptions& options,
                        std::string& error);

  std::string m_Disc;
  std::string m_Settings;
  bool m_Headless = false;
  std::string m_Script;
  std::string m_Journal;
  // The headless run's error log file; empty: none (its messages go to the journal alone).
  std::string m_Log;
  tPoint m_Screen{1024, 768};
  std::vector<std::string> m_Windows;
  bool m_NoAudio = false;
  // The page to start on; none when the command line names none.
  std::optional<std::string> m_StartPage;
  tDisplaySetting::tAsked m_Display;
  // The last option given that only a headless run takes; empty when none was.
  std::string m_HeadlessOnly;
};
