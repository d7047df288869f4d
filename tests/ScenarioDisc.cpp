/*
 * Writes the scenario disc's files under a root folder: a full-screen solid background, every
 * strip with its frames filled by successive palette entries, three solid pictures, five short
 * square-wave sounds, the optional intro and page videos, and the catalogue scrambled. The colour
 * helpers turn a palette entry, or a strip's frame, into the 0x00RRGGBB value a screenshot pixel
 * holds, so a test can tell from one pixel which picture or frame was drawn there.
 */
#include "tests/ScenarioDisc.h"

#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "render/ScreenTable.h"
#include "tests/AviFixtures.h"
#include "tests/BitmapFixtures.h"
#include "tests/TestSupport.h"
#include "tests/WaveFixtures.h"

namespace {

constexpr int32_t kButtonSize = 16;
constexpr int32_t kAnimSize = 8;
constexpr uint32_t kSampleRate = 11025;
// The intro: three frames at ten a second.
constexpr int kIntroFrames = 3;
// 3300 samples at 11025 a second last about 0.299 s, just under the 0.3 s that three frames at ten
// a second take.
constexpr size_t kIntroSamples = 3300;

// Writes an 8-bit picture filled with one palette entry.
void WriteSolid(const std::string& path, int32_t width, int32_t height, uint8_t index) {
  tBitmapFile file;
  file.m_Width = width;
  file.m_Height = height;
  file.m_Pixel = [index](int32_t, int32_t) { return index; };
  WriteFile(path, file.Bytes());
}

// Writes a strip whose frames, counted from the top, are filled with successive entries.
void WriteStrip(const std::string& root, const tScenarioStrip& strip) {
  tBitmapFile file;
  file.m_Width = strip.m_Width;
  file.m_Height = strip.m_FrameHeight * strip.m_Frames;
  int32_t frameHeight = strip.m_FrameHeight;
  uint8_t first = strip.m_FirstIndex;
  // Each frame band takes the next entry: with frameHeight 16 and first 20, rows 0 to 15 get entry
  // 20 and rows 16 to 31 get entry 21.
  file.m_Pixel = [frameHeight, first](int32_t, int32_t y) {
    return static_cast<uint8_t>(first + y / frameHeight);
  };
  WriteFile(root + "/_kd_data/" + strip.m_File, file.Bytes());
}

// A short 8-bit mono sound of a square wave.
std::string Sound(size_t samples) {
  std::string data;
  for (size_t i = 0; i < samples; ++i) {
    // The level flips every 20 samples, a period of 40 samples (about 276 Hz at 11025), swinging
    // evenly around 0x80, the midpoint of 8-bit samples.
    data += static_cast<char>((i / 20) % 2 == 0 ? 0x60 : 0xA0);
  }
  return PcmWave(1, kSampleRate, 8, data);
}

// A video of a few tenths of a second in the intro's colour, with a sound track beside it when
// soundTrack is set.
void WriteVideo(const std::string& root, const std::string& name, bool soundTrack) {
  tAviFixture video;
  video.m_Colours.assign(kIntroFrames, tScenarioDisc::kIntroColour);
  WriteAvi(root + "/_kd_data/" + name + ".avi", video);
  if (soundTrack) {
    WriteFile(root + "/_kd_data/" + name + ".wav", Sound(kIntroSamples));
  }
}

}  // namespace

tColorRef tScenarioStrip::FrameColor(int32_t frame) const {
  // Frame k is entry m_FirstIndex + k; kKdAnim's 15 frames, for example, use entries 100 to 114.
  return FixtureColor(static_cast<uint32_t>(m_FirstIndex + frame));
}

namespace {

uint32_t ScreenRgb(tColorRef color) {
  // Packs the channels as 0x00RRGGBB, the layout of tRgbImage pixels.
  return (uint32_t{RedOf(color)} << 16) | (uint32_t{GreenOf(color)} << 8) | BlueOf(color);
}

}  // namespace

uint32_t PaletteRgb(uint8_t index) {
  return ScreenRgb(FixtureColor(index));
}

uint32_t FrameRgb(const tScenarioStrip& strip, int32_t frame) {
  return ScreenRgb(strip.FrameColor(frame));
}

