/*
 * Builds one disc's web site in a fixed order. Write makes the three subfolders, and Plan gathers
 * every video and the picture count. The menu is then shot for the start and for each shown page,
 * item pictures are drawn, videos converted and the tune copied. The HTML is built last, because
 * the page builders read what those steps recorded in m_Shots, m_Pictures, m_Videos and m_HasTune
 * through the catalogue pointer that Write sets. A site file that can't be written stops the run
 * with m_ErrorText, while a picture or video that can't be made is only noted on its page.
 */
#include "tools/kdtool/tSiteWriter.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <tuple>

#include "app/tMainFrame.h"
#include "media/tAviFile.h"
#include "media/tWaveFile.h"
#include "navigation/tItemActions.h"
#include "navigation/tItemKind.h"
#include "render/ScreenTable.h"
#include "render/tDib.h"
#include "render/tItemList.h"
#include "render/tSurface.h"
#include "tools/kdtool/OutputFile.h"
#include "tools/kdtool/tHtmlText.h"
#include "tools/kdtool/tSiteProgress.h"
#include "tools/kdtool/tWebmWriter.h"

namespace {

// Names under the output folder use '/', and disc paths read through the platform's files use '\'
// as the menu does.
constexpr char kStartFile[] = "index.html";
constexpr char kStartShot[] = "pictures/start.png";
constexpr char kIntroPath[] = "_kd_data\\intro.avi";
constexpr char kIntroSound[] = "_kd_data\\intro.wav";
constexpr char kTunePath[] = "_kd_data\\tune.wav";
constexpr char kTuneFile[] = "sound/tune.wav";
// The subfolders Write makes before any file goes into them.
constexpr const char* kFolders[] = {"pictures", "videos", "sound"};
// Area rectangles are clipped to this before they become image map coordinates.
constexpr tRect kScreen{0, 0, kScreenWidth, kScreenHeight};
// The menu's picture in the page, at the window's size.
const std::string kScreenSize = " width=\"" + std::to_string(kScreenWidth) + "\" height=\"" +
                                std::to_string(kScreenHeight) + "\"";

// Kept inline because Head's Content-Security-Policy allows inline styles and no other style
// source.
constexpr char kStyle[] =
    "body{margin:0;font-family:sans-serif;background:#f4f4f4;color:#222}"
    "#screen{display:block}"
    "main{max-width:780px;padding:10px 10px 40px}"
    "main *{overflow-wrap:anywhere}"
    ".note{color:#8a4b00}"
    ".items{padding-left:1.5em}"
    ".item{margin:0 0 1.5em}"
    ".item img{float:right;margin-left:10px}"
    ".item dl{clear:both}"
    "dt{font-weight:bold}"
    "video{max-width:100%;background:#000}";

std::string Escape(const std::string& ansi) {
  return tHtmlText::Escape(ansi);
}

// Any mode other than Close and Open reads as the launcher, as in WhatStarts' default branch.
std::string MenuWord(tMenuMode mode) {
  switch (mode) {
    case Close:
      return "close";
    case Open:
      return "open";
    case Launcher:
    default:
      return "launcher";
  }
}

// What the menu does with the path when its button is clicked, by the end of the name as the
// menu tells it (lower-case endings only), and what becomes of the menu.
std::string WhatStarts(const std::string& name, tMenuMode mode) {
  const std::string stays = "the menu stays open";
  // This switch covers kinds whose outcome ignores the mode, except web pages, which differ only
  // under Close. Programs break out to the second switch, where each mode has its own outcome.
  switch (KindOfItem(name)) {
    case tItemKind::WebPage:
      return "a web page, opened in the browser; " +
             (mode == Close ? std::string("the menu closes") : stays);
    case tItemKind::ScreenCam:
      return "a ScreenCam movie, handed to the launcher as the menu closes; the menu comes back "
             "on this page afterwards";
    case tItemKind::Spreadsheet:
      return "a spreadsheet, opened by the program that opens such files; the menu closes";
    case tItemKind::Pdf:
      return "a PDF document, opened by the program that opens such files; " + stays;
    case tItemKind::Installer:
      return "an installer package, opened by Windows Installer; the menu closes";
    case tItemKind::Video:
      return "a video, played in the menu's own window; " + stays;
    case tItemKind::Program:
      break;
  }
  switch (mode) {
    case Close:
      return "a program, started as the menu closes";
    case Open:
      return "a program, started while " + stays;
    case Launcher:
    default:
      return "a program, handed to the launcher as the menu closes; the menu comes back on this "
             "page afterwards";
  }
}

// Gives the image map's rect order left,top,right,bottom, so {10,20,110,60} gives "10,20,110,60".
std::string Coords(const tRect& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
         std::to_string(rect.right) + "," + std::to_string(rect.bottom);
}

// The joined path of a Windows directory and name, as the menu joins them.
std::string Joined(const std::string& directory, const std::string& name) {
  if (directory.empty()) {
    return name;
  }
  return directory + (directory.back() == '\\' ? "" : "\\") + name;
}

}  // namespace

