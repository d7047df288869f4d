/*
 * Draws the disc's three videos frame by frame and hands them to tAviWriter. Make sets the writer
 * options for each video and renders the intro and trailer sound tracks as separate wave files. It
 * then queues each video as a callable that runs Write for a host path. Write calls a
 * member-function pointer, IntroFrame, TrailerFrame or GuideFrame, once for each frame number in
 * order. The guide video carries its own track, GuideSound, whose clicks land on the frames where
 * GuideFrame lights each row.
 */
#include "tools/demodisc/tDemoVideos.h"

#include <algorithm>
#include <string_view>

#include "render/tFont.h"
#include "render/tTextDraw.h"
#include "tools/demodisc/DemoColors.h"
#include "tools/demodisc/DemoLayout.h"
#include "tools/demodisc/DemoMath.h"
#include "tools/demodisc/tDemoLogo.h"
#include "tools/demodisc/tDemoPainter.h"
#include "tools/demodisc/tDemoSounds.h"
#include "tools/demodisc/tDemoSynth.h"

namespace {

// Trailer and guide frames match the page's picture area; intro frames match the intro area.
constexpr tPoint kVideoSize = {kPagePictureArea.right - kPagePictureArea.left,
                               kPagePictureArea.bottom - kPagePictureArea.top};
constexpr tPoint kIntroSize = {kIntroArea.right - kIntroArea.left,
                               kIntroArea.bottom - kIntroArea.top};
// Key frames now and then keep the files small; the menu's player reads every frame in order.
constexpr int32_t kKeyFrameInterval = 10;

// Frame counts convert to seconds at the video frame rate, so each sound track lasts exactly as
// long as its video.
double Seconds(int32_t frames) {
  return static_cast<double>(frames) / tDemoVideos::kRate;
}

// How far along a stretch of frames the frame is, from 0 to 1, slowing towards the end.
double EaseOut(int32_t frame, int32_t first, int32_t last) {
  // Frames before first give 0 and frames after last give 1. Halfway, p = 0.5 gives 0.75, so most
  // of the move happens early.
  double p = std::clamp(static_cast<double>(frame - first) / (last - first), 0.0, 1.0);
  return 1.0 - (1.0 - p) * (1.0 - p);
}

// Bands of light moving down the picture.
void DrawBands(tDemoPainter& painter, tPoint size, int32_t frame, tColorRef color) {
  constexpr int32_t kSpacing = 40;
  constexpr int32_t kSpeed = 4;
  constexpr int32_t kBand = 3;
  // The first band starts between 40 and 4 pixels above the top, so a new band always enters as
  // the rest move down. At frame 3, bands sit at -28, 12, 52 and so on, and the pattern repeats
  // every 10 frames.
  for (int32_t y = (frame * kSpeed) % kSpacing - kSpacing; y < size.y; y += kSpacing) {
    painter.Fill({0, y, size.x, y + kBand}, color);
  }
}

}  // namespace

std::string tDemoVideos::Write(const std::string& hostPath, tAviWriter::tOptions options,
                               int32_t frames, tFrameMaker makeFrame) const {
  tAviWriter writer;
  // Returns the error text from opening, writing or closing; an empty string means the file was
  // written.
  if (!writer.Open(hostPath, options)) {
    return writer.ErrorText();
  }
  for (int32_t frame = 0; frame < frames; ++frame) {
    if (!writer.WriteFrame(static_cast<uint32_t>(frame), (this->*makeFrame)(frame))) {
      // The file is closed before the error from the failed frame is returned.
      writer.Close();
      return writer.ErrorText();
    }
  }
  return writer.Close() ? std::string() : writer.ErrorText();
}

bool tDemoVideos::Make(std::vector<tDemoFile>& files) const {
  tAviWriter::tOptions intro;
  intro.m_Width = kIntroSize.x;
  intro.m_Height = kIntroSize.y;
  intro.m_RateNumerator = kRate;
  // Only Cinepak can state a width of 426, which is no whole number of blocks.
  intro.m_Codec = tAviWriter::tCodec::kCinepak;
  intro.m_KeyFrameInterval = kKeyFrameInterval;

  tAviWriter::tOptions video = intro;
  video.m_Width = kVideoSize.x;
  video.m_Height = kVideoSize.y;
  video.m_Codec = tAviWriter::tCodec::kMsVideo1;
  tAviWriter::tOptions guide = video;
  guide.m_Samples = GuideSound();
  guide.m_SampleRate = tDemoSynth::kRate;

  // The callables hold their own copy of this object, not a pointer to it.
  tDemoVideos self = *this;
  // Each call builds a callable that writes one video at the host path it is given; no video is
  // written inside Make itself.
  auto writer = [self](tAviWriter::tOptions options, int32_t frames, tFrameMaker makeFrame) {
    return [self, options, frames, makeFrame](const std::string& hostPath) {
      return self.Write(hostPath, options, frames, makeFrame);
    };
  };
  std::string introSound = tDemoSounds::WaveFile(tDemoSounds::Intro(Seconds(kIntroFrames)));
  std::string trailerSound = tDemoSounds::WaveFile(tDemoSounds::Trailer(Seconds(kTrailerFrames)));
  // If either track fails to become wave bytes, Make stops before adding any file.
  if (introSound.empty() || trailerSound.empty()) {
    return false;
  }
  files.push_back({"_kd_data/intro.wav", introSound});
  files.push_back({"_kd_data/intro.avi", writer(intro, kIntroFrames, &tDemoVideos::IntroFrame)});
  files.push_back({"video/trailer.wav", trailerSound});
  files.push_back({"video/trailer.avi", writer(video, kTrailerFrames, &tDemoVideos::TrailerFrame)});
  files.push_back({"video/uitleg.avi", writer(guide, kGuideFrames, &tDemoVideos::GuideFrame)});
  return true;
}

