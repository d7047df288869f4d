#pragma once

// A small disc for the scenario tests: every picture a solid colour and every frame of a strip a
// colour of its own, so that a pixel of a screenshot tells which picture and which frame is
// drawn there. All pictures share the fixture colour table, so the colour of palette entry i is
// FixtureColor(i) on every picture.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/tRect.h"

// One strip of the disc: its file, frame count, the palette entry of its first frame (frame k is
// entry first + k) and where the menu puts it.
struct tScenarioStrip {
  const char* m_File;
  int32_t m_Frames;
  uint8_t m_FirstIndex;
  int32_t m_Width;
  int32_t m_FrameHeight;
  tPoint m_Position;

  // The colour a screenshot shows inside the strip while the frame is drawn.
  tColorRef FrameColor(int32_t frame) const;
  // A point well inside the strip's area on the screen.
  tPoint Probe() const { return {m_Position.x + m_Width / 2, m_Position.y + m_FrameHeight / 2}; }
};

// The colour a screenshot shows for palette entry index of the disc's pictures, 0x00RRGGBB.
uint32_t PaletteRgb(uint8_t index);
// The colour a screenshot shows inside the strip while the frame is drawn, 0x00RRGGBB.
uint32_t FrameRgb(const tScenarioStrip& strip, int32_t frame);

struct tScenarioDisc {
  // The palette entry that fills the background.
  static constexpr uint8_t kBackgroundIndex = 10;
  // Solid pictures named by the catalogue of a test.
  static constexpr uint8_t kPagePictureIndex = 120;
  static constexpr uint8_t kItemPictureIndex = 121;
  static constexpr uint8_t kSinglePictureIndex = 122;
  static constexpr int32_t kPictureSize = 20;
  // The intro video's one colour, 0x00RRGGBB.
  static constexpr uint32_t kIntroColour = 0x2060C0;

  // The buttons, the arrows and the five animations, at the places the menu gives them.
  static const tScenarioStrip kNavigate;
  static const tScenarioStrip kInstall;
  static const tScenarioStrip kRun;
  static const tScenarioStrip kSound;
  static const tScenarioStrip kExit;
  static const tScenarioStrip kLogo;
  static const tScenarioStrip kUpArrow;
  static const tScenarioStrip kDownArrow;
  static const tScenarioStrip kAnim03;
  static const tScenarioStrip kAnim04;
  static const tScenarioStrip kMatrix1;
  static const tScenarioStrip kMatrix2;
  static const tScenarioStrip kKdAnim;
  // A navigate strip of a page's own, "_kd_data\nav_page.bmp", drawn at the navigate button.
  static const tScenarioStrip kPageNavigate;

  // The plain text of the catalogue, stored scrambled as "_kd_data\pages.dat"; none: the disc
  // has no catalogue.
  std::optional<std::string> m_Catalogue;
  // Whether "_kd_data\intro.avi" (a few tenths of a second) and its sound track are written.
  bool m_Intro = true;

  // Whether two page videos are written: "_kd_data\clip.avi" with its sound track
  // "_kd_data\clip.wav", and "_kd_data\mute.avi" without one. Both show the intro's colour.
  bool m_PageVideos = false;

  // Writes the disc's files into the folder root.
  void Write(const std::string& root) const;
};
