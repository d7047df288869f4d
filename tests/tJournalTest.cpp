/*
 * Checks how journal lines are built and written, then which effects of the headless machine show
 * up in its journal. A line is one JSON object: the time in milliseconds, the event name, then the
 * event's fields in the order they were given. Texts are read as Windows-1252 and written as
 * escaped UTF-8. Each line goes to an optional output stream and is also kept in memory. In the
 * JournalEventsTest fixture, the error log path and the options are set before the platform is
 * built on first use. Each test then drives the platform and compares its kept journal lines.
 */
#include "platform/headless/tJournal.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/tRegistry.h"
#include "media/SoundDevice.h"
#include "media/tVideoOwner.h"
#include "media/tVideoPlayer.h"
#include "platform/ErrorLog.h"
#include "platform/headless/tHeadlessPlatform.h"
#include "platform/headless/tVirtualClock.h"
#include "platform/tCodePage.h"
#include "tests/AviFixtures.h"
#include "tests/TestSupport.h"
#include "tests/WaveFixtures.h"

namespace {

struct tLineCase {
  const char* m_Name;
  uint64_t m_TimeMs;
  tEvent m_Event;
  const char* m_Line;
};

// Keys are never merged or sorted. In the last case a field named "t" is written a second time
// after the fields in front, and an int64 of 4294967295 comes out as a plain number.
TEST(JournalTest, LinesHoldTimeThenEventThenTheFieldsInOrder) {
  const tLineCase kCases[] = {
      {"no fields", 0, tEvent("close"), R"({"t":0,"event":"close"})"},
      {"numbers", 25,
       tEvent("window", {{"op", "show"}, {"x", 112}, {"y", -84}, {"width", 800}, {"height", 600}}),
       R"({"t":25,"event":"window","op":"show","x":112,"y":-84,"width":800,"height":600})"},
      {"truth", 1234567890123, tEvent("chdir", {{"path", "C:\\GAMES"}, {"ok", false}}),
       R"({"t":1234567890123,"event":"chdir","path":"C:\\GAMES","ok":false})"},
      {"a field named like the keys in front", 3,
       tEvent("setting", {{"value", int64_t{4294967295}}, {"t", true}}),
       R"({"t":3,"event":"setting","value":4294967295,"t":true})"},
  };
  for (const tLineCase& row : kCases) {
    EXPECT_EQ(tJournal::FormatLine(row.m_TimeMs, row.m_Event), row.m_Line) << row.m_Name;
  }
}

struct tQuoteCase {
  std::string m_Ansi;
  const char* m_Json;
};

TEST(JournalTest, TextsAreWindows1252WrittenAsEscapedUtf8) {
  const tQuoteCase kCases[] = {
      {"plain", R"("plain")"},
      {"", R"("")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"_kd_data\\click.wav", R"("_kd_data\\click.wav")"},
      {"a/b", R"("a/b")"},
      {"two\nlines\r\tand\b\f", R"("two\nlines\r\tand\b\f")"},
      {std::string("nul\0x", 5), R"("nul\u0000x")"},
      {"\x01\x1F\x7F", R"("\u0001\u001F\u007F")"},
      {"\x0B\x1A\x1B", R"("\u000B\u001A\u001B")"},
      // Letters of the code page become their UTF-8 bytes.
      {"caf\xE9 \xC4\xFF", "\"caf\xC3\xA9 \xC3\x84\xC3\xBF\""},
      {"\x80 \x85 \x99", "\"\xE2\x82\xAC \xE2\x80\xA6 \xE2\x84\xA2\""},
      // The bytes the code page leaves unassigned are the C1 controls, escaped.
      {"\x81\x8D\x8F\x90\x9D", R"("\u0081\u008D\u008F\u0090\u009D")"},
      {"\xA0", "\"\xC2\xA0\""},
  };
  for (const tQuoteCase& row : kCases) {
    EXPECT_EQ(tJournal::Quote(row.m_Ansi), row.m_Json) << row.m_Ansi;
  }
  // FormatLine quotes field texts the same way Quote does.
  EXPECT_EQ(tJournal::FormatLine(0, tEvent("message", {{"text", "\xE9\xE9n"}})),
            "{\"t\":0,\"event\":\"message\",\"text\":\"\xC3\xA9\xC3\xA9n\"}");
}

// Each byte of the code page, and a line holding them all, read back through a JSON reader as
// the code page's characters.
TEST(JournalTest, EveryByteReadsBackAsItsCharacter) {
  // Parsing without exceptions turns a badly quoted string into a discarded value, so a fault
  // fails is_string instead of throwing. The combined text includes the NUL byte.
  std::string all;
  for (int c = 0; c <= 0xFF; ++c) {
    std::string ansi(1, static_cast<char>(c));
    all += ansi;
    nlohmann::json read = nlohmann::json::parse(tJournal::Quote(ansi), nullptr, false);
    ASSERT_TRUE(read.is_string()) << c;
    EXPECT_EQ(read.get<std::string>(), tCodePage::ToUtf8(ansi)) << c;
  }
  nlohmann::json line = nlohmann::json::parse(
      tJournal::FormatLine(42, tEvent("message", {{"text", all}, {"ok", true}})), nullptr, false);
  ASSERT_TRUE(line.is_object());
  EXPECT_EQ(line["t"], 42);
  EXPECT_EQ(line["event"], "message");
  EXPECT_EQ(line["text"], tCodePage::ToUtf8(all));
  EXPECT_EQ(line["ok"], true);
}

// The stream gets each line followed by a newline, while Lines keeps it without one. The time is
// read from the clock at each Write, so the two lines carry 0 and 75.
TEST(JournalTest, EachLineGoesOutWholeWithTheClocksTimeAndIsKept) {
  tVirtualClock clock;
  std::ostringstream out;
  tJournal journal(clock, &out);
  journal.Write(tEvent("page", {{"id", "main"}}));
  clock.Advance(75);
  journal.Write(tEvent("close"));
  EXPECT_EQ(out.str(),
            "{\"t\":0,\"event\":\"page\",\"id\":\"main\"}\n{\"t\":75,\"event\":\"close\"}\n");
  EXPECT_EQ(journal.Lines(), (std::vector<std::string>{R"({"t":0,"event":"page","id":"main"})",
                                                       R"({"t":75,"event":"close"})"}));
  EXPECT_TRUE(journal.Ok());

  // With no stream the lines are only kept, and Ok stays true.
  tJournal inMemory(clock, nullptr);
  inMemory.Write(tEvent("close"));
  EXPECT_EQ(inMemory.Lines(), std::vector<std::string>{R"({"t":75,"event":"close"})"});
  EXPECT_TRUE(inMemory.Ok());
}

// The badbit is set before any write, so the first write fails. Ok turns false, yet the line is
// still kept.
TEST(JournalTest, AnOutputThatFailsIsToldAndTheLinesAreStillKept) {
  tVirtualClock clock;
  std::ostringstream out;
  out.setstate(std::ios::badbit);
  tJournal journal(clock, &out);
  journal.Write(tEvent("close"));
  EXPECT_FALSE(journal.Ok());
  EXPECT_EQ(journal.Lines().size(), 1u);
}

// The effects the headless machine writes to its journal.
class JournalEventsTest : public testing::Test {
 protected:
  // The saved old path goes back in TearDown. m_Options must be complete here, because Platform()
  // reads it only once, when it first builds the machine.
  void SetUp() override {
    std::strcpy(m_OldLogPath, g_LogPath);
    std::strcpy(g_LogPath, (m_Dir / "Errors.log").c_str());
    m_Options.m_DiscRoot = m_Dir.Path();
    m_Options.m_pJournal = &m_Out;
  }
  void TearDown() override {
    // Releases the sound device the platform may have opened, so the next test does not start with
    // it.
    ReleaseSoundDevice();
    std::strcpy(g_LogPath, m_OldLogPath);
  }
  // Built lazily so a test can change m_Options, reset m_pPlatform and get a fresh machine built
  // from the new options.
  tHeadlessPlatform& Platform() {
    if (!m_pPlatform) {
      m_pPlatform = std::make_unique<tHeadlessPlatform>(m_Options);
    }
    return *m_pPlatform;
  }
  void Put(const std::string& path, const std::string& bytes) { WriteFile(m_Dir / path, bytes); }

  char m_OldLogPath[kLogPathSize] = {};
  tTempDir m_Dir;
  std::ostringstream m_Out;
  tHeadlessPlatform::tOptions m_Options;
  std::unique_ptr<tHeadlessPlatform> m_pPlatform;
};

struct tColourCase {
  tColorRef m_Background;
  tColorRef m_Text;
  const char* m_Name;
};

// A box shown before any SetDialogColors reports "default". White on black gets a name, and other
// pairs read text colour "-on-" background as #RRGGBB. For example, background 0x123456 with text
// 0xABCDEF gives "#ABCDEF-on-#123456", and black on white is written in hex too. The clock never
// moves, so every t is 0.
TEST_F(JournalEventsTest, MessageBoxesTellTheirColoursBeforeAndAfterTheyAreSet) {
  tHeadlessPlatform& platform = Platform();
  platform.MessageBox("KaderonCD", "Deze applicatie heeft minstens een schermresolutie");
  const tColourCase kCases[] = {
      {MakeColorRef(0, 0, 0), MakeColorRef(255, 255, 255), "white-on-black"},
      {MakeColorRef(255, 255, 255), MakeColorRef(0, 0, 0), "#000000-on-#FFFFFF"},
      {MakeColorRef(0x12, 0x34, 0x56), MakeColorRef(0xAB, 0xCD, 0xEF), "#ABCDEF-on-#123456"},
  };
  std::vector<std::string> expected = {
      R"({"t":0,"event":"message","caption":"KaderonCD","text":"Deze applicatie heeft minstens een schermresolutie","colors":"default"})"};
  for (const tColourCase& row : kCases) {
    platform.SetDialogColors(row.m_Background, row.m_Text);
    platform.MessageBox("avi error", "x");
    expected.push_back(
        std::string(R"({"t":0,"event":"message","caption":"avi error","text":"x","colors":")") +
        row.m_Name + "\"}");
  }
  EXPECT_EQ(platform.JournalLines(), expected);
  EXPECT_EQ(platform.MessageBoxes().size(), 4u);
  std::string written;
  for (const std::string& line : expected) {
    written += line + "\n";
  }
  EXPECT_EQ(m_Out.str(), written);
}

// Only DWORD writes that succeed become "setting" lines, with the unsigned value and the time of
// 50 set before them. The read, the string value and the refused name with a newline add nothing.
TEST_F(JournalEventsTest, EachStoredDwordIsASettingAndNothingElseIs) {
  tHeadlessPlatform& platform = Platform();
  tRegistry registry(platform.Settings());
  registry.SetMainKey(kSoundKeyPath);
  ASSERT_TRUE(registry.OpenKey());
  platform.Clock().Advance(50);
  EXPECT_TRUE(registry.WriteValue(kSoundValueName, 0));
  EXPECT_TRUE(registry.WriteValue(kSoundValueName, 0xFFFFFFFF));
  uint32_t value = 7;
  EXPECT_TRUE(registry.ReadValue(kSoundValueName, value));
  EXPECT_EQ(value, 0xFFFFFFFFu);

  // A value of another type, and a write the store refuses, are no settings to tell.
  tSettingsStore& store = platform.Settings();
  std::optional<tSettingsStore::tKey> key = store.CreateKey(kSoundKeyPath);
  ASSERT_TRUE(key.has_value());
  EXPECT_TRUE(store.SetValue(*key, "name", tSettingsStore::kString, "abc", 4));
  uint32_t one = 1;
  EXPECT_FALSE(store.SetValue(*key, "bad\nname", tSettingsStore::kDword, &one, sizeof one));
  EXPECT_EQ(
      platform.JournalLines(),
      (std::vector<std::string>{
          R"({"t":50,"event":"setting","key":"Software\\Orvel Productions\\KaderonCD\\12.00.000","name":"sound","value":0})",
          R"({"t":50,"event":"setting","key":"Software\\Orvel Productions\\KaderonCD\\12.00.000","name":"sound","value":4294967295})"}));
}

// Play(false), Stop and Play(true) are told as play, stop and loop. The file name comes from
// CreateBuffer, and the stop and loop lines carry the time after Advance(30).
TEST_F(JournalEventsTest, SoundsTellPlayLoopAndStopWithTheirFile) {
  tHeadlessPlatform& platform = Platform();
  std::unique_ptr<tSoundDevice> device = platform.OpenSoundDevice();
  ASSERT_NE(device, nullptr);
  std::vector<uint8_t> samples(800, 0x80);
  auto buffer = device->CreateBuffer(Pcm(1, 8000, 1, 8), samples.data(), samples.size(),
                                     "_kd_data\\click.wav");
  ASSERT_NE(buffer, nullptr);
  buffer->Play(false);
  platform.Clock().Advance(30);
  buffer->Stop();
  buffer->Play(true);
  EXPECT_EQ(platform.JournalLines(),
            (std::vector<std::string>{
                R"({"t":0,"event":"sound","op":"play","file":"_kd_data\\click.wav"})",
                R"({"t":30,"event":"sound","op":"stop","file":"_kd_data\\click.wav"})",
                R"({"t":30,"event":"sound","op":"loop","file":"_kd_data\\click.wav"})"}));
}

// Only the readable wave gets a line, and its name is written as passed, with case and backslashes
// kept. A bare "RIFF" header and a missing file give none.
TEST_F(JournalEventsTest, ASoundFileIsToldOnlyWhenItCanBePlayed) {
  Put("_kd_data/extro.wav", PcmWave(1, 8000, 8, std::string(80, '\x80')));
  Put("_kd_data/broken.wav", "RIFF");
  tHeadlessPlatform& platform = Platform();
  platform.PlaySoundFile("_KD_Data\\extro.wav");
  platform.PlaySoundFile("_KD_Data\\broken.wav");
  platform.PlaySoundFile("_KD_Data\\missing.wav");
  EXPECT_EQ(
      platform.JournalLines(),
      std::vector<std::string>{R"({"t":0,"event":"playsound","file":"_KD_Data\\extro.wav"})"});

  // A new machine without a sound device tells nothing, even for the good file.
  m_pPlatform.reset();
  m_Options.m_NoSoundDevice = true;
  Platform().PlaySoundFile("_KD_Data\\extro.wav");
  EXPECT_TRUE(Platform().JournalLines().empty());
}

// Drops notifications, hands out the platform's virtual clock so video times match the journal,
// and reports a 1024 by 768 screen.
class tOwner : public tVideoOwner {
 public:
  explicit tOwner(tVirtualClock& clock) : m_Clock(clock) {}
  void PostVideoNotify(uint32_t) override {}
  tClock& Clock() override { return m_Clock; }
  tPoint ScreenSize() const override { return {1024, 768}; }

 private:
  tVirtualClock& m_Clock;
};

TEST_F(JournalEventsTest, VideosTellOpenPlayAndClose) {
  tAviFixture video;
  video.m_Colours = {0xE02020, 0x20E020};
  ASSERT_TRUE(WriteAvi(m_Dir / "_kd_data/intro.avi", video));
  tHeadlessPlatform& platform = Platform();
  tOwner owner(platform.Clock());
  tVideoPlayer player(platform);

  // A missing file is still told as opened, followed by an "avi error" message box.
  player.OpenVideo(owner, "_kd_data\\missing.avi", "");
  // Without a sound device the sound track is not loaded, but it is named all the same.
  player.OpenVideo(owner, "_kd_data\\intro.avi", "_kd_data\\intro.wav");
  // The play line's rectangle is built from these calls: right 1 + 426 = 427 and bottom 200 + 240
  // = 440. Move, Resize and SetMode write no lines of their own, since only five lines come out in
  // all.
  player.Move(1, 200);
  player.Resize(426, 240);
  player.SetMode(tVideoMode::InWindow);
  player.Play();
  platform.Clock().Advance(100);
  // Told at t 100; the second close writes nothing.
  player.CloseVideo();
  // Nothing is open any more: nothing to close.
  player.CloseVideo();

  const std::vector<std::string>& lines = platform.JournalLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(
      lines[0],
      R"({"t":0,"event":"video","op":"open","file":"_kd_data\\missing.avi","soundtrack":""})");
  EXPECT_TRUE(lines[1].starts_with(R"({"t":0,"event":"message","caption":"avi error","text":")"))
      << lines[1];
  EXPECT_EQ(
      lines[2],
      R"({"t":0,"event":"video","op":"open","file":"_kd_data\\intro.avi","soundtrack":"_kd_data\\intro.wav"})");
  EXPECT_EQ(lines[3],
            R"({"t":0,"event":"video","op":"play","left":1,"top":200,"right":427,"bottom":440})");
  EXPECT_EQ(lines[4], R"({"t":100,"event":"video","op":"close"})");
}

}  // namespace
