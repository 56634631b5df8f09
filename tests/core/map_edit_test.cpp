// MapData's hex geometry and editing primitives: pixel <-> hex, neighbours, hex lines, the pen,
// sites, roads, marks, copy and paste, and drags that reach past the map edge.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "game/game_tables.h"
#include "game/hex_geometry.h"
#include "game/map_edit_hooks.h"
#include "tests/core/map_test_support.h"

namespace maptest {
namespace {

// ---- geometry ----

TEST(MapGeometry, HexToPixelCornersAndOffMap) {
  MapData::SetHexPixelSize(32);
  MapPoint p = MapData::HexToPixel(nullptr, 47, 47);
  EXPECT_EQ(p.x, 1520);
  EXPECT_EQ(p.y, 1128);
  MapPoint out;
  MapData::HexToPixel(&out, 48, 0);
  EXPECT_EQ(out.x, 255);
  EXPECT_EQ(out.y, 255);
  MapData::SetHexPixelSize(16);
  p = MapData::HexToPixel(nullptr, 1, 1);
  EXPECT_EQ(p.x, 24);
  EXPECT_EQ(p.y, 12);
}

TEST(MapGeometry, PixelToHexCasesAt32) {
  MapData::SetHexPixelSize(32);
  struct Case {
    int px, py, x, y;
  } cases[] = {{16, 2, 0, 0}, {20, 26, 0, 0}, {40, 26, 1, 0}, {32, 40, 0, 1}, {2, 1, -1, -1},
               {-5, 10, -1, 0}, {10, -3, -1, -1}, {1535, 1150, 47, 47}, {1551, 1159, 48, 48}};
  for (const Case& c : cases) {
    MapPoint h = MapData::PixelToHex(nullptr, c.px, c.py);
    EXPECT_EQ(h.x, c.x) << c.px << "," << c.py;
    EXPECT_EQ(h.y, c.y) << c.px << "," << c.py;
  }
}

TEST(MapGeometry, PixelHexRoundTripAtBothSizes) {
  for (int size : {32, 16}) {
    MapData::SetHexPixelSize(size);
    const int q = size / 4;
    for (int y = 0; y < kMapSize; y++) {
      for (int x = 0; x < kMapSize; x++) {
        MapPoint corner = MapData::HexToPixel(nullptr, x, y);
        // Every pixel of the hex's body below the slanted band maps back to the hex.
        for (MapPoint d : {MapPoint{size / 2, size / 2}, MapPoint{0, q}, MapPoint{size - 1, size - q - 1},
                           MapPoint{size / 2, 0}}) {
          MapPoint h = MapData::PixelToHex(nullptr, corner.x + d.x, corner.y + d.y);
          ASSERT_EQ(h.x, x) << size << " " << x << "," << y << " +" << d.x << "," << d.y;
          ASSERT_EQ(h.y, y) << size << " " << x << "," << y << " +" << d.x << "," << d.y;
        }
      }
    }
  }
}

TEST(MapGeometry, NeighbourDirectionInvertsNeighbourHex) {
  // Direction d's opposite in the W, SW, SE, E, NE, NW numbering.
  const int opposite[6] = {3, 4, 5, 0, 1, 2};
  int found = 0;
  for (int y = 0; y < kMapSize; y++) {
    for (int x = 0; x < kMapSize; x++) {
      for (int d = 0; d < 6; d++) {
        int nx, ny;
        if (!GetNeighbourHex(x, y, d, &nx, &ny)) {
          EXPECT_EQ(nx, -1);
          EXPECT_EQ(ny, -1);
          continue;
        }
        found++;
        ASSERT_EQ(GetHexDistance(x, y, nx, ny), 1);
        ASSERT_EQ(GetNeighbourDirection(MakeHexWord(x, y), MakeHexWord(nx, ny)), d + 1);
        ASSERT_EQ(GetNeighbourDirection(MakeHexWord(nx, ny), MakeHexWord(x, y)), opposite[d] + 1);
      }
    }
  }
  // Each unordered pair of neighbours was seen from both sides: 3 pairs per hex, less the edges.
  EXPECT_EQ(found % 2, 0);
  EXPECT_GT(found, 6 * 46 * 46);
  EXPECT_EQ(GetNeighbourDirection(MakeHexWord(5, 5), MakeHexWord(5, 5)), 0);
  EXPECT_EQ(GetNeighbourDirection(MakeHexWord(5, 5), MakeHexWord(7, 5)), 0);
  int nx, ny;
  EXPECT_EQ(GetNeighbourHex(0, 0, 6, &nx, &ny), 0);
  // Offsets of the table: even row (4, 4), odd row (4, 5).
  const int even[6][2] = {{3, 4}, {3, 5}, {4, 5}, {5, 4}, {4, 3}, {3, 3}};
  const int odd[6][2] = {{3, 5}, {4, 6}, {5, 6}, {5, 5}, {5, 4}, {4, 4}};
  for (int d = 0; d < 6; d++) {
    GetNeighbourHex(4, 4, d, &nx, &ny);
    EXPECT_EQ(nx, even[d][0]);
    EXPECT_EQ(ny, even[d][1]);
    GetNeighbourHex(4, 5, d, &nx, &ny);
    EXPECT_EQ(nx, odd[d][0]);
    EXPECT_EQ(ny, odd[d][1]);
  }
}

// ---- a recorder of redrawn hexes ----

std::vector<std::pair<int, int>> g_drawn;
void RecordDrawHex(int x, int y, int) { g_drawn.push_back({x, y}); }

class MapEditTest : public MapDataTest {
 protected:
  void SetUp() override {
    MapDataTest::SetUp();
    MapEditHooks hooks = {};
    hooks.drawHex = RecordDrawHex;
    SetMapEditHooks(&hooks);
    g_drawn.clear();
  }
  void TearDown() override {
    SetMapEditHooks(nullptr);
    MapDataTest::TearDown();
  }
  static HexCell* Hex(int x, int y) { return MapData::GetImageHex(x, y); }
  static int UsedSites() {
    int n = 0;
    for (int i = 0; i < kSiteCount; i++) n += MapData::GetImageSites()[i].kind != kSiteFree;
    return n;
  }
  // The pixel at the centre of hex (x, y) at the current metrics.
  static MapPoint Centre(int x, int y) {
    int w = MapData::GetHexPixelSize();
    MapPoint c = MapData::HexToPixel(nullptr, x, y);
    return {c.x + w / 2, c.y + w / 2};
  }
};

TEST_F(MapEditTest, HexLinesEndAtTheTargetWithAdjacentSteps) {
  for (int x0 = 10; x0 < 14; x0++) {
    for (int y0 = 10; y0 < 14; y0++) {
      for (int x1 = 0; x1 < 30; x1++) {
        for (int y1 = 0; y1 < 30; y1++) {
          g_drawn.clear();
          MapData::MarkLineDirty(x0, y0, x1, y1);
          ASSERT_FALSE(g_drawn.empty());
          ASSERT_EQ(g_drawn.front(), std::make_pair(x0, y0));
          ASSERT_EQ(g_drawn.back(), std::make_pair(x1, y1)) << x0 << "," << y0 << " -> " << x1 << "," << y1;
          for (size_t i = 1; i < g_drawn.size(); i++)
            ASSERT_LE(GetHexDistance(g_drawn[i - 1].first, g_drawn[i - 1].second, g_drawn[i].first, g_drawn[i].second),
                      1)
                << x0 << "," << y0 << " -> " << x1 << "," << y1 << " step " << i;
        }
      }
    }
  }
  MapData::RedrawDirtyHexes();
}

TEST_F(MapEditTest, SteepLineKeepsItsColumn) {
  MapData::MarkLineDirty(0, 0, 0, 4);
  std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}};
  EXPECT_EQ(g_drawn, expected);
  for (int y = 0; y <= 4; y++) EXPECT_EQ(MapData::GetDirtyFlags()[y * 48] & 1, 1);
  g_drawn.clear();
  MapData::RedrawDirtyHexes();
  EXPECT_EQ(g_drawn.size(), 5u);
  for (int y = 0; y <= 4; y++) EXPECT_EQ(MapData::GetDirtyFlags()[y * 48], 0);
}

