#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/tPage.h"

// The disc's catalogue as the site lays it out: each page with the name of its file in the
// site, whether the menu can show it at all and whether a path from "main" reaches it, and
// where a page id leads, as the menu looks ids up.
class tSiteCatalogue {
 public:
  static constexpr size_t kNoPage = static_cast<size_t>(-1);

  explicit tSiteCatalogue(std::vector<std::unique_ptr<tPage>> pages);

  size_t Count() const { return m_Pages.size(); }
  const tPage& Page(size_t page) const { return *m_Pages[page]; }
  size_t ItemCount() const;
  // The page the menu finds by this id (the first one, without regard to case); kNoPage when
  // none.
  size_t Find(std::string_view id) const;
  // Whether the menu can show the page at all: it has an id, and no earlier page takes it.
  bool IsShown(size_t page) const;
  bool IsReached(size_t page) const { return m_Reached[page]; }
  // "page-001-main.html": plain ASCII, unique by the page's place in the catalogue.
  std::string FileName(size_t page) const;
  // The stem the page's pictures and videos are named by: "page-001".
  std::string Stem(size_t page) const;
  // The element id of an item's entry on its page: "item-3", counted from 1.
  static std::string ItemAnchor(size_t item);

 private:
  // The pages the reader can go to from this one: the items' targets, and the navigate
  // button's when the page has the button.
  std::vector<size_t> TargetsOf(size_t page) const;
  void FindReach();

  std::vector<std::unique_ptr<tPage>> m_Pages;
  std::vector<bool> m_Reached;
};
