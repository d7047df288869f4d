#include "app/tRegistry.h"

#include <bit>
#include <cstring>

#include "platform/ErrorLog.h"

// The value is read straight into the caller's variable, so its first bytes are the stored
// value's first bytes: the DWORD's byte order must be the machine's.
static_assert(std::endian::native == std::endian::little);

namespace {

// No name is the key's default value, as the registry has it.
const char* ValueName(const char* name) {
  return name != nullptr ? name : "";
}

}  // namespace

tRegistry::tRegistry(tSettingsStore& store) : m_Store(store) {}

tRegistry::~tRegistry() {
  CloseKey();
}

void tRegistry::SetMainKey(const char* path) {
  CloseKey();
  size_t length = path != nullptr ? strnlen(path, kMainKeyNameSize) : 0;
  if (length >= kMainKeyNameSize) {
    length = 0;  // refused: an empty name, which OpenKey reports in the log
  }
  if (length > 0) {
    std::memcpy(m_MainKeyName, path, length);
  }
  m_MainKeyName[length] = 0;
}

bool tRegistry::OpenKey() {
  // An empty path is reported and the root itself is opened, which holds no values.
  // clang-format off
  ASSUME(m_MainKeyName[0]!=0);
  // clang-format on
  CloseKey();
  m_hKey = m_Store.CreateKey(m_MainKeyName);
  return m_hKey.has_value();
}

void tRegistry::CloseKey() {
  m_hKey.reset();
}

bool tRegistry::ReadValue(const char* name, uint32_t& value) {
  if (!OpenKey()) {
    return false;
  }
  uint32_t size = sizeof value;
  bool read = m_Store.QueryValue(*m_hKey, ValueName(name), &value, size);
  CloseKey();
  return read;
}

bool tRegistry::WriteValue(const char* name, uint32_t value) {
  if (!OpenKey()) {
    return false;
  }
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  bool written =
      m_Store.SetValue(*m_hKey, ValueName(name), tSettingsStore::kDword, bytes, sizeof bytes);
  CloseKey();
  return written;
}
