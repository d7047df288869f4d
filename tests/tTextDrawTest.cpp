/*
 * Checks text layout and drawing against expected line breaks, clipping, vertical centring,
 * ampersand prefixes, coverage blending and a stored PNG. Fonts are created once each through
 * function-local statics and handed to table-driven cases as function pointers. Each drawing case
 * paints onto a fresh surface filled with a known background, so any pixel that differs from it
 * counts as ink. Line cases compare the substrings picked out by tTextDraw::Lines with expected
 * strings. Drawing cases compare the returned height and regions of pixels between two renderings.
 * The golden test reads the PNG with libpng and counts mismatching pixels, or rewrites the file
 * first when KD_UPDATE_GOLDEN is 1.
 */
#include "render/tTextDraw.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "render/tFont.h"
#include "render/tSurface.h"

namespace {

// A colour no text is drawn in, so Ink can treat every pixel that differs from it as changed by
// drawing.
constexpr tColorRef kBackground = MakeColorRef(10, 200, 30);
constexpr tColorRef kWhite = MakeColorRef(255, 255, 255);
// The formats the menu draws with: the info text and the small list rows, and the large rows.
constexpr uint32_t kWrapped = kDtWordBreak | kDtNoPrefix | kDtExternalLeading;
// Centres one line in its rectangle. The centring cases below show the line height used is the
// font's height plus its external leading, with or without the kDtExternalLeading bit.
constexpr uint32_t kCentredRow = kDtSingleLine | kDtVCenter | kDtNoPrefix | kDtExternalLeading;

// Long enough to wrap into four lines in the Info font at 305 pixels, and to overflow each small
// rectangle in the clipping cases.
const char kLongText[] =
    "This is a rather long description of an item on the cover disc, which will not fit into "
    "the area and must be broken at blanks and cut at the bottom edge of the rectangle, as it "
    "goes on and on.";

// The height's sign is passed on unchanged: Small and Large ask with negative heights, Info and
// Leaded with positive ones.
tLogFont Request(int32_t height, int32_t weight, const char* face) {
  tLogFont request;
  request.m_Height = height;
  request.m_Weight = weight;
  request.m_CharSet = kDefaultCharset;
  request.m_OutPrecision = kOutCharacterPrecis;
  request.m_ClipPrecision = kClipCharacterPrecis;
  request.m_FaceName = face;
  return request;
}

const tFont& Small() {
  // Created on the first call and kept for the whole run, then dereferenced without a check. SetUp
  // asserts that the same Small and Info requests succeed, so a missing face fails there first.
  static std::shared_ptr<tFont> s_pFont = tFont::Create(Request(-11, kFwSemibold, "Arial"));
  return *s_pFont;
}
const tFont& Large() {
  static std::shared_ptr<tFont> s_pFont = tFont::Create(Request(-13, kFwSemibold, "Arial"));
  return *s_pFont;
}
const tFont& Info() {
  static std::shared_ptr<tFont> s_pFont = tFont::Create(Request(15, kFwNormal, "Arial Italic"));
  return *s_pFont;
}
// A font with an external leading of 1 pixel on its height of 20.
const tFont& Leaded() {
  // SetUp asserts the external leading of 1. The line-spacing test and the Leaded centring cases
  // depend on it.
  static std::shared_ptr<tFont> s_pFont = tFont::Create(Request(20, kFwNormal, "Arial"));
  return *s_pFont;
}

class tTextDrawTest : public testing::Test {
 protected:
  // Runs before every test. It stops at once when a requested face can't be created, instead of
  // failing later with confusing pixel differences.
  void SetUp() override {
    ASSERT_TRUE(tFont::Create(Request(-11, kFwSemibold, "Arial")));
    ASSERT_TRUE(tFont::Create(Request(15, kFwNormal, "Arial Italic")));
    ASSERT_EQ(Leaded().ExternalLeading(), 1);
  }
};

// Each tLine is a half-open byte range [m_Start, m_End) into text, so expected lines can be
// written as strings. As the break cases show, the range leaves out CR and LF characters.
std::vector<std::string> LineTexts(const tFont& font, const std::string& text, int32_t width,
                                   uint32_t format) {
  std::vector<std::string> texts;
  for (const tTextDraw::tLine& line : tTextDraw::Lines(font, text, width, format)) {
    texts.push_back(text.substr(line.m_Start, line.m_End - line.m_Start));
  }
  return texts;
}

// m_Font is a function, called only when the case runs, so each font is created on first use.
struct tLinesCase {
  const char* m_Name;
  const tFont& (*m_Font)();
  std::string m_Text;
  int32_t m_Width;
  uint32_t m_Format;
  std::vector<std::string> m_Lines;
};

std::string Blanks(size_t count) {
  return std::string(count, ' ');
}

// Where the Windows text service breaks the same texts in the same widths.
TEST_F(tTextDrawTest, LinesBreakWhereTheWindowsTextServiceBreaksThem) {
  // One word wider than both 60 and 100 pixels in the Small font.
  const std::string wide = "Supercalifragilisticexpialidociousandmore";
  // The expected splits follow these rules. Blanks that end a line stay on it. A blank run too
  // wide for any line is split, and one blank at a forced break is dropped. A word wider than the
  // line gets a line of its own. CR LF and LF CR each count as one break, CR CR as two. A closing
  // break adds no line. Empty text is one empty line. kDtSingleLine keeps breaks as characters.
  // For example, "bbbb cccc" fits exactly in 55 pixels, so at 54 it breaks into three lines.
  const tLinesCase cases[] = {
      {"info text at blanks",
       Info,
       kLongText,
       305,
       kWrapped,
       {"This is a rather long description of an item on the ",
        "cover disc, which will not fit into the area and must ",
        "be broken at blanks and cut at the bottom edge of ",
        "the rectangle, as it goes on and on."}},
      {"blank at the break stays on the line",
       Small,
       "aaaa bbbb cccc dddd",
       60,
       kWrapped,
       {"aaaa bbbb ", "cccc dddd"}},
      {"a line fits to the last pixel",
       Small,
       "aaaa bbbb cccc",
       55,
       kWrapped,
       {"aaaa ", "bbbb cccc"}},
      {"one pixel less", Small, "aaaa bbbb cccc", 54, kWrapped, {"aaaa ", "bbbb ", "cccc"}},
      {"blanks after a word must fit with it",
       Small,
       "aaaa bbbb     cccc dddd",
       60,
       kWrapped,
       {"aaaa ", "bbbb     ", "cccc dddd"}},
      {"blanks too wide for the line are split, one swallowed",
       Small,
       "aaaa" + Blanks(35) + "bbbb",
       60,
       kWrapped,
       {"aaaa" + Blanks(12), Blanks(20), " bbbb"}},
      {"over-wide word stands alone",
       Small,
       "Short " + wide + " tail words",
       100,
       kWrapped,
       {"Short ", wide, "tail words"}},
      {"over-wide word swallows one blank",
       Small,
       wide + "     tail",
       100,
       kWrapped,
       {wide, "    tail"}},
      {"over-wide word before a line break",
       Small,
       "Supercalifragilistic\r\nxy",
       60,
       kWrapped,
       {"Supercalifragilistic", "", "xy"}},
      {"after hyphens",
       Small,
       "well-known long-winded hyphenated words",
       60,
       kWrapped,
       {"well-", "known ", "long-", "winded ", "hyphenated", "words"}},
      {"not between a hyphen and a digit", Small, "aaaa-1bbb", 30, kWrapped, {"aaaa-1bbb"}},
      {"quotation and bracket stay together",
       Small,
       "He said \"no\" (maybe) and left.",
       70,
       kWrapped,
       {"He said ", "\"no\" (maybe)", "and left."}},
      {"CR, LF, CR LF, LF CR",
       Small,
       "One\rTwo\nThree\r\nFour\n\rFive",
       200,
       kWrapped,
       {"One", "Two", "Three", "Four", "Five"}},
      {"line breaks without word break",
       Small,
       "One\rTwo\nThree\r\nFour aaaa bbbb",
       30,
       kDtNoPrefix,
       {"One", "Two", "Three", "Four aaaa bbbb"}},
      {"CR CR is two breaks", Small, "A\r\rB", 200, kWrapped, {"A", "", "B"}},
      {"empty line between CR LFs", Small, "A\r\n\r\nB", 200, kWrapped, {"A", "", "B"}},
      {"a closing break adds no line", Small, "A\r\n", 200, kWrapped, {"A"}},
      {"an opening break makes an empty line", Small, "\r\nA", 200, kWrapped, {"", "A"}},
      {"blanks after a line break stay",
       Small,
       "   lead\r\n   after",
       200,
       kWrapped,
       {"   lead", "   after"}},
      {"single line keeps line breaks as characters",
       Small,
       "One\rTwo\nThree",
       30,
       kDtSingleLine | kDtWordBreak,
       {"One\rTwo\nThree"}},
      {"empty text is one empty line", Small, "", 200, kWrapped, {""}},
  };
  for (const tLinesCase& c : cases) {
    // Names the failing case in the output, since one test runs the whole table.
    SCOPED_TRACE(c.m_Name);
    EXPECT_EQ(LineTexts(c.m_Font(), c.m_Text, c.m_Width, c.m_Format), c.m_Lines);
  }
}

// One rendering: the surface it was drawn on and the height DrawText returned.
struct tDrawn {
  tSurface m_Surface;
  int32_t m_Height = 0;
};

// Every call draws onto its own new 400 by 200 surface with the same background. This keeps two
// renderings comparable pixel by pixel.
tDrawn Draw(const tFont& font, std::string_view text, const tRect& rect, uint32_t format,
            tColorRef color = kWhite) {
  tDrawn drawn{tSurface(400, 200)};
  drawn.m_Surface.Fill(drawn.m_Surface.Bounds(), kBackground);
  drawn.m_Height = DrawText(drawn.m_Surface, font, text, rect, format, color);
  return drawn;
}

// The part of the surface that text changed, or an empty rectangle.
tRect Ink(const tSurface& surface) {
  // Starts inverted, with left at the width and right at 0, so the first changed pixel sets all
  // four edges through min and max. Right and bottom are exclusive, hence x + 1 and y + 1.
  tRect ink{surface.Width(), surface.Height(), 0, 0};
  for (int32_t y = 0; y < surface.Height(); ++y) {
    for (int32_t x = 0; x < surface.Width(); ++x) {
      if (surface.GetPixel(x, y) != kBackground) {
        ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
               std::max(ink.bottom, y + 1)};
      }
    }
  }
  return ink.IsEmpty() ? tRect{} : ink;
}

