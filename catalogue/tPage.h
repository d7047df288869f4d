#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue/tPageItem.h"

// One page of the menu; it owns its items, kept in file order.
class tPage {
 public:
  virtual ~tPage();

  std::string m_Id;
  std::string m_Image;
  std::string m_Info;
  bool m_BigFont = false;
  std::string m_IntroAvi;
  std::string m_ButtonNavigate;
  std::string m_ButtonInstall;
  std::string m_ButtonRun;
  std::string m_NavigationTarget;
  std::vector<std::unique_ptr<tPageItem>> m_Items;

  // The ids of the pages a reader can go to from this one: the navigate button's target when
  // the page has the button, then the items' targets, in file order.
  std::vector<std::string> TargetIds() const;
};
