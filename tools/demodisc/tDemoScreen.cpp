/*
 * Paints the menu's background screen and its button and animation strips, and turns each into a
 * bitmap file. Make adds them in a fixed order and stops at the first failed conversion, leaving
 * the files added before it in the vector. The background is a dark fill overlaid by four Draw
 * methods in turn: title bar, button row, page places and right column. Each strip is made by
 * Stack, which draws every frame on a surface of its own and copies it below the previous one, so
 * a strip is frames times one frame tall.
 */
#include "tools/demodisc/tDemoScreen.h"

#include <algorithm>
#include <optional>

#include "render/tFont.h"
#include "render/tTextDraw.h"
#include "tools/demodisc/DemoColors.h"
#include "tools/demodisc/DemoLayout.h"
#include "tools/demodisc/DemoMath.h"
#include "tools/demodisc/tDemoFonts.h"
#include "tools/demodisc/tDemoLogo.h"
#include "tools/demodisc/tDemoPainter.h"
#include "tools/demodisc/tDemoPalette.h"
#include "tools/demodisc/tDemoRandom.h"

namespace {

// The same folder that tDemoPages uses, so all the disc's pictures land together.
constexpr char kFolder[] = "_kd_data/";

// The look of a button in each of its four states, top frame first.
struct tFaceLook {
  tColorRef m_Face;
  // m_Light and m_Dark go to Bevel as its top-left and bottom-right colours. The pressed look
  // gives the darker colour to the top and left, so the face looks sunken.
  tColorRef m_Light;
  tColorRef m_Dark;
  tColorRef m_Ink;
  int32_t m_Shift;  // a pressed face's content moves down and right
};

// Indexed by frame, so every button and arrow strip runs in this order: up, pointed at, pressed,
// greyed out.
constexpr tFaceLook kButtonLooks[kButtonFrames] = {
    {kBlue, kSky, kNight, kWhite, 0},         // up
    {kBrightBlue, kSky, kNight, kYellow, 0},  // pointed at
    {kDeepBlue, kNight, kSteel, kWhite, 1},   // pressed
    {kSlate, kDusk, kNight, kFaded, 0},       // greyed out
};

// The four states for the OrvelStrip button, in the same order as kButtonLooks; only the pressed
// one shifts its content.
constexpr tFaceLook kOrvelLooks[kButtonFrames] = {
    {kWhite, kWhite, kDarkRed, kDarkRed, 0},
    {kCream, kWhite, kRed, kRed, 0},
    {kSilver, kGrey, kWhite, kDarkRed, 1},
    {kDarkGrey, kGrey, kNight, kGrey, 0},
};

constexpr int32_t kBevel = 2;
constexpr tColorRef kLogoGround = kNavy;  // the title bar behind the logo

// The frame's rectangle within a strip of frames of this size.
tRect FrameRect(tPoint size, int32_t frame) {
  // Frame 2 of a strip whose frames are 60 by 20 is {0, 40, 60, 60}.
  return {0, frame * size.y, size.x, (frame + 1) * size.y};
}

// Draws each frame on a surface of its own, so that nothing spills into the next, and stacks
// them from the top.
template <typename tDrawFrame>
tSurface Stack(tPoint size, int32_t frames, tDrawFrame drawFrame) {
  tSurface strip(size.x, size.y * frames);
  for (int32_t frame = 0; frame < frames; ++frame) {
    tSurface surface(size.x, size.y);
    drawFrame(surface, frame);
    strip.Copy(FrameRect(size, frame), surface, 0, 0);
  }
  return strip;
}

tRect Shifted(const tRect& rect, int32_t by) {
  // All four edges move by the same amount, so the size is kept; used for pressed content and for
  // the title's shadow.
  return {rect.left + by, rect.top + by, rect.right + by, rect.bottom + by};
}

void DrawFace(tDemoPainter& painter, const tRect& rect, const tFaceLook& look) {
  painter.Fill(rect, look.m_Face);
  // The bevel is kBevel pixels thick, inside the face rectangle, and its colours come from the
  // look.
  painter.Bevel(rect, look.m_Light, look.m_Dark, kBevel);
}

// Text right-aligned against the rectangle's right edge, on one line.
void RightText(tDemoPainter& painter, std::string_view text, const tRect& rect, const tFont& font,
               tColorRef color) {
  // The box is the text's width plus one, ending at the rectangle's right edge: right 788 and
  // width 120 give a box from 667 to 788.
  int32_t width = font.TextWidth(text);
  painter.Text(text, {rect.right - width - 1, rect.top, rect.right, rect.bottom}, font, color,
               kDtSingleLine | kDtVCenter | kDtNoPrefix);
}

}  // namespace