tSurface tDemoVideos::IntroFrame(int32_t frame) const {
  constexpr int32_t kLogoSide = 110;
  constexpr int32_t kLogoStop = 16;
  constexpr int32_t kLogoTop = 40;
  constexpr int32_t kLogoArrives = 19;
  constexpr double kSpins = 2;
  constexpr int32_t kTitleStarts = 12;
  constexpr tRect kTitle = {138, 60, 426, 116};
  constexpr int32_t kSubtitleStarts = 22;
  constexpr int32_t kSubtitleArrives = 30;
  constexpr int32_t kSubtitleLeft = 142;
  constexpr int32_t kSubtitleTop = 118;
  constexpr int32_t kDiscLineStarts = 32;
  constexpr tRect kDiscLine = {142, 150, 426, 170};
  constexpr tRect kBar = {0, 220, 426, 224};
  const std::string_view kName = "KaderonCD";

  tSurface surface(kIntroSize.x, kIntroSize.y);
  tDemoPainter painter(surface);
  painter.Fill(surface.Bounds(), kNight);
  DrawBands(painter, kIntroSize, frame, kNavy);

  // The logo spins in from the left and comes to rest with its printed side to the front.
  double arrived = EaseOut(frame, 0, kLogoArrives);
  // Slides from fully off the left edge at -110 to 16 by frame 19. At frame 10, EaseOut gives
  // about 0.78 and left is about -12. Meanwhile the spin argument falls from 2 to 0.
  int32_t left = static_cast<int32_t>(-kLogoSide + (kLogoStop + kLogoSide) * arrived);
  tDemoLogo::Draw(surface, {left, kLogoTop, left + kLogoSide, kLogoTop + kLogoSide},
                  kSpins * (1.0 - arrived));

  // The name is typed in letter by letter.
  size_t letters = static_cast<size_t>(std::clamp(frame - kTitleStarts + 1, 0, 9));
  // Frame 12 shows "K", and from frame 20 on all nine letters appear; earlier frames show none.
  painter.Text(kName.substr(0, letters), kTitle, m_Fonts.Title(), kWhite,
               kDtSingleLine | kDtNoPrefix);

  if (frame >= kSubtitleStarts) {
    // The subtitle's left edge slides in from the frame's right edge to 142 between frames 22 and
    // 30.
    int32_t x =
        static_cast<int32_t>(kIntroSize.x + (kSubtitleLeft - kIntroSize.x) *
                                                EaseOut(frame, kSubtitleStarts, kSubtitleArrives));
    painter.Text("nummer 12", {x, kSubtitleTop, kIntroSize.x, kSubtitleTop + 30},
                 m_Fonts.Subtitle(), kOrange, kDtSingleLine | kDtNoPrefix);
  }
  if (frame >= kDiscLineStarts) {
    painter.Text("de demo-disc van Orvel Productions", kDiscLine, m_Fonts.Label(), kSteel,
                 kDtSingleLine | kDtNoPrefix);
  }
  // The progress bar grows in whole pixels and reaches the full 426 on the last frame, where frame
  // + 1 equals kIntroFrames.
  int32_t bar = kBar.right * (frame + 1) / kIntroFrames;
  painter.Fill({0, kBar.top, bar, kBar.bottom}, kOrange);
  return surface;
}

