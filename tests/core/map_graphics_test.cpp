// Map graphics: sprite decoding and recolouring on 4-bit fixtures, the colour table, tile
// positions, naval base orientation, the copy primitives, the back buffer and the whole-map
// picture with its buildings, and a picture that fails to load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/map_display_fixture.h"

namespace mapview {
namespace {

// Adds nothing to the shared fixture and only gives these tests a suite name of their own.
class MapGraphicsTest : public MapDisplayTest {};

// The arguments are the acted state, the nation and the sprite code, in that order. Codes above 4
// are transparent as well, as the last check shows.
TEST_F(MapGraphicsTest, UnitColourTableByActedStateAndNation) {
  EXPECT_EQ(UnitColour(0, 1, 1), 0x18);
  EXPECT_EQ(UnitColour(0, 4, 3), 0x24);
  EXPECT_EQ(UnitColour(1, 2, 2), 0x2E);
  EXPECT_EQ(UnitColour(1, 4, 1), 0x3B);
  EXPECT_EQ(UnitColour(1, 3, 4), 0xE0);
  EXPECT_EQ(UnitColour(0, 1, 0), kMapKey);  // code 0 is transparent
  EXPECT_EQ(UnitColour(0, 0, 1), kMapKey);  // nations outside 1-4
  EXPECT_EQ(UnitColour(0, 5, 1), kMapKey);
  EXPECT_EQ(UnitColour(0, 1, 5), kMapKey);
}

// Sheet pixel of the 4-bit fixtures: sprite k's code at sprite pixel (x, y).
int LargeSheetPixel(int x, int y) { return SpriteCode((y / 32) * 16 + x / 32, x % 32, y % 32); }
// The small sheet is a single row of 304 / 16 = 19 sprites, so y needs no division.
int SmallSheetPixel(int x, int y) { return SpriteCode(x / 16, x % 16, y); }

// Passes the length explicitly because a bitmap contains zero bytes. The caller owns the result
// and releases it with FreePackedDib.
PackedDib* ReadBmp(const std::string& bytes) { return ReadDibFromMemory(bytes.data(), bytes.size()); }

// The large sheet holds 16 by 13 sprites, 208 in all. The expected codes come from SpriteCode, the
// same source that fills the fixture sheets.
TEST_F(MapGraphicsTest, DecodesFourBitSheetsAndRecoloursSprites) {
  PackedDib* large = ReadBmp(MakeFourBitBmp(512, 416, LargeSheetPixel));
  PackedDib* small = ReadBmp(MakeFourBitBmp(304, 16, SmallSheetPixel));
  ASSERT_NE(large, nullptr);
  ASSERT_NE(small, nullptr);
  // Both decoders write into this one block, each into its own part. Comparing the whole block
  // afterwards would show a decoder that reached into the other's part.
  std::vector<uint8_t> block(kUnitSpriteBlockSize, 0);
  ASSERT_EQ(DecodeLargeSprites(large, block.data()), 1);
  ASSERT_EQ(DecodeSmallSprites(small, block.data()), 1);
  EXPECT_EQ(block, MakeSpriteBlock());  // every sprite, top line first
  FreePackedDib(large);
  FreePackedDib(small);
  // The recolouring functions take their codes from what is set here, so this has to come before
  // the first of them.
  SetUnitSpriteCodes(block.data());
  // Sprites 0 and 207 are the first and the last of the large sheet. The rows also mix acted and
  // fresh units over all four nations.
  struct Case {
    int sprite, nation, acted;
  } cases[] = {{0, 1, 0}, {17, 2, 1}, {207, 4, 0}, {100, 3, 1}};
  for (const Case& t : cases) {
    ASSERT_EQ(RecolourLargeSprite(t.sprite, t.nation, t.acted), 1);
    for (int y = 0; y < 32; y++)
      for (int x = 0; x < 32; x++)
        ASSERT_EQ(*GetMapSheet(kSheetCanvas32)->GetPixelAddress(x, y), UnitColour(t.acted, t.nation, SpriteCode(t.sprite, x, y)))
            << t.sprite << " at " << x << "," << y;
  }
  // 18 is the last of the 19 small sprites.
  ASSERT_EQ(RecolourSmallSprite(18, 2, 0), 1);
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++)
      ASSERT_EQ(*GetMapSheet(kSheetCanvas16)->GetPixelAddress(x, y), UnitColour(0, 2, SpriteCode(18, x, y)));
}

// Recoloured sprites are kept for reuse: a sprite drawn again (in every colouring, and after
// another sprite that takes the same slot) fills the canvas as the first time, even after
// something else wrote into the canvas, and new sprite codes are followed at once.
TEST_F(MapGraphicsTest, KeptRecolouredSpritesGiveTheSamePixelsAndFollowNewCodes) {
  // Works out the expected pixels from the packed codes instead of SpriteCode, so it still holds
  // after the test has altered the block.
  auto expectSprite = [](const std::vector<uint8_t>& block, int sprite, int nation, int acted) {
    for (int y = 0; y < 32; y++)
      for (int x = 0; x < 32; x++) {
        // Two pixels share a byte, the left one in the high half, which makes 16 bytes a line.
        // Pixel (5, 2) is in byte 2 * 16 + 2 = 34 of its sprite, in the low half.
        const uint8_t codes = block[sprite * kLargeSpriteBytes + y * 16 + x / 2];
        ASSERT_EQ(*GetMapSheet(kSheetCanvas32)->GetPixelAddress(x, y),
                  UnitColour(acted, nation, x % 2 ? codes & 15 : codes >> 4))
            << "sprite " << sprite << " nation " << nation << " acted " << acted << " at " << x << "," << y;
      }
  };
  std::vector<uint8_t> block = MakeSpriteBlock();
  SetUnitSpriteCodes(block.data());
  // The second round asks again for colourings the first one may have kept. The order 17, 49, 17,
  // 81 also makes sprites displace each other and return.
  for (int round = 0; round < 2; round++)
    for (int sprite : {17, 49, 17, 81})  // 17, 49 and 81 share a slot
      for (int nation = 1; nation <= 4; nation++)
        for (int acted = 0; acted < 2; acted++) {
          // Covers the whole canvas, so a reused sprite that was not copied back would show up as
          // 0xAB.
          memset(GetMapSheet(kSheetCanvas32)->GetBits(), 0xAB, 32 * 32);  // another painter's pixels
          ASSERT_EQ(RecolourLargeSprite(sprite, nation, acted), 1);
          expectSprite(block, sprite, nation, acted);
        }
  // Swapping the halves exchanges each pair of neighbouring pixels, so pixels kept from the old
  // codes differ wherever the two codes of a pair do.
  for (uint8_t& b : block) b = (uint8_t)((b >> 4) | (b << 4));  // other codes for every sprite
  // Setting the codes again is the moment at which recoloured sprites kept from the old ones must
  // stop being used.
  SetUnitSpriteCodes(block.data());
  ASSERT_EQ(RecolourLargeSprite(17, 2, 1), 1);
  expectSprite(block, 17, 2, 1);
}

TEST_F(MapGraphicsTest, SpriteIndicesOutsideTheSheetsDrawNothing) {
  // Puts a known sprite on the canvas first, because a refused call must leave the earlier picture
  // alone and not clear it.
  ASSERT_EQ(RecolourLargeSprite(5, 1, 0), 1);
  std::vector<uint8_t> before(GetMapSheet(kSheetCanvas32)->GetBits(), GetMapSheet(kSheetCanvas32)->GetBits() + 32 * 32);
  // The count itself is the first index past the end. 255 and -1 test far beyond it and below
  // zero, and the two calls after them use nations just outside 1 to 4.
  EXPECT_EQ(RecolourLargeSprite(kLargeSpriteCount, 1, 0), 0);
  EXPECT_EQ(RecolourLargeSprite(255, 1, 0), 0);
  EXPECT_EQ(RecolourLargeSprite(-1, 1, 0), 0);
  EXPECT_EQ(RecolourLargeSprite(5, 0, 0), 0);
  EXPECT_EQ(RecolourLargeSprite(5, 5, 0), 0);
  EXPECT_EQ(RecolourSmallSprite(kSmallSpriteCount, 1, 0), 0);
  std::vector<uint8_t> after(GetMapSheet(kSheetCanvas32)->GetBits(), GetMapSheet(kSheetCanvas32)->GetBits() + 32 * 32);
  EXPECT_EQ(before, after);
}

TEST_F(MapGraphicsTest, UnitSpriteFilesMustBeFourBitSheetsOfTheirSize) {
  // Each row spoils one of the two files and keeps the other good, so the result can be put down
  // to that file.
  struct Case {
    const char* what;
    std::string large, small;
    int ok;
  } cases[] = {
      {"both good", MakeFourBitBmp(512, 416, LargeSheetPixel), MakeFourBitBmp(304, 16, SmallSheetPixel), 1},
      {"large too small", MakeFourBitBmp(512, 400, LargeSheetPixel), MakeFourBitBmp(304, 16, SmallSheetPixel), 0},
      {"small too narrow", MakeFourBitBmp(512, 416, LargeSheetPixel), MakeFourBitBmp(300, 16, SmallSheetPixel), 0},
      {"small missing", MakeFourBitBmp(512, 416, LargeSheetPixel), "", 0},
      {"large truncated", MakeFourBitBmp(512, 416, LargeSheetPixel).substr(0, 5000),
       MakeFourBitBmp(304, 16, SmallSheetPixel), 0},
  };
  // The good pair comes first, so the failures that follow also have to drop the codes it loaded.
  for (const Case& t : cases) {
    dir_.Write("unitl.bmp", std::vector<u8>(t.large.begin(), t.large.end()));
    if (t.small.empty()) {
      // Deleted, not just left unwritten, since the previous case has put a good file there.
      std::remove(dir_.Path("units.bmp").c_str());
    } else {
      dir_.Write("units.bmp", std::vector<u8>(t.small.begin(), t.small.end()));
    }
    EXPECT_EQ(LoadUnitSprites(), t.ok) << t.what;
    // The codes exist exactly when the load succeeded, so a half-loaded pair is never left for the
    // painters.
    EXPECT_EQ(GetUnitSpriteCodes() != nullptr, t.ok == 1) << t.what;
  }
  // An 8-bit file is not a sprite sheet.
  std::vector<DibColor> colours = FixtureColours();
  // The size is right and the last case left a good units.bmp behind, so the depth of 8 bits is
  // the only reason to refuse.
  DibBitmap eight(nullptr, 512, 416, colours.data());
  std::vector<uint8_t> bytes = BuildBmpFile(eight, nullptr);
  dir_.Write("unitl.bmp", bytes);
  EXPECT_EQ(LoadUnitSprites(), 0);
}

TEST_F(MapGraphicsTest, BuildingTilesByOwnerAndHexFrame) {
  // The positions are a column and a row times the tile width w. A hex frame adds three rows: the
  // air base in row 1 at width 16 gives (1 + 3) * 16 = 64. Owners 0 and 5 share the neutral
  // column.
  struct Case {
    int terrain, owner, frame, w, x, y;
  } cases[] = {
      {kSiteCapital, 1, 0, 32, 13 * 32, 0},   {kSiteCity, 1, 0, 32, 17 * 32, 0},
      {kSiteAirBase, 2, 0, 32, 1 * 32, 32},   {kSiteArmyBase, 3, 0, 32, 7 * 32, 32},
      {kSiteNavalBase, 4, 0, 32, 13 * 32, 32}, {kSiteCapital, 0, 0, 32, 8 * 32, 0},
      {kSiteCapital, 5, 0, 32, 8 * 32, 0},    {kSiteCity, 5, 1, 32, 12 * 32, 96},
      {kSiteCapital, 1, 1, 16, 13 * 16, 48},  {kSiteAirBase, 2, 1, 16, 16, 64},
  };
  for (const Case& t : cases) {
    // The frame is no argument of the lookup, which reads it from the settings when called.
    GetEnvironmentSettings()->hexFrame = (u8)t.frame;
    int x, y;
    // ASSERT, because x and y have no value of their own to compare if the lookup refuses.
    ASSERT_EQ(GetBuildingTilePos(t.terrain, t.owner, t.w, &x, &y), 1);
    EXPECT_EQ(x, t.x) << t.terrain << " owner " << t.owner << " frame " << t.frame;
    EXPECT_EQ(y, t.y) << t.terrain << " owner " << t.owner << " frame " << t.frame;
  }
  int x, y;
  EXPECT_EQ(GetBuildingTilePos(kTerrainPlain, 1, 32, &x, &y), 0);
  EXPECT_EQ(GetBuildingTilePos(kTerrainRoad, 1, 32, &x, &y), 0);
  EXPECT_EQ(GetTerrainTileX(kTerrainSea), 6 * 32);
  EXPECT_EQ(GetTerrainTileX(kTerrainRiver), 0);
  // A city as plain terrain uses column 12, the same column as the neutral city of owner 5 above.
  EXPECT_EQ(GetTerrainTileX(kSiteCity), 12 * 32);
}

TEST_F(MapGraphicsTest, NavalBasesTurnToTheSea) {
  // Naval base at (10, 10), an even row: SE (10, 11), E (11, 10), NE (10, 9), NW (9, 9),
  // W (9, 10), SW (9, 11).
  struct Case {
    // The pattern adds a bit for each water neighbour: SE 1, E 2, NE 4, NW 8, W 16. Sea at SE and
    // E gives 3. Shallows count only when no neighbour is sea, and 255 means no water at all. Sea
    // to the west alone keeps the ordinary tile, just as no water does.
    const char* what;
    std::vector<std::pair<int, int>> sea, shallows;
    int pattern, column;  // column for owner 2 without frame: 6 + group offset, or the ordinary tile
  } cases[] = {
      {"sea south-east only", {{10, 11}}, {}, 1, 6},
      {"sea west only", {{9, 10}}, {}, 16, 3},
      {"shallows north-west only", {}, {{9, 9}}, 8, 7},
      {"sea east and south-east", {{10, 11}, {11, 10}}, {}, 3, 6},
      {"sea north-east, shallows ignored", {{10, 9}}, {{9, 9}}, 4, 8},
      {"no water", {}, {}, 255, 3},
  };
  for (const Case& t : cases) {
    // Water left over from the case before would add its bits to the pattern, so the whole map is
    // made dry first.
    for (int i = 0; i < kHexCount; i++) GetHexTable()[i].terrain = kTerrainPlain;
    for (auto& h : t.sea) GetHexCell(h.first, h.second)->terrain = kTerrainSea;
    for (auto& h : t.shallows) GetHexCell(h.first, h.second)->terrain = kTerrainShallows;
    EXPECT_EQ(GetSeaNeighbourPattern(10, 10), t.pattern) << t.what;
    int x, y;
    GetNavalBaseTilePos(t.pattern, 2, 32, &x, &y);
    EXPECT_EQ(x, t.column * 32) << t.what;
    // Column 3 marks the ordinary tile in row 1. The turned tiles of owner 2 start at column 6 and
    // lie in row 2.
    EXPECT_EQ(y, t.column == 3 ? 32 : 64) << t.what;
  }
  int x, y;
  GetNavalBaseTilePos(1, 5, 32, &x, &y);  // the neutral owner 5 uses the neutral row
  EXPECT_EQ(x, 0);
  GetEnvironmentSettings()->hexFrame = 1;
  // The frame moves row 2 down by three, which gives y = 5 * 16. Owner 0 takes its tile from the
  // neutral columns here.
  GetNavalBaseTilePos(62, 0, 16, &x, &y);
  EXPECT_EQ(x, 16);
  EXPECT_EQ(y, 5 * 16);
}

TEST_F(MapGraphicsTest, CopyPrimitivesClipAndKey) {
  std::unique_ptr<DibBitmap> source(NewSheet(8, 8)), destination(NewSheet(8, 8)), mask(NewSheet(8, 8));
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++) {
      // Every third column holds the key 0. The other values run from 11 to 73 and so cannot be
      // confused with the fill 200 or the replacement colours 7 and 99. Only pixel (1, 0) has the
      // value 11.
      Put(source.get(), x, y, x % 3 == 0 ? 0 : 10 + x + 8 * y);
      Put(mask.get(), x, y, (x + y) % 2 ? 255 : 0);
      Put(destination.get(), x, y, 200);
    }
  DibSurface s = SurfaceOf(source.get()), d = SurfaceOf(destination.get()), m = SurfaceOf(mask.get());
  // Starting at -2 cuts off two columns, and source and mask must skip the same two. Destination
  // column x therefore shows source column x + 2, and columns 6 and 7 are not reached. Where the
  // mask is not 255, the fill colour 7 is written.
  EXPECT_EQ(CopyDibRectThroughMask(d, -2, 0, 8, 8, s, 0, 0, m, 0, 0, 255, 7), 1);
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 6; x++)
      ASSERT_EQ(*destination->GetPixelAddress(x, y), (x + 2 + y) % 2 ? *source->GetPixelAddress(x + 2, y) : 7);
  EXPECT_EQ(*destination->GetPixelAddress(7, 0), 200);  // clipped away
  // Key 0 is skipped and 11 turns into 99. The 7 expected at (0, 0) is left from the masked copy,
  // so the order of these calls matters.
  EXPECT_EQ(CopyDibRectRecolour(d, 0, 0, 8, 8, s, 0, 0, 0, 11, 99), 1);
  EXPECT_EQ(*destination->GetPixelAddress(1, 0), 99);  // 11 replaced
  EXPECT_EQ(*destination->GetPixelAddress(2, 0), 12);
  EXPECT_EQ(*destination->GetPixelAddress(0, 0), 7);  // key kept the old pixel
  // The raw copy knows no key, so the source's 0 now replaces the 7.
  EXPECT_EQ(CopyDibRectRaw(d, 0, 0, 8, 8, s, 0, 0), 1);
  EXPECT_EQ(*destination->GetPixelAddress(0, 0), 0);
  // The destination is 8 wide, so a copy that starts at column 8 is clipped to nothing and returns
  // 0.
  EXPECT_EQ(CopyDibRectRecolour(d, 8, 0, 4, 4, s, 0, 0, 0, 1, 1), 0);  // nothing left
  EXPECT_EQ(CopyDibRectThroughMask(d, 0, 0, 4, 4, s, 0, 0, DibSurface{nullptr, nullptr}, 0, 0, 255, 0), 0);
}

