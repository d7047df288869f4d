/*
 * Drives a headless platform's main window through short text scripts. A recording handler checks
 * the order and virtual time of each message the loop delivers. The tests also check the journal,
 * the pointer, scripted answers, window lookup, screenshots and display-mode geometry. Each
 * fixture run replaces the platform, recorder and window together: the recorder reads the new
 * platform's clock and is handed the window, so that its reactions and its default close can act
 * on it. The table test sets timers or queued work at creation, installs a per-row reaction, runs
 * the loop and compares the log line for line.
 */
#include "platform/headless/tHeadlessWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/headless/tHeadlessPlatform.h"
#include "tests/RgbImage.h"
#include "tests/TestSupport.h"

namespace {

// The menu's window on a 1024 by 768 screen.
constexpr tRect kRect{112, 84, 912, 684};

// A script that fails to parse marks the test failed with the parser's message and plays as an
// empty script.
tScript ParseScript(const std::string& text) {
  tScript::tParsed parsed = tScript::Parse(text);
  if (std::holds_alternative<std::string>(parsed)) {
    ADD_FAILURE() << std::get<std::string>(parsed);
    return {};
  }
  return std::get<tScript>(parsed);
}

std::string PointText(tPoint point) {
  return std::to_string(point.x) + "," + std::to_string(point.y);
}

// A window handler that writes down each message with the virtual time it came at
// ("25 timer 1234") and then does what the test makes it do. Unless told otherwise it answers
// the close command as the menu does: the window is hidden and destroyed.
class tRecorder : public tWindowHandler {
 public:
  using tReaction = std::function<void(tWindow&, const std::string&)>;

  explicit tRecorder(const tClock& clock) : m_Clock(clock) {}

  void OnPaint() override { Note("paint"); }
  // Note returns m_OwnClose, so a row that handles close itself keeps the window; otherwise the
  // window is hidden and then destroyed, which ends the loop.
  void OnClose() override {
    if (!Note("close") && m_pWindow != nullptr) {
      m_pWindow->Hide();
      m_pWindow->Destroy();
    }
  }
  void OnKeyDown(uint32_t virtualKey) override { Note("key " + std::to_string(virtualKey)); }
  void OnLButtonDown(tPoint point) override { Note("down " + PointText(point)); }
  void OnLButtonUp(tPoint point) override { Note("up " + PointText(point)); }
  void OnMouseMove(tPoint point) override { Note("move " + PointText(point)); }
  void OnMouseWheel(int32_t delta, tPoint point) override {
    Note("wheel " + std::to_string(delta) + " at " + PointText(point));
  }
  void OnTimer(uint32_t id) override { Note("timer " + std::to_string(id)); }
  void OnVideoNotify(uint32_t deviceId) override { Note("notify " + std::to_string(deviceId)); }
  // Idle is logged only for rows that set m_LogIdle; elsewhere a pause leaves no line in the
  // expected log.
  void OnIdle() override {
    if (m_LogIdle) {
      Note("idle");
    }
  }

  // Until this is set, Note does not react and OnClose cannot hide or destroy anything.
  tWindow* m_pWindow = nullptr;
  tReaction m_React;
  // Whether a close command is left to m_React alone.
  bool m_OwnClose = false;
  bool m_LogIdle = false;
  std::vector<std::string> m_Log;

 private:
  // Writes the message down and reacts to it; true when the reaction is the test's own.
  bool Note(const std::string& what) {
    // The time is read when the message is noted, and before the reaction runs, so a paint forced
    // inside a handler logs after that handler's own line.
    m_Log.push_back(std::to_string(m_Clock.NowMs()) + " " + what);
    if (m_React && m_pWindow != nullptr) {
      m_React(*m_pWindow, what);
    }
    // Returned for every message, but only OnClose acts on it.
    return m_OwnClose;
  }