// The headless platform is built over the disc root with no sound device. Its files and message
// boxes are what the later steps read.
tSiteWriter::tSiteWriter(const std::string& discRoot, std::string discName, std::string out,
                         std::string filesUrl, tSiteProgress& progress)
    : m_Platform([&] {
        tHeadlessPlatform::tOptions machine;
        machine.m_DiscRoot = discRoot;
        machine.m_NoSoundDevice = true;
        return machine;
      }()),
      m_DiscRoot(discRoot),
      m_DiscName(std::move(discName)),
      m_Out(std::move(out)),
      m_FilesUrl(std::move(filesUrl)),
      m_Progress(progress) {}

bool tSiteWriter::Write(const tSiteCatalogue& catalogue) {
  m_pCatalogue = &catalogue;
  // create_directories leaves an existing folder as it is with no error, so rerunning into the
  // same folder works.
  for (const char* folder : kFolders) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::path(m_Out) / folder;
    // A link in the way would lead the site's files out of the folder.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
      m_ErrorText = path.string() + " is a symbolic link";
      return false;
    }
    std::filesystem::create_directories(path, error);
    if (error) {
      m_ErrorText = "can't make " + path.string() + ": " + error.message();
      return false;
    }
  }
  // Plan must come first, since it fills m_Videos, m_PageVideos, m_ItemVideos and the progress
  // totals used by the steps after it.
  Plan();
  // These steps short-circuit in order: shots, pictures, videos, tune. The first failure skips the
  // rest and leaves its reason in m_ErrorText.
  if (!ShootPages() || !DrawPictures() || !ConvertVideos() || !CopyTune()) {
    return false;
  }
  // The pages are built only after every picture and video is made, since PageHtml reads m_Shots,
  // m_Pictures and each video's m_Written.
  for (size_t page = 0; page < catalogue.Count(); ++page) {
    if (!WriteFile(catalogue.FileName(page), PageHtml(page))) {
      return false;
    }
  }
  if (!WriteFile(kStartFile, StartHtml())) {
    return false;
  }
  m_Counts.m_Pages = catalogue.Count();
  m_Counts.m_Items = catalogue.ItemCount();
  // Only converted videos count; a video noted as unwatchable does not.
  m_Counts.m_Videos = static_cast<size_t>(
      std::count_if(m_Videos.begin(), m_Videos.end(), [](const tVideo& v) { return v.m_Written; }));
  m_Progress.Finish();
  return true;
}

std::string tSiteWriter::SoundTrackOf(const std::string& avi) const {
  // The menu's rule: the path without its last four characters, then ".wav", when it opens.
  std::string wav = avi.substr(0, avi.size() >= 4 ? avi.size() - 4 : 0) + ".wav";
  return m_Platform.Files().CanOpen(wav) ? wav : "";
}

// Planned videos are shared by every place that plays the same AVI with the same track, so each is
// converted once. Indices stay valid because m_Videos only grows.
size_t tSiteWriter::PlanVideo(const std::string& avi, const std::string& wav) {
  for (size_t video = 0; video < m_Videos.size(); ++video) {
    if (m_Videos[video].m_Avi == avi && m_Videos[video].m_Wav == wav) {
      return video;
    }
  }
  tVideo video;
  video.m_Avi = avi;
  video.m_Wav = wav;
  // Plan plans the intro first, so it alone gets the stem "intro". Later videos are numbered by
  // their place, so the third becomes "video-2".
  video.m_Stem = m_Videos.empty() ? "intro" : "video-" + std::to_string(m_Videos.size());
  m_Videos.push_back(video);
  return m_Videos.size() - 1;
}

