#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/tSurface.h"
#include "tools/demodisc/tDemoFile.h"

class tDemoFonts;
class tDemoPalette;

// The pictures of the menu's screen: the background with the places of everything the menu
// draws over it, the four-state buttons, the list's arrows, the publisher's logo and the five
// animations, each sized for the place the menu gives it.
class tDemoScreen {
 public:
  tDemoScreen(const tDemoPalette& palette, const tDemoFonts& fonts)
      : m_Palette(palette), m_Fonts(fonts) {}

  // Adds every picture of the screen to the files; false when one can't be made into a file.
  bool Make(std::vector<tDemoFile>& files) const;

  tSurface Background() const;
  // A strip of four frames stacked from the top: up, pointed at, pressed, greyed out.
  tSurface ButtonStrip(const std::string& label, tPoint size, bool crossedWhenPressed) const;
  tSurface ArrowStrip(bool up) const;
  tSurface OrvelStrip() const;
  tSurface LogoStrip() const;
  tSurface LightsStrip(tPoint size, uint32_t seed) const;
  tSurface SpinnerStrip() const;
  tSurface RippleStrip() const;

 private:
  void DrawTitleBar(tSurface& surface) const;
  void DrawButtonRow(tSurface& surface) const;
  void DrawPagePlaces(tSurface& surface) const;
  void DrawRightColumn(tSurface& surface) const;
  bool Add(std::vector<tDemoFile>& files, const std::string& name, const tSurface& picture) const;

  const tDemoPalette& m_Palette;
  const tDemoFonts& m_Fonts;
};
