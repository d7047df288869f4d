#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The machine's store of settings, shaped as the Windows registry below HKEY_LOCAL_MACHINE:
// keys named by backslash-separated paths (letter case ignored), each holding named values
// of a type and some bytes. A key is opened for one operation and closed again at once.
class tSettingsStore {
 public:
  // An open key: the normalised path below HKEY_LOCAL_MACHINE ("" is the root itself).
  struct tKey {
    std::string m_Path;
  };

  // Registry value types.
  static constexpr uint32_t kString = 1;
  static constexpr uint32_t kBinary = 3;
  static constexpr uint32_t kDword = 4;

  virtual ~tSettingsStore() = default;

  // Creates the key and the keys above it when they are missing and opens it;
  // nullopt when it can't be created or opened.
  virtual std::optional<tKey> CreateKey(const std::string& path) = 0;
  // Copies the value's bytes, whatever its type, into buffer when they number at most size;
  // size becomes the value's length. False, with buffer untouched, when the value is missing,
  // larger than size, or the store unreadable.
  virtual bool QueryValue(const tKey& key, const std::string& name, void* buffer,
                          uint32_t& size) = 0;
  // Creates or replaces the value; false when it couldn't be stored (the old one then stays).
  virtual bool SetValue(const tKey& key, const std::string& name, uint32_t type, const void* data,
                        uint32_t size) = 0;
};
