// Record layouts in the files the game writes, table offsets and the small accessors of the
// data store.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/game_files.h"
#include "game/game_records.h"
#include "game/game_tables.h"
#include "graphics/message_boxes.h"
#include "tests/core/test_support.h"

namespace {

// Every test in this fixture runs on freshly allocated data blocks, which TearDown frees even when
// an ASSERT cut the test short. The ASSERT in SetUp keeps a test body from running on pointers
// that were never allocated.
class TablesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(AllocGameData(), 1); }
  void TearDown() override { FreeGameData(); }
};

// Little-endian value of `width` bytes at `offset` of a file image; -1 past its end.
long long FileValue(const std::string& file, size_t offset, int width) {
  // All values expected in the tables below are zero or more, so -1 can match none of them and a
  // field past the end shows up as a failure.
  if (offset + (size_t)width > file.size()) return -1;
  long long v = 0;
  // Going from the highest byte down leaves the byte at `offset` lowest: the bytes 34 12 (hex)
  // give 0x1234. The cast to u8 stops a char of 0x80 or more from being sign-extended into the
  // upper bits. The result is therefore unsigned, and a negative field must be expected by its bit
  // pattern.
  for (int i = width - 1; i >= 0; i--) v = v << 8 | (u8)file[offset + (size_t)i];
  return v;
}

