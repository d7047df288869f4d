#pragma once

#include <chrono>
#include <cstddef>

// Tells on standard error how far the site has come: the pictures of pages (the start among
// them), the items' pictures and the videos done of their totals, at most once a second and
// only once a run has taken more than a second.
class tSiteProgress {
 public:
  explicit tSiteProgress(bool quiet);

  void SetTotals(size_t pages, size_t pictures, size_t videos);
  void PageDone();
  void PictureDone();
  void VideoDone();
  // The last count, when any was told before.
  void Finish();

 private:
  using tClock = std::chrono::steady_clock;

  void Tell(bool force);

  bool m_Quiet;
  bool m_Told = false;
  tClock::time_point m_Start;
  tClock::time_point m_LastTold;
  size_t m_Pages = 0;
  size_t m_PagesTotal = 0;
  size_t m_Pictures = 0;
  size_t m_PicturesTotal = 0;
  size_t m_Videos = 0;
  size_t m_VideosTotal = 0;
};
