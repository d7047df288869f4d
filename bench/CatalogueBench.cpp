// Loading a scrambled catalogue of 1 and 10 MB against the floor of reading the file and
// inverting its bytes: both grow linearly with the file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/BenchSupport.h"
#include "catalogue/Catalogue.h"

namespace {

constexpr int64_t kMegabyte = 1024 * 1024;
constexpr char kCataloguePath[] = "_kd_data\\pages.dat";

// A plain catalogue of about the given size, of pages like the demo disc's: a page's keys, then
// twenty items with names, texts, pictures, paths, modes and now and then a question.
std::string PlainCatalogue(int64_t size) {
  std::string text = "// A catalogue made to be measured.\n";
  for (int32_t page = 0; static_cast<int64_t>(text.size()) < size; ++page) {
    std::string id = "page" + std::to_string(page);
    text += "##\npage_id = " + id + "\npage_image = _kd_data\\pages\\" + id +
            ".bmp\n\tpage_info = De spellen van deze week: kies er een en klik op Start, of ga "
            "met Terug naar het begin.\npage_big_font = 0\npage_button_navigate = "
            "_kd_data\\but_back.bmp\npage_navigation_target = main\n";
    for (int32_t item = 0; item < 20; ++item) {
      std::string name = id + " item " + std::to_string(item);
      text += "#\nitem_name = " + name + "\n  ITEM_INFO = Een korte uitleg over " + name +
              ", wat het doet en wat het nodig heeft.\nitem_image = _kd_data\\items\\" + name +
              ".bmp\nitem_run = \\games\\" + id + "\\setup.exe\nitem_install = \\games\\" + id +
              "\\install.exe\nitem_menu_r = launcher\nitem_menu_i = Open\n";
      if (item % 7 == 3) {
        text += "item_password = Wat is de naam van het blad? : Kaderon\n";
      }
    }
  }
  return text;
}

// A disc that holds only a stored catalogue of the size, made once for each size.
const std::string& DiscWithCatalogue(int64_t size) {
  static tScratchDir s_Scratch;
  static std::map<int64_t, std::string> s_Discs;
  auto [entry, added] = s_Discs.try_emplace(size);
  if (added) {
    entry->second = s_Scratch.Path() + "/disc" + std::to_string(size);
    std::filesystem::create_directories(entry->second + "/_kd_data");
    std::string bytes = PlainCatalogue(size);
    ScrambleBytes(bytes);
    std::ofstream(entry->second + "/_kd_data/pages.dat", std::ios::binary) << bytes;
  }
  return entry->second;
}

// Reading the stored file whole and inverting every byte but the line ends.
void BM_CatalogueFloor(benchmark::State& state) {
  const std::string path = DiscWithCatalogue(state.range(0) * kMegabyte) + "/_kd_data/pages.dat";
  int64_t bytes = 0;
  for (auto _ : state) {
    int file = ::open(path.c_str(), O_RDONLY);
    if (file < 0) {
      state.SkipWithError("the catalogue can't be opened");
      break;
    }
    std::string text(static_cast<size_t>(::lseek(file, 0, SEEK_END)), '\0');
    ssize_t got = ::pread(file, text.data(), text.size(), 0);
    ::close(file);
    for (char& c : text) {
      if (c != '\r' && c != '\n') {
        c = static_cast<char>(~c);
      }
    }
    benchmark::DoNotOptimize(text.data());
    bytes = got;
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_CatalogueFloor)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// LoadPages as the menu calls it, into the page list; the list is freed outside the timing.
void BM_LoadCatalogue(benchmark::State& state) {
  const int64_t size = state.range(0) * kMegabyte;
  const std::string& disc = DiscWithCatalogue(size);
  tHeadlessPlatform::tOptions options;
  options.m_DiscRoot = disc;
  tHeadlessPlatform platform(std::move(options));
  size_t pages = 0;
  for (auto _ : state) {
    if (!LoadPages(platform, kCataloguePath)) {
      state.SkipWithError("the catalogue was not read");
      break;
    }
    state.PauseTiming();
    pages = g_Pages.size();
    FreePages();
    state.ResumeTiming();
  }
  state.counters["pages"] = static_cast<double>(pages);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(
                                                   disc + "/_kd_data/pages.dat")));
}
BENCHMARK(BM_LoadCatalogue)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
