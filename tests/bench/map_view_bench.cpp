// The map view's frame and the whole-map picture render, each next to a plain memcpy of the
// same bytes: one 640 x 480 frame of the view at 32-pixel hexes with every overlay (units of
// four nations, strength numbers, cargo marks, fog, movement range, attack marks, place-name
// labels laid out), and RenderWholeMapImage (reading "temp.bml", every hex restored, buildings).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/map_graphics.h"
#include "display/map_render.h"
#include "display/view_geometry.h"
#include "game/game_tables.h"
#include "game/hex_marks.h"
#include "game/move_range.h"
#include "game/settings.h"
#include "graphics/bmp_file.h"
#include "graphics/program_folder.h"
#include "tests/core/map_view_fixture.h"

namespace {

using namespace mapview;

// The world of the benchmarks, made once: a plain map with sites, 160 parties over the view,
// fog, a range, attack marks, place names, the synthetic sheets and pictures.
bool MakeWorld() {
  // Both benchmarks that need the world share this one. `made` is set before the work starts, so a
  // failed first try is not repeated: later calls return false at once.
  static bool made = false, ok = false;
  if (made) return ok;
  made = true;
  if (!AllocGameData()) return false;
  SetTerrainTable(GetConstantTerrainTable());
  // mkdtemp writes the chosen name over the X's, so this must be a writable array.
  char pattern[] = "/tmp/tavbench-XXXXXX";
  const char* folder = mkdtemp(pattern);
  if (!folder) return false;
  // Being static, this is destroyed at program exit, so the folder outlives every benchmark; the
  // whole-map render reads its picture from there on each pass.
  static struct Remover {
    std::string path;
    ~Remover() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
  } remover;
  remover.path = folder;
  SetProgramFolder(folder);
  std::vector<DibColor> colours = FixtureColours();
  for (int w : {32, 16}) {
    // Rows overlap by a quarter hex and alternate rows shift by half a hex, hence the extra terms:
    // at w = 32, 48 * 32 + 16 = 1552 by 48 * 24 + 8 = 1160.
    const int width = kMapSize * w + w / 2, height = kMapSize * (w - w / 4) + w / 4;
    DibBitmap picture(nullptr, width, height, colours.data());
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++) *picture.GetPixelAddress(x, y) = (uint8_t)(1 + (x / 7 + y / 5) % 90);
    std::vector<uint8_t> bytes = BuildBmpFile(picture, nullptr);
    std::ofstream(std::string(folder) + (w == 32 ? "/temp.bml" : "/temp.bms"), std::ios::binary)
        .write((const char*)bytes.data(), (std::streamsize)bytes.size());
  }
  for (int i = 0; i < kHexCount; i++) GetHexTable()[i] = HexCell{kTerrainPlain, 0, kNoIndex, kNoIndex, 0, 0x0F};
  for (int i = 0; i < kSiteCount; i++) {
    SiteRecord* s = GetSite(i);
    memset(s, 0, sizeof *s);
    s->kind = s->x = s->y = kSiteFree;
    memset(s->stored, kNoIndex, sizeof s->stored);
  }
  for (int i = 0; i < kLabelCount; i++) GetLabelTable()[i].target = kNoIndex, GetLabelTable()[i].x = kNoIndex;
  // 7 shares no factor with the map size of 48, so the 40 columns all differ and no site
  // overwrites another. Terrain and owner step together: i = 10 gives hex (22, 2), the first kind
  // and owner 1.
  for (int i = 0; i < 40; i++) {  // sites in their owners' tiles
    HexCell* cell = GetHexCell((i * 7) % kMapSize, (i * 5) % kMapSize);
    cell->terrain = (u8)(kSiteCapital + i % 5);
    cell->owner = (u8)(1 + i % 5);
  }
  InstallSyntheticSheets();
  BuildScene();
  int n = 0;
  // Even rows take 11 parties and odd rows 7, so the party count ends the loop in row 17, before
  // the rows run out. Slots fill nation by nation, which puts the nations in bands from top to
  // bottom.
  for (int y = 0; y < 21 && n < kPartyCount; y++)
    for (int x = 0; x < 21 && n < kPartyCount; x += 2 + (y & 1), n++)
      PlaceSceneParty(1 + n / kPartySlotsPerNation, n % kPartySlotsPerNation, n % 8, x, y, 1 + n % 10,
                      (n % 3 ? kPartyCarrying : 0) | (n % 4 ? 0 : kPartyActed));
  // Hexes whose x + y divides by 3 get an empty mask, giving diagonal stripes of fog.
  for (int y = 0; y < kMapSize; y++)
    for (int x = 0; x < kMapSize; x++) GetHexCell(x, y)->sightMask = (x + y) % 3 ? 0x0F : 0;
  // The map size divides by 3, so the marks fall in columns 0, 3, 6 and so on of every row. The |=
  // keeps flags already set.
  for (int i = 0; i < kHexCount; i += 3) GetHexMark(i % kMapSize, i / kMapSize)->flags |= kMarkAttack;
  PlaceLabel* labels = GetPlaceLabelTable();
  // Positions repeat after 21 labels; i = 8 gives (3, 14).
  for (int i = 0; i < kGamePlaceLabelCount; i++) {
    memset(&labels[i], 0, sizeof labels[i]);
    snprintf(labels[i].name, sizeof labels[i].name, "Place %d", i);
    labels[i].x = (u8)((i * 3) % 21);
    labels[i].y = (u8)((i * 7) % 21);
  }
  BuildPlaceNameIndex();
  EnvironmentSettings* env = GetEnvironmentSettings();
  env->cntSw = env->partySw = env->buildSw = env->winSw = 1;
  SetViewGeometry(kMapSize, 32);
  SetViewScrollBarSizes(16, 16);
  // The client size includes the 16-pixel scroll bars set just before, leaving a 640 x 480 view.
  FitViewToClient(656, 496, nullptr, nullptr);
  // The picture is rendered once here so that frames have a map to draw from, whichever benchmark
  // runs first.
  ok = CreateBackBuffer(640, 480) && RenderWholeMapImage();
  return ok;
}

