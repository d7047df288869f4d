/*
 * Writes debugger text to standard error, flushed at once so nothing waits in a buffer.
 */
#include "platform/Debug.h"

#include <cstdio>

void OutputDebugText(const char* text) {
  std::fputs(text, stderr);
  std::fflush(stderr);
}