TEST_F(MapGraphicsTest, BackBufferIsClearedAndRemade) {
  MapBackBuffer* back = GetMapBackBuffer();
  EXPECT_EQ(back->width, 592);
  EXPECT_EQ(back->height, 440);
  EXPECT_LT(back->info.header.height, 0);  // the recommended format is top-down
  // Marks each pixel, so the zeros checked below must come from the new buffer being cleared. 592
  // is a multiple of 4, so the rows have no padding and width times height covers them.
  memset(back->bits, 77, 592 * 440);
  void* dc = back->dc;
  // The same device context comes back: a new size replaces the bitmap, not the context.
  EXPECT_EQ(CreateBackBuffer(100, 60), dc);
  EXPECT_EQ(back->width, 100);
  for (int i = 0; i < 100 * 60; i++) ASSERT_EQ(back->bits[i], 0);
  // An empty size is refused before anything is given up, so the 100-pixel buffer stays in use.
  EXPECT_EQ(CreateBackBuffer(0, 60), nullptr);  // kept
  EXPECT_EQ(back->width, 100);
}

// The system's static colours take ten entries at each end of the table. Entries 10 and 245 are
// the first and last that come from the canvas.
TEST_F(MapGraphicsTest, BackBufferColourTableHoldsStaticColoursAroundTheCanvasColours) {
  ASSERT_EQ(BuildBackBufferColourTable(), 1);
  const DibColor* table = GetMapBackBuffer()->info.colors;
  std::vector<DibColor> fixture = FixtureColours();
  EXPECT_EQ(table[10].red, fixture[10].red);
  EXPECT_EQ(table[245].green, fixture[245].green);
  EXPECT_EQ(table[1].red, 128);  // static dark red
  EXPECT_EQ(table[255].blue, 255);
  EXPECT_EQ(table[249].red, 255);  // static red
  EXPECT_EQ(table[249].green, 0);
}

