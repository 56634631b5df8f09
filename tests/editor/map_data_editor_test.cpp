// MapData in the editor's build: the shared cases at 42,270 / 99,870 bytes, and the editor's
// variants of the site name, site deletion, the pen pick, the preview and the overview.
#include "game/map_edit_hooks.h"
#include "game/map_preview.h"
#include "graphics/dib_bitmap.h"
#include "tests/core/map_test_cases.h"

namespace maptest {
namespace {

TEST(MapLayout, EditorBuildSizes) {
  EXPECT_EQ(kMapBuildLayout.placeLabelCount, 255);
  EXPECT_EQ(kMapBuildLayout.imageSize, 42270);
  EXPECT_EQ(kMapBuildLayout.tempMapSize, 99870);
  EXPECT_EQ(kMapBuildLayout.previewPictureCount, 2);
  EXPECT_EQ(kMapBuildLayout.editorBuild, 1);
  EXPECT_EQ(kMapOffsetPlaceLabels + 255 * 40, 42270);
}

TEST_F(MapDataTest, GameMapKeepsTheLastPlaceLabelsAsTheyWere) {
  // A map written by the game (41,870 bytes) is read whole; labels 245-254 keep their contents.
  std::vector<u8> game(41870, 0);
  memcpy(game.data(), GetFileMagic(kMagicMap), 8);
  memcpy(game.data() + kMapOffsetHeader, "GAMEMAP", 8);
  dir_.Write("g.ozm", game);
  MapData::SetPlaceLabelText(250, "kept");
  ASSERT_EQ(MapData::LoadMapFile(nullptr, dir_.Path("g.ozm").c_str()), 1);
  EXPECT_STREQ(MapData::GetName().c_str(), "GAMEMAP");
  EXPECT_STREQ(MapData::GetPlaceLabelText(250).c_str(), "kept");
  EXPECT_STREQ(MapData::GetPlaceLabelText(244).c_str(), "");
}

TEST_F(MapDataTest, SiteNameSetsTheNameShownFlagInOneCall) {
  ASSERT_EQ(MapData::SelectSite(4), 1);
  MapData::SetSiteNameShown(1);
  MapData::SetSiteName("short");
  EXPECT_STREQ(MapData::GetSiteName().c_str(), "short");
  EXPECT_EQ(MapData::GetSiteNameShown(), 0);  // cleared with the name
  char value[34] = {};
  memset(value, 'N', 32);
  value[32] = 1;  // the 33rd byte of a full name is the flag
  MapData::SetSiteName(value);
  EXPECT_EQ(strlen(MapData::GetSiteName().c_str()), 32u);
  EXPECT_EQ(MapData::GetSiteNameShown(), 1);
  // Deleting the site clears the flag too.
  MapData::PaintHex(7, 7, kSiteCity, 1, 0);
  int row = MapData::GetImageHex(7, 7)->site;
  MapData::GetImageSites()[row].nameShown = 1;
  EXPECT_EQ(MapData::DeleteSiteAt(7, 7), 1);
  EXPECT_EQ(MapData::GetImageSites()[row].nameShown, 0);
  EXPECT_EQ(MapData::GetImageSites()[row].ownIndex, 255);
  EXPECT_EQ(MapData::DeleteSiteAt(7, 7), 0);
}

int g_pickedTerrain = -1, g_pickedOwner = -1;
void RecordPick(int terrain, int owner) {
  g_pickedTerrain = terrain;
  g_pickedOwner = owner;
}

TEST_F(MapDataTest, PickSetsThePen) {
  MapEditHooks hooks = {};
  hooks.penPicked = RecordPick;
  SetMapEditHooks(&hooks);
  MapData::SetHexPixelSize(32);
  MapData::PaintHex(3, 3, kSiteCity, 2, 0);
  MapPoint at = MapData::HexToPixel(nullptr, 3, 3);
  EXPECT_EQ(MapData::PickHex({at.x + 16, at.y + 16}), 17);  // a red city: item 17
  EXPECT_EQ(MapData::GetPenTerrain(), kSiteCity);
  EXPECT_EQ(MapData::GetPenOwner(), 2);
  EXPECT_EQ(g_pickedTerrain, kSiteCity);
  EXPECT_EQ(g_pickedOwner, 2);
  g_pickedTerrain = -1;
  EXPECT_EQ(MapData::PickHex({-50, -50}), 0);  // off the map: nothing changes
  EXPECT_EQ(g_pickedTerrain, -1);
  EXPECT_EQ(MapData::GetPenTerrain(), kSiteCity);
  SetMapEditHooks(nullptr);
}

TEST_F(MapDataTest, PreviewTakesMapsAndTemporaryMapsOnly) {
  MapData::SetName("TEMPMAP");
  MapData::SelectNation(4);
  MapData::SetNationController(3);
  std::string temp = dir_.Path("t.tmt");
  ASSERT_EQ(MapData::SaveTempMap(nullptr, temp.c_str()), 1);
  MapData::GetOverlaySlots(0, 0)[0] = 77;  // the preview never reads into the layers
  ASSERT_EQ(MapData::LoadMapPreview(nullptr, temp.c_str(), 1), 1);
  const MapPreview* p = MapData::GetMapPreview();
  EXPECT_STREQ(p->name, "TEMPMAP");
  EXPECT_EQ(p->nationBits, 0x0008);
  EXPECT_EQ(MapData::GetOverlaySlots(0, 0)[0], 77);
  // Not a saved game, and header bytes 8 and 9 must be zero.
  std::vector<u8> game(64778, 0);
  memcpy(game.data(), GetFileMagic(kMagicGame), 8);
  dir_.Write("g.ozg", game);
  EXPECT_EQ(MapData::LoadMapPreview(nullptr, dir_.Path("g.ozg").c_str(), 1), 0);
  std::vector<u8> flagged = dir_.Read("t.tmt");
  flagged[8] = 4;
  dir_.Write("f.tmt", flagged);
  EXPECT_EQ(MapData::LoadMapPreview(nullptr, dir_.Path("f.tmt").c_str(), 1), 0);
  EXPECT_STREQ(MapData::GetMapPreview()->name, "TEMPMAP");
  // With pictures: two overview pictures.
  ASSERT_EQ(MapData::LoadMapPreview(nullptr, temp.c_str(), 0), 1);
  p = MapData::GetMapPreview();
  EXPECT_NE(p->pictures[0], nullptr);
  EXPECT_NE(p->pictures[1], nullptr);
  EXPECT_EQ(p->pictures[2], nullptr);
  MapData::FreeMapPreview();
}

TEST_F(MapDataTest, OverviewKnowsModesZeroAndOne) {
  std::vector<DibColor> colours(256, DibColor{0, 0, 0, 0});
  DibBitmap strip(nullptr, 60, 3, colours.data());
  for (int x = 0; x < 60; x++)
    for (int y = 0; y < 3; y++) *strip.GetPixelAddress(x, y) = (u8)(x + 1);
  DibBitmap canvas(nullptr, 144, 144, colours.data());
  MapData::GetImageHex(5, 6)->terrain = kTerrainHill;
  MapData::GetImageHex(5, 6)->party = 0;
  MapData::DrawOverviewToDib(&canvas, &strip, 0);
  EXPECT_EQ(*canvas.GetPixelAddress(15, 18), 12 + 1);  // (5 - 1) * 3
  MapData::DrawOverviewToDib(&canvas, &strip, 2);      // the editor takes mode 2 as the column
  EXPECT_EQ(*canvas.GetPixelAddress(15, 18), 2 + 1);
  MapData::DrawOverviewHexToDib(&canvas, &strip, MakeHexWord(5, 6), 1);
  EXPECT_EQ(*canvas.GetPixelAddress(15, 18), 57 + 1);  // grey: (5 - 1) * 3 + 45
  EXPECT_EQ(*canvas.GetPixelAddress(0, 0), 2 + 1);     // only the one hex was redrawn
}

}  // namespace
}  // namespace maptest
