// libFuzzer's entry for kaderon's options.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzMenuOptions(data, size);
  return 0;
}
