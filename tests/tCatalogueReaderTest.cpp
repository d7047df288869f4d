// What the catalogue reader makes of each line and byte: one row per rule, the catalogue and the
// findings it gives, as the menu and the disc check both hear them.

#include "catalogue/tCatalogueReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "catalogue/tPageBuilder.h"

namespace {

using namespace std::string_literals;

// KindName gives each finding kind the short word the expected rows use. A kind that none of the
// cases matches falls through to "?", so that row fails to match instead of printing nothing.
const char* KindName(tFinding kind) {
  switch (kind) {
    case tFinding::kEndOfFile:
      return "end-of-file";
    case tFinding::kEndOfFileBeforeText:
      return "end-of-file-before-text";
    case tFinding::kCutsLine:
      return "cuts-line";
    case tFinding::kLineFeedInLine:
      return "line-feed-in-line";
    case tFinding::kCarriageReturnInLine:
      return "carriage-return-in-line";
    case tFinding::kUnstorable:
      return "unstorable";
    case tFinding::kPageMark:
      return "page";
    case tFinding::kItemMark:
      return "item";
    case tFinding::kKey:
      return "key";
    case tFinding::kBlank:
      return "blank";
    case tFinding::kComment:
      return "comment";
    case tFinding::kNoKeyLine:
      return "no-key-line";
    case tFinding::kUnknownKey:
      return "unknown-key";
    case tFinding::kItemWithoutPage:
      return "item-without-page";
    case tFinding::kKeyBeforePage:
      return "key-before-page";
    case tFinding::kItemKeyBeforeItem:
      return "item-key-before-item";
    case tFinding::kKeyOfDroppedItem:
      return "key-of-dropped-item";
    case tFinding::kNoMenuMode:
      return "no-menu-mode";
  }
  return "?";
}

// "LINE KIND", then "COLUMN 0xBYTE" for bytes, the key and its value for key lines, the line for
// the others.
std::string Describe(const tCatalogueFinding& finding) {
  // Every description starts with the line number and the kind word, so a key on the second line
  // begins "2 key".
  std::string text = std::to_string(finding.m_Line) + " " + KindName(finding.m_Kind);
  if (finding.m_Column != 0) {
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", finding.m_Byte);
    return text + " " + std::to_string(finding.m_Column) + " " + byte;
  }
  // For a known key, the name the finding carries must equal KeyName of that key. That is why
  // "Page_ID" in the input shows as page_id. A mismatch fails the test but still prints the
  // finding's own name.
  if (finding.m_Key != tCatalogueKey::kNone) {
    EXPECT_EQ(KeyName(finding.m_Key), finding.m_Name);
    return text + " " + std::string(finding.m_Name) + "=" + std::string(finding.m_Value);
  }
  // An unknown key has no key value but still carries a name and a value, so it prints the same
  // way. An empty name gives "3 unknown-key =x".
  if (finding.m_Kind == tFinding::kUnknownKey) {
    return text + " " + std::string(finding.m_Name) + "=" + std::string(finding.m_Value);
  }
  // Blank lines have no name and show only the line and kind; other lines add the text they hold.
  return finding.m_Name.empty() ? text : text + " " + std::string(finding.m_Name);
}

// Each finding becomes its text in the order the reader reports it, and End appends "end", so
// every expected list closes with "end". Answering true to WantsBytes makes this listener hear the
// byte findings as well as the lines.
class tRecorder : public tCatalogueListener {
 public:
  void Found(const tCatalogueFinding& finding) override { m_Findings.push_back(Describe(finding)); }
  void End() override { m_Findings.push_back("end"); }
  bool WantsBytes() const override { return true; }