// The last record of every table that a saved game or a map carries, written by the game, lands
// at the offset that the documented record sizes give (sections in file order, each a run of
// records), with its fields at their documented places: every record is exactly its size.
TEST_F(TablesTest, SizesMatchTheFileLayouts) {
  GameHeader* header = GetGameHeader();
  SetFieldText(header->title, sizeof header->title, "RECORDS");
  header->turnLimit = 77;
  SetFieldText(header->pictureNames[1], sizeof header->pictureNames[1], "small.bms");
  SiteRecord* site = GetSite(199);
  site->income = 0x1234;
  SetFieldText(site->name, sizeof site->name, "最後の拠点");
  site->nameLabelOn = 1;
  // GetNation counts from 1, so nation 4 is the fourth and last record and is looked up in the
  // file at 3 * 120.
  NationRecord* nation = GetNation(4);
  SetFieldText(nation->name, sizeof nation->name, "YELLOW");
  nation->funds = 1234567;
  // This element is byte 119, the last of the 120-byte nation record, so it proves the length of
  // the record as well as the place of the field.
  nation->producible[2][19] = 42;
  // The map is 48 by 48 hexes, so hex 47,47 has index 47 * 48 + 47 = 2303, the last of the 2304
  // cells.
  GetHexCell(47, 47)->terrain = kTerrainSea;
  GetHexCell(47, 47)->sightMask = 0x0F;
  GetHexGraphicTable()[kHexCount - 1] = 0x77;
  PartyRecord* party = GetParty(159);
  SetFieldText(party->name, sizeof party->name, "最後の部隊");
  // Stored in two bytes, -2 reads back as 0xFFFE through the unsigned FileValue.
  party->fuel = -2;
  party->labelSlots[3] = 7;
  TurnStats* stats = GetTurnStatsTable() + 3 * kTurnStatsTurns + 100;  // nation 4, turn 100
  // Four different bytes make a swapped byte order or a wrong width visible, which a small number
  // such as 1 in a wide field could hide.
  stats->income = 0x01020304;
  stats->productionSpending = 0x05060708;
  stats->unused[7] = 0x66;
  PlaceLabel* place = GetPlaceLabelTable() + 244;
  SetFieldText(place->name, sizeof place->name, "最後の地名");
  place->x = 46;
  place->unused39 = 0x55;
  LabelRecord* label = GetLabelTable() + 59;
  SetFieldText(label->name, sizeof label->name, "最後の札");
  label->target = 0x0102;
  label->comment[32] = 'z';

  TempFolder dir;
  const std::string gamePath = dir.Path("r.ozg"), mapPath = dir.Path("r.ozm");
  ASSERT_EQ(WriteGameFile(gamePath.c_str()), 1);
  ASSERT_EQ(WriteTablesAsMapFile(mapPath.c_str()), 1);
  const std::string game = dir.Read("r.ozg"), map = dir.Read("r.ozm");
  // The literal sizes are a second check beside the sum of the sections: 528 bytes before the game
  // header, then 86 + 12800 + 480 + 13824 + 2304 + 6240 + 13736 + 9800 + 4980 give 64778.
  EXPECT_EQ(game.size(), 64778u);
  EXPECT_EQ(map.size(), 41870u);
  // The length of 8 takes in the terminating zero after the seven letters, so that byte of the
  // signature is compared too.
  EXPECT_EQ(game.substr(0, 8), std::string("ZRGAME2", 8));
  EXPECT_EQ(map.substr(0, 8), std::string("ZRMAP20", 8));
  EXPECT_EQ(FileValue(map, 14, 1), 100) << "the format version, byte 14 of a map's header";

  struct Field {
    const char* what;
    size_t offset;  // in the file
    int width;
    long long value;
  };
  // The saved game: header 16, comment 512, then the sections one after another.
  const size_t header0 = 16 + 512, sites0 = header0 + 86, nations0 = sites0 + 200 * 64,
               hexes0 = nations0 + 4 * 120, graphics0 = hexes0 + 2304 * 6, parties0 = graphics0 + 2304,
               stats0 = parties0 + 160 * 39, places0 = stats0 + 4 * 101 * 34, labels0 = places0 + 245 * 40;
  // The start of the last section plus its 60 labels of 83 bytes must reach exactly the end of the
  // file. This ties the computed offsets to the real image before single fields are looked up.
  EXPECT_EQ(labels0 + 60 * 83, game.size());
  const Field gameFields[] = {
      {"header turn limit", header0 + 32, 1, 77},
      {"header small picture", header0 + 70, 1, 's'},
      {"site 199 income", sites0 + 199 * 64 + 24, 2, 0x1234},
      {"site 199 name label", sites0 + 199 * 64 + 63, 1, 1},
      {"nation 4 name", nations0 + 3 * 120, 1, 'Y'},
      {"nation 4 funds", nations0 + 3 * 120 + 32, 4, 1234567},
      {"nation 4 last sea weapon", nations0 + 3 * 120 + 119, 1, 42},
      {"hex 47,47 terrain", hexes0 + 2303 * 6, 1, kTerrainSea},
      {"hex 47,47 sight", hexes0 + 2303 * 6 + 5, 1, 0x0F},
      {"last graphic", graphics0 + 2303, 1, 0x77},
      {"party 159 fuel", parties0 + 159 * 39 + 20, 2, 0xFFFE},
      {"party 159 last label slot", parties0 + 159 * 39 + 38, 1, 7},
      {"stats 4/100 income", stats0 + 403 * 34 + 10, 4, 0x01020304},
      {"stats 4/100 spending", stats0 + 403 * 34 + 22, 4, 0x05060708},
      {"stats 4/100 last byte", stats0 + 403 * 34 + 33, 1, 0x66},
      {"place label 244 x", places0 + 244 * 40 + 34, 1, 46},
      {"place label 244 last byte", places0 + 244 * 40 + 39, 1, 0x55},
      {"label 59 target", labels0 + 59 * 83 + 40, 2, 0x0102},
      {"label 59 last comment byte", labels0 + 59 * 83 + 82, 1, 'z'},
  };
  for (const Field& f : gameFields) EXPECT_EQ(FileValue(game, f.offset, f.width), f.value) << "saved game: " << f.what;
  // The name starts at byte 28 of the site record. Its five characters take two bytes each, hence
  // 10; the four characters of the label name below take 8.
  EXPECT_EQ(game.substr(sites0 + 199 * 64 + 28, 10), std::string("最後の拠点", 10));
  EXPECT_EQ(game.substr(parties0 + 159 * 39, 10), std::string("最後の部隊", 10));
  EXPECT_EQ(game.substr(places0 + 244 * 40, 10), std::string("最後の地名", 10));
  EXPECT_EQ(game.substr(labels0 + 59 * 83, 8), std::string("最後の札", 8));

  // The map: header 16, five comments of 512, header, sites, nations, hexes, graphics, places.
  const size_t mapHeader0 = 16 + 5 * 512, mapSites0 = mapHeader0 + 86, mapNations0 = mapSites0 + 200 * 64,
               mapHexes0 = mapNations0 + 4 * 120, mapGraphics0 = mapHexes0 + 2304 * 6,
               mapPlaces0 = mapGraphics0 + 2304;
  // The map carries no parties, turn statistics or labels, so the place labels follow the graphics
  // directly and end the file.
  EXPECT_EQ(mapPlaces0 + 245 * 40, map.size());
  const Field mapFields[] = {
      {"title", mapHeader0, 1, 'R'},
      {"turn limit", mapHeader0 + 32, 1, 77},
      {"site 199 income", mapSites0 + 199 * 64 + 24, 2, 0x1234},
      {"nation 4 funds", mapNations0 + 3 * 120 + 32, 4, 1234567},
      {"hex 47,47 sight", mapHexes0 + 2303 * 6 + 5, 1, 0x0F},
      {"last graphic", mapGraphics0 + 2303, 1, 0x77},
      {"place label 244 x", mapPlaces0 + 244 * 40 + 34, 1, 46},
      {"place label 244 last byte", mapPlaces0 + 244 * 40 + 39, 1, 0x55},
  };
  for (const Field& f : mapFields) EXPECT_EQ(FileValue(map, f.offset, f.width), f.value) << "map: " << f.what;
}

