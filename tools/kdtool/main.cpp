// kdtool: the disc tool. It reads and writes the disc's files through the same library the menu
// uses, so what it shows is what the menu will see.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/kdtool/CatalogueCommands.h"
#include "tools/kdtool/DemoCommand.h"
#include "tools/kdtool/ImageCommands.h"
#include "tools/kdtool/LintCommand.h"
#include "tools/kdtool/MediaCommands.h"
#include "tools/kdtool/PictureCommands.h"
#include "tools/kdtool/SiteCommand.h"

namespace {

// The exit status for every command-line mistake that UsageError reports.
constexpr int kUsageError = 2;
constexpr int kHelpShown = 0;

using tOperands = std::vector<std::string>;

// An option a command takes: a flag, or one whole number of at least m_Minimum.
struct tOption {
  // Compared exactly against the given argument, or against the part of it before any '='.
  const char* m_Name;
  // The name of its value in the usage text; null for a flag.
  const char* m_Value = nullptr;
  // Checked only for number options; a flag is stored as 0.
  int32_t m_Minimum = 0;
  // An option that means nothing without this other one; null when it stands alone.
  const char* m_Needs = nullptr;
  // A flag given in place of the first operand.
  bool m_ReplacesOperand = false;
  // The value is a text, taken as given, rather than a number.
  bool m_TakesText = false;
};

// What a command is handed: its operands and the options given, flags and numbers alike.
struct tInvocation {
  // The words after the command's own one or two words, in the order given.
  tOperands m_Operands;
  // A flag maps to 0 and a number option maps to its parsed value. std::less<> lets lookups take a
  // string_view without building a string.
  std::map<std::string, int32_t, std::less<>> m_Options;

