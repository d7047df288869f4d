// libFuzzer's entry for a page id's way back to the menu through the launcher.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRestart(data, size);
  return 0;
}
