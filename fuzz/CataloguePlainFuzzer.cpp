// libFuzzer's entry for the catalogue's plain twin.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzCataloguePlain(data, size);
  return 0;
}
