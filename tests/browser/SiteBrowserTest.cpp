// The site "kdtool site" writes, opened in a real headless Chromium: every page loads without
// errors, every link and image map area resolves, the videos load, the browser shows each page's
// picture pixel for pixel as the menu drew it, and a hostile catalogue executes nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/KdtoolRunner.h"
#include "tests/RgbImage.h"
#include "tests/TestSupport.h"
#include "tests/browser/tChromium.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr std::chrono::seconds kLoadPatience{30};
constexpr char kFilesUrl[] = "https://archive.example/discs/kd12/";
// The two web links of the menu's screen.
const std::set<std::string> kWebLinks = {"http://www.kaderon.nl/", "http://www.orvel.nl/"};

// Every URL a page refers to: links, image map areas, pictures, videos, posters, sounds.
constexpr char kReferences[] = R"(JSON.stringify([].concat(
  [...document.querySelectorAll('a[href], area[href]')].map(e => e.href),
  [...document.querySelectorAll('img[src], video[src], audio[src]')].map(e => e.src),
  [...document.querySelectorAll('video[poster]')].map(e => e.poster))))";

// Each video once it has its metadata, or has failed, or has waited ten seconds.
constexpr char kVideos[] = R"(Promise.all([...document.querySelectorAll('video')].map(v =>
  new Promise(done => {
    const tell = () => done({src: v.currentSrc, state: v.readyState,
                             error: v.error ? v.error.code : 0, width: v.videoWidth,
                             duration: v.duration});
    if (v.readyState >= 1 || v.error) { tell(); return; }
    v.addEventListener('loadedmetadata', tell);
    v.addEventListener('error', tell);
    v.load();
    setTimeout(tell, 10000);
  }))).then(JSON.stringify))";

// What the page holds that would run: scripts, handlers, and what a hostile text tried to set.
constexpr char kExecutable[] = R"(JSON.stringify({
  scripts: document.querySelectorAll('script').length,
  handlers: [...document.querySelectorAll('*')].filter(e =>
    [...e.attributes].some(a => a.name.startsWith('on'))).length,
  javascript: [...document.querySelectorAll('[href], [src]')].filter(e =>
    (e.getAttribute('href') || e.getAttribute('src')).trim().toLowerCase()
      .startsWith('javascript:')).length,
  pwned: typeof window.kdPwned,
  text: document.body.innerText}))";

std::string Base64Decode(const std::string& text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z')
      return c - 'A';
    if (c >= 'a' && c <= 'z')
      return c - 'a' + 26;
    if (c >= '0' && c <= '9')
      return c - '0' + 52;
    if (c == '+')
      return 62;
    if (c == '/')
      return 63;
    return -1;
  };
  std::string bytes;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    int v = value(c);
    if (v < 0) {
      continue;
    }
    bits = (bits << 6) | static_cast<uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return bytes;
}

std::string PercentDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// One page of the site as the browser loaded it.
struct tLoadedPage {
  std::string m_Session;
  std::string m_TargetId;
  std::vector<std::string> m_Errors;
};

class tBrowser {
 public:
  // Opens the file in a new tab 800 pixels wide and waits until it has loaded.
  tLoadedPage Open(const std::string& file) {
    tLoadedPage page;
    std::optional<json> target = m_Chromium.Call("Target.createTarget", {{"url", "about:blank"}});
    EXPECT_TRUE(target && target->contains("targetId")) << "no tab";
    if (!target || !target->contains("targetId")) {
      return page;
    }
    page.m_TargetId = (*target)["targetId"];
    std::optional<json> attached = m_Chromium.Call(
        "Target.attachToTarget", {{"targetId", page.m_TargetId}, {"flatten", true}});
    page.m_Session = attached ? attached->value("sessionId", "") : "";
    for (const char* domain : {"Page.enable", "Runtime.enable", "Log.enable"}) {
      m_Chromium.Call(domain, json::object(), page.m_Session);
    }
    m_Chromium.Call("Emulation.setDeviceMetricsOverride",
                    {{"width", 800}, {"height", 600}, {"deviceScaleFactor", 1}, {"mobile", false}},
                    page.m_Session);
    m_Chromium.Call("Page.navigate", {{"url", "file://" + file}}, page.m_Session);
    EXPECT_TRUE(m_Chromium.WaitForEvent("Page.loadEventFired", page.m_Session, kLoadPatience))
        << file << " did not load";
    return page;
  }