// First entries go 20, 24, …, 64 for the four-frame strips, then 100 for kKdAnim and 130 for
// kPageNavigate, so no two frames share an entry and none meets the background's 10 or the
// pictures' 120 to 122; kPageNavigate sits at kNavigate's place.
const tScenarioStrip tScenarioDisc::kNavigate{"but_back.bmp", 4,           20,
                                              kButtonSize,    kButtonSize, {107, 168}};
const tScenarioStrip tScenarioDisc::kInstall{"but_inst.bmp", 4,           24,
                                             kButtonSize,    kButtonSize, {267, 168}};
const tScenarioStrip tScenarioDisc::kRun{"but_strt.bmp", 4,           28,
                                         kButtonSize,    kButtonSize, {347, 168}};
const tScenarioStrip tScenarioDisc::kSound{"but_snd.bmp", 4,           32,
                                           kButtonSize,   kButtonSize, {650, 168}};
const tScenarioStrip tScenarioDisc::kExit{"but_exit.bmp", 4,           36,
                                          kButtonSize,    kButtonSize, {729, 168}};
const tScenarioStrip tScenarioDisc::kLogo{"orvel.bmp", 4, 40, kButtonSize, kButtonSize, {691, 511}};
const tScenarioStrip tScenarioDisc::kUpArrow{"pijl_up.bmp", 4,           44,
                                             kButtonSize,   kButtonSize, {508, 173}};
const tScenarioStrip tScenarioDisc::kDownArrow{"pijl_dwn.bmp", 4,           48,
                                               kButtonSize,    kButtonSize, {552, 173}};
const tScenarioStrip tScenarioDisc::kAnim03{"anim_03.bmp", 4, 52, kAnimSize, kAnimSize, {672, 458}};
const tScenarioStrip tScenarioDisc::kAnim04{"anim_04.bmp", 4, 56, kAnimSize, kAnimSize, {732, 442}};
const tScenarioStrip tScenarioDisc::kMatrix1{"matrix_1.bmp", 4, 60, kAnimSize, kAnimSize, {1, 159}};
const tScenarioStrip tScenarioDisc::kMatrix2{"matrix_2.bmp", 4, 64, kAnimSize, kAnimSize, {1, 590}};
const tScenarioStrip tScenarioDisc::kKdAnim{"kd_anim.bmp", 15, 100, kAnimSize, kAnimSize, {1, 60}};
const tScenarioStrip tScenarioDisc::kPageNavigate{"nav_page.bmp", 4,           130,
                                                  kButtonSize,    kButtonSize, {107, 168}};

void tScenarioDisc::Write(const std::string& root) const {
  std::string data = root + "/_kd_data/";
  // The background covers the whole screen, so any pixel no strip or picture covers shows
  // kBackgroundIndex.
  WriteSolid(data + "main.bmp", kScreenWidth, kScreenHeight, kBackgroundIndex);
  for (const tScenarioStrip* strip :
       {&kNavigate, &kInstall, &kRun, &kSound, &kExit, &kLogo, &kUpArrow, &kDownArrow, &kAnim03,
        &kAnim04, &kMatrix1, &kMatrix2, &kKdAnim, &kPageNavigate}) {
    WriteStrip(root, *strip);
  }
  WriteSolid(data + "page.bmp", kPictureSize, kPictureSize, kPagePictureIndex);
  WriteSolid(data + "item.bmp", kPictureSize, kPictureSize, kItemPictureIndex);
  WriteSolid(data + "single.bmp", kPictureSize, kPictureSize, kSinglePictureIndex);
  for (const char* name : {"click.wav", "link.wav", "tune.wav", "badpass.wav", "extro.wav"}) {
    // kSampleRate / 10 gives 1102 samples, about a tenth of a second each.
    WriteFile(data + name, Sound(kSampleRate / 10));
  }
  if (m_Intro) {
    WriteVideo(root, "intro", true);
  }
  if (m_PageVideos) {
    WriteVideo(root, "clip", true);
    // "mute" gets no .wav beside it, so it has no sound track.
    WriteVideo(root, "mute", false);
  }
  if (m_Catalogue) {
    // Scrambles a copy, since Write is const and m_Catalogue stays plain text.
    std::string stored = *m_Catalogue;
    ScrambleBytes(stored);
    WriteFile(data + "pages.dat", stored);
  }
}
