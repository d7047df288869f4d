#pragma once

// The monkey's input: a seeded stream of script commands for `kaderon --headless`, mostly over
// the places of the menu that answer (buttons, rows and arrows of the list, the logos, the item
// picture and video areas), sometimes anywhere (outside the window too), with wheel turns, keys,
// password replies, shell results, ticks and waits. Escape and the desktop's close come only
// rarely, so that one menu lives through many events.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/monkey/tMonkeyRandom.h"

struct tMonkeyCommand {
  std::string m_Line;
  // The virtual time at which the command is played, counted from the menu's start.
  uint64_t m_Start = 0;
};

class tMonkeyScript {
 public:
  // The page ids the start page argument is drawn from, besides a page that is not there.
  tMonkeyScript(uint64_t seed, std::vector<std::string> pageIds);

  // The next count commands, timed from a menu that has just started.
  std::vector<tMonkeyCommand> NextSession(size_t count);
  // How the next menu is started: its arguments after the disc and script options (a start
  // page, --no-audio, a narrow screen or another copy's window now and then).
  std::vector<std::string> NextArguments();

  // The ms a script command takes on the virtual clock.
  static uint64_t DurationOf(const std::string& line);

 private:
  std::string NextCommand();
  std::string PointerCommand();
  std::string KeyCommand();
  std::string ReplyCommand();

  tMonkeyRandom m_Random;
  std::vector<std::string> m_PageIds;
};
