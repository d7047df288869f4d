#include "dialogs/tPasswordDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/VirtualKeys.h"
#include "platform/headless/tHeadlessPlatform.h"
#include "platform/tCodePage.h"
#include "render/tFont.h"
#include "render/tLogFont.h"
#include "render/tSurface.h"
#include "render/tTextDraw.h"
#include "tests/RgbImage.h"
#include "tests/TestSupport.h"

namespace {

constexpr tRect kCentredMenu{112, 84, 912, 684};
constexpr char kQuestion[] = "Beantwoord eerst deze vraag:\r\nKip & ei: wie was er eerst?";

tScript ParseScript(const std::string& text) {
  tScript::tParsed parsed = tScript::Parse(text);
  if (std::holds_alternative<std::string>(parsed)) {
    ADD_FAILURE() << std::get<std::string>(parsed);
    return {};
  }
  return std::get<tScript>(parsed);
}

// The menu's part in the question: every key asks it, with a stale answer left in the dialog
// to show that only the dialog decides what is left there.
class tAsker : public tWindowHandler {
 public:
  struct tAsked {
    int m_Result = 0;
    std::string m_Answer;
    // The timer's ticks that came while the question was open.
    int m_Ticks = 0;
  };

  explicit tAsker(tPlatform& platform) : m_Platform(platform) {}

  void OnKeyDown(uint32_t) override {
    tPasswordDialog dialog;
    dialog.m_Answer = "stale";
    dialog.m_Question = kQuestion;
    int ticks = m_Ticks;
    int result = dialog.DoModal(m_Platform, m_pWindow->WindowRect());
    m_Asked.push_back({result, dialog.m_Answer, m_Ticks - ticks});
  }
  void OnClose() override { m_pWindow->Destroy(); }
  void OnPaint() override {}
  void OnLButtonDown(tPoint) override { ++m_Pointer; }
  void OnLButtonUp(tPoint) override { ++m_Pointer; }
  void OnMouseMove(tPoint) override { ++m_Pointer; }
  void OnMouseWheel(int32_t, tPoint) override { ++m_Pointer; }
  void OnTimer(uint32_t) override { ++m_Ticks; }
  void OnVideoNotify(uint32_t) override {}

  tWindow* m_pWindow = nullptr;
  std::vector<tAsked> m_Asked;
  int m_Ticks = 0;
  // The pointer messages that reached the window.
  int m_Pointer = 0;

 private:
  tPlatform& m_Platform;
};

// A headless machine whose script's keys ask the question over a menu window at rect.
class PasswordDialogTest : public testing::Test {
 protected:
  static constexpr uint32_t kTimerId = 1;
  static constexpr uint32_t kTimerPeriodMs = 25;

  // The window has a timer of 25 ms running.
  void Run(const std::string& script, const tRect& rect = kCentredMenu) {
    tHeadlessPlatform::tOptions options;
    options.m_Script = ParseScript(script);
    m_pPlatform = std::make_unique<tHeadlessPlatform>(options);
    m_pAsker = std::make_unique<tAsker>(*m_pPlatform);
    std::unique_ptr<tWindow> window = m_pPlatform->CreateMainWindow("KaderonCD", rect, *m_pAsker);
    m_pAsker->m_pWindow = window.get();
    window->SetTimer(kTimerId, kTimerPeriodMs);
    m_pPlatform->RunMessageLoop(*window);
  }

  // The journal's dialog lines, from the event name on.
  std::vector<std::string> DialogLines() const {
    std::vector<std::string> lines;
    for (const std::string& line : m_pPlatform->JournalLines()) {
      size_t at = line.find(R"("event":"dialog")");
      if (at != std::string::npos) {
        lines.push_back(line.substr(at));
      }
    }
    return lines;
  }

