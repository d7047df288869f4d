/*
 * Gives whole milliseconds elapsed since this clock object was built, on a clock the system time
 * setting cannot move back.
 */
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/tClock.h"

// The machine's monotonic clock, counted from the program's start.
class tSteadyClock : public tClock {
 public:
  uint64_t NowMs() const override {
    // duration_cast truncates, so 1.9 ms reads as 1.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 m_Start)
        .count();
  }

 private:
  std::chrono::steady_clock::time_point m_Start = std::chrono::steady_clock::now();
};
