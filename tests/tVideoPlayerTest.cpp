/*
 * Drives tVideoPlayer on a headless platform with a virtual clock, after SetUp writes small
 * generated AVI and WAV files into a temporary disc directory. Tests open a video, place it, pick
 * a mode and play in that order. They then step time with AdvanceTo, which moves the clock and
 * calls Update. Frame colours are read back by drawing the player's tVideoWindow into a client
 * surface. tFakeOwner records the device ids posted when a play ends, and the headless platform
 * records sound events and message boxes. Tests check notifications, sound and errors through
 * these logs. The last two tests exercise DrawVideoWindow alone.
 */
#include "media/tVideoPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "media/SoundDevice.h"
#include "media/tAviFile.h"
#include "media/tVideoOwner.h"
#include "media/tVideoWindow.h"
#include "platform/ErrorLog.h"
#include "platform/headless/tHeadlessPlatform.h"
#include "tests/AviFixtures.h"
#include "tests/TestSupport.h"

namespace {

// Five frames at 10 a second: frame k shows from k * 100 ms, the video is over at 500 ms.
const std::vector<uint32_t> kColours = {0xE02020, 0x20E020, 0x2020E0, 0xE0E020, 0x20E0E0};
// Three frames, each a different colour from all of kColours, so a frame from the wrong video is
// noticed.
const std::vector<uint32_t> kOtherColours = {0xF0F0F0, 0x101010, 0x808080};
constexpr uint64_t kFrameMs = 100;
constexpr uint64_t kLengthMs = 500;

// Paths in the disc's backslash form. They name the files SetUp writes with forward slashes under
// the temporary disc root.
constexpr char kAvi[] = "_kd_data\\intro.avi";
constexpr char kOtherAvi[] = "_kd_data\\other.avi";
constexpr char kSilentAvi[] = "_kd_data\\silent.avi";
constexpr char kWav[] = "_kd_data\\intro.wav";

// The page and item video area.
constexpr tRect kArea{107, 200, 427, 440};

// The window that owns the video: it keeps the notifications posted to it.
class tFakeOwner : public tVideoOwner {
 public:
  // Keeps the clock by reference, so the player sees every Advance the test makes.
  explicit tFakeOwner(tVirtualClock& clock) : m_Clock(clock) {}
  // Keeps ids in posting order, so tests can check both how many ends were posted and which device
  // posted them.
  void PostVideoNotify(uint32_t deviceId) override { m_Posted.push_back(deviceId); }
  tClock& Clock() override { return m_Clock; }
  // Tests change m_Screen to check how DoubleSize centres.
  tPoint ScreenSize() const override { return m_Screen; }

  tVirtualClock& m_Clock;
  tPoint m_Screen{1024, 768};
  std::vector<uint32_t> m_Posted;
};

tHeadlessPlatform::tOptions DiscAt(const std::string& root) {
  tHeadlessPlatform::tOptions options;
  options.m_DiscRoot = root;
  return options;
}

class VideoPlayerTest : public testing::Test {
 protected:
  // Points the error log at the temporary disc, so each test reads only its own entries. TearDown
  // copies the old path back.
  void SetUp() override {
    std::strcpy(m_OldLogPath, g_LogPath);
    std::strcpy(g_LogPath, (m_Disc / "Errors.log").c_str());
    tAviFixture video;
    video.m_Colours = kColours;
    // 5512 samples at 11025 Hz is half a second, the same length as the five frames.
    video.m_Samples.assign(11025 / 2, 500);  // half a second of the video's own sound
    ASSERT_TRUE(WriteAvi(m_Disc / "_kd_data/intro.avi", video));
    tAviFixture other;
    other.m_Colours = kOtherColours;
    ASSERT_TRUE(WriteAvi(m_Disc / "_kd_data/other.avi", other));
    // The same frames without sound. With it, timing tests don't depend on sound events.
    tAviFixture silent;
    silent.m_Colours = kColours;
    ASSERT_TRUE(WriteAvi(m_Disc / "_kd_data/silent.avi", silent));
    // One second of 22050 Hz mono samples, longer than the video.
    WriteFile(m_Disc / "_kd_data/intro.wav",
              WaveFileBytes(std::vector<int16_t>(22050, 1000), 1, 22050));
    // The player needs the sound device for both sounds. TearDown releases it again, including
    // after the test that releases it early.
    ASSERT_TRUE(InitSoundDevice(m_Platform));
  }
  void TearDown() override {
    ReleaseSoundDevice();
    std::strcpy(g_LogPath, m_OldLogPath);
  }

