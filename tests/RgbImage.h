#pragma once

// A picture as the tests compare it: 0x00RRGGBB pixels, rows top first, read from a PNG file
// (a headless screenshot) or from the screen.

#include <png.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/tRect.h"

struct tRgbImage {
  int32_t m_Width = 0;
  int32_t m_Height = 0;
  std::vector<uint32_t> m_Pixels;

  uint32_t At(int32_t x, int32_t y) const {
    return m_Pixels[static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x)];
  }
  // The pixels of a rectangle, row by row.
  std::vector<uint32_t> PixelsOf(const tRect& rect) const {
    std::vector<uint32_t> pixels;
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
      for (int32_t x = rect.left; x < rect.right; ++x) {
        pixels.push_back(At(x, y));
      }
    }
    return pixels;
  }
};

// The PNG file's picture; none when it can't be read.
inline std::optional<tRgbImage> ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    return std::nullopt;
  }
  tRgbImage picture;
  picture.m_Width = static_cast<int32_t>(image.width);
  picture.m_Height = static_cast<int32_t>(image.height);
  picture.m_Pixels.resize(rgb.size() / 3);
  for (size_t i = 0; i < picture.m_Pixels.size(); ++i) {
    picture.m_Pixels[i] =
        (uint32_t{rgb[3 * i]} << 16) | (uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
  }
  return picture;
}
