// libFuzzer's entry for AVI files: decoded, and played by the video player.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzAvi(data, size);
  return 0;
}