tSurface tDemoVideos::TrailerFrame(int32_t frame) const {
  constexpr tRect kTitle = {0, 20, 320, 60};
  constexpr double kFloor = 200;
  constexpr double kRadius = 16;
  constexpr double kBounce = 110;
  constexpr double kBouncesPerSecond = 1.5;
  constexpr tDemoPoint kCountdown = {280, 190};
  constexpr double kCountdownRadius = 24;

  tSurface surface(kVideoSize.x, kVideoSize.y);
  tDemoPainter painter(surface);
  painter.Fill(surface.Bounds(), kDarkGrey);
  DrawBands(painter, kVideoSize, frame, tDemoPalette::Cube(1, 1, 1));
  // The dark floor strip begins 16 px below the floor line.
  painter.Fill({0, static_cast<int32_t>(kFloor) + 16, 320, 240}, kNight);
  painter.CentredText("Video's op KaderonCD", kTitle, m_Fonts.Subtitle(), kYellow);

  // A ball bouncing across the floor.
  double t = Seconds(frame);
  // The ball moves at a steady rate, from x 20 on the first frame to 20 px short of the right edge
  // on the last.
  double x = 20 + (kVideoSize.x - 40) * static_cast<double>(frame) / (kTrailerFrames - 1);
  // The absolute value keeps the height at zero or above, so the ball's centre never drops below
  // the floor line.
  double height = kBounce * std::abs(DemoSine(kBouncesPerSecond * t / 2));
  // The flat shadow is drawn first so the ball covers it, and the white highlight goes on last.
  painter.Ellipse({x + 3, kFloor + 14}, kRadius, 4, kBlack);
  painter.Ellipse({x, kFloor - height}, kRadius, kRadius, kRed);
  painter.Ellipse({x - 5, kFloor - height - 5}, 4, 4, kWhite);

  // A countdown from 3 in the corner.
  int32_t left = 3 - frame / kRate;
  painter.Ellipse(kCountdown, kCountdownRadius, kCountdownRadius, kOrange);
  painter.CentredText(std::to_string(left),
                      {static_cast<int32_t>(kCountdown.x - kCountdownRadius),
                       static_cast<int32_t>(kCountdown.y - kCountdownRadius),
                       static_cast<int32_t>(kCountdown.x + kCountdownRadius),
                       static_cast<int32_t>(kCountdown.y + kCountdownRadius)},
                      m_Fonts.Heading(), kNight);
  return surface;
}

tSurface tDemoVideos::GuideFrame(int32_t frame) const {
  constexpr tRect kList = {150, 60, 300, 180};
  constexpr int32_t kRowHeight = 30;
  constexpr tDemoPoint kPointerStart = {40, 160};
  const char* const kNames[kGuideRows] = {"Spellen", "Programma's", "Video's", "Het blad"};

  tSurface surface(kVideoSize.x, kVideoSize.y);
  tDemoPainter painter(surface);
  painter.Fill(surface.Bounds(), kNavy);
  painter.Text("Zo werkt het menu", {16, 12, 304, 40}, m_Fonts.Subtitle(), kWhite,
               kDtSingleLine | kDtNoPrefix);
  painter.Text("Klik op een titel. Klik nog eens om hem los te laten.", {16, 196, 304, 236},
               m_Fonts.Small(), kMist, kDtWordBreak | kDtNoPrefix);
  painter.Fill(kList, kCream);

  // The pointer goes from row to row; each row lights up as the pointer reaches it.
  int32_t step = frame / kGuideFramesPerRow;
  // From step kGuideRows on, the last row stays lit.
  int32_t picked = std::min(step - 1, kGuideRows - 1);
  for (int32_t row = 0; row < kGuideRows; ++row) {
    tRect line = {kList.left, kList.top + row * kRowHeight, kList.right,
                  kList.top + (row + 1) * kRowHeight};
    if (row == picked) {
      painter.Fill(line, kSky);
    }
    painter.Text(kNames[row], {line.left + 8, line.top, line.right, line.bottom}, m_Fonts.Label(),
                 row == picked ? kNavy : kDarkGrey, kDtSingleLine | kDtVCenter | kDtNoPrefix);
  }
  auto rowPoint = [&](int32_t row) {
    // Row -1 stands for the pointer's start. Each row's point is 60 px into the list and 12 px
    // below the row's top.
    return row < 0 ? kPointerStart
                   : tDemoPoint{kList.left + 60.0, kList.top + row * kRowHeight + 12.0};
  };
  tDemoPoint from = rowPoint(std::min(step, kGuideRows) - 1);
  tDemoPoint to = rowPoint(std::min(step, kGuideRows - 1));
  double toward =
      step < kGuideRows ? EaseOut(frame % kGuideFramesPerRow, 0, kGuideFramesPerRow - 1) : 1.0;
  double px = from.x + (to.x - from.x) * toward;
  double py = from.y + (to.y - from.y) * toward;
  // The pointer: black, edged in white so it shows on the light list too.
  painter.Polygon({{px - 1.5, py - 3}, {px - 1.5, py + 22}, {px + 5, py + 16}, {px + 15, py + 15}},
                  kWhite);
  painter.Polygon({{px, py}, {px, py + 18}, {px + 5, py + 13}, {px + 12, py + 13}}, kBlack);
  return surface;
}

std::vector<int16_t> tDemoVideos::GuideSound() {
  // A silent track as long as the guide video at the sound rate, truncated to whole samples.
  std::vector<int16_t> track(static_cast<size_t>(Seconds(kGuideFrames) * tDemoSynth::kRate), 0);
  std::vector<int16_t> click = tDemoSounds::Click();
  for (int32_t row = 0; row < kGuideRows; ++row) {
    // Each click starts at the first frame of step row + 1, the frame where GuideFrame lights that
    // row. Click samples overwrite the track rather than mix into it, and any that fall past its
    // end are dropped.
    size_t at = static_cast<size_t>(Seconds((row + 1) * kGuideFramesPerRow) * tDemoSynth::kRate);
    for (size_t i = 0; i < click.size() && at + i < track.size(); ++i) {
      track[at + i] = click[i];
    }
  }
  return track;
}