// Each offset is the sum of the tables before it, for example 86 + 200 * 64 = 12886 for the
// nations. A record that changes size therefore moves every later table of its block and fails
// several cases at once.
TEST_F(TablesTest, TablesSitAtTheirBlockOffsets) {
  const u8* map = LockMapStateBlock();
  const u8* force = LockForceBlock();
  const u8* param = LockParameterBlock();
  struct Case {
    const void* table;
    const u8* base;
    ptrdiff_t offset;
  } cases[] = {
      {GetGameHeader(), map, 0},          {GetSiteTable(), map, 86},        {GetNationTable(), map, 12886},
      {GetHexTable(), map, 13366},        {GetHexGraphicTable(), map, 27190}, {GetHexMarkTable(), map, 29494},
      {GetWorkGrid(), map, 47926},        {GetMoveQueue(), map, 57142},     {GetPlaceLabelTable(), map, 61750},
      {GetLabelTable(), map, 71550},      {GetPartyTable(), force, 0},      {GetTurnStatsTable(), force, 6240},
      {GetSettings(), force, 19976},      {GetWeaponTable(), param, 0},     {GetThinkCommandTable(), param, 17023},
  };
  // The difference is taken between byte pointers because offsets count bytes, not records of the
  // table's own type.
  for (const Case& c : cases) EXPECT_EQ(static_cast<const u8*>(c.table) - c.base, c.offset);
  // The last table of each block ends at the block's end.
  EXPECT_EQ(71550 + 60 * 83, kMapStateBlockSize);
  EXPECT_EQ(19976 + 2852, kForceBlockSize);
  EXPECT_EQ(17023 + 1152, kParameterBlockSize);
  // Cells are stored row by row with x running fastest: a row is 48 * 6 = 288 bytes, so x 3, y 2
  // lies at 594. The marks of 8 bytes give rows of 384.
  EXPECT_EQ(reinterpret_cast<u8*>(GetHexCell(3, 2)) - reinterpret_cast<u8*>(GetHexTable()), 2 * 288 + 3 * 6);
  EXPECT_EQ(reinterpret_cast<u8*>(GetHexMark(3, 2)) - reinterpret_cast<u8*>(GetHexMarkTable()), 2 * 384 + 3 * 8);
  // The terrain table points at the empty terrain area until the parameter files load.
  EXPECT_EQ(reinterpret_cast<const u8*>(GetTerrainTable()), param + 16575);
  // The field is copied out of the record with memcpy, which needs no alignment of the byte
  // pointer. Right after allocation it must hold 1.
  u32 local = 0;
  memcpy(&local, GetPlayModeRecord() + 4, 4);
  EXPECT_EQ(local, 1u);
}

