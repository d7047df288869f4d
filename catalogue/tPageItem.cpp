/*
 * Splits an item's "question:answer" password into two halves with the blanks around each trimmed:
 * the question up to the first colon, the answer after the last, so "  Who? : a:b " gives "Who?"
 * and "b".
 */
#include "catalogue/tPageItem.h"

#include <string_view>

namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

std::string Trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(kWhiteSpace);
  // A text of nothing but blanks has no first non-blank, so it trims to an empty string.
  if (first == std::string_view::npos) {
    return {};
  }
  return std::string(text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1));
}

}  // namespace

std::string tPageItem::PasswordQuestion() const {
  size_t first = m_Password.find(':');
  return first == std::string::npos ? std::string()
                                    : Trimmed(std::string_view(m_Password).substr(0, first));
}

std::string tPageItem::PasswordAnswer() const {
  size_t last = m_Password.rfind(':');
  std::string_view value = m_Password;
  return Trimmed(last == std::string::npos ? value : value.substr(last + 1));
}
