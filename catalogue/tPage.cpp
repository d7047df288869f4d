/*
 * Destroys a page's items one by one from the front, and collects the ids of the pages it links
 * to, with the navigation target included only when the navigate button is set.
 */
#include "catalogue/tPage.h"

tPage::~tPage() {
  // Items go from the front, one at a time.
  for (std::unique_ptr<tPageItem>& item : m_Items) {
    item.reset();
  }
}

std::vector<std::string> tPage::TargetIds() const {
  std::vector<std::string> targets;
  if (!m_ButtonNavigate.empty() && !m_NavigationTarget.empty()) {
    targets.push_back(m_NavigationTarget);
  }
  for (const std::unique_ptr<tPageItem>& item : m_Items) {
    if (!item->m_Target.empty()) {
      targets.push_back(item->m_Target);
    }
  }
  return targets;
}