bool tDemoScreen::Add(std::vector<tDemoFile>& files, const std::string& name,
                      const tSurface& picture) const {
  // An empty picture makes BitmapFile return nothing; the name is then not added and Add returns
  // false.
  std::optional<std::string> bytes = m_Palette.BitmapFile(picture);
  if (!bytes) {
    return false;
  }
  files.push_back({kFolder + name, *bytes});
  return true;
}

bool tDemoScreen::Make(std::vector<tDemoFile>& files) const {
  // The && chain stops at the first false, so later pictures are not drawn once one fails.
  return Add(files, "main.bmp", Background()) &&
         Add(files, "but_back.bmp", ButtonStrip("Terug", kButtonSize, false)) &&
         Add(files, "but_inst.bmp", ButtonStrip("Installeer", kButtonSize, false)) &&
         Add(files, "but_strt.bmp", ButtonStrip("Start", kButtonSize, false)) &&
         Add(files, "but_snd.bmp", ButtonStrip("Geluid", kButtonSize, true)) &&
         Add(files, "but_exit.bmp", ButtonStrip("Einde", kExitButtonSize, false)) &&
         Add(files, "orvel.bmp", OrvelStrip()) && Add(files, "anim_03.bmp", SpinnerStrip()) &&
         Add(files, "anim_04.bmp", RippleStrip()) &&
         Add(files, "matrix_1.bmp", LightsStrip(kMatrix1Size, 1)) &&
         Add(files, "matrix_2.bmp", LightsStrip(kMatrix2Size, 2)) &&
         Add(files, "kd_anim.bmp", LogoStrip()) && Add(files, "pijl_up.bmp", ArrowStrip(true)) &&
         Add(files, "pijl_dwn.bmp", ArrowStrip(false));
}

tSurface tDemoScreen::Background() const {
  tSurface surface(kScreenWidth, kScreenHeight);
  surface.Fill(surface.Bounds(), kNight);
  DrawTitleBar(surface);
  DrawButtonRow(surface);
  DrawPagePlaces(surface);
  DrawRightColumn(surface);
  return surface;
}

void tDemoScreen::DrawTitleBar(tSurface& surface) const {
  constexpr int32_t kTopLine = 24;
  constexpr int32_t kRuleHeight = 2;
  constexpr tRect kPresents = {12, 0, 400, kTopLine};
  constexpr tRect kMotto = {400, 0, 788, kTopLine};
  constexpr tRect kTitle = {122, 58, 640, 116};
  constexpr tRect kSubtitle = {126, 118, 640, 146};
  constexpr tRect kLogoBox = {0, 58, 107, 158};
  constexpr tDemoPoint kCircleCentre = {735, 95};
  constexpr int32_t kCircles = 4;
  constexpr int32_t kCircleStep = 22;

  tDemoPainter painter(surface);
  // The title bar is filled first; the rings, the top line and every text after it paint over this
  // fill.
  painter.Fill(kTitleBar, kNavy);
  // Rings of a disc at the far right, under the top line.
  for (int32_t ring = kCircles; ring >= 1; --ring) {
    double radius = ring * kCircleStep;
    painter.Ellipse(kCircleCentre, radius, radius, ring % 2 == 0 ? kDeepBlue : kNavy);
  }
  // The top line is painted after the rings, so the part of the largest ring above y 24 (it
  // reaches y 7) is covered.
  painter.Fill({0, 0, kScreenWidth, kTopLine}, kNight);
  painter.Fill({0, kTopLine, kScreenWidth, kTopLine + kRuleHeight}, kOrange);
  painter.Text("Orvel Productions presenteert", kPresents, m_Fonts.Label(), kSteel,
               kDtSingleLine | kDtVCenter | kDtNoPrefix);
  RightText(painter, "het computerblad op CD", kMotto, m_Fonts.Label(), kSteel);
  painter.Frame(kLogoBox, kDusk);
  // The logo's place takes kLogoGround, the colour LogoStrip fills its frames with, so the frames
  // match the background around them.
  painter.Fill(AreaAt(kLogoPosition, kLogoFrameSize), kLogoGround);
  // The shadow is drawn first, 2 pixels down and right, and the white title is drawn over it next.
  painter.Text("KaderonCD", Shifted(kTitle, 2), m_Fonts.Title(), kNight,
               kDtSingleLine | kDtNoPrefix);
  painter.Text("KaderonCD", kTitle, m_Fonts.Title(), kWhite, kDtSingleLine | kDtNoPrefix);
  painter.Text("nummer 12  -  de demo-disc", kSubtitle, m_Fonts.Subtitle(), kOrange,
               kDtSingleLine | kDtNoPrefix);
  // The closing rule lies inside the title bar, over its bottom two rows.
  painter.Fill({0, kTitleBar.bottom - kRuleHeight, kScreenWidth, kTitleBar.bottom}, kOrange);
}

