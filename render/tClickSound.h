#pragma once

#include <cstdint>

// A sound that buttons and list rows play when pressed; the sound effects fill it in.
class tClickSound {
 public:
  virtual ~tClickSound() = default;
  // Plays once from a position in sample frames.
  virtual void PlayFrom(uint32_t position) = 0;
};