  std::unique_ptr<tHeadlessPlatform> m_pPlatform;
  std::unique_ptr<tAsker> m_pAsker;
};

TEST_F(PasswordDialogTest, TheScriptsReplyDecidesWhatTheDialogLeaves) {
  struct tCase {
    const char* m_Reply;  // the script's line before the key, if any
    int m_Result;
    std::string m_Answer;
  };
  const tCase cases[] = {
      {"answer acht", tPasswordDialog::kResultOk, "acht"},
      // Blanks typed around the answer stay in it.
      {"answer   acht ", tPasswordDialog::kResultOk, "  acht "},
      {"answer", tPasswordDialog::kResultOk, ""},
      // The script's UTF-8 arrives in the system's own code page.
      {"answer \xC3\xA4"
       "cht \xE2\x82\xAC",
       tPasswordDialog::kResultOk,
       "\xE4"
       "cht \x80"},
      // Giving up drops whatever had been typed.
      {"giveup", tPasswordDialog::kResultCancel, ""},
      {nullptr, tPasswordDialog::kResultCancel, ""},
  };
  for (const tCase& row : cases) {
    SCOPED_TRACE(row.m_Reply != nullptr ? row.m_Reply : "no reply");
    Run(std::string(row.m_Reply != nullptr ? row.m_Reply : "") + "\nkey a\n");
    ASSERT_EQ(m_pAsker->m_Asked.size(), 1u);
    EXPECT_EQ(m_pAsker->m_Asked[0].m_Result, row.m_Result);
    EXPECT_EQ(m_pAsker->m_Asked[0].m_Answer, row.m_Answer);
    const auto& asked = m_pPlatform->PasswordQuestions();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].m_Question, kQuestion);
    EXPECT_EQ(asked[0].m_Confirmed, row.m_Result == tPasswordDialog::kResultOk);
    EXPECT_EQ(asked[0].m_Answer, row.m_Answer);
  }
}

TEST_F(PasswordDialogTest, RepliesAnswerTheQuestionsInTheirOrderAndEachGoesToTheJournal) {
  Run("answer een\ngiveup\nkey a\nkey a\nkey a\nanswer \"twee\"\\\nkey a\n");
  ASSERT_EQ(m_pAsker->m_Asked.size(), 4u);
  EXPECT_EQ(m_pAsker->m_Asked[0].m_Answer, "een");
  EXPECT_EQ(m_pAsker->m_Asked[1].m_Result, tPasswordDialog::kResultCancel);
  // The replies are used up: the third question finds none and is given up.
  EXPECT_EQ(m_pAsker->m_Asked[2].m_Result, tPasswordDialog::kResultCancel);
  EXPECT_EQ(m_pAsker->m_Asked[3].m_Answer, "\"twee\"\\");
  const std::string question =
      R"("question":"Beantwoord eerst deze vraag:\r\nKip & ei: wie was er eerst?")";
  const std::vector<std::string> expected = {
      R"("event":"dialog",)" + question + R"(,"answer":"een"})",
      R"("event":"dialog",)" + question + R"(,"answer":""})",
      R"("event":"dialog",)" + question + R"(,"answer":""})",
      R"("event":"dialog",)" + question + R"(,"answer":"\"twee\"\\"})",
  };
  EXPECT_EQ(DialogLines(), expected);
}

TEST_F(PasswordDialogTest, TheDialogStandsAtTheSamePlaceOfTheMainWindowWhereverThatStands) {
  struct tCase {
    tRect m_Menu;
    tRect m_Dialog;
  };
  const tCase cases[] = {
      {{0, 0, 800, 600}, {107, 168, 427, 350}},
      {kCentredMenu, {219, 252, 539, 434}},
      {{-50, 700, 750, 1300}, {57, 868, 377, 1050}},
  };
  for (const tCase& row : cases) {
    SCOPED_TRACE(testing::Message() << row.m_Menu.left << "," << row.m_Menu.top);
    EXPECT_EQ(tPasswordDialog::DialogRect(row.m_Menu), row.m_Dialog);
    Run("answer x\nkey a\n", row.m_Menu);
    ASSERT_EQ(m_pPlatform->PasswordQuestions().size(), 1u);
    EXPECT_EQ(m_pPlatform->PasswordQuestions()[0].m_ScreenRect, row.m_Dialog);
  }
}

