// libFuzzer's entry for bitmap files: pictures and strips, read, mapped and drawn.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBitmap(data, size);
  return 0;
}