void tSiteWriter::Plan() {
  const tSiteCatalogue& catalogue = *m_pCatalogue;
  // The intro is planned whether or not the disc has it. ConvertVideo then notes it as missing,
  // and the start page shows that note.
  m_IntroVideo = PlanVideo(kIntroPath, m_Platform.Files().CanOpen(kIntroSound) ? kIntroSound : "");
  size_t pictures = 0;
  for (size_t page = 0; page < catalogue.Count(); ++page) {
    const tPage& shown = catalogue.Page(page);
    if (!shown.m_IntroAvi.empty()) {
      m_PageVideos[page] = PlanVideo(shown.m_IntroAvi, SoundTrackOf(shown.m_IntroAvi));
    }
    for (size_t item = 0; item < shown.m_Items.size(); ++item) {
      const tPageItem& entry = *shown.m_Items[item];
      // Counts only items with a picture, the same items DrawPictures visits and reports.
      pictures += entry.m_Image.empty() ? 0 : 1;
      // Both the run and the install path are checked. Only a path whose name is of the video kind
      // is planned, keyed by page, item and whether it is the install path.
      for (bool install : {false, true}) {
        const std::string& path = install ? entry.m_Install : entry.m_Run;
        std::string name = tItemActions::FileNameOf(path);
        if (!path.empty() && KindOfItem(name) == tItemKind::Video) {
          // The AVI is rebuilt by joining the item's directory and file name as the menu joins
          // them, and its sound track is found from that joined path.
          std::string joined = Joined(tItemActions::DirectoryOf(path), name);
          m_ItemVideos[{page, item, install}] = PlanVideo(joined, SoundTrackOf(joined));
        }
      }
    }
  }
  // The page total adds one for the start shot, which ShootPages takes before the catalogue's
  // pages.
  m_Progress.SetTotals(catalogue.Count() + 1, pictures, m_Videos.size());
}

// WriteWhole returns an errno-style value, 0 on success, which is turned here into m_ErrorText.
bool tSiteWriter::WriteFile(const std::string& relative, const std::string& bytes) {
  std::string path = m_Out + "/" + relative;
  int error = WriteWhole(path, bytes);
  if (error != 0) {
    m_ErrorText = "can't write " + path + ": " + std::strerror(error);
    return false;
  }
  return true;
}

bool tSiteWriter::ShootPages() {
  // One camera shoots every page. Each shot is written through a temporary file, and a shot that
  // isn't written maps to EIO so it reads as a write failure.
  tMenuCamera camera(m_DiscRoot);
  auto shoot = [&](const std::string& startPage, const std::string& relative, tMenuShot& shot) {
    std::string path = m_Out + "/" + relative;
    int error = WriteWholeWith(path, [&](int, const std::string& temporary) {
      shot = camera.Shoot(startPage, temporary);
      return shot.m_Written ? 0 : EIO;
    });
    if (error != 0) {
      m_ErrorText = "can't write " + path + ": " + std::strerror(error);
    }
    // Counted whether or not the shot succeeded; a failure then stops ShootPages.
    m_Progress.PageDone();
    return error == 0;
  };
  // The start shot is taken with no page id and kept apart in m_StartShot for StartHtml.
  if (!shoot("", kStartShot, m_StartShot)) {
    return false;
  }
  // One slot per page so PageHtml can index by page; slots of pages never shown stay default.
  m_Shots.resize(m_pCatalogue->Count());
  for (size_t page = 0; page < m_pCatalogue->Count(); ++page) {
    // A page the menu never shows has no picture of its own.
    if (m_pCatalogue->IsShown(page) &&
        !shoot(m_pCatalogue->Page(page).m_Id, "pictures/" + m_pCatalogue->Stem(page) + ".png",
               m_Shots[page])) {
      return false;
    }
  }
  return true;
}

