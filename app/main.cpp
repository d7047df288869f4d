#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "catalogue/Catalogue.h"
#include "platform/headless/tHeadlessPlatform.h"
#include "platform/sdl/tSdlPlatform.h"

namespace {

constexpr char kCataloguePath[] = "_kd_data\\pages.dat";
constexpr char kStartPage[] = "main";

void PrintUsage(FILE* out) {
  std::fprintf(out,
               "usage: kaderon [--headless] [PAGE_ID]\n"
               "Run from the disc's root folder, the one that holds _kd_data.\n"
               "  PAGE_ID     the page to start on (default: the intro, then \"%s\")\n"
               "  --headless  no window: message boxes are printed, nothing is shown\n",
               kStartPage);
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  std::string startPage;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      PrintUsage(stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--headless") == 0) {
      headless = true;
    } else if (argv[i][0] == '-' && argv[i][1] == '-') {
      PrintUsage(stderr);
      return 2;
    } else if (startPage.empty()) {
      // Only the first argument names the start page; the rest are ignored.
      startPage = argv[i];
    }
  }

  std::unique_ptr<tPlatform> platform;
  if (headless) {
    tHeadlessPlatform::tOptions options;
    options.m_EchoMessageBoxes = true;
    platform = std::make_unique<tHeadlessPlatform>(options);
  } else {
    platform = std::make_unique<tSdlPlatform>();
  }

  // The menu window itself is not built yet: this build reads the catalogue and says what the
  // menu would show.
  LoadPages(*platform, kCataloguePath);
  std::string page = startPage.empty() ? kStartPage : startPage;
  std::printf("KaderonCD: %zu pages read from %s; the menu would start on page \"%s\"%s.\n",
              g_Pages.size(), kCataloguePath, page.c_str(),
              startPage.empty() ? " after the intro" : "");
  std::printf("KaderonCD: page %s.\n", FindPage(page) ? "found" : "not found");
  FreePages();
  return 0;
}
