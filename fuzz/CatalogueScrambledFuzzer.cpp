// libFuzzer's entry for the catalogue as the disc stores it.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzCatalogueScrambled(data, size);
  return 0;
}
