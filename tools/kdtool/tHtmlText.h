#pragma once

#include <string>
#include <string_view>

// Texts of the disc turned into what a web page can hold: the catalogue's Windows-1252 bytes as
// UTF-8 with markup characters escaped, names for files of the site, and paths for addresses.
class tHtmlText {
 public:
  // The text as page content or an attribute's value: every character shows as itself, none
  // starts markup; control characters but tab and line feed become U+FFFD.
  static std::string Escape(std::string_view ansi);
  // A text already in UTF-8 (the tool's own, or a path of the machine), escaped the same way.
  static std::string EscapeUtf8(std::string_view utf8);
  // Lower-case ASCII letters and digits of the text, other runs as one '-', at most maxLength
  // characters, no '-' at either end; empty when nothing is left.
  static std::string Slug(std::string_view ansi, size_t maxLength);
  // The path with every byte but unreserved ones and '/' percent-encoded.
  static std::string UrlPath(std::string_view path);
};
