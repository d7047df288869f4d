#pragma once

#include <cstring>

// An error thrown by value, carrying its text in a fixed buffer; copied as plain bytes.
struct tAnyError {
  char message[100] = {};

  tAnyError() = default;
  // Keeps the first 99 bytes of the text.
  explicit tAnyError(const char* text) {
    size_t length = strnlen(text, sizeof(message) - 1);
    std::memcpy(message, text, length);
    message[length] = '\0';
  }
};
