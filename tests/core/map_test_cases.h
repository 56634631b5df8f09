// map_test_cases.h -- MapData tests that run in both builds: included once by tests/core (the
// game's layout) and once by tests/editor (the editor's): temporary maps, files, accessors, labels.
#pragma once

#include "tests/core/map_test_support.h"

namespace maptest {

// Runs MapData's saving, loading, field access and counting against expected bytes and return
// values, with sizes taken from kMapBuildLayout so that the same cases hold for either build. The
// tests share state through MapData's static calls: the image, its layers and the current site,
// nation and hex; the fixture makes a new map of plains before a test and frees the image after
// it. A record must be selected before its fields are read or set through the cursor. Round trips
// go from memory to a file, through wiped memory and back, while refusal tests plant marker values
// first and look for them afterwards.
TEST_F(MapDataTest, TemporaryMapRoundTripKeepsImageAndLayersAtTheBuildsSize) {
  const int imageSize = kMapBuildLayout.imageSize;
  FillPattern(MapData::GetImage(), (size_t)imageSize, 1);
  for (int y = 0; y < kMapSize; y++) {
    for (int x = 0; x < kMapSize; x++) {
      // The seed changes from hex to hex, and the shore layer below uses another formula, so
      // shifted hexes or swapped layers show: at (1, 0) the overlay starts with 13 and the shore
      // with 7 x 13 = 91.
      FillPattern(MapData::GetOverlaySlots(x, y), kMapLayerSlots, y * 48 + x);
      *MapData::GetCodeLayerByte(x, y) = (u8)(x + y);
      FillPattern(MapData::GetShoreSlots(x, y), kMapLayerSlots, 7 * x + y);
    }
  }
  std::string path = dir_.Path("a.tmt");
  ASSERT_EQ(MapData::SaveTempMap(nullptr, path.c_str()), 1);
  EXPECT_EQ(GetDiskFileSize(path.c_str()), kMapBuildLayout.tempMapSize);
  // Copied after the save, not before: the pattern also covered the header, and the save puts the
  // magic, kind 0 and version 100 into the image in memory. An earlier copy would differ from what
  // is loaded.
  std::vector<u8> image(MapData::GetImage(), MapData::GetImage() + imageSize);
  std::vector<u8> layers;
  for (int i = 0; i < kHexCount; i++) {
    const u8* o = MapData::GetOverlaySlots(i % 48, i / 48);
    layers.insert(layers.end(), o, o + 12);
  }
  EXPECT_TRUE(MapData::IsMagic(kMagicTempMap));
  EXPECT_EQ(MapData::GetHeaderKind(), 0);
  EXPECT_EQ(MapData::GetFormatVersion(), 100);

  // Wipes both image and layers, so that the comparisons below can succeed only with what the load
  // brings back.
  MapData::NewMap(kTerrainSea);
  MapData::ClearLayers();
  ASSERT_EQ(MapData::LoadTempMap(nullptr, path.c_str()), 1);
  EXPECT_EQ(0, memcmp(image.data(), MapData::GetImage(), (size_t)imageSize));
  for (int i = 0; i < kHexCount; i++) {
    int x = i % 48, y = i / 48;
    ASSERT_EQ(0, memcmp(layers.data() + i * 12, MapData::GetOverlaySlots(x, y), 12));
    ASSERT_EQ(*MapData::GetCodeLayerByte(x, y), (u8)(x + y));
    u8 shore[12];
    FillPattern(shore, 12, 7 * x + y);
    ASSERT_EQ(0, memcmp(shore, MapData::GetShoreSlots(x, y), 12));
  }
}

TEST_F(MapDataTest, MapFileLoadedAsTemporaryMapFailsWithLayersClear) {
  std::string path = dir_.Path("m.ozm");
  ASSERT_EQ(MapData::SaveMapFile(nullptr, path.c_str()), 1);
  EXPECT_EQ(GetDiskFileSize(path.c_str()), kMapBuildLayout.imageSize);
  MapData::GetOverlaySlots(3, 3)[0] = 9;
  *MapData::GetCodeLayerByte(4, 4) = 9;
  EXPECT_EQ(MapData::LoadTempMap(nullptr, path.c_str()), 0);
  EXPECT_EQ(MapData::GetOverlaySlots(3, 3)[0], 0);
  EXPECT_EQ(*MapData::GetCodeLayerByte(4, 4), 0);
  // And the other way: a temporary map is not a map file; nor is a missing file either.
  std::string temp = dir_.Path("t.tmt");
  ASSERT_EQ(MapData::SaveTempMap(nullptr, temp.c_str()), 1);
  EXPECT_EQ(MapData::LoadMapFile(nullptr, temp.c_str()), 0);
  EXPECT_EQ(MapData::LoadMapFile(nullptr, dir_.Path("none.ozm").c_str()), 0);
  // The same file that LoadTempMap refused loads here, so that refusal came from its being a map
  // file and not from damage.
  EXPECT_EQ(MapData::LoadMapFile(nullptr, path.c_str()), 1);
  // Header bytes 8 and 9 must be zero.
  std::vector<u8> bytes = dir_.Read("t.tmt");
  // This is the one byte that differs from what the save wrote, so the size and the magic still
  // fit.
  bytes[9] = 1;
  dir_.Write("t9.tmt", bytes);
  EXPECT_EQ(MapData::LoadTempMap(nullptr, dir_.Path("t9.tmt").c_str()), 0);
}

// A file that ends before what its magic and the read's mode call for is refused, and neither
// the caller's image nor the layers change; the same file whole is read. The game's 41,870-byte
// image is whole in either build (the editor's longer image takes a game's map).
TEST_F(MapDataTest, AFileCutShortIsRefusedAndChangesNothing) {
  const int image = kMapBuildLayout.imageSize, temp = kMapBuildLayout.tempMapSize;
  // Builds a file whose magic and zero bytes 8 and 9 are in order, leaving its length as the thing
  // to be judged. The body is a pattern, so the map's fields hold no sensible values.
  auto file = [](int magic, int size) {
    std::vector<u8> bytes((size_t)size);
    FillPattern(bytes.data(), bytes.size(), 4);
    memcpy(bytes.data(), GetFileMagic(magic), 8);
    bytes[8] = bytes[9] = 0;
    return bytes;
  };
  struct Case {
    const char* what;
    // `read` is the result expected of LoadImage. The length needed depends on both magic and
    // mode: a saved game read by magic needs 30,022 bytes, while a raw read takes 41,870 bytes
    // even under a temporary map's magic, which the mode with layers would refuse without them.
    int magic, size, mode, read;
  } cases[] = {
      {"a map one byte short of the game's image", kMagicMap, 41869, kLoadImageByMagic, 0},
      {"a map of half an image", kMagicMap, 20000, kLoadImageWithLayers, 0},
      {"a map of the game's image", kMagicMap, 41870, kLoadImageByMagic, 1},
      {"a temporary map without its layers", kMagicTempMap, image, kLoadImageWithLayers, 0},
      {"a temporary map one byte short", kMagicTempMap, temp - 1, kLoadImageWithLayers, 0},
      {"a temporary map whole", kMagicTempMap, temp, kLoadImageWithLayers, 1},
      {"a saved game ending inside its map part", kMagicGame, 30021, kLoadImageByMagic, 0},
      {"a saved game holding its map part", kMagicGame, 30022, kLoadImageByMagic, 1},
      {"a raw image one byte short", kMagicGame, 41869, kLoadImageRawPrefix, 0},
      {"a raw image of the game's size", kMagicTempMap, 41870, kLoadImageRawPrefix, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Write("cut.bin", file(c.magic, c.size));
    std::vector<u8> buffer((size_t)kMapImageMaxSize);
    // Seed 8 against the file's seed 4 puts the two patterns 4 x 13 = 52 apart at every index, so
    // body bytes copied before a refusal would show.
    FillPattern(buffer.data(), buffer.size(), 8);
    const std::vector<u8> before = buffer;
    MapData::GetOverlaySlots(3, 3)[0] = 9;
    *MapData::GetCodeLayerByte(4, 4) = 9;
    MapData::GetShoreSlots(5, 5)[11] = 9;
    EXPECT_EQ(MapData::LoadImage(buffer.data(), nullptr, dir_.Path("cut.bin").c_str(), c.mode), c.read);
    if (!c.read) {
      EXPECT_TRUE(buffer == before) << "the image is as it was";
      EXPECT_EQ(MapData::GetOverlaySlots(3, 3)[0], 9);
      EXPECT_EQ(*MapData::GetCodeLayerByte(4, 4), 9);
      EXPECT_EQ(MapData::GetShoreSlots(5, 5)[11], 9);
    } else {
      // After a successful read the first 16 bytes, the header, are compared, which holds for all
      // the magics and modes of the table.
      EXPECT_EQ(0, memcmp(buffer.data(), file(c.magic, c.size).data(), 16));
    }
  }
  // The file routines on top: a cut map or temporary map leaves the map in memory as it was.
  MapData::SetName("KEPT");
  // Taken after SetName, so the kept bytes hold a name that the cut files do not. LoadMapFile and
  // LoadTempMap work on this image, where LoadImage above was given a buffer of the caller's.
  const std::vector<u8> kept(MapData::GetImage(), MapData::GetImage() + image);
  dir_.Write("cut.ozm", file(kMagicMap, 41869));
  dir_.Write("cut.tmt", file(kMagicTempMap, temp - 1));
  EXPECT_EQ(MapData::LoadMapFile(nullptr, dir_.Path("cut.ozm").c_str()), 0);
  EXPECT_EQ(MapData::LoadTempMap(nullptr, dir_.Path("cut.tmt").c_str()), 0);
  EXPECT_EQ(MapData::LoadMapPreview(nullptr, dir_.Path("cut.ozm").c_str(), 1), 0);
  EXPECT_TRUE(std::vector<u8>(MapData::GetImage(), MapData::GetImage() + image) == kept);
  EXPECT_EQ(MapData::GetOverlaySlots(3, 3)[0], 0) << "a failed temporary map leaves the layers clear";
}

TEST_F(MapDataTest, AFailedWriteKeepsThePreviousFile) {
  std::string path = dir_.Path("keep.tmt");
  MapData::SetName("OLD");
  ASSERT_EQ(MapData::SaveTempMap(nullptr, path.c_str()), 1);
  std::vector<u8> before = dir_.Read("keep.tmt");
  // The temporary file cannot be created: folders stand in the place of every one.
  for (int attempt = 0; attempt < kDiskStagingNames; attempt++)
    std::filesystem::create_directory(DiskStagingName(path.c_str(), attempt));
  // A new name makes the image differ from the saved one, so a write that got through would change
  // the file's bytes.
  MapData::SetName("NEW");
  EXPECT_EQ(MapData::SaveTempMap(nullptr, path.c_str()), 0);
  EXPECT_EQ(MapData::SaveMapFile(nullptr, path.c_str()), 0);
  EXPECT_EQ(dir_.Read("keep.tmt"), before);
}

TEST_F(MapDataTest, FileRoutinesRefuseWithoutAnImage) {
  std::string path = dir_.Path("x.tmt");
  // Saved while there is still an image, so that LoadTempMap below has a whole file to refuse.
  ASSERT_EQ(MapData::SaveTempMap(nullptr, path.c_str()), 1);
  // TearDown frees the image once more, so FreeImage has to bear a second call.
  MapData::FreeImage();
  EXPECT_EQ(MapData::HasImage(), 0);
  EXPECT_EQ(MapData::LoadTempMap(nullptr, path.c_str()), 0);
  EXPECT_EQ(MapData::SaveTempMap(nullptr, dir_.Path("y.tmt").c_str()), 0);
  EXPECT_EQ(MapData::LoadMapFile(nullptr, path.c_str()), 0);
  EXPECT_EQ(MapData::SaveMapFile(nullptr, path.c_str()), 0);
  EXPECT_EQ(MapData::SelectSite(0), 0);
  EXPECT_EQ(MapData::AddSite(1, 1, 1, kSiteCity), kNoIndex);
  MapData::PaintHex(1, 1, kTerrainSea, 0, 0);  // does nothing
  EXPECT_FALSE(DiskFileExists(dir_.Path("y.tmt").c_str()));
}

TEST_F(MapDataTest, NewMapFillsEveryTable) {
  MapData::NewMap(kTerrainSea);
  EXPECT_STREQ(MapData::GetName().c_str(), "新規マップ");
  EXPECT_EQ(MapData::GetTurnLimit(), 100);
  EXPECT_EQ(MapData::GetSearchFlag(), 1);
  EXPECT_EQ(MapData::GetMapSize(), 48);
  EXPECT_EQ(MapData::GetTypeChangeable(), 1);
  EXPECT_STREQ(MapData::GetPictureName(0), "");
  // Site 199 is the last one: SelectSite refuses 200. Looking at the last entry shows that the
  // fill reaches the end of the table.
  ASSERT_EQ(MapData::SelectSite(199), 1);
  EXPECT_EQ(MapData::GetSiteKind(), kSiteFree);
  EXPECT_STREQ(MapData::GetSiteName().c_str(), "なし");
  u16 pos = 0;
  MapData::GetSitePos(&pos);
  EXPECT_EQ(pos, 0xFFFF);
  const char* names[4] = {"ＢＬＵＥ", "ＲＥＤ", "ＧＲＥＥＮ", "ＹＥＬＬＯＷ"};
  for (int n = 1; n <= 4; n++) {
    ASSERT_EQ(MapData::SelectNation(n), 1);
    EXPECT_STREQ(MapData::GetNationName().c_str(), names[n - 1]);
    // One bit per nation: nation 3 gets 1 << 2 = 4, so no two nations start with a bit in common.
    EXPECT_EQ(MapData::GetNationAlliance(), 1 << (n - 1));
    EXPECT_EQ(MapData::GetNationFunds(), 10000);
    EXPECT_EQ(MapData::GetNationMarket(), 100);
    EXPECT_EQ(MapData::GetNationParam22(), 40);
    // List 2, slot 19 is the far end of the weapon lists, three lists of 20 bytes each; 255 marks
    // an empty slot.
    EXPECT_EQ(MapData::GetNationWeapon(2, 19), 255);
    u16 capital = 0;
    MapData::GetNationCapital(&capital);
    EXPECT_EQ(capital, 0xFFFF);
  }
  ASSERT_EQ(MapData::SelectHex(MakePositionWord(47, 47)), 1);
  EXPECT_EQ(MapData::GetHexTerrain(), kTerrainSea);
  EXPECT_EQ(MapData::GetHexSite(), 255);
  EXPECT_EQ(MapData::GetHexParty(), 255);
  EXPECT_EQ(MapData::FindFreePlaceLabel(), 0);
  EXPECT_EQ(MapData::GetPlaceLabelPos(kMapBuildLayout.placeLabelCount - 1), 0xFFFF);
}

TEST_F(MapDataTest, CursorsRefuseIndicesOutsideTheTables) {
  ASSERT_EQ(MapData::SelectHex(MakePositionWord(5, 6)), 1);
  MapData::SetHexRoads(0x21);
  // 48 is the first column, and on the next line the first row, off the map. A refusal must leave
  // the cursor alone, or the next setter would write to another hex.
  EXPECT_EQ(MapData::SelectHex(MakePositionWord(48, 0)), 0);
  EXPECT_EQ(MapData::SelectHex(MakePositionWord(0, 48)), 0);
  EXPECT_EQ(MapData::GetHexRoads(), 0x21);  // the old hex stays current
  EXPECT_EQ(MapData::GetImageHex(5, 6)->roads, 0x21);
  ASSERT_EQ(MapData::SelectNation(0), 1);  // 0 selects nation 1
  EXPECT_STREQ(MapData::GetNationName().c_str(), "ＢＬＵＥ");
  EXPECT_EQ(MapData::SelectNation(5), 0);
  EXPECT_EQ(MapData::SelectSite(200), 0);
  EXPECT_EQ(MapData::SelectSite(-1), 0);
  // Slots and indices outside their fields read as empty and write nothing.
  ASSERT_EQ(MapData::SelectSite(3), 1);
  MapData::SetSiteParty(16, 7);
  EXPECT_EQ(MapData::GetSiteParty(16), 255);
  // Without a range check, list 3 would fall at byte 60 + 3 x 20 = 120, the first byte of the next
  // nation's 120-byte record.
  MapData::SetNationWeapon(3, 0, 7);
  EXPECT_EQ(MapData::GetNationWeapon(3, 0), 255);
  MapData::SetComment(5, "x");
  EXPECT_STREQ(MapData::GetComment(5).c_str(), "");
  MapData::SetSiteTotal(8, 3);
  EXPECT_EQ(MapData::GetSiteTotal(8), 0);
}

TEST_F(MapDataTest, FieldAccessorsAddressTheDocumentedBytes) {
  const u8* image = MapData::GetImage();
  ASSERT_EQ(MapData::SelectSite(2), 1);
  MapData::SetSiteIncome(0x1234);
  MapData::SetSiteVictoryFlag(1);
  MapData::SetSitePos(MakePositionWord(9, 8));
  // Sites count from 0, so site 2 lies 2 x 64 bytes in; nations count from 1, so nation 3 below
  // lies 2 x 120 bytes in.
  const u8* site = image + kMapOffsetSites + 2 * 64;
  // The low byte comes first: 0x1234 is stored as 0x34, 0x12.
  EXPECT_EQ(site[24], 0x34);
  EXPECT_EQ(site[25], 0x12);
  EXPECT_EQ(site[27], 1);
  EXPECT_EQ(site[2], 9);
  EXPECT_EQ(site[3], 8);
  ASSERT_EQ(MapData::SelectNation(3), 1);
  MapData::SetNationFunds(1234567);
  MapData::SetNationWeapon(1, 5, 77);
  MapData::SetNationProductionType(4);
  const u8* nation = image + kMapOffsetNations + 2 * 120;
  s32 funds;
  memcpy(&funds, nation + 32, 4);
  EXPECT_EQ(funds, 1234567);
  // Weapon lists start at byte 60 with 20 bytes each, so list 1, slot 5 is byte 85.
  EXPECT_EQ(nation[60 + 20 + 5], 77);
  EXPECT_EQ(nation[59], 4);
  MapData::SetLevel(7);
  MapData::SetSightNation(2);
  EXPECT_EQ(image[kMapOffsetHeader + 53], 7);
  EXPECT_EQ(image[kMapOffsetHeader + 47], 2);
  // A full-width text reads back with its zero.
  MapData::SetComment(2, std::string(600, 'c').c_str());
  // The 600 characters are cut to the field's 512, which leaves no room in the image for a closing
  // zero; the getter has to supply it instead of reading on into comment 3.
  EXPECT_EQ(strlen(MapData::GetComment(2).c_str()), 512u);
  MapData::SetName("0123456789012345678901234567890123456789");
  EXPECT_EQ(strlen(MapData::GetName().c_str()), 32u);
  EXPECT_EQ(image[kMapOffsetComments + 3 * 512], 0);  // comment 3 untouched
}

TEST_F(MapDataTest, PlaceLabelsFollowTheBuildsCount) {
  const int count = kMapBuildLayout.placeLabelCount;
  for (int i = 0; i < count; i++) MapData::SetPlaceLabelPos(i, MakePositionWord(i % 48, i / 48));
  EXPECT_EQ(MapData::FindFreePlaceLabel(), -1);
  EXPECT_EQ(MapData::FindPlaceLabelAt(100, 100), -1);
  // Label i was put at (i % 48, i / 48), so hex (4, 1) belongs to label 48 + 4 = 52.
  EXPECT_EQ(MapData::FindPlaceLabelAt(4, 1), 52);
  MapData::ClearPlaceLabel(count - 1);
  EXPECT_EQ(MapData::FindFreePlaceLabel(), count - 1);
  // No label stands at (100, 100), so the search falls back to a free one. It gave -1 above
  // because all labels were taken; a caller cannot tell a match from a free label by the index
  // alone.
  EXPECT_EQ(MapData::FindPlaceLabelAt(100, 100), count - 1);
  // Past the build's count nothing is read or written.
  u8* after = MapData::GetImage() + kMapOffsetPlaceLabels + count * 40;
  // With 245 labels they end at 32,070 + 245 x 40 = 41,870. The marker is planted only if the
  // buffer goes on past the last label; otherwise this would write outside it.
  if (count * 40 + kMapOffsetPlaceLabels < kMapImageMaxSize) after[0] = 0x5A;
  MapData::ClearPlaceLabel(count);
  MapData::SetPlaceLabelText(count, "x");
  EXPECT_EQ(MapData::GetPlaceLabelPos(count), 0xFFFF);
  if (count * 40 + kMapOffsetPlaceLabels < kMapImageMaxSize) {
    EXPECT_EQ(after[0], 0x5A);
  }
}

TEST_F(MapDataTest, SiteCountersSkipKindsAndOwnersOutsideTheirRanges) {
  SiteRecord* sites = MapData::GetImageSites();
  struct Row {
    u8 kind, owner;
  } rows[] = {{10, 5}, {11, 1}, {11, 1}, {14, 4}, {9, 1}, {15, 2}, {200, 3}, {12, 0}, {12, 6}, {13, 255}};
  int i = 0;
  // The remaining sites are still free from NewMap. Of these rows four count by owner, having
  // kinds 10 to 14 and owners 1 to 5: the first four. Kinds 9, 15 and 200 drop out, as do owners
  // 0, 6 and 255.
  for (const Row& r : rows) {
    sites[i].kind = r.kind;
    sites[i].owner = r.owner;
    i++;
  }
  MapData::CountSitesByOwner();
  // The second index is the kind less 10, so (5, 0) is owner 5's site of kind 10.
  EXPECT_EQ(MapData::GetSiteCount(5, 0), 1);
  EXPECT_EQ(MapData::GetSiteCount(1, 1), 2);
  EXPECT_EQ(MapData::GetSiteCount(4, 4), 1);
  int total = 0;
  for (int o = 1; o <= 5; o++)
    for (int k = 0; k < 5; k++) total += MapData::GetSiteCount(o, k);
  EXPECT_EQ(total, 4);
  EXPECT_EQ(MapData::GetSiteCount(6, 0), 0);
  EXPECT_EQ(MapData::GetSiteCount(1, 5), 0);
  // The totals go by kind over all owners but 0: of the two rows of kind 12, owner 0 is left out
  // and owner 6 counted, and owner 255 counts for kind 13. Kinds 15 and 200 would give indices 5
  // and 190, so the kind must be checked before anything is added.
  MapData::RecountSiteTotals();
  EXPECT_EQ(MapData::GetSiteTotal(0), 1);
  EXPECT_EQ(MapData::GetSiteTotal(1), 2);
  EXPECT_EQ(MapData::GetSiteTotal(2), 1);  // owner 6 counts as owned here; only the kind is checked
  EXPECT_EQ(MapData::GetSiteTotal(3), 1);
  EXPECT_EQ(MapData::GetSiteTotal(4), 1);
  EXPECT_EQ(MapData::GetImageHeader()->nationInCharge, 0);  // nothing written past the totals
}

}  // namespace maptest
