#pragma once

#include "render/tPalette.h"

class tDib;

// The window's palette, made from the colour table of one picture.
class tDibPalette : public tPalette {
 public:
  bool CreateFromDib(const tDib& dib);
};