  // True for flags and number options alike. Text options live in m_Texts and are not seen here.
  bool Has(std::string_view name) const { return m_Options.find(name) != m_Options.end(); }
  std::optional<int32_t> Number(std::string_view name) const {
    auto found = m_Options.find(name);
    return found != m_Options.end() ? std::optional<int32_t>(found->second) : std::nullopt;
  }
  // Holds options whose tOption sets m_TakesText, such as --files. TakeOptions puts each given
  // option into only one of the two maps.
  std::map<std::string, std::string, std::less<>> m_Texts;
  std::optional<std::string> Text(std::string_view name) const {
    auto found = m_Texts.find(name);
    return found != m_Texts.end() ? std::optional<std::string>(found->second) : std::nullopt;
  }
};

// One row of the command table. The group, name and operand text make the usage line, and
// m_OperandCount is the count before option adjustments. Run calls m_Run only once the options and
// operand count have passed their checks.
struct tCommand {
  // Empty for a command that stands alone.
  const char* m_Group;
  const char* m_Name;
  const char* m_Operands;
  size_t m_OperandCount;
  const char* m_Summary;
  const char* m_Details;
  // Returns the process's exit status.
  int (*m_Run)(const tInvocation& invocation);
  // Empty for commands that take no options; any option given to them is then unknown.
  std::span<const tOption> m_Options = {};
  // How many operands after the first m_OperandCount may be left out.
  size_t m_OptionalOperands = 0;
};

// --new stands in for FILE, so render wants one operand with it. --frame is refused unless
// --frames is given. --frames must be at least 1, so SurfaceFor never divides by zero.
constexpr tOption kRenderOptions[] = {
    {"--new", nullptr, 0, nullptr, true},
    {"--frames", "K", 1},
    {"--frame", "N", 0, "--frames"},
};

// With --new no operand is the file, so OUT is operand 0; otherwise operand 0 is FILE and operand
// 1 is OUT. Run has already checked the count, so both indexes are in range.
int Render(const tInvocation& invocation) {
  tRenderRequest request;
  size_t out = 0;
  if (!invocation.Has("--new")) {
    request.m_File = invocation.m_Operands[0];
    out = 1;
  }
  request.m_Out = invocation.m_Operands[out];
  request.m_Frames = invocation.Number("--frames");
  // Without --frame the first frame, 0, is drawn.
  request.m_Frame = invocation.Number("--frame").value_or(0);
  return RenderPicture(request);
}

// --files keeps its URL as text; --force and --quiet are flags.
constexpr tOption kSiteOptions[] = {
    {"--files", "URL", 0, nullptr, false, true},
    {"--force"},
    {"--quiet"},
};

// Run has already checked that exactly two operands are present.
int Site(const tInvocation& invocation) {
  tSiteRequest request;
  request.m_Disc = invocation.m_Operands[0];
  request.m_Out = invocation.m_Operands[1];
  request.m_FilesUrl = invocation.Text("--files").value_or("");
  request.m_Force = invocation.Has("--force");
  request.m_Quiet = invocation.Has("--quiet");
  return WriteSite(request);
}

// The table drives parsing, the usage text and dispatch. Its order is the order of the usage
// listing, and lookups return the first row that matches.
const tCommand kCommands[] = {
    {"catalogue", "dump", "FILE", 1, "print the catalogue's pages as JSON",
     "Loads FILE as the menu loads its catalogue: when the plain twin (FILE without its last\n"
     "four characters, then \".txt\") exists it is read instead, and the menu's reminder is\n"
     "printed on standard error, as is any other message the menu would show. The pages go to\n"
     "standard output as JSON. Exit status 1 when no file could be opened.\n",
     [](const tInvocation& invocation) { return DumpCatalogue(invocation.m_Operands[0]); }},
    {"catalogue", "scramble", "PLAIN OUT", 2, "write the stored form of a plain catalogue",
     "Writes the stored form of PLAIN to OUT: every byte but CR and LF inverted. Refuses a\n"
     "plain text holding a byte the stored form can't carry (0xF5, 0xF2, 0xE5, 0xFF) and\n"
     "names its line and column. OUT is replaced whole or left as it was.\n",
     [](const tInvocation& invocation) {
       return ScrambleCatalogue(invocation.m_Operands[0], invocation.m_Operands[1]);
     }},
    {"catalogue", "unscramble", "DAT OUT", 2, "write the plain form of a stored catalogue",
     "Writes the plain form of the stored catalogue DAT to OUT. Refuses a stored file that\n"
     "scrambling could not make again (stored bytes 0xF5, 0xF2, 0x1A, 0x00) and names its line\n"
     "and column. OUT is replaced whole or left as it was.\n",
     [](const tInvocation& invocation) {
       return UnscrambleCatalogue(invocation.m_Operands[0], invocation.m_Operands[1]);
     }},
    {"", "info", "FILE.bmp | FILE.wav | FILE.avi", 1,
     "print what the menu makes of a picture, sound or video file, as JSON",
     "Prints, as JSON, what the menu makes of FILE: its kind, whether the menu could use it, what\n"
     "it holds and the messages the menu would show. Exit status 1 when the menu could not.\n"
     "The file's first bytes tell its kind: a RIFF chunk of form WAVE is a sound, of form AVI a\n"
     "video, \"BM\" a picture. When they tell none of these (or the file can't be read), a name\n"
     "ending in .wav or .avi (any letter case) makes it a sound or a video, else a picture.\n"
     "\n"
     "A picture is loaded as the menu loads one: its width and height afterwards (0 and 0 when\n"
     "the file left it empty; 16 and 16, the new picture's, when the file could not be opened)\n"
     "and the colour count the file's header declares.\n"
     "A sound is loaded as the menu loads one, on a machine with a sound device: its channels,\n"
     "rate, block alignment, bits (block alignment x 8 / channels) and length in sample frames\n"
     "(0 for what could not be read); a refused file gives the message the menu logs, while the\n"
     "user's Errors.log is left as it was.\n"
     "FILE may lie inside a disc image, named IMAGE:WINDOWS\\PATH (so for every command here that\n"
     "takes a file of a disc).\n"
     "A video is opened as the menu's player opens one: its width, height, length in frames,\n"
     "frames per second and whether it has a sound track of its own (zeros when it can't be\n"
     "opened, with the text of the menu's \"avi error\" box).\n",
     [](const tInvocation& invocation) { return ShowFileInfo(invocation.m_Operands[0]); }},
    {"", "render", "(FILE.bmp | --new) OUT.png [--frames K [--frame N]]", 2,
     "draw a bitmap file as the menu draws it, into a PNG file",
     "Loads FILE.bmp as the menu loads a picture and draws all of it at its natural size onto\n"
     "a black surface of that size, written to OUT.png (replaced whole or left as it was).\n"
     "--new draws a newly made picture instead of a file's: the 16 by 16 grey ramp.\n"
     "--frames K takes the picture as a strip of K frames stacked from the top (K at least 1)\n"
     "and draws only frame N (from 0, default 0) onto a surface one frame tall.\n"
     "A load that fails prints the menu's messages on standard error, writes nothing and\n"
     "exits with status 1.\n",
     Render, kRenderOptions},
    {"", "demo", "DIR", 1, "write the demo disc into a folder",
     "Writes the demo disc into DIR (made when missing): the background, buttons, arrows,\n"
     "animations and sounds of the menu's screen, the intro video, page and item pictures, the\n"
     "videos, documents and programs the catalogue names (each program as a shell script\n"
     "without the \".exe\"), and the stored catalogue _kd_data/pages.dat, written last. All of\n"
     "it is made by code, the same bytes every time. Each file is replaced whole or left as it\n"
     "was; other files in DIR are left alone. Exit status 1 when a file can't be written.\n",
     [](const tInvocation& invocation) { return WriteDemoDisc(invocation.m_Operands[0]); }},
    {"", "lint", "DISC", 1, "check a disc (its folder or an image of it) as the menu will use it",
     "Checks the disc DISC (its folder, or a disc image) as the menu will use it and prints one\n"
     "line per finding,\n"
     "\"error: WHERE: WHAT\" or \"warning: WHERE: WHAT\". It reads the catalogue as the menu\n"
     "reads it (a plain twin _kd_data\\pages.txt left on the disc is an error) and tells the\n"
     "items before the first page, unknown keys, menu words it doesn't know, taken page ids,\n"
     "targets that name no page, pages no path from \"main\" reaches, and a missing \"main\".\n"
     "Every file the catalogue and the menu's screen name is loaded as the menu loads it: a\n"
     "missing one, or one the menu refuses (with the menu's own message), is an error. Endings\n"
     "in capitals that make a document start as a program, passwords without \":\", bytes the\n"
     "stored catalogue can't carry and pictures whose information header is not the 40-byte one\n"
     "are told too. Exit status 1 when there is an error, else 0.\n",
     [](const tInvocation& invocation) { return LintDisc(invocation.m_Operands[0]); }},
    {"", "site", "DISC OUT [--files URL] [--force] [--quiet]", 2,
     "write a browsable copy of the disc's menu as a static web site",
     "Writes into OUT a static web site of the disc DISC (a folder or an image), drawn by the\n"
     "menu's own engine: index.html shows the main page as the menu shows it after its intro,\n"
     "with the disc's name (an image's volume id) and a list of every page; each catalogue page\n"
     "has a page of its own with the menu's picture of it (rows, navigate button and logos lead\n"
     "where the menu leads) and its items below: name, info text, picture, what run and install\n"
     "start, the menu mode, the target page and a protected item's question (never its answer).\n"
     "Videos become WebM (VP9 and Opus) with a poster frame; the tune is an audio element that\n"
     "plays only when asked. --files URL links run and install paths to the disc's files\n"
     "published under URL. OUT must be empty or missing, unless --force is given. Progress goes\n"
     "to standard error (--quiet: none); the last line tells where the site is and what it\n"
     "holds. Exit status 1 when the site can't be written.\n",
     Site, kSiteOptions},
    {"",
     "ls",
     "IMAGE [DIR]",
     1,
     "list a folder of a disc image",
     "Lists the folder DIR (a Windows path, found as the menu finds one; default: the root) of\n"
     "the disc image IMAGE, one entry a line: \"folder\" or \"file\", the size in bytes and\n"
     "the name, separated by tabs. IMAGE is an ISO 9660 image, a raw CD image (MODE1/2352 or\n"
     "MODE2/2352) or its .cue sheet, told by its content. Names are the Joliet ones where the\n"
     "image has them, else the Rock Ridge ones, else the plain names without their \";1\".\n"
     "Exit status 1 when DIR is no folder there, 2 when IMAGE can't be read.\n",
     [](const tInvocation& invocation) {
       // ls needs one operand and allows one more; without DIR the root "\\" is listed.
       const tOperands& operands = invocation.m_Operands;
       return ListImage(operands[0], operands.size() > 1 ? operands[1] : "\\");
     },
     {},
     1},
    {"", "extract", "IMAGE PATH OUT", 3, "copy a file or folder out of a disc image",
     "Copies the file or folder (with everything below it) at the Windows path PATH of the disc\n"
     "image IMAGE to OUT. Each file is written whole or not at all; a file already at its\n"
     "place with the same size is kept. Exit status 1 when PATH is not there or could not be\n"
     "copied, 2 when IMAGE can't be read.\n",
     [](const tInvocation& invocation) {
       const tOperands& operands = invocation.m_Operands;
       return ExtractFromImage(operands[0], operands[1], operands[2]);
     }},
};

// A standalone command has an empty group string, so one word names it.
bool IsStandalone(const tCommand& command) {
  return command.m_Group[0] == '\0';
}

// The commands a usage text covers: all of them, one group's, or a single one.
struct tScope {
  // If m_Group is empty and m_Command is null, the scope is the whole table. If m_Group is set and
  // m_Command is null, it is one group. If m_Command is set, it is that command alone.
  std::string_view m_Group;
  const tCommand* m_Command = nullptr;
};

// For example, "kdtool catalogue dump FILE" for a grouped command and "kdtool info FILE.bmp | ..."
// for a standalone one. The empty group adds no text and no space.
void PrintCommandLine(FILE* out, const tCommand& command) {
  std::fprintf(out, "kdtool %s%s%s %s", command.m_Group, IsStandalone(command) ? "" : " ",
               command.m_Name, command.m_Operands);
}

// A single command prints its usage line and details. Otherwise the summaries of every command, or
// of one group's, are listed.
void PrintUsage(FILE* out, const tScope& scope) {
  if (scope.m_Command != nullptr) {
    std::fprintf(out, "Usage: ");
    PrintCommandLine(out, *scope.m_Command);
    std::fprintf(out, "\n\n%s", scope.m_Command->m_Details);
    return;
  }
  if (scope.m_Group.empty()) {
    std::fprintf(out,
                 "Usage: kdtool GROUP COMMAND ARGUMENTS...\n       kdtool COMMAND "
                 "ARGUMENTS...\n\nCommands:\n");
  } else {
    std::fprintf(out, "Usage: kdtool %s COMMAND ARGUMENTS...\n\nCommands:\n",
                 std::string(scope.m_Group).c_str());
  }
  for (const tCommand& command : kCommands) {
    // An empty group lists every row, grouped or standalone.
    if (scope.m_Group.empty() || scope.m_Group == command.m_Group) {
      std::fprintf(out, "  ");
      PrintCommandLine(out, command);
      std::fprintf(out, "\n      %s\n", command.m_Summary);
    }
  }
  std::fprintf(out, "\nEvery command answers --help.\n");
}

// Prints the message and then the usage of the scope resolved so far, both on stderr. For example,
// an error after "kdtool catalogue" shows that group's list.
int UsageError(const std::string& message, const tScope& scope) {
  std::fprintf(stderr, "kdtool: %s\n\n", message.c_str());
  PrintUsage(stderr, scope);
  return kUsageError;
}

// An option as given: its value is what followed it (or stood after its "="), none for a flag
// or when nothing followed.
struct tGivenOption {
  std::string m_Name;
  // A value present but empty, as from "--files=", still counts as a value.
  std::optional<std::string> m_Value;
};

struct tArguments {
  // Set by --help or -h anywhere on the line, before or after the command words.
  bool m_Help = false;
  std::vector<tGivenOption> m_Options;
  // Command words and operands; "--" makes every later argument one, whatever it starts with.
  std::vector<std::string> m_Words;
};

// The option of that name that some command takes, whichever; null when none does.
const tOption* FindAnyOption(std::string_view name) {
  // Options are parsed before the command is known, so every command's options are searched. The
  // first row that defines a name decides whether it takes a value.
  for (const tCommand& command : kCommands) {
    for (const tOption& option : command.m_Options) {
      if (name == option.m_Name) {
        return &option;
      }
    }
  }
  return nullptr;
}

// "--name=value" or "--name", with the argument after it as the value of an option that takes one.
tGivenOption ParseOption(const std::string& argument, int argc, char** argv, int& i) {
  // "--frames=3" splits at the first '=' into the name "--frames" and the value "3". This split is
  // made even for a flag, which TakeOptions then refuses.
  size_t equals = argument.find('=');
  if (equals != std::string::npos) {
    return {argument.substr(0, equals), argument.substr(equals + 1)};
  }
  const tOption* option = FindAnyOption(argument);
  // Only an option that takes a value consumes the next argument. For example, "--frames 3" takes
  // "3", while "--force out" leaves "out" as a word. A value option given last gets no value, and
  // TakeOptions reports it.
  if (option != nullptr && option->m_Value != nullptr && i + 1 < argc) {
    return {argument, argv[++i]};
  }
  return {argument, std::nullopt};
}

tArguments Parse(int argc, char** argv) {
  tArguments arguments;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    // A lone "-", an empty argument and anything not starting with '-' are words, as is every
    // argument after "--". For example, "kdtool render -- -x.bmp out.png" takes "-x.bmp" as the
    // file.
    if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
      arguments.m_Words.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      arguments.m_Help = true;
    } else {
      arguments.m_Options.push_back(ParseOption(argument, argc, argv, i));
    }
  }
  return arguments;
}

