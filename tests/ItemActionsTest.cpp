// Item actions: how run and install paths are split, and what the whole menu, run headless on a
// small disc, starts, opens and asks when an item is chosen.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/tMainFrame.h"
#include "dialogs/tPasswordDialog.h"
#include "navigation/tItemActions.h"
#include "platform/tCommandLine.h"
#include "render/ScreenTable.h"
#include "resources/PasswordPrompt.h"
#include "tests/AviFixtures.h"
#include "tests/JournalFields.h"
#include "tests/ProgramFixtures.h"
#include "tests/RgbImage.h"
#include "tests/ScenarioDisc.h"
#include "tests/TestSupport.h"
#include "tests/WaveFixtures.h"

namespace {

// ---- Splitting a path ----------------------------------------------------------------------

struct tSplitCase {
  // The path given, and the directory and file name that DirectoryOf and FileNameOf must give for
  // it.
  const char* m_Path;
  const char* m_Directory;
  const char* m_Name;
};

// Both slash and backslash count as separators, and the split is at the last one. A drive letter
// and its colon are dropped. The empty path and a bare drive give two empty parts, and the name
// keeps every dot and blank.
const tSplitCase kSplitCases[] = {
    {"apps\\tool\\setup.exe", "apps\\tool", "setup.exe"},
    {"setup.exe", "", "setup.exe"},
    // The drive goes; the folder keeps its leading backslash.
    {"D:\\apps\\setup.exe", "\\apps", "setup.exe"},
    {"\\root\\x.exe", "\\root", "x.exe"},
    {"D:setup.exe", "", "setup.exe"},
    // The root's backslash is the trailing one, and goes with it.
    {"\\x.exe", "", "x.exe"},
    {"apps/tool/setup.exe", "apps/tool", "setup.exe"},
    {"apps\\", "apps", ""},
    // Only one trailing backslash is taken off.
    {"apps\\\\setup.exe", "apps\\", "setup.exe"},
    {"docs\\my file.v2.pdf", "docs", "my file.v2.pdf"},
    {"", "", ""},
    {"C:", "", ""},
};

TEST(ItemPathTest, SplitsAsTheRuntimesPathSplitterDoes) {
  for (const tSplitCase& c : kSplitCases) {
    SCOPED_TRACE(c.m_Path);
    // Each path is checked with both functions; SCOPED_TRACE names the failing path.
    EXPECT_EQ(tItemActions::DirectoryOf(c.m_Path), c.m_Directory);
    EXPECT_EQ(tItemActions::FileNameOf(c.m_Path), c.m_Name);
  }
}

// ---- The journal ---------------------------------------------------------------------------

using tFields = tJournalFields;

std::string FieldOf(const tFields& fields, const std::string& key) {
  for (const auto& [name, value] : fields) {
    if (name == key) {
      return value;
    }
  }
  return "<none>";
}

// What a run did to the machine, in order, one text each: "exec COMMAND", "chdir PATH OK",
// "shell PATH RESULT", "message TEXT", "dialog QUESTION|ANSWER", "sound OP FILE", "video OP
// FILE|SOUNDTRACK". Other events are left out.
std::vector<std::string> Effects(const std::vector<std::string>& lines,
                                 const std::vector<std::string>& kinds) {
  // The journal's order is kept. A line with event=chdir, path=apps\tool and ok=true becomes
  // "chdir apps\tool true", and a nostart line becomes "nostart COMMAND REASON".
  std::vector<std::string> effects;
  for (const std::string& line : lines) {
    tFields fields = ParseJournalLine(line);
    std::string event = FieldOf(fields, "event");
    // Events not in kinds are skipped, so a caller can look at just the exec lines or just the
    // video lines.
    if (std::find(kinds.begin(), kinds.end(), event) == kinds.end()) {
      continue;
    }
    std::string text = event + " ";
    if (event == "exec") {
      text += FieldOf(fields, "command");
    } else if (event == "chdir") {
      text += FieldOf(fields, "path") + " " + FieldOf(fields, "ok");
    } else if (event == "shell") {
      text += FieldOf(fields, "path") + " " + FieldOf(fields, "result");
    } else if (event == "message") {
      text += FieldOf(fields, "text");
    } else if (event == "nostart") {
      text += FieldOf(fields, "command") + " " + FieldOf(fields, "reason");
    } else if (event == "dialog") {
      text += FieldOf(fields, "question") + "|" + FieldOf(fields, "answer");
    } else if (event == "sound") {
      text += FieldOf(fields, "op") + " " + FieldOf(fields, "file");
    } else if (event == "video") {
      text += FieldOf(fields, "op") + " " + FieldOf(fields, "file") + "|" +
              FieldOf(fields, "soundtrack");
    }
    // An event listed in kinds that no branch above handles still appears, as its name followed by
    // a blank.
    effects.push_back(std::move(text));
  }
  return effects;
}

// The events that show what a start did to the machine; dialogs, sounds and videos are left out
// unless a test asks for them.
const std::vector<std::string> kStartKinds = {"exec", "chdir", "shell", "message", "nostart"};

// ---- Running the menu ----------------------------------------------------------------------

std::string Point(tPoint point) {
  // Formats a point as "x y", the form a script's click line takes.
  return std::to_string(point.x) + " " + std::to_string(point.y);
}

// Where the script clicks.
const std::string kFirstRow = "500 212";
// The two rows are fixed coordinates 24 pixels apart. The buttons and logos are taken from the
// scenario disc's probe points, so they follow its layout.
const std::string kSecondRow = "500 236";
const std::string kRunButton = Point(tScenarioDisc::kRun.Probe());
const std::string kInstallButton = Point(tScenarioDisc::kInstall.Probe());
const std::string kPublisherLogo = Point(tScenarioDisc::kLogo.Probe());
const std::string kMagazineLogo = Point(tScenarioDisc::kKdAnim.Probe());

// What a run ends with when the menu is still open: a click on the publisher's link, which
// opens it.
const std::string kStillOpenScript = "tick 2\nshell 42\nclick " + kPublisherLogo + "\ntick 2\n";
const std::string kStillOpen = "shell www.orvel.nl 42";

// A disc of the scenario pictures and sounds, the folders the tests' paths name, and a
// catalogue of one page "main" with the items given.
class tItemDisc {
 public:
  // The catalogue starts with a page header naming main, and the items follow it.
  explicit tItemDisc(const std::string& items) {
    tScenarioDisc disc;
    disc.m_Intro = false;
    disc.m_Catalogue = "##\npage_id=main\n" + items;
    disc.Write(m_Folder.Path());
    // These folders let chdir into apps\tool or docs succeed. A folder such as gone is not
    // created, so its chdir is journalled as false.
    for (const char* folder : {"apps/tool", "docs", "movies", "clips"}) {
      std::filesystem::create_directories(m_Folder / folder);
    }
  }

