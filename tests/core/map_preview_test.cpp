// The map preview in the game's build: nations, counts, texts and the three overview pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/map_preview.h"
#include "graphics/bmp_file.h"
#include "graphics/dib_bitmap.h"
#include "graphics/dib_bitmap_native.h"
#include "tests/core/map_test_support.h"

namespace maptest {
namespace {

// An overview strip whose pixel at column c is c + 1 (0 would be transparent).
std::string MakeStrip() {
  std::vector<DibColor> colours(256, DibColor{0, 0, 0, 0});
  DibBitmap strip(nullptr, 60, 3, colours.data());
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 60; x++) *strip.GetPixelAddress(x, y) = (u8)(x + 1);
  std::vector<u8> bmp = BuildBmpFile(strip, nullptr);
  return std::string(bmp.begin(), bmp.end());
}

class MapPreviewTest : public MapDataTest {
 protected:
  void SetUp() override {
    MapDataTest::SetUp();
    MapData::FreeMapPreview();
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (PlatformFindBitmapResource("Hqtera.bmp", &data, &size)) savedStrip_.assign((const char*)data, size);
    SetNativeBitmapResource("Hqtera.bmp", MakeStrip());
  }
  void TearDown() override {
    MapData::FreeMapPreview();
    SetNativeBitmapResource("Hqtera.bmp", savedStrip_);
    MapDataTest::TearDown();
  }
  // Saves the current image as a map file and returns its path.
  std::string SaveMap(const char* name) {
    std::string path = dir_.Path(name);
    EXPECT_EQ(MapData::SaveMapFile(nullptr, path.c_str()), 1);
    return path;
  }
  std::string savedStrip_;
};

TEST_F(MapPreviewTest, NationsCountsAndTexts) {
  for (int n = 1; n <= 4; n++) {
    MapData::SelectNation(n);
    MapData::SetNationController(n == 2 ? 2 : n == 3 ? 3 : n == 1 ? 1 : 0);  // RED and GREEN take part
  }
  MapData::SetName("テストマップ");
  MapData::SetComment(0, "comment zero");
  MapData::SetComment(4, std::string(512, 'z').c_str());
  MapData::SetSearchFlag(0);
  MapData::SetLevel(7);
  SiteRecord* sites = MapData::GetImageSites();
  for (int i = 0; i < 4; i++) sites[i].x = (u8)i, sites[i].y = 0;
  sites[0].kind = kSiteCapital;
  sites[0].owner = 5;  // a neutral capital
  sites[1].kind = kSiteArmyBase;
  sites[1].owner = 2;
  sites[2].kind = kSiteFree;  // a free row and a site of no owner are not counted
  sites[2].owner = 2;
  sites[3].kind = kSiteCity;
  sites[3].owner = 0;
  std::string path = SaveMap("p.ozm");
  ASSERT_EQ(MapData::LoadMapPreview(nullptr, path.c_str(), 1), 1);
  const MapPreview* p = MapData::GetMapPreview();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->nationBits, 0x0006);
  EXPECT_EQ(p->nationCount, 2);
  EXPECT_EQ(p->searchFlag, 0);
  EXPECT_EQ(p->level, 7);
  EXPECT_EQ(p->siteCounts[32], 1);  // byte 18 + 32 = 50 of the record
  EXPECT_EQ(GetPreviewSiteCount(p, 5, kSiteCapital), 1);
  EXPECT_EQ(GetPreviewSiteCount(p, 2, kSiteArmyBase), 1);
  int total = 0;
  for (u8 c : p->siteCounts) total += c;
  EXPECT_EQ(total, 2);
  EXPECT_STREQ(p->name, "テストマップ");
  EXPECT_STREQ(p->comments[0], "comment zero");
  EXPECT_EQ(strlen(p->comments[4]), 512u);
  EXPECT_STREQ(p->path, path.c_str());
  for (DibBitmap* picture : p->pictures) EXPECT_EQ(picture, nullptr);  // without pictures
  EXPECT_EQ(MapData::IsPreviewOfPath(path.c_str()), 1);
  EXPECT_EQ(MapData::IsPreviewOfPath(dir_.Path("q.ozm").c_str()), 0);
  EXPECT_EQ(MapData::FreeMapPreview(), 1);
  EXPECT_EQ(MapData::GetMapPreview(), nullptr);
  EXPECT_EQ(MapData::FreeMapPreview(), 1);  // also with none
}