// A click's point in the menu window's client coordinates, for a script.
std::string ClientPoint(tPoint inDialog) {
  return std::to_string(tPasswordDialog::kOffsetX + inDialog.x) + " " +
         std::to_string(tPasswordDialog::kOffsetY + inDialog.y);
}

tPoint Centre(const tRect& rect) {
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

TEST_F(PasswordDialogTest, AHeldQuestionTakesTheScriptsCommandsUntilItEnds) {
  const tPasswordDialog::tLayout layout = tPasswordDialog().Controls();
  const std::string ok = ClientPoint(Centre(layout.m_Ok));
  const std::string cancel = ClientPoint(Centre(layout.m_Cancel));
  constexpr int kOk = tPasswordDialog::kResultOk;
  constexpr int kCancel = tPasswordDialog::kResultCancel;
  struct tCase {
    const char* m_Name;
    std::string m_WhileOpen;  // the script's lines after the key that asks
    std::vector<tAsker::tAsked> m_Asked;
  };
  // The asker leaves "stale" in the field, and the typing goes on after it.
  const tCase cases[] = {
      {"typed and Enter", "type abc\nkey enter\n", {{kOk, "staleabc"}}},
      // The script's UTF-8 is typed in the system's own code page.
      {"typed in UTF-8", "type \xE2\x82\xAC \xC3\xA9\nkey enter\n", {{kOk, "stale\x80 \xE9"}}},
      {"Escape", "type abc\nkey escape\n", {{kCancel, ""}}},
      {"the script ends", "type abc\n", {{kCancel, ""}}},
      {"giveup", "type abc\ngiveup\n", {{kCancel, ""}}},
      {"the desktop's close", "type abc\nclose\n", {{kCancel, ""}}},
      // The answer ends the question; the key after it is the menu's again and asks anew.
      {"answer", "type abc\nanswer xyz\nkey a\n", {{kOk, "xyz"}, {kCancel, ""}}},
      {"a letter key is no character", "key a\nkey b\nkey enter\n", {{kOk, "stale"}}},
      {"click OK", "type a\nclick " + ok + "\n", {{kOk, "stalea"}}},
      {"click cancel", "type a\nclick " + cancel + "\n", {{kCancel, ""}}},
      {"pressed on OK, released elsewhere",
       "press " + ok + "\nrelease 5 5\nkey escape\n",
       {{kCancel, ""}}},
      {"pressed elsewhere, released on OK",
       "press 5 5\nrelease " + ok + "\nkey escape\n",
       {{kCancel, ""}}},
      {"Tab to cancel and Enter", "type a\nkey tab\nkey tab\nkey enter\n", {{kCancel, ""}}},
      // Ticks go by meanwhile, and the menu's window takes no pointer input.
      {"the menu waits",
       "tick 4\nmove 1 1\nwheel 120\nclick 5 5\nkey enter\n",
       {{kOk, "stale", 4}}},
  };
  for (const tCase& row : cases) {
    SCOPED_TRACE(row.m_Name);
    Run("hold\nkey a\n" + row.m_WhileOpen);
    ASSERT_EQ(m_pAsker->m_Asked.size(), row.m_Asked.size());
    for (size_t i = 0; i < row.m_Asked.size(); ++i) {
      EXPECT_EQ(m_pAsker->m_Asked[i].m_Result, row.m_Asked[i].m_Result) << i;
      EXPECT_EQ(m_pAsker->m_Asked[i].m_Answer, row.m_Asked[i].m_Answer) << i;
      EXPECT_EQ(m_pAsker->m_Asked[i].m_Ticks, row.m_Asked[i].m_Ticks) << i;
    }
    EXPECT_EQ(m_pAsker->m_Pointer, 0);
    // The journal tells it as it tells a question the script answered at once.
    ASSERT_EQ(DialogLines().size(), row.m_Asked.size());
    EXPECT_EQ(DialogLines()[0], R"("event":"dialog","question":)" +
                                    std::string(R"("Beantwoord eerst deze vraag:\r\nKip & ei: )") +
                                    R"(wie was er eerst?","answer":")" +
                                    tCodePage::ToUtf8(row.m_Asked[0].m_Answer) + R"("})");
  }
}

