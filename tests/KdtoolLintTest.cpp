// kdtool lint on discs the tests write: the demo disc as it is made, then one broken thing at a
// time, each with the lines the check must print.

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/BitmapFixtures.h"
#include "tests/KdtoolRunner.h"
#include "tests/TestSupport.h"
#include "tests/WaveFixtures.h"

namespace {

// The first path is the one the tests open on disk; the second, with a backslash, is how the lint
// names the same file in its findings, and At builds expected prefixes from it.
constexpr char kStored[] = "_kd_data/pages.dat";
constexpr char kStoredName[] = "_kd_data\\pages.dat";

// The stored form, written out here so the fixtures don't lean on the code under test.
std::string Flipped(std::string bytes) {
  // Every byte except CR and LF is XORed with 0xFF, so line breaks sit at the same offsets in both
  // forms and applying it twice gives back the input; one function therefore both reads and writes
  // the catalogue. For example, 0xFF turns into 0x00 and 0xE5 into 0x1A, which the zero-byte and
  // end-of-file cases below rely on.
  for (char& c : bytes) {
    if (c != '\r' && c != '\n') {
      c = static_cast<char>(c ^ 0xFF);
    }
  }
  return bytes;
}

// Splits on '\n' only, so a CR stays at the end of its line; a final newline adds no empty entry,
// and empty text gives no lines at all.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// A copy of the demo disc that one case breaks.
class tDisc {
 public:
  // Each case gets its own recursive copy, so breaking it leaves the suite's shared demo disc
  // intact for the next case.
  explicit tDisc(const std::string& demo) {
    std::filesystem::copy(demo, m_Folder.Path(), std::filesystem::copy_options::recursive);
  }

  const std::string& Root() const { return m_Folder.Path(); }
  std::string operator/(const std::string& name) const { return m_Folder / name; }

  // A missing catalogue reads as empty through value_or rather than failing, so Append after
  // Remove would write only the appended text.
  std::string Catalogue() const { return Flipped(ReadFile(m_Folder / kStored).value_or("")); }
  void SetCatalogue(const std::string& plain) const {
    WriteFile(m_Folder / kStored, Flipped(plain));
  }
  // Replaces the first place of the text in the plain catalogue.
  void Edit(const std::string& from, const std::string& to) const {
    // Only the first occurrence is replaced. On a miss, ASSERT_NE returns from this void method
    // before anything is written, and the message names the text it looked for.
    std::string plain = Catalogue();
    size_t at = plain.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    SetCatalogue(plain.replace(at, from.size(), to));
  }
  void Append(const std::string& text) const { SetCatalogue(Catalogue() + text); }
  void Remove(const std::string& name) const {
    // A false return means the file was not there, so a case fails here rather than silently
    // checking an unbroken disc.
    ASSERT_TRUE(std::filesystem::remove(m_Folder / name)) << name;
  }

  // The line of the plain catalogue that holds the text, from 1; 0 when none does.
  size_t LineOf(const std::string& text) const {
    // The first line holding the text as a substring wins. For example, "page_id = xxx" finds the
    // appended line with the long id. A miss adds a non-fatal failure and returns 0, so the case
    // still runs and shows its output.
    std::vector<std::string> lines = Lines(Catalogue());
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].find(text) != std::string::npos) {
        return i + 1;
      }
    }
    ADD_FAILURE() << "no line holds " << text;
    return 0;
  }
  // "_kd_data\pages.dat:N", N the line that holds the text.
  std::string At(const std::string& text) const {
    return std::string(kStoredName) + ":" + std::to_string(LineOf(text));
  }

 private:
  // The copied disc lives exactly as long as this folder object.
  tTempDir m_Folder;
};

// The demo disc is made once per suite with "kdtool demo", and each parameterised case copies it
// instead of remaking it.
class KdtoolLintTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The pointer is static because the suite set-up is static; TearDownTestSuite deletes it and
    // resets it to null.
    s_pDemo = new tTempDir();
    tRun run = RunKdtool({"demo", *s_pDemo / "disc"});
    // On failure the demo's stderr is attached, since every later copy would start from a bad
    // disc.
    ASSERT_EQ(run.m_Exit, 0) << run.m_Err;
  }
  static void TearDownTestSuite() {
    delete s_pDemo;
    s_pDemo = nullptr;
  }
  static std::string Demo() { return *s_pDemo / "disc"; }

  static tTempDir* s_pDemo;
};

tTempDir* KdtoolLintTest::s_pDemo = nullptr;

