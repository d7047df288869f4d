#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/tRect.h"

class tFont;
class tSurface;

// A point of a shape, in pixels; a pixel's centre lies at its coordinates plus one half.
struct tDemoPoint {
  double x = 0;
  double y = 0;
};

// Draws the disc's pictures: flat shapes, bevelled edges and text in the menu's own fonts, on a
// true-colour surface that is turned into palette entries afterwards. Shapes have hard edges,
// which keep their colours exact in the palette; only text has soft ones.
class tDemoPainter {
 public:
  explicit tDemoPainter(tSurface& surface) : m_Surface(surface) {}

  // An "Arial" (Liberation Sans) font of this character height in pixels; null when the machine
  // has no such face.
  static std::shared_ptr<tFont> Font(int32_t pixels, int32_t weight, bool italic = false);

  void Fill(const tRect& rect, tColorRef color);
  // The rectangle's edge, thickness pixels wide, inside it.
  void Frame(const tRect& rect, tColorRef color, int32_t thickness = 1);
  // A raised edge (light at the top and left) or, with the colours swapped, a sunken one.
  void Bevel(const tRect& rect, tColorRef light, tColorRef dark, int32_t thickness = 1);
  // A filled ellipse around a centre.
  void Ellipse(tDemoPoint centre, double radiusX, double radiusY, tColorRef color);
  // A filled polygon (even-odd rule).
  void Polygon(const std::vector<tDemoPoint>& points, tColorRef color);
  // A straight stroke of the given width.
  void Line(tDemoPoint from, tDemoPoint to, double width, tColorRef color);

  // Text laid out by the menu's own rules (DrawText's format flags) in the rectangle.
  void Text(std::string_view text, const tRect& rect, const tFont& font, tColorRef color,
            uint32_t format);
  // One line of text centred in the rectangle both ways.
  void CentredText(std::string_view text, const tRect& rect, const tFont& font, tColorRef color);

 private:
  tSurface& m_Surface;
};