  // Borrowed from the platform, so the recorder must be gone before the platform that owns this
  // clock is replaced.
  const tClock& m_Clock;
};

// A headless machine with the menu's window on it and a script to play.
class HeadlessLoopTest : public testing::Test {
 protected:
  void Start(const std::string& script) {
    // A window goes before the machine it was made on.
    m_pWindow.reset();
    // The recorder holds the old platform's clock, so it too goes before that platform is replaced
    // two lines below.
    m_pRecorder.reset();
    m_Options.m_Script = ParseScript(script);
    m_pPlatform = std::make_unique<tHeadlessPlatform>(m_Options);
    m_pRecorder = std::make_unique<tRecorder>(m_pPlatform->Clock());
    // The window gets the recorder as its handler; the recorder's pointer back to the window is
    // set on the next line.
    m_pWindow = m_pPlatform->CreateMainWindow("KaderonCD", kRect, *m_pRecorder);
    m_pRecorder->m_pWindow = m_pWindow.get();
  }
  void Run() { m_pPlatform->RunMessageLoop(*m_pWindow); }
  // A static downcast that rests on m_pWindow only ever being made by the headless platform's
  // CreateMainWindow.
  tHeadlessWindow& Window() { return static_cast<tHeadlessWindow&>(*m_pWindow); }

