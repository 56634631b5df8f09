// MapData in the editor's build: the shared cases at 42,270 / 99,870 bytes, and the editor's
// variants of the site name, site deletion, the pen pick, the preview and the overview.
#include <cstddef>
#include <new>

#include "editor/edit_map_buffer.h"
#include "game/map_edit_hooks.h"
#include "game/map_preview.h"
#include "graphics/dib_bitmap.h"
#include "tests/core/map_test_cases.h"

// The nothrow allocation of one size can be made to fail, to show what a failed allocation of
// a preview record leaves behind.
namespace {
std::size_t g_failNothrowSize = 0;
}  // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (g_failNothrowSize && size == g_failNothrowSize) return nullptr;
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

namespace maptest {
namespace {

// The editor keeps 255 place labels: 42,270-byte maps, 99,870-byte temporary maps.
TEST_F(MapDataTest, EditorBuildFilesEndAfter255PlaceLabels) {
  ExpectMapFileLayout(dir_, 255);
  EXPECT_EQ(GetDiskFileSize(dir_.Path("layout.ozm").c_str()), 42270);
  EXPECT_EQ(GetDiskFileSize(dir_.Path("layout.tmt").c_str()), 99870);
}

TEST_F(MapDataTest, AGameMapLeavesTheLastPlaceLabelsFreeNotThePreviousMaps) {
  // A map written by the game (41,870 bytes) is read whole; labels 245-254, which it does not
  // hold, come out free instead of keeping the previous map's.
  std::vector<u8> game(41870, 0);
  memcpy(game.data(), GetFileMagic(kMagicMap), 8);
  memcpy(game.data() + kMapOffsetHeader, "GAMEMAP", 8);
  dir_.Write("g.ozm", game);
  for (int i : {245, 250, 254}) {
    MapData::SetPlaceLabelText(i, "old");
    MapData::SetPlaceLabelPos(i, MakePositionWord(3, 4));
    MapData::SetPlaceLabelShown(i, 1);
  }
  ASSERT_EQ(MapData::LoadMapFile(nullptr, dir_.Path("g.ozm").c_str()), 1);
  EXPECT_STREQ(MapData::GetName().c_str(), "GAMEMAP");
  for (int i : {245, 250, 254}) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(MapData::GetPlaceLabelText(i).c_str(), "");
    EXPECT_EQ(MapData::GetPlaceLabelPos(i), MakePositionWord(255, 255));
    EXPECT_EQ(MapData::GetPlaceLabelType(i), 255);
    EXPECT_EQ(MapData::GetPlaceLabelShown(i), 0);
  }
  EXPECT_STREQ(MapData::GetPlaceLabelText(244).c_str(), "");
  // The raw read of LoadImage clears the same way.
  MapData::SetPlaceLabelText(251, "old");
  ASSERT_EQ(MapData::LoadImage(MapData::GetImage(), nullptr, dir_.Path("g.ozm").c_str(), kLoadImageRawPrefix), 1);
  EXPECT_STREQ(MapData::GetPlaceLabelText(251).c_str(), "");
  EXPECT_EQ(MapData::FindFreePlaceLabel(), 245);  // the file's own labels are zero, so used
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

// The preview shows what the editor's Open takes: a map whose tables point nowhere shows
// nothing, like a file that is no map; a map with a value only the rules of play refuse (a
// controller 9, which the map check reports) opens, and is shown.
TEST_F(MapDataTest, PreviewShowsNothingForAFileTheOpenRefuses) {
  MapData::SetName("SHOWN");
  const std::string good = dir_.Path("good.ozm");
  ASSERT_EQ(MapData::SaveMapFile(nullptr, good.c_str()), 1);
  std::vector<u8> bytes = dir_.Read("good.ozm");
  struct Case {
    const char* name;
    int offset;  // the byte changed; -1 a random body after the header
    int value;
    int shown;
  } cases[] = {
      {"controller.ozm", kMapOffsetNations + 18, 9, 1},   {"party.ozm", kMapOffsetHexes + 2, 200, 0},
      {"label.ozm", kMapOffsetPlaceLabels + 34, 100, 0},  {"site.ozm", kMapOffsetSites, 0, 0},
      {"body.ozm", -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<u8> changed = ChangedMapFile(bytes, c.offset, c.value);
    dir_.Write(c.name, changed);
    ASSERT_EQ(MapData::LoadMapPreview(nullptr, good.c_str(), 1), 1);
    EXPECT_EQ(MapData::LoadMapPreview(nullptr, dir_.Path(c.name).c_str(), 1), c.shown);
    EXPECT_EQ(EditTakesMapFile(dir_.Path(c.name).c_str()), c.shown);
    EXPECT_STREQ(MapData::GetMapPreview()->path, (c.shown ? dir_.Path(c.name) : good).c_str());
  }
  MapData::FreeMapPreview();
}

TEST_F(MapDataTest, APreviewRecordThatCannotBeAllocatedLeavesThePreviousPreviewWhole) {
  MapData::SetName("FIRST");
  const std::string first = dir_.Path("first.tmt");
  ASSERT_EQ(MapData::SaveTempMap(nullptr, first.c_str()), 1);
  MapData::SetName("SECOND");
  const std::string second = dir_.Path("second.tmt");
  ASSERT_EQ(MapData::SaveTempMap(nullptr, second.c_str()), 1);
  ASSERT_EQ(MapData::LoadMapPreview(nullptr, first.c_str(), 0), 1);
  const MapPreview* before = MapData::GetMapPreview();
  ASSERT_NE(before, nullptr);
  DibBitmap* picture = before->pictures[0];
  ASSERT_NE(picture, nullptr);
  g_failNothrowSize = sizeof(MapPreview);
  const int loaded = MapData::LoadMapPreview(nullptr, second.c_str(), 0);
  g_failNothrowSize = 0;
  EXPECT_EQ(loaded, 0);
  // Still the first preview, its pictures alive.
  ASSERT_EQ(MapData::GetMapPreview(), before);
  EXPECT_STREQ(MapData::GetMapPreview()->name, "FIRST");
  EXPECT_EQ(MapData::GetMapPreview()->pictures[0], picture);
  EXPECT_EQ(picture->GetWidth(), kMapPreviewPictureSize);
  ASSERT_EQ(MapData::LoadMapPreview(nullptr, second.c_str(), 0), 1);
  EXPECT_STREQ(MapData::GetMapPreview()->name, "SECOND");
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
