#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/tCatalogueListener.h"
#include "catalogue/tPageItem.h"

// Reads the catalogue's bytes as the text-mode reader hands them over (0x1A ends the input, a CR
// before LF is dropped, a NUL cuts its line short), a line at a time, and tells its listener
// what it makes of each: section marks, keys with their values, and the lines that change
// nothing with the reason. The menu builds its pages from these findings and the disc check its
// own, so both read the catalogue by the same rules.
class tCatalogueReader {
 public:
  explicit tCatalogueReader(tCatalogueListener& listener) : m_Listener(listener) {}

  // The stored form (descramble) is made plain in place, a line at a time.
  void Read(char* bytes, size_t size, bool descramble);

  // Inverts every byte but CR and LF: the stored form of a plain text and the other way round.
  static void Descramble(char* begin, char* end);
  // The mode a menu word names, in any letter case; none for any other word.
  static std::optional<tMenuMode> MenuModeOf(std::string_view word);

 private:
  void TellBytes(std::string_view bytes, bool descramble);
  void TellByte(unsigned char byte, size_t line, size_t column, bool descramble);
  void Line(std::string_view line, size_t number);
  void KeyLine(std::string_view line, size_t number);
  tFinding KeyPlace(tCatalogueKey key) const;
  void Tell(tFinding kind, size_t line, std::string_view name = {});

  tCatalogueListener& m_Listener;
  // The sections the lines since the last mark belong to.
  bool m_InPage = false;
  bool m_InItem = false;
  // The key of the line being read, in lower case.
  std::string m_Key;
};
