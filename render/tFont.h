#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/tLogFont.h"

// A font made from a request: the face that fontconfig finds for it (a metric-compatible face
// for a Windows family, "Arial" being Liberation Sans), at the pixel size the request asks, with
// the text metrics the text is laid out by. Characters are bytes of the Windows-1252 code page.
//
// Glyphs are rendered once for each face and size and kept for the life of the program, and so
// are the faces found for a request: the info text makes its font anew for every drawing, 40
// times a second, and that costs a look-up. A made font is safe to use from any thread.
class tFont {
 public:
  // A rendered glyph: grey coverage 0 to 255, Width() values a row, rows top first, placed
  // relative to the pen position on the baseline.
  struct tGlyph {
    int32_t m_Left = 0;  // from the pen to the first column
    int32_t m_Top = 0;   // from the baseline up to the first row
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Advance = 0;  // whole pixels to the next pen position
    std::vector<uint8_t> m_Coverage;
  };

  // Null when no face of the requested family can be found (fontconfig's fallback to some other
  // family doesn't count) or the size is beyond reason.
  static std::shared_ptr<tFont> Create(const tLogFont& request);

  ~tFont();
  tFont(const tFont&) = delete;
  tFont& operator=(const tFont&) = delete;

  // The text metrics in pixels, as the Windows text service gives them for the face at this size.
  int32_t Height() const { return m_Ascent + m_Descent; }
  int32_t Ascent() const { return m_Ascent; }
  int32_t Descent() const { return m_Descent; }
  int32_t InternalLeading() const { return m_InternalLeading; }
  int32_t ExternalLeading() const { return m_ExternalLeading; }
  int32_t AveCharWidth() const { return m_AveCharWidth; }
  // The em size the glyphs are rendered at.
  int32_t PixelSize() const { return m_PixelSize; }
  // The weight and slant of the face found: a semibold request gets a bold face.
  int32_t Weight() const { return m_Weight; }
  bool IsItalic() const { return m_Italic; }
  const std::string& FamilyName() const { return m_FamilyName; }
  const std::string& FilePath() const { return m_FilePath; }

  // The advance of one character, and of a text (the sum of its characters': no kerning).
  int32_t CharWidth(unsigned char c) const;
  int32_t TextWidth(std::string_view text) const;
  // The glyph of a character; a character the face lacks shows the face's missing-glyph box.
  const tGlyph& Glyph(unsigned char c) const;
  // How many glyphs have been rendered so far, by every font: a text drawn again from glyphs
  // already kept adds none.
  static uint64_t RenderedGlyphs();

 private:
  struct tSizedFace;
  tFont() = default;
  // The face in the file at an em size, opened once and shared by every font made at that size.
  static std::shared_ptr<tSizedFace> FaceAtSize(const std::string& path, int index, int32_t em);

  std::shared_ptr<tSizedFace> m_pFace;
  int32_t m_Ascent = 0;
  int32_t m_Descent = 0;
  int32_t m_InternalLeading = 0;
  int32_t m_ExternalLeading = 0;
  int32_t m_AveCharWidth = 0;
  int32_t m_PixelSize = 0;
  int32_t m_Weight = 0;
  bool m_Italic = false;
  std::string m_FamilyName;
  std::string m_FilePath;
};
