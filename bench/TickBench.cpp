// The timer's tick: at rest it draws the five animation frames and the info text; while the
// list glides it draws the list too.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "render/tFont.h"

namespace {

// A tick with the main page at rest and the pointer outside the window: the page's text shows.
void BM_TickAtRest(benchmark::State& state) {
  tBenchMenu menu("main");
  for (auto _ : state) {
    menu.Tick();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TickAtRest);

// A tick on a page of twenty items whose list never comes to rest: each time it arrives, it is
// sent back to the other end.
void BM_TickGliding(benchmark::State& state) {
  tBenchMenu menu("spellen");
  tItemList& list = menu.Frame().m_ItemList;
  for (auto _ : state) {
    if (list.m_ScrollPos == list.m_TopIndex * list.RowHeight()) {
      if (list.m_TopIndex == 0) {
        list.End();
      } else {
        list.Home();
      }
    }
    menu.Tick();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TickGliding);

// The info text as a tick at rest draws it: the same text as the tick before.
void BM_InfoText(benchmark::State& state) {
  tBenchMenu menu("main");
  tSurface& client = menu.Frame().Window()->ClientSurface();
  const uint64_t rendered = tFont::RenderedGlyphs();
  for (auto _ : state) {
    menu.Frame().m_InfoTextArea.DrawInfoText(client);
    benchmark::ClobberMemory();
  }
  state.counters["glyphs_rendered"] = static_cast<double>(tFont::RenderedGlyphs() - rendered);
}
BENCHMARK(BM_InfoText);

// The info text composed anew every time: the selection turns between the first two items, and
// the panel from one item's text to the other's. Every drawing after the first takes its glyphs
// from the font's store: none is rendered.
void BM_InfoTextChanging(benchmark::State& state) {
  tBenchMenu menu("spellen");
  tSurface& client = menu.Frame().Window()->ClientSurface();
  tItemList& list = menu.Frame().m_ItemList;
  list.m_Selected = 1;
  menu.Frame().m_InfoTextArea.DrawInfoText(client);
  const uint64_t rendered = tFont::RenderedGlyphs();
  for (auto _ : state) {
    list.m_Selected ^= 1;
    menu.Frame().m_InfoTextArea.DrawInfoText(client);
    benchmark::ClobberMemory();
  }
  state.counters["glyphs_rendered"] = static_cast<double>(tFont::RenderedGlyphs() - rendered);
}
BENCHMARK(BM_InfoTextChanging);

}  // namespace