TEST_F(MapEditTest, SevenHexPenMakesSevenCapitalSites) {
  MapData::SetNeighbourPen(1);
  MapData::PaintHex(10, 10, kSiteCapital, 2, 0);
  EXPECT_EQ(UsedSites(), 7);
  std::set<int> rows;
  for (int d = -1; d < 6; d++) {
    int x = 10, y = 10;
    if (d >= 0) GetNeighbourHex(10, 10, d, &x, &y);
    HexCell* hex = Hex(x, y);
    EXPECT_EQ(hex->terrain, kSiteCapital);
    EXPECT_EQ(hex->owner, 2);
    ASSERT_LT(hex->site, kSiteCount);
    const SiteRecord& site = MapData::GetImageSites()[hex->site];
    EXPECT_EQ(site.kind, kSiteCapital);
    EXPECT_EQ(site.x, x);
    EXPECT_EQ(site.y, y);
    EXPECT_EQ(site.ownIndex, hex->site);
    EXPECT_EQ(site.income, GetSiteKindTable()[0].income);
    EXPECT_EQ(site.stored[15], 255);
    EXPECT_STREQ(site.name, "首都");
    rows.insert(hex->site);
  }
  EXPECT_EQ(rows.size(), 7u);
  // Painting plains over them removes all seven again.
  MapData::PaintHex(10, 10, kTerrainPlain, 0, 0);
  EXPECT_EQ(UsedSites(), 0);
  EXPECT_EQ(Hex(10, 10)->site, 255);
}

