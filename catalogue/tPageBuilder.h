#pragma once

#include <memory>
#include <vector>

#include "catalogue/tCatalogueListener.h"
#include "catalogue/tPage.h"

// Makes the menu's pages of the reader's findings: the page and item being read join the list
// when the next mark or the end closes them.
class tPageBuilder : public tCatalogueListener {
 public:
  // The pages are appended to pages.
  explicit tPageBuilder(std::vector<std::unique_ptr<tPage>>& pages) : m_Pages(pages) {}

  void Found(const tCatalogueFinding& finding) override;
  void End() override { ClosePage(); }

 private:
  void CloseItem();
  void ClosePage();

  std::vector<std::unique_ptr<tPage>>& m_Pages;
  std::unique_ptr<tPage> m_pPage;
  std::unique_ptr<tPageItem> m_pItem;
};