bool tSiteWriter::DrawPictures() {
  for (size_t page = 0; page < m_pCatalogue->Count(); ++page) {
    const tPage& shown = m_pCatalogue->Page(page);
    for (size_t item = 0; item < shown.m_Items.size(); ++item) {
      const std::string& image = shown.m_Items[item]->m_Image;
      if (image.empty()) {
        continue;
      }
      tPicture& picture = m_Pictures[{page, item}];
      picture.m_File =
          "pictures/" + m_pCatalogue->Stem(page) + "-" + tSiteCatalogue::ItemAnchor(item) + ".png";
      // The platform's message boxes are only read from this count on, so the ones added while
      // loading belong to this picture and are copied into its messages.
      size_t before = m_Platform.MessageBoxes().size();
      tDib dib;
      // A picture that fails to load is not written, but its entry stays in m_Pictures with its
      // messages, so the item page can still say why.
      if (dib.Load(m_Platform, image)) {
        // Stretched over the item picture area, as a press on the item draws it.
        tSurface surface(g_ItemPictureRect.Width(), g_ItemPictureRect.Height());
        dib.Draw(surface, surface.Bounds());
        std::string path = m_Out + "/" + picture.m_File;
        int error = WriteWholeWith(path, [&](int, const std::string& temporary) {
          return surface.WritePng(temporary) ? 0 : EIO;
        });
        if (error != 0) {
          m_ErrorText = "can't write " + path + ": " + std::strerror(error);
          return false;
        }
        picture.m_Written = true;
      }
      for (size_t box = before; box < m_Platform.MessageBoxes().size(); ++box) {
        picture.m_Messages.push_back(m_Platform.MessageBoxes()[box].m_Text);
      }
      // Counted whether or not the picture loaded.
      m_Progress.PictureDone();
    }
  }
  return true;
}

bool tSiteWriter::ConvertVideos() {
  for (tVideo& video : m_Videos) {
    if (!ConvertVideo(video)) {
      return false;
    }
    m_Progress.VideoDone();
  }
  return true;
}

bool tSiteWriter::ConvertVideo(tVideo& video) {
  const tDiscFiles& files = m_Platform.Files();
  // On a disc image, being there means the file opens; on a host folder, it means the path
  // resolves.
  bool there = files.Image() ? files.CanOpen(video.m_Avi) : files.Resolve(video.m_Avi).has_value();
  tAviFile avi;
  // A missing or unreadable video is noted on the video itself, and true is returned so the site
  // goes on without it.
  if (!there || !avi.Open(files, video.m_Avi)) {
    video.m_Error = there ? avi.ErrorText() : "the file is not on the disc";
    return true;
  }
  tSurface frame;
  // Frame 0 becomes the poster and fixes the size the encoder is opened with.
  if (!avi.ReadFrame(0, frame)) {
    video.m_Error = "it has no frame to show";
    return true;
  }
  tWebmWriter writer;
  // The AVI's own sound and the separate WAV track are both given to the writer when present. A
  // WAV that doesn't read as kOk is left out.
  if (avi.HasSound()) {
    writer.AddSound(avi.SoundFormat(), avi.SoundSamples());
  }
  if (std::unique_ptr<tFile> file =
          video.m_Wav.empty() ? nullptr : m_Platform.Files().Open(video.m_Wav)) {
    tWaveFile wave;
    if (wave.Read(*file) == tWaveFile::tResult::kOk) {
      writer.AddSound(wave.Format(), wave.Samples());
    }
  }
  std::string poster = m_Out + "/videos/" + video.m_Stem + ".png";
  // The poster is written before the WebM; if the poster fails, encoding is skipped and that error
  // is reported.
  int error = WriteWholeWith(poster, [&](int, const std::string& temporary) {
    return frame.WritePng(temporary) ? 0 : EIO;
  });
  std::string webm = m_Out + "/videos/" + video.m_Stem + ".webm";
  bool encoded = false;
  if (error == 0) {
    error = WriteWholeWith(webm, [&](int, const std::string& temporary) {
      if (!writer.Open(temporary, frame.Width(), frame.Height(), avi.RateNumerator(),
                       avi.RateDenominator())) {
        return EIO;
      }
      // Frames reuse the one surface. A frame that fails to read ends the loop, and the video is
      // finished with the frames before it.
      for (uint32_t index = 0; index < avi.FrameCount() && avi.ReadFrame(index, frame); ++index) {
        if (!writer.AddFrame(frame)) {
          return EIO;
        }
      }
      encoded = writer.Finish();
      return encoded ? 0 : EIO;
    });
  }
  if (error != 0 && !writer.ErrorText().empty()) {
    // The encoder's trouble is this video's, not the site's.
    video.m_Error = "it can't be converted: " + writer.ErrorText();
    return true;
  }
  // A failure with no encoder text is the output folder's, not the video's, so it stops the whole
  // site.
  if (error != 0) {
    m_ErrorText = "can't write " + webm + ": " + std::strerror(error);
    return false;
  }
  video.m_Written = true;
  // The size comes from the surface after encoding, and the video element is later given it.
  video.m_Width = frame.Width();
  video.m_Height = frame.Height();
  return true;
}