TEST_F(MapGraphicsTest, BuildingsArePaintedInTheirOwnersTiles) {
  // A fixture tile's value is 1 + column + 18 * row, so one pixel tells which tile was painted.
  // The air base in column 6, row 1 gives 25.
  struct Case {
    int x, y, terrain, owner;
    int value;  // the tile value painted at the hex's middle, 0 when nothing is painted
  } cases[] = {
      {4, 4, kSiteCapital, 1, 1 + 13},        // BLUE capital: column 13, row 0
      {8, 5, kSiteCity, 5, 1 + 12},           // neutral city: column 12
      {12, 6, kSiteAirBase, 3, 1 + 6 + 18},   // GREEN air base: column 6, row 1
      {16, 7, kSiteArmyBase, 0, 0},           // no owner: no building
  };
  for (const Case& t : cases) {
    GetHexCell(t.x, t.y)->terrain = (u8)t.terrain;
    GetHexCell(t.x, t.y)->owner = (u8)t.owner;
  }
  // Buildings are painted from the hex table during the render, so the hexes have to be set before
  // it.
  ASSERT_EQ(RenderWholeMapImage(), 1);
  DibSurface picture = SurfaceOf(GetWholeMapImage());
  for (const Case& t : cases) {
    // Odd rows are shifted right by half a hex, and rows are 24 pixels apart because they overlap.
    // Hex (8, 5) has its middle at 8 * 32 + 16 + 16 = 288 and 5 * 24 + 16 = 136.
    const int px = t.x * 32 + (t.y % 2 ? 16 : 0) + 16, py = t.y * 24 + 16;
    EXPECT_EQ(*SurfacePixel(picture, px, py), t.value ? t.value : PicturePixel(px, py)) << t.x << "," << t.y;
  }
  // HexFrame on: the building comes from three rows lower.
  GetEnvironmentSettings()->hexFrame = 1;
  // Repaints one hex in the existing picture, so the surface taken above still shows the result.
  // The frame moves the value up by 3 * 18 = 54, to 68.
  RedrawSiteOnWholeMap(4, 4);
  EXPECT_EQ(*SurfacePixel(picture, 4 * 32 + 16, 4 * 24 + 16), 1 + 13 + 18 * 3);
  // Paints the neutral city whatever the hex table says: the cell is still a capital of nation 1.
  PaintNeutralCityOnWholeMap(4, 4);
  EXPECT_EQ(*SurfacePixel(picture, 4 * 32 + 16, 4 * 24 + 16), 1 + 12 + 18 * 3);
}

