#include "tools/kdtool/SiteCommand.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "catalogue/Catalogue.h"
#include "platform/tCodePage.h"
#include "platform/tDiscFiles.h"
#include "tools/kdtool/tPrivateLog.h"
#include "tools/kdtool/tSiteCatalogue.h"
#include "tools/kdtool/tSiteProgress.h"
#include "tools/kdtool/tSiteWriter.h"

namespace {

constexpr int kWritten = 0;
constexpr int kFailed = 1;

constexpr char kCatalogue[] = "_kd_data\\pages.dat";
// The plain twin the menu reads instead of the stored catalogue when it is there.
std::string Twin() {
  return PlainTwinOf(kCatalogue);
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "kdtool: %s\n", message.c_str());
  return kFailed;
}

// The name the disc goes by: an image's volume id, else its folder's (or file's) name.
std::string DiscName(const std::filesystem::path& disc) {
  tDiscFiles files(disc.string());
  if (files.Image() && !files.Image()->VolumeId().empty()) {
    return files.Image()->VolumeId();
  }
  std::string name = disc.filename().string();
  return name.empty() ? disc.string() : name;
}

// The catalogue as the menu reads it: the plain twin when there is one, else the stored file.
std::vector<std::unique_ptr<tPage>> ReadCatalogue(const std::string& disc) {
  tDiscFiles files(disc);
  std::vector<std::unique_ptr<tPage>> pages;
  std::string bytes;
  if (files.ReadAll(Twin(), bytes)) {
    ReadPages(bytes, false, pages);
  } else if (files.ReadAll(kCatalogue, bytes)) {
    ReadPages(bytes, true, pages);
  }
  return pages;
}

bool StartsWithNoCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() &&
         tCodePage::EqualNoCaseAscii(text.substr(0, start.size()), start);
}

// Where the disc's files are published, ending in '/': an http, https or file address, or a
// path relative to the site. None when the address would run as anything else.
std::optional<std::string> FilesBase(const std::string& url) {
  if (url.empty()) {
    return url;
  }
  size_t colon = url.find(':');
  bool scheme = colon != std::string::npos && colon < url.find('/');
  bool known = StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://") ||
               StartsWithNoCase(url, "file://");
  if (scheme && !known) {
    return std::nullopt;
  }
  return url.back() == '/' ? url : url + "/";
}

// Makes OUT, or takes the folder that is there when it is empty or forced; an error message
// when it can't.
std::optional<std::string> PrepareOut(const std::filesystem::path& out, bool force) {
  std::error_code error;
  if (!std::filesystem::exists(out, error)) {
    std::filesystem::create_directories(out, error);
    return error ? std::optional<std::string>("can't make " + out.string() + ": " + error.message())
                 : std::nullopt;
  }
  if (!std::filesystem::is_directory(out, error)) {
    return out.string() + " is no folder";
  }
  if (!force && !std::filesystem::is_empty(out, error)) {
    return out.string() + " is not empty; --force writes the site into it all the same";
  }
  return std::nullopt;
}

}  // namespace

int WriteSite(const tSiteRequest& request) {
  std::error_code error;
  if (tDiscFiles::IsImageFile(request.m_Disc)) {
    std::string why = tDiscFiles(request.m_Disc).ImageError();
    if (!why.empty()) {
      return Fail("the disc image " + request.m_Disc + " can't be read: " + why);
    }
  } else if (!std::filesystem::is_directory(request.m_Disc, error)) {
    return Fail(request.m_Disc + " is no disc folder nor disc image");
  }
  std::optional<std::string> filesBase = FilesBase(request.m_FilesUrl);
  if (!filesBase) {
    return Fail("--files wants an http, https or file address, or a relative path, not '" +
                request.m_FilesUrl + "'");
  }
  std::filesystem::path out = std::filesystem::absolute(request.m_Out, error).lexically_normal();
  if (out.string().find_first_of("\r\n") != std::string::npos) {
    return Fail("OUT's path holds a line break");
  }
  if (std::optional<std::string> problem = PrepareOut(out, request.m_Force)) {
    return Fail(*problem);
  }
  std::filesystem::path disc = std::filesystem::absolute(request.m_Disc, error).lexically_normal();
  if (disc.has_filename() == false) {
    disc = disc.parent_path();
  }
  // The menu's messages about the disc belong to the site, not to the user's error log.
  tPrivateLog log;
  tSiteCatalogue catalogue(ReadCatalogue(disc.string()));
  tSiteProgress progress(request.m_Quiet);
  tSiteWriter writer(disc.string(), DiscName(disc), out.string(), *filesBase, progress);
  if (!writer.Write(catalogue)) {
    return Fail(writer.ErrorText());
  }
  const tSiteWriter::tCounts& counts = writer.Counts();
  std::printf("kdtool: the site is in %s (open index.html): %zu pages, %zu items, %zu videos\n",
              out.string().c_str(), counts.m_Pages, counts.m_Items, counts.m_Videos);
  return std::fflush(stdout) == 0 ? kWritten : kFailed;
}
