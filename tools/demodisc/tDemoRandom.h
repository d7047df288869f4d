#pragma once

#include <cstdint>

// Numbers that look random but follow from their seed alone: the same on every machine and in
// every run, so the disc comes out the same each time.
class tDemoRandom {
 public:
  explicit tDemoRandom(uint32_t seed) : m_State(seed != 0 ? seed : kFallbackSeed) {}

  // The next number of the sequence (xorshift).
  uint32_t Next() {
    m_State ^= m_State << 13;
    m_State ^= m_State >> 17;
    m_State ^= m_State << 5;
    return m_State;
  }
  // A whole number from 0 up to, not including, count (count above 0).
  uint32_t Below(uint32_t count) { return Next() % count; }
  // A number from -1 up to 1: noise.
  double Noise() { return static_cast<double>(Next() >> 8) / kHalfRange - 1.0; }

 private:
  // Xorshift never leaves 0, so 0 is no seed.
  static constexpr uint32_t kFallbackSeed = 0x9E3779B9u;
  static constexpr double kHalfRange = 8388608.0;  // 2^23: Next() >> 8 spans two of these

  uint32_t m_State;
};
