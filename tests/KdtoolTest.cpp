// kdtool as a user runs it: the built program, fixture files in a folder of the test's own, and
// its exit status, standard output and standard error.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/KdtoolRunner.h"
#include "tests/TestSupport.h"

namespace {

// The stored form, written out here so the fixtures don't lean on the code under test.
std::string Scrambled(std::string bytes) {
  // Each byte is flipped with 0xFF except CR and LF, which stay as they are; 'a' (0x61) becomes
  // 0x9E. Applying the function twice gives the input back.
  for (char& c : bytes) {
    if (c != '\r' && c != '\n') {
      c = static_cast<char>(c ^ 0xFF);
    }
  }
  return bytes;
}

// The ids of the pages a catalogue dump printed, in their order; none when it printed no JSON.
std::vector<std::string> PageIds(const std::string& out) {
  // Parsing with exceptions off turns output that is no JSON into a discarded value, which is no
  // object, so no ids are returned.
  nlohmann::json dump = nlohmann::json::parse(out, nullptr, false);
  std::vector<std::string> ids;
  if (dump.is_object()) {
    // A dump without "pages" gives no ids; a page without "id" gives an empty one.
    for (const nlohmann::json& page : dump.value("pages", nlohmann::json::array())) {
      ids.push_back(page.value("id", ""));
    }
  }
  return ids;
}

// Only the folder's own entries, not those below it; used to show that no other file was left
// behind.
std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The exact text the tool writes on standard error when it reads the plain twin instead of the
// stored file; both paths appear as the tool was given them.
std::string Reminder(const std::string& twin, const std::string& path) {
  return "The file " + twin +
         " was found, and used. The '.txt' extension is used for development of the datafile.\n"
         "If the file is complete, encrypt it with the inhouse tool, and rename to " +
         path + "\nDon't supply the unprotected " + twin + " file on the release version.\n";
}

// Every page and item field once, CRLF line ends as an author's editor writes them, and a value
// with what JSON must escape next to Windows-1252 letters: a tab, a lone CR, a form feed, a
// backspace, 0x01, then é (0xE9), € (0x80), the unassigned 0x81 and DEL.
const std::string kCatalogue =
    "// page_id = a comment only\r\n"
    "##\r\n"
    "page_id = main\r\n"
    "page_image = pics\\main.bmp\r\n"
    "page_info = Say \"hi\" \\ there\tnow\rx\f\b\x01 "
    "\xE9\x80\x81\x7F\r\n"
    "page_big_font = 0\r\n"
    "page_intro_avi = intro.avi\r\n"
    "page_button_navigate = nav.bmp\r\n"
    "page_button_install = inst.bmp\r\n"
    "page_button_run = run.bmp\r\n"
    "page_navigation_target = extras\r\n"
    "#\r\n"
    "item_name = Caf\xE9\r\n"
    "item_info = Plays music\r\n"
    "item_image = cafe.bmp\r\n"
    "item_run = cafe\\play.exe\r\n"
    "item_install = cafe\\setup.exe\r\n"
    "item_target = extras\r\n"
    "item_password = Name? : Kaderon\r\n"
    "item_menu_r = close\r\n"
    "item_menu_i = OPEN\r\n"
    "#\r\n"
    "item_name = Plain\r\n"
    "##\r\n"
    "page_id = extras\r\n"
    "page_big_font = 1";

// What kCatalogue must dump to: every key in a fixed order, the Windows-1252 letters as UTF-8
// (0xE9 as C3 A9, 0x80 as E2 82 AC, 0x81 as C2 81), DEL kept, control bytes escaped, page_big_font
// 0 and 1 as false and true, and missing fields as empty strings. An item without menu fields gets
// "launcher" for both, and "OPEN" comes out lowercased. The commented page_id line gives no page.
const std::string kCatalogueJson =
    R"({"pages":[)"
    R"({"id":"main","image":"pics\\main.bmp",)"
    R"("info":"Say \"hi\" \\ there\tnow\rx\f\b\u0001 )"
    "\xC3\xA9\xE2\x82\xAC\xC2\x81\x7F"
    R"(","big_font":false,"intro_avi":"intro.avi","button_navigate":"nav.bmp",)"
    R"("button_install":"inst.bmp","button_run":"run.bmp","navigation_target":"extras",)"
    R"("items":[{"name":"Caf)"
    "\xC3\xA9"
    R"(","info":"Plays music","image":"cafe.bmp","run":"cafe\\play.exe",)"
    R"("install":"cafe\\setup.exe","target":"extras","password":"Name? : Kaderon",)"
    R"("menu_run":"close","menu_install":"open"},)"
    R"({"name":"Plain","info":"","image":"","run":"","install":"","target":"","password":"",)"
    R"("menu_run":"launcher","menu_install":"launcher"}]},)"
    R"({"id":"extras","image":"","info":"","big_font":true,"intro_avi":"",)"
    R"("button_navigate":"","button_install":"","button_run":"","navigation_target":"",)"
    R"("items":[]}]})";

