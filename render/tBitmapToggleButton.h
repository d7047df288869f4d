#pragma once

#include "render/tBitmapButton.h"
#include "render/tToggleButton.h"

// A latching switch drawn from a four-frame strip (the sound switch); both parts share the one
// tButton.
class tBitmapToggleButton : public tToggleButton, public tBitmapButton {
 public:
  ~tBitmapToggleButton() override = default;
};
