/*
 * Turns disc text into forms a web page can hold: escaped UTF-8 content, slugs for file names and
 * percent-encoded paths. Escape maps each byte through the code page. EscapeUtf8 decodes its input
 * with SequenceLength. Both then go through AppendEscaped, which writes the five markup characters
 * as entities and control characters as U+FFFD. Slug and UrlPath work on single bytes and let only
 * ASCII letters and digits through unchanged.
 */
#include "tools/kdtool/tHtmlText.h"

#include <cstdio>

#include "platform/tCodePage.h"

namespace {

// U+FFFD is the Unicode replacement character.
constexpr char32_t kReplacement = 0xFFFD;

bool IsControl(char32_t code) {
  // This covers the C0 controls except tab and line feed, so carriage return is replaced. It also
  // covers DEL and the C1 range 0x80–0x9F.
  return (code < 0x20 && code != '\t' && code != '\n') || (code >= 0x7F && code < 0xA0);
}

void AppendEscaped(std::string& out, char32_t code) {
  switch (code) {
    case '&':
      out += "&amp;";
      return;
    case '<':
      out += "&lt;";
      return;
    case '>':
      out += "&gt;";
      return;
    case '"':
      out += "&quot;";
      return;
    case '\'':
      // The apostrophe is written as a numeric reference.
      out += "&#39;";
      return;
    default:
      tCodePage::AppendUtf8(out, IsControl(code) ? kReplacement : code);
  }
}

bool IsAsciiAlnum(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The length of the well-formed UTF-8 sequence at the start of text; 0 when there is none.
size_t SequenceLength(std::string_view text, char32_t& code) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(0);
  // The lead bytes 0x80–0xBF are continuation bytes, and 0xC0–0xC1 could only start overlong
  // two-byte forms, so they all give length 0.
  size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || length > text.size()) {
    return 0;
  }
  // The mask keeps the lead's payload bits: 0x7F>>2 is 0x1F for two bytes, 0x0F for three and 0x07
  // for four.
  code = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) {
      return 0;
    }
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // For example, E0 80 80 decodes to 0, below 0x800, so it is an overlong form and is refused.
  bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  // UTF-16 surrogates and code points past U+10FFFF are not characters and are refused too.
  bool outside = code > 0x10FFFF || (code >= 0xD800 && code < 0xE000);
  return overlong || outside ? 0 : length;
}

}  // namespace

std::string tHtmlText::Escape(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size());
  for (char c : ansi) {
    AppendEscaped(out, tCodePage::ToUnicode(static_cast<unsigned char>(c)));
  }
  return out;
}

std::string tHtmlText::EscapeUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    char32_t code = 0;
    size_t length = SequenceLength(utf8, code);
    AppendEscaped(out, length == 0 ? kReplacement : code);
    // A bad sequence costs only its first byte, so the next byte is decoded afresh. For example,
    // "\xC3(" gives U+FFFD followed by "(".
    utf8.remove_prefix(length == 0 ? 1 : length);
  }
  return out;
}

std::string tHtmlText::Slug(std::string_view ansi, size_t maxLength) {
  std::string slug;
  for (char c : ansi) {
    // The size is checked before each append, and each step adds at most one character, so the
    // slug never passes maxLength. Dropping hyphens at the end can make it shorter.
    if (slug.size() >= maxLength) {
      break;
    }
    auto byte = static_cast<unsigned char>(c);
    if (IsAsciiAlnum(byte)) {
      slug += static_cast<char>(tCodePage::FoldAscii(byte));
    } else if (!slug.empty() && slug.back() != '-') {
      slug += '-';
    }
  }
  while (!slug.empty() && slug.back() == '-') {
    slug.pop_back();
  }
  return slug;
}

std::string tHtmlText::UrlPath(std::string_view path) {
  std::string out;
  for (char c : path) {
    auto byte = static_cast<unsigned char>(c);
    if (IsAsciiAlnum(byte) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      out += c;
    } else {
      char hex[4];
      // For example, a space becomes "%20". Three characters and the terminator fill hex exactly,
      // and each byte of a non-ASCII character is encoded on its own.
      std::snprintf(hex, sizeof hex, "%%%02X", byte);
      out += hex;
    }
  }
  return out;
}
