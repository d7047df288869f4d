/*
 * Drives a monkey run: RunMonkey takes commands from tMonkeyScript, writes each session's script,
 * starts the menu in a forked child through RunSession under a deadline, then checks the journal
 * with CheckJournal and judges the session with FaultOf. Commands a menu never played because it
 * closed first stay in a pending queue and open the next session's script, so the events are
 * played in order across sessions. A faulty session ends the run after KeepFailure saves what is
 * needed to repeat it. Otherwise the session's journal and exit code are mixed into the run's
 * hash.
 */
#include "tests/monkey/tMonkeyRun.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <thread>

#include "tests/TestSupport.h"
#include "tests/monkey/tJournalCheck.h"
#include "tests/monkey/tMonkeyRandom.h"
#include "tests/monkey/tMonkeyScript.h"

namespace {

struct tSessionRun {
  // Set when the deadline passed and the child was killed; m_Exit is then -9 from SIGKILL.
  bool m_Hung = false;
  // The exit code, or -signal when a signal ended it.
  int m_Exit = 0;
  std::string m_Err;
};

// Runs the menu with its outputs in files; a menu still running at the deadline is killed.
tSessionRun RunSession(const std::vector<std::string>& words, const std::string& outPath,
                       const std::string& errPath, double deadline) {
  // execv takes non-const char*, so the words are copied and argv points into the copy, which must
  // live until the exec.
  std::vector<std::string> copy = words;
  std::vector<char*> argv;
  for (std::string& word : copy) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  tSessionRun run;
  pid_t child = ::fork();
  // In the child, 126 means the output files could not be set up, and 127 means the program could
  // not be executed.
  if (child == 0) {
    int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0) {
      ::_exit(126);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(deadline);
  int status = 0;
  // The poll pause doubles from 200 µs to a cap of 5 ms (200, 400, 800, 1600, 3200, 5000), so a
  // short session is noticed quickly without a busy loop.
  auto pause = std::chrono::microseconds(200);
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      run.m_Hung = true;
      break;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(5000));
  }
  run.m_Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  run.m_Err = ReadFile(errPath).value_or("");
  return run;
}

// One FNV-1a step per byte with the 64-bit prime; the offset basis is m_Hash's starting value.
void Mix(uint64_t& hash, const std::string& bytes) {
  for (unsigned char byte : bytes) {
    hash = (hash ^ byte) * 0x100000001B3ull;
  }
}

