/*
 * Builds every disc file in a fixed order. The fonts come first because the screen, page and video
 * pictures are lettered with them, then the pictures, sounds and videos, and the catalogue last so
 * that its stored file ends the list.
 */
#include "tools/demodisc/tDemoDisc.h"

#include "tools/demodisc/tDemoCatalogue.h"
#include "tools/demodisc/tDemoFonts.h"
#include "tools/demodisc/tDemoPages.h"
#include "tools/demodisc/tDemoPalette.h"
#include "tools/demodisc/tDemoScreen.h"
#include "tools/demodisc/tDemoSounds.h"
#include "tools/demodisc/tDemoVideos.h"

bool tDemoDisc::Make(std::vector<tDemoFile>& files) {
  // This is cleared so that a successful call leaves no text from an earlier failure.
  m_ErrorText.clear();
  tDemoFonts fonts;
  if (!fonts.Make()) {
    m_ErrorText = "no \"Arial\" font (Liberation Sans) to letter the pictures with";
    return false;
  }
  tDemoPalette palette;
  if (!tDemoScreen(palette, fonts).Make(files) || !tDemoPages(palette, fonts).Make(files)) {
    m_ErrorText = "a picture could not be made into a bitmap file";
    return false;
  }
  if (!tDemoSounds::Make(files) || !tDemoVideos(fonts).Make(files)) {
    m_ErrorText = "a sound could not be made into a waveform file";
    return false;
  }
  return tDemoCatalogue::Make(files, m_ErrorText);
}
