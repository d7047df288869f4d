// libFuzzer's entry for disc images: the image reader, its folders and files, and extraction.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzDiscImage(data, size);
  return 0;
}
