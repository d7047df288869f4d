#include "render/tFont.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "platform/tCodePage.h"

// A face at one pixel size with the glyphs rendered from it so far. Glyphs are never dropped, so
// a reference to one stays good.
struct tFont::tSizedFace {
  FT_Face m_Face = nullptr;
  std::unordered_map<FT_UInt, tGlyph> m_Glyphs;
  std::array<const tGlyph*, 256> m_ByByte{};
};

namespace {

// A height of 0 asks for a 16-pixel cell: 12 points at 96 dots an inch.
constexpr int32_t kDefaultCellHeight = 16;
// Beyond this a request is taken for a mistake rather than drawn.
constexpr int32_t kLargestHeight = 4096;
constexpr int32_t kFullCoverage = 255;
constexpr int32_t kBoldWeight = 700;
constexpr uint16_t kNoOs2Table = 0xFFFF;

// FreeType, fontconfig and every cache below are used under this lock.
std::mutex g_FontMutex;
uint64_t g_RenderedGlyphs = 0;

// The design metrics of a face, in font units.
struct tDesign {
  int32_t m_UnitsPerEm = 0;
  int32_t m_WinAscent = 0;
  int32_t m_WinDescent = 0;
  int32_t m_HheaAscender = 0;
  int32_t m_HheaDescender = 0;
  int32_t m_LineGap = 0;
  int32_t m_AvgCharWidth = 0;
  int32_t m_Weight = 0;
  bool m_Italic = false;
};

struct tFoundFace {
  std::string m_Path;
  int m_Index = 0;
  std::string m_Family;
  tDesign m_Design;
};

// A face name split into its family and the style words at its end ("Arial Bold Italic").
struct tFamilyStyle {
  std::string m_Family;
  bool m_Bold = false;
  bool m_Italic = false;
};

FT_Library FreeType() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    return FT_Init_FreeType(&made) == 0 ? made : nullptr;
  }();
  return library;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    c = static_cast<char>(tCodePage::FoldAscii(static_cast<unsigned char>(c)));
  }
  return lower;
}

// Rounds a / b to the nearest whole number, halves up, for b > 0.
int32_t RoundDiv(int64_t a, int64_t b) {
  int64_t twice = 2 * a + b;
  int64_t quotient = twice / (2 * b);
  if (twice % (2 * b) != 0 && twice < 0) {
    --quotient;
  }
  return static_cast<int32_t>(quotient);
}

std::optional<tFamilyStyle> SplitStyleWords(std::string_view face) {
  tFamilyStyle split;
  bool found = false;
  while (true) {
    size_t space = face.find_last_of(' ');
    if (space == std::string_view::npos) {
      break;
    }
    std::string word = Lower(face.substr(space + 1));
    if (word == "bold") {
      split.m_Bold = true;
    } else if (word == "italic" || word == "oblique") {
      split.m_Italic = true;
    } else if (word != "regular") {
      break;
    }
    found = true;
    face = face.substr(0, face.find_last_not_of(' ', space) + 1);
  }
  if (!found || face.empty()) {
    return std::nullopt;
  }
  split.m_Family = std::string(face);
  return split;
}

// The families the request itself names, with the aliases that stand for them (Arial's
// metric-compatible faces): those fontconfig binds strongly. Its weak defaults are fallbacks
// to some other family and don't count as finding the face.
std::vector<std::string> StrongFamilies(FcPattern* pattern) {
  std::vector<std::string> families;
  FcValue value;
  FcValueBinding binding;
  for (int id = 0;
       FcPatternGetWithBinding(pattern, FC_FAMILY, id, &value, &binding) == FcResultMatch; ++id) {
    if (binding == FcValueBindingStrong && value.type == FcTypeString) {
      families.push_back(Lower(reinterpret_cast<const char*>(value.u.s)));
    }
  }
  return families;
}

