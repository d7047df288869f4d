/*
 * Tests the catalogue reader. ReadPages parses page (##) and item (#) blocks of key=value lines,
 * either plain or in stored form. LoadPages reads a file through the headless platform and appends
 * its pages to the global g_Pages, and FindPage looks pages up in g_Pages. Most checks go through
 * Summary, which flattens pages into one string of their non-empty fields. Each table case is read
 * both plain and after ScrambleBytes, and the two reads must give the same summary. Because
 * g_Pages is shared, the load fixture frees it before and after each test.
 */
#include "catalogue/Catalogue.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/headless/tHeadlessPlatform.h"
#include "tests/TestSupport.h"

namespace {

using namespace std::string_literals;

// Gives the word that summaries show for a menu mode; "?" appears only for a value outside the
// three enumerators.
const char* ModeWord(tMenuMode mode) {
  switch (mode) {
    case Launcher:
      return "launcher";
    case Close:
      return "close";
    case Open:
      return "open";
  }
  return "?";
}

// An empty value adds nothing, so a summary holds only what the reader set, as name=value; per
// field.
void Field(std::string& out, const char* name, const std::string& value) {
  if (!value.empty()) {
    out += std::string(name) + "=" + value + ";";
  }
}

// A compact picture of the pages: the fields that are not empty, pages in [], items in {}.
std::string Summary(const std::vector<std::unique_ptr<tPage>>& pages) {
  std::string out;
  for (const auto& page : pages) {
    out += "[";
    Field(out, "id", page->m_Id);
    Field(out, "image", page->m_Image);
    Field(out, "info", page->m_Info);
    if (page->m_BigFont) {
      out += "big;";
    }
    Field(out, "avi", page->m_IntroAvi);
    Field(out, "nav", page->m_ButtonNavigate);
    Field(out, "inst", page->m_ButtonInstall);
    Field(out, "run", page->m_ButtonRun);
    Field(out, "target", page->m_NavigationTarget);
    for (const auto& item : page->m_Items) {
      out += "{";
      Field(out, "name", item->m_Name);
      Field(out, "info", item->m_Info);
      Field(out, "image", item->m_Image);
      Field(out, "run", item->m_Run);
      Field(out, "install", item->m_Install);
      Field(out, "target", item->m_Target);
      Field(out, "password", item->m_Password);
      // Menu modes appear only when either one differs from Launcher, and then both are shown. An
      // item with only item_menu_r=open therefore prints r=open;i=launcher.
      if (item->m_MenuRun != Launcher || item->m_MenuInstall != Launcher) {
        out += std::string("r=") + ModeWord(item->m_MenuRun) +
               ";i=" + ModeWord(item->m_MenuInstall) + ";";
      }
      out += "}";
    }
    out += "]";
  }
  return out;
}

// One row of the parameterised reader test: a readable name, the plain input and the summary
// expected from it.
struct tReadCase {
  const char* m_Name;
  std::string m_Text;
  std::string m_Expected;
};

// In the expectations, "[]" is a page with no field set. For example, page_big_font is off only
// for the exact text 0, so an empty value, 00 and no each turn it on.
const tReadCase kReadCases[] = {
    {"empty file", "", ""},
    {"comments only", "// one\n   // two\n", ""},
    {"doubled page marker gives an empty page", "##\n##\npage_id=b\n", "[][id=b;]"},
    {"page key before any page is ignored", " \tPAGE_ID \t=\t Main Page \t\n##\n", "[]"},
    {"mixed-case key inside a page", "##\n \tPage_Id \t=\t Main Page \t\n", "[id=Main Page;]"},
    {"value keeps later equals signs", "##\npage_info= a=b = c \n", "[info=a=b = c;]"},
    {"big font off only for exactly 0",
     "##\npage_big_font=0\n##\npage_big_font=\n##\n"
     "page_big_font=00\n##\npage_big_font=no\n",
     "[][big;][big;][big;]"},
    {"menu words in any case, others ignored",
     "##\n#\nitem_menu_i=OPEN\nitem_menu_r=Close\n#\nitem_menu_r=open\nitem_menu_r=never\n#\n"
     "item_menu_i=bogus\n",
     "[{r=close;i=open;}{r=open;i=launcher;}{}]"},
    {"item key before the first item changes nothing", "##\nitem_name=x\n#\nitem_info=y\n",
     "[{info=y;}]"},
    {"page key after the items changes the page", "##\n#\nitem_name=x\npage_id=late\n",
     "[id=late;{name=x;}]"},
    {"last line without a line end", "##\n#\nitem_name=last", "[{name=last;}]"},
    {"comment holding a key line", "##\n// page_id=no\npage_id=yes\n//page_id=no\n", "[id=yes;]"},
    {"items before the first page are dropped",
     "#\nitem_name=orphan\n##\nitem_name=still orphan\npage_id=p\n#\nitem_name=real\n",
     "[id=p;{name=real;}]"},
    {"markers compare exactly after trimming",
     "  ##\t\npage_id=a\n## b\n##x=1\n #\t\nitem_name=n\n#item_name=m\n", "[id=a;{name=n;}]"},
    {"CR before LF dropped, lone CR kept", "##\r\npage_id=a\r\npage_info=x\ry\r\n",
     "[id=a;info=x\ry;]"},
    {"0x1A ends the input", "##\npage_id=a\n\x1A##\npage_id=b\n", "[id=a;]"},
    {"NUL cuts its line short", "##\npage_id=ab\0cd\npage_info=i\n"s, "[id=ab;info=i;]"},
    {"repeated key: last wins, empty value empties",
     "##\npage_id=a\npage_id=b\npage_image=x.bmp\npage_image=\n", "[id=b;]"},
    {"every key of a page and an item",
     "##\npage_id=p\npage_image=i.bmp\npage_info=inf\npage_big_font=1\npage_intro_avi=v.avi\n"
     "page_button_navigate=n.bmp\npage_button_install=s.bmp\npage_button_run=r.bmp\n"
     "page_navigation_target=q\n#\nitem_name=N\nitem_info=I\nitem_image=M\nitem_run=R\n"
     "item_install=S\nitem_target=T\nitem_password=Q : A\nitem_menu_r=close\n"
     "item_menu_i=open\nunknown_key=z\n",
     "[id=p;image=i.bmp;info=inf;big;avi=v.avi;nav=n.bmp;inst=s.bmp;run=r.bmp;target=q;"
     "{name=N;info=I;image=M;run=R;install=S;target=T;password=Q : A;r=close;i=open;}]"},
    {"a line without equals is ignored", "##\nhello world\npage_id=x\n", "[id=x;]"},
};

// Each row of kReadCases runs as its own test, named after m_Name.
class CatalogueReadTest : public testing::TestWithParam<tReadCase> {};

TEST_P(CatalogueReadTest, PlainAndScrambledFormsReadAlike) {
  const tReadCase& row = GetParam();
  std::vector<std::unique_ptr<tPage>> plain;
  // false makes ReadPages take the text as plain, with no undoing of the stored form.
  ReadPages(row.m_Text, false, plain);
  EXPECT_EQ(Summary(plain), row.m_Expected);

  // ScrambleBytes turns the plain text into its stored form, and true tells ReadPages to undo that
  // form while reading.
  std::string stored = row.m_Text;
  ScrambleBytes(stored);
  std::vector<std::unique_ptr<tPage>> scrambled;
  ReadPages(stored, true, scrambled);
  // A plain 0x1A can't be stored, it would end the stored input elsewhere.
  if (row.m_Text.find('\x1A') == std::string::npos) {
    EXPECT_EQ(Summary(scrambled), row.m_Expected);
  }
}

// The name generator replaces every character that is not a letter or digit with '_', because
// gtest parameter names allow only those. For example, "0x1A ends the input" becomes
// 0x1A_ends_the_input.
INSTANTIATE_TEST_SUITE_P(Lines, CatalogueReadTest, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<tReadCase>& info) {
                           std::string name;
                           for (char c : std::string(info.param.m_Name)) {
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

// Both parts are trimmed of spaces and tabs. "Tijd: 12:30" gives the question Tijd (before the
// first colon) and the answer 30 (after the last colon). A value with no colon has an empty
// question and is its own whole answer.
TEST(CataloguePageTest, APasswordsQuestionEndsAtItsFirstColonAndItsAnswerStartsAfterItsLast) {
  const struct {
    const char* m_Value;
    const char* m_Question;
    const char* m_Answer;
  } cases[] = {
      {"Wie? : Jan ", "Wie?", "Jan"}, {"Tijd: 12:30", "Tijd", "30"},
      {"no colon", "", "no colon"},   {":", "", ""},
      {" \tQ\t :", "Q", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Value);
    tPageItem item;
    item.m_Password = c.m_Value;
    EXPECT_EQ(item.PasswordQuestion(), c.m_Question);
    EXPECT_EQ(item.PasswordAnswer(), c.m_Answer);
  }
}

// The page's navigation target counts only when the page also has a navigate button. Each item's
// non-empty target follows in file order, with its letter case kept, as in Docs.
TEST(CataloguePageTest, TargetsAreTheNavigateButtonsAndTheItemsInFileOrder) {
  const struct {
    const char* m_Name;
    const char* m_Text;
    std::vector<std::string> m_Targets;
  } cases[] = {
      {"none", "##\npage_id = a\n#\nitem_name = x\n", {}},
      {"button and items",
       "##\npage_id = a\npage_button_navigate = nav.bmp\npage_navigation_target = main\n"
       "#\nitem_name = x\nitem_target = games\n#\nitem_name = y\n#\nitem_target = Docs\n",
       {"main", "games", "Docs"}},
      {"a target without its button leads nowhere",
       "##\npage_id = a\npage_navigation_target = main\n#\nitem_target = games\n",
       {"games"}},
      {"a button without a target", "##\npage_id = a\npage_button_navigate = nav.bmp\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Name);
    std::vector<std::unique_ptr<tPage>> pages;
    ReadPages(c.m_Text, false, pages);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->TargetIds(), c.m_Targets);
  }
}

TEST(CatalogueStoredFormTest, StoredBytesThatPlainTextCannotHold) {
  // Stored 0x1A (a plain 0xE5) ends the input; stored NUL (a plain 0xFF) cuts its line.
  std::string plain = "##\npage_id=a\xFFz\npage_info=x\xE5y\npage_image=never\n";
  // The stored form is read as a whole file would be, so its byte 0x1A stops everything after
  // info=x.
  std::string stored = plain;
  ScrambleBytes(stored);
  std::vector<std::unique_ptr<tPage>> pages;
  ReadPages(stored, true, pages);
  EXPECT_EQ(Summary(pages), "[id=a;info=x;]");
}

// Each test gets its own temporary disc. The platform over it is made on first use, so files can
// be written before it exists, and resetting m_pPlatform gives a fresh platform with no messages.
class CatalogueLoadTest : public testing::Test {
 protected:
  void SetUp() override { FreePages(); }
  void TearDown() override { FreePages(); }

  tHeadlessPlatform& Platform() {
    if (!m_pPlatform) {
      tHeadlessPlatform::tOptions options;
      options.m_DiscRoot = m_Disc.Path();
      m_pPlatform = std::make_unique<tHeadlessPlatform>(options);
    }
    return *m_pPlatform;
  }

  // Writes the stored form of plain, which is the form that LoadPages descrambles.
  void WriteStored(const std::string& relativePath, std::string plain) {
    ScrambleBytes(plain);
    WriteFile(m_Disc / relativePath, plain);
  }

  tTempDir m_Disc;
  std::unique_ptr<tHeadlessPlatform> m_pPlatform;
};

TEST_F(CatalogueLoadTest, StoredFileIsDescrambledWithoutAMessage) {
  // The file is written in capitals but loaded through a lower-case, backslash path, so the lookup
  // must ignore letter case and accept the backslash separator.
  WriteStored("_KD_DATA/PAGES.DAT", "##\npage_id=main\n#\nitem_name=One\n");
  EXPECT_TRUE(LoadPages(Platform(), "_kd_data\\pages.dat"));
  EXPECT_EQ(Summary(g_Pages), "[id=main;{name=One;}]");
  EXPECT_TRUE(Platform().MessageBoxes().empty());
}

// A .txt twin beside the requested .dat is read plain in its place, and exactly one message box
// names both files.
TEST_F(CatalogueLoadTest, PlainTwinIsReadInsteadAfterTheReminder) {
  WriteFile(m_Disc / "_kd_data/pages.txt", "##\npage_id=twin\n");
  // A stored file that would read differently shows which one was used.
  WriteStored("_kd_data/pages.dat", "##\npage_id=stored\n");
  EXPECT_TRUE(LoadPages(Platform(), "_kd_data\\pages.dat"));
  EXPECT_EQ(Summary(g_Pages), "[id=twin;]");
  ASSERT_EQ(Platform().MessageBoxes().size(), 1u);
  EXPECT_EQ(Platform().MessageBoxes()[0].m_Caption, "KaderonCD");
  EXPECT_EQ(Platform().MessageBoxes()[0].m_Text,
            "The file _kd_data\\pages.txt was found, and used. The '.txt' extension is used for "
            "development of the datafile.\nIf the file is complete, encrypt it with the inhouse "
            "tool, and rename to _kd_data\\pages.dat\nDon't supply the unprotected "
            "_kd_data\\pages.txt file on the release version.");
}

// The first load fills g_Pages. The failed second load must leave those pages in place and show
// only its own message.
TEST_F(CatalogueLoadTest, MissingFileIsReportedAndLeavesThePagesAlone) {
  WriteStored("_kd_data/other.dat", "##\npage_id=first\n");
  ASSERT_TRUE(LoadPages(Platform(), "_kd_data\\other.dat"));
  EXPECT_FALSE(LoadPages(Platform(), "_kd_data\\pages.dat"));
  EXPECT_EQ(Summary(g_Pages), "[id=first;]");
  ASSERT_EQ(Platform().MessageBoxes().size(), 1u);
  EXPECT_EQ(Platform().MessageBoxes()[0].m_Text, "failed to open data file _kd_data\\pages.dat");
}

// A catalogue that is no regular file, or longer than any real one, is one that can't be
// opened; a large real one (10 MB) still loads.
TEST_F(CatalogueLoadTest, OnlyARegularFileOfSensibleSizeIsRead) {
  // Each broken form replaces pages.dat in turn: a FIFO, a symlink to /dev/zero, and a file one
  // byte longer than kLongestCatalogue. The platform is rebuilt each time so the message count
  // starts at zero.
  std::string data = m_Disc / "_kd_data";
  std::filesystem::create_directories(data);
  const std::function<void()> kBroken[] = {
      [&] { ASSERT_EQ(::mkfifo((data + "/pages.dat").c_str(), 0600), 0); },
      [&] { std::filesystem::create_symlink("/dev/zero", data + "/pages.dat"); },
      [&] {
        WriteFile(data + "/pages.dat", "");
        std::filesystem::resize_file(data + "/pages.dat", kLongestCatalogue + 1);
      },
  };
  for (const std::function<void()>& make : kBroken) {
    std::filesystem::remove(data + "/pages.dat");
    make();
    m_pPlatform.reset();
    EXPECT_FALSE(LoadPages(Platform(), "_kd_data\\pages.dat"));
    ASSERT_EQ(Platform().MessageBoxes().size(), 1u);
    EXPECT_EQ(Platform().MessageBoxes()[0].m_Text, "failed to open data file _kd_data\\pages.dat");
    EXPECT_TRUE(g_Pages.empty());
  }
  std::filesystem::remove(data + "/pages.dat");
  std::string big = "##\npage_id=main\n";
  // A 10 MiB comment line makes the file large while the expected pages stay small, and the load
  // must still succeed, so kLongestCatalogue lies above this size.
  big += "// " + std::string(10 * 1024 * 1024, 'x') + "\n#\nitem_name=Last\n";
  WriteStored("_kd_data/pages.dat", big);
  EXPECT_TRUE(LoadPages(Platform(), "_kd_data\\pages.dat"));
  EXPECT_EQ(Summary(g_Pages), "[id=main;{name=Last;}]");
}

// A second load appends after the first, giving a, then b and c. The path B.DAT still finds b.dat.
TEST_F(CatalogueLoadTest, LoadingAppendsToThePagesAlreadyRead) {
  WriteStored("a.dat", "##\npage_id=a\n");
  WriteStored("b.dat", "##\npage_id=b\n##\npage_id=c\n");
  ASSERT_TRUE(LoadPages(Platform(), "a.dat"));
  ASSERT_TRUE(LoadPages(Platform(), "B.DAT"));
  EXPECT_EQ(Summary(g_Pages), "[id=a;][id=b;][id=c;]");
}

// Main (info first) is found before MAIN because the first match in load order wins. A prefix such
// as mai finds nothing, and after FreePages no page is found at all.
TEST_F(CatalogueLoadTest, FindPageIgnoresLetterCaseAndTakesTheFirst) {
  WriteStored("pages.dat",
              "##\npage_id=Main\npage_info=first\n##\npage_id=MAIN\npage_info=second\n"
              "##\npage_id=\xC9t\xE9 \x8A\n");
  ASSERT_TRUE(LoadPages(Platform(), "pages.dat"));
  ASSERT_NE(FindPage("mAiN"), nullptr);
  EXPECT_EQ(FindPage("mAiN")->m_Info, "first");
  // Accented letters of the code page match in either case.
  ASSERT_NE(FindPage("\xE9T\xC9 \x9A"), nullptr);
  EXPECT_EQ(FindPage("\xE9T\xC9 \x9A")->m_Id, "\xC9t\xE9 \x8A");
  EXPECT_EQ(FindPage("mai"), nullptr);
  FreePages();
  EXPECT_EQ(FindPage("main"), nullptr);
  EXPECT_TRUE(g_Pages.empty());
}

}  // namespace
