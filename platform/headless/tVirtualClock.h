#pragma once

#include <cstdint>

#include "platform/tClock.h"

// A clock that moves only when told to, so a headless run sees the same things at the same
// times every time.
class tVirtualClock : public tClock {
 public:
  uint64_t NowMs() const override { return m_NowMs; }
  void Advance(uint64_t ms) { m_NowMs += ms; }

 private:
  uint64_t m_NowMs = 0;
};