  // Opens and plays a video as the main window does: in its area, in the window.
  void PlayInWindow(const std::string& avi, const std::string& wav) {
    m_Player.OpenVideo(m_Owner, avi, wav);
    m_Player.Move(kArea.left, kArea.top);
    m_Player.Resize(kArea.Width(), kArea.Height());
    m_Player.SetMode(tVideoMode::InWindow);
    m_Player.Play();
  }
  // Takes an absolute time. ms must not be before the clock's current time, because the difference
  // is unsigned. Update is what advances frames and posts the end.
  void AdvanceTo(uint64_t ms) {
    m_Platform.Clock().Advance(ms - m_Platform.Clock().NowMs());
    m_Player.Update();
  }
  // The colour the playback window shows now, drawn into the owner's client area.
  uint32_t ShownColour() {
    // The probe lies 160 across and 60 down inside the 320 by 240 area, so only the frame's colour
    // can show there.
    tSurface client(800, 600);
    DrawVideoWindow(m_Player.VideoWindow(), client);
    return client.Pixels()[(kArea.top + 60) * 800 + kArea.left + 160];
  }
  // Matches by prefix, since the stop position in an event depends on when the sound stopped.
  bool HasSoundEvent(const std::string& prefix) const {
    const std::vector<std::string>& events = m_Platform.SoundEvents();
    return std::any_of(events.begin(), events.end(), [&](const std::string& event) {
      return event.compare(0, prefix.size(), prefix) == 0;
    });
  }