void BM_MapViewFrame(benchmark::State& state) {
  if (!MakeWorld()) return state.SkipWithError("no world");
  for (auto _ : state) benchmark::DoNotOptimize(RenderMapBackBuffer());
  state.SetBytesProcessed((int64_t)state.iterations() * 640 * 480);
}
BENCHMARK(BM_MapViewFrame);

// ClobberMemory makes the compiler treat the copied bytes as read; without it the memcpy could be
// dropped.
void BM_MemcpyFrameBytes(benchmark::State& state) {
  std::vector<uint8_t> from(640 * 480, 7), to(640 * 480);
  for (auto _ : state) {
    memcpy(to.data(), from.data(), from.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * 640 * 480);
}
BENCHMARK(BM_MemcpyFrameBytes);

void BM_WholeMapPictureRender(benchmark::State& state) {
  if (!MakeWorld()) return state.SkipWithError("no world");
  for (auto _ : state) benchmark::DoNotOptimize(RenderWholeMapImage());
  // One byte a pixel, at the size MakeWorld computes for 32-pixel hexes; these literals must
  // follow any change of map size.
  state.SetBytesProcessed((int64_t)state.iterations() * 1552 * 1160);
}
BENCHMARK(BM_WholeMapPictureRender);

void BM_MemcpyWholeMapBytes(benchmark::State& state) {
  std::vector<uint8_t> from(1552 * 1160, 7), to(1552 * 1160);
  for (auto _ : state) {
    memcpy(to.data(), from.data(), from.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * 1552 * 1160);
}
BENCHMARK(BM_MemcpyWholeMapBytes);

}  // namespace
