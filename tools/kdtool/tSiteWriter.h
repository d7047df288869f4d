#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/tHeadlessPlatform.h"
#include "platform/tRect.h"
#include "tools/kdtool/tMenuCamera.h"
#include "tools/kdtool/tSiteCatalogue.h"

class tSiteProgress;
struct tPageItem;

// Writes the web site of one disc into a folder: the start page, a page for every catalogue
// page with the menu's own picture of it and an image map over it, the items below it, the
// pictures, the videos converted for browsers and the tune. Every file name in the site is the
// writer's own, plain ASCII, in the folder or one of its three subfolders; nothing the
// catalogue says becomes a path of the site.
class tSiteWriter {
 public:
  struct tCounts {
    size_t m_Pages = 0;
    size_t m_Items = 0;
    size_t m_Videos = 0;
  };

  // out: an existing folder. filesUrl: where the disc's files are published, ending in '/';
  // empty when they are not.
  tSiteWriter(const std::string& discRoot, std::string discName, std::string out,
              std::string filesUrl, tSiteProgress& progress);

  // False, with ErrorText() saying why, when a file of the site can't be written.
  bool Write(const tSiteCatalogue& catalogue);
  const std::string& ErrorText() const { return m_ErrorText; }
  const tCounts& Counts() const { return m_Counts; }

 private:
  // One video of the disc and what became of it.
  struct tVideo {
    std::string m_Avi;
    // The sound track played beside it; empty for none.
    std::string m_Wav;
    std::string m_Stem;
    bool m_Written = false;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    // Why it can't be watched.
    std::string m_Error;
  };
  // One item's picture as the menu shows it.
  struct tPicture {
    std::string m_File;
    bool m_Written = false;
    std::vector<std::string> m_Messages;
  };
  // A place on the menu's picture and where it leads.
  struct tArea {
    tRect m_Rect;
    std::string m_Href;
    std::string m_Title;
  };

  void Plan();
  size_t PlanVideo(const std::string& avi, const std::string& wav);
  std::string SoundTrackOf(const std::string& avi) const;
  bool ShootPages();
  bool DrawPictures();
  bool ConvertVideos();
  bool ConvertVideo(tVideo& video);
  bool CopyTune();
  bool WriteFile(const std::string& relative, const std::string& bytes);

  std::string StartHtml() const;
  std::string PageHtml(size_t page) const;
  std::string Head(const std::string& title) const;
  std::string Screen(size_t page, const tMenuShot& shot, const std::string& png,
                     const std::string& pageFile) const;
  std::vector<tArea> AreasOf(size_t page, const tMenuShot& shot, const std::string& pageFile) const;
  std::string RowHref(size_t page, size_t item, const std::string& pageFile) const;
  std::string PageList() const;
  std::string PageLink(const std::string& id) const;
  std::string ItemHtml(size_t page, size_t item) const;
  std::string ActionHtml(const char* what, const std::string& path, tMenuMode mode) const;
  std::string FileLink(const std::string& path) const;
  // Where the disc file the Windows path names lies below the disc's root, "/" between the
  // names the disc gives its folders and the file; none when the disc has no such file.
  std::optional<std::string> PublishedPath(const std::string& path) const;
  std::string VideoHtml(size_t video, const std::string& caption) const;
  std::string Messages(const std::vector<std::string>& messages) const;

  tHeadlessPlatform m_Platform;
  std::string m_DiscRoot;
  std::string m_DiscName;
  std::string m_Out;
  std::string m_FilesUrl;
  tSiteProgress& m_Progress;
  const tSiteCatalogue* m_pCatalogue = nullptr;

  tMenuShot m_StartShot;
  std::vector<tMenuShot> m_Shots;
  // Keyed by page and item.
  std::map<std::pair<size_t, size_t>, tPicture> m_Pictures;
  std::vector<tVideo> m_Videos;
  size_t m_IntroVideo = 0;
  std::map<size_t, size_t> m_PageVideos;
  // Keyed by page, item and whether it is the install path.
  std::map<std::tuple<size_t, size_t, bool>, size_t> m_ItemVideos;
  bool m_HasTune = false;
  tCounts m_Counts;
  std::string m_ErrorText;
};
