/*
 * Converts between Windows-1252 bytes, Unicode code points and UTF-8, and folds letter case within
 * that code page. ToUnicode and FromUnicode are inverses over the code page, and kHighControls is
 * the one table both read. FromUtf8 decodes one well-formed sequence at a time with DecodeUtf8 and
 * maps it back through FromUnicode, while ToUtf8 maps each byte forward and encodes it with
 * AppendUtf8. FoldCase works on bytes and FoldUnicode on code points, and both fold the same
 * letters, so a byte name and a decoded name fold alike.
 */
#include "platform/tCodePage.h"

#include <iterator>
#include <utility>

namespace {

// Unicode of the bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

// Only the 32 bytes from 0x80 to 0x9F need the table; every other byte equals its code point, so
// 0xE9 stays 0xE9.
char32_t tCodePage::ToUnicode(unsigned char c) {
  if (c >= 0x80 && c <= 0x9F) {
    return kHighControls[c - 0x80];
  }
  return c;
}

// Picks the shortest form by range: 0xE9 is below 0x800, so it becomes 0xC0|0x03 and 0x80|0x29,
// the bytes C3 A9.
void tCodePage::AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Code points 0x80 to 0x9F are left to the table search, so only those the table lists come back,
// each as its index plus 0x80.
std::optional<unsigned char> tCodePage::FromUnicode(char32_t code) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
    return static_cast<unsigned char>(code);
  }
  for (unsigned index = 0; index < std::size(kHighControls); ++index) {
    if (kHighControls[index] == code) {
      return static_cast<unsigned char>(0x80 + index);
    }
  }
  return std::nullopt;
}

namespace {

// The character of the well-formed UTF-8 sequence at the start of text and its length; none
// when the text starts with anything else (a stray continuation byte, an overlong form, a
// surrogate, a cut-off sequence).
std::optional<std::pair<char32_t, size_t>> DecodeUtf8(std::string_view text) {
  // Callers pass non-empty text, because text[0] is read before any size check.
  const auto lead = static_cast<unsigned char>(text[0]);
  size_t length = 0;
  char32_t code = 0;
  char32_t smallest = 0;
  if (lead < 0x80) {
    return std::pair<char32_t, size_t>{lead, 1};
  } else if ((lead & 0xE0) == 0xC0) {
    // smallest is the least code point that needs this length, so anything below it is an overlong
    // form; for example, C0 80 decodes to 0 and is refused.
    length = 2, code = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() < length) {
    return std::nullopt;
  }
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) {
      return std::nullopt;
    }
    code = (code << 6) | (next & 0x3F);
  }
  // This also refuses code points beyond Unicode and UTF-16 surrogate halves.
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return std::nullopt;
  }
  return std::pair<char32_t, size_t>{code, length};
}

}  // namespace

std::string tCodePage::FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    std::optional<std::pair<char32_t, size_t>> decoded = DecodeUtf8(utf8);
    // A byte that starts no valid sequence passes through alone, so the byte after it gets its own
    // chance to start a sequence.
    if (!decoded) {
      out += utf8[0];
      utf8.remove_prefix(1);
      continue;
    }
    std::optional<unsigned char> ansi = FromUnicode(decoded->first);
    // A decoded character outside the code page, such as U+4E00, becomes one kMissingChar, however
    // many bytes it took.
    out += ansi ? static_cast<char>(*ansi) : kMissingChar;
    utf8.remove_prefix(decoded->second);
  }
  return out;
}

std::string tCodePage::ToUtf8(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size());
  for (unsigned char c : ansi) {
    AppendUtf8(out, ToUnicode(c));
  }
  return out;
}

unsigned char tCodePage::FoldAscii(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 0x20) : c;
}

unsigned char tCodePage::FoldCase(unsigned char c) {
  // Covers A to Z and 0xC0 to 0xDE except 0xD7, each lowered by 0x20; for example, 0xC9 becomes
  // 0xE9.
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
    return static_cast<unsigned char>(c + 0x20);
  }
  switch (c) {
    case 0x8A:  // S with caron
    case 0x8C:  // OE
    case 0x8E:  // Z with caron
      // Each of these lowers to the byte 0x10 higher; for example, 0x8A becomes 0x9A.
      return static_cast<unsigned char>(c + 0x10);
    case 0x9F:  // Y with diaeresis
      return 0xFF;
    default:
      return c;
  }
}

char32_t tCodePage::FoldUnicode(char32_t c) {
  // Mirrors FoldCase by code point: the first three cases lower to the next code point, and 0x0178
  // lowers to 0xFF.
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
    return c + 0x20;
  }
  switch (c) {
    case 0x0160:
    case 0x0152:
    case 0x017D:
      return c + 1;
    case 0x0178:
      return 0xFF;
    default:
      return c;
  }
}

bool tCodePage::EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(static_cast<unsigned char>(a[i])) != FoldCase(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Only A to Z fold here, so accented letters must match byte for byte.
bool tCodePage::EqualNoCaseAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(static_cast<unsigned char>(a[i])) !=
        FoldAscii(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}
