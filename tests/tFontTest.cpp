/*
 * Tests `tFont` against numbers from the Windows text service. The numbers cover line metrics,
 * text widths and how a Windows face name with style words maps to a Liberation family, weight and
 * italic flag. Every font is made with `tFont::Create` from a `tLogFont` built by
 * `MenuFontRequest`, and a null result means the request failed. Glyph tests check that bytes are
 * read as Windows-1252, that glyphs are greyscale coverage bitmaps placed on the baseline, and
 * that fonts made from equal requests hand out the same glyph objects.
 */
#include "render/tFont.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Takes the menu's request for the height, weight and face, then sets only the italic flag, which
// `MenuFontRequest` is not given.
tLogFont Request(int32_t height, int32_t weight, const std::string& face, uint8_t italic = 0) {
  tLogFont request = MenuFontRequest(height, weight, face);
  request.m_Italic = italic;
  return request;
}

// The item list's two fonts and the info text's font.
tLogFont SmallFont() {
  // Following the Windows request convention, a negative height asks for the character height and
  // a positive one for the whole cell. That is why -13 here and 15 for the info font both give a
  // height of 15.
  return Request(-11, kFwSemibold, "Arial");
}
tLogFont LargeFont() {
  return Request(-13, kFwSemibold, "Arial");
}
tLogFont InfoFont() {
  return Request(15, kFwNormal, "Arial Italic");
}

struct tMetricsCase {
  const char* m_Name;
  tLogFont m_Request;
  int32_t m_Height;
  int32_t m_Ascent;
  int32_t m_Descent;
  int32_t m_InternalLeading;
  int32_t m_ExternalLeading;
  int32_t m_AveCharWidth;
};

// The text metrics the Windows text service gives for these requests.
TEST(tFontTest, MetricsAreThoseOfTheWindowsTextService) {
  // In every row ascent plus descent equals the height, for example 10+2=12 for the small list
  // font.
  const tMetricsCase cases[] = {
      {"list, small", SmallFont(), 12, 10, 2, 1, 0, 7},
      {"list, large", LargeFont(), 15, 12, 3, 2, 0, 8},
      {"info text", InfoFont(), 15, 12, 3, 2, 0, 8},
      {"cell 13 rounds the em up to 12", Request(13, kFwNormal, "Arial"), 14, 11, 3, 1, 0, 7},
      {"cell 20 has external leading", Request(20, kFwNormal, "Arial"), 20, 16, 4, 2, 1, 10},
      {"height 0 is a 16-pixel cell", Request(0, kFwNormal, "Arial"), 16, 13, 3, 2, 0, 8},
      {"italic flag", Request(-12, kFwNormal, "Arial", 1), 14, 11, 3, 1, 0, 7},
  };
  for (const tMetricsCase& c : cases) {
    SCOPED_TRACE(c.m_Name);
    // `Create` gives a null pointer on failure, so the `ASSERT` stops the row before any
    // dereference.
    std::shared_ptr<tFont> font = tFont::Create(c.m_Request);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->Height(), c.m_Height);
    EXPECT_EQ(font->Ascent(), c.m_Ascent);
    EXPECT_EQ(font->Descent(), c.m_Descent);
    EXPECT_EQ(font->InternalLeading(), c.m_InternalLeading);
    EXPECT_EQ(font->ExternalLeading(), c.m_ExternalLeading);
    EXPECT_EQ(font->AveCharWidth(), c.m_AveCharWidth);
  }
}

struct tFaceCase {
  const char* m_Name;
  tLogFont m_Request;
  const char* m_Family;
  int32_t m_Weight;
  bool m_Italic;
};