class KdtoolDump : public ::testing::Test {
 protected:
  // Each dump test gets a folder of its own, removed when it ends.
  tTempDir m_Dir;
};

TEST_F(KdtoolDump, PlainTwinAndStoredFileGiveTheSameJson) {
  WriteFile(m_Dir / "twin/pages.txt", kCatalogue);
  WriteFile(m_Dir / "stored/pages.dat", Scrambled(kCatalogue));

  // Only pages.txt exists beside the named pages.dat, so the twin is read and the reminder is
  // printed.
  tRun twin = RunKdtool({"catalogue", "dump", m_Dir / "twin/pages.dat"});
  EXPECT_EQ(twin.m_Exit, 0);
  // Compact compares keys, order and escapes but not the layout.
  EXPECT_EQ(Compact(twin.m_Out), kCatalogueJson);
  EXPECT_TRUE(twin.m_Out.ends_with("\n"));
  EXPECT_EQ(twin.m_Err, Reminder(m_Dir / "twin/pages.txt", m_Dir / "twin/pages.dat"));

  // The stored form alone gives the same output byte for byte and no reminder.
  tRun stored = RunKdtool({"catalogue", "dump", m_Dir / "stored/pages.dat"});
  EXPECT_EQ(stored.m_Exit, 0);
  EXPECT_EQ(stored.m_Out, twin.m_Out);
  EXPECT_EQ(stored.m_Err, "");
}

TEST_F(KdtoolDump, TwinIsReadInsteadOfTheStoredFile) {
  WriteFile(m_Dir / "pages.txt", "##\npage_id = twin\n");
  WriteFile(m_Dir / "pages.dat", Scrambled("##\npage_id = stored\n"));

  // With both files present the twin wins; the stored page id must not appear anywhere in the
  // output.
  tRun run = RunKdtool({"catalogue", "dump", m_Dir / "pages.dat"});
  EXPECT_EQ(run.m_Exit, 0);
  EXPECT_EQ(PageIds(run.m_Out), std::vector<std::string>{"twin"}) << run.m_Out;
  EXPECT_EQ(run.m_Out.find("stored"), std::string::npos) << run.m_Out;
  EXPECT_EQ(run.m_Err, Reminder(m_Dir / "pages.txt", m_Dir / "pages.dat"));
}

TEST_F(KdtoolDump, EmptyCatalogueHasNoPages) {
  // A catalogue holding only a comment loads fine and has no pages.
  WriteFile(m_Dir / "pages.dat", Scrambled("// nothing yet\n"));
  tRun run = RunKdtool({"catalogue", "dump", m_Dir / "pages.dat"});
  EXPECT_EQ(run.m_Exit, 0);
  EXPECT_EQ(Compact(run.m_Out), R"({"pages":[]})");
}

// A failed load prints nothing on standard output, so it can't pass for an empty catalogue.
TEST_F(KdtoolDump, MissingFileFails) {
  tRun run = RunKdtool({"catalogue", "dump", m_Dir / "pages.dat"});
  EXPECT_EQ(run.m_Exit, 1);
  EXPECT_EQ(run.m_Out, "");
  // The message names the stored path given, not its twin.
  EXPECT_EQ(run.m_Err, "failed to open data file " + (m_Dir / "pages.dat") + "\n");
}