// Only grouped rows are searched, so the empty string never names a group.
bool IsGroup(std::string_view word) {
  for (const tCommand& command : kCommands) {
    if (!IsStandalone(command) && word == command.m_Group) {
      return true;
    }
  }
  return false;
}

const tCommand* FindCommand(std::string_view group, std::string_view name) {
  for (const tCommand& command : kCommands) {
    if (group == command.m_Group && name == command.m_Name) {
      return &command;
    }
  }
  return nullptr;
}

// The scope the command words name, and how many words that took; an error message when they
// name nothing known.
std::optional<std::string> ResolveScope(const std::vector<std::string>& words, tScope& scope,
                                        size_t& commandWords) {
  // Reset first, so every early return leaves no command words counted.
  commandWords = 0;
  if (words.empty()) {
    return std::nullopt;
  }
  // A standalone name wins over a group name. An empty first word is never taken for a command.
  if (const tCommand* standalone = FindCommand("", words[0]);
      standalone != nullptr && !words[0].empty()) {
    scope.m_Command = standalone;
    commandWords = 1;
    return std::nullopt;
  }
  if (!IsGroup(words[0])) {
    return "unknown command '" + words[0] + "'";
  }
  // The group is set before the second word is checked, so an unknown command in a group still
  // shows that group's usage.
  scope.m_Group = words[0];
  // A group alone, such as "kdtool catalogue", leaves the command null. Run then shows that
  // group's usage for --help, or reports that a command is missing.
  if (words.size() < 2) {
    return std::nullopt;
  }
  scope.m_Command = FindCommand(words[0], words[1]);
  if (scope.m_Command == nullptr) {
    return "unknown command '" + words[0] + " " + words[1] + "'";
  }
  commandWords = 2;
  return std::nullopt;
}