  // Joins a name onto the disc folder, so tests can write fixture files onto the disc.
  std::string operator/(const std::string& name) const { return m_Folder / name; }

  // The journal's lines of a headless run of the script, started on the page main.
  std::vector<std::string> Run(const std::string& script) const {
    // Each run gets its own work folder holding the script and the journal, so one disc can be run
    // several times.
    tTempDir work;
    WriteFile(work / "script", script);
    std::string journal = work / "journal";
    // The child sends its stderr to /dev/null and replaces itself with the menu program: headless,
    // on this disc, with the script and journal, starting on page main. If exec fails, _exit(127)
    // ends the forked copy without running the test process's exit handlers.
    pid_t child = ::fork();
    if (child == 0) {
      std::FILE* quiet = std::freopen("/dev/null", "w", stderr);
      (void)quiet;
      ::execl(KADERON_PATH, KADERON_PATH, "--headless", "-C", m_Folder.Path().c_str(), "--script",
              (work / "script").c_str(), "--journal", journal.c_str(), "main",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A bad exit or a signal records a failure, but the journal is still read and returned.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "kaderon ended with " << status;
    std::vector<std::string> lines;
    std::string bytes = ReadFile(journal).value_or("");
    size_t start = 0;
    // Splits the journal at each '\n'. A final piece without a newline is dropped, and an empty or
    // missing journal gives no lines.
    for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
      lines.push_back(bytes.substr(start, end - start));
    }
    return lines;
  }

 private:
  tTempDir m_Folder;
};

// The first item, chosen, then its run (or install) button clicked; a second item keeps the
// page from being a one-item page.
std::string StartScript(const std::string& button, const std::string& shellBefore = "") {
  // StartScript(kRunButton, "shell 31\n") gives "click 500 212", then "shell 31", then the run
  // button's click, then kStillOpenScript. The shell line comes before the button, so it sets the
  // result of that start's own shell open.
  return "click " + kFirstRow + "\n" + shellBefore + "click " + button + "\n" + kStillOpenScript;
}

std::string ItemLines(const std::string& keys) {
  // Each item starts with "#". The second item gives the page two entries.
  return "#\nitem_name=tested\n" + keys + "\n#\nitem_name=other\nitem_run=other.exe\n";
}

// ---- Starting items ------------------------------------------------------------------------

struct tStartCase {
  // The case name shown in the trace.
  const char* m_Name;
  // The tested item's keys.
  const char* m_Keys;
  // Whether the install button is clicked instead of run.
  bool m_Install;
  // What the shell's open returns for the item.
  int m_ShellResult;
  // The expected start effects, in journal order.
  std::vector<std::string> m_Effects;
};

// The launcher line for apps\tool\setup.exe: the launcher's arguments, the item's folder and name,
// then the command that brings the menu back on page main.
const char kLauncherSetup[] =
    "exec Launch.exe 1000 \"apps\\tool\" \"setup.exe\" .. \"kaderon.exe main\"";
// The boxes shown when a PDF or MSI opens with shell result 2, each naming where to get the
// missing program.
const char kNoPdf[] =
    "message Geen applicatie gevonden om *.PDF te openen.\nU moet hiervoor Adobe Acrobat reader "
    "installeren.\nU kan deze applicatie vinden op 1 van de vorige Kaderon CDs,\nof op de website "
    "van Adobe.";
const char kNoMsi[] =
    "message Geen applicatie gevonden om *.MSI te openen.\nU moet hiervoor 'Windows Installer' "
    "installeren.\nU kan deze applicatie vinden bij de Tools op Kaderon CD 11,\nof op de website "
    "van Microsoft.";

// A program in close mode enters its folder and runs the bare name, and no still-open line
// follows. In open mode it runs the full path and the menu stays. Launcher mode enters "." and
// runs the launcher. Web pages, PDF, XLS and MSI go through the shell whatever the mode, and PDF
// and XLS keep their own close rule. A failing shell result adds a box and keeps the menu. Capital
// endings are treated as programs.
const tStartCase kStartCases[] = {
    {"program, close",
     "item_run=apps\\tool\\setup.exe\nitem_menu_r=close",
     false,
     42,
     {"chdir apps\\tool true", "exec setup.exe"}},
    {"program, open",
     "item_run=apps\\tool\\setup.exe\nitem_menu_r=open",
     false,
     42,
     {"exec apps\\tool\\setup.exe", kStillOpen}},
    {"program without folder, open",
     "item_run=setup.exe\nitem_menu_r=open",
     false,
     42,
     {"exec \\setup.exe", kStillOpen}},
    {"program without folder, close",
     "item_run=setup.exe\nitem_menu_r=close",
     false,
     42,
     {"exec setup.exe"}},
    {"program, launcher",
     "item_run=apps\\tool\\setup.exe\nitem_menu_r=launcher",
     false,
     42,
     {"chdir . true", kLauncherSetup}},
    {"drive dropped, close",
     "item_run=D:\\apps\\setup.exe\nitem_menu_r=close",
     false,
     42,
     {"chdir \\apps true", "exec setup.exe"}},
    {"missing folder, close",
     "item_run=gone\\setup.exe\nitem_menu_r=close",
     false,
     42,
     {"chdir gone false", "exec setup.exe"}},
    {"install with its own mode",
     "item_run=x.exe\nitem_install=apps\\tool\\setup.exe\n"
     "item_menu_i=open\nitem_menu_r=close",
     true,
     42,
     {"exec apps\\tool\\setup.exe", kStillOpen}},
    {"web page, close",
     "item_run=docs\\manual.html\nitem_menu_r=close",
     false,
     42,
     {"shell docs\\manual.html 42"}},
    {"web page, open",
     "item_run=docs\\manual.html\nitem_menu_r=open",
     false,
     42,
     {"shell docs\\manual.html 42", kStillOpen}},
    {"web page, launcher",
     "item_run=docs\\index.htm\nitem_menu_r=launcher",
     false,
     42,
     {"shell docs\\index.htm 42", kStillOpen}},
    {"web page without a browser, close",
     "item_run=docs\\manual.html\nitem_menu_r=close",
     false,
     31,
     {"shell docs\\manual.html 31", "message Geen WebBrowser gevonden op deze computer",
      kStillOpen}},
    {"spreadsheet closes whatever the mode",
     "item_run=docs\\list.xls\nitem_menu_r=open",
     false,
     42,
     {"shell docs\\list.xls 42"}},
    {"spreadsheet missing",
     "item_run=docs\\list.xls\nitem_menu_r=close",
     false,
     2,
     {"shell docs\\list.xls 2", "message Geen applicatie gevonden om *.XLS te openen", kStillOpen}},
    {"pdf stays whatever the mode",
     "item_run=docs\\guide.pdf\nitem_menu_r=close",
     false,
     42,
     {"shell docs\\guide.pdf 42", kStillOpen}},
    {"pdf missing",
     "item_run=docs\\guide.pdf\nitem_menu_r=close",
     false,
     2,
     {"shell docs\\guide.pdf 2", kNoPdf, kStillOpen}},
    {"installer closes",
     "item_run=setup.msi\nitem_menu_r=launcher",
     false,
     42,
     {"shell setup.msi 42"}},
    {"installer missing",
     "item_run=setup.msi\nitem_menu_r=close",
     false,
     2,
     {"shell setup.msi 2", kNoMsi, kStillOpen}},
    // A name shorter than every ending is a program.
    {"short name",
     "item_run=apps\\tool\\x\nitem_menu_r=close",
     false,
     42,
     {"chdir apps\\tool true", "exec x"}},
    {"capital ending is a program",
     "item_run=docs\\guide.PDF\nitem_menu_r=open",
     false,
     2,
     {"exec docs\\guide.PDF", kStillOpen}},
    {"capital web ending is a program",
     "item_run=docs\\index.HTM\nitem_menu_r=close",
     false,
     42,
     {"chdir docs true", "exec index.HTM"}},
    {"screen recording always through the launcher",
     "item_run=movies\\demo.scm\nitem_menu_r=open",
     false,
     42,
     {"chdir . true",
      "exec Launch.exe 1000 \"movies\" \"demo.scm\" .. \"kaderon.exe main\" "
      "\"demo.scm - lotus screencam 97\""}},
};

TEST(ItemStartTest, EachKindAndModeStartsAsDescribed) {
  for (const tStartCase& c : kStartCases) {
    SCOPED_TRACE(c.m_Name);
    tItemDisc disc(ItemLines(c.m_Keys));
    // The case's shell result is put before the button click, so it answers the start's own shell
    // open.
    std::string shell = "shell " + std::to_string(c.m_ShellResult) + "\n";
    std::vector<std::string> lines =
        disc.Run(StartScript(c.m_Install ? kInstallButton : kRunButton, shell));
    EXPECT_EQ(Effects(lines, kStartKinds), c.m_Effects);
  }
}

// In the one-item case the script never clicks a row: run works there only because the lone item
// counts as chosen, as this test expects.
TEST(ItemStartTest, AStartDropsTheSelectionUnlessThePageHasOneItem) {
  const std::string keys = "item_run=apps\\tool\\setup.exe\nitem_menu_r=open";
  const std::string twice = "click " + kRunButton + "\nclick " + kRunButton + "\n";
  {
    SCOPED_TRACE("two items: run is disabled after the first start");
    tItemDisc disc(ItemLines(keys));
    std::vector<std::string> lines = disc.Run("click " + kFirstRow + "\n" + twice);
    EXPECT_EQ(Effects(lines, {"exec"}), std::vector<std::string>{"exec apps\\tool\\setup.exe"});
  }
  {
    SCOPED_TRACE("one item: it stays selected and run stays enabled");
    tItemDisc disc("#\nitem_name=only\n" + keys + "\n");
    std::vector<std::string> lines = disc.Run(twice);
    EXPECT_EQ(Effects(lines, {"exec"}), (std::vector<std::string>{"exec apps\\tool\\setup.exe",
                                                                  "exec apps\\tool\\setup.exe"}));
  }
}

TEST(ItemStartTest, AVideoItemPlaysInTheMenuWithItsSoundTrackWhenThereIsOne) {
  // Both items use close mode, so the last assertion checks that a video start leaves the menu
  // open anyway.
  tItemDisc disc(
      "#\nitem_name=trailer\nitem_run=clips\\trailer.avi\nitem_menu_r=close\n"
      "#\nitem_name=silent\nitem_run=clips\\silent.avi\nitem_menu_r=close\n");
  tAviFixture video;
  video.m_Colours.assign(3, 0x406080);
  ASSERT_TRUE(WriteAvi(disc / "clips/trailer.avi", video));
  ASSERT_TRUE(WriteAvi(disc / "clips/silent.avi", video));
  // A mono, 11025 Hz, 8-bit track of 1100 bytes at the unsigned-PCM midpoint 0x80: about a tenth
  // of a second of silence. It sits beside trailer.avi under the same base name, while silent.avi
  // has no such file, so its soundtrack field comes out empty.
  WriteFile(disc / "clips/trailer.wav", PcmWave(1, 11025, 8, std::string(1100, '\x80')));

  // kStillOpenScript runs twice here, once after each start, so two still-open lines are expected.
  std::vector<std::string> lines = disc.Run(StartScript(kRunButton) + "click " + kSecondRow +
                                            "\nclick " + kRunButton + "\n" + kStillOpenScript);
  std::vector<std::string> opened;
  for (const std::string& effect : Effects(lines, {"video"})) {
    if (effect.starts_with("video open")) {
      opened.push_back(effect);
    }
  }
  EXPECT_EQ(opened, (std::vector<std::string>{"video open clips\\trailer.avi|clips\\trailer.wav",
                                              "video open clips\\silent.avi|"}));
  // Neither start closed the menu.
  std::vector<std::string> effects = Effects(lines, kStartKinds);
  EXPECT_EQ(std::count(effects.begin(), effects.end(), kStillOpen), 2);
  // Neither video was started as a program.
  EXPECT_EQ(std::count_if(effects.begin(), effects.end(),
                          [](const std::string& e) { return e.starts_with("exec"); }),
            0);
}

TEST(ItemStartTest, TheTwoWebLinksOpenTheirSitesAndTheMenuStays) {
  tItemDisc disc(ItemLines("item_run=x.exe"));
  // The first logo click has no shell line before it, and its expected result is 42. "shell 2"
  // makes the second link's open fail, which adds the no-browser box, and the menu still answers
  // the closing click.
  std::vector<std::string> lines = disc.Run("click " + kMagazineLogo + "\nshell 2\nclick " +
                                            kPublisherLogo + "\n" + kStillOpenScript);
  EXPECT_EQ(
      Effects(lines, kStartKinds),
      (std::vector<std::string>{"shell www.kaderon.nl 42", "shell www.orvel.nl 2",
                                "message Geen WebBrowser gevonden op deze computer", kStillOpen}));
}

// Catalogue values that a shell would read as commands: nothing but the named program is ever
// started, and its name reaches the machine as one word.
TEST(ItemStartTest, HostileNamesReachTheMachineAsPlainText) {
  // The name carries quotes, &, ;, $(…) and backticks. If any shell read it, the touch would
  // create pwned, which the test looks for on the disc.
  const std::string name = "x\" & del *.*;$(touch pwned) `id` \"y.exe";
  struct tHostileCase {
    const char* m_Mode;
    std::string m_Run;
    // The words the command line splits into; one word: the command exactly.
    std::vector<std::string> m_Words;
  };
  // Launcher mode must quote the folder and the name as separate words. Close mode gives the bare
  // name and open mode the full path, each unchanged.
  const tHostileCase cases[] = {
      {"launcher", "apps\\" + name, {"Launch.exe", "1000", "apps", name, "..", "kaderon.exe main"}},
      // A folder that ends in a backslash still ends where it should.
      {"launcher",
       "apps\\\\" + name,
       {"Launch.exe", "1000", "apps\\", name, "..", "kaderon.exe main"}},
      {"close", "apps\\" + name, {name}},
      {"open", "apps\\" + name, {"apps\\" + name}},
  };
  for (const tHostileCase& c : cases) {
    SCOPED_TRACE(c.m_Run + " " + c.m_Mode);
    tItemDisc disc(ItemLines("item_run=" + c.m_Run + "\nitem_menu_r=" + c.m_Mode));
    std::vector<std::string> lines = disc.Run(StartScript(kRunButton));
    std::vector<std::string> execs = Effects(lines, {"exec"});
    ASSERT_EQ(execs.size(), 1u);
    std::string command = execs[0].substr(std::string("exec ").size());
    // A single word is compared as raw text, because splitting a name that contains quotes would
    // change it.
    if (c.m_Words.size() == 1) {
      // A bare name or path is handed on exactly as the catalogue has it.
      EXPECT_EQ(command, c.m_Words[0]);
    } else {
      // Split must give exactly these words, with the whole hostile name as one word.
      EXPECT_EQ(tCommandLine::Split(command), c.m_Words);
    }
    EXPECT_FALSE(std::filesystem::exists(disc / "pwned"));
  }
}

TEST(ItemStartTest, TheLauncherCommandIsTheDescribedOneForPlainNames) {
  tItemDisc disc(ItemLines("item_run=apps\\tool\\setup.exe\nitem_menu_r=launcher"));
  std::vector<std::string> lines = disc.Run(StartScript(kRunButton));
  std::vector<std::string> execs = Effects(lines, {"exec"});
  ASSERT_EQ(execs.size(), 1u);
  // substr(5) drops the "exec " prefix. A plain path then splits into the six launcher words.
  EXPECT_EQ(tCommandLine::Split(execs[0].substr(5)),
            (std::vector<std::string>{"Launch.exe", "1000", "apps\\tool", "setup.exe", "..",
                                      "kaderon.exe main"}));
}

// ---- Programs that can't start -------------------------------------------------------------

// The box for a program that can't start: its name, then what it lacks.
std::string CantStart(const std::string& program, const std::string& why) {
  // The box text: the program's quoted name on the first line, then the reason.
  return "message Het programma \"" + program + "\" kan niet gestart worden.\n" + why;
}

// The reason lines, which kCantStartCases pairs with the journal's nostart reasons: missing,
// not-a-program, needs-wine, wine-failed and needs-dosbox.
const char kMissing[] = "Het staat niet op deze CD en niet op deze computer.";
const char kNotProgram[] = "Het is geen programma dat deze computer kan uitvoeren.";
const char kNeedsWine[] = "Het is een Windows-programma.\nU moet hiervoor 'wine' installeren.";
const char kWineFailed[] = "Wine kon het niet starten.";
const char kNeedsDosbox[] =
    "Het is een DOS-programma, dat wine met DOSBox start.\nU moet hiervoor 'wine' en 'dosbox' "
    "installeren.";

struct tCantStartCase {
  const char* m_Name;
  const char* m_Keys;
  // Script lines that tell the machine what it has, before the run button is clicked.
  std::string m_Machine;
  std::vector<std::string> m_Effects;
};

// A program named by its bare name in another letter case still matches, as the SETUP.EXE case
// expects. In launcher mode the nostart command carries quotes. A missing launcher is reported
// under the launcher's own name.
const tCantStartCase kCantStartCases[] = {
    {"windows program without wine, close",
     "item_run=apps\\tool\\setup.exe\nitem_menu_r=close",
     "wine no\nprogram windows apps\\tool\\setup.exe\n",
     {"nostart setup.exe needs-wine", CantStart("setup.exe", kNeedsWine)}},
    {"told by its bare name, launcher",
     "item_run=apps\\tool\\setup.exe\nitem_menu_r=launcher",
     "wine no\nprogram windows SETUP.EXE\n",
     {"nostart \"setup.exe\" needs-wine", CantStart("setup.exe", kNeedsWine)}},
    {"missing program, launcher",
     "item_run=apps\\tool\\setup.exe\nitem_menu_r=launcher",
     "program missing apps\\tool\\setup.exe\n",
     {"nostart \"setup.exe\" missing", CantStart("setup.exe", kMissing)}},
    {"missing launcher",
     "item_run=apps\\tool\\setup.exe\nitem_menu_r=launcher",
     "program missing Launch.exe\n",
     {"nostart Launch.exe missing", CantStart("Launch.exe", kMissing)}},
    {"screen recording without the launcher",
     "item_run=movies\\demo.scm\nitem_menu_r=open",
     "program missing launch.exe\n",
     {"nostart Launch.exe missing", CantStart("Launch.exe", kMissing)}},
    {"dos program without dosbox, open",
     "item_run=apps\\tool\\old.com\nitem_menu_r=open",
     "dosbox no\nprogram dos apps\\tool\\old.com\n",
     {"nostart apps\\tool\\old.com needs-dosbox", CantStart("old.com", kNeedsDosbox), kStillOpen}},
    {"nothing that runs, close",
     "item_run=apps\\tool\\readme\nitem_menu_r=close",
     "program other apps\\tool\\readme\n",
     {"nostart readme not-a-program", CantStart("readme", kNotProgram)}},
    // What the machine was told last counts.
    {"wine installed after all",
     "item_run=apps\\tool\\setup.exe\nitem_menu_r=close",
     "wine no\nprogram windows setup.exe\nwine yes\n",
     {"chdir apps\\tool true", "exec setup.exe"}},
    // Wine is there but fails at once: the menu has gone back to the disc's root and stays.
    {"wine failing at once, close",
     "item_run=apps\\tool\\setup.exe\nitem_menu_r=close",
     "wine fails\nprogram windows apps\\tool\\setup.exe\n",
     {"chdir apps\\tool true", "exec setup.exe", "nostart setup.exe wine-failed", "chdir \\ true",
      CantStart("setup.exe", kWineFailed)}},
    {"wine failing at once, open",
     "item_run=apps\\tool\\old.com\nitem_menu_r=open",
     "wine fails\nprogram dos apps\\tool\\old.com\n",
     {"exec apps\\tool\\old.com", "nostart apps\\tool\\old.com wine-failed",
      CantStart("old.com", kWineFailed)}},
    {"wine failing does not touch native programs",
     "item_run=apps\\tool\\setup.exe\nitem_menu_r=close",
     "wine fails\nprogram native apps\\tool\\setup.exe\n",
     {"chdir apps\\tool true", "exec setup.exe"}},
};

// A program that can't start is said so in a box; the menu stays on its page with the item still
// chosen, so a second click on run says it again.
TEST(ItemCantStartTest, TheMenuSaysWhyAndStaysAsItWas) {
  for (const tCantStartCase& c : kCantStartCases) {
    SCOPED_TRACE(c.m_Name);
    tItemDisc disc(ItemLines(c.m_Keys));
    // Run is clicked twice after the row is chosen, so the test can see whether the box comes
    // again.
    std::vector<std::string> lines =
        disc.Run(c.m_Machine + "click " + kFirstRow + "\nclick " + kRunButton + "\n" + "click " +
                 kRunButton + "\n" + kStillOpenScript);
    // Example: "missing launcher" expects a nostart and a box. Since its last effect is no exec,
    // this becomes nostart, box, nostart, box, still-open. A case that ends on an exec closed the
    // menu, so the second click and kStillOpenScript add nothing.
    std::vector<std::string> expected = c.m_Effects;
    if (expected.back() == kStillOpen) {
      expected.pop_back();
    }
    bool started = expected.back().starts_with("exec");
    if (!started) {
      // The run button is still enabled and the item still chosen: the box comes again.
      std::vector<std::string> twice = expected;
      twice.insert(twice.end(), expected.begin(), expected.end());
      expected = twice;
      expected.push_back(kStillOpen);
    }
    EXPECT_EQ(Effects(lines, kStartKinds), expected);
  }
}

// Files on the disc are judged by what they hold, as the real machine does.
TEST(ItemCantStartTest, TheDiscsOwnFilesAreJudgedByTheirHeaders) {
  tItemDisc disc(ItemLines("item_run=apps\\tool\\game.exe\nitem_menu_r=launcher"));
  // The file is written as GAME.EXE, while the catalogue names game.exe, and it holds a DOS
  // header. The machine lines say nothing about it.
  WriteDosProgram(disc / "apps/tool/GAME.EXE");
  std::vector<std::string> lines = disc.Run("dosbox no\n" + StartScript(kRunButton));
  EXPECT_EQ(Effects(lines, kStartKinds),
            (std::vector<std::string>{"nostart \"game.exe\" needs-dosbox",
                                      CantStart("game.exe", kNeedsDosbox), kStillOpen}));
  // The same disc is run again without "dosbox no", and the launcher starts the game.
  lines = disc.Run(StartScript(kRunButton));
  EXPECT_EQ(Effects(lines, {"exec"}),
            std::vector<std::string>{
                "exec Launch.exe 1000 \"apps\\tool\" \"game.exe\" .. \"kaderon.exe main\""});
}

// A Windows program on the disc is found in the item's folder once the menu has entered it.
TEST(ItemCantStartTest, WineFailingAtOnceIsToldForTheDiscsOwnPrograms) {
  tItemDisc disc(ItemLines("item_run=apps\\tool\\game.exe\nitem_menu_r=close"));
  WriteWindowsProgram(disc / "apps/tool/GAME.EXE");
  std::vector<std::string> lines = disc.Run("wine fails\n" + StartScript(kRunButton));
  // After wine fails, the menu changes back to the disc's root before the box, and the menu stays.
  EXPECT_EQ(Effects(lines, kStartKinds),
            (std::vector<std::string>{"chdir apps\\tool true", "exec game.exe",
                                      "nostart game.exe wine-failed", "chdir \\ true",
                                      CantStart("game.exe", kWineFailed), kStillOpen}));
  // With wine present the same program starts, and the menu closes: there is no still-open line.
  lines = disc.Run("wine yes\n" + StartScript(kRunButton));
  EXPECT_EQ(Effects(lines, kStartKinds),
            (std::vector<std::string>{"chdir apps\\tool true", "exec game.exe"}));
}

// ---- The password question -----------------------------------------------------------------

const char kProtected[] =
    "#\nitem_name=first\nitem_run=apps\\one.exe\nitem_menu_r=open\n"
    "item_password= Wat is de hoofdstad? : van Nederland : Amsterdam \n"
    "#\nitem_name=second\nitem_run=apps\\two.exe\nitem_menu_r=open\n"
    "item_password=Nog een vraag:Utrecht\n";

struct tPasswordCase {
  const char* m_Name;
  const char* m_Reply;
  std::vector<std::string> m_Effects;
};

std::string Question(const std::string& question) {
  // The expected dialog effect up to the "|"; each case appends the answer the journal should
  // record.
  return "dialog " + g_PasswordPrompt + question + "|";
}

// The sound for a wrong or given-up answer. Every other sound is erased from the effects before
// comparing.
const char kBadPass[] = "sound play _kd_data\\badpass.wav";

TEST(ItemPasswordTest, TheAnswerDecidesWhetherTheItemCanBeChosen) {
  const std::string first = Question("Wat is de hoofdstad?");
  // The scripted reply answers the first question only: in the wrong cases the second dialog
  // records an empty answer and fails too. An answer differing only in letter case is accepted.
  const tPasswordCase cases[] = {
      // Once one question is answered right no item asks again: the second starts at once.
      {"right in other letter case",
       "answer aMSTERDAM",
       {first + "aMSTERDAM", "exec apps\\one.exe", "exec apps\\two.exe"}},
      {"right with a trailing blank is wrong",
       "answer Amsterdam ",
       {first + "Amsterdam ", kBadPass, Question("Nog een vraag") + "", kBadPass}},
      {"given up", "giveup", {first, kBadPass, Question("Nog een vraag"), kBadPass}},
  };
  // The first item is chosen and run, then the second.
  const std::string chooseAndRun = "click " + kRunButton + "\n";
  for (const tPasswordCase& c : cases) {
    SCOPED_TRACE(c.m_Name);
    // Each case gets a fresh disc, so an earlier right answer doesn't carry over.
    tItemDisc disc(kProtected);
    std::string script = std::string(c.m_Reply) + "\nclick " + kFirstRow + "\n" + chooseAndRun +
                         "click " + kSecondRow + "\n" + chooseAndRun;
    std::vector<std::string> effects =
        Effects(disc.Run(script), {"exec", "dialog", "sound", "message"});
    std::erase_if(effects,
                  [](const std::string& e) { return e.starts_with("sound") && e != kBadPass; });
    EXPECT_EQ(effects, c.m_Effects);
  }
}

TEST(ItemPasswordTest, AValueWithoutColonIsAllAnswerAndAnEmptyAnswerIsRightWhenGivenUp) {
  const tPasswordCase cases[] = {
      {"no colon: no question", "answer geheim", {Question("") + "geheim", "exec one.exe"}},
      {"empty answer part", "giveup", {Question("Druk op geen idee") + "", "exec one.exe"}},
  };
  // passwords[i] goes with cases[i].
  const char* passwords[] = {"geheim", "Druk op geen idee:"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].m_Name);
    tItemDisc disc(ItemLines(std::string("item_run=one.exe\nitem_menu_r=close\nitem_password=") +
                             passwords[i]));
    std::string script = std::string(cases[i].m_Reply) + "\n" + StartScript(kRunButton);
    std::vector<std::string> effects =
        Effects(disc.Run(script), {"exec", "dialog", "sound", "message"});
    std::erase_if(effects,
                  [](const std::string& e) { return e.starts_with("sound") && e != kBadPass; });
    EXPECT_EQ(effects, cases[i].m_Effects);
  }
}