// Relative paths are read from the current folder and shown as given; one that climbs out of it
// still reaches the file the host path names, not a look-alike below the current folder.
TEST_F(KdtoolDump, RelativePathsNameTheHostFile) {
  WriteFile(m_Dir / "work/_kd_data/pages.txt", "##\npage_id = here\n");
  WriteFile(m_Dir / "disc/_kd_data/pages.txt", "##\npage_id = real\n");
  // The decoy sits where "../disc" would land if the ".." were dropped from the path.
  WriteFile(m_Dir / "work/disc/_kd_data/pages.txt", "##\npage_id = decoy\n");
  // The tool starts in work with its standard output captured.
  tRunOptions inWork = {m_Dir / "work", ""};

  tRun here = RunKdtool({"catalogue", "dump", "_kd_data/pages.dat"}, inWork);
  EXPECT_EQ(here.m_Exit, 0);
  EXPECT_EQ(PageIds(here.m_Out), std::vector<std::string>{"here"}) << here.m_Out;
  // The reminder shows the relative paths as given, not made absolute.
  EXPECT_EQ(here.m_Err, Reminder("_kd_data/pages.txt", "_kd_data/pages.dat"));

  tRun above = RunKdtool({"catalogue", "dump", "../disc/_kd_data/pages.dat"}, inWork);
  EXPECT_EQ(above.m_Exit, 0);
  EXPECT_EQ(PageIds(above.m_Out), std::vector<std::string>{"real"}) << above.m_Out;
}

TEST_F(KdtoolDump, FailedWriteOfTheJsonFails) {
  WriteFile(m_Dir / "pages.txt", kCatalogue);
  // Standard output goes to /dev/full, where every write fails; the tool must notice and exit 1
  // instead of reporting success.
  tRun run = RunKdtool({"catalogue", "dump", m_Dir / "pages.dat"}, {"", "/dev/full"});
  EXPECT_EQ(run.m_Exit, 1);
  EXPECT_NE(run.m_Err.find("standard output"), std::string::npos) << run.m_Err;
}

class KdtoolScramble : public ::testing::Test {
 protected:
  // Every byte value a direction accepts, with LF, CRLF and a lone CR among them.
  static std::string Accepted(const std::string& refused) {
    // The three kinds of line end come first, then every byte value from 0 to 255 not in the
    // refused list, in order: with four refused bytes that is 16 + 252 = 268 bytes.
    std::string bytes = "line\r\nnext\rsame\n";
    for (int value = 0; value < 256; ++value) {
      if (refused.find(static_cast<char>(value)) == std::string::npos) {
        bytes += static_cast<char>(value);
      }
    }
    return bytes;
  }

  tTempDir m_Dir;
};

const std::string kUnstorablePlain = "\xF5\xF2\xE5\xFF";
// Built with an explicit length so the NUL is part of the string; otherwise the literal would end
// before it and 0x00 would count as accepted.
const std::string kUnrestorableStored = std::string("\xF5\xF2\x1A\x00", 4);

TEST_F(KdtoolScramble, RoundTripsAreByteExact) {
  std::string plain = Accepted(kUnstorablePlain);
  WriteFile(m_Dir / "plain.txt", plain);
  WriteFile(m_Dir / "pages.dat", "an older file that is replaced");

  // The existing OUT is replaced, and the result must equal the test's own Scrambled form.
  tRun scramble = RunKdtool({"catalogue", "scramble", m_Dir / "plain.txt", m_Dir / "pages.dat"});
  EXPECT_EQ(scramble.m_Exit, 0) << scramble.m_Err;
  EXPECT_EQ(ReadFile(m_Dir / "pages.dat"), Scrambled(plain));
  tRun unscramble = RunKdtool({"catalogue", "unscramble", m_Dir / "pages.dat", m_Dir / "back.txt"});
  EXPECT_EQ(unscramble.m_Exit, 0) << unscramble.m_Err;
  EXPECT_EQ(ReadFile(m_Dir / "back.txt"), plain);

  // The other direction: bytes the stored form accepts survive unscramble and then scramble
  // unchanged.
  std::string stored = Accepted(kUnrestorableStored);
  WriteFile(m_Dir / "stored.dat", stored);
  EXPECT_EQ(RunKdtool({"catalogue", "unscramble", m_Dir / "stored.dat", m_Dir / "s.txt"}).m_Exit,
            0);
  EXPECT_EQ(RunKdtool({"catalogue", "scramble", m_Dir / "s.txt", m_Dir / "s.dat"}).m_Exit, 0);
  EXPECT_EQ(ReadFile(m_Dir / "s.dat"), stored);
  // No temporary or extra file is left beside the outputs.
  EXPECT_EQ(FilesIn(m_Dir.Path()), (std::set<std::string>{"plain.txt", "pages.dat", "back.txt",
                                                          "stored.dat", "s.txt", "s.dat"}));
}