const tOption* FindOption(const tScope& scope, std::string_view name) {
  // While no command is resolved no option is known, so any option given is reported as unknown.
  if (scope.m_Command == nullptr) {
    return nullptr;
  }
  for (const tOption& option : scope.m_Command->m_Options) {
    if (name == option.m_Name) {
      return &option;
    }
  }
  return nullptr;
}

// The first option the command does not take; none when it takes them all.
std::optional<std::string> UnknownOption(const tArguments& arguments, const tScope& scope) {
  // This check runs before --help is honoured. For example, "kdtool render --bogus --help" is a
  // usage error rather than help.
  for (const tGivenOption& given : arguments.m_Options) {
    if (FindOption(scope, given.m_Name) == nullptr) {
      return given.m_Name;
    }
  }
  return std::nullopt;
}

std::optional<int32_t> WholeNumber(const std::string& text) {
  int32_t value = 0;
  // from_chars must consume the whole text. For example, "12" gives 12, while "12x", "", "+3" and
  // values outside the int32_t range give none. "-1" parses and is left to the minimum check.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// Turns the given options into the invocation's; an error message when one is given wrongly.
std::optional<std::string> TakeOptions(const tArguments& arguments, const tScope& scope,
                                       tInvocation& invocation) {
  for (const tGivenOption& given : arguments.m_Options) {
    // Run calls this only after UnknownOption has found every given option in the resolved
    // command.
    const tOption& option = *FindOption(scope, given.m_Name);
    if (option.m_Value == nullptr) {
      // For example, "--force=yes" is refused because the '=' gave the flag a value.
      if (given.m_Value) {
        return "option '" + given.m_Name + "' takes no value";
      }
      invocation.m_Options[given.m_Name] = 0;
      continue;
    }
    if (!given.m_Value) {
      return "option '" + given.m_Name + "' needs a value " + option.m_Value;
    }
    if (option.m_TakesText) {
      invocation.m_Texts[given.m_Name] = *given.m_Value;
      continue;
    }
    std::optional<int32_t> number = WholeNumber(*given.m_Value);
    // For example, "--frames 0" fails the minimum of 1, and "--frame -1" fails the minimum of 0.
    if (!number || *number < option.m_Minimum) {
      return "option '" + given.m_Name + "' needs a whole number of at least " +
             std::to_string(option.m_Minimum) + ", not '" + *given.m_Value + "'";
    }
    // A repeated option overwrites the earlier one, so the last one given wins.
    invocation.m_Options[given.m_Name] = *number;
  }
  // Dependencies are checked only after every option is taken, so their order on the line does not
  // matter. For example, "--frame 2 --frames 4" passes.
  for (const tOption& option : scope.m_Command->m_Options) {
    if (option.m_Needs != nullptr && invocation.Has(option.m_Name) &&
        !invocation.Has(option.m_Needs)) {
      return std::string("option '") + option.m_Name + "' needs '" + option.m_Needs + "'";
    }
  }
  return std::nullopt;
}

// How many operands the command takes with these options.
size_t OperandCount(const tCommand& command, const tInvocation& invocation) {
  // For example, render wants 2 operands, or 1 with --new.
  size_t count = command.m_OperandCount;
  for (const tOption& option : command.m_Options) {
    if (option.m_ReplacesOperand && invocation.Has(option.m_Name)) {
      --count;
    }
  }
  return count;
}

int Run(const tArguments& arguments) {
  tScope scope;
  size_t commandWords = 0;
  // Each check below reports through UsageError with the scope reached so far, and returns status
  // 2.
  if (std::optional<std::string> error = ResolveScope(arguments.m_Words, scope, commandWords)) {
    return UsageError(*error, scope);
  }
  if (std::optional<std::string> unknown = UnknownOption(arguments, scope)) {
    return UsageError("unknown option '" + *unknown + "'", scope);
  }
  // Help is shown after the scope and option checks but before a command or operands are required.
  // So "kdtool --help" and "kdtool catalogue --help" both list commands.
  if (arguments.m_Help) {
    PrintUsage(stdout, scope);
    return kHelpShown;
  }
  if (scope.m_Command == nullptr) {
    return UsageError("a command is missing", scope);
  }
  tInvocation invocation;
  if (std::optional<std::string> error = TakeOptions(arguments, scope, invocation)) {
    return UsageError(*error, scope);
  }
  // The operands are the words that follow the one or two command words.
  invocation.m_Operands.assign(arguments.m_Words.begin() + commandWords, arguments.m_Words.end());
  size_t wanted = OperandCount(*scope.m_Command, invocation);
  // For example, ls gives wanted 1 and most 2, so "kdtool ls a.iso x y" has too many arguments.
  size_t most = wanted + scope.m_Command->m_OptionalOperands;
  if (invocation.m_Operands.size() < wanted || invocation.m_Operands.size() > most) {
    return UsageError(
        invocation.m_Operands.size() < wanted ? "arguments are missing" : "too many arguments",
        scope);
  }
  return scope.m_Command->m_Run(invocation);
}

}  // namespace

int main(int argc, char** argv) {
  // --version counts only as the sole argument. Anywhere else it is parsed as an option no command
  // takes and is reported as unknown.
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::printf("kdtool 12.00.000\n");
    return 0;
  }
  return Run(Parse(argc, argv));
}
