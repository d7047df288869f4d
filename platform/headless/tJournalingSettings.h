#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/headless/tJournal.h"
#include "platform/tSettingsStore.h"

// A settings store that tells the journal each 32-bit value it stores ("setting" with the key's
// path below HKEY_LOCAL_MACHINE, the value's name and the number). Everything else is the store
// it wraps; a write the store refused changed nothing and is not told.
class tJournalingSettings : public tSettingsStore {
 public:
  tJournalingSettings(tSettingsStore& store, tJournal& journal);

  std::optional<tKey> CreateKey(const std::string& path) override;
  bool QueryValue(const tKey& key, const std::string& name, void* buffer, uint32_t& size) override;
  bool SetValue(const tKey& key, const std::string& name, uint32_t type, const void* data,
                uint32_t size) override;

 private:
  tSettingsStore& m_Store;
  tJournal& m_Journal;
};
