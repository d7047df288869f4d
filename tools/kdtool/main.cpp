// kdtool: the disc tool. It reads and writes the disc's files through the same library the menu
// uses, so what it shows is what the menu will see.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/kdtool/CatalogueCommands.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kHelpShown = 0;

using tOperands = std::vector<std::string>;

struct tCommand {
  const char* m_Group;
  const char* m_Name;
  const char* m_Operands;
  size_t m_OperandCount;
  const char* m_Summary;
  const char* m_Details;
  int (*m_Run)(const tOperands& operands);
};

const tCommand kCommands[] = {
    {"catalogue", "dump", "FILE", 1, "print the catalogue's pages as JSON",
     "Loads FILE as the menu loads its catalogue: when the plain twin (FILE without its last\n"
     "four characters, then \".txt\") exists it is read instead, and the menu's reminder is\n"
     "printed on standard error, as is any other message the menu would show. The pages go to\n"
     "standard output as JSON. Exit status 1 when no file could be opened.\n",
     [](const tOperands& operands) { return DumpCatalogue(operands[0]); }},
    {"catalogue", "scramble", "PLAIN OUT", 2, "write the stored form of a plain catalogue",
     "Writes the stored form of PLAIN to OUT: every byte but CR and LF inverted. Refuses a\n"
     "plain text holding a byte the stored form can't carry (0xF5, 0xF2, 0xE5, 0xFF) and\n"
     "names its line and column. OUT is replaced whole or left as it was.\n",
     [](const tOperands& operands) { return ScrambleCatalogue(operands[0], operands[1]); }},
    {"catalogue", "unscramble", "DAT OUT", 2, "write the plain form of a stored catalogue",
     "Writes the plain form of the stored catalogue DAT to OUT. Refuses a stored file that\n"
     "scrambling could not make again (stored bytes 0xF5, 0xF2, 0x1A, 0x00) and names its line\n"
     "and column. OUT is replaced whole or left as it was.\n",
     [](const tOperands& operands) { return UnscrambleCatalogue(operands[0], operands[1]); }},
};

// The commands a usage text covers: all of them, one group's, or a single one.
struct tScope {
  std::string_view m_Group;
  const tCommand* m_Command = nullptr;
};

void PrintCommandLine(FILE* out, const tCommand& command) {
  std::fprintf(out, "kdtool %s %s %s", command.m_Group, command.m_Name, command.m_Operands);
}

void PrintUsage(FILE* out, const tScope& scope) {
  if (scope.m_Command != nullptr) {
    std::fprintf(out, "Usage: ");
    PrintCommandLine(out, *scope.m_Command);
    std::fprintf(out, "\n\n%s", scope.m_Command->m_Details);
    return;
  }
  std::fprintf(out, "Usage: kdtool %s COMMAND ARGUMENTS...\n\nCommands:\n",
               scope.m_Group.empty() ? "GROUP" : std::string(scope.m_Group).c_str());
  for (const tCommand& command : kCommands) {
    if (scope.m_Group.empty() || scope.m_Group == command.m_Group) {
      std::fprintf(out, "  ");
      PrintCommandLine(out, command);
      std::fprintf(out, "\n      %s\n", command.m_Summary);
    }
  }
  std::fprintf(out, "\nEvery command answers --help.\n");
}

int UsageError(const std::string& message, const tScope& scope) {
  std::fprintf(stderr, "kdtool: %s\n\n", message.c_str());
  PrintUsage(stderr, scope);
  return kUsageError;
}

struct tArguments {
  bool m_Help = false;
  std::optional<std::string> m_UnknownOption;
  // Command words and operands; "--" makes every later argument one, whatever it starts with.
  std::vector<std::string> m_Words;
};

tArguments Parse(int argc, char** argv) {
  tArguments arguments;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
      arguments.m_Words.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      arguments.m_Help = true;
    } else if (!arguments.m_UnknownOption) {
      arguments.m_UnknownOption = argument;
    }
  }
  return arguments;
}

bool IsGroup(std::string_view word) {
  for (const tCommand& command : kCommands) {
    if (word == command.m_Group) {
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

// The scope the command words name; an error message when they name nothing known.
std::optional<std::string> ResolveScope(const std::vector<std::string>& words, tScope& scope) {
  if (words.empty()) {
    return std::nullopt;
  }
  if (!IsGroup(words[0])) {
    return "unknown command '" + words[0] + "'";
  }
  scope.m_Group = words[0];
  if (words.size() < 2) {
    return std::nullopt;
  }
  scope.m_Command = FindCommand(words[0], words[1]);
  if (scope.m_Command == nullptr) {
    return "unknown command '" + words[0] + " " + words[1] + "'";
  }
  return std::nullopt;
}

int Run(const tArguments& arguments) {
  tScope scope;
  if (std::optional<std::string> error = ResolveScope(arguments.m_Words, scope)) {
    return UsageError(*error, scope);
  }
  if (arguments.m_UnknownOption) {
    return UsageError("unknown option '" + *arguments.m_UnknownOption + "'", scope);
  }
  if (arguments.m_Help) {
    PrintUsage(stdout, scope);
    return kHelpShown;
  }
  if (scope.m_Command == nullptr) {
    return UsageError("a command is missing", scope);
  }
  tOperands operands(arguments.m_Words.begin() + 2, arguments.m_Words.end());
  if (operands.size() != scope.m_Command->m_OperandCount) {
    return UsageError(operands.size() < scope.m_Command->m_OperandCount ? "arguments are missing"
                                                                        : "too many arguments",
                      scope);
  }
  return scope.m_Command->m_Run(operands);
}

}  // namespace

int main(int argc, char** argv) {
  return Run(Parse(argc, argv));
}