// Stops at the first differing pixel in area. The whole surfaces may still differ outside it.
bool SamePixels(const tSurface& a, const tSurface& b, const tRect& area) {
  for (int32_t y = area.top; y < area.bottom; ++y) {
    for (int32_t x = area.left; x < area.right; ++x) {
      if (a.GetPixel(x, y) != b.GetPixel(x, y)) {
        return false;
      }
    }
  }
  return true;
}

struct tClipCase {
  const char* m_Name;
  const tFont& (*m_Font)();
  std::string m_Text;
  tRect m_Rect;
  uint32_t m_Format;
  // The height is what DrawText returns for the laid-out lines, not for the visible part. The
  // empty text and the upside-down rectangle still report 12.
  int32_t m_Height;  // as the Windows text service returns it
  bool m_CutRight;   // ink reaches the rectangle's right edge
  bool m_CutBottom;  // ink reaches the rectangle's bottom edge
};

// Everything stays inside the rectangle: a line partly below it is cut at the bottom edge, a
// word wider than it at the right edge.
TEST_F(tTextDrawTest, TextIsClippedToTheRectangle) {
  // Info lines are 15 pixels apart here: the long text makes four lines at 305 pixels, and 4 * 15
  // = 60 fits the 72-pixel area with nothing cut. With the 45-pixel area, the fourth line starts
  // on the bottom edge. Nothing of it shows, so the ink doesn't reach the bottom.
  const tClipCase cases[] = {
      {"info area", Info, kLongText, {0, 0, 305, 72}, kWrapped, 60, false, false},
      {"second line cut at the bottom",
       Small,
       kLongText,
       {4, 2, 209, 22},
       kWrapped,
       24,
       false,
       true},
      {"rectangle away from the origin",
       Info,
       kLongText,
       {30, 40, 130, 70},
       kWrapped,
       45,
       false,
       true},
      {"line starting on the bottom edge",
       Info,
       "Line one here\r\nLine two here\r\nLine three here\r\nLine four here",
       {0, 0, 305, 45},
       kWrapped,
       60,
       false,
       false},
      {"over-wide word",
       Small,
       "Short Supercalifragilisticexpialidociousandmore tail words",
       {10, 10, 110, 80},
       kWrapped,
       36,
       true,
       false},
      {"single line past the right edge",
       Large,
       "A very long single line that goes past the right edge of the box",
       {4, 2, 109, 22},
       kCentredRow,
       18,
       true,
       false},
      {"centred in a row too low for it",
       Large,
       "Big & Bold",
       {4, 2, 209, 10},
       kCentredRow,
       12,
       false,
       true},
      {"empty text", Small, "", {0, 0, 200, 30}, kWrapped, 12, false, false},
      {"upside-down rectangle shows nothing",
       Small,
       "Text",
       {0, 10, 100, 5},
       kWrapped,
       12,
       false,
       false},
      {"rectangle past the surface's edges",
       Info,
       kLongText,
       {330, 170, 500, 260},
       kWrapped,
       105,
       false,
       false},
  };
  for (const tClipCase& c : cases) {
    SCOPED_TRACE(c.m_Name);
    tDrawn drawn = Draw(c.m_Font(), c.m_Text, c.m_Rect, c.m_Format);
    EXPECT_EQ(drawn.m_Height, c.m_Height);
    tRect ink = Ink(drawn.m_Surface);
    // Empty text must leave no ink at all, so the edge checks below would be meaningless.
    if (c.m_Text.empty()) {
      EXPECT_TRUE(ink.IsEmpty());
      continue;
    }
    // Ink equals its intersection with the rectangle only if no changed pixel lies outside it.
    EXPECT_EQ(Intersect(ink, c.m_Rect), ink) << "ink outside the rectangle";
    // Ink that ends exactly on the right or bottom edge shows that a glyph was cut there. The
    // flags record which cases cut.
    EXPECT_EQ(ink.right == c.m_Rect.right, c.m_CutRight);
    EXPECT_EQ(ink.bottom == c.m_Rect.bottom, c.m_CutBottom);
  }
}

