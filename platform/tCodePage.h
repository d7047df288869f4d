#pragma once

#include <optional>
#include <string>
#include <string_view>

// Texts of the system are bytes of the Windows-1252 code page. This class maps them to Unicode
// and compares them without regard to letter case, as the Windows ANSI functions do.
class tCodePage {
 public:
  // The five bytes that Windows-1252 leaves unassigned map to the C1 controls of the same value.
  static char32_t ToUnicode(unsigned char c);
  static std::string ToUtf8(std::string_view ansi);
  static void AppendUtf8(std::string& out, char32_t code);
  // The byte of a Unicode character in the code page; none when the code page has no such
  // character.
  static std::optional<unsigned char> FromUnicode(char32_t code);
  // A UTF-8 text in the code page. A character the code page lacks becomes kMissingChar, as
  // the Windows conversion does; a byte that starts no well-formed UTF-8 sequence is kept as it
  // is, so a text already in the code page comes through unchanged.
  static std::string FromUtf8(std::string_view utf8);
  static constexpr char kMissingChar = '?';

  // Lower case of a Windows-1252 letter (accented ones included); other bytes are unchanged.
  static unsigned char FoldCase(unsigned char c);
  static unsigned char FoldAscii(unsigned char c);
  // Lower case of the letters Windows-1252 can hold, by code point.
  static char32_t FoldUnicode(char32_t c);

  static bool EqualNoCase(std::string_view a, std::string_view b);
  static bool EqualNoCaseAscii(std::string_view a, std::string_view b);
};