TEST_F(MapPreviewTest, ThreeOverviewPictures) {
  MapData::GetImageHex(1, 1)->terrain = kTerrainForest;
  HexCell* site = MapData::GetImageHex(2, 1);
  site->terrain = kSiteCity;
  site->owner = 3;
  MapData::GetImageHex(3, 1)->party = 45;  // a party of nation 2 on a plain
  std::string path = SaveMap("o.ozm");
  ASSERT_EQ(MapData::LoadMapPreview(nullptr, path.c_str(), 0), 1);
  const MapPreview* p = MapData::GetMapPreview();
  for (DibBitmap* picture : p->pictures) {
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), 144);
    EXPECT_EQ(picture->GetHeight(), 144);
  }
  struct Case {
    int mode, x, y, column;
  } cases[] = {
      {0, 1, 1, 9},  {0, 2, 1, 36}, {0, 3, 1, 0},   // terrain; sites in their owner's colour
      {1, 1, 1, 54}, {1, 2, 1, 36}, {1, 3, 1, 45},  // terrain in grey
      {2, 1, 1, 54}, {2, 2, 1, 45}, {2, 3, 1, 33},  // parties in their nation's colour
  };
  for (const Case& c : cases) {
    EXPECT_EQ(*p->pictures[c.mode]->GetPixelAddress(c.x * 3, c.y * 3 + 2), c.column + 1)
        << c.mode << " " << c.x << "," << c.y;
  }
}

TEST_F(MapPreviewTest, SavedGamesYesTemporaryMapsNo) {
  std::vector<u8> game(64778, 0);
  memcpy(game.data(), GetFileMagic(kMagicGame), 8);
  game[8] = 4;
  game[9] = 1;
  memcpy(game.data() + 16, "saved", 6);
  memcpy(game.data() + 528, "GAME", 5);  // GameHeader title
  // A saved game the game's loader takes: 48 hexes wide, every site row free.
  reinterpret_cast<GameHeader*>(game.data() + kGameOffsetHeader)->mapSize = kMapSize;
  for (int i = 0; i < kSiteCount; i++) game[kGameOffsetSites + i * sizeof(SiteRecord)] = kSiteFree;
  ASSERT_EQ(CheckGameImage(game.data(), game.size()), 1);
  dir_.Write("g.ozg", game);
  ASSERT_EQ(MapData::LoadMapPreview(nullptr, dir_.Path("g.ozg").c_str(), 1), 1);
  EXPECT_STREQ(MapData::GetMapPreview()->comments[0], "saved");
  EXPECT_STREQ(MapData::GetMapPreview()->name, "GAME");
  // A temporary map, a missing file and a short file leave the preview as it was.
  std::string temp = dir_.Path("t.tmt");
  ASSERT_EQ(MapData::SaveTempMap(nullptr, temp.c_str()), 1);
  EXPECT_EQ(MapData::LoadMapPreview(nullptr, temp.c_str(), 1), 0);
  EXPECT_EQ(MapData::LoadMapPreview(nullptr, dir_.Path("none.ozm").c_str(), 1), 0);
  dir_.Write("short.ozm", std::vector<u8>(5, 'Z'));
  EXPECT_EQ(MapData::LoadMapPreview(nullptr, dir_.Path("short.ozm").c_str(), 1), 0);
  EXPECT_STREQ(MapData::GetMapPreview()->name, "GAME");
}

// The preview shows what the game's loaders take: a map or a saved game they refuse shows
// nothing, as a file that is no map, and the previous preview stays.
TEST_F(MapPreviewTest, AFileTheLoadersRefuseIsNotPreviewed) {
  MapData::SetName("GOOD");
  const std::string good = SaveMap("good.ozm");
  const std::vector<u8> bytes = dir_.Read("good.ozm");
  struct Case {
    const char* name;
    int offset;  // the byte changed; -1 a garbage body after the header
    int value;
  } cases[] = {
      {"a controller 9", kMapOffsetNations + 18, 9},     {"a site of kind 30", kMapOffsetSites, 30},
      {"a hex's party 200", kMapOffsetHexes + 2, 200},   {"map size 0", kMapOffsetHeader + 44, 0},
      {"a hex owned by 9", kMapOffsetHexes + 1, 9},     {"a garbage body", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<u8> changed = ChangedMapFile(bytes, c.offset, c.value);
    dir_.Write("bad.ozm", changed);
    ASSERT_EQ(MapData::LoadMapPreview(nullptr, good.c_str(), 1), 1);
    EXPECT_EQ(MapData::LoadMapPreview(nullptr, dir_.Path("bad.ozm").c_str(), 1), 0);
    EXPECT_STREQ(MapData::GetMapPreview()->name, "GOOD");
  }
  // A saved game the loader refuses (an anthem 4) is not shown either.
  std::vector<u8> game(kGameImageSize, 0);
  memcpy(game.data(), GetFileMagic(kMagicGame), 8);
  reinterpret_cast<GameHeader*>(game.data() + kGameOffsetHeader)->mapSize = kMapSize;
  for (int i = 0; i < kSiteCount; i++) game[kGameOffsetSites + i * sizeof(SiteRecord)] = kSiteFree;
  dir_.Write("g.ozg", game);
  ASSERT_EQ(MapData::LoadMapPreview(nullptr, dir_.Path("g.ozg").c_str(), 1), 1);
  reinterpret_cast<NationRecord*>(game.data() + kGameOffsetNations)[2].anthem = 4;
  dir_.Write("g.ozg", game);
  EXPECT_EQ(MapData::LoadMapPreview(nullptr, dir_.Path("g.ozg").c_str(), 1), 0);
}

}  // namespace
}  // namespace maptest
