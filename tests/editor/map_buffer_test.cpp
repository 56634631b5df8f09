// The editor's map buffer: working maps and maps written and read back, the older layout
// converted, bad files refused without touching the map, the weapon catalogue, and the
// conversion of older site codes.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/file_pickers.h"
#include "editor/edit_document.h"
#include "editor/edit_pickers.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "support/disk_file.h"
#include "tests/core/test_support.h"
#include "tests/editor/editor_fixture.h"

namespace edittest {
namespace {

// Writes and reads the editor's two kinds of map file and compares the map in memory byte by byte.
// SoundMapFile and OldMap build files of the current and the older layout in memory, the fixture's
// folder holds them on disk, and the probe, the loaders or the Open command take them from there.
// Refused files are checked for what they must leave alone, usually through a map name set just
// before. The remaining tests cover the weapon catalogue, which is read when the buffers are
// allocated, and the renumbering of old site codes.
class MapBufferTest : public EditorTest {};

// Gives every hex of the map a pattern of terrains, owners and roads, and the layers codes.
void FillMapPattern() {
  for (int y = 0; y < kMapSize; y++) {
    for (int x = 0; x < kMapSize; x++) {
      HexCell* hex = MapData::GetImageHex(x, y);
      // Terrain codes run from 1 to 9 and the road masks below use all six bits, 0 to 63.
      hex->terrain = (u8)(1 + (x + y) % 9);
      hex->roads = (u8)((x * 3 + y) & 0x3F);
      // One of the hex's twelve slots gets a code that is not zero (1 to 48 here, 2 to 49 in the
      // shore layer), so a lost or shifted layer shows up in the comparison.
      MapData::GetOverlaySlots(x, y)[x % 12] = (u8)(1 + y);
      *MapData::GetCodeLayerByte(x, y) = (u8)(x ^ y);
      MapData::GetShoreSlots(x, y)[y % 12] = (u8)(2 + x);
    }
  }
  MapData::SetName("PATTERN");
  // Row 254 is the editor's last label, beyond the 245 the game stores, so a round trip that cut
  // the image short would lose it.
  MapData::SetPlaceLabelText(254, "last label");
}

std::vector<u8> Image() { return std::vector<u8>(MapData::GetImage(), MapData::GetImage() + kEditorMapImageSize); }

// A file of `size` bytes that starts with a map image the game's loader takes (a sea of 48 x 48
// hexes, no site, no party, no label) under `magic` and format `version`.
std::vector<u8> SoundMapFile(const char* magic, int version, size_t size) {
  // The buffer is at least one whole image long while the tables are filled in, and is cut to
  // `size` only at the end. Without that, a short file such as 22,470 bytes would be written past
  // its end. The table pointers must not be used after the resize.
  std::vector<u8> bytes(std::max<size_t>(size, kEditorMapImageSize), 0);
  memcpy(bytes.data(), magic, 8);
  bytes[14] = (u8)version;
  GameHeader* header = reinterpret_cast<GameHeader*>(bytes.data() + kMapOffsetHeader);
  header->mapSize = kMapSize;
  header->turnLimit = 100;
  SiteRecord* sites = reinterpret_cast<SiteRecord*>(bytes.data() + kMapOffsetSites);
  for (int i = 0; i < kSiteCount; i++) sites[i].kind = kSiteFree, sites[i].x = sites[i].y = 255;
  NationRecord* nations = reinterpret_cast<NationRecord*>(bytes.data() + kMapOffsetNations);
  for (int n = 0; n < kNationCount; n++) nations[n].capital = kNoPosition;
  HexCell* hexes = reinterpret_cast<HexCell*>(bytes.data() + kMapOffsetHexes);
  for (int i = 0; i < kHexCount; i++) hexes[i].terrain = kTerrainSea, hexes[i].site = hexes[i].party = kNoIndex;
  PlaceLabel* labels = reinterpret_cast<PlaceLabel*>(bytes.data() + kMapOffsetPlaceLabels);
  for (int i = 0; i < kEditorPlaceLabelCount; i++) labels[i].type = 255, labels[i].x = labels[i].y = 255;
  bytes.resize(size);
  return bytes;
}

// Joins the three layers in the order a working map stores them: 12 overlay bytes, 1 code byte and
// 12 shore bytes per hex, 2304 * 25 = 57,600 bytes in all. Because of that order the result can be
// compared directly with the tail of a file.
std::vector<u8> Layers() {
  std::vector<u8> all;
  const u8* a = MapData::GetOverlaySlots(0, 0);
  const u8* b = MapData::GetCodeLayerByte(0, 0);
  const u8* c = MapData::GetShoreSlots(0, 0);
  all.insert(all.end(), a, a + kHexCount * 12);
  all.insert(all.end(), b, b + kHexCount);
  all.insert(all.end(), c, c + kHexCount * 12);
  return all;
}

int LayersClear() {
  for (u8 v : Layers())
    if (v) return 0;
  return 1;
}

TEST_F(MapBufferTest, WorkingMapRoundTripKeepsImageAndLayersIn99870Bytes) {
  NewDocument();
  FillMapPattern();
  const std::string path = dir_.Path("work.tmt");
  ASSERT_EQ(WriteEditorMapFile(main_, path.c_str()), 1);
  // The image of 42,270 bytes and the layers of 57,600.
  EXPECT_EQ(GetDiskFileSize(path.c_str()), 99870);
  std::vector<u8> file = dir_.Read("work.tmt");
  EXPECT_EQ(0, memcmp(file.data(), "ZRTMPMP", 8));
  EXPECT_EQ(file[14], 100);
  const std::vector<u8> image = Image(), layers = Layers();
  // Replaces the map first, so that equality below can only come from the file.
  MapData::NewMap(kTerrainSea);
  ASSERT_EQ(EditLoadTempMap(main_, path.c_str()), 1);
  EXPECT_TRUE(Image() == image);
  EXPECT_TRUE(Layers() == layers);
  EXPECT_STREQ(MapData::GetPlaceLabelText(254).c_str(), "last label");
  EXPECT_STREQ(GetEditorDocumentPath(), path.c_str());
}

TEST_F(MapBufferTest, MapFileRoundTripIs42270BytesWithPictureNamesAndNoLayers) {
  NewDocument();
  FillMapPattern();
  const std::string path = dir_.Path("Island.OZM");
  ASSERT_EQ(WriteEditorMapFile(main_, path.c_str()), 1);
  EXPECT_EQ(GetDiskFileSize(path.c_str()), 42270);
  std::vector<u8> file = dir_.Read("Island.OZM");
  EXPECT_EQ(0, memcmp(file.data(), "ZRMAP20", 8));
  EXPECT_EQ(file[8], 0);
  EXPECT_EQ(file[9], 0);
  EXPECT_EQ(file[14], 100);
  EXPECT_STREQ(MapData::GetPictureName(0), "Island.bml");
  EXPECT_STREQ(MapData::GetPictureName(1), "Island.bms");
  // Taken after the write, because writing a map file stores the picture names in the image. A
  // copy made earlier would differ from what is read back.
  const std::vector<u8> image = Image();
  MapData::NewMap(kTerrainSea);
  // Plants a layer code, so that the check for clear layers proves that loading a map file wipes
  // them.
  MapData::GetOverlaySlots(1, 1)[0] = 5;
  ASSERT_EQ(EditLoadMapFile(main_, path.c_str()), 1);
  EXPECT_TRUE(Image() == image);
  EXPECT_TRUE(LayersClear());  // a map file brings no layers
}

TEST_F(MapBufferTest, MapWrittenByTheGameIsReadWholeAndItsLastTenLabelsAreFree) {
  std::vector<u8> game = SoundMapFile("ZRMAP20", 100, 41870);
  memcpy(game.data() + kMapOffsetHeader, "GAMEMAP", 8);
  // Makes sure that the built file is one the game accepts; otherwise the editor's reading of it
  // would prove nothing.
  ASSERT_EQ(CheckMapImage(game.data(), game.size()), 1) << "a map the game takes";
  dir_.Write("game.ozm", game);
  // The previous map had a shown label among the last ten: it must not move into the new one.
  MapData::SetPlaceLabelText(250, "old");
  MapData::SetPlaceLabelPos(250, MakePositionWord(10, 11));
  MapData::SetPlaceLabelShown(250, 1);
  ASSERT_EQ(EditLoadMapFile(main_, dir_.Path("game.ozm").c_str()), 1);
  EXPECT_STREQ(MapData::GetName().c_str(), "GAMEMAP");
  for (int i = 245; i < 255; i++) {
    EXPECT_STREQ(MapData::GetPlaceLabelText(i).c_str(), "") << i;
    EXPECT_EQ(MapData::GetPlaceLabelPos(i), MakePositionWord(255, 255)) << i;
    EXPECT_EQ(MapData::GetPlaceLabelShown(i), 0) << i;
  }
}

TEST_F(MapBufferTest, AWorkingMapWrittenByTheGameIsReadByItsOwnSize) {
  // The game's working map: its 41,870-byte image (245 place labels), then the three layers.
  std::vector<u8> game = SoundMapFile("ZRTMPMP", 100, 99470);
  memcpy(game.data() + kMapOffsetHeader, "GAMEWORK", 9);
  PlaceLabel* labels = reinterpret_cast<PlaceLabel*>(game.data() + kMapOffsetPlaceLabels);
  memcpy(labels[244].name, "last of the game", 17);
  labels[244].x = 3, labels[244].y = 4, labels[244].shown = 1;
  // Layer codes right where an editor's image would still hold labels 245-254.
  for (int i = 0; i < kHexCount * 12; i++) game[41870 + i] = (u8)(1 + i % 97);
  for (int i = 0; i < kHexCount; i++) game[41870 + kHexCount * 12 + i] = (u8)(i % 5);
  // The shore layer follows 13 bytes per hex: 41,870 + 29,952 = 71,822, and its 27,648 bytes end
  // exactly at 99,470.
  for (int i = 0; i < kHexCount * 12; i++) game[41870 + kHexCount * 13 + i] = (u8)(2 + i % 89);
  dir_.Write("game.tmt", game);
  ASSERT_EQ(EditProbeMapFile(dir_.Path("game.tmt").c_str(), kMagicTempMap), 0);
  MapData::SetPlaceLabelText(250, "old");
  MapData::SetPlaceLabelShown(250, 1);
  ASSERT_EQ(EditLoadTempMap(main_, dir_.Path("game.tmt").c_str()), 1);
  EXPECT_STREQ(MapData::GetName().c_str(), "GAMEWORK");
  EXPECT_STREQ(MapData::GetPlaceLabelText(244).c_str(), "last of the game");
  for (int i = 245; i < 255; i++) {
    EXPECT_STREQ(MapData::GetPlaceLabelText(i).c_str(), "") << i;
    EXPECT_EQ(MapData::GetPlaceLabelPos(i), MakePositionWord(255, 255)) << i;
    EXPECT_EQ(MapData::GetPlaceLabelShown(i), 0) << i;
  }
  const std::vector<u8> layers = Layers();
  EXPECT_TRUE(std::equal(layers.begin(), layers.end(), game.begin() + 41870)) << "the layers are read from 41,870";
}

struct SizeCase {
  const char* magic;
  int version;
  int size;
  int reason;  // 0 when the file is read
};

TEST_F(MapBufferTest, EachLayoutIsTakenAtItsOwnSizeAndAnyOtherSizeIsRefused) {
  // Version 100 marks the current layout and another version the older one, whose map is 22,470
  // bytes. Most refused sizes are one byte off or belong to another layout. The last, 80,070, is
  // an older image plus 57,600 bytes of layers, which is no working map.
  const SizeCase cases[] = {
      {"ZRMAP20", 100, 41870, 0},     {"ZRMAP20", 100, 42270, 0},     {"ZRMAP20", 0, 22470, 0},
      {"ZRTMPMP", 100, 99470, 0},     {"ZRTMPMP", 100, 99870, 0},     {"ZRMAP20", 100, 41869, 22007},
      {"ZRMAP20", 100, 41871, 22007}, {"ZRMAP20", 100, 42271, 22007}, {"ZRMAP20", 100, 99870, 22007},
      {"ZRMAP20", 0, 22471, 22007},   {"ZRMAP20", 0, 42270, 22007},   {"ZRTMPMP", 100, 99469, 22007},
      {"ZRTMPMP", 100, 99471, 22007}, {"ZRTMPMP", 100, 99871, 22007}, {"ZRTMPMP", 100, 42270, 22007},
      {"ZRTMPMP", 0, 80070, 22007},
  };
  for (const SizeCase& c : cases) {
    // Bodies the game's loader takes: an older-layout one of sea, no site and no party.
    std::vector<u8> file = SoundMapFile(c.magic, c.version, (size_t)c.size);
    if (c.version != 100) {
      // SoundMapFile has filled the tables at the current offsets. They are wiped from the older
      // site table onwards and built again at the older offsets, so that the size alone decides
      // the result.
      std::fill(file.begin() + kOldOffsetSites, file.end(), 0);
      for (int i = 0; i < kSiteCount; i++) file[kOldOffsetSites + i * kOldSiteRecordSize] = kSiteFree;
      NationRecord* nations = reinterpret_cast<NationRecord*>(file.data() + kOldOffsetNations);
      for (int n = 0; n < kNationCount; n++) nations[n].capital = kNoPosition;
      HexCell* hexes = reinterpret_cast<HexCell*>(file.data() + kOldOffsetHexes);
      for (int i = 0; i < kHexCount; i++) hexes[i].terrain = kTerrainSea, hexes[i].site = hexes[i].party = kNoIndex;
    }
    memcpy(file.data() + kMapOffsetHeader, "SIZED", 6);
    dir_.Write("sized.bin", file);
    const std::string path = dir_.Path("sized.bin");
    // The third letter tells the two magics apart: T in ZRTMPMP, M in ZRMAP20.
    const int magic = c.magic[2] == 'T' ? kMagicTempMap : kMagicMap;
    SCOPED_TRACE(std::string(c.magic) + " version " + std::to_string(c.version) + ", " + std::to_string(c.size) + " bytes");
    EXPECT_EQ(EditProbeMapFile(path.c_str(), magic), c.reason);
    // The name shows whether anything was read: a refused file must leave BEFORE, an accepted one
    // brings SIZED.
    MapData::SetName("BEFORE");
    const int loaded = magic == kMagicTempMap ? EditLoadTempMap(main_, path.c_str()) : EditLoadMapFile(main_, path.c_str());
    EXPECT_EQ(loaded, c.reason ? 0 : 1);
    EXPECT_STREQ(MapData::GetName().c_str(), c.reason ? "BEFORE" : "SIZED");
  }
}

// An older-layout map: 200 sites of 16 bytes from 2662, nations from 5862, hexes from 6342,
// the graphic layer from 20166.
struct OldMap {
  std::vector<u8> bytes = std::vector<u8>(kOldMapSize, 0);
  OldMap() {
    memcpy(bytes.data(), "ZRMAP20", 8);
    bytes[14] = 0;  // any version but 100
    memcpy(bytes.data() + kMapOffsetHeader, "OLDMAP", 7);
    memcpy(bytes.data() + kMapOffsetComments, "old comment", 12);
    for (int i = 0; i < kSiteCount; i++) Site(i)[0] = kSiteFree;
    for (int i = 0; i < kHexCount; i++) {
      HexCell* h = Hex(i % kMapSize, i / kMapSize);
      h->terrain = kTerrainPlain;
      h->site = kNoIndex;
      h->party = kNoIndex;
    }
  }
  // Row 3, for example, starts at 2662 + 3 * 16 = 2710.
  u8* Site(int row) { return bytes.data() + kOldOffsetSites + row * kOldSiteRecordSize; }
  // Hexes are stored row by row: (5, 6) is cell 6 * 48 + 5 = 293.
  HexCell* Hex(int x, int y) { return reinterpret_cast<HexCell*>(bytes.data() + kOldOffsetHexes) + y * kMapSize + x; }
  // Writes one 16-byte record. Bytes 4 to 7 get the recognisable values 14 to 17, of which the
  // conversion test finds 14 as the sight range and 17 as the production mask. The income is
  // stored low byte first: 500 becomes 244 and 1.
  void SetSite(int row, int kind, int owner, int x, int y, int income) {
    u8* s = Site(row);
    s[0] = (u8)kind;
    s[1] = (u8)owner;
    s[2] = (u8)x;
    s[3] = (u8)y;
    for (int i = 4; i < 8; i++) s[i] = (u8)(10 + i);
    s[12] = (u8)(income & 0xFF);
    s[13] = (u8)(income >> 8);
  }
};

TEST_F(MapBufferTest, OlderLayoutIsConvertedAndItsSiteHexesLinked) {
  OldMap old;
  old.SetSite(1, kSiteCapital, 1, 5, 6, 500);  // row 0 free: one free row ahead
  old.SetSite(3, kSiteCity, 2, 9, 9, 300);     // rows 0 and 2 free ahead
  old.Hex(5, 6)->terrain = kSiteCapital;
  old.Hex(5, 6)->owner = 1;
  old.Hex(9, 9)->terrain = kSiteCity;
  old.Hex(9, 9)->owner = 2;
  old.Hex(20, 21)->terrain = kSiteAirBase;  // no record: one is made
  old.Hex(20, 21)->owner = 3;
  NationRecord* nations = reinterpret_cast<NationRecord*>(old.bytes.data() + kOldOffsetNations);
  SetFieldText(nations[1].name, sizeof nations[1].name, "赤");
  nations[1].funds = 4321;
  // A single marked byte in the graphic layer, at 20173 in the old file, must arrive at the same
  // distance from the start of the layer in the new image.
  old.bytes[kOldOffsetGraphics + 7] = 8;
  dir_.Write("old.ozm", old.bytes);
  MapData::SetPlaceLabelText(3, "stale");
  ASSERT_EQ(EditLoadMapFile(main_, dir_.Path("old.ozm").c_str()), 1);

  EXPECT_STREQ(MapData::GetName().c_str(), "OLDMAP");
  EXPECT_STREQ(MapData::GetComment(0).c_str(), "old comment");
  EXPECT_STREQ(MapData::GetImageNations()[1].name, "赤");
  // The unary plus makes a copy of the packed field, since the macro takes its arguments by
  // reference and a reference cannot bind to such a field.
  EXPECT_EQ(+MapData::GetImageNations()[1].funds, 4321);
  EXPECT_EQ(MapData::GetImage()[kMapOffsetGraphics + 7], 8);
  const SiteRecord* sites = MapData::GetImageSites();
  EXPECT_EQ(sites[1].kind, kSiteCapital);
  EXPECT_EQ(sites[1].sightRange, 14);
  EXPECT_EQ(sites[1].productionMask, 17);
  EXPECT_EQ(+sites[1].income, 500);
  EXPECT_EQ(sites[1].ownIndex, 1);  // the free rows ahead of it
  EXPECT_EQ(sites[3].ownIndex, 2);
  EXPECT_EQ(sites[1].stored[0], 255);
  EXPECT_EQ(sites[1].stored[15], 255);
  EXPECT_EQ(sites[1].victoryFlag, 0);
  // The older file gives no name here, so the converted site is named after its kind. The same
  // holds for the air base made below.
  EXPECT_STREQ(MapData::GetImageSites()[1].name, "首都");
  EXPECT_EQ(MapData::GetImageHex(5, 6)->site, 1);
  EXPECT_EQ(MapData::GetImageHex(9, 9)->site, 3);
  const int made = MapData::GetImageHex(20, 21)->site;
  ASSERT_LT(made, kSiteCount);
  EXPECT_EQ(sites[made].kind, kSiteAirBase);
  EXPECT_EQ(sites[made].owner, 3);
  EXPECT_STREQ(sites[made].name, "空軍基地");
  EXPECT_STREQ(MapData::GetPlaceLabelText(3).c_str(), "");  // every label reset
  EXPECT_EQ(+MapData::GetImagePlaceLabels()[254].type, 255);
  EXPECT_EQ(MapData::GetImagePlaceLabels()[254].x, 255);
}

TEST_F(MapBufferTest, AnOlderSiteHexTakesTheRecordStandingThereAndNeverASecondOne) {
  OldMap old;
  old.SetSite(2, kSiteCity, 1, 7, 7, 300);  // BLUE's city record on a hex that shows RED's air base
  old.Hex(7, 7)->terrain = kSiteAirBase;
  old.Hex(7, 7)->owner = 2;
  dir_.Write("old.ozm", old.bytes);
  ASSERT_EQ(EditLoadMapFile(main_, dir_.Path("old.ozm").c_str()), 1);
  int rows[kSiteCount];
  // Exactly one row may stand on the hex: the old record is reused, not joined by a new one for
  // the air base.
  ASSERT_EQ(FindSiteRowsAt(MapData::GetImageSites(), 7, 7, rows), 1);
  EXPECT_EQ(rows[0], 2);
  EXPECT_EQ(MapData::GetImageHex(7, 7)->site, 2);
  const SiteRecord& site = MapData::GetImageSites()[2];
  // The hex wins over the record: owner and kind come from it, and the income is that of an air
  // base in the kind table instead of the 300 in the file.
  EXPECT_EQ(site.owner, 2);
  EXPECT_EQ(site.kind, kSiteAirBase);
  EXPECT_EQ(+site.income, +GetSiteKindTable()[kSiteAirBase - kSiteCapital].income);
}

TEST_F(MapBufferTest, OlderMapWithoutGapsHasOwnIndexZeroEverywhere) {
  OldMap old;
  old.SetSite(0, kSiteCapital, 1, 1, 1, 500);
  old.SetSite(1, kSiteCity, 1, 2, 2, 300);
  dir_.Write("old.ozm", old.bytes);
  ASSERT_EQ(EditLoadMapFile(main_, dir_.Path("old.ozm").c_str()), 1);
  // With no free row ahead of either site both count zero, unlike the 1 and 2 of the conversion
  // test above.
  EXPECT_EQ(MapData::GetImageSites()[0].ownIndex, 0);
  EXPECT_EQ(MapData::GetImageSites()[1].ownIndex, 0);
}

TEST_F(MapBufferTest, BadFilesAreRefusedAndLeaveTheMapAsItWas) {
  std::vector<u8> wrongMagic(42270, 0);
  memcpy(wrongMagic.data(), "ZRGAME2", 8);
  dir_.Write("game.ozm", wrongMagic);
  std::vector<u8> flagged(42270, 0);
  memcpy(flagged.data(), "ZRMAP20", 8);
  // Right magic, size and version, but byte 8 is not zero as it is in the map files the editor
  // writes. That alone gives 22006.
  flagged[8] = 4;
  flagged[14] = 100;
  dir_.Write("flagged.ozm", flagged);
  std::vector<u8> shortMap(20000, 0);
  memcpy(shortMap.data(), "ZRMAP20", 8);
  shortMap[14] = 100;
  dir_.Write("short.ozm", shortMap);
  // Byte 14 stays zero, which selects the older layout, and the file is one byte short of it.
  std::vector<u8> shortOld(kOldMapSize - 1, 0);
  memcpy(shortOld.data(), "ZRMAP20", 8);
  dir_.Write("shortold.ozm", shortOld);
  // Ten bytes end before the version byte at 14, so the size is reported (22007) although the
  // magic is wrong as well. In a file long enough for that, the magic comes first: game.ozm probed
  // as a working map has the wrong size too, yet gives 22006.
  std::vector<u8> header(10, 'Z');
  dir_.Write("tiny.ozm", header);
  struct Case {
    const char* name;
    int magic;
    int reason;
  } cases[] = {
      {"missing.ozm", kMagicMap, 22001}, {"tiny.ozm", kMagicMap, 22007},     {"game.ozm", kMagicMap, 22006},
      {"flagged.ozm", kMagicMap, 22006}, {"short.ozm", kMagicMap, 22007},    {"shortold.ozm", kMagicMap, 22007},
      {"game.ozm", kMagicTempMap, 22006},
  };
  MapData::SetName("BEFORE");
  MapData::GetOverlaySlots(2, 2)[0] = 9;
  for (const Case& c : cases) {
    const std::string path = dir_.Path(c.name);
    EXPECT_EQ(EditProbeMapFile(path.c_str(), c.magic), c.reason) << c.name;
    // The working-map case is only probed here. Loading it clears the layers even when it is
    // refused, which would destroy the overlay code checked after the loop.
    if (c.magic == kMagicMap) {
      EXPECT_EQ(EditLoadMapFile(main_, path.c_str()), 0) << c.name;
    }
    EXPECT_STREQ(MapData::GetName().c_str(), "BEFORE") << c.name;
  }
  EXPECT_EQ(MapData::GetOverlaySlots(2, 2)[0], 9);  // a refused map file touches no layer
  EXPECT_EQ(EditLoadTempMap(main_, dir_.Path("game.ozm").c_str()), 0);
  EXPECT_TRUE(LayersClear());  // a refused temporary map leaves them clear
  EXPECT_STREQ(MapData::GetName().c_str(), "BEFORE");
}

TEST_F(MapBufferTest, OpeningABadFileNamesItAndLeavesNoDocument) {
  NewDocument();
  World().boxAnswers = {kIdNo};  // the untitled map is not saved
  std::vector<u8> junk(50000, 7);
  dir_.Write("junk.tmt", junk);
  World().fileAnswers = {dir_.Path("junk.tmt")};
  EditorCommand(main_, kCmdOpen, 0);
  EXPECT_FALSE(IsEditorDocumentOpen());
  // The first box is the question about saving the untitled map, the second the refusal.
  ASSERT_EQ(World().boxes.size(), 2u);
  EXPECT_NE(World().boxes[1].text.find("junk.tmt"), std::string::npos);
  EXPECT_NE(World().boxes[1].text.find("ファイルの形式が違います。"), std::string::npos);
  EXPECT_EQ(World().boxes[1].caption, "Orvanta マップエディタ");
  EXPECT_EQ(World().visible.count(kEditMapView), 0u);
}

// The bundled map's header over a random body: random terrain, sites and labels that point
// nowhere. The game refuses it; the Open refuses it with the format box and opens nothing.
TEST_F(MapBufferTest, OpeningAMapWhoseTablesAreGarbageIsRefusedWithTheFormatBox) {
  std::vector<u8> small(kEditorMapImageSize);
  uint32_t got = 0;
  ASSERT_TRUE(ReadWholeFile((DistFolder() + "/map/small.ozm").c_str(), small.data(), (uint32_t)small.size(), &got));
  // The bundled map is a game file, shorter than the editor's image, so the read returns fewer
  // bytes than the buffer could take.
  ASSERT_EQ(got, (uint32_t)kMapImageSize);
  struct Case {
    const char* name;
    int size;
    const char* magic;
  } cases[] = {{"garbage.ozm", 41870, "ZRMAP20"}, {"garbage42270.ozm", 42270, "ZRMAP20"}, {"garbage.tmt", 99870, "ZRTMPMP"}};
  // A fixed seed gives the same garbage on each run, so a failure can be repeated.
  uint32_t seed = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<u8> file((size_t)c.size);
    // Header and magic are sound and the size is a valid one, so only the check of the tables is
    // left to refuse the file.
    memcpy(file.data(), small.data(), 16);
    memcpy(file.data(), c.magic, 8);
    for (size_t i = 16; i < file.size(); i++) file[i] = (u8)((seed = seed * 1103515245u + 12345u) >> 16);
    ASSERT_EQ(CheckMapImage(file.data(), kMapImageSize), 0);
    dir_.Write(c.name, file);
    MapData::SetName("BEFORE");
    World().boxes.clear();
    World().fileAnswers = {dir_.Path(c.name)};
    EditorCommand(main_, kCmdOpen, 0);
    EXPECT_FALSE(IsEditorDocumentOpen());
    // One box only: no document is open, so there is no question about saving before the refusal.
    ASSERT_EQ(World().boxes.size(), 1u);
    EXPECT_EQ(World().boxes[0].text, dir_.Path(c.name) + "\nファイルの形式が違います。");
    EXPECT_EQ(World().boxes[0].caption, "Orvanta マップエディタ");
    EXPECT_STREQ(MapData::GetName().c_str(), "BEFORE") << "the refused file was read into the map";
  }
  // The bundled map itself opens.
  dir_.Write("small.ozm", std::vector<u8>(small.begin(), small.begin() + kMapImageSize));
  World().fileAnswers = {dir_.Path("small.ozm")};
  EditorCommand(main_, kCmdOpen, 0);
  EXPECT_TRUE(IsEditorDocumentOpen());
}

// The editor's image holds ten place labels more than the game reads: the Open judges them as
// well, and one placed off the map refuses the file.
TEST_F(MapBufferTest, APlaceLabelBeyondTheGamesStillCountsForTheOpen) {
  std::vector<u8> file = SoundMapFile("ZRMAP20", 100, kEditorMapImageSize);
  // Columns end at 47, so 60 is off the map. Between the two probes only this x changes, to 47,
  // and with it the result.
  reinterpret_cast<PlaceLabel*>(file.data() + kMapOffsetPlaceLabels)[250].x = 60;
  EXPECT_EQ(CheckMapImage(file.data(), file.size()), 1) << "the game reads 245 labels";
  dir_.Write("label250.ozm", file);
  EXPECT_EQ(EditProbeMapFile(dir_.Path("label250.ozm").c_str(), kMagicMap), 22006);
  reinterpret_cast<PlaceLabel*>(file.data() + kMapOffsetPlaceLabels)[250].x = 47;
  dir_.Write("label250.ozm", file);
  EXPECT_EQ(EditProbeMapFile(dir_.Path("label250.ozm").c_str(), kMagicMap), 0);
}

TEST_F(MapBufferTest, WeaponCatalogueComesFromTheProgramFolder) {
  EditFreeMapBuffers();
  EXPECT_EQ(EditGetWeaponTable(), nullptr);
  ASSERT_EQ(EditAllocMapBuffers(), 1);  // no "weapon.prm": all zero, the editor starts anyway
  EXPECT_EQ(EditGetWeaponTable()[0].name[0], 0);
  // A 16-byte file header, then records of 65 bytes. The last one, 254, starts at 16 + 254 * 65 =
  // 16,526.
  std::vector<u8> prm(16 + kWeaponCatalogueSize, 0);
  memcpy(prm.data(), "ZRWPNIN", 8);
  memcpy(prm.data() + 16, "F-15", 4);
  memcpy(prm.data() + 16 + 254 * 65, "LAST", 4);
  dir_.Write("weapon.prm", prm);
  ASSERT_EQ(EditAllocMapBuffers(), 1);
  EXPECT_EQ(0, memcmp(EditGetWeaponTable()[0].name, "F-15", 4));
  EXPECT_EQ(0, memcmp(EditGetWeaponTable()[254].name, "LAST", 4));
  prm.resize(1000);  // cut short: the editor does not start, and says which file
  dir_.Write("weapon.prm", prm);
  World().boxes.clear();
  EXPECT_EQ(EditAllocMapBuffers(), 0);
  // A failed allocation leaves no image behind. It fails again while the short file is there and
  // succeeds once the file is gone, since a missing catalogue is allowed.
  EXPECT_FALSE(MapData::HasImage());
  ASSERT_EQ(World().boxes.size(), 1u);
  EXPECT_NE(World().boxes[0].text.find("weapon.prm"), std::string::npos);
  ASSERT_EQ(EditAllocMapBuffers(), 0);
  std::remove(dir_.Path("weapon.prm").c_str());
  ASSERT_EQ(EditAllocMapBuffers(), 1);
}

TEST_F(MapBufferTest, OldSiteCodesAreRenumberedAndSitesMade) {
  // Old code -> new code, with the owner and site the hex keeps.
  const int kOld[] = {0, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const int kNew[] = {0, 4, 6, 9, 10, 11, 12, 16, 13, 14, 17, 16};
  // Each code gets its own column on row 3, with a party, roads, a sight mask and a link to row 42
  // that the conversion must remove.
  for (int i = 0; i < 12; i++) {
    HexCell* hex = MapData::GetImageHex(i, 3);
    hex->terrain = (u8)kOld[i];
    hex->owner = 2;
    hex->party = 7;
    hex->roads = 9;
    hex->sightMask = 3;
    hex->site = 42;
  }
  MapData::GetImageSites()[42].kind = kSiteCity;  // every old site row is freed first
  ASSERT_EQ(ConvertOldSiteCodes(), 1);
  for (int i = 0; i < 12; i++) {
    const HexCell* hex = MapData::GetImageHex(i, 3);
    EXPECT_EQ(hex->terrain, kNew[i]) << "old code " << kOld[i];
    EXPECT_EQ(hex->party, 255);
    EXPECT_EQ(hex->roads, 0);
    EXPECT_EQ(hex->sightMask, 0);
    // Codes 16 and 17 are not made into sites, so these hexes lose owner and link. Old 12 and old
    // 16 both end as 16, and old 15 becomes 17.
    if (kNew[i] == 16 || kNew[i] == 17) {
      EXPECT_EQ(hex->site, 255);
      EXPECT_EQ(hex->owner, 0);
    } else if (kNew[i] >= 10 && kNew[i] <= 14) {
      ASSERT_LT(hex->site, kSiteCount);
      const SiteRecord& site = MapData::GetImageSites()[hex->site];
      EXPECT_EQ(site.kind, kNew[i]);
      EXPECT_EQ(site.owner, 2);
      EXPECT_EQ(site.x, i);
      EXPECT_EQ(site.y, 3);
      EXPECT_EQ(hex->owner, 2);
    }
  }
  int used = 0;
  for (int i = 0; i < kSiteCount; i++) used += MapData::GetImageSites()[i].kind != kSiteFree;
  // Old codes 9, 10, 11, 13 and 14 each make one site. Row 42, set to a city above, would raise
  // the count to six if it were not freed or reused.
  EXPECT_EQ(used, 5);  // the five new site hexes, no old row left
}

}  // namespace
}  // namespace edittest