  // Destruction runs in reverse declaration order: window, then recorder, then platform.
  tHeadlessPlatform::tOptions m_Options;
  std::unique_ptr<tHeadlessPlatform> m_pPlatform;
  std::unique_ptr<tRecorder> m_pRecorder;
  std::unique_ptr<tWindow> m_pWindow;
};

struct tLoopCase {
  const char* m_Name;
  const char* m_Script;
  // What creation does before the loop runs.
  std::function<void(tWindow&)> m_Create;
  // Installed only after m_Create has run, so calls made at creation never reach it.
  tRecorder::tReaction m_React;
  // True leaves close to m_React alone, so the window survives each close and the script can go
  // on.
  bool m_OwnClose;
  bool m_LogIdle;
  std::vector<std::string> m_Expected;
};

// In the input row, click logs down then up at one point, and the wheel, which the script gives no
// point, reports the last one, 7,8.
void NoCreation(tWindow&) {}

// Times are virtual milliseconds, and a tick advances 25 ms. In the late-ticks row the wait of
// 1000 brings a single firing, and the next due time counts from that delivery: 1025 fires at the
// tick. Then 1025+49 fires late at 1074, and the last wait to 1075 falls short of 1099.
const tLoopCase kLoopCases[] = {
    {"what a handler queued comes before the paint, the paint before the next timer",
     "tick",
     [](tWindow& window) {
       // Both timers are due at the same tick and fire in the order they were set.
       window.SetTimer(1, 25);
       window.SetTimer(2, 25);
     },
     [](tWindow& window, const std::string& what) {
       if (what == "timer 1") {
         // Work queued in timer 1's handler is delivered before timer 2, although both were due at
         // 25.
         window.Invalidate();
         window.PostVideoNotify(7);
       }
     },
     false,
     false,
     {"25 timer 1", "25 notify 7", "25 paint", "25 timer 2", "25 close"}},
    {"each tick of 25 ms brings the timer once",
     "tick 3",
     [](tWindow& window) { window.SetTimer(1234, 25); },
     nullptr,
     false,
     false,
     {"25 timer 1234", "50 timer 1234", "75 timer 1234", "75 close"}},
    {"late ticks are merged, not queued",
     "wait 1000\ntick\nwait 49\nwait 1",
     [](tWindow& window) { window.SetTimer(1234, 25); },
     nullptr,
     false,
     false,
     {"1000 timer 1234", "1025 timer 1234", "1074 timer 1234", "1075 close"}},
    {"a killed timer stops; one set again starts its period anew",
     "wait 100\nkey A\nwait 500\nkey B\ntick\ntick",
     [](tWindow& window) { window.SetTimer(5, 100); },
     [](tWindow& window, const std::string& what) {
       if (what == "key 65") {
         // Key A arrives at 100 just after the timer; once killed, the timer stays silent through
         // the wait to 600.
         window.KillTimer(5);
       } else if (what == "key 66") {
         // Set again at 600 with 40 ms: the tick to 625 falls short, and the tick to 650 passes
         // 640 and fires once.
         window.SetTimer(5, 40);
       }
     },
     false,
     false,
     {"100 timer 5", "100 key 65", "600 key 66", "650 timer 5", "650 close"}},
    {"a close posted during a timer comes before the next command",
     "tick\nkey A",
     [](tWindow& window) { window.SetTimer(1, 25); },
     [](tWindow& window, const std::string& what) {
       if (what == "timer 1") {
         // With m_OwnClose true this close is only logged; it is delivered at 25, ahead of key A.
         window.PostClose();
       }
     },
     // The window stays: the script goes on, and its end closes it once more.
     true,
     false,
     {"25 timer 1", "25 close", "25 key 65", "25 close"}},
    {"the end of the script closes the window, then delivers what that posted",
     "",
     NoCreation,
     [](tWindow& window, const std::string& what) {
       if (what == "close") {
         // Posted from the end-of-script close and delivered after it in the same loop.
         window.PostVideoNotify(3);
       } else if (what == "notify 3") {
         // Destroying from the notify is what ends this loop, since the row's own close leaves the
         // window up.
         window.Destroy();
       }
     },
     true,
     false,
     {"0 close", "0 notify 3"}},
    {"destroying the window ends the loop at once",
     "key escape\nkey A\ntick",
     NoCreation,
     [](tWindow& window, const std::string& what) {
       if (what == "key 27") {
         window.PostVideoNotify(1);
         window.Invalidate();
         window.SetTimer(1, 10);
         // Once the window is destroyed, none of what was queued just above is delivered, and
         // neither are key A and the tick.
         window.Destroy();
       }
     },
     false,
     false,
     {"0 key 27"}},
    {"input comes in client coordinates and virtual-key codes",
     "move 1 2\npress 3 4\nrelease -5 6\nclick 7 8\nwheel -120\nkey pagedown\nclose",
     NoCreation,
     nullptr,
     false,
     false,
     {"0 move 1,2", "0 down 3,4", "0 up -5,6", "0 down 7,8", "0 up 7,8", "0 wheel -120 at 7,8",
      "0 key 34", "0 close"}},
    {"what creation left waiting comes before the first command",
     "key A",
     [](tWindow& window) {
       window.Invalidate();
       // Though posted after the invalidation, the notify logs first: the paint comes only after
       // posted messages.
       window.PostVideoNotify(9);
     },
     nullptr,
     false,
     false,
     {"0 notify 9", "0 paint", "0 key 65", "0 close"}},
    {"an update paints at once, and only what is invalid",
     "key A\nkey B",
     NoCreation,
     [](tWindow& window, const std::string& what) {
       if (what == "key 65") {
         window.Invalidate();
         // Paints at once, inside key A's handler; the second update finds nothing invalid and
         // paints nothing.
         window.UpdateWindow();
         window.UpdateWindow();
       }
     },
     false,
     false,
     {"0 key 65", "0 paint", "0 key 66", "0 close"}},
    {"the pause follows each command, after the timer and its paint",
     "tick\nkey A",
     [](tWindow& window) { window.SetTimer(1, 25); },
     [](tWindow& window, const std::string& what) {
       if (what == "timer 1") {
         // A pause also runs before the first command, hence the leading "0 idle", but none
         // follows the close that destroys the window.
         window.Invalidate();
       }
     },
     false,
     true,
     {"0 idle", "25 timer 1", "25 paint", "25 idle", "25 key 65", "25 idle", "25 close"}},
    {"a video's end found in the pause is delivered before the next command",
     "wait 40\nkey A",
     NoCreation,
     [idles = 0](tWindow& window, const std::string& what) mutable {
       // The counter lives in the copy installed in the recorder and starts at zero; the second
       // pause is the one after the wait to 40.
       if (what == "idle" && ++idles == 2) {
         window.PostVideoNotify(4);
         window.Invalidate();
       }
     },
     false,
     true,
     {"0 idle", "40 idle", "40 notify 4", "40 paint", "40 key 65", "40 idle", "40 close"}},
};

// Start makes a fresh platform, recorder and window for each row, so no timer, log or script
// position carries over.
TEST_F(HeadlessLoopTest, MessagesComeInTheOrderOfAWindowsLoop) {
  for (const tLoopCase& row : kLoopCases) {
    SCOPED_TRACE(row.m_Name);
    Start(row.m_Script);
    // Runs before the reaction is installed, on a loop not yet started.
    row.m_Create(*m_pWindow);
    m_pRecorder->m_React = row.m_React;
    m_pRecorder->m_OwnClose = row.m_OwnClose;
    m_pRecorder->m_LogIdle = row.m_LogIdle;
    Run();
    EXPECT_EQ(m_pRecorder->m_Log, row.m_Expected);
  }
}

TEST_F(HeadlessLoopTest, TheScriptGoesOnWhereItStoppedAndNothingComesAfterTheWindowIsGone) {
  Start("key A\nkey escape\nkey B");
  m_pRecorder->m_React = [](tWindow& window, const std::string& what) {
    if (what == "key 27") {
      // Destroying here stops the loop with key B still unplayed in the platform's script.
      window.Destroy();
    }
  };
  Run();
  EXPECT_EQ(m_pRecorder->m_Log, (std::vector<std::string>{"0 key 65", "0 key 27"}));
  EXPECT_TRUE(Window().IsDestroyed());
  // A destroyed window takes no more messages.
  Window().PostClose();
  Window().Invalidate();
  Window().UpdateWindow();
  // A second run on the destroyed window delivers nothing, so the log keeps its two lines.
  Run();
  EXPECT_EQ(m_pRecorder->m_Log.size(), 2u);

  // A second window of the same run is given the rest of the script.
  tRecorder second(m_pPlatform->Clock());
  // The script's position lives in the platform, so this window starts at key B.
  std::unique_ptr<tWindow> window = m_pPlatform->CreateMainWindow("KaderonCD", kRect, second);
  // Linked so that the end-of-script close can hide and destroy this window.
  second.m_pWindow = window.get();
  m_pPlatform->RunMessageLoop(*window);
  EXPECT_EQ(second.m_Log, (std::vector<std::string>{"0 key 66", "0 close"}));
}

TEST_F(HeadlessLoopTest, TheWindowTellsShowHideCursorAndCloseOnceEachChange) {
  Start("wait 10\nclose");
  m_pRecorder->m_React = [](tWindow& window, const std::string& what) {
    if (what == "close") {
      // This arrow is journaled at 10, between the close and the hide of the default close.
      window.SetCursor(tCursorShape::Arrow);
    }
  };
  // The repeated Show adds no line; neither does the arrow set before any hand, nor the second
  // hand.
  m_pWindow->Show();
  m_pWindow->Show();
  m_pWindow->SetCursor(tCursorShape::Arrow);
  m_pWindow->SetCursor(tCursorShape::Hand);
  m_pWindow->SetCursor(tCursorShape::Hand);
  Run();
  // The show line carries kRect's corner and its 800 by 600 size.
  EXPECT_EQ(m_pPlatform->JournalLines(),
            (std::vector<std::string>{
                R"({"t":0,"event":"window","op":"show","x":112,"y":84,"width":800,"height":600})",
                R"({"t":0,"event":"cursor","shape":"hand"})", R"({"t":10,"event":"close"})",
                R"({"t":10,"event":"cursor","shape":"arrow"})",
                R"({"t":10,"event":"window","op":"hide"})"}));
}

TEST_F(HeadlessLoopTest, ThePointerIsWhereTheScriptLastPutItOnTheScreen) {
  Start("key A\nmove 10 20\nkey B\nclick -112 -84\nkey C\nwheel 120");
  std::vector<std::string> positions;
  m_pRecorder->m_React = [&](tWindow&, const std::string& what) {
    if (what.starts_with("key")) {
      // Screen coordinates: the pointer is 0,0 before any move. A move of 10 20 in the client is
      // 122,104 on the screen, since kRect's corner is 112,84, and a click at -112 -84 brings it
      // back to 0,0.
      positions.push_back(PointText(m_pPlatform->GetCursorPos()));
    }
  };
  Run();
  EXPECT_EQ(positions, (std::vector<std::string>{"0,0", "122,104", "0,0"}));
  // Index 6 has key, move, key, down, up and key before it; the wheel's point is the click's.
  EXPECT_EQ(m_pRecorder->m_Log[6], "0 wheel 120 at -112,-84");
  EXPECT_EQ(m_pPlatform->ScreenSize().x, 1024);
  EXPECT_EQ(m_pPlatform->ScreenSize().y, 768);
}

TEST_F(HeadlessLoopTest, AnswersAndTheShellsResultAreKeptInTheScriptsOrder) {
  // The two blanks after answer leave one at the start of the text, as kGiven's first entry shows.
  Start("key A\nanswer  de Nachtwacht\ngiveup\nanswer x\nshell 2\nkey B\nshell 31\nkey C");
  std::vector<std::deque<tHeadlessPlatform::tScriptedAnswer>> answers;
  std::vector<int32_t> results;
  m_pRecorder->m_React = [&](tWindow&, const std::string& what) {
    if (what.starts_with("key")) {
      // Answers are copied, not taken, so each key sees the queue so far; by key B all three are
      // queued, the give-up as true with no text.
      answers.push_back(m_pPlatform->Answers());
      // Reads 42 before any shell line, then the last shell value reached.
      results.push_back(m_pPlatform->ShellResult());
    }
  };
  Run();
  using tAnswers = std::deque<tHeadlessPlatform::tScriptedAnswer>;
  const tAnswers kGiven = {{false, " de Nachtwacht"}, {true, ""}, {false, "x"}};
  EXPECT_EQ(answers, (std::vector<tAnswers>{{}, kGiven, kGiven}));
  EXPECT_EQ(results, (std::vector<int32_t>{42, 2, 31}));
  // TakeAnswer hands the answers out in script order, then nullopt.
  EXPECT_EQ(m_pPlatform->TakeAnswer(), kGiven[0]);
  EXPECT_EQ(m_pPlatform->TakeAnswer(), kGiven[1]);
  EXPECT_EQ(m_pPlatform->TakeAnswer(), kGiven[2]);
  EXPECT_EQ(m_pPlatform->TakeAnswer(), std::nullopt);
}

TEST_F(HeadlessLoopTest, FindWindowSeesTheOtherWindowsAndTheMenusOwnUntilItIsDestroyed) {
  // Set before the platform is made, since options are read at construction.
  m_Options.m_OtherWindows = {"Actua Soccer 2"};
  m_Options.m_ScreenSize = {800, 480};
  m_pPlatform = std::make_unique<tHeadlessPlatform>(m_Options);
  tHeadlessPlatform& platform = *m_pPlatform;
  EXPECT_TRUE(platform.FindWindow("Actua Soccer 2"));
  // Matching is by whole title and is case-sensitive.
  EXPECT_FALSE(platform.FindWindow("actua soccer 2"));
  EXPECT_FALSE(platform.FindWindow("Actua Soccer"));
  // The menu's title is not found before its window exists.
  EXPECT_FALSE(platform.FindWindow("KaderonCD"));
  EXPECT_EQ(platform.ScreenSize().x, 800);
  EXPECT_EQ(platform.ScreenSize().y, 480);

  tRecorder recorder(platform.Clock());
  {
    std::unique_ptr<tWindow> first = platform.CreateMainWindow("KaderonCD", kRect, recorder);
    // Hidden or not, the window is there.
    EXPECT_TRUE(platform.FindWindow("KaderonCD"));
    std::unique_ptr<tWindow> second = platform.CreateMainWindow("Other", kRect, recorder);
    first->Destroy();
    EXPECT_FALSE(platform.FindWindow("KaderonCD"));
    EXPECT_TRUE(platform.FindWindow("Other"));
  }
  // Leaving the scope destroys both windows, and "Other", never destroyed by a call, drops out of
  // the lookup with them.
  EXPECT_FALSE(platform.FindWindow("Other"));
  EXPECT_TRUE(platform.FindWindow("Actua Soccer 2"));
}

struct tShotCase {
  const char* m_Name;
  int32_t m_X;
  int32_t m_Y;
  uint32_t m_Colour;
};

TEST_F(HeadlessLoopTest, AScreenshotIsTheClientAreaWithAVisibleVideoOverIt) {
  constexpr uint32_t kBlue = 0x0000FF;
  constexpr uint32_t kGreen = 0x00FF00;
  constexpr uint32_t kRed = 0xFF0000;
  tTempDir dir;
  Start("screenshot " + (dir / "plain.png") + "\nkey V\nscreenshot " + (dir / "video.png") +
        "\nkey S\nscreenshot " + (dir / "screen.png") + "\nkey H\nscreenshot " +
        (dir / "hidden.png"));
  tSurface frame(2, 2);
  frame.Fill(frame.Bounds(), MakeColorRef(0, 0xFF, 0));
  tVideoWindow video;
  video.m_pFrame = &frame;
  video.m_Area = {10, 20, 30, 40};
  video.m_Visible = true;
  m_pRecorder->m_React = [&](tWindow& window, const std::string& what) {
    // The whole client is painted blue, then its top row red.
    if (what == "paint") {
      window.ClientSurface().Fill({0, 0, 800, 600}, MakeColorRef(0, 0, 0xFF));
      window.ClientSurface().Fill({0, 0, 800, 1}, MakeColorRef(0xFF, 0, 0));
    } else if (what == "key 86") {
      // From here the video covers its area of the client, 10..29 by 20..39, as the video.png rows
      // check.
      window.SetVideoWindow(&video);
    } else if (what == "key 83") {
      // A video on the screen lies where the screen's point is, over the window or not.
      video.m_OnScreen = true;
      // In screen coordinates this is 212,74 to 232,94, which is 100,-10 to 120,10 in the client,
      // so only rows 0 to 9 show, green over the red row.
      video.m_Area = {kRect.left + 100, kRect.top - 10, kRect.left + 120, kRect.top + 10};
    } else if (what == "key 72") {
      // Hidden, the video leaves the red row at 100,0 uncovered.
      video.m_Visible = false;
    }
  };
  // Queued before the loop, so the paint comes before the first screenshot.
  m_pWindow->Invalidate();
  Run();
  EXPECT_TRUE(m_pPlatform->ScriptFailures().empty());

  const tShotCase kCases[] = {
      {"plain.png", 0, 0, kRed},      {"plain.png", 15, 25, kBlue},  {"video.png", 10, 20, kGreen},
      {"video.png", 29, 39, kGreen},  {"video.png", 30, 39, kBlue},  {"video.png", 9, 25, kBlue},
      {"video.png", 10, 0, kRed},     {"screen.png", 15, 25, kBlue}, {"screen.png", 100, 0, kGreen},
      {"screen.png", 119, 9, kGreen}, {"screen.png", 120, 9, kBlue}, {"screen.png", 100, 10, kBlue},
      {"hidden.png", 15, 25, kBlue},  {"hidden.png", 100, 0, kRed},
  };
  for (const tShotCase& row : kCases) {
    std::optional<tRgbImage> picture = ReadPng(dir / row.m_Name);
    ASSERT_TRUE(picture) << row.m_Name;
    ASSERT_EQ(picture->m_Width, 800) << row.m_Name;
    ASSERT_EQ(picture->m_Height, 600) << row.m_Name;
    EXPECT_EQ(picture->At(row.m_X, row.m_Y), row.m_Colour)
        << row.m_Name << " at " << row.m_X << "," << row.m_Y;
  }
  // The video is drawn over a copy: the client area itself holds the menu's own drawing.
  EXPECT_EQ(Window().ClientSurface().GetPixel(15, 25), MakeColorRef(0, 0, 0xFF));
}

TEST_F(HeadlessLoopTest, AScreenshotThatCannotBeWrittenIsToldAndTheScriptGoesOn) {
  tTempDir dir;
  // The subdirectory does not exist, so writing the file fails.
  Start("screenshot " + (dir / "missing/shot.png") + "\nkey A");
  Run();
  EXPECT_EQ(m_pPlatform->ScriptFailures(),
            std::vector<std::string>{"can't write the screenshot " + (dir / "missing/shot.png")});
  EXPECT_EQ(m_pRecorder->m_Log, (std::vector<std::string>{"0 key 65", "0 close"}));
}

TEST(HeadlessWindowModeTest, TheWindowEventTellsTheRealWindowWhileTheClientStaysTheDesign) {
  struct tCase {
    tDisplayMode m_Mode;
    tPoint m_Screen;
    const char* m_Event;
  };
  const tCase cases[] = {
      {{1, false}, {1024, 768}, R"("x":112,"y":84,"width":800,"height":600)"},
      {{2, false}, {1920, 1200}, R"("x":160,"y":0,"width":1600,"height":1200)"},
      {{2, false}, {1024, 768}, R"("x":-288,"y":-216,"width":1600,"height":1200)"},
      {{3, false}, {3840, 2160}, R"("x":720,"y":180,"width":2400,"height":1800)"},
      {{tDisplayMode::kAutoScale, false},
       {3840, 2160},
       R"("x":720,"y":180,"width":2400,"height":1800)"},
      {{tDisplayMode::kAutoScale, false},
       {1920, 1200},
       R"("x":560,"y":300,"width":800,"height":600)"},
      {{1, true}, {1920, 1200}, R"("x":0,"y":0,"width":1920,"height":1200)"},
      {{1, true}, {800, 480}, R"("x":0,"y":0,"width":800,"height":480)"},
  };
  for (const tCase& c : cases) {
    tHeadlessPlatform::tOptions options;
    options.m_ScreenSize = c.m_Screen;
    options.m_Script = ParseScript("move 10 20");
    tHeadlessPlatform platform(std::move(options));
    // Set before the window is made.
    platform.SetDisplayMode(c.m_Mode);
    tRecorder recorder(platform.Clock());
    tPoint screen = c.m_Screen;
    // The design's 800 by 600 centred on the screen; for 800 by 480 this gives 0,-60.
    tRect rect{(screen.x - 800) / 2, (screen.y - 600) / 2, (screen.x - 800) / 2 + 800,
               (screen.y - 600) / 2 + 600};
    std::unique_ptr<tWindow> window = platform.CreateMainWindow("KaderonCD", rect, recorder);
    recorder.m_pWindow = window.get();
    window->Show();
    platform.RunMessageLoop(*window);

    const std::string where = std::string(c.m_Event);
    ASSERT_FALSE(platform.JournalLines().empty()) << where;
    // The journal gives the real window. At scale 2 on 1920 by 1200, 1600 by 1200 centred lies at
    // 160,0; on 1024 by 768 it overhangs to -288,-216. The fullscreen rows take the whole screen.
    EXPECT_EQ(platform.JournalLines()[0],
              std::string(R"({"t":0,"event":"window","op":"show",)") + c.m_Event + "}");
    // The menu's own view is the design's: its window rect, its pixels, and the pointer.
    EXPECT_EQ(window->WindowRect(), rect) << where;
    tSurface shot = static_cast<tHeadlessWindow&>(*window).Screenshot();
    EXPECT_EQ(shot.Width(), 800) << where;
    EXPECT_EQ(shot.Height(), 600) << where;
    // The client move of 10,20 reads as the design rect's corner plus 10,20, whatever the scale.
    EXPECT_EQ(PointText(platform.GetCursorPos()), PointText({rect.left + 10, rect.top + 20}))
        << where;
    // The shown window paints before the script's move.
    EXPECT_EQ(recorder.m_Log, (std::vector<std::string>{"0 paint", "0 move 10,20", "0 close"}))
        << where;
  }
}

}  // namespace
