// The map preview in the game's build: nations, counts, texts and the three overview pictures.
#include <gtest/gtest.h>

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
  sites[0].kind = kSiteCapital;
  sites[0].owner = 5;  // a neutral capital
  sites[1].kind = kSiteArmyBase;
  sites[1].owner = 2;
  sites[2].kind = 30;  // neither counted nor written past the counts
  sites[2].owner = 2;
  sites[3].kind = kSiteCity;
  sites[3].owner = 9;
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

}  // namespace
}  // namespace maptest
