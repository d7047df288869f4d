/*
 * Checks the three button behaviours (click, press and toggle) and their bitmap look. The table
 * tests give a fresh button one pointer event from a set state. A recording subclass replaces the
 * four drawing slots and a counting sound stands in for the click sound, so each row can check the
 * new state, the returned result, what was drawn and whether the sound played. The sequence tests
 * run whole gestures on one button. The fixture tests write a bitmap strip under a temporary disc
 * root, load it through the headless platform and compare every screen pixel against the frame the
 * state should show.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BitmapFixtures.h"
#include "TestSupport.h"
#include "platform/headless/tHeadlessPlatform.h"
#include "render/tBitmapClickButton.h"
#include "render/tBitmapPressButton.h"
#include "render/tBitmapToggleButton.h"
#include "render/tClickSound.h"
#include "render/tSurface.h"

namespace {

// Counts how often the button asked for its click sound, and from where.
class tCountingSound : public tClickSound {
 public:
  void PlayFrom(uint32_t position) override {
    ++m_Plays;
    m_LastPosition = position;
  }
  int m_Plays = 0;
  // Starts at all ones, so the check for position 0 after a play only passes if PlayFrom really
  // ran with 0.
  uint32_t m_LastPosition = 0xFFFFFFFF;
};

// A behaviour without a look that writes down which drawing slot ran, as the state it draws,
// and that every drawing went into the surface the tests hand in.
template <typename tBehaviour>
class tRecordingButton : public tBehaviour {
 public:
  void DrawNormal(tSurface& surface) override { Record(Normal, surface); }
  void DrawPressed(tSurface& surface) override { Record(Pressed, surface); }
  void DrawDisabled(tSurface& surface) override { Record(Disabled, surface); }
  void DrawHighlighted(tSurface& surface) override { Record(Highlighted, surface); }
  // The slot's state constant is pushed, so m_Drawn lists states in drawing order; the address
  // check fails any row whose drawing went to a different surface.
  void Record(int32_t state, tSurface& surface) {
    m_Drawn.push_back(state);
    EXPECT_EQ(&surface, &Surface());
  }
  // The surface every drawing of the table tests is handed.
  static tSurface& Surface() {
    // Kept as a function-local static, so every call and every button share one object, and the
    // address comparison in Record holds across calls.
    static tSurface surface(1, 1);
    return surface;
  }
  std::vector<int32_t> m_Drawn;
};

// Per the hit test below, left and top are inside and right and bottom are not: (10,20) hits,
// while (30,25) and (15,40) miss.
constexpr tRect kArea{10, 20, 30, 40};

enum class tWhere { Inside, Outside, TopLeftCorner, RightEdge, BottomEdge };

// Inside and TopLeftCorner fall in kArea; Outside, RightEdge and BottomEdge fall outside it, since
// right and bottom are exclusive.
tPoint PointAt(tWhere where) {
  switch (where) {
    case tWhere::Inside:
      return {15, 25};
    case tWhere::Outside:
      return {5, 5};
    case tWhere::TopLeftCorner:
      return {kArea.left, kArea.top};
    case tWhere::RightEdge:
      return {kArea.right, 25};
    case tWhere::BottomEdge:
      return {15, kArea.bottom};
  }
  // Reached only for a value outside the five enumerators.
  return {};
}

enum class tEvent { Press, Release, Move };

// One pointer event on a button in a known state.
struct tRow {
  int32_t m_Start;
  tEvent m_Event;
  tWhere m_Where;
  int32_t m_Expected;
  // The operation's result; operations without one count as false.
  bool m_Result;
  bool m_Drawn;
  bool m_Sound;
};

// The click button reports its result from OnRelease; press and toggle report it from OnPress (the
// next two overloads). Every other event returns false, so a row's m_Result is false both for "no
// result" and for a false result.
bool Apply(tClickButton& button, tEvent event, tPoint point, tSurface& surface) {
  switch (event) {
    case tEvent::Press:
      button.OnPress(point, surface);
      return false;
    case tEvent::Release:
      return button.OnRelease(point, surface);
    case tEvent::Move:
      button.OnMove(point, surface);
      return false;
  }
  return false;
}

bool Apply(tPressButton& button, tEvent event, tPoint point, tSurface& surface) {
  switch (event) {
    case tEvent::Press:
      return button.OnPress(point, surface);
    case tEvent::Release:
      button.OnRelease(point, surface);
      return false;
    case tEvent::Move:
      button.OnMove(point, surface);
      return false;
  }
  return false;
}

bool Apply(tToggleButton& button, tEvent event, tPoint point, tSurface& surface) {
  switch (event) {
    case tEvent::Press:
      return button.OnPress(point, surface);
    case tEvent::Release:
      button.OnRelease(point, surface);
      return false;
    case tEvent::Move:
      button.OnMove(point, surface);
      return false;
  }
  return false;
}

// Each row gets a new button whose start state is set without a surface, which draws nothing. So
// m_Drawn afterwards holds only what the event itself drew: exactly one frame of the expected
// state when m_Drawn is set, else nothing.
template <typename tBehaviour>
void RunRows(const std::vector<tRow>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const tRow& row = rows[i];
    SCOPED_TRACE("row " + std::to_string(i));
    tRecordingButton<tBehaviour> button;
    tCountingSound sound;
    button.SetArea(kArea);
    button.SetState(row.m_Start);
    button.m_pClickSound = &sound;

    // The recording button's shared surface is handed in, so Record's address check also runs for
    // every drawing made here.
    const bool result = Apply(button, row.m_Event, PointAt(row.m_Where), button.Surface());

    EXPECT_EQ(button.GetState(), row.m_Expected);
    EXPECT_EQ(result, row.m_Result);
    const std::vector<int32_t> drawn =
        row.m_Drawn ? std::vector<int32_t>{row.m_Expected} : std::vector<int32_t>{};
    EXPECT_EQ(button.m_Drawn, drawn);
    EXPECT_EQ(sound.m_Plays, row.m_Sound ? 1 : 0);
    if (row.m_Sound) {
      // Every played sound is expected to start from position 0.
      EXPECT_EQ(sound.m_LastPosition, 0u);
    }
  }
}

// Not one of the four states. A press inside still takes a click button to Pressed, while moves
// leave the number as it is and draw nothing.
constexpr int32_t kUnknownState = 7;

using enum tEvent;
using enum tWhere;

// A row whose state does not change draws nothing: Pressed, Press, Inside stays Pressed with no
// redraw but still plays the sound. Only a release inside from Pressed reports true; Normal,
// Release, Inside lights the button without a result.
TEST(ButtonClick, EachEventFromEachState) {
  RunRows<tClickButton>({
      // start, event, where, expected, result, drawn, sound
      {Normal, Press, Inside, Pressed, false, true, true},
      {Highlighted, Press, Inside, Pressed, false, true, true},
      {Pressed, Press, Inside, Pressed, false, false, true},
      {Disabled, Press, Inside, Disabled, false, false, false},
      {Highlighted, Press, Outside, Highlighted, false, false, false},
      {Normal, Press, TopLeftCorner, Pressed, false, true, true},
      {Normal, Press, RightEdge, Normal, false, false, false},
      {Normal, Press, BottomEdge, Normal, false, false, false},
      {kUnknownState, Press, Inside, Pressed, false, true, true},

      {Pressed, Release, Inside, Highlighted, true, true, false},
      {Pressed, Release, TopLeftCorner, Highlighted, true, true, false},
      {Highlighted, Release, Inside, Highlighted, false, false, false},
      {Normal, Release, Inside, Highlighted, false, true, false},
      {Pressed, Release, Outside, Pressed, false, false, false},
      {Pressed, Release, RightEdge, Pressed, false, false, false},
      {Disabled, Release, Inside, Disabled, false, false, false},

      {Normal, Move, Inside, Highlighted, false, true, false},
      {Normal, Move, TopLeftCorner, Highlighted, false, true, false},
      {Normal, Move, BottomEdge, Normal, false, false, false},
      {Highlighted, Move, Inside, Highlighted, false, false, false},
      {Highlighted, Move, Outside, Normal, false, true, false},
      {Highlighted, Move, RightEdge, Normal, false, true, false},
      {Pressed, Move, Inside, Pressed, false, false, false},
      {Pressed, Move, Outside, Normal, false, true, false},
      {Disabled, Move, Inside, Disabled, false, false, false},
      {Disabled, Move, Outside, Disabled, false, false, false},
      {kUnknownState, Move, Inside, kUnknownState, false, false, false},
      {kUnknownState, Move, Outside, kUnknownState, false, false, false},
  });
}

// Unlike the click button, the result comes from the press: true for any accepted press, even one
// that finds the button already Pressed. A release from Pressed only lights the button again.
TEST(ButtonPress, EachEventFromEachState) {
  RunRows<tPressButton>({
      {Normal, Press, Inside, Pressed, true, true, true},
      {Highlighted, Press, Inside, Pressed, true, true, true},
      {Pressed, Press, Inside, Pressed, true, false, true},
      {Disabled, Press, Inside, Disabled, false, false, false},
      {Highlighted, Press, Outside, Highlighted, false, false, false},
      {Highlighted, Press, TopLeftCorner, Pressed, true, true, true},
      {Highlighted, Press, RightEdge, Highlighted, false, false, false},
      {Highlighted, Press, BottomEdge, Highlighted, false, false, false},

      {Pressed, Release, Inside, Highlighted, false, true, false},
      {Normal, Release, Inside, Highlighted, false, true, false},
      {Highlighted, Release, Inside, Highlighted, false, false, false},
      {Pressed, Release, Outside, Pressed, false, false, false},
      {Pressed, Release, BottomEdge, Pressed, false, false, false},
      {Disabled, Release, Inside, Disabled, false, false, false},

      {Normal, Move, Inside, Highlighted, false, true, false},
      {Highlighted, Move, Outside, Normal, false, true, false},
      {Pressed, Move, Outside, Normal, false, true, false},
      {Pressed, Move, RightEdge, Normal, false, true, false},
      {Pressed, Move, Inside, Pressed, false, false, false},
      {Normal, Move, Outside, Normal, false, false, false},
      {Disabled, Move, Inside, Disabled, false, false, false},
  });
}

// A press inside steps the toggle Normal to Highlighted, Highlighted to Pressed, and Pressed to
// Highlighted, each time returning true and playing the sound. Release never changes the state,
// and neither inward nor outward moves leave Pressed.
TEST(ButtonToggle, EachEventFromEachState) {
  RunRows<tToggleButton>({
      {Highlighted, Press, Inside, Pressed, true, true, true},
      {Pressed, Press, Inside, Highlighted, true, true, true},
      {Normal, Press, Inside, Highlighted, true, true, true},
      {Normal, Press, TopLeftCorner, Highlighted, true, true, true},
      {Disabled, Press, Inside, Disabled, false, false, false},
      {Highlighted, Press, Outside, Highlighted, false, false, false},
      {Pressed, Press, RightEdge, Pressed, false, false, false},
      {Highlighted, Press, BottomEdge, Highlighted, false, false, false},

      {Highlighted, Release, Inside, Highlighted, false, false, false},
      {Pressed, Release, Inside, Pressed, false, false, false},
      {Normal, Release, Inside, Normal, false, false, false},
      {Pressed, Release, Outside, Pressed, false, false, false},

      {Normal, Move, Inside, Highlighted, false, true, false},
      {Normal, Move, Outside, Normal, false, false, false},
      {Highlighted, Move, Inside, Highlighted, false, false, false},
      {Highlighted, Move, Outside, Normal, false, true, false},
      {Highlighted, Move, RightEdge, Normal, false, true, false},
      {Pressed, Move, Outside, Pressed, false, false, false},
      {Pressed, Move, Inside, Pressed, false, false, false},
      {Disabled, Move, Inside, Disabled, false, false, false},
  });
}

// One step of a gesture and what the button shows and reports after it.
struct tStep {
  tEvent m_Event;
  tWhere m_Where;
  int32_t m_Expected;
  bool m_Result;
};

struct tSequence {
  const char* m_Name;
  int32_t m_Start;
  std::vector<tStep> m_Steps;
  int m_Sounds;
};

// One button and one sound live through every step of a sequence, so the state carries over
// between steps and the sound count is checked once, as a total, at the end.
template <typename tBehaviour>
void RunSequences(const std::vector<tSequence>& sequences) {
  for (const tSequence& sequence : sequences) {
    SCOPED_TRACE(sequence.m_Name);
    tRecordingButton<tBehaviour> button;
    tCountingSound sound;
    button.SetArea(kArea);
    button.SetState(sequence.m_Start);
    button.m_pClickSound = &sound;
    for (size_t i = 0; i < sequence.m_Steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      const tStep& step = sequence.m_Steps[i];
      EXPECT_EQ(Apply(button, step.m_Event, PointAt(step.m_Where), button.Surface()),
                step.m_Result);
      EXPECT_EQ(button.GetState(), step.m_Expected);
      // Whatever the state shows now is what was drawn last.
      if (!button.m_Drawn.empty()) {
        // Catches a state change that was not redrawn. Before the first drawing the vector is
        // empty and the check is skipped.
        EXPECT_EQ(button.m_Drawn.back(), button.GetState());
      }
    }
    EXPECT_EQ(sound.m_Plays, sequence.m_Sounds);
  }
}

// In "press, leave, come back, release" the return move only lights the button, because leaving
// dropped it to Normal. The release then finds Highlighted and reports no click.
TEST(ButtonClick, Gestures) {
  RunSequences<tClickButton>({
      {"press, leave, release outside",
       Normal,
       {{Press, Inside, Pressed, false},
        {Move, Outside, Normal, false},
        {Release, Outside, Normal, false}},
       1},
      {"press, leave, come back, release",
       Highlighted,
       {{Press, Inside, Pressed, false},
        {Move, Outside, Normal, false},
        {Move, Inside, Highlighted, false},
        {Release, Inside, Highlighted, false}},
       1},
      {"press and release without a move",
       Normal,
       {{Press, Inside, Pressed, false}, {Release, Inside, Highlighted, true}},
       1},
      {"release on a lit button never pressed",
       Normal,
       {{Move, Inside, Highlighted, false}, {Release, Inside, Highlighted, false}},
       0},
      {"two clicks in a row",
       Highlighted,
       {{Press, Inside, Pressed, false},
        {Release, Inside, Highlighted, true},
        {Press, Inside, Pressed, false},
        {Release, Inside, Highlighted, true},
        {Move, Outside, Normal, false}},
       2},
      {"greyed out ignores the whole gesture",
       Disabled,
       {{Move, Inside, Disabled, false},
        {Press, Inside, Disabled, false},
        {Release, Inside, Disabled, false}},
       0},
  });
}

TEST(ButtonPress, Gestures) {
  RunSequences<tPressButton>({
      {"press, leave, release outside",
       Highlighted,
       {{Press, Inside, Pressed, true},
        {Move, Outside, Normal, false},
        {Release, Outside, Normal, false}},
       1},
      {"press and release",
       Highlighted,
       {{Press, Inside, Pressed, true}, {Release, Inside, Highlighted, false}},
       1},
      {"greyed out",
       Disabled,
       {{Press, Inside, Disabled, false}, {Release, Inside, Disabled, false}},
       0},
  });
}

// Once latched, the switch ignores moves in and out; only the next press inside unlatches it to
// Highlighted, and after that a move outside drops it to Normal.
TEST(ButtonToggle, SoundSwitchLatches) {
  RunSequences<tToggleButton>({
      {"latch, wander, unlatch",
       Normal,
       {{Move, Inside, Highlighted, false},
        {Press, Inside, Pressed, true},
        {Release, Inside, Pressed, false},
        {Move, Outside, Pressed, false},
        {Move, Inside, Pressed, false},
        {Press, Inside, Highlighted, true},
        {Move, Outside, Normal, false}},
       2},
      {"a press while Normal lights, the next one latches",
       Normal,
       {{Press, Inside, Highlighted, true}, {Press, Inside, Pressed, true}},
       2},
      {"a press outside leaves a latched switch alone",
       Pressed,
       {{Press, Outside, Pressed, false}, {Move, Outside, Pressed, false}},
       0},
  });
}

// A plain tButton starts with the area (0,0,100,100), the state Normal and no click sound.
TEST(ButtonBase, StartsAsAnUnlitSilentHundredSquare) {
  tButton button;
  EXPECT_EQ(button.m_Area, (tRect{0, 0, 100, 100}));
  EXPECT_EQ(button.GetState(), Normal);
  EXPECT_EQ(button.m_pClickSound, nullptr);
}

// Setting the same value draws nothing, and neither does setting a new value without a surface. A
// change with a surface draws one frame of the new state, unless the value is none of the four
// states.
TEST(ButtonBase, SetStateDrawsOnlyAChangeAskedToBeDrawn) {
  struct tCase {
    int32_t m_Start;
    int32_t m_New;
    bool m_Redraw;
    std::vector<int32_t> m_Drawn;
  };
  const tCase cases[] = {
      {Normal, Normal, true, {}},
      {Pressed, Pressed, true, {}},
      {Disabled, Disabled, true, {}},
      {Normal, Disabled, false, {}},
      {Normal, Pressed, true, {Pressed}},
      {Pressed, Normal, true, {Normal}},
      {Normal, Disabled, true, {Disabled}},
      {Disabled, Highlighted, true, {Highlighted}},
      // A number that is none of the four states is kept but has no frame.
      {Normal, kUnknownState, true, {}},
      {Normal, -1, true, {}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.m_Start) + " -> " + std::to_string(c.m_New));
    // The click behaviour is only a carrier here; the draws come from the recording slots.
    tRecordingButton<tClickButton> button;
    button.SetState(c.m_Start);
    if (c.m_Redraw) {
      button.SetState(c.m_New, button.Surface());
    } else {
      button.SetState(c.m_New);
    }
    EXPECT_EQ(button.GetState(), c.m_New);
    EXPECT_EQ(button.m_Drawn, c.m_Drawn);
  }
}

TEST(ButtonBase, DrawCallsTheSlotOfTheState) {
  // The expected drawing for 0 to 3 is the state itself, so the four state constants take the
  // values 0 to 3. The values 4 and -1 select no slot.
  for (int32_t state : {0, 1, 2, 3, 4, -1}) {
    SCOPED_TRACE(state);
    tRecordingButton<tToggleButton> button;
    button.SetState(state);
    button.Draw(button.Surface());
    const std::vector<int32_t> expected =
        state >= 0 && state <= 3 ? std::vector<int32_t>{state} : std::vector<int32_t>{};
    EXPECT_EQ(button.m_Drawn, expected);
  }
}

// The test expects HitTest to keep left and top inclusive and right and bottom exclusive: in
// kArea, (29,39) hits and (30,40) misses. A zero-width, zero-height or inverted rectangle holds no
// point.
TEST(ButtonBase, HitTestTakesLeftAndTopEdgesOnly) {
  struct tCase {
    tRect m_Area;
    tPoint m_Point;
    bool m_Hit;
  };
  const tCase cases[] = {
      {kArea, {10, 20}, true},
      {kArea, {29, 39}, true},
      {kArea, {30, 25}, false},
      {kArea, {15, 40}, false},
      {kArea, {9, 25}, false},
      {kArea, {15, 19}, false},
      {kArea, {30, 40}, false},
      {{5, 5, 5, 5}, {5, 5}, false},
      {{5, 5, 5, 9}, {5, 6}, false},
      // A rectangle the wrong way round holds nothing either.
      {{30, 40, 10, 20}, {15, 25}, false},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.m_Point.x) + "," + std::to_string(c.m_Point.y));
    tButton button;
    button.SetArea(c.m_Area);
    EXPECT_EQ(button.HitTest(c.m_Point), c.m_Hit);
    // The point overload and the two-coordinate overload must agree on every case.
    EXPECT_EQ(button.HitTest(c.m_Point.x, c.m_Point.y), c.m_Hit);
  }
}

// With no click sound set, each press inside still moves its button from Highlighted to Pressed,
// and press and toggle still report true.
TEST(ButtonBase, NullClickSoundAcceptsThePressSilently) {
  tClickButton click;
  tPressButton press;
  tToggleButton toggle;
  for (tButton* button : {static_cast<tButton*>(&click), static_cast<tButton*>(&press),
                          static_cast<tButton*>(&toggle)}) {
    button->SetArea(kArea);
    button->SetState(Highlighted);
  }
  tSurface surface(1, 1);
  click.OnPress(15, 25, surface);
  EXPECT_TRUE(press.OnPress(15, 25, surface));
  EXPECT_TRUE(toggle.OnPress(15, 25, surface));
  EXPECT_EQ(click.GetState(), Pressed);
  EXPECT_EQ(press.GetState(), Pressed);
  EXPECT_EQ(toggle.GetState(), Pressed);
}

// ---- The look: a real strip drawn into a surface ----

// A strip of 5 by 98 pixels: four frames of 24 rows and 2 rows left over. Index 10 * frame + x,
// so every frame and every column has its own colour; the leftover rows use index 50.
constexpr int32_t kStripWidth = 5;
constexpr int32_t kStripHeight = 98;
constexpr int32_t kFrameHeight = 24;
constexpr uint8_t kLeftoverIndex = 50;

// The frame is y / 24, so rows 96 and 97 give frame 4 and take the leftover index. For example, x
// = 3, y = 50 gives frame 2 and index 23.
uint8_t StripIndex(int32_t x, int32_t y) {
  const int32_t frame = y / kFrameHeight;
  return frame < 4 ? static_cast<uint8_t>(10 * frame + x) : kLeftoverIndex;
}

constexpr tColorRef kBackground = MakeColorRef(1, 2, 3);
constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;

// Points the headless platform's disc at the temporary directory, so the strip paths the tests
// load resolve to files written there.
tHeadlessPlatform::tOptions OptionsFor(const tTempDir& disc) {
  tHeadlessPlatform::tOptions options;
  options.m_DiscRoot = disc.Path();
  return options;
}

class ButtonBitmap : public ::testing::Test {
 protected:
  // m_Disc is declared before m_Platform, so it is constructed first, and OptionsFor can read its
  // path in this initialiser list.
  ButtonBitmap() : m_Platform(OptionsFor(m_Disc)), m_Screen(kScreenWidth, kScreenHeight) {
    tBitmapFile strip;
    strip.m_Width = kStripWidth;
    strip.m_Height = kStripHeight;
    strip.m_Pixel = StripIndex;
    // Written as "_kd_data/but_exit.bmp", but the tests load it by backslash paths, one of them
    // upper-case, and expect those to find this file.
    WriteFile(m_Disc / "_kd_data/but_exit.bmp", strip.Bytes());
    // Opens, but ends inside the information header.
    tBitmapFile broken;
    // Keeps the whole file header and only 4 bytes past it.
    broken.m_CutAt = tBitmapFile::kFileHeaderSize + 4;
    WriteFile(m_Disc / "_kd_data/broken.bmp", broken.Bytes());
    ClearScreen();
  }

  void ClearScreen() { m_Screen.Fill(m_Screen.Bounds(), kBackground); }

  // Every pixel of the screen is the background but those of the rectangle, which show the
  // strip's frame.
  void ExpectOnlyFrameAt(int32_t frame, int32_t x, int32_t y) {
    const tRect frameRect{x, y, x + kStripWidth, y + kFrameHeight};
    int32_t wrong = 0;
    for (int32_t sy = 0; sy < m_Screen.Height(); ++sy) {
      for (int32_t sx = 0; sx < m_Screen.Width(); ++sx) {
        const tColorRef expected =
            frameRect.Contains(sx, sy)
                ? FixtureColor(StripIndex(sx - x, frame * kFrameHeight + sy - y))
                : kBackground;
        if (m_Screen.GetPixel(sx, sy) != expected && ++wrong <= 3) {
          ADD_FAILURE() << "pixel " << sx << "," << sy << " is " << std::hex
                        << m_Screen.GetPixel(sx, sy) << ", not " << expected;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }

  void ExpectUntouched() {
    for (int32_t sy = 0; sy < m_Screen.Height(); ++sy) {
      for (int32_t sx = 0; sx < m_Screen.Width(); ++sx) {
        if (m_Screen.GetPixel(sx, sy) != kBackground) {
          // FAIL returns from this function, so only the first drawn pixel is reported.
          FAIL() << "pixel " << sx << "," << sy << " was drawn";
        }
      }
    }
  }

  tTempDir m_Disc;
  tHeadlessPlatform m_Platform;
  tSurface m_Screen;
};

constexpr int32_t kExitX = 729;
constexpr int32_t kExitY = 168;

// 98 rows over four frames gives 24-row frames, and the two leftover rows are never shown. Loading
// alone sizes the area to one frame at the origin, and SetPosition moves both the area and the
// strip's drawing origin.
TEST_F(ButtonBitmap, StripOfNinetyEightRowsGivesTwentyFourRowFrames) {
  tBitmapClickButton button;
  button.LoadStrip(m_Platform, "_KD_DATA\\but_exit.bmp");
  EXPECT_EQ(button.m_Area, (tRect{0, 0, kStripWidth, kFrameHeight}));
  button.SetPosition(kExitX, kExitY);
  EXPECT_EQ(button.m_Area, (tRect{kExitX, kExitY, kExitX + kStripWidth, kExitY + kFrameHeight}));
  EXPECT_EQ(button.m_Strip.m_X, kExitX);
  EXPECT_EQ(button.m_Strip.m_Y, kExitY);
  EXPECT_TRUE(m_Platform.MessageBoxes().empty());

  // Up, pointed at, pressed, greyed out, from the top of the strip.
  const struct {
    int32_t m_State;
    int32_t m_Frame;
  } frames[] = {{Normal, 0}, {Highlighted, 1}, {Pressed, 2}, {Disabled, 3}};
  for (const auto& f : frames) {
    SCOPED_TRACE(f.m_State);
    ClearScreen();
    button.SetState(f.m_State);
    button.Draw(m_Screen);
    ExpectOnlyFrameAt(f.m_Frame, kExitX, kExitY);
    // No palette is left selected on the screen after a draw.
    EXPECT_EQ(m_Screen.SelectedPalette(), nullptr);
  }
}

// Three behaviours share one sound, and only the three presses play it. Pressing the click button
// at the frame's last pixel (104,73) still counts as inside, while the move to x + 5 is just past
// the right edge and drops it to frame 0.
TEST_F(ButtonBitmap, PointerEventsRedrawTheFrameAtOnce) {
  tBitmapClickButton click;
  tBitmapPressButton press;
  tBitmapToggleButton toggle;
  tCountingSound sound;
  const int32_t x = 100;
  const int32_t y = 50;
  auto setUp = [&](tBitmapButton& look) {
    look.LoadStrip(m_Platform, "_kd_data\\but_exit.bmp");
    look.SetPosition(x, y);
    look.m_pClickSound = &sound;
  };
  setUp(click);
  setUp(press);
  setUp(toggle);

  click.OnMove(x, y, m_Screen);
  ExpectOnlyFrameAt(1, x, y);
  click.OnPress(x + kStripWidth - 1, y + kFrameHeight - 1, m_Screen);
  ExpectOnlyFrameAt(2, x, y);
  EXPECT_TRUE(click.OnRelease(x, y, m_Screen));
  ExpectOnlyFrameAt(1, x, y);
  click.OnMove(x + kStripWidth, y, m_Screen);
  ExpectOnlyFrameAt(0, x, y);

  ClearScreen();
  EXPECT_TRUE(press.OnPress(x, y, m_Screen));
  ExpectOnlyFrameAt(2, x, y);
  press.OnRelease(x, y, m_Screen);
  ExpectOnlyFrameAt(1, x, y);

  ClearScreen();
  toggle.SetState(Highlighted);
  EXPECT_TRUE(toggle.OnPress(x, y, m_Screen));
  ExpectOnlyFrameAt(2, x, y);
  ClearScreen();
  // (0,0) is outside, but a latched toggle ignores the move, so the screen is not drawn at all.
  toggle.OnMove(0, 0, m_Screen);
  ExpectUntouched();
  EXPECT_EQ(toggle.GetState(), Pressed);

  EXPECT_EQ(sound.m_Plays, 3);
}

// Loading a missing file shows one message box and leaves a 16 by 4 grey ramp. Its area is
// half-open like the rest: (523,176) is its last pixel.
TEST_F(ButtonBitmap, MissingStripKeepsTheGreyRamp) {
  tBitmapPressButton button;
  button.LoadStrip(m_Platform, "_kd_data\\pijl_up.bmp");
  EXPECT_EQ(m_Platform.MessageBoxes().size(), 1u);
  EXPECT_EQ(button.m_Area, (tRect{0, 0, 16, 4}));
  button.SetPosition(508, 173);
  EXPECT_EQ(button.m_Area, (tRect{508, 173, 524, 177}));
  EXPECT_TRUE(button.HitTest(523, 176));
  EXPECT_FALSE(button.HitTest(524, 176));
  EXPECT_FALSE(button.HitTest(523, 177));

  // The pressed frame is the ramp's third band of 4 rows: 128, 144, 160, 176.
  EXPECT_TRUE(button.OnPress(510, 175, m_Screen));
  for (int32_t row = 0; row < 4; ++row) {
    // The rows of the band take 16 times 8 to 16 times 11: row 0 is 128, row 3 is 176.
    const uint8_t grey = static_cast<uint8_t>(16 * (8 + row));
    EXPECT_EQ(m_Screen.GetPixel(508, 173 + row), MakeColorRef(grey, grey, grey)) << row;
    EXPECT_EQ(m_Screen.GetPixel(523, 173 + row), MakeColorRef(grey, grey, grey)) << row;
  }
  // These four pixels lie just below, right of, left of and above the 16 by 4 rectangle, and must
  // keep the background.
  EXPECT_EQ(m_Screen.GetPixel(508, 177), kBackground);
  EXPECT_EQ(m_Screen.GetPixel(524, 173), kBackground);
  EXPECT_EQ(m_Screen.GetPixel(507, 173), kBackground);
  EXPECT_EQ(m_Screen.GetPixel(508, 172), kBackground);
}

// A failed second load leaves the earlier strip's 5 by 24 area in place.
TEST_F(ButtonBitmap, MissingStripLaterKeepsTheEarlierPicture) {
  tBitmapClickButton button;
  button.LoadStrip(m_Platform, "_kd_data\\but_exit.bmp");
  button.LoadStrip(m_Platform, "_kd_data\\no_such.bmp");
  EXPECT_EQ(button.m_Area, (tRect{0, 0, kStripWidth, kFrameHeight}));
}

// A strip that opens but cannot be read still shows a message box and leaves a zero-sized area.
// Even its own corner then misses the hit test, so the press changes nothing and plays no sound,
// and redraws with a surface draw nothing on the screen.
TEST_F(ButtonBitmap, UnreadableStripLeavesAnEmptyButton) {
  tBitmapClickButton button;
  tCountingSound sound;
  button.m_pClickSound = &sound;
  button.LoadStrip(m_Platform, "_kd_data\\broken.bmp");
  EXPECT_FALSE(m_Platform.MessageBoxes().empty());
  EXPECT_EQ(button.m_Area.Width(), 0);
  EXPECT_EQ(button.m_Area.Height(), 0);
  button.SetPosition(60, 70);
  EXPECT_EQ(button.m_Area, (tRect{60, 70, 60, 70}));
  EXPECT_FALSE(button.HitTest(60, 70));

  button.OnPress(60, 70, m_Screen);
  EXPECT_EQ(button.GetState(), Normal);
  EXPECT_EQ(sound.m_Plays, 0);
  for (int32_t state : {Pressed, Disabled, Highlighted, Normal}) {
    button.SetState(state, m_Screen);
  }
  ExpectUntouched();
}

// Every drawing of the pointer events lands in the surface passed to them. m_Screen is never
// handed in, so it must stay background throughout.
TEST_F(ButtonBitmap, DrawsOnlyIntoTheSurfaceHandedIn) {
  tBitmapToggleButton button;
  tCountingSound sound;
  button.m_pClickSound = &sound;
  button.LoadStrip(m_Platform, "_kd_data\\but_exit.bmp");
  button.SetPosition(650, 168);
  tSurface elsewhere(kScreenWidth, kScreenHeight);
  elsewhere.Fill(elsewhere.Bounds(), kBackground);
  button.OnMove(650, 168, elsewhere);
  EXPECT_EQ(button.GetState(), Highlighted);
  EXPECT_TRUE(button.OnPress(651, 169, elsewhere));
  EXPECT_EQ(button.GetState(), Pressed);
  EXPECT_EQ(sound.m_Plays, 1);
  // The pointed-at corner shows the pressed frame, so it is no longer the background.
  EXPECT_NE(elsewhere.GetPixel(650, 168), kBackground);

  // A state set without a surface changes unseen; the screen was never handed in.
  button.SetState(Normal);
  EXPECT_EQ(button.GetState(), Normal);
  ExpectUntouched();
}

TEST_F(ButtonBitmap, OneButtonPartSharedByBehaviourAndLook) {
  auto concrete = std::make_unique<tBitmapClickButton>();
  concrete->LoadStrip(m_Platform, "_kd_data\\but_exit.bmp");
  // At the origin the area is (0,0,5,24), so the press at (1,1) lands inside it.
  concrete->SetPosition(0, 0);
  concrete->OnPress(1, 1, m_Screen);
  // The state the behaviour set is the state the base draws through the look, and the button
  // goes away through its base.
  std::unique_ptr<tButton> button = std::move(concrete);
  EXPECT_EQ(button->GetState(), Pressed);
  ClearScreen();
  button->Draw(m_Screen);
  // Frame 2 is the pressed frame, drawn at the origin the button was moved to.
  ExpectOnlyFrameAt(2, 0, 0);
}

}  // namespace