std::vector<uint32_t> PixelsOf(const tSurface& surface) {
  return std::vector<uint32_t>(surface.Pixels(),
                               surface.Pixels() + surface.Width() * surface.Height());
}

TEST_F(PasswordDialogTest, AScreenshotWhileTheQuestionIsHeldOpenShowsItOverTheMenu) {
  tTempDir dir;
  const tPasswordDialog::tLayout layout = tPasswordDialog().Controls();
  Run("hold\nkey a\ntype ab\nscreenshot " + dir / "typed.png" + "\nkey tab\npress " +
      ClientPoint(Centre(layout.m_Cancel)) + "\nscreenshot " + dir / "pressed.png" +
      "\nrelease 1 1\nkey escape\nscreenshot " + dir / "closed.png" + "\n");
  ASSERT_EQ(m_pPlatform->ScriptFailures(), std::vector<std::string>{});
  // The same dialog, brought to the same state by hand.
  tPasswordDialog expected;
  expected.m_Question = kQuestion;
  expected.m_Answer = "stale";
  expected.Open();
  expected.Char('a');
  expected.Char('b');
  tSurface drawn(tPasswordDialog::kWidth, tPasswordDialog::kHeight);
  const tRect where{tPasswordDialog::kOffsetX, tPasswordDialog::kOffsetY,
                    tPasswordDialog::kOffsetX + tPasswordDialog::kWidth,
                    tPasswordDialog::kOffsetY + tPasswordDialog::kHeight};
  for (const char* shot : {"typed.png", "pressed.png"}) {
    SCOPED_TRACE(shot);
    expected.Paint(drawn, std::nullopt);
    std::optional<tRgbImage> image = ReadPng(dir / shot);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->m_Width, 800);
    EXPECT_EQ(image->PixelsOf(where), PixelsOf(drawn));
    // Around it the menu's window shows what it drew: nothing.
    EXPECT_EQ(image->At(where.left - 1, where.top), 0u);
    EXPECT_EQ(image->At(where.right, where.bottom - 1), 0u);
    expected.KeyDown(kVkTab, false);
    expected.ButtonDown(Centre(layout.m_Cancel));
  }
  std::optional<tRgbImage> closed = ReadPng(dir / "closed.png");
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->PixelsOf(where), std::vector<uint32_t>(PixelsOf(drawn).size(), 0u));
}

// What the keys, the characters and the pointer do, as rows of input: 'k' a key, 't' typed
// characters, 'd' and 'u' the pointer going down and up on a control, 'c' the dialog closed from
// outside, 'r' a reply made for the user.
struct tInput {
  char m_What;
  uint32_t m_Key = 0;
  std::string m_Text;
  bool m_Shift = false;
};

tInput Key(uint32_t key, bool shift = false) {
  return {'k', key, "", shift};
}
tInput Type(const std::string& text) {
  return {'t', 0, text};
}
// The pointer on the OK button ("ok"), the cancel button ("cancel"), the field ("answer") or
// the picture ("picture").
tInput Down(const std::string& control) {
  return {'d', 0, control};
}
tInput Up(const std::string& control) {
  return {'u', 0, control};
}
tInput CloseIt() {
  return {'c', 0, {}};
}
tInput ReplyWith(const std::string& text) {
  return {'r', 0, text};
}

tPoint PointOn(const tPasswordDialog& dialog, const std::string& control) {
  const tPasswordDialog::tLayout& layout = dialog.Controls();
  if (control == "ok") {
    return Centre(layout.m_Ok);
  }
  if (control == "cancel") {
    return Centre(layout.m_Cancel);
  }
  return Centre(control == "answer" ? layout.m_Answer : layout.m_Picture);
}