bool HasFamily(FcPattern* font, const std::vector<std::string>& families) {
  FcChar8* family = nullptr;
  for (int id = 0; FcPatternGetString(font, FC_FAMILY, id, &family) == FcResultMatch; ++id) {
    std::string name = Lower(reinterpret_cast<const char*>(family));
    if (std::find(families.begin(), families.end(), name) != families.end()) {
      return true;
    }
  }
  return false;
}

std::optional<tFoundFace> FirstOfFamilies(FcFontSet* fonts,
                                          const std::vector<std::string>& families) {
  for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
    FcPattern* font = fonts->fonts[i];
    FcChar8* file = nullptr;
    FcBool scalable = FcTrue;
    FcPatternGetBool(font, FC_SCALABLE, 0, &scalable);
    if (!scalable || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
        !HasFamily(font, families)) {
      continue;
    }
    tFoundFace found;
    found.m_Path = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(font, FC_INDEX, 0, &found.m_Index);
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch) {
      found.m_Family = reinterpret_cast<const char*>(family);
    }
    return found;
  }
  return std::nullopt;
}

std::optional<tFoundFace> AskFontconfig(const std::string& family, int32_t weight, bool italic) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  std::optional<tFoundFace> found = FirstOfFamilies(fonts, StrongFamilies(pattern));
  if (fonts != nullptr) {
    FcFontSetDestroy(fonts);
  }
  FcPatternDestroy(pattern);
  return found;
}

std::optional<tDesign> ReadDesign(FT_Face face) {
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
    return std::nullopt;
  }
  tDesign design;
  design.m_UnitsPerEm = face->units_per_EM;
  auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  design.m_HheaAscender = hhea != nullptr ? hhea->Ascender : face->ascender;
  design.m_HheaDescender = hhea != nullptr ? hhea->Descender : face->descender;
  design.m_LineGap = hhea != nullptr ? hhea->Line_Gap : 0;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 != nullptr && os2->version != kNoOs2Table) {
    design.m_WinAscent = os2->usWinAscent;
    design.m_WinDescent = os2->usWinDescent;
    design.m_AvgCharWidth = os2->xAvgCharWidth;
    design.m_Weight = os2->usWeightClass;
  } else {
    // Without Windows metrics the face's own line metrics stand in for them.
    design.m_WinAscent = design.m_HheaAscender;
    design.m_WinDescent = -design.m_HheaDescender;
    FT_Fixed advance = 0;
    FT_UInt x = FT_Get_Char_Index(face, 'x');
    if (x != 0 && FT_Get_Advance(face, x, FT_LOAD_NO_SCALE, &advance) == 0) {
      design.m_AvgCharWidth = static_cast<int32_t>(advance);
    }
    design.m_Weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? kBoldWeight : kFwNormal;
  }
  design.m_Italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  if (design.m_WinAscent + design.m_WinDescent <= 0) {
    return std::nullopt;
  }
  return design;
}

std::optional<tFoundFace> WithDesign(std::optional<tFoundFace> found) {
  FT_Face face = nullptr;
  if (!found || FreeType() == nullptr ||
      FT_New_Face(FreeType(), found->m_Path.c_str(), found->m_Index, &face) != 0) {
    return std::nullopt;
  }
  std::optional<tDesign> design = ReadDesign(face);
  FT_Done_Face(face);
  if (!design) {
    return std::nullopt;
  }
  found->m_Design = *design;
  return found;
}

std::string DefaultFamily(uint8_t pitchAndFamily) {
  switch (pitchAndFamily & kFamilyMask) {
    case kFfRoman:
      return "Times New Roman";
    case kFfModern:
      return "Courier New";
    default:
      return "Arial";
  }
}

