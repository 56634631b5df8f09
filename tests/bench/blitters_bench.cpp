// The blitters at the sizes the map uses: a 32-pixel tile with key 0 into the whole-map
// picture, and a 640 x 480 view copied out of it into a top-down back buffer.
#include <benchmark/benchmark.h>

#include <vector>

#include "graphics/blitters.h"
#include "graphics/dib_bitmap.h"

namespace {

std::vector<DibColor> Colours() { return std::vector<DibColor>(256, DibColor{1, 2, 3, 0}); }

void FillPattern(DibBitmap& b) {
  for (int y = 0; y < b.GetHeight(); y++)
    for (int x = 0; x < b.GetWidth(); x++) *b.GetPixelAddress(x, y) = (uint8_t)((x * 7 + y * 3) % 5 ? x + y : 0);
}

void BM_KvDIBitBltTile(benchmark::State& state) {
  std::vector<DibColor> c = Colours();
  DibBitmap map(nullptr, 1552, 1160, c.data()), sheet(nullptr, 640, 192, c.data());
  FillPattern(sheet);
  int i = 0;
  for (auto _ : state) {
    i = (i + 1) % 2304;
    benchmark::DoNotOptimize(KvDIBitBlt(&map, (i % 48) * 32 + 16 * ((i / 48) & 1), (i / 48) * 24, 32, 32, &sheet, (i % 13) * 32, 0, 0));
  }
}
BENCHMARK(BM_KvDIBitBltTile);

void BM_BlitDibRectView(benchmark::State& state) {
  std::vector<DibColor> c = Colours();
  DibBitmap map(nullptr, 1552, 1160, c.data()), view(nullptr, 640, -480, c.data());
  FillPattern(map);
  for (auto _ : state) {
    benchmark::DoNotOptimize(BlitDibRect(&view.GetInfo()->header, view.GetBits(), 0, 0, 640, 480, map.GetBits(),
                                         &map.GetInfo()->header, 300, 200, 0, (int)state.range(0)));
  }
  state.SetBytesProcessed((int64_t)state.iterations() * 640 * 480);
}
BENCHMARK(BM_BlitDibRectView)->Arg(0)->Arg(1);

}  // namespace
