/*
 * Reads environment variables through the C library's getenv, unchanged.
 */
#include "platform/Environment.h"

#include <cstdlib>

const char* GetEnvironmentValue(const char* name) {
  return std::getenv(name);
}
