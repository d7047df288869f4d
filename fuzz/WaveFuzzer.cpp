// libFuzzer's entry for waveform files: the RIFF/WAVE reader and sounds on the virtual device.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWave(data, size);
  return 0;
}
