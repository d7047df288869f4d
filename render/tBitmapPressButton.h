#pragma once

#include "render/tBitmapButton.h"
#include "render/tPressButton.h"

// A push button drawn from a four-frame strip that acts on the press (the item list's arrows);
// both parts share the one tButton.
class tBitmapPressButton : public tPressButton, public tBitmapButton {
 public:
  ~tBitmapPressButton() override = default;
};
