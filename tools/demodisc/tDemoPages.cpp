/*
 * Paints the catalogue's page and item pictures and turns each into a bitmap file. Make walks
 * kPictures, calls each drawing method on this object through a member pointer, converts the
 * surface with the palette and appends it under the data folder, stopping at the first failure.
 * Page pictures start from PageBase, which gives a ground, a title band, a rule and two lines of
 * text; item pictures start from ItemBase, which gives a ground and a one-pixel frame. Each method
 * then paints its symbol over that base with hard-edged shapes, where later shapes cover earlier
 * ones.
 */
#include "tools/demodisc/tDemoPages.h"

#include <optional>

#include "render/tFont.h"
#include "render/tTextDraw.h"
#include "tools/demodisc/DemoColors.h"
#include "tools/demodisc/DemoLayout.h"
#include "tools/demodisc/tDemoFonts.h"
#include "tools/demodisc/tDemoLogo.h"
#include "tools/demodisc/tDemoPainter.h"
#include "tools/demodisc/tDemoPalette.h"

namespace {

// Every picture's file name is prefixed with this folder, the same value tDemoScreen uses for its
// own files.
constexpr char kFolder[] = "_kd_data/";
// Height of the band that holds the title and subtitle; page content starts below it and below the
// kEdge-pixel rule.
constexpr int32_t kTitleBand = 44;
constexpr int32_t kEdge = 2;

// Pairs a file name with the method that draws it; the member pointer lets Make call each method
// on the current object.
struct tPicture {
  const char* m_Name;
  tSurface (tDemoPages::*m_Draw)() const;
};

// Files are appended in this order. A new picture needs an entry here and a public const method
// with this signature.
constexpr tPicture kPictures[] = {
    {"p_main.bmp", &tDemoPages::MainPage},     {"p_spel.bmp", &tDemoPages::GamesPage},
    {"p_tools.bmp", &tDemoPages::ToolsPage},   {"p_video.bmp", &tDemoPages::VideosPage},
    {"p_blad.bmp", &tDemoPages::MagazinePage}, {"i_racer.bmp", &tDemoPages::RacerItem},
    {"i_puzzel.bmp", &tDemoPages::PuzzleItem}, {"i_nacht.bmp", &tDemoPages::NightmareItem},
    {"i_web.bmp", &tDemoPages::GlobeItem},     {"i_lijst.bmp", &tDemoPages::SheetItem},
    {"i_film.bmp", &tDemoPages::FilmItem},
};

// A rounded look for a symbol: a rectangle with a one-pixel outline.
void Box(tDemoPainter& painter, const tRect& rect, tColorRef fill, tColorRef edge) {
  // The whole rectangle takes the edge colour, then the inside, one pixel in on each side, is
  // refilled: rect {20, 70, 120, 150} gets its fill at {21, 71, 119, 149}.
  painter.Fill(rect, edge);
  painter.Fill({rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, fill);
}

}  // namespace

bool tDemoPages::Make(std::vector<tDemoFile>& files) const {
  for (const tPicture& picture : kPictures) {
    // BitmapFile gives nothing for an empty surface. Make then returns false at once, and the
    // files appended before it stay in the vector.
    std::optional<std::string> bytes = m_Palette.BitmapFile((this->*picture.m_Draw)());
    if (!bytes) {
      return false;
    }
    // Files are appended, never replaced, so calling Make twice on one vector adds every picture
    // twice.
    files.push_back({std::string(kFolder) + picture.m_Name, *bytes});
  }
  return true;
}

tSurface tDemoPages::PageBase(tColorRef ground, const std::string& title,
                              const std::string& subtitle) const {
  // All page pictures share kPagePictureSize, and the fixed coordinates in the page methods assume
  // that size.
  tSurface surface(kPagePictureSize.x, kPagePictureSize.y);
  tDemoPainter painter(surface);
  painter.Fill(surface.Bounds(), ground);
  // The band covers y 0 to 44 over the ground, and the rule below it covers y 44 to 46.
  painter.Fill({0, 0, surface.Width(), kTitleBand}, kNight);
  painter.Fill({0, kTitleBand, surface.Width(), kTitleBand + kEdge}, kOrange);
  // The heading's box spans y 2 to 32 and the subtitle's y 29 to the band's bottom, so both lines
  // lie inside the band.
  painter.Text(title, {12, 2, surface.Width() - 8, 32}, m_Fonts.Heading(), kWhite,
               kDtSingleLine | kDtNoPrefix);
  painter.Text(subtitle, {14, 29, surface.Width() - 8, kTitleBand}, m_Fonts.Label(), kOrange,
               kDtSingleLine | kDtNoPrefix);
  return surface;
}

tSurface tDemoPages::ItemBase(tColorRef ground) const {
  tSurface surface(kItemPictureSize.x, kItemPictureSize.y);
  tDemoPainter painter(surface);
  painter.Fill(surface.Bounds(), ground);
  // Frame draws one pixel inside the bounds, so item drawings keep their shapes from coordinate 1
  // inward.
  painter.Frame(surface.Bounds(), kSteel);
  return surface;
}

tSurface tDemoPages::MainPage() const {
  // The logo box is 120 by 120, so tDemoLogo gives the disc a radius of 120 / 2 - 2 = 58.
  constexpr tRect kLogo = {16, 60, 136, 180};
  constexpr tRect kWelcome = {150, 70, 312, 100};
  constexpr tRect kText = {150, 104, 312, 200};
  constexpr tRect kFooter = {16, 200, 312, 232};
  tSurface surface = PageBase(kBlue, "Welkom!", "KaderonCD nummer 12");
  tDemoPainter painter(surface);
  // Turn 0 shows the printed side flat; the page's ground shows around the disc and through its
  // hole.
  tDemoLogo::Draw(surface, kLogo, 0);
  painter.Text("Op deze disc:", kWelcome, m_Fonts.Subtitle(), kYellow, kDtSingleLine | kDtNoPrefix);
  // Word break wraps the sentence inside kText, which runs from y 104 to 200.
  painter.Text("20 spellen, handige programma's, documenten, video's en een rondleiding.", kText,
               m_Fonts.Small(), kWhite, kDtWordBreak | kDtNoPrefix);
  painter.Text("Kies een rubriek in de lijst rechts.", kFooter, m_Fonts.Label(), kCream,
               kDtSingleLine | kDtVCenter | kDtNoPrefix);
  return surface;
}

tSurface tDemoPages::GamesPage() const {
  tSurface surface = PageBase(kPurple, "Spellen", "twintig demo's om te proberen");
  tDemoPainter painter(surface);
  // A joystick: its base, its stick and its knob, and a fire button.
  painter.Ellipse({160, 196}, 90, 22, kNight);
  painter.Ellipse({160, 188}, 86, 20, kDarkGrey);
  painter.Line({160, 186}, {192, 92}, 12, kGrey);
  painter.Ellipse({194, 88}, 20, 20, kRed);
  painter.Ellipse({188, 82}, 6, 6, tDemoPalette::Cube(5, 3, 3));
  painter.Ellipse({98, 184}, 12, 6, kYellow);
  return surface;
}

tSurface tDemoPages::ToolsPage() const {
  tSurface surface = PageBase(kTeal, "Programma's", "programma's, documenten en het web");
  tDemoPainter painter(surface);
  // A program window.
  Box(painter, {20, 70, 120, 150}, kWhite, kNight);
  painter.Fill({21, 71, 119, 82}, kBlue);
  // Four lines of the window's text, each 14 pixels lower and 12 shorter than the one before:
  // widths 70, 58, 46 and 34.
  for (int32_t line = 0; line < 4; ++line) {
    painter.Fill({28, 90 + line * 14, 28 + 70 - line * 12, 96 + line * 14}, kGrey);
  }
  // A document with a folded corner.
  painter.Polygon({{140, 66}, {196, 66}, {214, 84}, {214, 170}, {140, 170}}, kCream);
  painter.Polygon({{196, 66}, {214, 84}, {196, 84}}, kSilver);
  for (int32_t line = 0; line < 6; ++line) {
    painter.Fill({150, 96 + line * 12, 204, 100 + line * 12}, kSteel);
  }
  // A globe for the web.
  painter.Ellipse({262, 118}, 40, 40, kBrightBlue);
  painter.Ellipse({262, 118}, 16, 40, kBlue);
  painter.Ellipse({262, 118}, 12, 36, kBrightBlue);
  painter.Fill({222, 116, 302, 120}, kBlue);
  painter.Text("Start of installeer wat je kiest.", {16, 196, 312, 232}, m_Fonts.Label(), kCream,
               kDtSingleLine | kDtVCenter | kDtNoPrefix);
  return surface;
}

tSurface tDemoPages::VideosPage() const {
  constexpr int32_t kFrames = 3;
  constexpr int32_t kHole = 8;
  tSurface surface = PageBase(kDarkGrey, "Video's", "kijk, luister en leer");
  tDemoPainter painter(surface);
  // A strip of film across the page.
  painter.Fill({0, 80, 320, 190}, kBlack);
  // Sprocket holes every 20 pixels along both edges of the strip: x runs 6, 26 and on to 306, so
  // the last hole ends at 314.
  for (int32_t x = 6; x < 320; x += 20) {
    painter.Fill({x, 86, x + kHole, 94}, kSilver);
    painter.Fill({x, 176, x + kHole, 184}, kSilver);
  }
  for (int32_t frame = 0; frame < kFrames; ++frame) {
    // Three frames, each 94 wide, at steps of 102: x 12 to 106, 114 to 208 and 216 to 310. Only
    // the middle frame (frame 1) takes the brighter colour.
    tRect picture = {12 + frame * 102, 100, 106 + frame * 102, 170};
    painter.Fill(picture, frame == 1 ? kBrightBlue : kBlue);
    // A play triangle at the same offset inside each frame, 24 wide and 34 tall.
    painter.Polygon({{picture.left + 38.0, picture.top + 18.0},
                     {picture.left + 62.0, picture.top + 35.0},
                     {picture.left + 38.0, picture.top + 52.0}},
                    kWhite);
  }
  painter.Text("De video speelt hier; klik om hem te stoppen.", {16, 198, 312, 232},
               m_Fonts.Label(), kCream, kDtSingleLine | kDtVCenter | kDtNoPrefix);
  return surface;
}

tSurface tDemoPages::MagazinePage() const {
  tSurface surface = PageBase(kDarkRed, "Het blad", "wat er in dit nummer staat");
  tDemoPainter painter(surface);
  // The cover of the magazine, a little turned up at one corner.
  painter.Fill({104, 56, 222, 226}, kNight);
  painter.Fill({100, 52, 218, 222}, kWhite);
  painter.Fill({100, 52, 218, 80}, kRed);
  painter.CentredText("KADERON", {100, 52, 218, 80}, m_Fonts.Subtitle(), kWhite);
  for (int32_t line = 0; line < 5; ++line) {
    // Lines alternate between full length and 30 pixels shorter: odd lines end at x 178 and even
    // lines at 208.
    painter.Fill({110, 132 + line * 14, 208 - (line % 2) * 30, 138 + line * 14}, kGrey);
  }
  // A small logo on the cover: the box is 62 by 46, so the disc's radius is 46 / 2 - 2 = 21.
  tDemoLogo::Draw(surface, {128, 82, 190, 128}, 0);
  // A silver triangle over the cover's bottom-right corner for the corner that is turned up.
  painter.Polygon({{218, 222}, {218, 196}, {192, 222}}, kSilver);
  return surface;
}

tSurface tDemoPages::RacerItem() const {
  tSurface surface = ItemBase(kSky);
  tDemoPainter painter(surface);
  // The road runs from y 80 to 111. Its dashes lie every 24 pixels at x 4, 28 and on to 124, since
  // 148 fails the loop test.
  painter.Fill({1, 80, 148, 111}, kDarkGrey);
  for (int32_t x = 4; x < 148; x += 24) {
    painter.Fill({x, 94, x + 12, 97}, kWhite);
  }
  // A racing car seen from the side.
  painter.Polygon(
      {{18, 78}, {24, 60}, {58, 56}, {74, 40}, {100, 40}, {112, 56}, {134, 60}, {134, 78}}, kRed);
  // The window takes the ground colour, so it reads as sky seen through the car.
  painter.Polygon({{80, 44}, {98, 44}, {106, 56}, {76, 56}}, kSky);
  painter.Ellipse({44, 80}, 12, 12, kBlack);
  painter.Ellipse({44, 80}, 5, 5, kSilver);
  painter.Ellipse({112, 80}, 12, 12, kBlack);
  painter.Ellipse({112, 80}, 5, 5, kSilver);
  painter.Text("12", {36, 60, 70, 76}, m_Fonts.Label(), kWhite, kDtSingleLine | kDtNoPrefix);
  return surface;
}

tSurface tDemoPages::PuzzleItem() const {
  constexpr tColorRef kTiles[] = {kRed, kYellow, kGreen, kCyan, kOrange, kBrightBlue};
  tSurface surface = ItemBase(kNight);
  tDemoPainter painter(surface);
  for (int32_t row = 0; row < 3; ++row) {
    for (int32_t column = 0; column < 4; ++column) {
      if (row == 1 && column == 2) {
        continue;  // the piece still missing
      }
      int32_t x = 12 + column * 32, y = 10 + row * 32;
      // Colours cycle through the six tiles by position: row 1, column 0 takes index (4 + 0) % 6 =
      // 4, and row 2, column 0 takes 8 % 6 = 2.
      painter.Fill({x, y, x + 29, y + 29}, kTiles[(row * 4 + column) % 6]);
    }
  }
  return surface;
}

tSurface tDemoPages::NightmareItem() const {
  tSurface surface = ItemBase(kBlack);
  tDemoPainter painter(surface);
  painter.Ellipse({108, 36}, 22, 22, kCream);
  painter.Ellipse({98, 30}, 20, 20, kBlack);  // leaves a crescent
  // A bat.
  painter.Polygon({{30, 62},
                   {44, 52},
                   {54, 60},
                   {60, 54},
                   {66, 60},
                   {76, 52},
                   {90, 62},
                   {74, 62},
                   {66, 70},
                   {60, 66},
                   {54, 70},
                   {46, 62}},
                  kDarkGrey);
  painter.Fill({0, 96, 149, 112}, kNight);
  // A red badge with its label centred over it, drawn last so the label lies on top.
  painter.Ellipse({128, 92}, 16, 12, kRed);
  painter.CentredText("16+", {112, 80, 146, 104}, m_Fonts.Label(), kWhite);
  return surface;
}

tSurface tDemoPages::GlobeItem() const {
  tSurface surface = ItemBase(kNavy);
  tDemoPainter painter(surface);
  tDemoPoint centre = {74, 50};
  painter.Ellipse(centre, 40, 40, kBrightBlue);
  // The inner ellipse is 3 pixels smaller on each axis, which leaves a 3-pixel meridian outline.
  painter.Ellipse(centre, 18, 40, kBlue);
  painter.Ellipse(centre, 15, 37, kBrightBlue);
  // The equator and two parallels, painted over the globe as thin bands.
  painter.Fill({34, 48, 114, 52}, kBlue);
  painter.Fill({40, 30, 108, 32}, kBlue);
  painter.Fill({40, 68, 108, 70}, kBlue);
  painter.CentredText("www", {0, 92, 149, 110}, m_Fonts.Label(), kYellow);
  return surface;
}

tSurface tDemoPages::SheetItem() const {
  constexpr int32_t kColumns = 4;
  constexpr int32_t kRows = 5;
  tSurface surface = ItemBase(kWhite);
  tDemoPainter painter(surface);
  painter.Fill({1, 1, 148, 16}, kGreen);
  painter.Text("Prijslijst", {6, 1, 148, 16}, m_Fonts.Label(), kBlack,
               kDtSingleLine | kDtVCenter | kDtNoPrefix);
  // kRows + 1 horizontal rules bound five rows, each 16 pixels tall, from y 24 down to y 104.
  for (int32_t row = 0; row <= kRows; ++row) {
    painter.Fill({8, 24 + row * 16, 141, 25 + row * 16}, kSilver);
  }
  // Five vertical rules 33 apart, at x 8, 41, 74, 107 and 140, each running from y 24 to y 105.
  for (int32_t column = 0; column <= kColumns; ++column) {
    int32_t x = 8 + column * 33;
    painter.Fill({x, 24, x + 1, 24 + kRows * 16 + 1}, kSilver);
  }
  for (int32_t row = 0; row < kRows; ++row) {
    // One bar per row in the last column, each 4 pixels longer than the one above: widths 8 to 24.
    painter.Fill({106, 30 + row * 16, 106 + 8 + row * 4, 34 + row * 16}, kBlue);
  }
  return surface;
}

tSurface tDemoPages::FilmItem() const {
  tSurface surface = ItemBase(kDarkGrey);
  tDemoPainter painter(surface);
  // A clapperboard.
  painter.Fill({34, 44, 116, 96}, kBlack);
  // The slanted top of the board, drawn as a parallelogram above the black body.
  painter.Polygon({{34, 30}, {112, 18}, {116, 30}, {38, 42}}, kWhite);
  for (int32_t stripe = 0; stripe < 4; ++stripe) {
    // Stripes lie every 18 pixels along the top. Each is raised 2.8 pixels more than the last to
    // follow the top's slope, about 12 pixels over 78.
    double x = 44 + stripe * 18;
    painter.Polygon({{x, 28.5 - stripe * 2.8},
                     {x + 8, 27.3 - stripe * 2.8},
                     {x + 4, 40.7 - stripe * 2.8},
                     {x - 4, 41.9 - stripe * 2.8}},
                    kBlack);
  }
  painter.CentredText("Uitleg", {34, 56, 116, 88}, m_Fonts.Subtitle(), kWhite);
  return surface;
}