TEST_F(MapEditTest, ExhaustingTheSiteRowsStopsPainting) {
  for (int i = 0; i < kSiteCount; i++) MapData::PaintHex(i % 40, i / 40, kSiteCity, 1, 0);
  EXPECT_EQ(UsedSites(), 200);
  EXPECT_EQ(MapData::AddSite(30, 30, 1, kSiteCity), 255);
  Hex(30, 30)->terrain = kTerrainForest;
  MapData::PaintHex(30, 30, kSiteAirBase, 1, 0);
  EXPECT_EQ(Hex(30, 30)->terrain, kTerrainForest);  // no row: the hex keeps its terrain
  // Repainting a city hex as an air base reuses its own freed row.
  MapData::PaintHex(5, 0, kSiteAirBase, 3, 0);
  EXPECT_EQ(Hex(5, 0)->terrain, kSiteAirBase);
  EXPECT_EQ(MapData::GetImageSites()[Hex(5, 0)->site].owner, 3);
  // The seven-hex pen paints what it can: the centre's freed row only.
  MapData::SetNeighbourPen(1);
  MapData::PaintHex(20, 20, kSiteArmyBase, 4, 0);
  EXPECT_EQ(Hex(20, 20)->terrain, kTerrainPlain);  // no free row, so nothing at all
  MapData::PaintHex(12, 1, kSiteArmyBase, 4, 0);  // a city: its row is freed and reused
  EXPECT_EQ(Hex(12, 1)->terrain, kSiteArmyBase);
  EXPECT_EQ(UsedSites(), 200);
}

TEST_F(MapEditTest, RoadEraserClearsRoadsAndKeepsTheBuilding) {
  MapData::PaintHex(8, 8, kSiteCity, 1, 0);
  Hex(8, 8)->roads = 0x3F;
  Hex(9, 8)->roads = 0x12;
  MapData::SetDrawKind(kDrawRoadErase);
  MapData::SetNeighbourPen(1);
  MapData::PaintHex(8, 8, kTerrainSea, 0, 0);
  EXPECT_EQ(Hex(8, 8)->roads, 0);
  EXPECT_EQ(Hex(9, 8)->roads, 0);
  EXPECT_EQ(Hex(8, 8)->terrain, kSiteCity);
  EXPECT_EQ(UsedSites(), 1);
  EXPECT_LT(Hex(8, 8)->site, kSiteCount);
}

TEST_F(MapEditTest, PenRoadByteOrTheHexsOwnRoads) {
  Hex(3, 3)->roads = 0x05;
  MapData::PaintHex(3, 3, kTerrainForest, 0, 0x3F);  // the fifth argument is ignored
  EXPECT_EQ(Hex(3, 3)->roads, 0x05);
  MapData::SetPenRoadByte(0x10);
  MapData::PaintHex(3, 3, kTerrainForest, 0, 0);
  EXPECT_EQ(Hex(3, 3)->roads, 0x10);
}

TEST_F(MapEditTest, PaintingPlainTerrainClearsSlotsAndCodeLayer) {
  MapData::GetOverlaySlots(6, 6)[11] = 4;
  MapData::GetShoreSlots(6, 6)[0] = 3;
  *MapData::GetCodeLayerByte(6, 6) = 190;
  MapData::PaintHex(6, 6, kTerrainHill, 0, 0);
  EXPECT_EQ(MapData::GetOverlaySlots(6, 6)[11], 0);
  EXPECT_EQ(MapData::GetShoreSlots(6, 6)[0], 0);
  EXPECT_EQ(*MapData::GetCodeLayerByte(6, 6), 0);
  EXPECT_EQ(Hex(6, 6)->terrain, kTerrainHill);
}