TEST(tFontTest, FacesResolveToTheMetricCompatibleFamilyInTheStyleAsked) {
  // Semibold has no face of its own and takes the bold one. Style words are matched in any case
  // and removed from the name, and either the word or the flag makes the font italic.
  const tFaceCase cases[] = {
      {"plain", Request(-12, kFwNormal, "Arial"), "Liberation Sans", kFwNormal, false},
      {"weight 0 is normal", Request(-12, kFwDontCare, "Arial"), "Liberation Sans", kFwNormal,
       false},
      {"semibold takes the bold face", Request(-12, kFwSemibold, "Arial"), "Liberation Sans",
       kFwBold, false},
      {"italic style word", Request(15, kFwNormal, "Arial Italic"), "Liberation Sans", kFwNormal,
       true},
      {"style words in any case", Request(15, kFwNormal, "arial ITALIC"), "Liberation Sans",
       kFwNormal, true},
      {"bold style word", Request(-12, kFwNormal, "Arial Bold"), "Liberation Sans", kFwBold, false},
      {"bold italic style words", Request(-12, kFwNormal, "Arial Bold Italic"), "Liberation Sans",
       kFwBold, true},
      {"italic flag", Request(-12, kFwNormal, "Arial", 1), "Liberation Sans", kFwNormal, true},
      {"the family's own name", Request(-12, kFwNormal, "Liberation Sans"), "Liberation Sans",
       kFwNormal, false},
      {"another Windows family", Request(-12, kFwNormal, "Times New Roman"), "Liberation Serif",
       kFwNormal, false},
  };
  for (const tFaceCase& c : cases) {
    SCOPED_TRACE(c.m_Name);
    std::shared_ptr<tFont> font = tFont::Create(c.m_Request);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->FamilyName(), c.m_Family);
    EXPECT_EQ(font->Weight(), c.m_Weight);
    EXPECT_EQ(font->IsItalic(), c.m_Italic);
  }
}

TEST(tFontTest, FaceThatCannotBeFoundOrSizeBeyondReasonFails) {
  // A name made only of style words leaves no family to look for. A height of `INT32_MIN` or a
  // million is refused rather than rendered.
  const tLogFont requests[] = {
      Request(-12, kFwNormal, "NoSuchFaceXYZ"), Request(-12, kFwNormal, "NoSuchFaceXYZ Italic"),
      Request(-12, kFwNormal, "Italic"),        Request(INT32_MIN, kFwNormal, "Arial"),
      Request(1000000, kFwNormal, "Arial"),
  };
  for (const tLogFont& request : requests) {
    SCOPED_TRACE(request.m_FaceName + " " + std::to_string(request.m_Height));
    EXPECT_FALSE(tFont::Create(request));
  }
}

struct tWidthCase {
  const char* m_Name;
  tLogFont m_Request;
  const char* m_Text;
  int32_t m_Width;
};

// Text widths as the Windows text service measures them: whole-pixel character advances
// added up, no kerning ("AV" would kern).
TEST(tFontTest, TextWidthsAreTheSumOfWholePixelAdvances) {
  // The Windows-1252 strings are split after `\x80`, because `"\x805"` would be read as a single
  // hex escape. Each width is the sum of whole-pixel advances, so "AV" is simply A plus V, and the
  // empty string measures 0.
  const tWidthCase cases[] = {
      {"small", SmallFont(), "Hello World", 61},
      {"small, pangram", SmallFont(), "The quick brown fox jumps over the lazy dog", 239},
      {"small, Windows-1252", SmallFont(),
       "caf\xE9 \x80"
       "5",
       37},
      {"large", LargeFont(), "Hello World", 73},
      {"large, pangram", LargeFont(), "The quick brown fox jumps over the lazy dog", 281},
      {"info", InfoFont(), "Hello World", 66},
      {"info, pangram", InfoFont(), "The quick brown fox jumps over the lazy dog", 260},
      {"info, Windows-1252", InfoFont(),
       "caf\xE9 \x80"
       "5",
       43},
      {"no kerning", SmallFont(), "AV", 15},
      {"empty", SmallFont(), "", 0},
  };
  for (const tWidthCase& c : cases) {
    SCOPED_TRACE(c.m_Name);
    std::shared_ptr<tFont> font = tFont::Create(c.m_Request);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->TextWidth(c.m_Text), c.m_Width);
  }
}