TEST_F(TablesTest, SmallAccessors) {
  // Each nation owns 40 consecutive parties, so the nation is party / 40 + 1: 39 gives 1, 40 gives
  // 2, 159 gives 4. The value 255 comes back unchanged instead of being divided.
  EXPECT_EQ(GetPartyNation(255), 255);
  EXPECT_EQ(GetPartyNation(39), 1);
  EXPECT_EQ(GetPartyNation(40), 2);
  EXPECT_EQ(GetPartyNation(159), 4);
  // The nation argument of GetSiteCountByKind is the zero-based table index, unlike that of
  // GetNation. An argument of -1 selects the totals in the game header, and kind 5 lies past the
  // last kind and yields -1.
  GetNationTable()[2].siteCounts[0] = 7;
  GetGameHeader()->siteTotals[4] = 3;
  EXPECT_EQ(GetSiteCountByKind(0, 2, 0), 7);
  EXPECT_EQ(GetSiteCountByKind(0, -1, 4), 3);
  EXPECT_EQ(GetSiteCountByKind(0, -1, 5), -1);
  // The 16 letters are written without a terminator. The buffer of 17 leaves room for the one that
  // the string comparison needs.
  memcpy(GetNationTable()[1].name, "ABCDEFGHIJKLMNOP", 16);
  char name[17];
  GetNationNameCopy(1, name);
  EXPECT_STREQ(name, "ABCDEFGHIJKLMNOP");
}

// This test does without the fixture, whose SetUp demands that the allocation succeeds.
TEST(Tables, FailedAllocationFreesEverythingAndSaysSo) {
  ClearRecordedMessageBoxes();
  SetGameDataAllocFailure(7);  // the play-mode record, the last one
  EXPECT_EQ(AllocGameData(), 0);
  // The setting is put back to 0 before the checks so that it cannot reach an allocation made by a
  // later test.
  SetGameDataAllocFailure(0);
  // Null pointers here show that the blocks allocated before the failing one were released too,
  // not only that the last one is absent.
  EXPECT_EQ(GetWorkBuffer(), nullptr);
  EXPECT_EQ(LockMapStateBlock(), nullptr);
  EXPECT_EQ(GetPlayModeRecord(), nullptr);
  FreeGameData();  // a second free does nothing
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "Memory Error");
  EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, "ERROR");
}

// The text is exactly 32 characters long and fills the field with no terminator, which still
// counts as a full fit and returns 1. CopyFieldText adds the terminator, so its target needs 33
// bytes.
TEST(Records, FullTextFieldsReadBackWhole) {
  char field[32];
  const char* text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
  EXPECT_EQ(SetFieldText(field, sizeof field, text), 1);
  char out[33];
  CopyFieldText(out, field, sizeof field);
  EXPECT_STREQ(out, text);
  // A text too long is cut on a character boundary, never inside a two-byte character.
  char small[5];
  // Six bytes do not fit in five: two whole characters use four, and the fifth byte becomes 0
  // instead of half of the third character. The result 0 reports the cut.
  EXPECT_EQ(SetFieldText(small, sizeof small, "あいう"), 0);
  EXPECT_EQ(memcmp(small, "あい", 4), 0);
  EXPECT_EQ(small[4], 0);
  char odd[2];
  // After the one-byte letter a single byte is left, too little for the next character, so it is
  // cleared.
  EXPECT_EQ(SetFieldText(odd, sizeof odd, "aあ"), 0);
  EXPECT_EQ(odd[0], 'a');
  EXPECT_EQ(odd[1], 0);
}

TEST(Records, ConstantTables) {
  const TerrainRecord* t = GetConstantTerrainTable();
  for (int type = 0; type < 5; type++) EXPECT_EQ(t[0].moveCost[type], 0);
  // Movement types 1 to 3 share the cost 255 on terrains 6 and 8, while type 4 crosses terrain 8
  // at cost 1, so the types must not be treated alike.
  for (int type = 1; type <= 3; type++) {
    EXPECT_EQ(t[6].moveCost[type], 255);
    EXPECT_EQ(t[8].moveCost[type], 255);
  }
  EXPECT_EQ(t[14].moveCost[4], 2);
  EXPECT_EQ(t[9].moveCost[4], 2);
  EXPECT_EQ(t[8].moveCost[4], 1);
  EXPECT_EQ(t[10].defence[1], 30);
  // The row order matters beyond this test: RulesWorld::MakeSite picks its row as the site kind
  // minus kSiteCapital.
  const SiteKindRecord* k = GetSiteKindTable();
  EXPECT_EQ(k[0].income, 500);
  EXPECT_EQ(k[1].sightRange, 6);
  EXPECT_EQ(k[2].productionMask, 1);
  EXPECT_EQ(k[4].capacity, 4);
}

}  // namespace
