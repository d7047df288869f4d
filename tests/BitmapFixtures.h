#pragma once

// Bitmap files written field by field by the tests themselves, so that a reader sees the bytes
// that matter: a 14-byte file header, a 40-byte information header, the colour table and the
// pixel rows, bottom row first, each padded to a multiple of 4 bytes.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/tRect.h"
#include "render/tDib.h"

// Every colour table entry of a fixture differs from every other, and entry 0 is not black.
inline tColorRef FixtureColor(uint32_t index) {
  return MakeColorRef(static_cast<uint8_t>(index), static_cast<uint8_t>(255 - index),
                      static_cast<uint8_t>(index ^ 0x5A));
}

// A pixel index that tells its place: 1 + x + 10 y (never 0, so padding stands out).
inline uint8_t FixturePixel(int32_t x, int32_t y) {
  return static_cast<uint8_t>(1 + x + 10 * y);
}

struct tBitmapFile {
  uint16_t m_Type = 0x4D42;  // "BM"
  uint32_t m_HeaderSize = 40;
  int32_t m_Width = 3;
  int32_t m_Height = 2;
  uint16_t m_BitCount = 8;
  uint32_t m_Compression = 0;
  uint32_t m_ColorsUsed = 0;
  // Colour table entries written after the header, FixtureColor(i) each.
  uint32_t m_TableEntries = 256;
  // Bytes between the colour table and the pixels; the pixel offset points past them.
  uint32_t m_Gap = 0;
  // The pixel index at (x, y), top row 0, for the 8-bit rows written.
  std::function<uint8_t(int32_t x, int32_t y)> m_Pixel = FixturePixel;
  // Written as the pixel data instead of 8-bit rows, as it stands.
  std::optional<std::string> m_RawPixels;
  // The file ends after this many bytes.
  std::optional<size_t> m_CutAt;

  static constexpr size_t kFileHeaderSize = 14;
  static constexpr size_t kInfoHeaderSize = 40;

  static int32_t StrideOf(int32_t width) { return (width + 3) & ~3; }

  // The pixel rows as an 8-bit picture stores them.
  std::string Rows() const {
    int32_t stride = StrideOf(m_Width);
    std::string rows;
    for (int32_t y = m_Height - 1; y >= 0; --y) {
      std::string row(static_cast<size_t>(stride), '\0');
      for (int32_t x = 0; x < m_Width; ++x) {
        row[static_cast<size_t>(x)] = static_cast<char>(m_Pixel(x, y));
      }
      rows += row;
    }
    return rows;
  }

  std::string Bytes() const {
    std::string table;
    for (uint32_t i = 0; i < m_TableEntries; ++i) {
      tColorRef color = FixtureColor(i);
      table += {static_cast<char>(BlueOf(color)), static_cast<char>(GreenOf(color)),
                static_cast<char>(RedOf(color)), '\0'};
    }
    std::string pixels = m_RawPixels ? *m_RawPixels : Rows();
    uint32_t offset =
        static_cast<uint32_t>(kFileHeaderSize + kInfoHeaderSize + table.size()) + m_Gap;

    std::string bytes;
    Put16(bytes, m_Type);
    Put32(bytes, offset + static_cast<uint32_t>(pixels.size()));
    Put32(bytes, 0);  // two reserved words
    Put32(bytes, offset);
    Put32(bytes, m_HeaderSize);
    Put32(bytes, static_cast<uint32_t>(m_Width));
    Put32(bytes, static_cast<uint32_t>(m_Height));
    Put16(bytes, 1);  // planes
    Put16(bytes, m_BitCount);
    Put32(bytes, m_Compression);
    Put32(bytes, static_cast<uint32_t>(pixels.size()));
    Put32(bytes, 2835);  // 72 dots an inch, both ways
    Put32(bytes, 2835);
    Put32(bytes, m_ColorsUsed);
    Put32(bytes, 0);  // colours important
    bytes += table;
    bytes += std::string(m_Gap, '\x77');
    bytes += pixels;
    return m_CutAt ? bytes.substr(0, *m_CutAt) : bytes;
  }

  static void Put16(std::string& out, uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
  }
  static void Put32(std::string& out, uint32_t value) {
    Put16(out, static_cast<uint16_t>(value & 0xFFFF));
    Put16(out, static_cast<uint16_t>(value >> 16));
  }
};

// An 800 by 600 background whose pixels differ across the screen, so that a copy of the wrong
// rectangle shows; false when the picture can't be made.
inline bool MakePatternBackground(tDib& background) {
  if (!background.Create(800, 600)) {
    return false;
  }
  tRgbQuad* table = background.ColorTable();
  for (int32_t i = 0; i < 256; ++i) {
    table[i] = {128, static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i), 0};
  }
  for (int32_t y = 0; y < 600; ++y) {
    for (int32_t x = 0; x < 800; ++x) {
      *background.PixelAddress(x, y) = static_cast<uint8_t>((x / 8 + y / 6) % 200);
    }
  }
  return true;
}
