#include "render/tTextDraw.h"

#include <array>
#include <string>

#include "render/tFont.h"
#include "render/tSurface.h"

namespace {

constexpr char kBlank = ' ';
constexpr char kPrefix = '&';
constexpr int32_t kFullCoverage = 255;
// The underline of a marked character lies this far below the baseline.
constexpr int32_t kUnderlineDrop = 1;

// What a character does to the places a line may end around it.
enum tBreakClass : uint8_t {
  kLetter,  // letters and most signs
  kAffix,   // $ % + \ and currency signs: a line may end before them
  kQuote,   // quotation marks stick to both sides
  kDigit,
  kOpening,       // ( [ { and opening marks stick to what follows
  kControl,       // control characters and unassigned bytes
  kInfix,         // , . : ;
  kBreakAfter,    // | en dash, soft hyphen
  kExclamation,   // ! ?
  kClosing,       // ) ]
  kHyphen,        // -
  kSlash,         // /
  kClosingBrace,  // }
  kEllipsis,
  kDash,   // em dash: a line may end before and after it
  kGlue,   // no-break space
  kAcute,  // acute accent
  kBreakClasses
};

struct tByteClass {
  unsigned char m_Byte;
  tBreakClass m_Class;
};

// Every byte not listed is a letter; the control characters below 0x20 and the digits are
// added apart.
constexpr tByteClass kByteClasses[] = {
    {0x21, kExclamation},  {0x22, kQuote},   {0x24, kAffix},       {0x25, kAffix},
    {0x27, kQuote},        {0x28, kOpening}, {0x29, kClosing},     {0x2B, kAffix},
    {0x2C, kInfix},        {0x2D, kHyphen},  {0x2E, kInfix},       {0x2F, kSlash},
    {0x3A, kInfix},        {0x3B, kInfix},   {0x3F, kExclamation}, {0x5B, kOpening},
    {0x5C, kAffix},        {0x5D, kClosing}, {0x7B, kOpening},     {0x7C, kBreakAfter},
    {0x7D, kClosingBrace}, {0x7F, kControl}, {0x80, kAffix},       {0x81, kControl},
    {0x82, kOpening},      {0x84, kOpening}, {0x85, kEllipsis},    {0x89, kAffix},
    {0x8B, kQuote},        {0x8D, kControl}, {0x8F, kControl},     {0x90, kControl},
    {0x91, kQuote},        {0x92, kQuote},   {0x93, kQuote},       {0x94, kQuote},
    {0x96, kBreakAfter},   {0x97, kDash},    {0x9B, kQuote},       {0x9D, kControl},
    {0xA0, kGlue},         {0xA1, kOpening}, {0xA2, kAffix},       {0xA3, kAffix},
    {0xA4, kAffix},        {0xA5, kAffix},   {0xAB, kQuote},       {0xAD, kBreakAfter},
    {0xB0, kAffix},        {0xB1, kAffix},   {0xB4, kAcute},       {0xBB, kQuote},
    {0xBF, kOpening},
};

// Whether a line may end between two characters that touch: the row is the class before, the
// column the class after, in the order of tBreakClass.
constexpr const char* kBreakBetween[kBreakClasses] = {
    "01000000000000101",  // kLetter
    "01000100000001101",  // kAffix
    "00000000000000000",  // kQuote
    "00000000000000101",  // kDigit
    "00000000000000000",  // kOpening
    "01000000000000101",  // kControl
    "01001000000001101",  // kInfix
    "11011000000001111",  // kBreakAfter
    "11011000000001101",  // kExclamation
    "00001000000001101",  // kClosing
    "11001000000001111",  // kHyphen
    "11001000000001101",  // kSlash
    "10011000000001101",  // kClosingBrace
    "11011000000000101",  // kEllipsis
    "11011000000001001",  // kDash
    "00000000000000000",  // kGlue
    "00000000000000000",  // kAcute
};

tBreakClass ClassOf(char c) {
  static const std::array<tBreakClass, 256> s_Classes = [] {
    std::array<tBreakClass, 256> classes;
    classes.fill(kLetter);
    for (int byte = 0; byte < kBlank; ++byte) {
      classes[byte] = kControl;
    }
    for (int digit = '0'; digit <= '9'; ++digit) {
      classes[digit] = kDigit;
    }
    for (const tByteClass& entry : kByteClasses) {
      classes[entry.m_Byte] = entry.m_Class;
    }
    return classes;
  }();
  return s_Classes[static_cast<unsigned char>(c)];
}

bool IsLineBreak(char c) {
  return c == '\r' || c == '\n';
}

// After blanks a line may end, but not before closing or infix punctuation, not when the blanks
// follow an opening bracket, not between a quotation mark and an opening bracket, and not
// between two dashes.
bool MayEndAfterBlanks(std::string_view text, size_t at) {
  tBreakClass after = ClassOf(text[at]);
  switch (after) {
    case kInfix:
    case kExclamation:
    case kClosing:
    case kSlash:
    case kClosingBrace:
      return false;
    default:
      break;
  }
  size_t word = text.find_last_not_of(kBlank, at - 1);
  if (word == std::string_view::npos) {
    return true;
  }
  tBreakClass before = ClassOf(text[word]);
  return before != kOpening && !(before == kQuote && after == kOpening) &&
         !(before == kDash && after == kDash);
}

// Whether a line may end just before text[at], at > 0.
bool MayEndBefore(std::string_view text, size_t at) {
  if (text[at] == kBlank) {
    return false;
  }
  if (text[at - 1] == kBlank) {
    return MayEndAfterBlanks(text, at);
  }
  return kBreakBetween[ClassOf(text[at - 1])][ClassOf(text[at])] == '1';
}

// Ends the line that starts at start where the text up to end no longer fits the width; false
// when all of it fits.
bool BreakLine(const tFont& font, std::string_view text, size_t start, size_t end, int32_t width,
               tTextDraw::tLine& line, size_t& next) {
  size_t fit = start;
  for (int32_t x = 0; fit < end; ++fit) {
    x += font.CharWidth(static_cast<unsigned char>(text[fit]));
    if (x > width) {
      break;
    }
  }
  if (fit == end) {
    return false;
  }
  for (size_t at = fit; at > start; --at) {
    if (MayEndBefore(text, at)) {
      line = {start, at};
      next = at;
      return true;
    }
  }
  // Nothing may end in time: run on to the next blank and swallow it.
  size_t blank = text.substr(0, end).find(kBlank, fit);
  if (blank == std::string_view::npos) {
    blank = end;
  }
  line = {start, blank};
  next = blank < end ? blank + 1 : end;
  return true;
}

// CR LF and LF CR are one break, CR CR and LF LF two.
size_t SkipLineBreak(std::string_view text, size_t at) {
  if (at >= text.size()) {
    return at;
  }
  char first = text[at++];
  if (at < text.size() && IsLineBreak(text[at]) && text[at] != first) {
    ++at;
  }
  return at;
}

// The text as shown without prefix processing's ampersands, and which of its bytes are marked.
struct tShownText {
  std::string m_Text;
  std::vector<bool> m_Marked;
};

tShownText WithoutPrefixes(std::string_view text) {
  tShownText shown;
  bool marking = false;
  for (char c : text) {
    if (c == kPrefix && !marking) {
      marking = true;
      continue;
    }
    shown.m_Text += c;
    shown.m_Marked.push_back(marking && c != kPrefix);
    marking = false;
  }
  return shown;
}

uint32_t Mix(uint32_t below, uint32_t color, uint32_t coverage) {
  int32_t from = static_cast<int32_t>(below);
  return static_cast<uint32_t>(from + (static_cast<int32_t>(color) - from) *
                                          static_cast<int32_t>(coverage) / kFullCoverage);
}

// Blends the colour over the pixel by the coverage: full coverage gives the colour exactly.
uint32_t Blend(uint32_t pixel, tColorRef color, uint32_t coverage) {
  uint32_t red = Mix((pixel >> 16) & 0xFF, RedOf(color), coverage);
  uint32_t green = Mix((pixel >> 8) & 0xFF, GreenOf(color), coverage);
  uint32_t blue = Mix(pixel & 0xFF, BlueOf(color), coverage);
  return (red << 16) | (green << 8) | blue;
}

void DrawGlyph(tSurface& surface, const tFont::tGlyph& glyph, int32_t left, int32_t top,
               const tRect& clip, tColorRef color) {
  tRect area = Intersect({left, top, left + glyph.m_Width, top + glyph.m_Height}, clip);
  for (int32_t y = area.top; y < area.bottom; ++y) {
    const uint8_t* coverage =
        glyph.m_Coverage.data() + static_cast<size_t>(y - top) * glyph.m_Width;
    uint32_t* row = surface.Pixels() + static_cast<size_t>(y) * surface.Width();
    for (int32_t x = area.left; x < area.right; ++x) {
      if (uint8_t amount = coverage[x - left]; amount != 0) {
        row[x] = Blend(row[x], color, amount);
      }
    }
  }
}

void DrawLine(tSurface& surface, const tFont& font, const tShownText& shown,
              const tTextDraw::tLine& line, int32_t x, int32_t top, const tRect& clip,
              tColorRef color) {
  int32_t baseline = top + font.Ascent();
  for (size_t i = line.m_Start; i < line.m_End; ++i) {
    // Nothing further along can reach back into the rectangle.
    if (x >= clip.right + font.Height()) {
      break;
    }
    const tFont::tGlyph& glyph = font.Glyph(static_cast<unsigned char>(shown.m_Text[i]));
    DrawGlyph(surface, glyph, x + glyph.m_Left, baseline - glyph.m_Top, clip, color);
    if (shown.m_Marked[i] && shown.m_Text[i] != kBlank) {
      int32_t underline = baseline + kUnderlineDrop;
      tRect mark = Intersect({x, underline, x + glyph.m_Advance, underline + 1}, clip);
      for (int32_t ux = mark.left; ux < mark.right; ++ux) {
        surface.SetPixel(ux, underline, color);
      }
    }
    x += glyph.m_Advance;
  }
}

// Where a line starts: at the left edge, or centred with the blanks that end it left out, so
// that a line broken after a word stands in the middle.
int32_t LineLeft(const tFont& font, const tShownText& shown, const tTextDraw::tLine& line,
                 const tRect& rect, uint32_t format) {
  if (!(format & kDtCenter)) {
    return rect.left;
  }
  size_t end = line.m_End;
  while (end > line.m_Start && shown.m_Text[end - 1] == kBlank) {
    --end;
  }
  int32_t width =
      font.TextWidth(std::string_view(shown.m_Text).substr(line.m_Start, end - line.m_Start));
  return (rect.left + rect.right - width) / 2;
}

// Half of a length, rounded up: a text one pixel short of centred sits lower.
int32_t HalfRoundedUp(int32_t length) {
  return length >= 0 ? (length + 1) / 2 : -(-length / 2);
}

}  // namespace

