#pragma once

// One monkey run over one disc: sessions of the menu, each a fresh `kaderon --headless` process
// with a script of the monkey's events, started again whenever the menu closes, until the run
// has played its events. Each session is watched (a deadline catches a menu that hangs) and its
// journal checked; the journals, in order, are hashed so that two runs of one seed can be told
// the same.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct tMonkeyOptions {
  std::string m_Kaderon;
  // The disc folder the menu runs in, and the settings file the sessions share.
  std::string m_Disc;
  std::string m_Settings;
  // Where the scripts, journals and outputs of the sessions go.
  std::string m_Work;
  std::vector<std::string> m_PageIds;
  uint64_t m_Seed = 1;
  uint64_t m_Events = 10000;
  // The most events one menu is given before the desktop closes it.
  uint64_t m_SessionEvents = 3000;
  // Seconds a session may take before it counts as hung.
  double m_Deadline = 60;
  bool m_Verbose = false;
};

struct tMonkeyResult {
  bool m_Ok = true;
  std::string m_Failure;
  uint64_t m_Sessions = 0;
  uint64_t m_Generated = 0;
  uint64_t m_Played = 0;
  uint64_t m_JournalLines = 0;
  // Journal lines by event, over all sessions.
  std::map<std::string, uint64_t> m_Kinds;
  uint64_t m_VirtualMs = 0;
  // Menus that closed before their script ended (escape, exit, an item), and refused starts.
  uint64_t m_EarlyCloses = 0;
  uint64_t m_Refusals = 0;
  // FNV-1a over every session's journal and exit code, in order.
  uint64_t m_Hash = 0xCBF29CE484222325ull;
  // The same over the first session alone, which a run of another seed shares only by mishap.
  uint64_t m_FirstHash = 0;
  double m_Seconds = 0;
};

tMonkeyResult RunMonkey(const tMonkeyOptions& options);