// A text of several lines is its lines drawn one below the other, the font's height apart, and
// its external leading more with kDtExternalLeading. However a line breaks, CR, LF, CR LF or LF
// CR, the picture is the same.
TEST_F(tTextDrawTest, LinesStandTheLineHeightApart) {
  // Large enough that none of the three lines is cut.
  const tRect area{5, 3, 300, 190};
  for (uint32_t format : {kDtNoPrefix, kDtNoPrefix | kDtExternalLeading}) {
    // The 1 is Leaded's external leading, which SetUp asserts. It is added only when the format
    // asks for it.
    int32_t lineHeight = Leaded().Height() + ((format & kDtExternalLeading) ? 1 : 0);
    tSurface lines(400, 200);
    lines.Fill(lines.Bounds(), kBackground);
    const char* texts[] = {"First", "Second line", "Third"};
    for (int32_t i = 0; i < 3; ++i) {
      // The reference draws each line alone, moved down by one line height per line. The bottom
      // stays fixed, so each rectangle is shorter.
      DrawText(lines, Leaded(), texts[i],
               {area.left, area.top + i * lineHeight, area.right, area.bottom}, format, kWhite);
    }
    // Each of the four break forms must give the picture of the reference exactly.
    for (const char* text : {"First\rSecond line\rThird", "First\nSecond line\nThird",
                             "First\r\nSecond line\r\nThird", "First\n\rSecond line\n\rThird"}) {
      SCOPED_TRACE(text);
      tDrawn drawn = Draw(Leaded(), text, area, format);
      // Three lines: 3 * 20 without the leading, 3 * 21 with it, given Leaded's leading of 1.
      EXPECT_EQ(drawn.m_Height, 3 * lineHeight);
      EXPECT_TRUE(SamePixels(drawn.m_Surface, lines, lines.Bounds()));
    }
  }
}