  std::vector<std::string> m_Findings;
};

// The argument is taken by value, and that copy is scrambled. The result is the bytes as the
// stored form holds them, which the reader is then told to descramble.
std::string Stored(std::string plain) {
  ScrambleBytes(plain);
  return plain;
}

// m_Rule names the row in SCOPED_TRACE output, and m_Descramble is passed straight to Read.
struct tCase {
  const char* m_Rule;
  std::string m_Bytes;
  bool m_Descramble;
  std::vector<std::string> m_Findings;
};

// In every row with byte findings, all of them come before the first line finding: the end-of-file
// row lists "2 end-of-file" ahead of "1 page". Nothing after an end-of-file byte is read, so
// page_id=b never appears. A zero byte drops the rest of its line. A bad menu mode is reported and
// its key still follows on the same line.
std::vector<tCase> Cases() {
  return {
      {"a page mark, blanks around it dropped", " ##\t\n", false, {"1 page ##", "end"}},
      {"an item mark on a page", "##\n#\n", false, {"1 page ##", "2 item #", "end"}},
      {"an item mark before the first page",
       "#\n##\n",
       false,
       {"1 item-without-page #", "2 page ##", "end"}},
      {"a key and its value without the blanks around them",
       "##\n  page_id \t= main page \n",
       false,
       {"1 page ##", "2 key page_id=main page", "end"}},
      {"keys in any letter case",
       "##\nPage_ID=x\n",
       false,
       {"1 page ##", "2 key page_id=x", "end"}},
      {"a value holds every = after the first",
       "##\npage_info=a=b\n",
       false,
       {"1 page ##", "2 key page_info=a=b", "end"}},
      {"CR LF and a last line without LF",
       "##\r\npage_id=a\r\npage_info=b",
       false,
       {"1 page ##", "2 key page_id=a", "3 key page_info=b", "end"}},
      {"a CR not before LF stays in the line",
       "##\npage_id=a\rb\r\r\n",
       false,
       {"1 page ##", "2 key page_id=a\rb\r", "end"}},
      {"a blank line", "##\n \t\n", false, {"1 page ##", "2 blank", "end"}},
      {"a comment", "##\n// page_id=x\n", false, {"1 page ##", "2 comment // page_id=x", "end"}},
      {"a line with no mark, key or comment",
       "##\n### more\n",
       false,
       {"1 page ##", "2 no-key-line ### more", "end"}},
      {"an unknown key, any length, in lower case",
       "##\nItem_Colour=red\n=x\n",
       false,
       {"1 page ##", "2 unknown-key item_colour=red", "3 unknown-key =x", "end"}},
      {"a page key before the first page",
       "page_id=x\n##\n",
       false,
       {"1 key-before-page page_id=x", "2 page ##", "end"}},
      {"an item key before the first page",
       "item_name=x\n",
       false,
       {"1 key-before-page item_name=x", "end"}},
      {"an item key on a page before its first item",
       "##\nitem_name=x\n#\nitem_name=y\n",
       false,
       {"1 page ##", "2 item-key-before-item item_name=x", "3 item #", "4 key item_name=y", "end"}},
      {"the keys of an item before the first page",
       "#\nitem_name=x\npage_id=y\n",
       false,
       {"1 item-without-page #", "2 key-of-dropped-item item_name=x", "3 key-before-page page_id=y",
        "end"}},
      {"a page key inside an item sets the page",
       "##\n#\npage_id=x\n",
       false,
       {"1 page ##", "2 item #", "3 key page_id=x", "end"}},
      {"a menu word in any letter case",
       "##\n#\nitem_menu_r=CLOSE\n",
       false,
       {"1 page ##", "2 item #", "3 key item_menu_r=CLOSE", "end"}},
      {"a menu mode that is no menu word",
       "##\n#\nitem_menu_i=sometimes\n",
       false,
       {"1 page ##", "2 item #", "3 no-menu-mode item_menu_i=sometimes",
        "3 key item_menu_i=sometimes", "end"}},
      {"an empty value", "##\npage_id=\n", false, {"1 page ##", "2 key page_id=", "end"}},
      {"the end-of-file byte with only line ends after it",
       "##\n\x1A\r\n\x1A",
       false,
       {"2 end-of-file 1 0x1A", "1 page ##", "end"}},
      {"the end-of-file byte before text",
       "##\npage_id=a\x1Apage_id=b\n",
       false,
       {"2 end-of-file-before-text 10 0x1A", "1 page ##", "2 key page_id=a", "end"}},
      {"a zero byte cuts its line",
       "##\npage_id=a\0b\n"s,
       false,
       {"2 cuts-line 10 0x00", "1 page ##", "2 key page_id=a", "end"}},
      {"plain bytes the stored form can't carry",
       "##\n\xF5\xF2\n\xE5\xFF\n",
       false,
       {"2 unstorable 1 0xF5", "2 unstorable 2 0xF2", "3 unstorable 1 0xE5", "3 unstorable 2 0xFF",
        "1 page ##", "2 no-key-line \xF5\xF2", "3 no-key-line \xE5\xFF", "end"}},
      {"the stored form reads as the plain text",
       Stored("##\r\n#\nitem_name=\xE9 x\n"),
       true,
       {"1 page ##", "2 item #", "3 key item_name=\xE9 x", "end"}},
      {"stored bytes whose plain form is a zero byte",
       Stored("##\npage_id=ab") + "\xFF\0c\n"s,
       true,
       {"2 cuts-line 11 0xFF", "2 cuts-line 12 0x00", "1 page ##", "2 key page_id=ab", "end"}},
      {"stored bytes whose plain form is a line end",
       Stored("##\npage_id=a") + "\xF5\xF2" + Stored("b\n"),
       true,
       {"2 line-feed-in-line 10 0xF5", "2 carriage-return-in-line 11 0xF2", "1 page ##",
        "2 key page_id=a\n\rb", "end"}},
      {"a stored end-of-file byte",
       Stored("##\n") + "\x1A" + Stored("page_id=x\n"),
       true,
       {"2 end-of-file-before-text 1 0x1A", "1 page ##", "end"}},
  };
}

// Each row gets a fresh recorder and reads its own copy of the bytes, so no row's findings or
// bytes reach the next one.
TEST(tCatalogueReaderTest, TellsWhatItMakesOfEachByteAndLine) {
  for (const tCase& c : Cases()) {
    SCOPED_TRACE(c.m_Rule);
    tRecorder recorder;
    std::string bytes = c.m_Bytes;
    tCatalogueReader(recorder).Read(bytes.data(), bytes.size(), c.m_Descramble);
    EXPECT_EQ(recorder.m_Findings, c.m_Findings);
  }
}

// The menu's reader hears no byte findings; its lines are the same.
TEST(tCatalogueReaderTest, AListenerThatWantsNoBytesHearsOnlyTheLines) {
  // Only WantsBytes changes. The zero byte and end-of-file byte raise no findings here, yet the
  // line is still cut at the zero byte, so the key ends at "a".
  class tLines : public tRecorder {
    bool WantsBytes() const override { return false; }
  } lines;
  std::string bytes = "##\npage_id=a\0b\x1A more\n"s;
  tCatalogueReader(lines).Read(bytes.data(), bytes.size(), false);
  EXPECT_EQ(lines.m_Findings, (std::vector<std::string>{"1 page ##", "2 key page_id=a", "end"}));
}

// The pages are made of the findings alone: keys outside their sections set nothing.
TEST(tCatalogueReaderTest, ThePagesHoldOnlyTheKeysTheFindingsSet) {
  // The input holds an item before any page (its name is dropped) and a page key before any page.
  // Then comes page "main", with an item key before its first item, two items and a page key
  // inside the first item. A final empty page ends it.
  std::string bytes =
      "#\nitem_name=dropped\npage_id=early\n##\nitem_name=early\npage_id=main\n#\n"
      "item_name=one\nitem_menu_r=open\nitem_menu_i=never\npage_big_font=0\n#\n##\n";
  std::vector<std::unique_ptr<tPage>> pages;
  tPageBuilder builder(pages);
  tCatalogueReader(builder).Read(bytes.data(), bytes.size(), false);
  // Only the two "##" lines make pages: "main" with its two items, then the empty last page.
  ASSERT_EQ(pages.size(), 2u);
  // page_id=early came before any page, so the id is the later "main".
  EXPECT_EQ(pages[0]->m_Id, "main");
  // page_big_font=0 sits inside the first item, yet sets the page, as a page key inside an item
  // does.
  EXPECT_FALSE(pages[0]->m_BigFont);
  ASSERT_EQ(pages[0]->m_Items.size(), 2u);
  EXPECT_EQ(pages[0]->m_Items[0]->m_Name, "one");
  EXPECT_EQ(pages[0]->m_Items[0]->m_MenuRun, Open);
  EXPECT_EQ(pages[0]->m_Items[0]->m_MenuInstall, Launcher);
  // The second item has no name key, so its name stays empty. item_name=early came before the
  // first item and set nothing.
  EXPECT_EQ(pages[0]->m_Items[1]->m_Name, "");
  EXPECT_TRUE(pages[1]->m_Items.empty());
}

}  // namespace
