#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

// One line of a headless run's journal, read by a JSON reader: its members in the order
// written, texts unescaped (as UTF-8), numbers and truth values as written. Empty when the line
// is no JSON object.
using tJournalFields = std::vector<std::pair<std::string, std::string>>;

inline tJournalFields ParseJournalLine(const std::string& line) {
  tJournalFields fields;
  nlohmann::ordered_json object = nlohmann::ordered_json::parse(line, nullptr, false);
  if (!object.is_object()) {
    return fields;
  }
  for (const auto& [name, value] : object.items()) {
    fields.emplace_back(name, value.is_string() ? value.get<std::string>() : value.dump());
  }
  return fields;
}
