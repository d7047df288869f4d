#pragma once

#include <string>
#include <vector>

#include "tools/demodisc/tDemoFile.h"

// The demo disc, made by code: every file of the menu's screen (background, buttons, arrows,
// animations, sounds, the intro video), the page and item pictures, the videos, documents and
// program stand-ins the catalogue names, and the stored catalogue. The same bytes every time.
class tDemoDisc {
 public:
  // Every file of the disc, in the order to write them: the stored catalogue comes last, so a
  // disc whose catalogue is there is whole. False, with ErrorText() saying why, when the
  // machine lacks what the disc is drawn with (the "Arial" face, Liberation Sans).
  bool Make(std::vector<tDemoFile>& files);
  const std::string& ErrorText() const { return m_ErrorText; }

 private:
  std::string m_ErrorText;
};
