/*
 * Passes key creation and reads straight to the wrapped store. After a write the store accepted,
 * it adds a "setting" line to the journal, but only when the value is a DWORD of exactly four
 * bytes with data.
 */
#include "platform/headless/tJournalingSettings.h"

namespace {

constexpr uint32_t kDwordSize = 4;

// A DWORD as the registry holds it: four bytes, the lowest first.
uint32_t DwordOf(const void* data) {
  // Little-endian assembly: bytes 01 00 00 00 give 1, bytes 00 01 00 00 give 256; the top byte is
  // widened first so shifting it by 24 stays unsigned.
  const auto* bytes = static_cast<const uint8_t*>(data);
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

}  // namespace

tJournalingSettings::tJournalingSettings(tSettingsStore& store, tJournal& journal)
    : m_Store(store), m_Journal(journal) {}

std::optional<tSettingsStore::tKey> tJournalingSettings::CreateKey(const std::string& path) {
  return m_Store.CreateKey(path);
}

bool tJournalingSettings::QueryValue(const tKey& key, const std::string& name, void* buffer,
                                     uint32_t& size) {
  return m_Store.QueryValue(key, name, buffer, size);
}

bool tJournalingSettings::SetValue(const tKey& key, const std::string& name, uint32_t type,
                                   const void* data, uint32_t size) {
  if (!m_Store.SetValue(key, name, type, data, size)) {
    return false;
  }
  // Other types, other sizes or null data are stored without a journal line.
  if (type == kDword && size == kDwordSize && data != nullptr) {
    m_Journal.Write(tEvent(
        "setting",
        {{"key", key.m_Path}, {"name", name}, {"value", static_cast<int64_t>(DwordOf(data))}}));
  }
  return true;
}