// A disc without the tune is no error; only a failed write returns false.
bool tSiteWriter::CopyTune() {
  std::string bytes;
  m_HasTune = m_Platform.Files().ReadAll(kTunePath, bytes);
  return !m_HasTune || WriteFile(kTuneFile, bytes);
}

// The policy lets pages load images and media only from the site and run no scripts. The title
// must come already escaped.
std::string tSiteWriter::Head(const std::string& title) const {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=820\">\n"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'self'; "
         "script-src 'none'; object-src 'none'; style-src 'unsafe-inline'; media-src 'self'; "
         "img-src 'self'\">\n<title>" +
         title + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
}

// An id no page has appears as text with the menu's own failure message instead of a link.
std::string tSiteWriter::PageLink(const std::string& id) const {
  size_t target = m_pCatalogue->Find(id);
  if (target == tSiteCatalogue::kNoPage) {
    return "&ldquo;" + Escape(id) +
           "&rdquo; <span class=\"note\">(no page has this id: the menu says &ldquo;failed to "
           "locate page " +
           Escape(id) + "&rdquo;)</span>";
  }
  return "<a href=\"" + m_pCatalogue->FileName(target) + "\">" + Escape(id) + "</a>";
}

// For example, an item on a three-item page, with no password and a target that is found, leads to
// that page's file. Any other item leads to "#item-N" after pageFile.
std::string tSiteWriter::RowHref(size_t page, size_t item, const std::string& pageFile) const {
  const tPage& shown = m_pCatalogue->Page(page);
  const tPageItem& entry = *shown.m_Items[item];
  size_t target = m_pCatalogue->Find(entry.m_Target);
  // A one-item page keeps its item chosen; a protected item asks its question first; an item
  // whose target is missing stays on its page.
  bool leaves = shown.m_Items.size() != 1 && entry.m_Password.empty() && !entry.m_Target.empty() &&
                target != tSiteCatalogue::kNoPage;
  return leaves ? m_pCatalogue->FileName(target)
                : pageFile + "#" + tSiteCatalogue::ItemAnchor(item);
}

std::vector<tSiteWriter::tArea> tSiteWriter::AreasOf(size_t page, const tMenuShot& shot,
                                                     const std::string& pageFile) const {
  std::vector<tArea> areas;
  const tPage& shown = m_pCatalogue->Page(page);
  const tRect list = tItemList::kScreenArea;
  // A list 200 pixels high with 8 visible rows gives rows of 25. Integer division leaves any
  // remainder below the last full row.
  const int32_t rowHeight = list.Height() / tItemList::kVisibleRows;
  // The list stands at its top: row i shows item i, the last row only in part.
  for (size_t row = 0; row <= static_cast<size_t>(tItemList::kVisibleRows) && rowHeight > 0 &&
                       row < shown.m_Items.size();
       ++row) {
    int32_t top = list.top + static_cast<int32_t>(row) * rowHeight;
    // The extra row is cut off at the list's bottom.
    areas.push_back({{list.left, top, list.right, std::min(top + rowHeight, list.bottom)},
                     RowHref(page, row, pageFile),
                     shown.m_Items[row]->m_Name});
  }
  size_t target = m_pCatalogue->Find(shown.m_NavigationTarget);
  // Added only when the target page exists, even if the page greys the button out.
  if (!shown.m_NavigationTarget.empty() && target != tSiteCatalogue::kNoPage) {
    areas.push_back({shot.m_Navigate, m_pCatalogue->FileName(target), "navigate (back)"});
  }
  if (shown.m_Items.size() == 1) {
    // The chosen item's buttons start what its entry tells.
    std::string entry = pageFile + "#" + tSiteCatalogue::ItemAnchor(0);
    areas.push_back({shot.m_Install, entry, "install"});
    areas.push_back({shot.m_Run, entry, "run"});
  }
  // Each logo links to the site named in tMainFrame, with that name as its title.
  areas.push_back({shot.m_MagazineLogo, std::string("http://") + tMainFrame::kMagazineSite + "/",
                   tMainFrame::kMagazineSite});
  areas.push_back({shot.m_PublisherLogo, std::string("http://") + tMainFrame::kPublisherSite + "/",
                   tMainFrame::kPublisherSite});
  return areas;
}