TEST_F(MapGraphicsTest, RestoreHexTerrainCopiesOnlyTheHexShape) {
  DibSurface back = BackBufferSurface();
  // 250 marks the pixels that the restore has not touched.
  memset(GetMapBackBuffer()->bits, 250, (size_t)DibStride8(592) * 440);
  RestoreHexTerrain(3, 3);
  int vx, vy;
  HexToViewPixel(3, 3, &vx, &vy);
  for (int v = 0; v < 32; v++)
    for (int u = 0; u < 32; u++) {
      // View pixels are used as picture pixels here, which holds only while the view is not
      // scrolled. The corners outside the hexagon must keep the mark, as they belong to
      // neighbouring hexes.
      const int want = InsideHexagon(32, u, v) ? PicturePixel(vx + u, vy + v) : 250;
      ASSERT_EQ(*SurfacePixel(back, vx + u, vy + v), want) << u << "," << v;
    }
}

TEST_F(MapGraphicsTest, APictureThatFailsToLoadStopsTheRenderWithItsMessage) {
  int quits = 0;
  // The hook takes a plain function pointer, and only a lambda without captures converts to one.
  // The counter is therefore reached through a static pointer, set anew on each run.
  static int* s_quits;
  s_quits = &quits;
  GetMapViewHooks()->requestQuitNow = [] { (*s_quits)++; };
  // Without this file the picture cannot be loaded, which forces the failure.
  std::remove(dir_.Path("temp.bms").c_str());
  SetViewGeometry(kMapSize, 16);
  GetHexCell(2, 2)->terrain = kSiteCity;
  GetHexCell(2, 2)->owner = 1;
  // The recorded boxes outlive a single call, so they are emptied to make the count of one below
  // meaningful.
  ClearRecordedMessageBoxes();
  EXPECT_EQ(RenderWholeMapImage(), 0);
  EXPECT_EQ(GetWholeMapImage(), nullptr);
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "テンポラリーファイル作成に失敗しました。強制終了します。");
  EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, "Orvanta");
  EXPECT_EQ(quits, 1);
  // Nothing draws into the missing picture, and nothing is rendered.
  RedrawSiteOnWholeMap(2, 2);
  PaintNeutralCityOnWholeMap(2, 2);
  RestoreAllHexTerrain();
  EXPECT_EQ(RenderMapBackBuffer(), 0);
  // A picture of 4 bits per pixel is refused alike.
  std::string four = MakeFourBitBmp(776, 580, [](int, int) { return 3; });
  // The file exists this time, so the refusal must come from its contents. The quit counter goes
  // on from 1 to 2.
  dir_.Write("temp.bms", std::vector<u8>(four.begin(), four.end()));
  EXPECT_EQ(RenderWholeMapImage(), 0);
  EXPECT_EQ(quits, 2);
}

TEST_F(MapGraphicsTest, LoadMapGraphicsFailsAtTheFirstMissingSheet) {
  // Drops the sheets the fixture set up, since otherwise the null check below could meet one of
  // them.
  FreeMapGraphics();
  std::string large = MakeFourBitBmp(512, 416, LargeSheetPixel), small = MakeFourBitBmp(304, 16, SmallSheetPixel);
  EXPECT_EQ(LoadMapGraphics(), 0);  // no sprite files
  dir_.Write("unitl.bmp", std::vector<u8>(large.begin(), large.end()));
  dir_.Write("units.bmp", std::vector<u8>(small.begin(), small.end()));
  ClearRecordedMessageBoxes();
  const int loaded = LoadMapGraphics();  // the canvases and overlay come from the resources
  // The canvases exist only if the test program carries the resources. Without them loading stops
  // earlier, and the checks on the terrain sheet do not apply.
  if (GetMapSheet(kSheetCanvas32)) {
    EXPECT_EQ(loaded, 0);  // but "terares.bmp" is missing from the program folder
    EXPECT_EQ(GetMapSheet(kSheetTerrain32), nullptr);
    EXPECT_FALSE(GetRecordedMessageBoxes().empty());
  }
}

}  // namespace
}  // namespace mapview