// In this table m_Exit is 0 for cases that expect no lines or only warnings, and 1 for those that
// expect any error. m_Name also becomes the test name once the generator below rewrites it.
struct tBrokenDiscCase {
  const char* m_Name;
  int m_Exit;
  // Breaks the disc and returns the lines the check prints, in order; a line may be cut short
  // where the rest is a decoder's own text.
  std::function<std::vector<std::string>(const tDisc& disc)> m_Break;
};

// Each lambda breaks the disc first and only then builds its expectations, so At and LineOf read
// the edited catalogue and the line numbers match what the lint sees.
const tBrokenDiscCase kBrokenDiscs[] = {
    {"the demo disc as it is made", 0, [](const tDisc&) { return std::vector<std::string>{}; }},
    {"a missing screen sound", 1,
     [](const tDisc& disc) {
       disc.Remove("_kd_data/tune.wav");
       return std::vector<std::string>{
           "error: _kd_data\\tune.wav: the tune is missing from the disc"};
     }},
    {"a sound the menu refuses", 1,
     [](const tDisc& disc) {
       // The RIFF holds only a "junk" chunk. The expected text quotes the menu's own message word
       // for word, so it must not be reworded.
       WriteFile(disc / "_kd_data/click.wav", Riff(Chunk("junk", "abcd")));
       return std::vector<std::string>{
           "error: _kd_data\\click.wav: the click sound: the menu says \"No fmt chunck in "
           "_kd_data\\click.wav\""};
     }},
    {"a 24-bit arrow", 1,
     [](const tDisc& disc) {
       tBitmapFile picture;
       picture.m_BitCount = 24;
       WriteFile(disc / "_kd_data/pijl_up.bmp", picture.Bytes());
       // Two errors are expected for the one picture, in this order and with the path written as
       // shown.
       return std::vector<std::string>{
           "error: _KD_Data\\pijl_up.bmp: the item list's up arrow: the menu says \"Only 8 bit "
           "Dibs are supported\"",
           "error: _KD_Data\\pijl_up.bmp: the item list's up arrow: the menu says \"Failed to "
           "open file _KD_Data\\pijl_up.bmp\""};
     }},
    {"a picture with a longer information header", 0,
     [](const tDisc& disc) {
       tBitmapFile picture;
       // A 124-byte information header in place of 40 gives only a warning, so the exit stays 0.
       picture.m_HeaderSize = 124;
       WriteFile(disc / "_kd_data/i_racer.bmp", picture.Bytes());
       return std::vector<std::string>{
           "warning: " + disc.At("i_racer.bmp") +
           ": item_image \"_kd_data\\i_racer.bmp\": its information header is 124 bytes, not "
           "the 40-byte one the menu reads, so it shows in wrong colours; save it as a Windows "
           "bitmap of 256 colours"};
     }},
    {"the plain twin left beside the stored file", 1,
     [](const tDisc& disc) {
       WriteFile(disc / "_kd_data/pages.txt", disc.Catalogue());
       return std::vector<std::string>{
           "error: _kd_data\\pages.txt: the plain twin is left beside the stored catalogue: the "
           "menu reads it and reminds of it in a message box at every start"};
     }},
    {"no catalogue at all", 1,
     [](const tDisc& disc) {
       disc.Remove(kStored);
       return std::vector<std::string>{
           "error: _kd_data\\pages.dat: the menu says \"failed to open data file "
           "_kd_data\\pages.dat\""};
     }},
    {"an item before the first page", 1,
     [](const tDisc& disc) {
       disc.SetCatalogue("#\nitem_name = los\n" + disc.Catalogue());
       return std::vector<std::string>{
           "error: _kd_data\\pages.dat:1: an item section before the first page section "
           "(\"##\") belongs to no page, and the menu drops it"};
     }},
    {"an unknown key", 0,
     [](const tDisc& disc) {
       // The inserted key is mixed case and the warning names it in lower case, while At still
       // searches for the spelling actually written.
       disc.Edit("page_id = main\n", "page_id = main\nPage_Colour = rood\n");
       return std::vector<std::string>{"warning: " + disc.At("Page_Colour") +
                                       ": unknown key \"page_colour\" is ignored"};
     }},
    {"a marker with a name after it", 0,
     [](const tDisc& disc) {
       disc.Append("## extra\n");
       return std::vector<std::string>{"warning: " + disc.At("## extra") +
                                       ": the menu ignores this line \"## extra\""};
     }},
    {"a menu word the menu doesn't know", 1,
     [](const tDisc& disc) {
       disc.Edit("item_menu_r = close\n", "item_menu_r = sluiten\n");
       return std::vector<std::string>{
           "error: " + disc.At("sluiten") +
           ": item_menu_r \"sluiten\" is no menu mode (launcher, close or open); the item keeps "
           "the mode it had"};
     }},
    {"a page id taken already, in other letters", 1,
     [](const tDisc& disc) {
       // The expected error points back at the line holding "page_id = videos", so the lint must
       // treat ids that differ only in case as the same id.
       disc.Append("##\npage_id = VIDEOS\n");
       return std::vector<std::string>{"error: " + disc.At("VIDEOS") +
                                       ": page id \"VIDEOS\" is taken by the page at " +
                                       disc.At("page_id = videos") + " already"};
     }},
    {"an item target naming no page", 1,
     [](const tDisc& disc) {
       // The item section goes after the last page, and its target names no page.
       disc.Append("#\nitem_name = Verder\nitem_target = nergens\n");
       return std::vector<std::string>{
           "error: " + disc.At("nergens") +
           ": item_target \"nergens\" names no page; choosing the item shows \"failed to locate "
           "page nergens\""};
     }},
    {"a navigation target naming no page", 1,
     [](const tDisc& disc) {
       disc.Edit("page_navigation_target = main\n", "page_navigation_target = hoofd\n");
       return std::vector<std::string>{"error: " + disc.At("hoofd") +
                                       ": page_navigation_target \"hoofd\" names no page"};
     }},
    {"a page id longer than the launcher's restart carries", 0,
     [](const tDisc& disc) {
       // 16385 is one byte over the 16384 in the message. The warning quotes only the first 40
       // characters and then "\"...".
       std::string id(16385, 'x');
       disc.Append("##\npage_id = " + id + "\n");
       // Both warnings sit on the appended page line. The second expected line stops at "xxx"
       // because only a prefix has to match.
       std::string at = disc.At("page_id = xxx");
       return std::vector<std::string>{
           "warning: " + at + ": page id \"" + id.substr(0, 40) +
               "\"... is longer than 16384 bytes, more than the launcher's restart carries",
           "warning: " + at + ": no path from page \"main\" reaches page \"xxx"};
     }},
    {"a page no path reaches", 0,
     [](const tDisc& disc) {
       disc.Append("##\npage_id = verborgen\n");
       return std::vector<std::string>{"warning: " + disc.At("verborgen") +
                                       ": no path from page \"main\" reaches page \"verborgen\""};
     }},
    {"a page reached only by a greyed navigate button", 0,
     [](const tDisc& disc) {
       // The page verborgen is reached through the new item, but its only route onward is the
       // navigation target. With no page_button_navigate that button is greyed, so laatste counts
       // as unreached.
       disc.Append(
           "#\nitem_name = Verder\nitem_target = verborgen\n"
           "##\npage_id = verborgen\n"
           "page_navigation_target = laatste\n"
           "##\npage_id = laatste\n");
       // At("= laatste") finds the page_navigation_target line, which comes before "page_id =
       // laatste".
       return std::vector<std::string>{
           "warning: " + disc.At("= laatste") +
               ": the page names no page_button_navigate, so the navigate button is greyed out",
           "warning: " + disc.At("page_id = laatste") +
               ": no path from page \"main\" reaches page \"laatste\""};
     }},
    {"no page main", 1,
     [](const tDisc& disc) {
       // Replacing the whole catalogue leaves no line to point at, so the finding names only the
       // file.
       disc.SetCatalogue("##\npage_id = start\n");
       return std::vector<std::string>{
           "error: _kd_data\\pages.dat: there is no page \"main\", the page the menu starts on"};
     }},
    {"a missing document", 1,
     [](const tDisc& disc) {
       disc.Remove("docs/inhoud.pdf");
       return std::vector<std::string>{"error: " + disc.At("docs\\inhoud.pdf") +
                                       ": item_run \"docs\\inhoud.pdf\" is missing from the disc"};
     }},
    {"a missing program and its native twin", 1,
     [](const tDisc& disc) {
       // This removes the name without ".exe"; the error requires that neither the ".exe" named in
       // the catalogue nor this native name is on the disc.
       disc.Remove("spellen/dijk/dijk");
       return std::vector<std::string>{
           "error: " + disc.At("dijk.exe") +
           ": item_run \"spellen\\dijk\\dijk.exe\" is missing from the disc, and so is a native "
           "program of that name without \".exe\""};
     }},
    {"a missing page picture", 1,
     [](const tDisc& disc) {
       disc.Remove("_kd_data/p_blad.bmp");
       return std::vector<std::string>{
           "error: " + disc.At("p_blad.bmp") +
           ": page_image \"_kd_data\\p_blad.bmp\" is missing from the disc"};
     }},
    {"a video the player can't open", 1,
     [](const tDisc& disc) {
       // A bare "RIFF" cannot be opened, and the expected line stops at the opening quote because
       // the rest is the decoder's own text.
       WriteFile(disc / "video/uitleg.avi", "RIFF");
       return std::vector<std::string>{"error: " + disc.At("uitleg.avi") +
                                       ": item_run \"video\\uitleg.avi\": the menu says \""};
     }},
    {"a page video whose sound track the menu refuses", 1,
     [](const tDisc& disc) {
       // The page intro and the item that runs trailer.avi share this sound track, so two errors
       // are expected, in catalogue order.
       WriteFile(disc / "video/trailer.wav", "RIFF");
       return std::vector<std::string>{
           "error: " + disc.At("page_intro_avi") +
               ": page_intro_avi sound track \"video\\trailer.wav\": the menu says \"",
           "error: " + disc.At("item_run = video\\trailer.avi") +
               ": item_run sound track \"video\\trailer.wav\": the menu says \""};
     }},
    {"a document ending in capitals", 0,
     [](const tDisc& disc) {
       disc.Edit("docs\\handleiding.pdf", "docs\\handleiding.PDF");
       return std::vector<std::string>{
           "warning: " + disc.At("handleiding.PDF") +
           ": item_run \"docs\\handleiding.PDF\": the ending in capitals makes the menu start it "
           "as a program, not as a document; write \"pdf\" in lower case"};
     }},
    {"a web address the menu starts as a program", 1,
     [](const tDisc& disc) {
       disc.Edit("nummer12/index.html", "nummer12/");
       return std::vector<std::string>{
           "error: " + disc.At("nummer12/") +
           ": item_run \"http://www.kaderon.nl/nummer12/\" is a web address that doesn't end in "
           "\"htm\" or \"html\""};
     }},
    {"a password without a colon", 0,
     [](const tDisc& disc) {
       // The whole "question:answer" value is replaced by an answer alone.
       disc.Edit("Hoeveel poten heeft een spin?:acht", "acht");
       return std::vector<std::string>{
           "warning: " + disc.At("item_password") +
           ": item_password \"acht\" has no \":\": the question shown is empty and the whole "
           "value is the answer"};
     }},
    {"a password with an empty answer", 0,
     [](const tDisc& disc) {
       // The answer becomes one space, yet the value is expected to print as ending in ":", with
       // no space.
       disc.Edit("spin?:acht", "spin?: ");
       return std::vector<std::string>{"warning: " + disc.At("item_password") +
                                       ": item_password \"Hoeveel poten heeft een spin?:\" has "
                                       "an empty answer"};
     }},
    {"a character the stored form turns into a zero byte", 1,
     [](const tDisc& disc) {
       // 0xFF is stored as 0x00. "item_name = Spel" is 16 characters, so the byte sits in column
       // 17.
       disc.Edit("item_name = Spellen", "item_name = Spel\xFFlen");
       return std::vector<std::string>{"error: " + disc.At("item_name = Spel") +
                                       ": column 17: a zero byte cuts its line short"};
     }},
    {"a character the twin can't store", 1,
     [](const tDisc& disc) {
       // The line number is taken before the stored file is removed, because LineOf reads the
       // stored catalogue. The replacement keeps every line break, so the same number holds in
       // pages.txt.
       std::string line = std::to_string(disc.LineOf("item_name = Spellen"));
       std::string plain = disc.Catalogue();
       // 0xE5 XOR 0xFF is 0x1A, which is the stored byte the error names; it is again at column
       // 17.
       plain.replace(plain.find("Spellen"), 7, "Spel\xE5len");
       disc.Remove(kStored);
       WriteFile(disc / "_kd_data/pages.txt", plain);
       return std::vector<std::string>{
           "error: _kd_data\\pages.txt: the catalogue is there only in its plain form",
           "error: _kd_data\\pages.txt:" + line +
               ": column 17: byte 0xE5 can't be stored: its stored form 0x1A would end the "
               "catalogue there"};
     }},
    {"an end-of-file byte before the last page", 1,
     [](const tDisc& disc) {
       // LineOf finds the page_id line of blad, and the "##" marker just above it is one line
       // earlier.
       std::string marker = std::to_string(disc.LineOf("page_id = blad") - 1);
       std::string target = disc.At("item_target = blad");
       std::string plain = disc.Catalogue();
       // Flipped keeps the length, so an offset found in the plain text is the same offset in the
       // stored bytes. The 0x1A goes in unflipped, at column 1 of the marker line.
       std::string stored = Flipped(plain);
       stored.insert(plain.find("##\npage_id = blad"), "\x1A");
       WriteFile(disc / kStored, stored);
       // Everything after the byte goes unread, so page blad disappears and the item targeting it
       // becomes a second error.
       return std::vector<std::string>{
           std::string("error: ") + kStoredName + ":" + marker +
               ": column 1: byte 0x1A ends the catalogue here; the rest of the file is never read",
           "error: " + target + ": item_target \"blad\" names no page"};
     }},
};

