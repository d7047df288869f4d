#pragma once

#include <cstdint>

// The Windows virtual-key codes the menu's key handler is given. Letters and digits are their
// ASCII upper-case codes ('A' is 0x41, '0' is 0x30).
inline constexpr uint32_t kVkBack = 0x08;
inline constexpr uint32_t kVkTab = 0x09;
inline constexpr uint32_t kVkReturn = 0x0D;
inline constexpr uint32_t kVkEscape = 0x1B;
inline constexpr uint32_t kVkSpace = 0x20;
// Page up.
inline constexpr uint32_t kVkPrior = 0x21;
// Page down.
inline constexpr uint32_t kVkNext = 0x22;
inline constexpr uint32_t kVkEnd = 0x23;
inline constexpr uint32_t kVkHome = 0x24;
inline constexpr uint32_t kVkLeft = 0x25;
inline constexpr uint32_t kVkUp = 0x26;
inline constexpr uint32_t kVkRight = 0x27;
inline constexpr uint32_t kVkDown = 0x28;
inline constexpr uint32_t kVkDelete = 0x2E;
inline constexpr uint32_t kVk0 = 0x30;
inline constexpr uint32_t kVk9 = 0x39;
inline constexpr uint32_t kVkA = 0x41;
inline constexpr uint32_t kVkZ = 0x5A;
// Virtual-key codes run from 1 to 254.
inline constexpr uint32_t kVkFirst = 0x01;
inline constexpr uint32_t kVkLast = 0xFE;
