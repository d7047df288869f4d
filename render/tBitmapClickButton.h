#pragma once

#include "render/tBitmapButton.h"
#include "render/tClickButton.h"

// A push button drawn from a four-frame strip that reports clicks on release (the page
// buttons, the exit button, the publisher logo); both parts share the one tButton.
class tBitmapClickButton : public tClickButton, public tBitmapButton {
 public:
  ~tBitmapClickButton() override = default;
};
