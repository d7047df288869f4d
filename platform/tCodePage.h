#pragma once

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

  // Lower case of a Windows-1252 letter (accented ones included); other bytes are unchanged.
  static unsigned char FoldCase(unsigned char c);
  static unsigned char FoldAscii(unsigned char c);
  // Lower case of the letters Windows-1252 can hold, by code point.
  static char32_t FoldUnicode(char32_t c);

  static bool EqualNoCase(std::string_view a, std::string_view b);
  static bool EqualNoCaseAscii(std::string_view a, std::string_view b);
};
