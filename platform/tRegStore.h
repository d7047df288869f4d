#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/tSettingsStore.h"

// The settings store kept in a text file of the registry export form ("REGEDIT4", sections
// "[HKEY_LOCAL_MACHINE\path]", lines "name"=value). The file is read afresh for every operation,
// since another copy of the menu may have written it in between, and replaced whole and safely
// on every change. Keys and values the menu doesn't know, and other roots, are kept as they are.
//
// A file that can't be parsed is "corrupt": reads fail (so sound stays on), opening a key writes
// nothing, and the first value set keeps the old file beside it as "<path>.bad" and starts anew.
class tRegStore : public tSettingsStore {
 public:
  // An empty path keeps the store in memory only (nothing outlives the object).
  explicit tRegStore(std::string path);

  // $XDG_CONFIG_HOME/kaderoncd/settings.reg, else ~/.config/kaderoncd/settings.reg; empty (a
  // store in memory) when no home folder is known.
  static std::string DefaultPath();

  const std::string& Path() const { return m_Path; }

  std::optional<tKey> CreateKey(const std::string& path) override;
  bool QueryValue(const tKey& key, const std::string& name, void* buffer, uint32_t& size) override;
  bool SetValue(const tKey& key, const std::string& name, uint32_t type, const void* data,
                uint32_t size) override;

 protected:
  // Runs when a new file is complete and synced beside its target, just before it replaces the
  // target. A test overrides it to stop the program at the worst moment.
  virtual void BeforeRename() {}

 private:
  // Replaces the store's text; false (and the old text kept) on any failure.
  bool WriteText(const std::string& text);
  bool ReplaceFile(const std::string& target, const std::string& text);

  std::string m_Path;
  std::string m_MemoryText;  // the text of a store in memory; empty is a missing file
};
