#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class tLintReport;

// A section of the catalogue as the lines of the file place it: the line of its marker and,
// for each key that set one of its fields, the line of the value that counts (the last).
struct tScannedSection {
  size_t m_Line = 0;
  // Keys in lower case.
  std::map<std::string, size_t, std::less<>> m_KeyLines;

  // The line of the key's value; the marker's line when the key was never given.
  size_t KeyLine(std::string_view key) const;
};

struct tScannedPage : tScannedSection {
  std::vector<tScannedSection> m_Items;
};

// Walks the catalogue's lines as the menu reads them (the end-of-file byte, line ends, zero
// bytes, the stored form, trimming) and reports what the menu would pass over or take
// otherwise than its author meant: bytes that can't be read back, items without a page,
// unknown keys, keys outside their sections, menu words it doesn't know, lines it ignores.
// Its pages line up one by one with those the menu's reader makes of the same bytes.
class tCatalogueScan {
 public:
  // file: the catalogue's path as the findings name it.
  tCatalogueScan(tLintReport& report, std::string file);

  void Read(std::string_view bytes, bool descramble);

  const std::vector<tScannedPage>& Pages() const { return m_Pages; }
  const std::string& File() const { return m_File; }
  // "FILE:LINE", where findings about a line are told.
  std::string Where(size_t line) const;

 private:
  void CheckBytes(std::string_view bytes, bool descramble);
  void Line(std::string_view line, size_t number);
  void KeyLine(std::string_view line, size_t number);
  void ItemKey(std::string_view key, std::string_view value, size_t number);

  tLintReport& m_Report;
  std::string m_File;
  std::vector<tScannedPage> m_Pages;
  // The sections that the lines since the last marker belong to.
  bool m_InPage = false;
  bool m_InItem = false;
};
