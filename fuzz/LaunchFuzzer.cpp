// libFuzzer's entry for the launcher's command line.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzLaunch(data, size);
  return 0;
}
