// kdicon: draws the menu's desktop icon, a cover disc with the magazine's orange label and a
// "K" cut out of it, as an RGBA PNG of the size asked for.
//   kdicon SIZE OUT.png

#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Each pixel is the average of this many by this many samples: smooth edges at any size.
constexpr int kSamples = 4;
constexpr int kSmallest = 16;
constexpr int kLargest = 1024;

struct tRgba {
  double r = 0;
  double g = 0;
  double b = 0;
  double a = 0;
};

// The icon's design on a square of side 1, centre (0.5, 0.5).
constexpr double kDiscRadius = 0.47;
constexpr double kRimWidth = 0.025;
constexpr double kLabelRadius = 0.30;
constexpr double kHoleRadius = 0.075;
constexpr double kRingRadius = 0.11;
constexpr tRgba kRim = {0.35, 0.37, 0.42, 1};
constexpr tRgba kLabel = {0.96, 0.50, 0.08, 1};
constexpr tRgba kRing = {0.85, 0.86, 0.88, 1};
constexpr tRgba kLetter = {0.10, 0.10, 0.14, 1};

// Inside the letter K, drawn on the label left of the hole: a stem and two arms.
bool InLetter(double x, double y) {
  constexpr double kLeft = 0.25;
  constexpr double kStem = 0.055;
  constexpr double kTop = 0.33;
  constexpr double kBottom = 0.67;
  constexpr double kArm = 0.05;
  if (y < kTop || y > kBottom) {
    return false;
  }
  if (x >= kLeft && x <= kLeft + kStem) {
    return true;
  }
  // The arms meet the stem at mid-height and reach out to the label's edge.
  double fromMiddle = std::abs(y - 0.5);
  double armX = kLeft + kStem + fromMiddle * 0.75;
  return x >= armX - kArm && x <= armX + kArm * 0.4 && x <= 0.43;
}

// The silver of the disc's face, lighter toward the top left, with a rainbow shimmer.
tRgba Face(double x, double y, double distance) {
  double light = 0.78 + 0.18 * (1 - (x + y)) - 0.1 * distance;
  double angle = std::atan2(y - 0.5, x - 0.5);
  double shimmer = 0.06 * std::sin(angle * 3);
  return {light + shimmer, light, light - shimmer, 1};
}

tRgba Sample(double x, double y) {
  double distance = std::hypot(x - 0.5, y - 0.5);
  if (distance > kDiscRadius || distance < kHoleRadius) {
    return {};
  }
  if (distance > kDiscRadius - kRimWidth) {
    return kRim;
  }
  if (distance < kRingRadius) {
    return kRing;
  }
  if (distance < kLabelRadius) {
    return InLetter(x, y) ? kLetter : kLabel;
  }
  return Face(x, y, distance);
}

uint8_t ToByte(double value) {
  double clamped = value < 0 ? 0 : (value > 1 ? 1 : value);
  return static_cast<uint8_t>(std::lround(clamped * 255));
}

std::vector<uint8_t> Draw(int size) {
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      tRgba sum;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          double x = (px + (sx + 0.5) / kSamples) / size;
          double y = (py + (sy + 0.5) / kSamples) / size;
          tRgba sample = Sample(x, y);
          // Colours are summed weighted by their cover, so that edges don't darken.
          sum.r += sample.r * sample.a;
          sum.g += sample.g * sample.a;
          sum.b += sample.b * sample.a;
          sum.a += sample.a;
        }
      }
      uint8_t* out = &pixels[(static_cast<size_t>(py) * size + px) * 4];
      double cover = sum.a > 0 ? sum.a : 1;
      out[0] = ToByte(sum.r / cover);
      out[1] = ToByte(sum.g / cover);
      out[2] = ToByte(sum.b / cover);
      out[3] = ToByte(sum.a / (kSamples * kSamples));
    }
  }
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kdicon SIZE OUT.png\n");
    return 2;
  }
  int size = std::atoi(argv[1]);
  if (size < kSmallest || size > kLargest) {
    std::fprintf(stderr, "kdicon: SIZE must be %d to %d pixels\n", kSmallest, kLargest);
    return 2;
  }
  std::vector<uint8_t> pixels = Draw(size);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, argv[2], 0, pixels.data(), 0, nullptr)) {
    std::fprintf(stderr, "kdicon: can't write %s: %s\n", argv[2], image.message);
    return 1;
  }
  return 0;
}