std::string tSiteWriter::Screen(size_t page, const tMenuShot& shot, const std::string& png,
                                const std::string& pageFile) const {
  std::string html = "<img id=\"screen\" src=\"" + png + "\"" + kScreenSize +
                     " usemap=\"#menu\" alt=\"The menu on page " +
                     Escape(m_pCatalogue->Page(page).m_Id) + "\">\n<map name=\"menu\">\n";
  for (const tArea& area : AreasOf(page, shot, pageFile)) {
    // Areas that fall off the screen, or are empty after clipping, are left out of the map.
    tRect rect = Intersect(area.m_Rect, kScreen);
    if (!rect.IsEmpty()) {
      std::string title = Escape(area.m_Title);
      html += "<area shape=\"rect\" coords=\"" + Coords(rect) + "\" href=\"" + area.m_Href +
              "\" alt=\"" + title + "\" title=\"" + title + "\">\n";
    }
  }
  return html + "</map>\n";
}

// One note paragraph per message box text; no messages give an empty string.
std::string tSiteWriter::Messages(const std::vector<std::string>& messages) const {
  std::string html;
  for (const std::string& message : messages) {
    html += "<p class=\"note\">The menu says: &ldquo;" + Escape(message) + "&rdquo;</p>\n";
  }
  return html;
}

std::string tSiteWriter::PageList() const {
  std::string html = "<ol class=\"pages\">\n";
  for (size_t page = 0; page < m_pCatalogue->Count(); ++page) {
    const tPage& shown = m_pCatalogue->Page(page);
    // Pages without an id are still listed, since their file name doesn't rest on the id.
    std::string name = shown.m_Id.empty() ? "(a page without an id)" : Escape(shown.m_Id);
    html += "<li><a href=\"" + m_pCatalogue->FileName(page) + "\">" + name + "</a>";
    // Never shown takes precedence over unreachable, so each page gets one note at most.
    if (!m_pCatalogue->IsShown(page)) {
      html += " <span class=\"note\">(the menu never shows this page)</span>";
    } else if (!m_pCatalogue->IsReached(page)) {
      html += " <span class=\"note\">(unreachable: no path from the page main leads here)</span>";
    }
    html += " &mdash; " + std::to_string(shown.m_Items.size()) +
            (shown.m_Items.size() == 1 ? " item" : " items") + "</li>\n";
  }
  return html + "</ol>\n";
}

std::string tSiteWriter::StartHtml() const {
  std::string name = tHtmlText::EscapeUtf8(m_DiscName);
  std::string html = Head(name);
  // Without a page main, the start picture is shown with no image map.
  size_t main = m_pCatalogue->Find("main");
  if (main != tSiteCatalogue::kNoPage) {
    // Main's file is the page file here, so areas that stay on the page lead into that document
    // instead of this one.
    html += Screen(main, m_StartShot, kStartShot, m_pCatalogue->FileName(main));
  } else {
    html += "<img id=\"screen\" src=\"" + std::string(kStartShot) + "\"" + kScreenSize +
            " alt=\"The menu at its start\">\n";
  }
  html += "<main>\n<h1>" + name +
          "</h1>\n<p>The start of the disc: the page main as the menu "
          "shows it after its intro. Click the list, the buttons and the logos as in the "
          "menu.</p>\n";
  html += Messages(m_StartShot.m_Messages);
  html += VideoHtml(m_IntroVideo, "The intro");
  if (m_HasTune) {
    html += "<figure><audio controls preload=\"none\" src=\"" + std::string(kTuneFile) +
            "\"></audio><figcaption>The tune, which the menu plays while sound is "
            "on</figcaption></figure>\n";
  }
  html += "<h2>Pages</h2>\n" + PageList();
  return html + "</main>\n</body>\n</html>\n";
}