TEST_F(MapEditTest, MarkModeAddsOverlayCodes) {
  MapData::SetMarkMode(1);
  MapData::SetMarkCode(146);
  MapData::PaintHex(2, 2, 0, 0, 0);
  EXPECT_EQ(MapData::GetOverlaySlots(2, 2)[0], 0);  // a mountain mark on a plain: nothing
  Hex(2, 2)->terrain = kTerrainMountain;
  MapData::PaintHex(2, 2, 0, 0, 0);
  EXPECT_EQ(MapData::GetOverlaySlots(2, 2)[0], 146);
  MapData::SetMarkCode(151);  // special, on any terrain
  MapData::PaintHex(2, 2, 0, 0, 0);
  EXPECT_EQ(MapData::GetOverlaySlots(2, 2)[1], 151);
  MapData::SetMarkCode(147);
  MapData::PaintHex(2, 2, 0, 0, 0);
  EXPECT_EQ(MapData::GetOverlaySlots(2, 2)[0], 147);  // both full: slot 0 is replaced
  EXPECT_EQ(MapData::GetOverlaySlots(2, 2)[1], 151);
  // Other codes fill slots 5 down to 2, once each.
  const int codes[] = {181, 182, 181, 183, 184, 185};
  for (int code : codes) {
    MapData::SetMarkCode(code);
    MapData::PaintHex(2, 2, 0, 0, 0);
  }
  const u8* slots = MapData::GetOverlaySlots(2, 2);
  EXPECT_EQ(slots[5], 181);
  EXPECT_EQ(slots[4], 182);
  EXPECT_EQ(slots[3], 183);
  EXPECT_EQ(slots[2], 184);
  EXPECT_EQ(slots[6], 0);
  EXPECT_EQ(Hex(2, 2)->terrain, kTerrainMountain);  // marks never paint terrain
}

TEST_F(MapEditTest, LinkRoadSetsTheFacingBits) {
  // Road bits: 0 NE, 1 E, 2 SE, 3 NW, 4 W, 5 SW.
  struct Case {
    int x1, y1, bitA, bitB;
  } cases[] = {{11, 10, 1, 4}, {9, 10, 4, 1}, {10, 11, 2, 3}, {9, 11, 5, 0}, {10, 9, 0, 5}, {9, 9, 3, 2}};
  for (const Case& c : cases) {
    Hex(10, 10)->roads = 0;
    Hex(c.x1, c.y1)->roads = 0;
    MapData::LinkRoad(10, 10, c.x1, c.y1);
    EXPECT_EQ(Hex(10, 10)->roads, 1 << c.bitA) << c.x1 << "," << c.y1;
    EXPECT_EQ(Hex(c.x1, c.y1)->roads, 1 << c.bitB) << c.x1 << "," << c.y1;
  }
  Hex(10, 10)->roads = 0;
  MapData::LinkRoad(10, 10, 12, 10);  // not neighbours
  MapData::LinkRoad(-1, 0, 0, 0);     // one end off the map
  MapData::LinkRoad(47, 0, 48, 0);
  EXPECT_EQ(Hex(10, 10)->roads, 0);
  EXPECT_EQ(Hex(0, 0)->roads, 0);
  EXPECT_EQ(Hex(47, 0)->roads, 0);
}

TEST_F(MapEditTest, RoadModeLineLinksAndPaintsNothing) {
  MapData::SetRoadMode(1);
  MapData::PaintHexLine(5, 5, 9, 5, kTerrainSea, 0, 0);
  for (int x = 5; x <= 9; x++) EXPECT_EQ(Hex(x, 5)->terrain, kTerrainPlain);
  EXPECT_EQ(Hex(5, 5)->roads, 0x02);
  EXPECT_EQ(Hex(7, 5)->roads, 0x12);
  EXPECT_EQ(Hex(9, 5)->roads, 0x10);
}