// What the tool stores is what the menu reads.
TEST_F(KdtoolScramble, ScrambledCatalogueDumpsLikeItsPlainForm) {
  WriteFile(m_Dir / "plain/pages.txt", kCatalogue);
  ASSERT_EQ(
      RunKdtool({"catalogue", "scramble", m_Dir / "plain/pages.txt", m_Dir / "disc/pages.dat"})
          .m_Exit,
      1);  // the folder of OUT doesn't exist yet
  // The tool doesn't create OUT's folder; once it exists the same command succeeds.
  std::filesystem::create_directory(m_Dir / "disc");
  ASSERT_EQ(
      RunKdtool({"catalogue", "scramble", m_Dir / "plain/pages.txt", m_Dir / "disc/pages.dat"})
          .m_Exit,
      0);
  tRun run = RunKdtool({"catalogue", "dump", m_Dir / "disc/pages.dat"});
  EXPECT_EQ(run.m_Exit, 0);
  EXPECT_EQ(run.m_Err, "");
  // The stored catalogue dumps exactly as the plain text does, with no reminder since no twin
  // exists.
  EXPECT_EQ(Compact(run.m_Out), kCatalogueJson);
}

// One input each direction must refuse, with where the message places the first refused byte and
// how it names it.
struct tRefusalCase {
  const char* m_Command;
  std::string m_Bytes;
  // Where the first refused byte stands, as the message gives it.
  const char* m_Position;
  const char* m_Byte;
};

// Positions are line:column, both from 1. An LF ends a line and a CRLF counts once, so "a\nb\r\n"
// then 0xF2 is at 3:1; a lone CR is a column, so "\n\n\r" then 0xF2 is at 3:2.
const tRefusalCase kRefusals[] = {
    {"scramble", "ab\xF5", ":1:3:", "0xF5"},
    {"scramble", "a\nb\r\n\xF2", ":3:1:", "0xF2"},
    {"scramble", "x\ny\xE5z", ":2:2:", "0xE5"},
    {"scramble", "\xFF", ":1:1:", "0xFF"},
    // A CR counts as a column; the first refused byte is named.
    {"scramble", "ok\n\r\xFF\xF5", ":2:2:", "0xFF"},
    {"unscramble", "ab\xF5", ":1:3:", "0xF5"},
    {"unscramble", "\n\n\r\xF2", ":3:2:", "0xF2"},
    {"unscramble", "abc\x1A", ":1:4:", "0x1A"},
    {"unscramble", std::string("\x9E\n\x9E\x00\x9E", 5), ":2:2:", "0x00"},
};

// Each case is run twice, into an existing file and into a new name: the existing file must stay
// as it was and the new one must not appear.
TEST_F(KdtoolScramble, RefusedBytesLeaveTheOutputAlone) {
  for (const tRefusalCase& refusal : kRefusals) {
    SCOPED_TRACE(std::string(refusal.m_Command) + " " + refusal.m_Byte);
    tTempDir dir;
    WriteFile(dir / "in", refusal.m_Bytes);
    WriteFile(dir / "old", "kept");

    for (const char* out : {"old", "new"}) {
      tRun run = RunKdtool({"catalogue", refusal.m_Command, dir / "in", dir / out});
      EXPECT_EQ(run.m_Exit, 1);
      EXPECT_EQ(run.m_Out, "");
      // The message gives the input's path directly followed by its ":line:column:".
      EXPECT_NE(run.m_Err.find(dir / "in" + refusal.m_Position), std::string::npos) << run.m_Err;
      EXPECT_NE(run.m_Err.find(refusal.m_Byte), std::string::npos) << run.m_Err;
    }
    EXPECT_EQ(ReadFile(dir / "old"), "kept");
    EXPECT_EQ(FilesIn(dir.Path()), (std::set<std::string>{"in", "old"}));
  }
}