  // What the page's script gives, awaited when it is a promise; a string result as JSON.
  json Evaluate(const tLoadedPage& page, const std::string& expression) {
    std::optional<json> result = m_Chromium.Call(
        "Runtime.evaluate",
        {{"expression", expression}, {"awaitPromise", true}, {"returnByValue", true}},
        page.m_Session);
    if (!result || !result->contains("result") || !(*result)["result"].contains("value")) {
      ADD_FAILURE() << "the browser did not evaluate " << expression;
      return json();
    }
    return json::parse((*result)["result"]["value"].get<std::string>(), nullptr, false);
  }

  // The first 800 by 600 pixels of the page as the browser draws them.
  std::optional<tRgbImage> Screenshot(const tLoadedPage& page, const std::string& pngPath) {
    json clip = {{"x", 0}, {"y", 0}, {"width", 800}, {"height", 600}, {"scale", 1}};
    std::optional<json> shot = m_Chromium.Call("Page.captureScreenshot",
                                               {{"format", "png"}, {"clip", clip}}, page.m_Session);
    if (!shot || !shot->contains("data")) {
      return std::nullopt;
    }
    WriteFile(pngPath, Base64Decode((*shot)["data"]));
    return ReadPng(pngPath);
  }

  // Console errors, uncaught exceptions and failed loads so far, and the tab closed.
  std::vector<std::string> Close(const tLoadedPage& page) {
    std::vector<std::string> errors;
    for (const json& event : m_Chromium.TakeEvents(page.m_Session)) {
      const std::string method = event.value("method", "");
      const json& params = event["params"];
      if (method == "Runtime.exceptionThrown" ||
          (method == "Runtime.consoleAPICalled" && params.value("type", "") == "error") ||
          (method == "Log.entryAdded" && params["entry"].value("level", "") == "error")) {
        errors.push_back(params.dump());
      }
    }
    m_Chromium.Call("Target.closeTarget", {{"targetId", page.m_TargetId}});
    return errors;
  }

  bool Started() const { return m_Chromium.Started(); }

 private:
  tChromium m_Chromium;
};

