/*
 * Counts the site's finished page pictures, item pictures and videos against the totals given once
 * to SetTotals. Each step calls Tell, which writes a line to standard error at most once a second.
 */
#include "tools/kdtool/tSiteProgress.h"

#include <cstdio>

namespace {

constexpr std::chrono::seconds kQuietSpell{1};

}  // namespace

tSiteProgress::tSiteProgress(bool quiet)
    : m_Quiet(quiet), m_Start(tClock::now()), m_LastTold(m_Start) {}

void tSiteProgress::SetTotals(size_t pages, size_t pictures, size_t videos) {
  m_PagesTotal = pages;
  m_PicturesTotal = pictures;
  m_VideosTotal = videos;
}

void tSiteProgress::PageDone() {
  ++m_Pages;
  Tell(false);
}

void tSiteProgress::PictureDone() {
  ++m_Pictures;
  Tell(false);
}

void tSiteProgress::VideoDone() {
  ++m_Videos;
  Tell(false);
}

void tSiteProgress::Finish() {
  if (m_Told) {
    Tell(true);
  }
}

void tSiteProgress::Tell(bool force) {
  tClock::time_point now = tClock::now();
  // Finish passes force, which skips both time checks but not quiet. A run first told at 1.2 s and
  // finished at 1.5 s still prints its last count.
  if (m_Quiet || (!force && (now - m_Start < kQuietSpell || now - m_LastTold < kQuietSpell))) {
    return;
  }
  m_Told = true;
  m_LastTold = now;
  std::fprintf(stderr,
               "kdtool: site: page pictures %zu/%zu, item pictures %zu/%zu, videos %zu/%zu\n",
               m_Pages, m_PagesTotal, m_Pictures, m_PicturesTotal, m_Videos, m_VideosTotal);
  std::fflush(stderr);
}