// Sanitizer and assertion reports a session may leave on standard error.
bool HasReport(const std::string& err) {
  for (const char* marker : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                             "Assertion", "terminate called", "Segmentation fault"}) {
    if (err.find(marker) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// Quotes a word for a POSIX shell, with each quote inside becoming '\'' (close, escaped quote,
// reopen), so it's comes out as 'it'\''s'.
std::string Quote(const std::string& word) {
  std::string out = "'";
  for (char c : word) {
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return out + "'";
}

// What is wrong with a session, in a few words; empty when nothing is.
std::string FaultOf(const tSessionRun& run, const tJournalCheck& check, double deadline) {
  // A hang or signal is checked first, then a report on standard error even when the exit was 0,
  // then a non-zero exit, and only then the journal, which a crashed menu may leave cut short.
  if (run.m_Hung) {
    return "the menu did not end within " + std::to_string(deadline) + " s";
  }
  if (run.m_Exit < 0) {
    return "the menu was ended by signal " + std::to_string(-run.m_Exit);
  }
  if (HasReport(run.m_Err)) {
    return "the menu reported a fault on standard error";
  }
  if (run.m_Exit != 0) {
    return "the menu exited with " + std::to_string(run.m_Exit);
  }
  if (check.m_Error) {
    return "bad journal: " + *check.m_Error;
  }
  if (check.m_Summary.m_ExitCode != 0) {
    return "the journal tells an exit of " + std::to_string(check.m_Summary.m_ExitCode);
  }
  return "";
}

// Keeps a failed session's script, journal and standard error in work/failed with the command
// that runs it again; returns where, and the command, and the start of standard error.
std::string KeepFailure(const std::string& work, const std::vector<std::string>& words,
                        const std::string& script, const std::string& journal,
                        const std::string& err) {
  std::string keep = work + "/failed";
  std::filesystem::create_directories(keep);
  WriteFile(keep + "/script", script);
  WriteFile(keep + "/journal", journal);
  WriteFile(keep + "/stderr", err);
  std::string command;
  for (size_t i = 0; i < words.size(); ++i) {
    // The script and journal options are the words after "--script" and "--journal".
    std::string word = words[i];
    // The command to run it again reads the kept script and writes journal.again, leaving the kept
    // journal as it was.
    if (i > 0 && words[i - 1] == "--script") {
      word = keep + "/script";
    } else if (i > 0 && words[i - 1] == "--journal") {
      word = keep + "/journal.again";
    }
    command += (i > 0 ? " " : "") + Quote(word);
  }
  WriteFile(keep + "/command", command + "\n");
  // The message holds only the first 4000 characters of standard error; the whole text is in the
  // stderr file.
  return "  kept in " + keep + "\n  again: " + command + "\n" + err.substr(0, 4000);
}

// The commands a menu played: all of them up to the time it began to close (those at that very
// time included); none when it never came up.
uint64_t PlayedOf(const std::vector<tMonkeyCommand>& commands, const tJournalSummary& summary) {
  // Without a close line, no command counts as played.
  if (!summary.m_Closed) {
    return 0;
  }
  uint64_t played = 0;
  for (const tMonkeyCommand& command : commands) {
    // With commands at times 0, 0, 50 and 100 and a close at 50, three are played.
    played += command.m_Start <= summary.m_CloseTime ? 1 : 0;
  }
  return played;
}

}  // namespace

tMonkeyResult RunMonkey(const tMonkeyOptions& options) {
  tMonkeyResult result;
  auto started = std::chrono::steady_clock::now();
  tMonkeyScript script(options.m_Seed, options.m_PageIds);
  // Session lengths come from their own generator, so drawing a length takes nothing from the
  // script's stream.
  tMonkeyRandom lengths(options.m_Seed ^ 0x5EED5EED5EED5EEDull);
  const std::string scriptPath = options.m_Work + "/session.script";
  const std::string journalPath = options.m_Work + "/session.journal";
  const std::string outPath = options.m_Work + "/session.out";
  const std::string errPath = options.m_Work + "/session.err";

  // Events a menu did not get to play (it closed first) go to the next menu, in order.
  std::deque<std::string> pending;
  // The session cap of m_Events / 4 + 1000 ends a run whose menus keep closing without playing;
  // for 10000 events it is 3500 sessions.
  while (result.m_Played < options.m_Events && result.m_Sessions < options.m_Events / 4 + 1000) {
    // For the default of 3000, lengths range from 300 to 3000 events.
    size_t count =
        static_cast<size_t>(lengths.Between(static_cast<int64_t>(options.m_SessionEvents / 10),
                                            static_cast<int64_t>(options.m_SessionEvents)));
    // The last session asks only for what the run still lacks.
    count = std::min<uint64_t>(count, options.m_Events - result.m_Played);
    // Leftovers from an early close are used first, and only the shortfall is generated and added
    // to m_Generated.
    if (pending.size() < count) {
      size_t more = count - pending.size();
      for (tMonkeyCommand& command : script.NextSession(more)) {
        pending.push_back(std::move(command.m_Line));
      }
      result.m_Generated += more;
    }
    std::vector<tMonkeyCommand> commands;
    uint64_t now = 0;
    std::string text;
    // Start times are recomputed from zero, because leftovers were timed for the menu they were
    // first made for.
    for (size_t i = 0; i < count; ++i) {
      commands.push_back({pending[i], now});
      now += tMonkeyScript::DurationOf(pending[i]);
      text += pending[i] + "\n";
    }
    WriteFile(scriptPath, text);
    std::vector<std::string> words = {
        options.m_Kaderon, "--headless", "-C",        options.m_Disc, "--script",
        scriptPath,        "--journal",  journalPath, "--settings",   options.m_Settings};
    std::vector<std::string> arguments = script.NextArguments();
    words.insert(words.end(), arguments.begin(), arguments.end());
    tSessionRun run = RunSession(words, outPath, errPath, options.m_Deadline);
    ++result.m_Sessions;

    std::string journal = ReadFile(journalPath).value_or("");
    tJournalCheck check = CheckJournal(journal);
    std::string fault = FaultOf(run, check, options.m_Deadline);
    if (!fault.empty()) {
      result.m_Ok = false;
      result.m_Failure = "session " + std::to_string(result.m_Sessions) + ": " + fault + "\n" +
                         KeepFailure(options.m_Work, words, text, journal, run.m_Err);
      break;
    }

    const tJournalSummary& summary = check.m_Summary;
    uint64_t played = PlayedOf(commands, summary);
    // A menu without a close line counts as a refusal; one that closed before its last command
    // counts as an early close.
    if (!summary.m_Closed) {
      ++result.m_Refusals;
    } else if (played < commands.size()) {
      ++result.m_EarlyCloses;
    }
    result.m_Played += played;
    // Played commands leave the queue, and the rest open the next session.
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(played));
    result.m_JournalLines += summary.m_Lines;
    for (const auto& [kind, lines] : summary.m_Kinds) {
      result.m_Kinds[kind] += lines;
    }
    result.m_VirtualMs += summary.m_CloseTime;
    // The exit code and a line end follow each journal, so two runs hash alike only when every
    // session matches in order.
    Mix(result.m_Hash, journal);
    Mix(result.m_Hash, std::to_string(run.m_Exit) + "\n");
    // The first session's hash alone is kept for telling seeds apart.
    if (result.m_Sessions == 1) {
      result.m_FirstHash = result.m_Hash;
    }
    if (options.m_Verbose) {
      std::fprintf(stderr, "session %llu: %zu events, %llu played, %zu journal lines\n",
                   static_cast<unsigned long long>(result.m_Sessions), commands.size(),
                   static_cast<unsigned long long>(played), summary.m_Lines);
    }
  }
  // A run stopped by the session cap without a fault still fails here when too few events were
  // played.
  if (result.m_Ok && result.m_Played < options.m_Events) {
    result.m_Ok = false;
    result.m_Failure = "only " + std::to_string(result.m_Played) + " of " +
                       std::to_string(options.m_Events) + " events were played";
  }
  result.m_Seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return result;
}
