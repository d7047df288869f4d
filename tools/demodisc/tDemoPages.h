#pragma once

#include <string>
#include <vector>

#include "render/tSurface.h"
#include "tools/demodisc/tDemoFile.h"

class tDemoFonts;
class tDemoPalette;

// The pictures the catalogue names: one for each page, shown beside the list, and one for some
// items, shown in the item picture area while the item is chosen.
class tDemoPages {
 public:
  tDemoPages(const tDemoPalette& palette, const tDemoFonts& fonts)
      : m_Palette(palette), m_Fonts(fonts) {}

  // Adds the page and item pictures to the files; false when one can't be made into a file.
  bool Make(std::vector<tDemoFile>& files) const;

  tSurface MainPage() const;
  tSurface GamesPage() const;
  tSurface ToolsPage() const;
  tSurface VideosPage() const;
  tSurface MagazinePage() const;

  tSurface RacerItem() const;
  tSurface PuzzleItem() const;
  tSurface NightmareItem() const;
  tSurface GlobeItem() const;
  tSurface SheetItem() const;
  tSurface FilmItem() const;

 private:
  // A page picture with its title band; the caller draws the rest.
  tSurface PageBase(tColorRef ground, const std::string& title, const std::string& subtitle) const;
  tSurface ItemBase(tColorRef ground) const;

  const tDemoPalette& m_Palette;
  const tDemoFonts& m_Fonts;
};
