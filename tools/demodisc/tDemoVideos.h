#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/tSurface.h"
#include "tools/demodisc/tAviWriter.h"
#include "tools/demodisc/tDemoFile.h"
#include "tools/demodisc/tDemoFonts.h"

// The disc's videos, drawn frame by frame: the intro that plays when the menu starts, the
// trailer that plays when its page is shown and the guide that a video item starts.
class tDemoVideos {
 public:
  static constexpr int32_t kRate = 10;  // frames a second
  static constexpr int32_t kIntroFrames = 40;
  static constexpr int32_t kTrailerFrames = 30;
  static constexpr int32_t kGuideFrames = 30;
  // The guide's pointer picks a row of its list every so many frames, the first after as many.
  static constexpr int32_t kGuideRows = 4;
  static constexpr int32_t kGuideFramesPerRow = 5;

  explicit tDemoVideos(const tDemoFonts& fonts) : m_Fonts(fonts) {}

  // Adds the videos (written when their files are) and the intro's and trailer's sound tracks.
  bool Make(std::vector<tDemoFile>& files) const;

  tSurface IntroFrame(int32_t frame) const;
  tSurface TrailerFrame(int32_t frame) const;
  tSurface GuideFrame(int32_t frame) const;
  // The guide's own sound track, in the video: a click each time its pointer picks a row.
  static std::vector<int16_t> GuideSound();

 private:
  using tFrameMaker = tSurface (tDemoVideos::*)(int32_t frame) const;

  // Writes a video at a host path; an empty text, or why it failed.
  std::string Write(const std::string& hostPath, tAviWriter::tOptions options, int32_t frames,
                    tFrameMaker makeFrame) const;

  tDemoFonts m_Fonts;
};
