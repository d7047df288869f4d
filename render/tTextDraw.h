#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/tRect.h"

class tFont;
class tSurface;

// Format flags of DrawText. Left-aligned lines from the top are the default; flags not named
// here are ignored.
constexpr uint32_t kDtTop = 0x0;
constexpr uint32_t kDtLeft = 0x0;
constexpr uint32_t kDtCenter = 0x1;
constexpr uint32_t kDtVCenter = 0x4;
constexpr uint32_t kDtWordBreak = 0x10;
constexpr uint32_t kDtSingleLine = 0x20;
constexpr uint32_t kDtExternalLeading = 0x200;
constexpr uint32_t kDtNoPrefix = 0x800;

// How a text falls into lines in a rectangle: a line ends at CR, LF, CR LF or LF CR; with word
// break it also ends where the text no longer fits the width, at the last place a line may end
// (after blanks, after a hyphen or a dash, before a currency sign, ...). Blanks stay with the
// word before them and must fit too. When nothing on the line may end in time, the line runs on
// to the next blank: a word wider than the line stands alone and is cut at the right edge, and
// a run of blanks too wide for the line is split, the blank at the split swallowed.
class tTextDraw {
 public:
  // The bytes of one line, from m_Start to m_End: blanks that end a line are in it, the
  // characters that break it are not.
  struct tLine {
    size_t m_Start = 0;
    size_t m_End = 0;
    bool operator==(const tLine&) const = default;
  };

  // The lines of a text laid out in a rectangle width pixels wide.
  static std::vector<tLine> Lines(const tFont& font, std::string_view text, int32_t width,
                                  uint32_t format);
};

// Draws a Windows-1252 text (up to its first zero byte, if any) into the rectangle in the
// colour, blending each glyph's coverage over what lies below, clipped to the rectangle. Lines
// are the font's height apart, plus its external leading with kDtExternalLeading; kDtSingleLine
// keeps the text on one line (line-break characters show as the face's missing-glyph box), with
// kDtVCenter centred in the rectangle's height. With kDtCenter each line stands in the middle
// of the rectangle's width, the blanks that end it not counted. Without kDtNoPrefix an
// ampersand marks the next character, which is drawn underlined, and "&&" is drawn as one
// ampersand. Returns the height of the text from the rectangle's top down to the end of the
// last line laid out, as the Windows text service does; lines below the rectangle are not laid
// out.
int32_t DrawText(tSurface& surface, const tFont& font, std::string_view text, const tRect& rect,
                 uint32_t format, tColorRef color);
