#pragma once

#include <cstdint>

// The time the menu runs by, in milliseconds from an arbitrary start.
class tClock {
 public:
  virtual ~tClock() = default;
  virtual uint64_t NowMs() const = 0;
};
