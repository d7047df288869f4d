/*
 * Implements the drawing primitives on a tSurface. Rectangles go straight to the surface, and
 * frames and bevels are built from one-pixel strips. Ellipses and polygons are scan-converted row
 * by row: each row is sampled at its pixel centres, and FillSpan fills the covered run with hard
 * edges. Lines become four-corner polygons. Text goes to DrawText, and CentredText first measures
 * the text to place a one-line box.
 */
#include "tools/demodisc/tDemoPainter.h"

#include <algorithm>
#include <cmath>

#include "render/tFont.h"
#include "render/tLogFont.h"
#include "render/tSurface.h"
#include "render/tTextDraw.h"

namespace {

constexpr double kHalf = 0.5;

// The pixel columns whose centres lie from left to right (both as real coordinates).
void FillSpan(tSurface& surface, int32_t y, double left, double right, tColorRef color) {
  // A column is filled when its centre lies in [left, right]. For left 3.2 and right 7.6, first =
  // ceil(2.7) = 3 and last = floor(7.1) = 7, so columns 3 to 7 are filled. A span that covers no
  // pixel centre fills nothing.
  int32_t first = static_cast<int32_t>(std::ceil(left - kHalf));
  int32_t last = static_cast<int32_t>(std::floor(right - kHalf));
  if (last >= first) {
    surface.Fill({first, y, last + 1, y + 1}, color);
  }
}

}  // namespace

std::shared_ptr<tFont> tDemoPainter::Font(int32_t pixels, int32_t weight, bool italic) {
  tLogFont request;
  // The height is passed negated; the header states the pixels as a character height.
  request.m_Height = -pixels;
  request.m_Weight = weight;
  request.m_CharSet = kDefaultCharset;
  request.m_FaceName = italic ? "Arial Italic" : "Arial";
  // Gives null when tFont::Create fails, and callers such as tDemoFonts::Make and the logo check
  // for it.
  return tFont::Create(request);
}

void tDemoPainter::Fill(const tRect& rect, tColorRef color) {
  m_Surface.Fill(rect, color);
}

void tDemoPainter::Frame(const tRect& rect, tColorRef color, int32_t thickness) {
  // The top and bottom strips span the full width and the side strips the full height, so all four
  // lie inside rect and the corners are filled twice.
  Fill({rect.left, rect.top, rect.right, rect.top + thickness}, color);
  Fill({rect.left, rect.bottom - thickness, rect.right, rect.bottom}, color);
  Fill({rect.left, rect.top, rect.left + thickness, rect.bottom}, color);
  Fill({rect.right - thickness, rect.top, rect.right, rect.bottom}, color);
}

void tDemoPainter::Bevel(const tRect& rect, tColorRef light, tColorRef dark, int32_t thickness) {
  for (int32_t i = 0; i < thickness; ++i) {
    // Ring i is inset by i pixels. The right strip starts one row down, so the top-right pixel
    // stays light. The bottom strip is drawn after the left one and runs the full width, so the
    // bottom-left pixel ends dark.
    tRect ring = {rect.left + i, rect.top + i, rect.right - i, rect.bottom - i};
    Fill({ring.left, ring.top, ring.right, ring.top + 1}, light);
    Fill({ring.left, ring.top, ring.left + 1, ring.bottom}, light);
    Fill({ring.left, ring.bottom - 1, ring.right, ring.bottom}, dark);
    Fill({ring.right - 1, ring.top + 1, ring.right, ring.bottom}, dark);
  }
}

void tDemoPainter::Ellipse(tDemoPoint centre, double radiusX, double radiusY, tColorRef color) {
  if (radiusX <= 0 || radiusY <= 0) {
    return;
  }
  // Rows run from the floor of the top to the ceil of the bottom; rows whose centres fall outside
  // the ellipse are skipped below.
  int32_t top = static_cast<int32_t>(std::floor(centre.y - radiusY));
  int32_t bottom = static_cast<int32_t>(std::ceil(centre.y + radiusY));
  for (int32_t y = top; y <= bottom; ++y) {
    // Rows are tested at their centres: radius 2 around y 5 keeps rows 3 to 6 (dy -0.75, -0.25,
    // 0.25 and 0.75), and row 7 is skipped with dy 1.25.
    double dy = (y + kHalf - centre.y) / radiusY;
    if (dy * dy >= 1.0) {
      continue;
    }
    // Half the ellipse's width at that row's centre: radiusX scaled by sqrt(1 - dy^2).
    double half = radiusX * std::sqrt(1.0 - dy * dy);
    FillSpan(m_Surface, y, centre.x - half, centre.x + half, color);
  }
}

void tDemoPainter::Polygon(const std::vector<tDemoPoint>& points, tColorRef color) {
  if (points.size() < 3) {
    return;
  }
  double top = points[0].y, bottom = points[0].y;
  for (const tDemoPoint& point : points) {
    top = std::min(top, point.y);
    bottom = std::max(bottom, point.y);
  }
  std::vector<double> crossings;
  // Rows are taken from the floor of the top vertex to the ceil of the bottom vertex, and each is
  // sampled at its centre line.
  for (int32_t y = static_cast<int32_t>(std::floor(top));
       y <= static_cast<int32_t>(std::ceil(bottom)); ++y) {
    double centreY = y + kHalf;
    crossings.clear();
    for (size_t i = 0; i < points.size(); ++i) {
      const tDemoPoint& a = points[i];
      const tDemoPoint& b = points[(i + 1) % points.size()];
      // The half-open test counts a vertex that lies on the centre line only once and skips
      // horizontal edges, so b.y - a.y is never zero in the division.
      if ((a.y <= centreY) != (b.y <= centreY)) {
        crossings.push_back(a.x + (centreY - a.y) * (b.x - a.x) / (b.y - a.y));
      }
    }
    // Sorted crossings pair up into inside runs, which gives the even-odd rule; an unpaired last
    // crossing is ignored.
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      FillSpan(m_Surface, y, crossings[i], crossings[i + 1], color);
    }
  }
}

void tDemoPainter::Line(tDemoPoint from, tDemoPoint to, double width, tColorRef color) {
  double dx = to.x - from.x, dy = to.y - from.y;
  double length = std::sqrt(dx * dx + dy * dy);
  if (length == 0) {
    return;
  }
  // The unit normal is scaled to half the width: from (0, 0) to (10, 0) with width 4 gives (0, 2),
  // so the stroke spans y -2 to 2.
  double nx = -dy / length * width / 2, ny = dx / length * width / 2;
  Polygon({{from.x + nx, from.y + ny},
           {to.x + nx, to.y + ny},
           {to.x - nx, to.y - ny},
           {from.x - nx, from.y - ny}},
          color);
}

void tDemoPainter::Text(std::string_view text, const tRect& rect, const tFont& font,
                        tColorRef color, uint32_t format) {
  DrawText(m_Surface, font, text, rect, format, color);
}

void tDemoPainter::CentredText(std::string_view text, const tRect& rect, const tFont& font,
                               tColorRef color) {
  int32_t width = font.TextWidth(text);
  int32_t left = rect.left + (rect.Width() - width) / 2;
  // Integer division rounds the margin down: rect width 100 and text width 41 give left =
  // rect.left + 29. Text wider than rect gets a negative margin and spills evenly past both sides.
  int32_t top = rect.top + (rect.Height() - font.Height()) / 2;
  // The box is one pixel wider than the measured text and exactly one font height tall, drawn on a
  // single line.
  DrawText(m_Surface, font, text, {left, top, left + width + 1, top + font.Height()},
           kDtSingleLine | kDtNoPrefix, color);
}