void tDemoScreen::DrawButtonRow(tSurface& surface) const {
  constexpr int32_t kEdge = 2;
  constexpr tRect kBrowse = {432, 173, 504, 195};
  tDemoPainter painter(surface);
  painter.Fill(kButtonRow, kNavy);
  // The blue edge covers the button row's bottom kEdge rows.
  painter.Fill({0, kButtonRow.bottom - kEdge, kScreenWidth, kButtonRow.bottom}, kBlue);
  painter.Text("Bladeren:", kBrowse, m_Fonts.Label(), kSteel,
               kDtSingleLine | kDtVCenter | kDtNoPrefix);
}

void tDemoScreen::DrawPagePlaces(tSurface& surface) const {
  constexpr int32_t kRecess = 2;
  constexpr tRect kHint = {107, 448, 427, 484};
  constexpr tRect kInfoLabel = {115, 486, 420, 500};
  constexpr tRect kIssue = {0, 470, 107, 590};
  tDemoPainter painter(surface);

  // The page picture's place, recessed; a page without a picture shows the magazine's name.
  tRect page = kPagePictureArea;
  // The bevel is drawn in the two pixels around the page area with its dark colour at the top and
  // left, so the place looks recessed.
  painter.Bevel(
      {page.left - kRecess, page.top - kRecess, page.right + kRecess, page.bottom + kRecess},
      kNight, kBlue, kRecess);
  painter.Fill(page, kNavy);
  painter.CentredText("KaderonCD", page, m_Fonts.Heading(), kBlue);

  painter.Text("Klik op een titel in de lijst. Met Start en Installeer begin je wat je kiest.",
               kHint, m_Fonts.Small(), kMist, kDtWordBreak | kDtNoPrefix);
  painter.Text("Informatie", kInfoLabel, m_Fonts.Label(), kOrange, kDtSingleLine | kDtNoPrefix);
  // The info text is white: its place is black, edged in orange just outside.
  const tRect& info = kInfoTextArea;
  // A 2-thick frame on a rectangle 2 larger on every side lies wholly outside the info area, so
  // the black fill after it leaves the frame intact.
  painter.Frame({info.left - 2, info.top - 2, info.right + 2, info.bottom + 2}, kOrange, 2);
  painter.Fill(info, kBlack);

  // The list's names are dark: its place is light, edged just outside, above the lights row.
  const tRect& list = kListArea;
  // The edge strips lie outside the list: the top and sides are 2 pixels thick and the bottom only
  // 1. The sides run down to one row past the bottom to meet it, and the cream fill after them
  // leaves all four in place.
  painter.Fill({list.left - 2, list.top - 2, list.right + 2, list.top}, kSteel);
  painter.Fill({list.left - 2, list.top, list.left, list.bottom + 1}, kSteel);
  painter.Fill({list.right, list.top, list.right + 2, list.bottom + 1}, kSteel);
  painter.Fill({list.left, list.bottom, list.right, list.bottom + 1}, kSteel);
  painter.Fill(list, kCream);

  painter.CentredText("12", kIssue, m_Fonts.Huge(), kNavy);
}