std::string tSiteWriter::PageHtml(size_t page) const {
  const tPage& shown = m_pCatalogue->Page(page);
  std::string file = m_pCatalogue->FileName(page);
  std::string id = shown.m_Id.empty() ? "(a page without an id)" : Escape(shown.m_Id);
  // The page id is escaped as catalogue text, and the disc name is escaped as UTF-8.
  std::string html = Head(id + " &ndash; " + tHtmlText::EscapeUtf8(m_DiscName));
  if (m_pCatalogue->IsShown(page)) {
    // An empty pageFile makes the areas that stay on the page link to anchors within this
    // document.
    html += Screen(page, m_Shots[page], "pictures/" + m_pCatalogue->Stem(page) + ".png", "");
  }
  // Counted from 1, so page index 0 reads "page 1 of N".
  html += "<main>\n<p><a href=\"" + std::string(kStartFile) + "\">" +
          tHtmlText::EscapeUtf8(m_DiscName) + "</a>, page " + std::to_string(page + 1) + " of " +
          std::to_string(m_pCatalogue->Count()) + "</p>\n<h1>" + id + "</h1>\n";
  if (!m_pCatalogue->IsShown(page)) {
    // Under the catalogue's rule, a page isn't shown when it has no id or an earlier page takes
    // the same id.
    html += "<p class=\"note\">The menu never shows this page: " +
            std::string(shown.m_Id.empty() ? "it has no id." : "an earlier page has the same id.") +
            "</p>\n";
  } else {
    if (!m_pCatalogue->IsReached(page)) {
      html +=
          "<p class=\"note\">Unreachable: no path from the page main leads here; the menu "
          "shows it only when started on it.</p>\n";
    }
    html += Messages(m_Shots[page].m_Messages);
  }
  if (!shown.m_Info.empty()) {
    html += "<p class=\"info\">" + Escape(shown.m_Info) + "</p>\n";
  }
  // Only pages whose intro AVI Plan planned have an entry here.
  if (auto video = m_PageVideos.find(page); video != m_PageVideos.end()) {
    html += VideoHtml(video->second, "The page's video, played when the page is shown");
  }
  if (!shown.m_NavigationTarget.empty()) {
    html += "<p>The navigate button leads to " + PageLink(shown.m_NavigationTarget) +
            (shown.m_ButtonNavigate.empty() ? " <span class=\"note\">(but the page greys the "
                                              "button out)</span>"
                                            : "") +
            ".</p>\n";
  }
  html += "<h2>Items</h2>\n";
  if (shown.m_Items.empty()) {
    html += "<p>The page has no items.</p>\n";
  } else {
    html += "<ol class=\"items\">\n";
    for (size_t item = 0; item < shown.m_Items.size(); ++item) {
      html += ItemHtml(page, item);
    }
    html += "</ol>\n";
  }
  return html + "</main>\n</body>\n</html>\n";
}

// Each item's li carries its anchor as its id, which is what RowHref and the one-item buttons link
// to.
std::string tSiteWriter::ItemHtml(size_t page, size_t item) const {
  const tPageItem& entry = *m_pCatalogue->Page(page).m_Items[item];
  std::string name = Escape(entry.m_Name);
  std::string html = "<li class=\"item\" id=\"" + tSiteCatalogue::ItemAnchor(item) + "\">\n<h3>" +
                     (name.empty() ? "(no name)" : name) + "</h3>\n";
  // Only items with a picture have an entry. The image appears only when it was written, but its
  // messages always appear.
  if (auto picture = m_Pictures.find({page, item}); picture != m_Pictures.end()) {
    if (picture->second.m_Written) {
      html += "<img src=\"" + picture->second.m_File + "\" width=\"" +
              std::to_string(g_ItemPictureRect.Width()) + "\" height=\"" +
              std::to_string(g_ItemPictureRect.Height()) + "\" alt=\"The picture of " + name +
              "\">\n";
    }
    html += Messages(picture->second.m_Messages);
  }
  if (!entry.m_Info.empty()) {
    html += "<p class=\"info\">" + Escape(entry.m_Info) + "</p>\n";
  }
  html += "<dl>\n";
  html += ActionHtml("Run", entry.m_Run, entry.m_MenuRun);
  // These keys match the ones Plan made: false for the run path, true for the install path.
  if (auto video = m_ItemVideos.find({page, item, false}); video != m_ItemVideos.end()) {
    html += "<dd>" + VideoHtml(video->second, "The video run plays") + "</dd>\n";
  }
  html += ActionHtml("Install", entry.m_Install, entry.m_MenuInstall);
  if (auto video = m_ItemVideos.find({page, item, true}); video != m_ItemVideos.end()) {
    html += "<dd>" + VideoHtml(video->second, "The video install plays") + "</dd>\n";
  }
  if (!entry.m_Target.empty()) {
    html += "<dt>Leads to</dt><dd>" + PageLink(entry.m_Target) + "</dd>\n";
  }
  if (!entry.m_Password.empty()) {
    // The question only: what stands after the last ':' is the answer and stays off the site.
    html +=
        "<dt>Protected</dt><dd>The menu asks a question before the item can be chosen: "
        "&ldquo;" +
        Escape(entry.PasswordQuestion()) + "&rdquo;</dd>\n";
  }
  return html + "</dl>\n</li>\n";
}

