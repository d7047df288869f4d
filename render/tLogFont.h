#pragma once

#include <cstdint>
#include <string>
#include <utility>

// Character sets of a font request.
constexpr uint8_t kAnsiCharset = 0;
constexpr uint8_t kDefaultCharset = 1;

// Output precisions.
constexpr uint8_t kOutDefaultPrecis = 0;
constexpr uint8_t kOutCharacterPrecis = 2;

// Clipping precisions.
constexpr uint8_t kClipDefaultPrecis = 0;
constexpr uint8_t kClipCharacterPrecis = 1;

// Qualities.
constexpr uint8_t kDefaultQuality = 0;

// Pitch (low bits) and family (high bits) of a font request.
constexpr uint8_t kDefaultPitch = 0x00;
constexpr uint8_t kFfDontCare = 0x00;
constexpr uint8_t kFfRoman = 0x10;
constexpr uint8_t kFfSwiss = 0x20;
constexpr uint8_t kFfModern = 0x30;
constexpr uint8_t kFfScript = 0x40;
constexpr uint8_t kFfDecorative = 0x50;
constexpr uint8_t kFamilyMask = 0xF0;

// Weights.
constexpr int32_t kFwDontCare = 0;
constexpr int32_t kFwNormal = 400;
constexpr int32_t kFwSemibold = 600;
constexpr int32_t kFwBold = 700;

// A font request as the drawing code makes it. A zeroed request (the default) asks for the
// default face at the default size.
//
// Height: a negative height is the character (em) height in pixels, a positive one the cell
// height (ascent + descent), 0 a default cell height. Weight: 0 means normal. Italic: non-zero
// for the italic face; a face name may also carry the style words ("Arial Italic",
// "Arial Bold Italic").
//
// Width, escapement, orientation, underline, strike-out, character set, the precisions, quality
// and pitch are kept with the request; the fonts made from it are upright, not underlined and
// not struck out, with their glyphs at their natural width, as every text of the menu is. Only
// the family bits of the pitch and family choose a face, and only when the face name is empty.
struct tLogFont {
  int32_t m_Height = 0;
  int32_t m_Width = 0;
  int32_t m_Escapement = 0;
  int32_t m_Orientation = 0;
  int32_t m_Weight = kFwDontCare;
  uint8_t m_Italic = 0;
  uint8_t m_Underline = 0;
  uint8_t m_StrikeOut = 0;
  uint8_t m_CharSet = kAnsiCharset;
  uint8_t m_OutPrecision = kOutDefaultPrecis;
  uint8_t m_ClipPrecision = kClipDefaultPrecis;
  uint8_t m_Quality = kDefaultQuality;
  uint8_t m_PitchAndFamily = kDefaultPitch | kFfDontCare;
  std::string m_FaceName;
};

// The request every font of the menu makes: the given face, height and weight, upright, the
// default character set, character precision for output and clipping, default quality and pitch.
inline tLogFont MenuFontRequest(int32_t height, int32_t weight, std::string face) {
  tLogFont request;
  request.m_Height = height;
  request.m_Weight = weight;
  request.m_CharSet = kDefaultCharset;
  request.m_OutPrecision = kOutCharacterPrecis;
  request.m_ClipPrecision = kClipCharacterPrecis;
  request.m_Quality = kDefaultQuality;
  request.m_PitchAndFamily = kDefaultPitch | kFfDontCare;
  request.m_FaceName = std::move(face);
  return request;
}