void tDemoScreen::DrawRightColumn(tSurface& surface) const {
  constexpr tRect kChosenLabel = {650, 250, 799, 266};
  constexpr tRect kPublisher = {650, 554, 799, 570};
  tDemoPainter painter(surface);
  painter.CentredText("Gekozen", kChosenLabel, m_Fonts.Label(), kOrange);
  const tRect& item = kItemPictureArea;
  // A one-pixel frame just outside the item area, which the navy fill then leaves untouched.
  painter.Frame({item.left - 1, item.top - 1, item.right + 1, item.bottom + 1}, kSteel);
  painter.Fill(item, kNavy);
  // Placeholder text shown in the item place.
  painter.CentredText("Kies een titel", item, m_Fonts.Small(), kSteel);
  painter.CentredText("Orvel Productions", kPublisher, m_Fonts.Label(), kSteel);
}

tSurface tDemoScreen::ButtonStrip(const std::string& label, tPoint size,
                                  bool crossedWhenPressed) const {
  constexpr int32_t kCrossInset = 6;
  constexpr double kCrossWidth = 2;
  // The lambda captures by reference; Stack calls it once for each state, and the frame number
  // picks that state's look.
  return Stack(size, kButtonFrames, [&](tSurface& surface, int32_t frame) {
    tDemoPainter painter(surface);
    const tFaceLook& look = kButtonLooks[frame];
    DrawFace(painter, surface.Bounds(), look);
    // The label's box moves with the look's shift, so the pressed label sits one pixel down and
    // right.
    painter.CentredText(label, Shifted(surface.Bounds(), look.m_Shift), m_Fonts.Button(),
                        look.m_Ink);
    // Of the four looks, only the pressed one has a non-zero shift, so the cross appears in frame
    // 2 alone.
    if (crossedWhenPressed && look.m_Shift != 0) {
      // The switch latched down means: no sound.
      painter.Line({kCrossInset + 1.0, size.y - kCrossInset + 1.0},
                   {size.x - kCrossInset + 1.0, kCrossInset + 1.0}, kCrossWidth, kRed);
    }
  });
}

tSurface tDemoScreen::ArrowStrip(bool up) const {
  constexpr double kHalfWidth = 10;
  constexpr double kHalfHeight = 6;
  return Stack(kArrowSize, kButtonFrames, [&](tSurface& surface, int32_t frame) {
    tDemoPainter painter(surface);
    const tFaceLook& look = kButtonLooks[frame];
    DrawFace(painter, surface.Bounds(), look);
    double cx = kArrowSize.x / 2.0 + look.m_Shift;
    double cy = kArrowSize.y / 2.0 + look.m_Shift;
    // For an up arrow the tip lies 6 above the centre and the 20-wide base 6 below; the pressed
    // shift moves the whole triangle.
    double tip = up ? -kHalfHeight : kHalfHeight;
    painter.Polygon({{cx, cy + tip}, {cx + kHalfWidth, cy - tip}, {cx - kHalfWidth, cy - tip}},
                    look.m_Ink);
  });
}

tSurface tDemoScreen::OrvelStrip() const {
  return Stack(kOrvelSize, kButtonFrames, [&](tSurface& surface, int32_t frame) {
    tDemoPainter painter(surface);
    const tFaceLook& look = kOrvelLooks[frame];
    DrawFace(painter, surface.Bounds(), look);
    // The Brand font is the only one made italic.
    painter.CentredText("Orvel", Shifted(surface.Bounds(), look.m_Shift), m_Fonts.Brand(),
                        look.m_Ink);
  });
}

tSurface tDemoScreen::LogoStrip() const {
  // The last frame shows the printed side, where the logo rests between its runs; the first
  // the silver side, half a turn away.
  return Stack(kLogoFrameSize, kLogoFrames, [](tSurface& surface, int32_t frame) {
    // Frame 0 gets turn 0.5 and the last frame gets 0: with 9 frames, frame 4 gets 0.5 x 4 / 8 =
    // 0.25. kLogoFrames must be at least 2, or the division is by zero.
    double turn = 0.5 * (kLogoFrames - 1 - frame) / (kLogoFrames - 1);
    // tDemoLogo draws over what the surface holds, so the ground must be filled first.
    surface.Fill(surface.Bounds(), kLogoGround);
    tDemoLogo::Draw(surface, surface.Bounds(), turn);
  });
}