TEST_F(MapEditTest, PasteShiftsRowsToKeepTheBlocksShape) {
  MapData::SetDrawKind(kDrawCopy);
  // A 2 x 2 block with its top on row 2: (4, 2) (5, 2) / (4, 3) (5, 3).
  Hex(4, 2)->terrain = 2;
  Hex(5, 2)->terrain = 3;
  Hex(4, 3)->terrain = 4;
  Hex(5, 3)->terrain = 5;
  MapData::SetStartHex({4, 2});
  MapData::SetEndHex({5, 3});
  MapData::CopyBoxToBuffer(4, 2, 5, 3);
  MapData::PasteCopyBuffer(20, 3, 21, 4);  // top on odd row 3: even row 4 moves right
  EXPECT_EQ(Hex(20, 3)->terrain, 2);
  EXPECT_EQ(Hex(21, 3)->terrain, 3);
  EXPECT_EQ(Hex(21, 4)->terrain, 4);
  EXPECT_EQ(Hex(22, 4)->terrain, 5);
  EXPECT_EQ(Hex(20, 4)->terrain, kTerrainPlain);
  // A block with an odd top pasted on an even row: odd rows move left.
  MapData::SetStartHex({20, 3});
  MapData::SetEndHex({21, 4});
  MapData::CopyBoxToBuffer(20, 3, 21, 4);
  MapData::PasteCopyBuffer(30, 6, 31, 7);
  EXPECT_EQ(Hex(30, 6)->terrain, 2);
  EXPECT_EQ(Hex(31, 6)->terrain, 3);
  EXPECT_EQ(Hex(29, 7)->terrain, kTerrainPlain);  // (20, 4) was plain
  EXPECT_EQ(Hex(30, 7)->terrain, 4);
}

TEST_F(MapEditTest, CopyNeedsTheCopyKind) {
  Hex(1, 1)->terrain = 6;
  MapData::CopyBoxToBuffer(1, 1, 1, 1);
  EXPECT_EQ(MapData::GetCopyBuffer()[0].terrain, 0);
  MapData::SetDrawKind(kDrawCopy);
  MapData::CopyHexToBuffer(1, 1, 2304);  // past the buffer: nothing
  MapData::CopyHexToBuffer(1, 1, 2303);
  EXPECT_EQ(MapData::GetCopyBuffer()[2303].terrain, 6);
}

// ---- drags past the map edge ----

// A sentinel on every hex and byte of the layers, to see that nothing else changed.
std::vector<u8> Snapshot() {
  const u8* image = MapData::GetImage();
  return std::vector<u8>(image, image + kMapImageMaxSize);
}

TEST_F(MapEditTest, OffMapDragsChangeOnlyHexesOnTheMap) {
  MapData::SetHexPixelSize(32);
  MapData::SetNeighbourPen(1);
  std::vector<u8> before = Snapshot();
  // Pen and box reaching far past every edge.
  MapData::PaintHex(-1, 5, kTerrainSea, 0, 0);
  MapData::PaintHex(48, 5, kTerrainSea, 0, 0);
  EXPECT_EQ(Snapshot(), before);
  MapData::PaintHex(47, 47, kTerrainSea, 0, 0);  // a corner: the neighbours off the map are skipped
  EXPECT_EQ(Hex(47, 47)->terrain, kTerrainSea);
  EXPECT_EQ(Hex(46, 47)->terrain, kTerrainSea);
  MapData::SetNeighbourPen(0);
  MapData::PaintHexBox(-30, -30, 200, 200, kTerrainDesert, 0, 0);
  for (int i = 0; i < kHexCount; i++) ASSERT_EQ(MapData::GetImageHexes()[i].terrain, kTerrainDesert);
  MapData::PaintHexLine(40, 40, 300, 60, kTerrainRough, 0, 0);
  MapData::PaintHexLine(5, 5, -90, -20, kTerrainRough, 0, 0);
  EXPECT_EQ(Hex(47, 40)->terrain, kTerrainRough);
  EXPECT_EQ(Hex(5, 5)->terrain, kTerrainRough);
  MapData::MarkBoxDirty(-10, -10, 100, 100);
  MapData::MarkLineDirty(0, 0, 500, -500);
  MapData::RedrawDirtyHexes();
  // The sites, nations and place labels around the hexes stayed as they were.
  std::vector<u8> after = Snapshot();
  EXPECT_EQ(0, memcmp(after.data(), before.data(), kMapOffsetHexes));
  EXPECT_EQ(0, memcmp(after.data() + kMapOffsetGraphics, before.data() + kMapOffsetGraphics,
                      kMapImageMaxSize - kMapOffsetGraphics));
}

