#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/tPage.h"
#include "tools/kdtool/tCatalogueScan.h"

class tDiscFileCheck;
class tLintReport;

// Checks the pages the menu makes of the catalogue: their ids, the targets and the paths from
// "main" that reach them, the files they name and what the menu makes of each item's actions
// and password.
class tCatalogueLint {
 public:
  // scan: the catalogue as the menu reads it, its pages and the lines that set them.
  tCatalogueLint(tLintReport& report, tDiscFileCheck& files, const tCatalogueScan& scan);

  void Run();

 private:
  static constexpr size_t kNoPage = static_cast<size_t>(-1);

  // The first page of the id, in any letter case, as the menu looks pages up; kNoPage if none.
  size_t Find(std::string_view id) const;
  std::string PageWhere(size_t page, std::string_view key) const;
  std::string ItemWhere(size_t page, size_t item, std::string_view key) const;

  void CheckIds();
  void CheckTargets();
  void CheckReach();
  void CheckPageFiles(size_t page);
  void CheckItem(size_t page, size_t item);
  void CheckAction(const std::string& where, const char* key, const std::string& path);
  void CheckPassword(const std::string& where, const tPageItem& item);
  std::vector<size_t> TargetsOf(size_t page) const;

  tLintReport& m_Report;
  tDiscFileCheck& m_Files;
  const tCatalogueScan& m_Scan;
  const std::vector<std::unique_ptr<tPage>>& m_Pages;
};