void Give(tPasswordDialog& dialog, const tInput& input) {
  switch (input.m_What) {
    case 'k':
      dialog.KeyDown(input.m_Key, input.m_Shift);
      break;
    case 't':
      for (char c : input.m_Text) {
        dialog.Char(c);
      }
      break;
    case 'd':
      dialog.ButtonDown(PointOn(dialog, input.m_Text));
      break;
    case 'u':
      dialog.ButtonUp(PointOn(dialog, input.m_Text));
      break;
    case 'c':
      dialog.Close();
      break;
    default:
      dialog.Reply(input.m_Text);
      break;
  }
}

TEST(PasswordDialogInput, KeysCharactersAndClicksEndTheDialogAsTheButtonsSay) {
  using tFocus = tPasswordDialog::tFocus;
  // How the dialog stands after the input: 'o' open, 'y' confirmed, 'n' given up.
  struct tCase {
    const char* m_Name;
    std::vector<tInput> m_Input;
    char m_End;
    std::string m_Typed;
    tFocus m_Focus;
  };
  const tCase cases[] = {
      {"typed then Enter", {Type("ab"), Type("c"), Key(kVkReturn)}, 'y', "abc", tFocus::kAnswer},
      {"blanks are typed", {Type(" x "), Key(kVkReturn)}, 'y', " x ", tFocus::kAnswer},
      {"Escape", {Type("abc"), Key(kVkEscape)}, 'n', "abc", tFocus::kAnswer},
      {"Backspace", {Type("abc"), Key(kVkBack), Key(kVkReturn)}, 'y', "ab", tFocus::kAnswer},
      {"Backspace on nothing",
       {Key(kVkBack), Type("\xE9"), Key(kVkReturn)},
       'y',
       "\xE9",
       tFocus::kAnswer},
      {"control characters are no text",
       {Type("a\tb\x7F\r\x08\x1B"), Key(kVkReturn)},
       'y',
       "ab",
       tFocus::kAnswer},
      {"other keys do nothing",
       {Type("ab"), Key(kVkA), Key(kVkLeft), Key(kVkDelete), Key(kVkHome)},
       'o',
       "ab",
       tFocus::kAnswer},
      // The tab order is the template's: OK, cancel, the field.
      {"Tab to OK", {Key(kVkTab), Type("x")}, 'o', "", tFocus::kOk},
      {"Tab round", {Key(kVkTab), Key(kVkTab), Key(kVkTab), Type("x")}, 'o', "x", tFocus::kAnswer},
      {"Shift+Tab to cancel", {Key(kVkTab, true)}, 'o', "", tFocus::kCancel},
      {"Shift+Tab round", {Key(kVkTab, true), Key(kVkTab, true)}, 'o', "", tFocus::kOk},
      // A focused button is the one Enter and the space bar press.
      {"Enter on cancel",
       {Type("a"), Key(kVkTab, true), Key(kVkReturn)},
       'n',
       "a",
       tFocus::kCancel},
      {"Enter on OK", {Type("a"), Key(kVkTab), Key(kVkReturn)}, 'y', "a", tFocus::kOk},
      {"space on OK", {Type("a"), Key(kVkTab), Key(kVkSpace)}, 'y', "a", tFocus::kOk},
      {"space on cancel", {Key(kVkTab), Key(kVkTab), Key(kVkSpace)}, 'n', "", tFocus::kCancel},
      {"Backspace on a button", {Type("a"), Key(kVkTab), Key(kVkBack)}, 'o', "a", tFocus::kOk},
      {"the space key in the field", {Key(kVkSpace)}, 'o', "", tFocus::kAnswer},
      {"click OK", {Type("a"), Down("ok"), Up("ok")}, 'y', "a", tFocus::kOk},
      {"click cancel", {Down("cancel"), Up("cancel")}, 'n', "", tFocus::kCancel},
      {"released elsewhere", {Down("ok"), Up("picture")}, 'o', "", tFocus::kOk},
      {"not pressed there", {Down("picture"), Up("ok")}, 'o', "", tFocus::kAnswer},
      {"pressed on one button, released on the other",
       {Down("ok"), Up("cancel")},
       'o',
       "",
       tFocus::kOk},
      {"click into the field",
       {Key(kVkTab), Down("answer"), Up("answer"), Type("z")},
       'o',
       "z",
       tFocus::kAnswer},
      {"closed from outside", {Type("a"), CloseIt()}, 'n', "a", tFocus::kAnswer},
      {"a reply takes the field's place",
       {Type("abc"), ReplyWith("x y")},
       'y',
       "x y",
       tFocus::kAnswer},
      {"a reply to a given-up dialog", {Key(kVkEscape), ReplyWith("x")}, 'n', "", tFocus::kAnswer},
      // Once it has ended nothing changes it.
      {"input after the end",
       {Key(kVkReturn), Type("z"), Key(kVkTab), Down("cancel"), Up("cancel"), CloseIt()},
       'y',
       "",
       tFocus::kAnswer},
  };
  for (const tCase& row : cases) {
    SCOPED_TRACE(row.m_Name);
    tPasswordDialog dialog;
    dialog.m_Question = "Q";
    dialog.Open();
    for (const tInput& input : row.m_Input) {
      Give(dialog, input);
    }
    char end = !dialog.IsDone() ? 'o' : dialog.Confirmed() ? 'y' : 'n';
    EXPECT_EQ(end, row.m_End);
    EXPECT_EQ(dialog.Typed(), row.m_Typed);
    EXPECT_EQ(dialog.Focus(), row.m_Focus);
  }
}