std::vector<std::string> HtmlFiles(const std::string& out) {
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(out)) {
    if (entry.path().extension() == ".html") {
      files.push_back(entry.path().string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Whether the URL leads to a file of the site (and to an element of it, for a fragment), to a
// disc file under the published address, or to one of the menu's two web links.
std::string CheckReference(const std::string& url, const std::string& out,
                           const std::string& disc) {
  if (kWebLinks.count(url) != 0) {
    return "";
  }
  if (url.rfind(kFilesUrl, 0) == 0) {
    fs::path file = fs::path(disc) / PercentDecode(url.substr(std::strlen(kFilesUrl)));
    return fs::is_regular_file(file) ? "" : url + " names no file of the disc";
  }
  if (url.rfind("file://", 0) != 0) {
    return url + " leads out of the site";
  }
  std::string path = PercentDecode(url.substr(std::strlen("file://")));
  std::string fragment;
  if (size_t hash = path.find('#'); hash != std::string::npos) {
    fragment = path.substr(hash + 1);
    path.erase(hash);
  }
  fs::path normal = fs::path(path).lexically_normal();
  if (normal.string().rfind(out + "/", 0) != 0) {
    return url + " leads out of the site";
  }
  if (!fs::is_regular_file(normal)) {
    return url + " names no file of the site";
  }
  if (!fragment.empty() &&
      ReadFile(normal.string()).value_or("").find("id=\"" + fragment + "\"") == std::string::npos) {
    return url + " names no element of its page";
  }
  return "";
}

// Loads every page of the site and checks what each holds; the pages' texts, by file.
std::map<std::string, json> CheckSite(const std::string& out, const std::string& disc,
                                      const tTempDir& scratch) {
  tBrowser browser;
  EXPECT_TRUE(browser.Started()) << "can't start " << tChromium::Program();
  std::map<std::string, json> pages;
  for (const std::string& file : HtmlFiles(out)) {
    SCOPED_TRACE(file);
    tLoadedPage page = browser.Open(file);
    for (const json& url : browser.Evaluate(page, kReferences)) {
      EXPECT_EQ(CheckReference(url.get<std::string>(), out, disc), "");
    }
    for (const json& video : browser.Evaluate(page, kVideos)) {
      EXPECT_EQ(video["error"], 0) << video.dump();
      EXPECT_GE(video["state"].get<int>(), 1) << video.dump();
      EXPECT_GT(video["width"].get<int>(), 0) << video.dump();
      EXPECT_GT(video["duration"].get<double>(), 0.0) << video.dump();
    }
    json screen = browser.Evaluate(page,
                                   "JSON.stringify(document.getElementById('screen') ? "
                                   "document.getElementById('screen').getAttribute('src') : '')");
    if (!screen.get<std::string>().empty()) {
      std::optional<tRgbImage> drawn = ReadPng(out + "/" + screen.get<std::string>());
      std::optional<tRgbImage> shown = browser.Screenshot(page, scratch / "browser.png");
      EXPECT_TRUE(drawn && shown) << "no picture to compare";
      if (drawn && shown) {
        EXPECT_EQ(drawn->m_Width, 800);
        EXPECT_EQ(drawn->m_Height, 600);
        EXPECT_TRUE(drawn->m_Pixels == shown->m_Pixels) << "the browser shows another picture";
      }
    }
    pages[fs::path(file).filename().string()] = browser.Evaluate(page, kExecutable);
    EXPECT_EQ(browser.Close(page), std::vector<std::string>());
  }
  return pages;
}

TEST(SiteBrowserTest, DemoDiscSiteLoadsLeadsAndShowsTheMenusPictures) {
  tTempDir scratch;
  std::string out = scratch / "site";
  tRun run = RunKdtool({"site", KD_DEMO_DISC, out, "--files", kFilesUrl, "--quiet"});
  ASSERT_EQ(run.m_Exit, 0) << run.m_Err;
  EXPECT_EQ(run.m_Err, "");
  EXPECT_NE(run.m_Out.find("5 pages, 35 items, 3 videos"), std::string::npos) << run.m_Out;
  std::map<std::string, json> pages = CheckSite(out, KD_DEMO_DISC, scratch);
  // The start, and one page for each of the catalogue's five.
  EXPECT_EQ(pages.size(), 6u);
  EXPECT_NE(pages["index.html"]["text"].get<std::string>().find("demo-disc"), std::string::npos);
}

// Every file below the folder, by its path relative to it.
std::set<std::string> FilesBelow(const std::string& folder) {
  std::set<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    files.insert(fs::relative(entry.path(), folder).string());
  }
  return files;
}

// A catalogue that tries markup, quotes, paths out of the disc and the site, and texts far
// longer than the screen holds; Windows-1252 bytes for the euro sign and accented letters.
std::string HostileCatalogue(const std::string& marker) {
  std::string longText;
  for (int i = 0; i < 4000; ++i) {
    longText += "lang<b>tekst</b> ";
  }
  return "##\n"
         "page_id = main\n"
         "page_info = <script>window.kdPwned=1</script> \"dubbel\" 'enkel' &amp; "
         "<img src=x onerror=\"window.kdPwned=2\"> \x80 \xDC"
         "ber \xE9\xE9n\n"
         "page_image = ..\\..\\..\\..\\etc\\passwd\n"
         "page_intro_avi = ..\\..\\" +
         marker +
         ".avi\n"
         "page_button_navigate = _kd_data\\but_back.bmp\n"
         "page_navigation_target = \"><script>window.kdPwned=3</script>\n"
         "#\n"
         "item_name = <b onmouseover=\"window.kdPwned=4\">vet</b>\n"
         "item_info = " +
         longText +
         "\n"
         "item_image = ../../../../" +
         marker +
         ".bmp\n"
         "item_run = ..\\..\\..\\..\\..\\etc\\passwd\n"
         "item_install = javascript:window.kdPwned=5\n"
         "item_target = ../../" +
         marker +
         "\n"
         "item_password = <i>Welke kleur?</i> \"'<> : geheim-antwoord-xyz\n"
         "#\n"
         "item_name = \" onclick=\"window.kdPwned=6\n"
         "item_run = ..\\..\\" +
         marker +
         ".avi\n"
         "item_target = ../" +
         marker +
         "\"><script>window.kdPwned=7</script>\n"
         "##\n"
         "page_id = ../../../../" +
         marker +
         "\"><script>window.kdPwned=8</script>\n"
         "page_info = " +
         longText + "\n";
}

TEST(SiteBrowserTest, HostileCatalogueRunsNothingAndWritesOnlyIntoTheSite) {
  tTempDir scratch;
  std::string marker = "kdsite-escape-" + std::to_string(::getpid());
  std::string disc = scratch / "disc";
  WriteFile(disc + "/_kd_data/pages.txt", HostileCatalogue(marker));
  std::string out = scratch / "site";
  std::set<std::string> before = FilesBelow(scratch.Path());
  tRun run = RunKdtool({"site", disc, out, "--quiet"});
  ASSERT_EQ(run.m_Exit, 0) << run.m_Err;
  EXPECT_NE(run.m_Out.find("2 pages, 2 items, 0 videos"), std::string::npos) << run.m_Out;

  // Nothing new beside the site, nothing named by the catalogue anywhere near it.
  std::set<std::string> after = FilesBelow(scratch.Path());
  for (const std::string& file : after) {
    if (before.count(file) == 0) {
      EXPECT_EQ(file.rfind("site", 0), 0u) << file << " was written outside the site";
    }
  }
  for (const fs::path& place :
       {fs::temp_directory_path(), fs::path(scratch.Path()).parent_path(), fs::current_path()}) {
    for (const char* ending : {"", ".avi", ".bmp", ".html"}) {
      EXPECT_FALSE(fs::exists(place / (marker + ending))) << place;
    }
  }
  for (const std::string& file : FilesBelow(out)) {
    EXPECT_EQ(file.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-._/"), std::string::npos)
        << file << " is no plain name";
    EXPECT_EQ((fs::is_directory(out + "/" + file) ? "" : ReadFile(out + "/" + file).value_or(""))
                  .find("geheim-antwoord-xyz"),
              std::string::npos)
        << file << " gives the answer away";
  }

  std::map<std::string, json> pages = CheckSite(out, disc, scratch);
  ASSERT_EQ(pages.size(), 3u);
  for (const auto& [file, page] : pages) {
    SCOPED_TRACE(file);
    EXPECT_EQ(page["scripts"], 0);
    EXPECT_EQ(page["handlers"], 0);
    EXPECT_EQ(page["javascript"], 0);
    EXPECT_EQ(page["pwned"], "undefined");
  }
  // The markup shows as text, and the code page's letters as themselves.
  std::string main = pages["page-001-main.html"]["text"];
  EXPECT_NE(main.find("<script>window.kdPwned=1</script> \"dubbel\" 'enkel' &amp;"),
            std::string::npos);
  EXPECT_NE(main.find("\u20AC \u00DCber \u00E9\u00E9n"), std::string::npos);
  EXPECT_NE(main.find("<i>Welke kleur?</i> \"'<>"), std::string::npos);
  EXPECT_NE(main.find("javascript:window.kdPwned=5"), std::string::npos);
}

}  // namespace
