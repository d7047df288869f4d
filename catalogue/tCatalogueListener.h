#pragma once

#include "catalogue/tCatalogueFinding.h"

// Whoever wants to know what the reader makes of a catalogue.
class tCatalogueListener {
 public:
  virtual ~tCatalogueListener() = default;

  virtual void Found(const tCatalogueFinding& finding) = 0;
  // After the last line.
  virtual void End() {}
  // Whether the bytes' findings are wanted too; the menu reads without them.
  virtual bool WantsBytes() const { return false; }
};
