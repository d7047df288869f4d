#include "tools/kdtool/tJsonWriter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace {

using tJson = nlohmann::ordered_json;

constexpr int kIndent = 2;
constexpr size_t kHexDigits = 4;
// Room for the shortest form of any double: sign, 17 digits, point and exponent.
constexpr size_t kMaxRealDigits = 32;
constexpr char kNumberCharacters[] = "+-.0123456789eE";

// A number as the library wrote it; one with a fraction or an exponent in the fewest digits
// that read back as the same value, and without a point when it is whole.
std::string ShortestNumber(std::string_view written) {
  double value = 0;
  if (written.find_first_of(".eE") == std::string_view::npos ||
      std::from_chars(written.data(), written.data() + written.size(), value).ec != std::errc()) {
    return std::string(written);
  }
  char digits[kMaxRealDigits];
  std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, result.ptr);
}

// The library's text in the spelling the tool has always written: the hex digits of the \u
// escapes (the controls below 0x20 without a short escape) in capitals, and numbers in the
// fewest digits ("10", "29.97002997002997", "1e+06").
std::string InToolSpelling(std::string_view dumped) {
  std::string out;
  out.reserve(dumped.size());
  bool inString = false;
  for (size_t i = 0; i < dumped.size(); ++i) {
    char c = dumped[i];
    if (!inString && (c == '-' || std::isdigit(static_cast<unsigned char>(c)))) {
      size_t end = std::min(dumped.find_first_not_of(kNumberCharacters, i), dumped.size());
      out += ShortestNumber(dumped.substr(i, end - i));
      i = end - 1;
      continue;
    }
    out += c;
    if (c == '"') {
      inString = !inString;
    } else if (inString && c == '\\' && i + 1 < dumped.size()) {
      char escaped = dumped[++i];
      out += escaped;
      for (size_t digit = 0; escaped == 'u' && digit < kHexDigits && i + 1 < dumped.size();
           ++digit) {
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(dumped[++i])));
      }
    }
  }
  return out;
}

}  // namespace

struct tJsonWriter::tDocument {
  tJson m_Root;
  // The open objects and arrays, the innermost last; each lives inside the one before it.
  std::vector<tJson*> m_Open;
  // The name the next value takes in the innermost open object.
  std::string m_Key;

  // Puts a value where the document stands: into the open object under the key given last, at
  // the end of the open array, or as the whole document.
  tJson& Put(tJson value) {
    if (m_Open.empty()) {
      m_Root = std::move(value);
      return m_Root;
    }
    tJson& container = *m_Open.back();
    if (container.is_object()) {
      return container[m_Key] = std::move(value);
    }
    container.push_back(std::move(value));
    return container.back();
  }
};

tJsonWriter::tJsonWriter() : m_pDocument(std::make_unique<tDocument>()) {}

tJsonWriter::~tJsonWriter() = default;

void tJsonWriter::BeginObject() {
  m_pDocument->m_Open.push_back(&m_pDocument->Put(tJson::object()));
}

void tJsonWriter::BeginArray() {
  m_pDocument->m_Open.push_back(&m_pDocument->Put(tJson::array()));
}

void tJsonWriter::Close() {
  if (!m_pDocument->m_Open.empty()) {
    m_pDocument->m_Open.pop_back();
  }
}

void tJsonWriter::Key(std::string_view name) {
  m_pDocument->m_Key = name;
}

void tJsonWriter::String(std::string_view utf8) {
  m_pDocument->Put(std::string(utf8));
}

void tJsonWriter::Bool(bool value) {
  m_pDocument->Put(value);
}

void tJsonWriter::Number(int64_t value) {
  m_pDocument->Put(value);
}

void tJsonWriter::Real(double value) {
  // The library writes infinity and "not a number" as null.
  m_pDocument->Put(value);
}

std::string tJsonWriter::Text() const {
  std::string dumped =
      m_pDocument->m_Root.dump(kIndent, ' ', false, tJson::error_handler_t::replace);
  return InToolSpelling(dumped) + "\n";
}