tSurface tDemoScreen::LightsStrip(tPoint size, uint32_t seed) const {
  constexpr int32_t kCell = 6;
  constexpr int32_t kLight = 4;
  constexpr uint32_t kOneIn = 3;  // a light is on in one frame out of this many
  // One generator serves all frames, so each frame goes on with the sequence, and the same seed
  // always gives the same pattern.
  tDemoRandom random(seed);
  return Stack(size, kAnimationFrames, [&](tSurface& surface, int32_t) {
    tDemoPainter painter(surface);
    painter.Fill(surface.Bounds(), kNight);
    // Lights are kLight pixels square, centred vertically in the strip.
    int32_t top = (size.y - kLight) / 2;
    // A strip 40 wide holds lights at x 1, 7, 13, 19, 25 and 31; the next, at 37, would end past
    // 40.
    for (int32_t x = 1; x + kLight <= size.x; x += kCell) {
      // Each light in each frame makes its own draw, so it is on with a chance of one in three.
      bool on = random.Below(kOneIn) == 0;
      painter.Fill({x, top, x + kLight, top + kLight}, on ? kGreen : kDimGreen);
    }
  });
}

tSurface tDemoScreen::SpinnerStrip() const {
  // A square turning a sixteenth of a turn a frame: after four frames it looks as it did at
  // first, a quarter turn on, so the frames run round without a jump.
  constexpr double kCornerRadius = 19;
  constexpr double kDotRadius = 4;
  constexpr double kStep = 1.0 / 16;
  return Stack(kAnim03Size, kAnimationFrames, [&](tSurface& surface, int32_t frame) {
    tDemoPainter painter(surface);
    painter.Fill(surface.Bounds(), kNight);
    tDemoPoint centre = {kAnim03Size.x / 2.0, kAnim03Size.y / 2.0};
    std::vector<tDemoPoint> corners;
    for (int32_t corner = 0; corner < 4; ++corner) {
      // Corners lie a quarter turn apart: in frame 4, corner 0 reaches turn 0.25, where frame 0's
      // corner 1 stood.
      double turn = frame * kStep + corner * 0.25;
      corners.push_back(
          {centre.x + kCornerRadius * DemoCosine(turn), centre.y + kCornerRadius * DemoSine(turn)});
    }
    // Corners go in angle order, so the polygon's edges never cross.
    painter.Polygon(corners, kOrange);
    painter.Ellipse(centre, kDotRadius, kDotRadius, kWhite);
  });
}

tSurface tDemoScreen::RippleStrip() const {
  // Rings spreading from the centre; after four frames each ring stands where the next one
  // stood, so the frames run round without a jump. A ring's colour follows its size.
  constexpr int32_t kRings = 5;
  constexpr double kSpacing = 8;
  constexpr double kRingWidth = 2;
  constexpr tColorRef kRingColors[] = {kCyan, kSky, kSteel, kDusk, kSlate};
  constexpr int32_t kColors = sizeof kRingColors / sizeof kRingColors[0];
  return Stack(kAnim04Size, kAnimationFrames, [&](tSurface& surface, int32_t frame) {
    tDemoPainter painter(surface);
    painter.Fill(surface.Bounds(), kNight);
    tDemoPoint centre = {kAnim04Size.x / 2.0, kAnim04Size.y / 2.0};
    for (int32_t ring = kRings - 1; ring >= 0; --ring) {
      // The radius grows by frame / kAnimationFrames of a spacing. With 4 frames, frame 2 puts
      // ring 1 at 8 x 1.5 = 12, and ring 0 in frame 0 has radius 0, which Ellipse draws as
      // nothing.
      double radius = kSpacing * (ring + static_cast<double>(frame) / kAnimationFrames);
      // The colour index is the number of whole spacings in the radius, capped at the last colour:
      // radius 12 gives index 1, the second colour.
      int32_t color = std::min(static_cast<int32_t>(radius / kSpacing), kColors - 1);
      painter.Ellipse(centre, radius, radius, kRingColors[color]);
      // The inner disc in the ground colour leaves a ring 2 wide. Rings are drawn outermost first,
      // so each smaller one lands in the hollow of the last. A ring with radius 2 or less has no
      // inner disc and shows solid.
      painter.Ellipse(centre, radius - kRingWidth, radius - kRingWidth, kNight);
    }
  });
}