struct tCentreCase {
  const char* m_Name;
  const tFont& (*m_Font)();
  int32_t m_RowHeight;
  uint32_t m_Format;
  // Negative when the row is lower than the line, so the line starts above the row.
  int32_t m_Offset;  // of the line's top below the row's top
};

// A single line stands centred in the row by the font's height and external leading, half a
// pixel rounded down the row; only what falls inside the row shows.
TEST_F(tTextDrawTest, SingleLineIsCentredVertically) {
  // For Leaded, 20 + 1 = 21. A 31 row leaves 10, giving offset 5. A 30 row leaves 9, and the half
  // pixel goes down the row, so the offset is still 5. The Large offsets all match a 15-pixel line
  // the same way: row 14 leaves -1, which becomes 0, and row 8 leaves -7, which becomes -3.
  const tCentreCase cases[] = {
      {"list row", Large, 20, kCentredRow, 3},
      {"one pixel higher", Large, 21, kCentredRow, 3},
      {"one more than the font", Large, 16, kCentredRow, 1},
      {"one less than the font", Large, 14, kCentredRow, 0},
      {"row lower than the font", Large, 8, kCentredRow, -3},
      {"row far too low", Large, 5, kCentredRow, -5},
      {"external leading counts", Leaded, 31, kCentredRow, 5},
      {"external leading counts, half rounded", Leaded, 30, kCentredRow, 5},
      {"also without kDtExternalLeading", Leaded, 31, kCentredRow & ~kDtExternalLeading, 5},
  };
  for (const tCentreCase& c : cases) {
    SCOPED_TRACE(c.m_Name);
    const tRect row{4, 40, 209, 40 + c.m_RowHeight};
    tDrawn centred = Draw(c.m_Font(), "Big & Bold", row, c.m_Format);
    // The reference draws the same text at the expected offset in a tall rectangle. It is compared
    // only inside the row, so the clipping of the centred copy doesn't matter.
    tDrawn top = Draw(c.m_Font(), "Big & Bold", {row.left, row.top + c.m_Offset, row.right, 200},
                      kDtSingleLine | kDtNoPrefix);
    // Unlike the centring, the returned height counts the leading only when the format asks for
    // it.
    int32_t lineHeight = c.m_Font().Height() +
                         ((c.m_Format & kDtExternalLeading) ? c.m_Font().ExternalLeading() : 0);
    // The height runs from the row's top to the line's bottom. It shrinks as the offset turns
    // negative.
    EXPECT_EQ(centred.m_Height, c.m_Offset + lineHeight);
    EXPECT_TRUE(SamePixels(centred.m_Surface, top.m_Surface, row));
    EXPECT_EQ(Intersect(Ink(centred.m_Surface), row), Ink(centred.m_Surface));
  }
}

