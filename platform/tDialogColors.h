#pragma once

#include "platform/tRect.h"

// The colours start-up gives every later message box and dialog.
struct tDialogColors {
  tColorRef m_Background = 0;
  tColorRef m_Text = 0;
};
