// libFuzzer's entry for the settings file: read, written back and read again.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSettings(data, size);
  return 0;
}
