// The frames of a bundled map at both zooms, rendered natively, checked against the map file
// and the tile sheet at known pixels, and left in this build's folder for the Win32 test to
// compare with.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/hex_geometry.h"
#include "game/hex_marks.h"
#include "tests/core/map_display_fixture.h"
#include "tests/core/map_view_frames.h"
#include "tests/core/test_support.h"

namespace mapview {
namespace {

class MapViewFramesTest : public MapDisplayTest {};

// Hex (x, y) of the map file image, read from its bytes: terrain, roads.
struct FileHex {
  int terrain, roads;
};
FileHex ReadFileHex(const std::string& map, int x, int y) {
  const size_t at = 15942 + (size_t)(y * 48 + x) * 6;
  return FileHex{(u8)map[at], (u8)map[at + 4]};
}

// Checks the frame at hex width w against what the map file and the sheets say: a plain hex
// with no road, nothing of the scene on it or its neighbours, shows the plain tile (the first
// of the terrain sheet) pixel for pixel inside the hex; a hex the viewing nation does not see
// carries the fog's black dots (the synthetic checker, on odd u + v) over its terrain. Returns
// the number of plain hexes checked.
int CheckKnownPixels(const std::string& map, int w) {
  const DibBitmap* tiles = GetMapSheet(w == 32 ? kSheetTerrain32 : kSheetTerrain16);
  const int columns = GetViewGeometry()->visibleColumns, rows = GetViewGeometry()->visibleRows;
  auto quiet = [](int x, int y) {  // nothing of the scene drawn on the hex
    const HexMark* mark = GetHexMark(x, y);
    return GetHexCell(x, y)->party == kNoIndex && !(mark->flags & (kMarkInRange | kMarkAttack)) &&
           mark->weapon == kNoIndex;
  };
  int plains = 0, fogged = 0;
  for (int y = 1; y < rows - 1; y++)
    for (int x = 1; x < columns - 1; x++) {
      const int left = x * w + (y & 1) * w / 2, top = y * (w - w / 4);
      if (GetHexCell(x, y)->sightMask == 0) {
        int dots = 0;
        for (int v = 1; v < w - 1; v++)
          for (int u = 1; u < w - 1; u++)
            if (InsideHexagon(w, u, v) && (u + v) % 2) {
              EXPECT_EQ(*SurfacePixel(BackBufferSurface(), left + u, top + v), 0) << x << "," << y << " at " << w;
              dots++;
            }
        fogged += dots > 0;
        continue;
      }
      if (ReadFileHex(map, x, y).terrain != kTerrainPlain || ReadFileHex(map, x, y).roads || !quiet(x, y)) continue;
      bool alone = true;
      for (int d = 0; d < 6; d++) {
        int nx, ny;
        if (GetCompassNeighbour(x, y, d, &nx, &ny) && (!quiet(nx, ny) || ReadFileHex(map, nx, ny).roads)) alone = false;
      }
      if (!alone) continue;
      int wrong = 0;
      for (int v = 1; v < w - 1; v++)
        for (int u = 1; u < w - 1; u++)
          if (InsideHexagon(w, u - 1, v - 1) && InsideHexagon(w, u + 1, v + 1) && InsideHexagon(w, u - 1, v + 1) &&
              InsideHexagon(w, u + 1, v - 1))
            wrong += *SurfacePixel(BackBufferSurface(), left + u, top + v) != *tiles->GetPixelAddress(u, v);
      EXPECT_EQ(wrong, 0) << "plain hex " << x << "," << y << " at " << w;
      plains++;
    }
  if (w == 16) {
    EXPECT_GT(fogged, 10) << "the lower right of the 16-pixel frame lies in the fog";
  }
  return plains;
}

TEST_F(MapViewFramesTest, BundledMapAtBothZooms) {
  const std::string dist = DistFolder();
  if (!ReadyFrameMap(dist, dir_.Path(""))) return;
  BuildScene();
  const std::string map = ReadAll(dist + "/map/" + FrameMapName());
  ASSERT_EQ(map.size(), 41870u);
  const std::string frames = BuildFolder() + "/" + FrameFolderName();
  std::error_code ec;
  std::filesystem::create_directories(frames, ec);
  for (int w : {32, 16}) {
    std::vector<uint8_t> frame = RenderFrame(w);
    ASSERT_FALSE(frame.empty()) << w;
    const MapBackBuffer* back = GetMapBackBuffer();
    EXPECT_EQ(back->width, w == 32 ? 656 : 648);
    EXPECT_EQ(back->height, w == 32 ? 488 : 484);
    EXPECT_GT(CheckKnownPixels(map, w), 5) << "plain hexes of the map at " << w;
    EXPECT_EQ(RenderFrame(w), frame) << "the same frame twice";
    ASSERT_TRUE(WriteAll(frames + "/" + FrameFileName(w), std::string(frame.begin(), frame.end())));
  }
}

}  // namespace
}  // namespace mapview
