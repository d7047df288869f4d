#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/tRect.h"

// One line of a headless run's script.
struct tScriptCommand {
  enum class tKind {
    // m_Number timer ticks of virtual time.
    Tick,
    // m_Number milliseconds of virtual time in one step.
    Wait,
    Move,
    Press,
    Release,
    // A press, then a release, at m_Point.
    Click,
    // One wheel message of m_Number.
    Wheel,
    // The key whose virtual-key code is m_Number.
    Key,
    // The characters of m_Text (UTF-8) typed; only the password question takes them.
    Type,
    // The next password question is answered with m_Text.
    Answer,
    // The next password question is given up.
    GiveUp,
    // The next password question stays open for the commands that follow, until it ends.
    Hold,
    // The shell's open returns m_Number from now on.
    Shell,
    // What the window shows now, written as a picture to the file m_Text.
    Screenshot,
    // The desktop's close command.
    Close,
    // Whether wine (m_Number 1) or not (0) is installed on the machine from now on; 2: it is
    // installed but fails at once whenever it is handed a program.
    Wine,
    // The same for dosbox.
    Dosbox,
    // The machine's program m_Text (a Windows path or a bare name) holds what m_Number tells,
    // a tVirtualProgram value.
    Program,
  };
  // What a program told by the script holds.
  enum tVirtualProgram : int64_t { kNative, kWindows, kDos, kOther, kMissing };

  tKind m_Kind = tKind::Tick;
  // The point of a pointer command, in client coordinates.
  tPoint m_Point;
  int64_t m_Number = 0;
  std::string m_Text;
  // Where the command stands in the script, counted from 1.
  uint32_t m_Line = 0;

  bool operator==(const tScriptCommand& other) const {
    return m_Kind == other.m_Kind && m_Point.x == other.m_Point.x && m_Point.y == other.m_Point.y &&
           m_Number == other.m_Number && m_Text == other.m_Text && m_Line == other.m_Line;
  }
};

// The script of a headless run: one command a line, read whole before anything runs. Blank lines
// and lines whose first non-blank character is '#' are left out; a line may end in CR LF.
//   tick [N]          N ticks of 25 ms each, 1 when N is left out
//   wait MS           MS milliseconds in one step
//   move X Y, press X Y, release X Y, click X Y     client coordinates
//   wheel DELTA       a signed wheel distance, 120 a notch
//   key NAME          escape, enter, tab, space, up, down, left, right, pageup, pagedown, home,
//                     end, one letter or digit, or a virtual-key code of two or more digits
//                     (decimal, or hexadecimal after 0x)
//   type TEXT         the rest of the line after one blank, typed character by character
//   answer TEXT       the rest of the line after one blank, exactly
//   giveup
//   hold              the next password question stays open: while it is, the pointer commands
//                     act on it where it stands (moves and wheel go nowhere), keys and typed
//                     text go to it, answer and giveup end it, close closes it (given up), and
//                     a screenshot shows it over the menu, whose timer and painting go on; the
//                     end of the script gives it up
//   shell N
//   screenshot FILE   the rest of the line, blanks at its ends left out
//   close
//   wine yes|no, dosbox yes|no              whether the machine has them installed
//   wine fails        wine is installed but ends in failure at once for every program
//   program KIND NAME  the machine's program NAME (the rest of the line) holds KIND: native,
//                     windows, dos, other (nothing that runs) or missing (it is not there)
// Command and key names may be written in any letter case.
class tScript {
 public:
  using tParsed = std::variant<tScript, std::string>;

  // The commands of a script's text, or the error of its first bad line ("line 3: unknown
  // command \"jump\"").
  static tParsed Parse(std::string_view text);

  const std::vector<tScriptCommand>& Commands() const { return m_Commands; }
  // Takes each screenshot's file, when its name is relative, from folder rather than from the
  // current directory.
  void RebaseFiles(const std::string& folder);

 private:
  std::vector<tScriptCommand> m_Commands;
};
