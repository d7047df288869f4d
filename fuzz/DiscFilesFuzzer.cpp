// libFuzzer's entry for the disc's file lookup.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzDiscFiles(data, size);
  return 0;
}
