#pragma once

#include <cstdint>

// The monkey's dice: splitmix64, so that one seed gives the same events on every machine and
// with every standard library (the standard distributions may differ between libraries).
class tMonkeyRandom {
 public:
  explicit tMonkeyRandom(uint64_t seed) : m_State(seed) {}

  uint64_t Next() {
    uint64_t z = (m_State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A number from low to high, both included.
  int64_t Between(int64_t low, int64_t high) {
    uint64_t span = static_cast<uint64_t>(high - low) + 1;
    return low + static_cast<int64_t>(Next() % span);
  }
  // True about once in every `in` calls.
  bool OneIn(uint64_t in) { return Next() % in == 0; }

 private:
  uint64_t m_State;
};