TEST(PasswordDialogInput, OpeningPutsTheAnswerInTheFieldAndStartsAnew) {
  tPasswordDialog dialog;
  dialog.m_Answer = "ab";
  dialog.Open();
  EXPECT_EQ(dialog.Typed(), "ab");
  dialog.KeyDown(kVkTab, false);
  dialog.ButtonDown(PointOn(dialog, "ok"));
  dialog.KeyDown(kVkEscape, false);
  ASSERT_TRUE(dialog.IsDone());
  dialog.Open();
  EXPECT_FALSE(dialog.IsDone());
  EXPECT_EQ(dialog.Focus(), tPasswordDialog::tFocus::kAnswer);
  // The button pressed before is no longer held: coming up on it clicks nothing.
  dialog.ButtonUp(PointOn(dialog, "ok"));
  EXPECT_FALSE(dialog.IsDone());
}

TEST(PasswordDialogLayout, DialogUnitsBecomePixelsByTheFontsBaseUnits) {
  // 6 by 14: half units round away from zero, as the dialog manager rounds them.
  tPasswordDialog::tLayout layout = tPasswordDialog::Layout(tDialogUnits(6, 14));
  EXPECT_EQ(layout.m_Ok, (tRect{254, 147, 311, 172}));
  EXPECT_EQ(layout.m_Cancel, (tRect{93, 147, 149, 172}));
  EXPECT_EQ(layout.m_Answer, (tRect{93, 119, 311, 140}));
  EXPECT_EQ(layout.m_Question, (tRect{93, 12, 311, 110}));
  // The picture keeps its own size of 71 by 110 pixels.
  EXPECT_EQ(layout.m_Picture, (tRect{11, 35, 82, 145}));
  // Units left of or above the origin round away from it as well.
  EXPECT_EQ(tDialogUnits(6, 14).ToPixels(tRect{-7, -3, 1, 3}), (tRect{-11, -5, 2, 5}));
}

TEST(PasswordDialogLayout, EveryControlOfTheArialDialogFitsTheDialog) {
  std::shared_ptr<tFont> font = tPasswordDialog::DialogFont();
  if (!font) {
    GTEST_SKIP() << "no Arial-compatible face";
  }
  tDialogUnits units = tDialogUnits::OfFont(font.get());
  EXPECT_EQ(units.BaseY(), font->Height());
  EXPECT_EQ(tDialogUnits::OfFont(nullptr).BaseX(), 6);
  EXPECT_EQ(tDialogUnits::OfFont(nullptr).BaseY(), 12);
  tPasswordDialog::tLayout layout = tPasswordDialog::Layout(units);
  const tRect dialog{0, 0, tPasswordDialog::kWidth, tPasswordDialog::kHeight};
  for (const tRect& control :
       {layout.m_Ok, layout.m_Cancel, layout.m_Answer, layout.m_Question, layout.m_Picture}) {
    EXPECT_EQ(Intersect(control, dialog), control)
        << control.left << "," << control.top << "," << control.right << "," << control.bottom;
  }
}

