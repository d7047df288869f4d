#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/tCatalogueListener.h"
#include "catalogue/tPage.h"
#include "catalogue/tPageBuilder.h"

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

// Reads the catalogue through the menu's reader, makes the menu's pages of it and reports what
// the menu would pass over or take otherwise than its author meant: bytes that can't be read
// back, items without a page, unknown keys, keys outside their sections, menu words it doesn't
// know, lines it ignores. Its pages line up one by one with the menu's.
class tCatalogueScan : public tCatalogueListener {
 public:
  // file: the catalogue's path as the findings name it.
  tCatalogueScan(tLintReport& report, std::string file);

  void Read(std::string_view bytes, bool descramble);

  // The lines of the menu's pages, and the pages themselves.
  const std::vector<tScannedPage>& Pages() const { return m_Pages; }
  const std::vector<std::unique_ptr<tPage>>& MenuPages() const { return m_MenuPages; }
  const std::string& File() const { return m_File; }
  // "FILE:LINE", where findings about a line are told.
  std::string Where(size_t line) const;

  void Found(const tCatalogueFinding& finding) override;
  void End() override { m_Builder.End(); }
  bool WantsBytes() const override { return true; }

 private:
  void ByteFinding(const tCatalogueFinding& finding);
  void LineFinding(const tCatalogueFinding& finding);
  void Key(const tCatalogueFinding& finding);

  tLintReport& m_Report;
  std::string m_File;
  std::vector<tScannedPage> m_Pages;
  std::vector<std::unique_ptr<tPage>> m_MenuPages;
  tPageBuilder m_Builder{m_MenuPages};
};
