#include "dialogs/tPasswordDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/headless/tHeadlessPlatform.h"
#include "platform/tCodePage.h"
#include "render/tFont.h"
#include "render/tLogFont.h"
#include "render/tSurface.h"
#include "render/tTextDraw.h"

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
  };

  explicit tAsker(tPlatform& platform) : m_Platform(platform) {}

  void OnKeyDown(uint32_t) override {
    tPasswordDialog dialog;
    dialog.m_Answer = "stale";
    dialog.m_Question = kQuestion;
    int result = dialog.DoModal(m_Platform, m_pWindow->WindowRect());
    m_Asked.push_back({result, dialog.m_Answer});
  }
  void OnClose() override { m_pWindow->Destroy(); }
  void OnPaint() override {}
  void OnLButtonDown(tPoint) override {}
  void OnLButtonUp(tPoint) override {}
  void OnMouseMove(tPoint) override {}
  void OnMouseWheel(int32_t, tPoint) override {}
  void OnTimer(uint32_t) override {}
  void OnVideoNotify(uint32_t) override {}

  tWindow* m_pWindow = nullptr;
  std::vector<tAsked> m_Asked;

 private:
  tPlatform& m_Platform;
};

// A headless machine whose script's keys ask the question over a menu window at rect.
class PasswordDialogTest : public testing::Test {
 protected:
  void Run(const std::string& script, const tRect& rect = kCentredMenu) {
    tHeadlessPlatform::tOptions options;
    options.m_Script = ParseScript(script);
    m_pPlatform = std::make_unique<tHeadlessPlatform>(options);
    m_pAsker = std::make_unique<tAsker>(*m_pPlatform);
    std::unique_ptr<tWindow> window = m_pPlatform->CreateMainWindow("KaderonCD", rect, *m_pAsker);
    m_pAsker->m_pWindow = window.get();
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
