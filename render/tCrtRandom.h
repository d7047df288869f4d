#pragma once

#include <cstdint>

// The C runtime's random numbers as the menu knew them: a 32-bit state starting at 1 and never
// seeded, so every run sees the same sequence.
class tCrtRandom {
 public:
  static constexpr int32_t kMax = 0x7FFF;

  // The next number, 0 to 32767.
  int32_t Next() {
    m_State = m_State * 214013u + 2531011u;
    return static_cast<int32_t>((m_State >> 16) & kMax);
  }

 private:
  uint32_t m_State = 1;
};