class KdtoolLintBrokenDiscTest : public KdtoolLintTest,
                                 public ::testing::WithParamInterface<tBrokenDiscCase> {};

// Each case copies the demo, breaks it, runs lint and compares the exit code. The count of stdout
// lines must match exactly, and the ASSERT stops before indexing past either vector.
TEST_P(KdtoolLintBrokenDiscTest, PrintsItsFindings) {
  const tBrokenDiscCase& broken = GetParam();
  tDisc disc(Demo());
  std::vector<std::string> expected = broken.m_Break(disc);
  tRun run = RunKdtool({"lint", disc.Root()});
  EXPECT_EQ(run.m_Exit, broken.m_Exit) << run.m_Out << run.m_Err;
  std::vector<std::string> lines = Lines(run.m_Out);
  ASSERT_EQ(lines.size(), expected.size()) << run.m_Out;
  for (size_t i = 0; i < lines.size(); ++i) {
    // A prefix match lets expected lines end where the decoder's own text begins.
    EXPECT_TRUE(lines[i].starts_with(expected[i])) << lines[i] << "\nexpected\n" << expected[i];
  }
}

// Any character that is not a letter or digit becomes '_', since test names allow only those; "a
// 24-bit arrow" becomes "a_24_bit_arrow". The names in the table are distinct, so the generated
// names are too.
INSTANTIATE_TEST_SUITE_P(Discs, KdtoolLintBrokenDiscTest, ::testing::ValuesIn(kBrokenDiscs),
                         [](const ::testing::TestParamInfo<tBrokenDiscCase>& info) {
                           std::string name;
                           for (char c : std::string(info.param.m_Name)) {
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

TEST(KdtoolLintUsageTest, AFolderThatIsNoneIsAUsageError) {
  tTempDir folder;
  WriteFile(folder / "file", "x");
  // Both a path that is a plain file and one that does not exist must give exit 2, empty stdout
  // and "is no folder" on stderr.
  for (const std::string& given : {folder / "file", folder / "missing"}) {
    tRun run = RunKdtool({"lint", given});
    EXPECT_EQ(run.m_Exit, 2) << given;
    EXPECT_EQ(run.m_Out, "") << given;
    EXPECT_NE(run.m_Err.find("is no folder"), std::string::npos) << run.m_Err;
  }
  // Running lint with no folder at all is a usage error too.
  EXPECT_EQ(RunKdtool({"lint"}).m_Exit, 2);
}

// The menu logs a sound it refuses; the check keeps that from the user's own error log.
TEST(KdtoolLintLogTest, TheUsersErrorLogKeepsWhatItHeld) {
  // The disc is a fresh folder holding only the broken click.wav, not a copy of the demo. TMP is
  // given the folder that holds the user's Errors.log.
  tTempDir temp;
  tTempDir disc;
  WriteFile(temp / "Errors.log", "kept\n");
  WriteFile(disc / "_kd_data/click.wav", Riff(Chunk("junk", "abcd")));
  tScopedEnv tmp("TMP", temp.Path().c_str());
  tRun run = RunKdtool({"lint", disc.Path()});
  EXPECT_EQ(run.m_Exit, 1);
  // Only this finding is searched for in stdout, so other findings about the nearly empty disc do
  // not matter; the log must end byte for byte as it began.
  EXPECT_NE(run.m_Out.find("the click sound: the menu says \"No fmt chunck"), std::string::npos)
      << run.m_Out;
  EXPECT_EQ(ReadFile(temp / "Errors.log"), "kept\n");
}

}  // namespace
