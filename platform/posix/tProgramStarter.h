#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tCommandLine.h"
#include "platform/tDiscFiles.h"
#include "platform/tStartCheck.h"

// Starts the programs that command lines name, as Windows' WinExec would on this machine, and
// changes the current directory by Windows paths. A program is never started through a shell:
// its words reach it exactly as the command line was split.
//
// A bare name is looked for, without regard to letter case, in the running program's own
// folder, then the current directory, then each folder of PATH; a name with a folder in it is
// found from the current directory (from the disc's root when it starts with a backslash or a
// drive). In each folder a name ending in ".exe" runs its native twin, the same name without
// ".exe", when there is one; else a native program (ELF or "#!") runs as it is; else a Windows
// program runs through wine when wine is on PATH (a DOS program only when dosbox is on PATH too,
// since wine runs it through DOSBox). A name without an extension is also tried with ".exe", as
// Windows does. Folders where none of this can run anything are passed by.
class tProgramStarter {
 public:
  // What a command line runs: the file to execute and the words it gets, its own name first.
  struct tPlan {
    std::string m_Path;
    std::vector<std::string> m_Words;
  };

  // ownFolder: the running program's folder, searched first (empty: none). disc: where a path
  // that starts with a backslash or a drive is found.
  explicit tProgramStarter(std::string ownFolder, tDiscFiles disc = tDiscFiles("."));

  // The folder of the running program's executable; empty when the system can't tell.
  static std::string RunningProgramFolder();

  // The same starter looking for names as if hostFolder were the current directory.
  tProgramStarter InFolder(std::string hostFolder) const;

  // Whether the command line would start anything now, and when not, why: the first file of
  // the name that was found tells what it lacks; Missing when none was found.
  tStartCheck Check(const tCommandLine& commandLine) const;
  // What the file holds by its first bytes and its name (whether it may be executed aside).
  static tProgramKind KindOfFile(const std::string& hostPath);

  // What the command line would run now; none when nothing can be started for it.
  std::optional<tPlan> Plan(const tCommandLine& commandLine) const;
  // How long a program handed to wine is watched after its start: wine ending in failure
  // within this time could not start it.
  static constexpr int kWineGraceMilliseconds = 1500;

  // Starts the program and doesn't wait for it (it is reaped when it ends). False, with a line on
  // the debug output, when nothing could be started. A Windows or DOS program is watched for
  // kWineGraceMilliseconds: wine ending with a status other than 0, or killed, in that time is
  // false too; one still running then, or ended with status 0, counts as started.
  bool Start(const tCommandLine& commandLine) const;
  // Starts the program and waits for it to end: its exit code (128 plus the signal's number when
  // a signal ended it); none, with a line on the debug output, when nothing could be started.
  std::optional<int> StartAndWait(const tCommandLine& commandLine) const;

  // Makes the folder that the Windows path names the current directory. False, with a line on
  // the debug output, when there is no such folder or it can't be entered; the current
  // directory then stays as it was.
  bool ChangeDirectory(std::string_view windowsPath) const;

  // The host path of the existing file or folder that a Windows path names from the current
  // directory (from the disc's root when it starts with a backslash or a drive).
  std::optional<std::string> ResolvePath(std::string_view windowsPath) const;
  // The executable file of exactly this name in the first folder of PATH that has one.
  static std::optional<std::string> FindOnPath(std::string_view name);

  // Starts the plan's file with its words, the signals set back to their defaults and no
  // descriptor beyond the standard three handed on. The process id; none when it failed.
  static std::optional<pid_t> Spawn(const tPlan& plan);
  // Has the process collected when it ends, so that none is left behind as a zombie.
  static void ReapLater(pid_t process);
  // Waits for the process to end: its exit code, or 128 plus the signal's number; -1 when it is
  // no child of this program's.
  static int Wait(pid_t process);
  // Waits at most the time for the process to end: its exit code as Wait tells it, or none
  // when it still runs (it is then reaped when it ends).
  static std::optional<int> WaitAtMost(pid_t process, int milliseconds);

 private:
  // Each of these sets why, when it is still Missing, to what kept the first file found from
  // starting.
  std::optional<tPlan> PlanWhy(const tCommandLine& commandLine, tStartCheck& why) const;
  std::optional<tPlan> PlanIn(const std::vector<std::string>& folders,
                              const tCommandLine& commandLine, tStartCheck& why) const;
  std::optional<tPlan> PlanAt(const std::string& folder, const tCommandLine& commandLine,
                              tStartCheck& why) const;
  std::optional<tPlan> PlanForPath(const tCommandLine& commandLine, tStartCheck& why) const;
  std::optional<tPlan> PlanForFile(const std::string& hostPath, bool nativeOnly,
                                   const tCommandLine& commandLine, tStartCheck& why) const;
  std::vector<std::string> SearchFolders() const;

  std::string m_OwnFolder;
  tDiscFiles m_Disc;
  // The folder a name without a root is found from.
  std::string m_CurrentFolder = ".";
};
