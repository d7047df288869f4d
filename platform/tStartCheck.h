#pragma once

// Whether a program can be started on this machine, and when not, what keeps it from starting.
enum class tStartCheck {
  // It starts.
  Ready,
  // No file of that name is there.
  Missing,
  // The file is there but this machine can't run it: no program it knows, or not executable.
  NotProgram,
  // A Windows program, and no wine to run it with.
  NeedsWine,
  // A DOS program: wine runs it through DOSBox, and one of the two is not there.
  NeedsDosbox,
};

// What kind of program a file holds, by its first bytes and then by its name.
enum class tProgramKind {
  // An ELF program or a "#!" script that may be executed.
  Native,
  // A Windows program: an MZ file with a Windows header behind it, or a name ending in ".exe".
  Windows,
  // A DOS program: an MZ file without a Windows header, or a name ending in ".com" or ".bat".
  Dos,
  // Nothing this machine can run.
  Other,
};

// What a program of this kind needs and whether the machine has it.
constexpr tStartCheck CheckProgramKind(tProgramKind kind, bool hasWine, bool hasDosbox) {
  switch (kind) {
    case tProgramKind::Native:
      return tStartCheck::Ready;
    case tProgramKind::Windows:
      return hasWine ? tStartCheck::Ready : tStartCheck::NeedsWine;
    case tProgramKind::Dos:
      return hasWine && hasDosbox ? tStartCheck::Ready : tStartCheck::NeedsDosbox;
    case tProgramKind::Other:
      break;
  }
  return tStartCheck::NotProgram;
}