std::optional<std::string> tSiteWriter::PublishedPath(const std::string& path) const {
  const tDiscFiles& files = m_Platform.Files();
  if (files.Image()) {
    // The names as the image holds them, each component found as the menu finds it.
    std::string prefix;
    std::string published;
    for (const std::string& component : tDiscFiles::Components(path)) {
      // The prefix grows one component at a time, first "A" and then "A\B", so each level is
      // looked up in the image. The published path joins the image's own names with '/'.
      prefix += (prefix.empty() ? "" : "\\") + component;
      std::optional<tDiscImage::tEntry> entry = files.FindInImage(prefix);
      if (!entry) {
        return std::nullopt;
      }
      published += (published.empty() ? "" : "/") + entry->m_Name;
    }
    return published;
  }
  std::optional<std::string> host = files.Resolve(path);
  if (!host) {
    return std::nullopt;
  }
  // For a host folder, this is the resolved path relative to the disc root; a file outside the
  // root starts with "..".
  std::filesystem::path root = std::filesystem::path(m_DiscRoot).lexically_normal();
  return std::filesystem::path(*host).lexically_normal().lexically_relative(root).generic_string();
}

std::string tSiteWriter::FileLink(const std::string& path) const {
  if (m_FilesUrl.empty()) {
    return "";
  }
  std::optional<std::string> found = PublishedPath(path);
  if (!found) {
    return " <span class=\"note\">(not on the disc)</span>";
  }
  std::string text = *found;
  // An empty result, "." or a leading ".." means the root itself or a place outside it, so no link
  // is given.
  if (text.empty() || text == "." || text.rfind("..", 0) == 0) {
    return " <span class=\"note\">(outside the disc)</span>";
  }
  // The path is put in URL form, appended to filesUrl, and the whole is escaped for the attribute.
  return " <a href=\"" + tHtmlText::EscapeUtf8(m_FilesUrl + tHtmlText::UrlPath(text)) +
         "\">the file</a>";
}

std::string tSiteWriter::ActionHtml(const char* what, const std::string& path,
                                    tMenuMode mode) const {
  // An empty path gives no row at all.
  if (path.empty()) {
    return "";
  }
  std::string name = tItemActions::FileNameOf(path);
  // Every kind but web pages and programs acts the same in every menu mode.
  tItemKind kind = KindOfItem(name);
  bool fixed = kind != tItemKind::WebPage && kind != tItemKind::Program;
  // For a PDF under mode Close, this reads "...; the menu stays open (menu mode “close”, which
  // such a file does not follow)."
  return std::string("<dt>") + what + "</dt><dd><code>" + Escape(path) + "</code>" +
         FileLink(path) + ": " + WhatStarts(name, mode) + " (menu mode &ldquo;" + MenuWord(mode) +
         "&rdquo;" + (fixed ? ", which such a file does not follow" : "") + ").</dd>\n";
}

// A written video gets a player with its first frame as poster; one that wasn't written keeps the
// caption with its reason.
std::string tSiteWriter::VideoHtml(size_t index, const std::string& caption) const {
  const tVideo& video = m_Videos[index];
  std::string html = "<figure>";
  if (video.m_Written) {
    html += "<video controls preload=\"metadata\" width=\"" + std::to_string(video.m_Width) +
            "\" height=\"" + std::to_string(video.m_Height) + "\" poster=\"videos/" + video.m_Stem +
            ".png\" src=\"videos/" + video.m_Stem + ".webm\"></video>";
  }
  html += "<figcaption>" + caption + ": <code>" + Escape(video.m_Avi) + "</code>";
  if (!video.m_Wav.empty()) {
    html += " with the sound track <code>" + Escape(video.m_Wav) + "</code>";
  }
  if (!video.m_Written) {
    html += " <span class=\"note\">(can't be watched: " + Escape(video.m_Error) + ")</span>";
  }
  return html + "</figcaption></figure>\n";
}