// With kDtNoPrefix an ampersand is drawn like any other character; without it an ampersand
// marks the next character, which is underlined, and "&&" is one ampersand.
TEST_F(tTextDrawTest, AmpersandsAndPrefixes) {
  const tRect area{0, 0, 300, 30};
  tDrawn plain = Draw(Small(), "Tom & Jerry", area, kWrapped);
  // Three blanks leave the columns where "&" stands empty. A difference there shows that the
  // ampersand was drawn as a character.
  tDrawn blank = Draw(Small(), "Tom   Jerry", area, kWrapped);
  tRect ampersand{Small().TextWidth("Tom "), 0, Small().TextWidth("Tom &"), 30};
  EXPECT_FALSE(SamePixels(plain.m_Surface, blank.m_Surface, ampersand));

  // Without kDtNoPrefix, "&&" must draw as the single "&" of the plain text. The rectangles are
  // wide enough that both stay on one line.
  tDrawn doubled = Draw(Small(), "Tom && Jerry", area, kDtWordBreak);
  EXPECT_TRUE(SamePixels(doubled.m_Surface, plain.m_Surface, area));

  tDrawn marked = Draw(Small(), "&x", area, kDtWordBreak);
  tDrawn x = Draw(Small(), "x", area, kDtWordBreak | kDtNoPrefix);
  // The underline of a marked character is expected on the row just below the ascent.
  int32_t underline = Small().Ascent() + 1;
  tRect aboveUnderline{0, 0, 300, underline};
  // Above the underline row, the marked "x" looks exactly like a plain "x".
  EXPECT_TRUE(SamePixels(marked.m_Surface, x.m_Surface, aboveUnderline));
  // The underline covers the x's full character width, starting at column 0.
  for (int32_t column = 0; column < Small().CharWidth('x'); ++column) {
    EXPECT_EQ(marked.m_Surface.GetPixel(column, underline), kWhite) << column;
  }
}

