#include "dialogs/tPasswordDialog.h"

#include <utility>

#include "platform/tPlatform.h"

tRect tPasswordDialog::DialogRect(const tRect& mainWindowRect) {
  tRect rect;
  rect.left = mainWindowRect.left + kOffsetX;
  rect.top = mainWindowRect.top + kOffsetY;
  rect.right = rect.left + kWidth;
  rect.bottom = rect.top + kHeight;
  return rect;
}

int tPasswordDialog::DoModal(tPlatform& platform, const tRect& mainWindowRect) {
  std::string typed = m_Answer;
  if (platform.AskPassword(DialogRect(mainWindowRect), m_Question, typed)) {
    m_Answer = std::move(typed);
    return kResultOk;
  }
  // Giving up never reads the field: whatever had been typed is dropped.
  m_Answer.clear();
  return kResultCancel;
}
