#include "catalogue/tPage.h"

tPage::~tPage() {
  // Items go from the front, one at a time.
  for (std::unique_ptr<tPageItem>& item : m_Items) {
    item.reset();
  }
}
