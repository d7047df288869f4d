#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/tSettingsStore.h"

// Where the menu keeps whether its tune plays: a DWORD of 0 (off) or 1 (on) below
// HKEY_LOCAL_MACHINE. A missing or unreadable value means sound on.
inline constexpr char kSoundKeyPath[] = "Software\\Orvel Productions\\KaderonCD\\12.00.000";
inline constexpr char kSoundValueName[] = "sound";

// One key of the settings store, held by its path and opened afresh for each single read or
// write, then closed at once, so no two copies ever share an open key.
class tRegistry {
 public:
  // A key path has at most 259 characters and the terminating zero.
  static constexpr size_t kMainKeyNameSize = 260;

  explicit tRegistry(tSettingsStore& store);
  virtual ~tRegistry();
  tRegistry(const tRegistry&) = delete;
  tRegistry& operator=(const tRegistry&) = delete;

  // Closes an open key and takes the path below HKEY_LOCAL_MACHINE. A path too long for the
  // buffer is refused and leaves the name empty: cutting it would name some other key.
  void SetMainKey(const char* path);
  // True when the key is open; it is created (with the keys above it) when missing.
  bool OpenKey();
  void CloseKey();
  // Reads up to 4 bytes of the value, of any type, into the first bytes of value; a longer value
  // or any failure leaves value as it was and gives false.
  bool ReadValue(const char* name, uint32_t& value);
  // Writes the value as a DWORD.
  bool WriteValue(const char* name, uint32_t value);

  const char* MainKeyName() const { return m_MainKeyName; }
  bool IsKeyOpen() const { return m_hKey.has_value(); }

 private:
  tSettingsStore& m_Store;
  char m_MainKeyName[kMainKeyNameSize] = {};
  std::optional<tSettingsStore::tKey> m_hKey;
};