// The face for a request: the face name as a family first; failing that, a name with style
// words is the family without them, in that style.
std::optional<tFoundFace> LookUp(const tLogFont& request) {
  int32_t weight = request.m_Weight == kFwDontCare ? kFwNormal : request.m_Weight;
  bool italic = request.m_Italic != 0;
  if (request.m_FaceName.empty()) {
    return AskFontconfig(DefaultFamily(request.m_PitchAndFamily), weight, italic);
  }
  if (std::optional<tFoundFace> found = AskFontconfig(request.m_FaceName, weight, italic)) {
    return found;
  }
  std::optional<tFamilyStyle> split = SplitStyleWords(request.m_FaceName);
  if (!split) {
    return std::nullopt;
  }
  return AskFontconfig(split->m_Family, split->m_Bold ? std::max(weight, kBoldWeight) : weight,
                       italic || split->m_Italic);
}

// Asking fontconfig takes a while; a request is looked up once, a failing one too.
const tFoundFace* FindFace(const tLogFont& request) {
  static auto* s_pFound = new std::map<std::string, std::optional<tFoundFace>>;
  if (FcInit() == FcFalse) {
    return nullptr;
  }
  std::string key = Lower(request.m_FaceName) + '\n' + std::to_string(request.m_Weight) + '\n' +
                    std::to_string(request.m_Italic != 0) + '\n' +
                    std::to_string(request.m_PitchAndFamily & kFamilyMask);
  auto known = s_pFound->find(key);
  if (known == s_pFound->end()) {
    known = s_pFound->emplace(key, WithDesign(LookUp(request))).first;
  }
  return known->second ? &*known->second : nullptr;
}

// A negative height is the em size; a positive one the cell, ascent plus descent by the face's
// Windows metrics, and the em is as many pixels as that makes of the em square, rounded.
int32_t EmPixels(int32_t cellOrEm, const tDesign& design) {
  if (cellOrEm < 0) {
    return -cellOrEm;
  }
  int64_t cell = cellOrEm == 0 ? kDefaultCellHeight : cellOrEm;
  return std::max(1,
                  RoundDiv(cell * design.m_UnitsPerEm, design.m_WinAscent + design.m_WinDescent));
}

void CopyCoverage(const FT_Bitmap& bitmap, tFont::tGlyph& glyph) {
  glyph.m_Width = static_cast<int32_t>(bitmap.width);
  glyph.m_Height = static_cast<int32_t>(bitmap.rows);
  glyph.m_Coverage.assign(static_cast<size_t>(glyph.m_Width) * glyph.m_Height, 0);
  const unsigned char* top = bitmap.buffer;
  if (bitmap.pitch < 0) {
    top -= static_cast<ptrdiff_t>(bitmap.pitch) * (glyph.m_Height - 1);
  }
  int grays = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : kFullCoverage;
  for (int32_t y = 0; y < glyph.m_Height; ++y) {
    const unsigned char* row = top + static_cast<ptrdiff_t>(bitmap.pitch) * y;
    uint8_t* out = &glyph.m_Coverage[static_cast<size_t>(y) * glyph.m_Width];
    for (int32_t x = 0; x < glyph.m_Width; ++x) {
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? kFullCoverage : 0;
      } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        out[x] = static_cast<uint8_t>(row[x] * kFullCoverage / grays);
      }
    }
  }
}

// Glyphs are hinted by the face's own instructions and rendered in 256 greys. The advance is
// the unhinted one rounded to whole pixels, as the text metrics count character widths.
tFont::tGlyph RenderGlyph(FT_Face face, FT_UInt index) {
  tFont::tGlyph glyph;
  if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_NORMAL) != 0) {
    return glyph;
  }
  FT_GlyphSlot slot = face->glyph;
  glyph.m_Advance = static_cast<int32_t>((slot->linearHoriAdvance + 0x8000) >> 16);
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
    return glyph;
  }
  CopyCoverage(slot->bitmap, glyph);
  glyph.m_Left = slot->bitmap_left;
  glyph.m_Top = slot->bitmap_top;
  return glyph;
}

}  // namespace

tFont::~tFont() = default;