TEST(ItemPasswordTest, AQuestionHeldOpenShowsInTheScreenshotsWhileTheMenuGoesOn) {
  tItemDisc disc(kProtected);
  tTempDir shots;
  // "hold" keeps the question open while the script goes on. Screenshots are taken as it opens,
  // three ticks later, and after Amsterdam is typed and entered.
  std::string script = "hold\nclick " + kFirstRow + "\nscreenshot " + shots / "open.png" +
                       "\ntick 3\nscreenshot " + shots / "later.png" +
                       "\ntype Amsterdam\nkey enter\nscreenshot " + shots / "answered.png" +
                       "\nclick " + kRunButton + "\n";
  EXPECT_EQ(Effects(disc.Run(script), {"exec", "dialog"}),
            (std::vector<std::string>{Question("Wat is de hoofdstad?") + "Amsterdam",
                                      "exec apps\\one.exe"}));
  // The dialog as the menu asks it, in the menu's colours, nothing typed yet.
  tPasswordDialog asked;
  asked.m_Question = g_PasswordPrompt + "Wat is de hoofdstad?";
  asked.Open();
  tSurface drawn(tPasswordDialog::kWidth, tPasswordDialog::kHeight);
  asked.Paint(drawn, tDialogColors{MakeColorRef(0, 0, 0), MakeColorRef(255, 255, 255)});
  const std::vector<uint32_t> dialog(drawn.Pixels(),
                                     drawn.Pixels() + drawn.Width() * drawn.Height());
  // The dialog's rectangle on the screen, from its fixed offset and size.
  const tRect where{tPasswordDialog::kOffsetX, tPasswordDialog::kOffsetY,
                    tPasswordDialog::kOffsetX + tPasswordDialog::kWidth,
                    tPasswordDialog::kOffsetY + tPasswordDialog::kHeight};
  std::optional<tRgbImage> open = ReadPng(shots / "open.png");
  std::optional<tRgbImage> later = ReadPng(shots / "later.png");
  std::optional<tRgbImage> answered = ReadPng(shots / "answered.png");
  ASSERT_TRUE(open && later && answered);
  EXPECT_EQ(open->PixelsOf(where), dialog);
  EXPECT_EQ(later->PixelsOf(where), dialog);
  // The menu's animations went on under it, and once answered it is gone.
  const tPoint logo = tScenarioDisc::kKdAnim.Probe();
  // The logo pixel differs between the first two shots, so the animation went on under the open
  // dialog.
  EXPECT_NE(open->At(logo.x, logo.y), later->At(logo.x, logo.y));
  // After answering, the dialog's rectangle no longer shows the dialog.
  EXPECT_NE(answered->PixelsOf(where), dialog);
}

}  // namespace
