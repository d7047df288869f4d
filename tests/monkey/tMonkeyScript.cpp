#include "tests/monkey/tMonkeyScript.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace {

// A place of the menu that answers the pointer: left, top, right, bottom (right and bottom
// outside), and how often the monkey aims there.
struct tLiveArea {
  int32_t m_Left, m_Top, m_Right, m_Bottom;
  int m_Weight;
};

// The exit button is aimed at rarely: it closes the menu. Run and install close it too in the
// launcher and close modes, so they are not favourites either.
constexpr std::array<tLiveArea, 14> kLiveAreas = {{
    {432, 200, 645, 589, 40},  // the item list's rows
    {508, 173, 548, 195, 8},   // the list's up arrow
    {552, 173, 592, 195, 8},   // the list's down arrow
    {107, 168, 182, 192, 8},   // navigate
    {267, 168, 342, 192, 3},   // install
    {347, 168, 422, 192, 3},   // run
    {650, 168, 725, 192, 6},   // the sound switch
    {729, 168, 794, 192, 1},   // exit
    {691, 511, 791, 551, 3},   // the publisher's logo
    {1, 60, 105, 156, 3},      // the magazine's logo animation
    {650, 268, 799, 380, 3},   // the item picture
    {1, 200, 427, 440, 5},     // the video area and the page picture
    {115, 502, 420, 574, 3},   // the info text
    {0, 0, 800, 600, 6},       // anywhere in the window
}};

constexpr std::array<const char*, 16> kKeys = {
    "up",  "down", "pageup", "pagedown", "home", "end",  "enter", "space",
    "tab", "left", "right",  "a",        "7",    "0x70", "0x2E",  "0x5B"};

// Replies to the password question: the demo disc's answer in several letter cases, with a
// blank after it, wrong ones, an empty one, and text a dialog should take without harm.
constexpr std::array<const char*, 9> kAnswers = {
    "acht", "ACHT", "Acht", "acht ", "zeven", "", "$(rm -rf /)", "\"; `id`", "%s%n%x"};

}  // namespace

tMonkeyScript::tMonkeyScript(uint64_t seed, std::vector<std::string> pageIds)
    : m_Random(seed), m_PageIds(std::move(pageIds)) {}

std::vector<tMonkeyCommand> tMonkeyScript::NextSession(size_t count) {
  std::vector<tMonkeyCommand> commands;
  commands.reserve(count);
  uint64_t now = 0;
  for (size_t i = 0; i < count; ++i) {
    tMonkeyCommand command{NextCommand(), now};
    now += DurationOf(command.m_Line);
    commands.push_back(std::move(command));
  }
  return commands;
}

std::vector<std::string> tMonkeyScript::NextArguments() {
  std::vector<std::string> arguments;
  if (m_Random.OneIn(4)) {
    arguments.push_back("--no-audio");
  }
  if (m_Random.OneIn(50)) {
    // Too narrow a screen: the menu refuses with its message.
    arguments.insert(arguments.end(), {"--screen", "640x480"});
  } else if (m_Random.OneIn(50)) {
    // Another copy runs: the menu ends without a word.
    arguments.insert(arguments.end(), {"--window", "KaderonCD"});
  } else if (m_Random.OneIn(3)) {
    arguments.insert(arguments.end(), {"--screen", "800x600"});
  }
  arguments.push_back("--");
  int64_t pick = m_Random.Between(0, 9);
  if (pick < 4 || m_PageIds.empty()) {
    // No page: the intro plays, then "main".
    arguments.pop_back();
  } else if (pick < 9) {
    std::string id = m_PageIds[static_cast<size_t>(
        m_Random.Between(0, static_cast<int64_t>(m_PageIds.size()) - 1))];
    if (m_Random.OneIn(3)) {
      for (char& c : id) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      }
    }
    arguments.push_back(id);
    if (m_Random.OneIn(4)) {
      arguments.push_back("ignored");
    }
  } else {
    arguments.push_back("no-such-page");
  }
  return arguments;
}

uint64_t tMonkeyScript::DurationOf(const std::string& line) {
  if (line.rfind("tick", 0) == 0) {
    return 25 * (line.size() > 5 ? std::strtoull(line.c_str() + 5, nullptr, 10) : 1);
  }
  if (line.rfind("wait ", 0) == 0) {
    return std::strtoull(line.c_str() + 5, nullptr, 10);
  }
  return 0;
}

std::string tMonkeyScript::NextCommand() {
  int64_t pick = m_Random.Between(0, 9999);
  if (pick < 3000) {
    return "tick " + std::to_string(m_Random.Between(1, 8));
  }
  if (pick < 3200) {
    // Long enough for a video to end or a logo run to come round.
    return "wait " + std::to_string(m_Random.Between(10, 4000));
  }
  if (pick < 8000) {
    return PointerCommand();
  }
  if (pick < 8500) {
    constexpr std::array<int, 7> kWheel = {120, -120, 360, -360, 0, 1, -32768};
    return "wheel " + std::to_string(kWheel[static_cast<size_t>(m_Random.Between(0, 6))]);
  }
  if (pick < 9400) {
    return KeyCommand();
  }
  if (pick < 9800) {
    return ReplyCommand();
  }
  if (pick < 9997) {
    // Results of 32 or less are the shell's failures.
    constexpr std::array<int, 6> kResults = {42, 2, 31, 32, 33, 0};
    return "shell " + std::to_string(kResults[static_cast<size_t>(m_Random.Between(0, 5))]);
  }
  if (pick < 9999) {
    return "key escape";
  }
  return "close";
}

std::string tMonkeyScript::PointerCommand() {
  int32_t x = 0;
  int32_t y = 0;
  if (m_Random.OneIn(12)) {
    // Anywhere, the places around the window included.
    x = static_cast<int32_t>(m_Random.Between(-40, 840));
    y = static_cast<int32_t>(m_Random.Between(-40, 640));
  } else {
    int total = 0;
    for (const tLiveArea& area : kLiveAreas) {
      total += area.m_Weight;
    }
    int64_t aim = m_Random.Between(0, total - 1);
    for (const tLiveArea& area : kLiveAreas) {
      if (aim < area.m_Weight) {
        x = static_cast<int32_t>(m_Random.Between(area.m_Left, area.m_Right - 1));
        y = static_cast<int32_t>(m_Random.Between(area.m_Top, area.m_Bottom - 1));
        break;
      }
      aim -= area.m_Weight;
    }
  }
  std::string where = std::to_string(x) + " " + std::to_string(y);
  int64_t kind = m_Random.Between(0, 9);
  if (kind < 5) {
    return "move " + where;
  }
  if (kind < 8) {
    return "click " + where;
  }
  // Presses and releases on their own: drags, and a release with no press before it.
  return (kind == 8 ? "press " : "release ") + where;
}

std::string tMonkeyScript::KeyCommand() {
  return std::string("key ") + kKeys[static_cast<size_t>(m_Random.Between(0, kKeys.size() - 1))];
}

std::string tMonkeyScript::ReplyCommand() {
  if (m_Random.OneIn(4)) {
    return "giveup";
  }
  return std::string("answer ") +
         kAnswers[static_cast<size_t>(m_Random.Between(0, kAnswers.size() - 1))];
}