std::shared_ptr<tFont> tFont::Create(const tLogFont& request) {
  if (request.m_Height < -kLargestHeight || request.m_Height > kLargestHeight) {
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(g_FontMutex);
  const tFoundFace* found = FindFace(request);
  if (found == nullptr) {
    return nullptr;
  }
  const tDesign& design = found->m_Design;
  int32_t em = EmPixels(request.m_Height, design);
  std::shared_ptr<tSizedFace> face = FaceAtSize(found->m_Path, found->m_Index, em);
  if (!face) {
    return nullptr;
  }
  std::shared_ptr<tFont> font(new tFont());
  font->m_pFace = face;
  font->m_PixelSize = em;
  int64_t units = design.m_UnitsPerEm;
  int64_t winHeight = design.m_WinAscent + design.m_WinDescent;
  font->m_Ascent = RoundDiv(int64_t{design.m_WinAscent} * em, units);
  font->m_Descent = RoundDiv(int64_t{design.m_WinDescent} * em, units);
  font->m_InternalLeading = RoundDiv(std::max<int64_t>(0, winHeight - units) * em, units);
  // The line gap beyond what the Windows ascent and descent already hold.
  int64_t hheaHeight = design.m_HheaAscender - design.m_HheaDescender;
  int64_t extraGap = std::max<int64_t>(0, design.m_LineGap - (winHeight - hheaHeight));
  font->m_ExternalLeading = RoundDiv(extraGap * em, units);
  // The average width scales with the height asked for, not with the rounded em.
  font->m_AveCharWidth =
      request.m_Height < 0
          ? RoundDiv(int64_t{design.m_AvgCharWidth} * em, units)
          : RoundDiv(int64_t{design.m_AvgCharWidth} *
                         (request.m_Height == 0 ? kDefaultCellHeight : request.m_Height),
                     winHeight);
  font->m_Weight = design.m_Weight;
  font->m_Italic = design.m_Italic;
  font->m_FamilyName = found->m_Family;
  font->m_FilePath = found->m_Path;
  return font;
}

std::shared_ptr<tFont::tSizedFace> tFont::FaceAtSize(const std::string& path, int index,
                                                     int32_t em) {
  using tKey = std::tuple<std::string, int, int32_t>;
  static auto* s_pFaces = new std::map<tKey, std::shared_ptr<tSizedFace>>;
  tKey key{path, index, em};
  if (auto known = s_pFaces->find(key); known != s_pFaces->end()) {
    return known->second;
  }
  auto face = std::make_shared<tSizedFace>();
  if (FT_New_Face(FreeType(), path.c_str(), index, &face->m_Face) != 0) {
    return nullptr;
  }
  if (FT_Set_Pixel_Sizes(face->m_Face, 0, static_cast<FT_UInt>(em)) != 0) {
    FT_Done_Face(face->m_Face);
    return nullptr;
  }
  s_pFaces->emplace(key, face);
  return face;
}

const tFont::tGlyph& tFont::Glyph(unsigned char c) const {
  std::lock_guard<std::mutex> lock(g_FontMutex);
  tSizedFace& face = *m_pFace;
  if (const tGlyph* known = face.m_ByByte[c]) {
    return *known;
  }
  FT_UInt index = FT_Get_Char_Index(face.m_Face, tCodePage::ToUnicode(c));
  auto [entry, added] = face.m_Glyphs.try_emplace(index);
  if (added) {
    entry->second = RenderGlyph(face.m_Face, index);
    ++g_RenderedGlyphs;
  }
  face.m_ByByte[c] = &entry->second;
  return entry->second;
}

uint64_t tFont::RenderedGlyphs() {
  std::lock_guard<std::mutex> lock(g_FontMutex);
  return g_RenderedGlyphs;
}

int32_t tFont::CharWidth(unsigned char c) const {
  return Glyph(c).m_Advance;
}

int32_t tFont::TextWidth(std::string_view text) const {
  int32_t width = 0;
  for (char c : text) {
    width += CharWidth(static_cast<unsigned char>(c));
  }
  return width;
}
