// Record layouts, table offsets and the small accessors of the data store.
#include <gtest/gtest.h>

#include <cstring>

#include "game/game_records.h"
#include "game/game_tables.h"
#include "graphics/message_boxes.h"

namespace {

struct SizeCase {
  const char* name;
  size_t actual;
  size_t expected;
};

TEST(Records, SizesMatchTheFileLayouts) {
  const SizeCase cases[] = {
      {"GameHeader", sizeof(GameHeader), 86},     {"SiteRecord", sizeof(SiteRecord), 64},
      {"NationRecord", sizeof(NationRecord), 120}, {"HexCell", sizeof(HexCell), 6},
      {"PartyRecord", sizeof(PartyRecord), 39},   {"WeaponRecord", sizeof(WeaponRecord), 65},
      {"TerrainRecord", sizeof(TerrainRecord), 28}, {"SiteKindRecord", sizeof(SiteKindRecord), 6},
      {"TurnStats", sizeof(TurnStats), 34},       {"PlaceLabel", sizeof(PlaceLabel), 40},
      {"LabelRecord", sizeof(LabelRecord), 83},   {"ThinkCommand", sizeof(ThinkCommand), 6},
      {"FileHeader", sizeof(FileHeader), 16},     {"ProductionType", sizeof(ProductionType), 76},
  };
  for (const SizeCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

class TablesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(AllocGameData(), 1); }
  void TearDown() override { FreeGameData(); }
};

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
  for (const Case& c : cases) EXPECT_EQ(static_cast<const u8*>(c.table) - c.base, c.offset);
  // The last table of each block ends at the block's end.
  EXPECT_EQ(71550 + 60 * 83, kMapStateBlockSize);
  EXPECT_EQ(19976 + 2852, kForceBlockSize);
  EXPECT_EQ(17023 + 1152, kParameterBlockSize);
  EXPECT_EQ(reinterpret_cast<u8*>(GetHexCell(3, 2)) - reinterpret_cast<u8*>(GetHexTable()), 2 * 288 + 3 * 6);
  EXPECT_EQ(reinterpret_cast<u8*>(GetHexMark(3, 2)) - reinterpret_cast<u8*>(GetHexMarkTable()), 2 * 384 + 3 * 8);
  // The terrain table points at the empty terrain area until the parameter files load.
  EXPECT_EQ(reinterpret_cast<const u8*>(GetTerrainTable()), param + 16575);
  u32 local = 0;
  memcpy(&local, GetPlayModeRecord() + 4, 4);
  EXPECT_EQ(local, 1u);
}

TEST_F(TablesTest, SmallAccessors) {
  EXPECT_EQ(GetPartyNation(255), 255);
  EXPECT_EQ(GetPartyNation(39), 1);
  EXPECT_EQ(GetPartyNation(40), 2);
  EXPECT_EQ(GetPartyNation(159), 4);
  GetNationTable()[2].siteCounts[0] = 7;
  GetGameHeader()->siteTotals[4] = 3;
  EXPECT_EQ(GetSiteCountByKind(0, 2, 0), 7);
  EXPECT_EQ(GetSiteCountByKind(0, -1, 4), 3);
  EXPECT_EQ(GetSiteCountByKind(0, -1, 5), -1);
  memcpy(GetNationTable()[1].name, "ABCDEFGHIJKLMNOP", 16);
  char name[17];
  GetNationNameCopy(1, name);
  EXPECT_STREQ(name, "ABCDEFGHIJKLMNOP");
}

TEST(Tables, FailedAllocationFreesEverythingAndSaysSo) {
  ClearRecordedMessageBoxes();
  SetGameDataAllocFailure(7);  // the play-mode record, the last one
  EXPECT_EQ(AllocGameData(), 0);
  SetGameDataAllocFailure(0);
  EXPECT_EQ(GetWorkBuffer(), nullptr);
  EXPECT_EQ(LockMapStateBlock(), nullptr);
  EXPECT_EQ(GetPlayModeRecord(), nullptr);
  FreeGameData();  // a second free does nothing
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "Memory Error");
  EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, "ERROR");
}

TEST(Records, FullTextFieldsReadBackWhole) {
  char field[32];
  const char* text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
  EXPECT_EQ(SetFieldText(field, sizeof field, text), 1);
  char out[33];
  CopyFieldText(out, field, sizeof field);
  EXPECT_STREQ(out, text);
  // A text too long is cut on a character boundary, never inside a two-byte character.
  char small[5];
  EXPECT_EQ(SetFieldText(small, sizeof small, "あいう"), 0);
  EXPECT_EQ(memcmp(small, "あい", 4), 0);
  EXPECT_EQ(small[4], 0);
  char odd[2];
  EXPECT_EQ(SetFieldText(odd, sizeof odd, "aあ"), 0);
  EXPECT_EQ(odd[0], 'a');
  EXPECT_EQ(odd[1], 0);
}

TEST(Records, ConstantTables) {
  const TerrainRecord* t = GetConstantTerrainTable();
  for (int type = 0; type < 5; type++) EXPECT_EQ(t[0].moveCost[type], 0);
  for (int type = 1; type <= 3; type++) {
    EXPECT_EQ(t[6].moveCost[type], 255);
    EXPECT_EQ(t[8].moveCost[type], 255);
  }
  EXPECT_EQ(t[14].moveCost[4], 2);
  EXPECT_EQ(t[9].moveCost[4], 2);
  EXPECT_EQ(t[8].moveCost[4], 1);
  EXPECT_EQ(t[10].defence[1], 30);
  const SiteKindRecord* k = GetSiteKindTable();
  EXPECT_EQ(k[0].income, 500);
  EXPECT_EQ(k[1].sightRange, 6);
  EXPECT_EQ(k[2].productionMask, 1);
  EXPECT_EQ(k[4].capacity, 4);
}

}  // namespace