std::vector<tTextDraw::tLine> tTextDraw::Lines(const tFont& font, std::string_view text,
                                               int32_t width, uint32_t format) {
  if (format & kDtSingleLine) {
    return {{0, text.size()}};
  }
  std::vector<tLine> lines;
  size_t start = 0;
  do {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    tLine line;
    size_t next = 0;
    if ((format & kDtWordBreak) && BreakLine(font, text, start, end, width, line, next)) {
      lines.push_back(line);
      start = next;
    } else {
      lines.push_back({start, end});
      start = SkipLineBreak(text, end);
    }
  } while (start < text.size());
  return lines;
}

int32_t DrawText(tSurface& surface, const tFont& font, std::string_view text, const tRect& rect,
                 uint32_t format, tColorRef color) {
  text = text.substr(0, text.find('\0'));
  tShownText shown;
  if (format & kDtNoPrefix) {
    shown.m_Text = std::string(text);
    shown.m_Marked.assign(text.size(), false);
  } else {
    shown = WithoutPrefixes(text);
  }
  int32_t lineHeight = font.Height() + ((format & kDtExternalLeading) ? font.ExternalLeading() : 0);
  int32_t y = rect.top;
  if ((format & kDtSingleLine) && (format & kDtVCenter)) {
    // Centred by the font's height with its external leading, whether or not lines are spaced
    // by it.
    y += HalfRoundedUp(rect.Height() - font.Height() - font.ExternalLeading());
  }
  tRect clip = Intersect(rect, surface.Bounds());
  bool first = true;
  for (const tTextDraw::tLine& line : tTextDraw::Lines(font, shown.m_Text, rect.Width(), format)) {
    if (!first && y > rect.bottom) {
      break;
    }
    if (!clip.IsEmpty()) {
      DrawLine(surface, font, shown, line, LineLeft(font, shown, line, rect, format), y, clip,
               color);
    }
    y += lineHeight;
    first = false;
  }
  return y - rect.top;
}