// The pixels of a rectangle that differ from a colour.
int CountNot(const tSurface& surface, const tRect& rect, tColorRef color) {
  int count = 0;
  for (int32_t y = rect.top; y < rect.bottom; ++y) {
    for (int32_t x = rect.left; x < rect.right; ++x) {
      count += surface.GetPixel(x, y) != color ? 1 : 0;
    }
  }
  return count;
}

TEST(PasswordDialogPaint, InTheMenusColoursWithAStarForEachTypedCharacter) {
  if (!tPasswordDialog::DialogFont()) {
    GTEST_SKIP() << "no Arial-compatible face";
  }
  constexpr tColorRef kBlack = MakeColorRef(0, 0, 0);
  constexpr tColorRef kWhite = MakeColorRef(255, 255, 255);
  const tDialogColors menuColors{kBlack, kWhite};
  auto painted = [&](const std::string& question, const std::string& answer,
                     const std::optional<tDialogColors>& colors) {
    tPasswordDialog dialog;
    dialog.m_Question = question;
    dialog.m_Answer = answer;
    dialog.Open();
    tSurface surface(tPasswordDialog::kWidth, tPasswordDialog::kHeight);
    dialog.Paint(surface, colors);
    return std::make_pair(surface, dialog.Controls());
  };
  auto [surface, layout] = painted("Wie?", "abc", menuColors);
  EXPECT_EQ(surface.GetPixel(0, 0), kWhite) << "the border";
  EXPECT_EQ(surface.GetPixel(2, 2), kBlack) << "the background";
  EXPECT_GT(CountNot(surface, layout.m_Question, kBlack), 0) << "the question";
  EXPECT_NE(CountNot(surface, layout.m_Picture, kBlack), 0) << "the picture";
  // The field shows the answer's length, never its letters.
  EXPECT_EQ(CountNot(painted("Wie?", "xyz", menuColors).first, layout.m_Answer, kBlack),
            CountNot(surface, layout.m_Answer, kBlack));
  EXPECT_GT(CountNot(painted("Wie?", "abcd", menuColors).first, layout.m_Answer, kBlack),
            CountNot(surface, layout.m_Answer, kBlack));
  // An ampersand is drawn, not taken as a marker.
  EXPECT_GT(CountNot(painted("A&&B", "", menuColors).first, layout.m_Question, kBlack),
            CountNot(painted("A&B", "", menuColors).first, layout.m_Question, kBlack));
  // Before start-up sets colours the dialog wears the desktop's: black on grey.
  tSurface desktop = painted("Wie?", "abc", std::nullopt).first;
  EXPECT_EQ(desktop.GetPixel(0, 0), kBlack) << "the border";
  EXPECT_EQ(desktop.GetPixel(2, 2), MakeColorRef(192, 192, 192)) << "the background";
}

TEST(PasswordDialogConstruction, StartsWithEmptyTexts) {
  tPasswordDialog dialog;
  EXPECT_EQ(dialog.m_Answer, "");
  EXPECT_EQ(dialog.m_Question, "");
}