// Each glyph is blended over what lies below by its coverage: the text colour exactly where the
// coverage is full, and untouched outside the glyphs.
TEST_F(tTextDrawTest, GlyphsAreBlendedOverTheBackground) {
  const tColorRef color = MakeColorRef(0, 16, 192);
  const tRect area{20, 10, 200, 40};
  tSurface surface(220, 50);
  tSurface below(220, 50);
  // Two identical surfaces, each with a light band over a dark band. Text is drawn only on
  // surface, so below keeps what lay under each pixel, and blending is checked over both colours.
  for (tSurface* s : {&surface, &below}) {
    s->Fill(s->Bounds(), MakeColorRef(250, 240, 5));
    s->Fill({0, 20, 220, 50}, MakeColorRef(60, 60, 60));
  }
  DrawText(surface, Large(), "I", area, kWrapped, color);

  const tFont::tGlyph& glyph = Large().Glyph('I');
  // The glyph's box starts at its left bearing from the rectangle. Its top is the baseline,
  // area.top plus the ascent, less the glyph's m_Top.
  int32_t left = area.left + glyph.m_Left;
  int32_t top = area.top + Large().Ascent() - glyph.m_Top;
  int32_t solid = 0;
  for (int32_t y = 0; y < surface.Height(); ++y) {
    for (int32_t x = 0; x < surface.Width(); ++x) {
      tColorRef was = below.GetPixel(x, y);
      bool inGlyph = x >= left && x < left + glyph.m_Width && y >= top && y < top + glyph.m_Height;
      int32_t coverage =
          inGlyph ? glyph.m_Coverage[static_cast<size_t>(y - top) * glyph.m_Width + (x - left)] : 0;
      // Integer interpolation with the fraction dropped: coverage 255 gives the text colour
      // exactly, and 0 leaves the background unchanged.
      auto mix = [&](int32_t from, int32_t to) { return from + (to - from) * coverage / 255; };
      tColorRef expected =
          MakeColorRef(mix(RedOf(was), RedOf(color)), mix(GreenOf(was), GreenOf(color)),
                       mix(BlueOf(was), BlueOf(color)));
      // ASSERT stops at the first wrong pixel instead of reporting thousands.
      ASSERT_EQ(surface.GetPixel(x, y), expected) << x << "," << y;
      solid += surface.GetPixel(x, y) == color;
    }
  }
  // The stem of a bold capital I is solid colour over both backgrounds.
  EXPECT_GE(solid, glyph.m_Height);
}

