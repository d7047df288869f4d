/*
 * Paints the padlock beside the password question into a new surface in layers, each over the one
 * before: a black background, the steel shackle, the brass body, then the keyhole cut back to
 * black. The keyhole must come last because it cuts into the body. The shackle's rows stop at the
 * body's top row, so the body hides none of it.
 */
#include "dialogs/PasswordPicture.h"

namespace {

constexpr tColorRef kBackground = MakeColorRef(0, 0, 0);
constexpr tColorRef kSteel = MakeColorRef(160, 160, 168);
constexpr tColorRef kSteelShine = MakeColorRef(224, 224, 232);
constexpr tColorRef kBrass = MakeColorRef(208, 160, 32);
constexpr tColorRef kBrassShade = MakeColorRef(144, 104, 16);
constexpr tColorRef kBrassShine = MakeColorRef(248, 216, 112);

// The shackle: a half ring over the body, with straight legs down into it.
constexpr int32_t kCentreX = 35;
constexpr int32_t kShackleCentreY = 38;
constexpr int32_t kShackleOuter = 21;
constexpr int32_t kShackleInner = 14;
constexpr tRect kBody{8, 56, 63, 104};
constexpr int32_t kBodyEdge = 3;
constexpr int32_t kKeyholeCentreY = 74;
constexpr int32_t kKeyholeRadius = 6;
constexpr tRect kKeyholeSlot{33, 74, 38, 92};

int32_t Square(int32_t value) {
  return value * value;
}

// Scans rows 17 to 55 across columns 14 to 56. Above row 38 a pixel is kept by its distance from
// the centre. From row 38 down, dy is zero, so only columns whose distance from column 35 is 14 to
// 21 pass, which draws two straight legs 8 pixels wide.
void DrawShackle(tSurface& picture) {
  for (int32_t y = kShackleCentreY - kShackleOuter; y < kBody.top; ++y) {
    for (int32_t x = kCentreX - kShackleOuter; x <= kCentreX + kShackleOuter; ++x) {
      int32_t dx = x - kCentreX;
      // Above the centre the ring curves; below it the legs run straight down.
      int32_t dy = y < kShackleCentreY ? y - kShackleCentreY : 0;
      int32_t distance = Square(dx) + Square(dy);
      if (distance <= Square(kShackleOuter) && distance >= Square(kShackleInner)) {
        // The left side catches the light.
        bool shine = dx < 0 && distance <= Square(kShackleOuter - 2) &&
                     distance >= Square(kShackleOuter - 4);
        picture.SetPixel(x, y, shine ? kSteelShine : kSteel);
      }
    }
  }
}

void DrawBody(tSurface& picture) {
  picture.Fill(kBody, kBrassShade);
  tRect face{kBody.left + kBodyEdge, kBody.top + kBodyEdge, kBody.right - kBodyEdge,
             kBody.bottom - kBodyEdge};
  picture.Fill(face, kBrass);
  picture.Fill({face.left, face.top, face.right, face.top + 2}, kBrassShine);
  picture.Fill({face.left, face.top, face.left + 2, face.bottom}, kBrassShine);
}

void DrawKeyhole(tSurface& picture) {
  for (int32_t y = kKeyholeCentreY - kKeyholeRadius; y <= kKeyholeCentreY + kKeyholeRadius; ++y) {
    for (int32_t x = kCentreX - kKeyholeRadius; x <= kCentreX + kKeyholeRadius; ++x) {
      if (Square(x - kCentreX) + Square(y - kKeyholeCentreY) <= Square(kKeyholeRadius)) {
        picture.SetPixel(x, y, kBackground);
      }
    }
  }
  // The slot runs down from the circle's centre row, so together they form one keyhole shape.
  picture.Fill(kKeyholeSlot, kBackground);
}

}  // namespace

tSurface DrawPasswordPicture() {
  tSurface picture(kPasswordPictureWidth, kPasswordPictureHeight);
  picture.Fill(picture.Bounds(), kBackground);
  DrawShackle(picture);
  DrawBody(picture);
  DrawKeyhole(picture);
  return picture;
}
