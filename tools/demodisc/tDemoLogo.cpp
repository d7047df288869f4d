/*
 * Draws the cover-disc logo turned about its upright axis. Both faces are first painted at full
 * width on scratch surfaces that are pre-filled with a see-through colour. Draw then takes the
 * cosine of the turn, picks the side facing the viewer from its sign and squeezes that side
 * horizontally by its size. It copies the result column by column onto the target, skipping
 * see-through pixels, so the target shows around the disc and through its hole. Below a minimum
 * width only a thin upright bar is drawn.
 */
#include "tools/demodisc/tDemoLogo.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "render/tFont.h"
#include "render/tLogFont.h"
#include "render/tSurface.h"
#include "tools/demodisc/DemoMath.h"
#include "tools/demodisc/tDemoPainter.h"
#include "tools/demodisc/tDemoPalette.h"

namespace {

constexpr tColorRef kRing = tDemoPalette::Cube(5, 3, 0);
constexpr tColorRef kLabel = tDemoPalette::Cube(0, 1, 3);
constexpr tColorRef kLetters = tDemoPalette::Cube(5, 5, 5);
constexpr tColorRef kSilver = tDemoPalette::Cube(4, 4, 4);
constexpr tColorRef kSilverGroove = tDemoPalette::Cube(3, 3, 4);
constexpr tColorRef kHoleEdge = tDemoPalette::Cube(2, 2, 2);
constexpr int32_t kMargin = 2;
constexpr int32_t kRingWidth = 5;
constexpr double kHoleRadius = 6;
constexpr double kLetterHeightOfRadius = 0.9;
// Edge-on, the disc is still a sliver this wide.
constexpr double kEdgeWidth = 2;
constexpr int32_t kGrooves = 4;
// The faces are drawn over this colour, which no part of the disc has: where it is left, the
// surface below shows.
constexpr uint32_t kSeeThrough = 0xFF00FF;
// The same colour in two forms: the faces are filled with this tColorRef, and Draw compares
// read-back 0x00RRGGBB pixels against kSeeThrough.
constexpr tColorRef kSeeThroughRef = MakeColorRef(0xFF, 0x00, 0xFF);

double RadiusIn(const tSurface& face) {
  // Half the shorter side minus the margin, so the disc fits a face that is not square: a 120 by
  // 120 face gives 60 - 2 = 58.
  return std::min(face.Width(), face.Height()) / 2.0 - kMargin;
}

tDemoPoint CentreOf(const tSurface& face) {
  return {face.Width() / 2.0, face.Height() / 2.0};
}

bool DrawPrintedSide(tSurface& face) {
  tDemoPainter painter(face);
  double radius = RadiusIn(face);
  painter.Ellipse(CentreOf(face), radius, radius, kRing);
  painter.Ellipse(CentreOf(face), radius - kRingWidth, radius - kRingWidth, kLabel);
  std::shared_ptr<tFont> font =
      tDemoPainter::Font(static_cast<int32_t>(radius * kLetterHeightOfRadius), kFwBold);
  if (!font) {
    return false;
  }
  // CentredText centres the letters on the whole face, which is also the disc's centre.
  painter.CentredText("KD", face.Bounds(), *font, kLetters);
  return true;
}

void DrawSilverSide(tSurface& face) {
  tDemoPainter painter(face);
  double radius = RadiusIn(face);
  painter.Ellipse(CentreOf(face), radius, radius, kSilver);
  for (int32_t groove = 1; groove <= kGrooves; ++groove) {
    double r = kHoleRadius + (radius - kHoleRadius) * groove / (kGrooves + 1);
    painter.Ellipse(CentreOf(face), r + 1, r + 1, kSilverGroove);
    painter.Ellipse(CentreOf(face), r, r, kSilver);
  }
  // The edge disc is two pixels wider than the hole, so once the hole is painted over it a
  // two-pixel rim is left.
  painter.Ellipse(CentreOf(face), kHoleRadius + 2, kHoleRadius + 2, kHoleEdge);
  // The hole takes the see-through colour, so Draw leaves the target's own pixels showing there.
  painter.Ellipse(CentreOf(face), kHoleRadius, kHoleRadius, kSeeThroughRef);
}

// The disc seen edge-on: a silver line as tall as the disc.
void DrawEdge(tSurface& surface, const tRect& area) {
  tDemoPainter painter(surface);
  // The same radius rule as RadiusIn, applied to the target area, so the bar is exactly as tall as
  // the disc would be.
  double radius = std::min(area.Width(), area.Height()) / 2.0 - kMargin;
  int32_t centreX = area.left + area.Width() / 2;
  int32_t centreY = area.top + area.Height() / 2;
  // The bar is two pixels wide (centreX - 1 up to centreX + 1) and spans the disc's full height.
  painter.Fill({centreX - 1, static_cast<int32_t>(centreY - radius), centreX + 1,
                static_cast<int32_t>(centreY + radius)},
               kSilver);
}

}  // namespace

bool tDemoLogo::Draw(tSurface& surface, const tRect& area, double turn) {
  // The scratch faces match the area's size, so before squeezing each face column maps onto one
  // area column.
  tSurface printed(area.Width(), area.Height());
  tSurface silver(area.Width(), area.Height());
  // Pre-filling marks every pixel that no shape covers as see-through.
  printed.Fill(printed.Bounds(), kSeeThroughRef);
  silver.Fill(silver.Bounds(), kSeeThroughRef);
  if (!DrawPrintedSide(printed)) {
    return false;
  }
  DrawSilverSide(silver);

  // Turned, each column shows the column of the face that the turn brings there; past a
  // quarter turn the other side shows, mirrored.
  double squeeze = DemoCosine(turn);
  const tSurface& face = squeeze >= 0 ? printed : silver;
  // Near a quarter turn the width drops below two pixels: with an area 100 wide, turn 0.249 gives
  // about 0.6. Then only the edge is drawn, which also keeps scale well above zero before the
  // division below.
  double width = std::abs(squeeze) * area.Width();
  if (width < kEdgeWidth) {
    DrawEdge(surface, area);
    return true;
  }
  double scale = width / area.Width();
  double centre = area.Width() / 2.0;
  for (int32_t x = 0; x < area.Width(); ++x) {
    // The mapping is inverse: each target column's centre is pushed out from the middle by 1/scale
    // to find the face column it shows. With width 100 and scale 0.5, x = 40 gives 50 + (40.5 -
    // 50) / 0.5 = 31, and x = 10 gives -29.
    double from = centre + (x + 0.5 - centre) / scale;
    // On the silver side the column is mirrored about the centre, because the back of a turned
    // disc is seen reversed.
    int32_t column = static_cast<int32_t>(std::floor(squeeze >= 0 ? from : 2 * centre - from));
    // Columns that map off the face lie outside the squeezed disc, so the target is left untouched
    // there.
    if (column < 0 || column >= area.Width()) {
      continue;
    }
    for (int32_t y = 0; y < area.Height(); ++y) {
      uint32_t pixel = face.Pixels()[static_cast<size_t>(y) * face.Width() + column];
      // Pixels are 0x00RRGGBB; each byte is unpacked back into a tColorRef before it is set.
      if (pixel != kSeeThrough) {
        surface.SetPixel(
            area.left + x, area.top + y,
            MakeColorRef(static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                         static_cast<uint8_t>(pixel)));
      }
    }
  }
  return true;
}