// The palette-relative marker in the colour's high byte doesn't change the colour drawn.
TEST_F(tTextDrawTest, PaletteRelativeColourDrawsItsRgb) {
  const tRect area{0, 0, 200, 30};
  tDrawn plain = Draw(Small(), "Item name", area, kWrapped, MakeColorRef(59, 140, 255));
  // Only the high byte marks this colour as palette relative. The drawn pixels must match those of
  // the plain colour everywhere.
  tDrawn relative = Draw(Small(), "Item name", area, kWrapped, 0x02FF8C3B);
  EXPECT_TRUE(SamePixels(plain.m_Surface, relative.m_Surface, plain.m_Surface.Bounds()));
}

TEST_F(tTextDrawTest, TextEndsAtItsFirstZeroByte) {
  const tRect area{0, 0, 200, 30};
  // The view's length of 9 includes the zero byte and what follows it. Drawing stops at the zero,
  // so the result matches "Item" alone.
  tDrawn whole = Draw(Small(), std::string_view("Item\0name", 9), area, kWrapped);
  tDrawn first = Draw(Small(), "Item", area, kWrapped);
  EXPECT_TRUE(SamePixels(whole.m_Surface, first.m_Surface, whole.m_Surface.Bounds()));
}

std::filesystem::path GoldenPath(const char* name) {
  // Found next to this source file through __FILE__, not through the working directory.
  return std::filesystem::path(__FILE__).parent_path() / "golden" / name;
}

// The info text area as the menu draws it: white over a piece of picture, broken at blanks and
// cut at the bottom. Pins the rendering of the glyphs themselves. Setting KD_UPDATE_GOLDEN
// writes the picture anew instead of comparing.
TEST_F(tTextDrawTest, InfoTextMatchesItsGoldenPicture) {
  tSurface surface(305, 72);
  // The same two bands as the blending test, so the golden picture also pins blending over both
  // colours.
  surface.Fill({0, 0, 305, 36}, MakeColorRef(20, 40, 90));
  surface.Fill({0, 36, 305, 72}, MakeColorRef(30, 160, 70));
  // The text includes bytes above 0x7F and an ampersand. With kDtNoPrefix the ampersand is drawn
  // as a character.
  DrawText(surface, Info(),
           "Caf\xE9 & \x80 5: a description of the item that runs on for longer than the area "
           "holds, broken at blanks and cut off at the bottom edge of the area, where the "
           "fifth line shows only the top of its letters and the sixth none at all.",
           surface.Bounds(), kWrapped, 0x02FFFFFF);
  std::filesystem::path golden = GoldenPath("info_text.png");
  const char* update = std::getenv("KD_UPDATE_GOLDEN");
  // Only the exact value "1" rewrites the file. The picture is still read back and compared
  // afterwards, which checks the written PNG as well.
  if (update != nullptr && std::string_view(update) == "1") {
    ASSERT_TRUE(surface.WritePng(golden.string()));
  }
  ASSERT_TRUE(std::filesystem::exists(golden))
      << golden << " is missing; KD_UPDATE_GOLDEN=1 writes it, to be looked at and kept.";
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // libpng's simplified API. Setting the format after the header is read makes finish_read convert
  // to packed 8-bit RGB. PNG_IMAGE_SIZE sizes the buffer for that format, and a stride of 0 means
  // rows follow each other without padding.
  ASSERT_NE(png_image_begin_read_from_file(&image, golden.c_str()), 0) << golden;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0);
  // The sizes must match before the loop indexes rgb as 305 by 72.
  ASSERT_EQ(image.width, 305u);
  ASSERT_EQ(image.height, 72u);
  int32_t differing = 0;
  for (int32_t y = 0; y < 72; ++y) {
    for (int32_t x = 0; x < 305; ++x) {
      // Three bytes per pixel in red, green, blue order, and 305 pixels per row.
      const uint8_t* p = &rgb[(static_cast<size_t>(y) * 305 + x) * 3];
      differing += surface.GetPixel(x, y) != MakeColorRef(p[0], p[1], p[2]);
    }
  }
  // Any differing pixel fails; there is no tolerance.
  EXPECT_EQ(differing, 0);
}

}  // namespace