TEST_F(MapEditTest, CopyDraggedPastTheEdgeStaysInTheBuffer) {
  MapData::SetHexPixelSize(32);
  MapData::SetDrawKind(kDrawCopy);
  for (int i = 0; i < kHexCount; i++) MapData::GetImageHexes()[i].terrain = (u8)(1 + i % 6);
  // The whole map and far beyond: at most 48 x 48 entries are written.
  MapData::CopyBoxToBuffer(-100, -100, 400, 400);
  MapData::SetStartHex({-100, -100});
  MapData::SetEndHex({400, 400});
  MapData::PasteCopyBuffer(-50, -50, 450, 450);  // a target larger than the block
  // Through the tool: choose from (40, 40) and release far past the corner.
  MapData::SetStartHex({-1, -1});
  MapData::SetEndHex({-1, -1});
  MapData::OnToolClick(Centre(40, 40));
  EXPECT_EQ(MapData::GetCopyState(), kCopyChoosing);
  MapData::OnToolClick({5000, 5000});
  EXPECT_EQ(MapData::GetCopyState(), kCopyCopied);
  EXPECT_EQ(MapData::GetEndHex().x, 47);
  EXPECT_EQ(MapData::GetEndHex().y, 47);
  std::vector<u8> hexesBefore(MapData::GetImage() + kMapOffsetHexes, MapData::GetImage() + kMapOffsetGraphics);
  EXPECT_EQ(MapData::TrackEditTool(Centre(2, 2)), 1);
  MapData::OnToolClick(Centre(2, 2));  // pasted centred on (2, 2): only (0..5, 0..5) change
  EXPECT_EQ(MapData::GetCopyState(), kCopyPasted);
  EXPECT_EQ(Hex(0, 0)->terrain, hexesBefore[(41 * 48 + 40) * 6]);  // block row 1, column 0
  for (int y = 0; y < kMapSize; y++)
    for (int x = 0; x < kMapSize; x++)
      if (x > 7 || y > 6) {
        ASSERT_EQ(Hex(x, y)->terrain, hexesBefore[(y * 48 + x) * 6]) << x << "," << y;
      }
  MapData::OnToolClick(Centre(2, 2));
  EXPECT_EQ(MapData::GetCopyState(), kCopyIdle);
}

TEST_F(MapEditTest, ToolClicksDriveLinesBoxesAndCancel) {
  MapData::SetHexPixelSize(16);
  MapData::SetPenTerrain(kTerrainForest);
  MapData::SetDrawKind(kDrawBox);
  MapData::OnToolClick({-40, -40});  // off the map: no corner is taken
  EXPECT_EQ(MapData::GetStartHex().x, -1);
  MapData::OnToolClick(Centre(2, 2));
  EXPECT_EQ(MapData::GetStartHex().x, 2);
  EXPECT_EQ(MapData::TrackEditTool(Centre(4, 3)), 1);
  EXPECT_EQ(MapData::GetDirtyFlags()[3 * 48 + 4], 1);
  MapData::OnToolClick(Centre(4, 3));
  for (int y = 2; y <= 3; y++)
    for (int x = 2; x <= 4; x++) EXPECT_EQ(Hex(x, y)->terrain, kTerrainForest);
  EXPECT_EQ(MapData::GetStartHex().x, -1);
  EXPECT_EQ(MapData::GetDirtyFlags()[3 * 48 + 4], 0);
  EXPECT_EQ(MapData::TrackEditTool(Centre(4, 3)), 0);
  // A started line is abandoned by a cancel, which also leaves road mode.
  MapData::SetDrawKind(kDrawLine);
  MapData::OnToolClick(Centre(10, 10));
  EXPECT_EQ(MapData::CancelEditTool(), 1);
  EXPECT_EQ(MapData::GetStartHex().x, -1);
  EXPECT_EQ(MapData::CancelEditTool(), 0);
  MapData::SetRoadMode(1);
  EXPECT_EQ(MapData::CancelEditTool(), 1);
  EXPECT_EQ(MapData::IsRoadMode(), 0);
}

TEST_F(MapEditTest, PickHexGivesThePaletteItem) {
  MapData::SetHexPixelSize(32);
  MapData::PaintHex(3, 3, kSiteCity, 2, 0);  // a red city
  MapData::PaintHex(4, 3, kTerrainShallows, 0, 0);
  EXPECT_EQ(MapData::PickHex(Centre(3, 3)), 17);
  EXPECT_EQ(MapData::PickHex(Centre(4, 3)), 9);
  EXPECT_EQ(MapData::PickHex({-100, 5}), 0);
  // The game's build never sets the pen from a pick.
  EXPECT_EQ(MapData::GetPenTerrain(), 1);
}

}  // namespace
}  // namespace maptest
