// Map rendering: the HexMark rebuild, the overlay pass (units, strength numbers, cargo marks,
// fog, range, attack marks) at both zooms, golden checksums of small rendered maps, and the
// hex redraw of the unit walk.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/core/map_display_fixture.h"

namespace mapview {
namespace {

class MapRenderTest : public MapDisplayTest {
 protected:
  // A party of nation 1 at (x, y) with weapon 2 (large sprite 17, small sprite 3).
  int Party(int x, int y, int strength = 7, int flags = 0, int nation = 1, int slot = 0) {
    return PlaceSceneParty(nation, slot, 2, x, y, strength, flags);
  }
  // The recoloured large sprite of weapon 2 at pixel (u, v).
  static int Sprite(int nation, int acted, int u, int v) { return UnitColour(acted, nation, SpriteCode(17, u, v)); }
};

TEST_F(MapRenderTest, HexMarksFollowTheTablesAndKeepTheAttackMarks) {
  Party(3, 3, 6, kPartyActed | kPartyCarrying);
  const int hidden = Party(5, 5, 4, 0, 2, 0);
  GetHexCell(5, 5)->sightMask = 0x02;  // seen by nation 2 only
  GetHexCell(6, 6)->sightMask = 0;
  GetHexMark(7, 7)->flags = kMarkAttack | kMarkInRange | kMarkSeen;
  GetWorkGrid()[8 * kMapSize + 8].state = 1;
  BuildHexMarks();
  const HexMark* own = GetHexMark(3, 3);
  EXPECT_EQ(+own->weapon, 2);
  EXPECT_EQ(own->nation, 1);
  EXPECT_EQ(own->strength, 6);
  EXPECT_EQ(+own->flags, (u32)(kMarkSeen | kMarkActed | kMarkCarries));
  EXPECT_EQ(+GetHexMark(4, 4)->flags, (u32)kMarkSeen);   // seen and empty: flag 4 only
  EXPECT_EQ(+GetHexMark(5, 5)->weapon, kNoIndex);        // an unseen party shows no unit
  EXPECT_EQ(+GetHexMark(5, 5)->flags, 0u);
  EXPECT_EQ(+GetHexMark(7, 7)->flags, (u32)(kMarkAttack | kMarkSeen));  // the attack mark survives
  EXPECT_EQ(+GetHexMark(8, 8)->flags, (u32)(kMarkSeen | kMarkInRange));
  // The party taking an order is seen even on a hex the viewer does not see.
  GetParty(hidden)->flags |= kPartyInOrder;
  BuildHexMarks();
  EXPECT_EQ(+GetHexMark(5, 5)->weapon, 2);
  // The range disappears while the computer is in control.
  SetThinkingFlag(1);
  BuildHexMarks();
  EXPECT_EQ(+GetHexMark(8, 8)->flags & kMarkInRange, 0u);
  SetThinkingFlag(0);
}

TEST_F(MapRenderTest, OverlayPassDrawsUnitStrengthAndCargoAt32Pixels) {
  GetEnvironmentSettings()->cntSw = 1;
  Party(3, 2, 7, kPartyCarrying);
  ASSERT_EQ(RenderMapBackBuffer(), 1);
  // Sprite pixels where the code is not 0, terrain elsewhere; strength 7 at (20, 16); cargo at (8, 0).
  int x, y;
  HexToViewPixel(3, 2, &x, &y);
  for (int v = 0; v < 32; v++)
    for (int u = 0; u < 32; u++) {
      int want = SpriteCode(17, u, v) ? Sprite(1, 0, u, v) : PicturePixel(x + u, y + v);
      if (u >= 20 + 3 && u < 20 + 9 && v >= 16 + 2 && v < 16 + 10) want = 107;  // strength 7
      if (v < 12 && u >= 8 && u < 24 && (u - 8) >= 8 - v / 2 && (u - 8) < 8 + v / 2) want = 130;  // cargo
      ASSERT_EQ(PixelAt(3, 2, u, v), want) << u << "," << v;
    }
  // CntSw off: no number.
  GetEnvironmentSettings()->cntSw = 0;
  RenderMapBackBuffer();
  EXPECT_NE(PixelAt(3, 2, 25, 20), 107);
}

TEST_F(MapRenderTest, At16PixelsNoStrengthNumbersOrCargoMarks) {
  SetView(16);
  GetEnvironmentSettings()->cntSw = 1;
  Party(3, 2, 7, kPartyCarrying);
  ASSERT_EQ(RenderMapBackBuffer(), 1);
  int x, y;
  HexToViewPixel(3, 2, &x, &y);
  for (int v = 0; v < 16; v++)
    for (int u = 0; u < 16; u++) {
      const int code = SpriteCode(3, u, v);  // the small sprite of weapon 2
      ASSERT_EQ(PixelAt(3, 2, u, v), code ? UnitColour(0, 1, code) : PicturePixel(x + u, y + v)) << u << "," << v;
    }
  // Nowhere in the buffer a strength number or a cargo triangle.
  const MapBackBuffer* back = GetMapBackBuffer();
  for (int py = 0; py < back->height; py++)
    for (int px = 0; px < back->width; px++) {
      const int value = *SurfacePixel(BackBufferSurface(), px, py);
      ASSERT_NE(value, 107) << px << "," << py;
      ASSERT_NE(value, 130) << px << "," << py;
    }
}

TEST_F(MapRenderTest, UnseenPartyShowsFogOnly) {
  Party(4, 4, 9);
  GetHexCell(4, 4)->sightMask = 0;
  ASSERT_EQ(RenderMapBackBuffer(), 1);
  int x, y;
  HexToViewPixel(4, 4, &x, &y);
  for (int v = 0; v < 32; v++)
    for (int u = 0; u < 32; u++) {
      const bool dot = InsideHexagon(32, u, v) && (u + v) % 2;
      ASSERT_EQ(PixelAt(4, 4, u, v), dot ? 0 : PicturePixel(x + u, y + v)) << u << "," << v;
    }
}

TEST_F(MapRenderTest, RangeAndAttackMarks) {
  GetWorkGrid()[5 * kMapSize + 6].state = 1;
  GetHexMark(8, 5)->flags |= kMarkAttack;
  ASSERT_EQ(RenderMapBackBuffer(), 1);
  int border = 0;
  for (int v = 0; v < 32; v++)
    for (int u = 0; u < 32; u++) border += PixelAt(6, 5, u, v) == 160;
  EXPECT_GT(border, 40);
  EXPECT_NE(PixelAt(8, 5, 16, 3), 140);  // marks are drawn only while shown
  SetAttackMarksShown();
  RenderMapBackBuffer();
  EXPECT_EQ(PixelAt(8, 5, 16, 3), 140);
  EXPECT_EQ(PixelAt(8, 5, 3, 16), 140);
  // Rebuilds keep the mark until ClearAttackMarks.
  RenderMapBackBuffer();
  EXPECT_EQ(PixelAt(8, 5, 16, 3), 140);
  ClearAttackMarks();
  RenderMapBackBuffer();
  EXPECT_EQ(PixelAt(8, 5, 16, 3), PicturePixel(8 * 32 + 16 + 16, 5 * 24 + 3));
}

TEST_F(MapRenderTest, WeaponsWithSpritesOutsideTheSheetsDrawNoUnit) {
  SetSceneWeapon(2, kLargeSpriteCount, kSmallSpriteCount);
  Party(3, 2);
  ASSERT_EQ(RenderMapBackBuffer(), 1);
  int x, y;
  HexToViewPixel(3, 2, &x, &y);
  EXPECT_EQ(PixelAt(3, 2, 1, 31), PicturePixel(x + 1, y + 31));
  SetView(16);
  ASSERT_EQ(RenderMapBackBuffer(), 1);
  HexToViewPixel(3, 2, &x, &y);
  EXPECT_EQ(PixelAt(3, 2, 1, 15), PicturePixel(x + 1, y + 15));
}

TEST_F(MapRenderTest, RedrawHexInBufferRestoresTheHexAUnitLeft) {
  const int p = Party(6, 6);
  ASSERT_EQ(RenderMapBackBuffer(), 1);
  EXPECT_EQ(PixelAt(6, 6, 1, 31), Sprite(1, 0, 1, 31));
  GetHexCell(6, 6)->party = kNoIndex;
  GetParty(p)->x = 7;
  RedrawHexInBackBuffer(6, 6);
  int x, y;
  HexToViewPixel(6, 6, &x, &y);
  for (int v = 0; v < 32; v++)
    for (int u = 0; u < 32; u++)  // the hex itself is terrain again; its box corners belong to the neighbours
      if (InsideHexagon(32, u, v)) {
        ASSERT_EQ(PixelAt(6, 6, u, v), PicturePixel(x + u, y + v)) << u << "," << v;
      }
  DrawUnitSpriteAtMapHex(7, 6, 2, 3, 1);  // the walk draws the unit on its new hex
  EXPECT_EQ(PixelAt(7, 6, 1, 31), Sprite(3, 1, 1, 31));
}

TEST_F(MapRenderTest, GoldenFramesOfTheSceneAtBothZooms) {
  BuildScene();
  GetHexCell(20, 12)->terrain = kSiteCapital;
  GetHexCell(20, 12)->owner = 2;
  struct Case {
    int w, originColumn, originRow;
    uint32_t checksum;
  } cases[] = {
      {32, 0, 0, 307338703u},
      {32, 6, 4, 3615829972u},
      {16, 0, 0, 2855689139u},
  };
  for (const Case& t : cases) {
    SetView(t.w);
    SetScrollOrigin(t.originColumn, t.originRow);
    ASSERT_EQ(RenderMapBackBuffer(), 1);
    if (const char* dump = getenv("TAV_MAPVIEW_DUMP")) {
      std::vector<uint8_t> bmp = BackBufferBmp(FixtureColours().data());
      std::string path = std::string(dump) + "/scene" + std::to_string(t.w) + "_" + std::to_string(t.originColumn) + ".bmp";
      FILE* f = fopen(path.c_str(), "wb");
      if (f) fwrite(bmp.data(), 1, bmp.size(), f), fclose(f);
    }
    EXPECT_EQ(BackBufferChecksum(), t.checksum) << "hex width " << t.w << " origin " << t.originColumn << ","
                                                << t.originRow;
  }
}

}  // namespace
}  // namespace mapview