TEST_F(KdtoolScramble, UnreadableInputAndUnwritableOutputFail) {
  WriteFile(m_Dir / "plain.txt", "##\n");
  std::filesystem::create_directory(m_Dir / "folder");
  struct tCase {
    std::string m_In;
    std::string m_Out;
    // The path the error message must name: the missing input, a folder given as input, an output
    // in a missing folder, and a folder given as output.
    std::string m_Named;
  } cases[] = {
      {m_Dir / "missing.txt", m_Dir / "out.dat", m_Dir / "missing.txt"},
      {m_Dir / "folder", m_Dir / "out.dat", m_Dir / "folder"},
      {m_Dir / "plain.txt", m_Dir / "no/such/out.dat", m_Dir / "no/such/out.dat"},
      {m_Dir / "plain.txt", m_Dir / "folder", m_Dir / "folder"},
  };
  for (const char* command : {"scramble", "unscramble"}) {
    for (const tCase& c : cases) {
      SCOPED_TRACE(std::string(command) + " " + c.m_In + " " + c.m_Out);
      tRun run = RunKdtool({"catalogue", command, c.m_In, c.m_Out});
      EXPECT_EQ(run.m_Exit, 1);
      EXPECT_NE(run.m_Err.find(c.m_Named), std::string::npos) << run.m_Err;
    }
  }
  // No output file was made by any case, and the folder given as output stays empty.
  EXPECT_EQ(FilesIn(m_Dir.Path()), (std::set<std::string>{"plain.txt", "folder"}));
  EXPECT_TRUE(std::filesystem::is_empty(m_Dir / "folder"));
}

struct tUsageCase {
  std::vector<std::string> m_Arguments;
  int m_Exit;
  // A word the usage text must hold.
  const char* m_Shows;
};

// Misuse exits 2 with the usage on standard error; --help exits 0 with it on standard output, even
// after an incomplete command. Unknown words are quoted as given.
const tUsageCase kUsages[] = {
    {{}, 2, "catalogue dump FILE"},
    {{"frob"}, 2, "'frob'"},
    {{"--frob"}, 2, "'--frob'"},
    {{"catalogue"}, 2, "catalogue scramble PLAIN OUT"},
    {{"catalogue", "frob"}, 2, "'catalogue frob'"},
    {{"catalogue", "dump"}, 2, "catalogue dump FILE"},
    {{"catalogue", "dump", "a.dat", "b.dat"}, 2, "catalogue dump FILE"},
    {{"catalogue", "dump", "--frob", "a.dat"}, 2, "'--frob'"},
    {{"catalogue", "scramble", "a.txt"}, 2, "catalogue scramble PLAIN OUT"},
    {{"catalogue", "unscramble", "a", "b", "c"}, 2, "catalogue unscramble DAT OUT"},
    {{"--help"}, 0, "catalogue unscramble DAT OUT"},
    {{"catalogue", "--help"}, 0, "catalogue dump FILE"},
    {{"catalogue", "dump", "--help"}, 0, "catalogue dump FILE"},
    {{"catalogue", "scramble", "--help"}, 0, "catalogue scramble PLAIN OUT"},
    {{"catalogue", "unscramble", "a", "--help"}, 0, "catalogue unscramble DAT OUT"},
};

TEST(KdtoolUsage, HelpOnStandardOutputAndErrorsOnStandardError) {
  for (const tUsageCase& usage : kUsages) {
    std::string line;
    // The arguments joined with blanks, only to name the case in a failure.
    for (const std::string& argument : usage.m_Arguments) {
      line += argument + " ";
    }
    SCOPED_TRACE(line);
    tRun run = RunKdtool(usage.m_Arguments);
    EXPECT_EQ(run.m_Exit, usage.m_Exit);
    // The usage goes to one stream by the exit code and the other must stay empty.
    const std::string& shown = usage.m_Exit == 0 ? run.m_Out : run.m_Err;
    const std::string& quiet = usage.m_Exit == 0 ? run.m_Err : run.m_Out;
    EXPECT_NE(shown.find("Usage: kdtool"), std::string::npos) << shown;
    EXPECT_NE(shown.find(usage.m_Shows), std::string::npos) << shown;
    EXPECT_EQ(quiet, "");
  }
}

// After "--" a file name may start with a dash.
TEST(KdtoolUsage, DoubleDashEndsTheOptions) {
  tTempDir dir;
  WriteFile(dir / "-pages.txt", "##\npage_id = dashed\n");
  // The tool starts in dir, so the relative name is found there; only the twin -pages.txt exists,
  // so it is the one read.
  tRun run = RunKdtool({"catalogue", "dump", "--", "-pages.dat"}, {dir.Path(), ""});
  EXPECT_EQ(run.m_Exit, 0) << run.m_Err;
  EXPECT_EQ(PageIds(run.m_Out), std::vector<std::string>{"dashed"}) << run.m_Out;
}

}  // namespace
