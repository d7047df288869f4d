#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demodisc/tDemoFile.h"

// The disc's sounds, made by tDemoSynth: 16-bit mono samples at 22050 a second.
class tDemoSounds {
 public:
  // A short tick for every button and list row.
  static std::vector<int16_t> Click();
  // A two-note chime for the links to the web sites.
  static std::vector<int16_t> Link();
  // Four bars of background music that join up end to start: every note has died away before
  // the end, so the loop has no seam to hear.
  static std::vector<int16_t> Tune();
  // A low double buzz for a wrong answer.
  static std::vector<int16_t> BadPass();
  // A falling run of chimes to say goodbye.
  static std::vector<int16_t> Farewell();
  // A swelling chord and a rising run under the intro video, as long as it lasts.
  static std::vector<int16_t> Intro(double seconds);
  // A short fanfare under the trailer video.
  static std::vector<int16_t> Trailer(double seconds);

  // The bytes of a waveform file of the samples; empty when there are none.
  static std::string WaveFile(const std::vector<int16_t>& samples);
  // Adds the menu's own sounds (not the videos' sound tracks) to the files.
  static bool Make(std::vector<tDemoFile>& files);
};
