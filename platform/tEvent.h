#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// One effect of the menu on the machine, as a headless run writes it to its journal: a name
// and its fields in order. Texts are the system's own Windows-1252 bytes.
struct tEvent {
  using tValue = std::variant<std::string, int64_t, bool>;

  std::string m_Name;
  std::vector<std::pair<std::string, tValue>> m_Fields;

  tEvent(std::string name, std::initializer_list<std::pair<std::string, tValue>> fields = {})
      : m_Name(std::move(name)), m_Fields(fields) {}
};