// A glyph has ink when any of its coverage bytes is nonzero.
bool HasInk(const tFont::tGlyph& glyph) {
  for (uint8_t coverage : glyph.m_Coverage) {
    if (coverage != 0) {
      return true;
    }
  }
  return false;
}

// Bytes of the text are Windows-1252: 0xE9 is é and 0x80 the euro sign, not the missing-glyph
// box that 0x81 (unassigned) shows.
TEST(tFontTest, Windows1252BytesFindTheirGlyphs) {
  std::shared_ptr<tFont> font = tFont::Create(SmallFont());
  ASSERT_TRUE(font);
  // Unassigned byte `0x81` gives the missing-glyph box, which serves as the reference that real
  // glyphs must differ from. Its advance is 8, where é and € are 6.
  const tFont::tGlyph& missing = font->Glyph(0x81);
  const tFont::tGlyph& e = font->Glyph('e');
  const tFont::tGlyph& eAcute = font->Glyph(0xE9);
  const tFont::tGlyph& euro = font->Glyph(0x80);

  EXPECT_TRUE(HasInk(eAcute));
  EXPECT_TRUE(HasInk(euro));
  EXPECT_EQ(font->CharWidth(0xE9), 6);
  EXPECT_EQ(font->CharWidth(0x80), 6);
  EXPECT_EQ(font->CharWidth(0x81), 8);
  // The accent stands above the plain letter, on the same advance.
  EXPECT_GT(eAcute.m_Top, e.m_Top);
  EXPECT_EQ(eAcute.m_Advance, e.m_Advance);
  EXPECT_NE(euro.m_Coverage, missing.m_Coverage);
  EXPECT_NE(eAcute.m_Coverage, missing.m_Coverage);
}

TEST(tFontTest, GlyphsAreRenderedInGreysAndPlacedOnTheBaseline) {
  std::shared_ptr<tFont> font = tFont::Create(LargeFont());
  ASSERT_TRUE(font);
  const tFont::tGlyph& i = font->Glyph('I');
  // Coverage holds one grey byte per pixel of the glyph's width-by-height bitmap.
  ASSERT_EQ(i.m_Coverage.size(), static_cast<size_t>(i.m_Width) * i.m_Height);
  // A capital stands on the baseline and reaches up to within the ascent.
  EXPECT_GT(i.m_Top, 0);
  EXPECT_LE(i.m_Top, font->Ascent());
  EXPECT_EQ(i.m_Top, i.m_Height);
  // The stem of a bold I is solid; its edges may be grey.
  int32_t full = 0;
  for (uint8_t coverage : i.m_Coverage) {
    full += coverage == 255;
  }
  // Counting fully covered pixels, at least one per row on average, shows the stem is solid and
  // not only grey.
  EXPECT_GE(full, i.m_Height);
  // A blank has an advance and no ink.
  EXPECT_FALSE(HasInk(font->Glyph(' ')));
  EXPECT_EQ(font->CharWidth(' '), 4);
}

// The info text makes its font anew for every drawing: fonts made from one request share the
// face and its rendered glyphs; another size has glyphs of its own.
TEST(tFontTest, FontsOfOneFaceAndSizeShareTheirGlyphs) {
  std::shared_ptr<tFont> first = tFont::Create(InfoFont());
  std::shared_ptr<tFont> second = tFont::Create(InfoFont());
  std::shared_ptr<tFont> larger = tFont::Create(Request(20, kFwNormal, "Arial Italic"));
  ASSERT_TRUE(first && second && larger);
  // The two requests give distinct `tFont` objects, yet the same glyph address, so the rendered
  // glyphs live in a store that both fonts share.
  EXPECT_NE(first, second);
  EXPECT_EQ(&first->Glyph('A'), &second->Glyph('A'));
  // A larger request has its own glyphs, and its taller A shows they were rendered at the larger
  // size.
  EXPECT_NE(&first->Glyph('A'), &larger->Glyph('A'));
  EXPECT_GT(larger->Glyph('A').m_Height, first->Glyph('A').m_Height);
}

}  // namespace