  // Members are built in declaration order. m_Disc must exist before the platform takes its path,
  // and the platform before the owner and player, which hold its clock and the platform itself.
  char m_OldLogPath[kLogPathSize] = {};
  tTempDir m_Disc;
  tHeadlessPlatform m_Platform{DiscAt(m_Disc.Path())};
  tFakeOwner m_Owner{m_Platform.Clock()};
  tVideoPlayer m_Player{m_Platform};
};

struct tTimeCase {
  uint64_t m_Ms;
  uint32_t m_Frame;
};

TEST_F(VideoPlayerTest, FramesShowAtTheirTimesAndTheEndIsPostedOnce) {
  m_Player.OpenVideo(m_Owner, kAvi, kWav);
  // Opening alone neither shows the window nor starts playing.
  EXPECT_FALSE(m_Player.VideoWindow().m_Visible);  // opened hidden
  EXPECT_FALSE(m_Player.IsPlaying());
  EXPECT_EQ(m_Player.LengthFrames(), kColours.size());
  uint32_t device = m_Player.DeviceId();
  EXPECT_NE(device, 0u);
  EXPECT_TRUE(m_Player.IsCurrentDevice(device));

  m_Player.Move(kArea.left, kArea.top);
  m_Player.Resize(kArea.Width(), kArea.Height());
  m_Player.SetMode(tVideoMode::InWindow);
  m_Player.Play();
  const tVideoWindow& window = m_Player.VideoWindow();
  EXPECT_TRUE(window.m_Visible);
  EXPECT_EQ(window.m_Area, kArea);
  // InWindow draws inside the owner's client area, not on the screen.
  EXPECT_FALSE(window.m_OnScreen);

  // Frame k shows from k * 100 ms, so 250 ms shows frame 2 and 499 ms still shows frame 4.
  const tTimeCase kCases[] = {{0, 0},   {99, 0},  {100, 1}, {199, 1},
                              {250, 2}, {300, 3}, {420, 4}, {499, 4}};
  for (const tTimeCase& test : kCases) {
    AdvanceTo(test.m_Ms);
    SCOPED_TRACE(test.m_Ms);
    EXPECT_TRUE(m_Player.IsPlaying());
    EXPECT_PRED2(IsNearColour, ShownColour(), kColours[test.m_Frame]);
    EXPECT_TRUE(m_Owner.m_Posted.empty());
  }

  // The play is over at 500 ms, whether the window has asked for its frame yet or not.
  m_Platform.Clock().Advance(1);
  EXPECT_FALSE(m_Player.IsPlaying());
  m_Player.Update();
  EXPECT_EQ(m_Owner.m_Posted, std::vector<uint32_t>{device});
  // The last frame stays until the video is closed.
  EXPECT_TRUE(m_Player.VideoWindow().m_Visible);
  EXPECT_PRED2(IsNearColour, ShownColour(), kColours.back());
  // Further updates post nothing more, and the device stays current until it is closed.
  AdvanceTo(2000);
  EXPECT_EQ(m_Owner.m_Posted.size(), 1u);
  EXPECT_TRUE(m_Player.IsCurrentDevice(device));
}

TEST_F(VideoPlayerTest, AWindowThatAsksLateSkipsToTheFrameDueAndEndsOnTheLastOne) {
  PlayInWindow(kSilentAvi, "");
  // The window asks first at 350 ms and gets frame 3 directly, skipping the frames it missed.
  AdvanceTo(350);
  EXPECT_PRED2(IsNearColour, ShownColour(), kColours[3]);
  AdvanceTo(10000);
  EXPECT_PRED2(IsNearColour, ShownColour(), kColours.back());
  EXPECT_EQ(m_Owner.m_Posted.size(), 1u);
}

TEST_F(VideoPlayerTest, PlayingAgainStartsFromTheFirstFrame) {
  PlayInWindow(kSilentAvi, "");
  // The play ends at 500 ms, and the end is handled by 550 ms.
  AdvanceTo(kLengthMs + 50);
  ASSERT_EQ(m_Owner.m_Posted.size(), 1u);
  // Play after the end restarts at frame 0. Two frames later, at 750 ms, frame 2 shows.
  m_Player.Play();
  EXPECT_TRUE(m_Player.IsPlaying());
  EXPECT_PRED2(IsNearColour, ShownColour(), kColours[0]);
  AdvanceTo(kLengthMs + 50 + 2 * kFrameMs);
  EXPECT_PRED2(IsNearColour, ShownColour(), kColours[2]);
  // The second play, started at 550 ms, ends at 1050 ms and posts a second end.
  AdvanceTo(2 * kLengthMs + 50);
  EXPECT_EQ(m_Owner.m_Posted.size(), 2u);
}

struct tModeCase {
  tVideoMode m_Mode;
  bool m_Visible;
  tRect m_Area;
  bool m_OnScreen;
  bool m_Notifies;
  bool m_VisibleAtEnd;
};

// All three modes play and are visible at first. Only InWindow posts its end; FullScreen hides at
// its end, while DoubleSize stays visible.
TEST_F(VideoPlayerTest, EachModeShowsItsRectangleAndOnlyInWindowNotifies) {
  // A 320 by 240 video on a 1024 by 768 screen; doubled: (1024 - 640) / 2, (768 - 480) / 2,
  // 639 by 479.
  const tModeCase kCases[] = {
      {tVideoMode::InWindow, true, kArea, false, true, true},
      {tVideoMode::FullScreen, true, {0, 0, 1024, 768}, true, false, false},
      {tVideoMode::DoubleSize, true, {192, 144, 192 + 639, 144 + 479}, true, false, true},
  };
  for (const tModeCase& test : kCases) {
    // The trace takes the mode's number, since the enum has no printable form.
    SCOPED_TRACE(static_cast<int>(test.m_Mode));
    m_Owner.m_Posted.clear();
    m_Player.OpenVideo(m_Owner, kSilentAvi, "");
    m_Player.Move(kArea.left, kArea.top);
    m_Player.Resize(kArea.Width(), kArea.Height());
    m_Player.SetMode(test.m_Mode);
    m_Player.Play();
    EXPECT_EQ(m_Player.VideoWindow().m_Visible, test.m_Visible);
    EXPECT_EQ(m_Player.VideoWindow().m_Area, test.m_Area);
    EXPECT_EQ(m_Player.VideoWindow().m_OnScreen, test.m_OnScreen);
    EXPECT_TRUE(m_Player.IsPlaying());
    // Relative to now, because the clock keeps running across cases.
    AdvanceTo(m_Platform.Clock().NowMs() + kLengthMs);
    EXPECT_FALSE(m_Player.IsPlaying());
    EXPECT_EQ(m_Owner.m_Posted.size(), test.m_Notifies ? 1u : 0u);
    EXPECT_EQ(m_Player.VideoWindow().m_Visible, test.m_VisibleAtEnd);
    // Closing lets each mode start from a newly opened video.
    m_Player.CloseVideo();
  }
}

// The doubled size is one less than twice the area: 851 by 479. On 1025 by 601, (1025 - 852) / 2 =
// 86 and (601 - 480) / 2 = 60, with the halves dropped. On 800 by 400, the same sums give -26 and
// -40.
TEST_F(VideoPlayerTest, DoubleSizeCentresOnTheScreenItIsGiven) {
  // An odd screen and the intro's 426 by 240 area: the halvings drop the fraction; on a screen
  // smaller than the doubled video the rectangle starts off the screen.
  m_Owner.m_Screen = {1025, 601};
  m_Player.OpenVideo(m_Owner, kSilentAvi, "");
  m_Player.Resize(426, 240);
  m_Player.SetMode(tVideoMode::DoubleSize);
  m_Player.Play();
  EXPECT_EQ(m_Player.VideoWindow().m_Area, (tRect{86, 60, 86 + 851, 60 + 479}));
  m_Owner.m_Screen = {800, 400};
  // Play again reads the owner's screen size anew and centres on it.
  m_Player.Play();
  EXPECT_EQ(m_Player.VideoWindow().m_Area, (tRect{-26, -40, -26 + 851, -40 + 479}));
}

TEST_F(VideoPlayerTest, HiddenPlaysNothing) {
  m_Player.OpenVideo(m_Owner, kAvi, kWav);
  m_Player.SetMode(tVideoMode::Hidden);
  m_Player.Play();
  EXPECT_FALSE(m_Player.VideoWindow().m_Visible);
  EXPECT_FALSE(m_Player.IsPlaying());
  AdvanceTo(kLengthMs * 2);
  EXPECT_TRUE(m_Owner.m_Posted.empty());
  // Hidden starts neither sound, even with a WAV named.
  EXPECT_TRUE(m_Platform.SoundEvents().empty());

  // Hiding a video that plays stops it.
  m_Player.SetMode(tVideoMode::InWindow);
  m_Player.Play();
  EXPECT_TRUE(m_Player.IsPlaying());
  // SetMode alone is followed by Play, which applies Hidden and stops the running video without
  // posting its end.
  m_Player.SetMode(tVideoMode::Hidden);
  m_Player.Play();
  EXPECT_FALSE(m_Player.IsPlaying());
  EXPECT_FALSE(m_Player.VideoWindow().m_Visible);
  AdvanceTo(kLengthMs * 4);
  EXPECT_TRUE(m_Owner.m_Posted.empty());
}

TEST_F(VideoPlayerTest, SoundTrackAndTheVideosOwnSoundStartWithThePictureAndStopAtClose) {
  PlayInWindow(kAvi, kWav);
  // Both sounds start at position 0 together with the picture: the AVI's own sound first, then the
  // sound track.
  EXPECT_EQ(m_Platform.SoundEvents(),
            (std::vector<std::string>{"sound play _kd_data\\intro.avi from 0",
                                      "sound play _kd_data\\intro.wav from 0"}));
  ASSERT_NE(m_Player.SoundTrack(), nullptr);
  EXPECT_TRUE(m_Player.SoundTrack()->IsPlaying());

  AdvanceTo(200);
  m_Player.CloseVideo();
  // 200 ms into a 11025 Hz and a 22050 Hz sound of 16-bit mono samples.
  EXPECT_EQ(
      m_Platform.SoundEvents(),
      (std::vector<std::string>{
          "sound play _kd_data\\intro.avi from 0", "sound play _kd_data\\intro.wav from 0",
          "sound stop _kd_data\\intro.avi at 4410", "sound stop _kd_data\\intro.wav at 8820"}));
  // Closing drops the sound track and the frame and hides the window. Drawing the window then
  // leaves the client's pixels as they were.
  EXPECT_EQ(m_Player.SoundTrack(), nullptr);
  EXPECT_FALSE(m_Player.VideoWindow().m_Visible);
  EXPECT_EQ(m_Player.VideoWindow().m_pFrame, nullptr);
  EXPECT_FALSE(m_Player.IsPlaying());
  tSurface client(800, 600);
  client.Fill(client.Bounds(), MakeColorRef(1, 2, 3));
  DrawVideoWindow(m_Player.VideoWindow(), client);
  EXPECT_EQ(client.GetPixel(kArea.left + 5, kArea.top + 5), MakeColorRef(1, 2, 3));
}

TEST_F(VideoPlayerTest, CloseVideoEndsThePlayWithoutANotification) {
  PlayInWindow(kSilentAvi, "");
  uint32_t device = m_Player.DeviceId();
  AdvanceTo(150);
  m_Player.CloseVideo();
  EXPECT_FALSE(m_Player.IsPlaying());
  // A closed device is no longer current, so an end posted for it later can be told apart and
  // ignored.
  EXPECT_FALSE(m_Player.IsCurrentDevice(device));
  AdvanceTo(kLengthMs * 3);
  EXPECT_TRUE(m_Owner.m_Posted.empty());
  // Closing twice, or with nothing open, does nothing.
  m_Player.CloseVideo();
  EXPECT_FALSE(m_Player.IsPlaying());
}

TEST_F(VideoPlayerTest, OpeningASecondVideoClosesTheFirstAndItsLateNotificationIsStale) {
  PlayInWindow(kAvi, kWav);
  uint32_t first = m_Player.DeviceId();
  // At exactly 500 ms, Update posts the first video's end.
  AdvanceTo(kLengthMs);
  // The first video's end is posted but not yet handled when the next one opens.
  ASSERT_EQ(m_Owner.m_Posted, std::vector<uint32_t>{first});
  // Opening the next video closes the first and gets a new device id. The already posted id of the
  // first now fails IsCurrentDevice, so its handler can ignore it.
  PlayInWindow(kOtherAvi, "");
  uint32_t second = m_Player.DeviceId();
  EXPECT_NE(second, first);
  EXPECT_FALSE(m_Player.IsCurrentDevice(first));
  EXPECT_TRUE(m_Player.IsCurrentDevice(second));
  EXPECT_TRUE(m_Player.IsPlaying());
  EXPECT_EQ(m_Player.LengthFrames(), kOtherColours.size());
  EXPECT_PRED2(IsNearColour, ShownColour(), kOtherColours[0]);
  // The first one's sound track stopped with it.
  EXPECT_TRUE(HasSoundEvent("sound stop _kd_data\\intro.wav"));
  EXPECT_EQ(m_Player.SoundTrack(), nullptr);

  // Opening while the first still plays: it stops at once and never posts its end.
  m_Owner.m_Posted.clear();
  // A third video plays for 100 ms and is then replaced. Only the fourth video's id is ever
  // posted.
  PlayInWindow(kSilentAvi, "");
  uint32_t third = m_Player.DeviceId();
  AdvanceTo(m_Platform.Clock().NowMs() + 100);
  PlayInWindow(kOtherAvi, "");
  AdvanceTo(m_Platform.Clock().NowMs() + 2 * kLengthMs);
  EXPECT_EQ(m_Owner.m_Posted, std::vector<uint32_t>{m_Player.DeviceId()});
  EXPECT_NE(m_Player.DeviceId(), third);
}

TEST_F(VideoPlayerTest, AVideoThatCantBeOpenedIsToldAndItsSoundTrackStillPlays) {
  // 3000 bytes of one repeated character, which doesn't open as an AVI.
  WriteFile(m_Disc / "_kd_data/broken.avi", std::string(3000, '\x5A'));
  struct tCase {
    const char* m_Avi;
    const char* m_Text;  // null: whatever the decoder says
  };
  const tCase kCases[] = {{"_kd_data\\missing.avi", "No such file or directory"},
                          {"_kd_data\\broken.avi", nullptr}};
  for (const tCase& test : kCases) {
    SCOPED_TRACE(test.m_Avi);
    m_Platform.Clock().Advance(1000);
    // Counts before each case, so each must add exactly one message box and one sound event.
    size_t boxes = m_Platform.MessageBoxes().size();
    size_t sounds = m_Platform.SoundEvents().size();
    PlayInWindow(test.m_Avi, kWav);
    ASSERT_EQ(m_Platform.MessageBoxes().size(), boxes + 1);
    const tHeadlessPlatform::tMessageBoxRecord& box = m_Platform.MessageBoxes().back();
    EXPECT_EQ(box.m_Caption, "avi error");
    if (test.m_Text != nullptr) {
      EXPECT_EQ(box.m_Text, test.m_Text);
    } else {
      EXPECT_NE(box.m_Text, "");
    }
    // A failed open leaves device 0. IsCurrentDevice(0) is false, so no notification can match it.
    EXPECT_EQ(m_Player.DeviceId(), 0u);
    EXPECT_FALSE(m_Player.IsCurrentDevice(0));
    EXPECT_FALSE(m_Player.VideoWindow().m_Visible);
    EXPECT_FALSE(m_Player.IsPlaying());
    // The sound track still starts alone. No AVI sound event appears, since the video never
    // opened.
    ASSERT_EQ(m_Platform.SoundEvents().size(), sounds + 1);
    EXPECT_EQ(m_Platform.SoundEvents().back(), "sound play _kd_data\\intro.wav from 0");
    AdvanceTo(m_Platform.Clock().NowMs() + 10 * kLengthMs);
    EXPECT_TRUE(m_Owner.m_Posted.empty());
    m_Player.CloseVideo();
  }
}

TEST_F(VideoPlayerTest, ASoundTrackThatCantBeLoadedLeavesTheVideoPlayingWithoutIt) {
  // A RIFF header that doesn't hold a wave the loader accepts.
  WriteFile(m_Disc / "_kd_data/bad.wav", "RIFF\x04\x00\x00\x00WAVX");
  for (const char* wav : {"_kd_data\\missing.wav", "_kd_data\\bad.wav"}) {
    SCOPED_TRACE(wav);
    m_Owner.m_Posted.clear();
    EXPECT_NO_THROW(PlayInWindow(kSilentAvi, wav));
    EXPECT_EQ(m_Player.SoundTrack(), nullptr);
    EXPECT_TRUE(m_Player.IsPlaying());
    // A failed sound track shows no message box; it goes only to the log.
    EXPECT_TRUE(m_Platform.MessageBoxes().empty());
    // The reason is in the log for the disc's authors.
    std::optional<std::string> log = ReadFile(g_LogPath);
    ASSERT_TRUE(log.has_value());
    EXPECT_NE(log->find(wav), std::string::npos) << *log;
    AdvanceTo(m_Platform.Clock().NowMs() + kLengthMs);
    EXPECT_EQ(m_Owner.m_Posted.size(), 1u);
  }
  // Neither the silent video nor the failed WAV starts a sound.
  EXPECT_TRUE(m_Platform.SoundEvents().empty());
}

TEST_F(VideoPlayerTest, WithoutASoundDeviceTheVideoPlaysSilently) {
  // Released before the play, so no sound can start. The video must still run and post its end.
  ReleaseSoundDevice();
  PlayInWindow(kAvi, kWav);
  EXPECT_TRUE(m_Player.IsPlaying());
  AdvanceTo(kLengthMs);
  EXPECT_EQ(m_Owner.m_Posted.size(), 1u);
  EXPECT_TRUE(m_Platform.SoundEvents().empty());
}

TEST_F(VideoPlayerTest, AVideoWhoseDataEndsEarlyEndsThereWithItsNotification) {
  // A cut that keeps the header's length of five frames but loses the last frames' data.
  std::string whole = *ReadFile(m_Disc / "_kd_data/silent.avi");
  std::string path = m_Disc / "_kd_data/short.avi";
  bool found = false;
  // Cuts the file in 16-byte steps from a third of its length. It stops at the first cut whose
  // header still counts five frames, whose frame 1 still reads, and whose last frame no longer
  // reads.
  for (size_t cut = whole.size() / 3; cut < whole.size() && !found; cut += 16) {
    WriteFile(path, whole.substr(0, cut));
    tAviFile avi;
    tSurface frame;
    found = avi.Open(path) && avi.FrameCount() == kColours.size() && avi.ReadFrame(1, frame) &&
            !avi.ReadFrame(static_cast<uint32_t>(kColours.size() - 1), frame);
  }
  ASSERT_TRUE(found);

  PlayInWindow("_kd_data\\short.avi", "");
  EXPECT_EQ(m_Player.LengthFrames(), kColours.size());
  uint64_t ms = 0;
  // Steps 10 ms at a time until the end is posted. A play that ran the full header length would
  // reach 500 ms and fail the check below.
  while (m_Owner.m_Posted.empty() && ms < kLengthMs) {
    ms += 10;
    AdvanceTo(ms);
  }
  EXPECT_LT(ms, kLengthMs);
  EXPECT_EQ(m_Owner.m_Posted.size(), 1u);
  EXPECT_FALSE(m_Player.IsPlaying());
  // The length shrinks to the frames actually read once the data runs out.
  EXPECT_LT(m_Player.LengthFrames(), kColours.size());
}

struct tDrawCase {
  const char* m_Name;
  tRect m_Area;
  tPoint m_Origin;
  tPoint m_Probe;       // a pixel of the target
  uint32_t m_Expected;  // the colour drawn there, 0x00RRGGBB
};

TEST(VideoWindowTest, DrawsThePictureStretchedOverItsAreaAndClipped) {
  // A 2 by 2 picture: red, green above blue, white.
  tSurface picture(2, 2);
  picture.Pixels()[0] = 0xFF0000;
  picture.Pixels()[1] = 0x00FF00;
  picture.Pixels()[2] = 0x0000FF;
  picture.Pixels()[3] = 0xFFFFFF;
  constexpr uint32_t kBackground = 0x123456;
  // The expected colours map each target pixel proportionally onto the picture. In a 4 by 4 area
  // each picture pixel covers 2 by 2. In a 3 by 3 area, column 1 still shows the first picture
  // column and column 2 the second. With the client at 100, 50, the area starts at target 0, 0,
  // and probe x 15 of 20 falls in the right picture column. Parts of the area outside the target
  // are simply not drawn.
  const tDrawCase kCases[] = {
      {"top left quarter", {10, 10, 14, 14}, {0, 0}, {11, 11}, 0xFF0000},
      {"top right quarter", {10, 10, 14, 14}, {0, 0}, {12, 10}, 0x00FF00},
      {"bottom left", {10, 10, 14, 14}, {0, 0}, {10, 13}, 0x0000FF},
      {"bottom right", {10, 10, 14, 14}, {0, 0}, {13, 13}, 0xFFFFFF},
      {"right of the area", {10, 10, 14, 14}, {0, 0}, {14, 10}, kBackground},
      {"below the area", {10, 10, 14, 14}, {0, 0}, {10, 14}, kBackground},
      {"an odd size rounds down", {0, 0, 3, 3}, {0, 0}, {1, 1}, 0xFF0000},
      {"an odd size, last column", {0, 0, 3, 3}, {0, 0}, {2, 0}, 0x00FF00},
      {"half off the target", {-10, -10, 10, 10}, {0, 0}, {0, 0}, 0xFFFFFF},
      {"on the screen, client at 100, 50", {100, 50, 120, 70}, {100, 50}, {15, 5}, 0x00FF00},
      {"past the target", {15, 15, 400, 400}, {0, 0}, {19, 19}, 0xFF0000},
  };
  for (const tDrawCase& test : kCases) {
    SCOPED_TRACE(test.m_Name);
    tSurface target(20, 20);
    std::fill(target.Pixels(), target.Pixels() + 400, kBackground);
    // Fields in order: visible, area, on screen, frame.
    tVideoWindow window{true, test.m_Area, false, &picture};
    DrawVideoWindow(window, target, test.m_Origin);
    EXPECT_EQ(target.Pixels()[test.m_Probe.y * 20 + test.m_Probe.x], test.m_Expected);
  }
}

TEST(VideoWindowTest, DrawsNothingHiddenOrWithoutAPicture) {
  tSurface picture(2, 2);
  std::fill(picture.Pixels(), picture.Pixels() + 4, 0xFFFFFF);
  tSurface empty;
  // A hidden window, a null frame, an empty picture and a zero-width area each draw nothing.
  const tVideoWindow kWindows[] = {{false, {0, 0, 20, 20}, false, &picture},
                                   {true, {0, 0, 20, 20}, false, nullptr},
                                   {true, {0, 0, 20, 20}, false, &empty},
                                   {true, {5, 5, 5, 20}, false, &picture}};
  for (const tVideoWindow& window : kWindows) {
    tSurface target(20, 20);
    DrawVideoWindow(window, target);
    // A new 20 by 20 target is expected to be all zero pixels, so all 400 staying 0 shows nothing
    // was drawn.
    EXPECT_EQ(std::count(target.Pixels(), target.Pixels() + 400, 0u), 400);
  }
}

}  // namespace