TEST(CodePageFromUtf8, MapsWhatTheCodePageHoldsAndKeepsStrayBytes) {
  struct tCase {
    std::string_view m_Utf8;
    std::string_view m_Ansi;
  };
  const tCase cases[] = {
      {"plain ASCII", "plain ASCII"},
      {"\xC3\xA9\xC3\xBF\xC2\xA0", "\xE9\xFF\xA0"},
      // The characters of the bytes 0x80 to 0x9F.
      {"\xE2\x82\xAC\xC5\xA0\xE2\x80\x9C\xC5\xB8", "\x80\x8A\x93\x9F"},
      // A character the code page lacks, and one beyond the basic plane.
      {"a\xE2\x86\x92"
       "b\xF0\x9F\x98\x80",
       "a?b?"},
      // Bytes that are no UTF-8 are taken as already in the code page: a stray continuation
      // byte, a lone lead byte at the end, an overlong form, a surrogate.
      {"\xE9t\xE9", "\xE9t\xE9"},
      {"a\xC3", "a\xC3"},
      {"\xC0\xAF", "\xC0\xAF"},
      {"\xED\xA0\x80", "\xED\xA0\x80"},
  };
  for (const tCase& row : cases) {
    EXPECT_EQ(tCodePage::FromUtf8(row.m_Utf8), row.m_Ansi) << row.m_Utf8;
  }
  for (int byte = 0; byte < 256; ++byte) {
    std::string ansi(1, static_cast<char>(byte));
    EXPECT_EQ(tCodePage::FromUtf8(tCodePage::ToUtf8(ansi)), ansi) << byte;
  }
}

// Where the ink of a drawn surface begins and ends in each band of rows.
struct tInk {
  int32_t m_Left = -1;
  int32_t m_Right = -1;
};

tInk InkOf(const tSurface& surface, int32_t top, int32_t bottom) {
  tInk ink;
  for (int32_t y = top; y < bottom; ++y) {
    for (int32_t x = 0; x < surface.Width(); ++x) {
      if (surface.GetPixel(x, y) != 0) {
        ink.m_Left = ink.m_Left < 0 ? x : std::min(ink.m_Left, x);
        ink.m_Right = std::max(ink.m_Right, x + 1);
      }
    }
  }
  return ink;
}

TEST(TextDrawCentre, EachLineStandsInTheMiddleWithoutTheBlanksThatEndIt) {
  std::shared_ptr<tFont> font = tFont::Create(MenuFontRequest(-11, kFwNormal, "Arial"));
  if (!font) {
    GTEST_SKIP() << "no Arial-compatible face";
  }
  constexpr tColorRef kWhite = MakeColorRef(255, 255, 255);
  constexpr int32_t kWidth = 120;
  constexpr int32_t kLeft = 30;
  struct tCase {
    std::string_view m_Text;
    uint32_t m_Format;
    size_t m_LineCount;
  };
  const tCase cases[] = {
      {"Wie?", kDtCenter, 1},
      // Broken after blanks, which must not push the line to the left.
      {"Hoeveel poten heeft een spin?", kDtCenter | kDtWordBreak, 2},
      {"Eerst:\r\nKip & ei?", kDtCenter | kDtWordBreak | kDtNoPrefix, 2},
      {"Wie?", kDtCenter | kDtSingleLine, 1},
  };
  for (const tCase& row : cases) {
    SCOPED_TRACE(row.m_Text);
    tSurface surface(kLeft * 2 + kWidth, font->Height() * 3);
    DrawText(surface, *font, row.m_Text, {kLeft, 0, kLeft + kWidth, surface.Height()}, row.m_Format,
             kWhite);
    std::vector<tTextDraw::tLine> lines = tTextDraw::Lines(*font, row.m_Text, kWidth, row.m_Format);
    ASSERT_EQ(lines.size(), row.m_LineCount);
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string_view text =
          row.m_Text.substr(lines[i].m_Start, lines[i].m_End - lines[i].m_Start);
      text = text.substr(0, text.find_last_not_of(' ') + 1);
      // The same line drawn alone at the left edge shows where its ink lies in its advance.
      tSurface alone(surface.Width(), font->Height());
      DrawText(alone, *font, text, {0, 0, surface.Width(), font->Height()},
               kDtSingleLine | kDtNoPrefix, kWhite);
      tInk own = InkOf(alone, 0, font->Height());
      int32_t start = kLeft + (kWidth - font->TextWidth(text)) / 2;
      const int32_t top = static_cast<int32_t>(i) * font->Height();
      tInk ink = InkOf(surface, top, top + font->Height());
      EXPECT_EQ(ink.m_Left, start + own.m_Left) << "line " << i;
      EXPECT_EQ(ink.m_Right, start + own.m_Right) << "line " << i;
    }
  }
}

}  // namespace
