// The portable parts of the dialogs that no command opens: the retirement table's rows, sorts and
// deletion (off the hex, out of a site and a carrier, cargo along, nothing paid back), the site
// count table and "陣営情報"'s lines, the class-up picture's path and line, the staging of the
// battle animation's test, where the event movies lie, and the name and folder rules of the
// program's own save dialog, and the log window's class name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/class_up.h"
#include "dialogs/file_save_dialog.h"
#include "dialogs/real_fight_test.h"
#include "dialogs/retirement.h"
#include "dialogs/site_info_dialogs.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/settings.h"
#include "graphics/event_movies.h"
#include "graphics/program_folder.h"
#include "support/debug_window.h"
#include "tests/core/test_support.h"

namespace {

// The fixture builds a small world by hand, with plain terrain, free sites and parties, four
// weapons and four nations whose funds all differ. Tests then add the units and sites they need,
// call the portable part of a dialog and compare the lists, texts or records it produces. The
// program folder is global state used by the picture and movie paths, so it is cleared after each
// test. The file name, folder and log window tests work on plain strings and do without this
// world.
class UnopenedDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    SetTerrainTable(GetConstantTerrainTable());
    // Index 0 is a valid party and a valid site, so an empty cell needs kNoIndex in both places.
    for (int i = 0; i < kHexCount; i++) GetHexTable()[i] = {kTerrainPlain, 0, kNoIndex, kNoIndex, 0, 0};
    for (int i = 0; i < kSiteCount; i++) {
      SiteRecord& s = GetSiteTable()[i];
      std::memset(&s, 0, sizeof s);
      s.kind = kSiteFree;
      s.x = s.y = kNoIndex;
      // For the same reason the list of stored units is filled with kNoIndex after the record has
      // been zeroed.
      std::memset(s.stored, kNoIndex, sizeof s.stored);
    }
    for (int i = 0; i < kPartyCount; i++) WipePartyRecord(i);
    const char* weapons[] = {"歩兵", "戦車", "輸送艦", "戦闘機"};
    // The classes do not rise with the weapon index, so a sort by type cannot pass by accident
    // when it really compares indices.
    const u8 classes[] = {18, 6, 17, 0};
    for (int w = 0; w < 4; w++) {
      WeaponRecord* r = GetWeaponTable() + w;
      SetFieldText(r->name, sizeof r->name, weapons[w]);
      r->weaponClass = classes[w];
    }
    const char* names[] = {"ＢＬＵＥ国", "ＲＥＤ国", "ＧＲＥＥＮ国", "ＹＥＬＬＯＷ国"};
    for (int n = 0; n < kNationCount; n++) {
      SetFieldText(GetNationTable()[n].name, 16, names[n]);
      GetNationTable()[n].funds = 5000 * (n + 1);
      GetNationTable()[n].marketRate = 110;
    }
    GetGameHeader()->turn = 9;
  }
  void TearDown() override {
    SetProgramFolder(nullptr);
    FreeGameData();
  }
  // Fills the record and, unless x is kNoIndex, the hex cell. Units in a site or aboard a carrier
  // are placed with kNoIndex, so that they do not take over the cell, and get their position
  // afterwards. Experience is ten times the strength, which makes the order by level follow the
  // order by strength.
  PartyRecord* Place(int index, const char* name, int weapon, int strength, int morale, int fuel, int x, int y) {
    PartyRecord* p = GetParty(index);
    SetFieldText(p->name, sizeof p->name, name);
    p->weapon = (u8)weapon;
    p->strength = (u8)strength;
    p->morale = (u8)morale;
    p->fuel = (s16)fuel;
    p->experience = (u8)(strength * 10);
    p->x = (u8)x;
    p->y = (u8)y;
    if (x != kNoIndex) GetHexCell(x, y)->party = (u8)index;
    return p;
  }
  // Enters the site in its record and its cell, but leaves the nations' siteCounts alone; a test
  // that reads those sets them itself.
  void Site(int index, int kind, int owner, int x, int y) {
    SiteRecord& s = GetSiteTable()[index];
    s.kind = (u8)kind;
    s.owner = (u8)owner;
    s.x = (u8)x;
    s.y = (u8)y;
    GetHexCell(x, y)->site = (u8)index;
  }
};

// Copies only the first `count` entries; what lies behind them in the list has no meaning.
std::vector<int> Parties(const RetirementList& list) { return std::vector<int>(list.parties, list.parties + list.count); }

// ---- the retirement table ----

TEST_F(UnopenedDialogsTest, RetirementListsTheNationsUnitsAndSortsByEachColumn) {
  Place(0, "ｃ部隊", 1, 5, 20, 40, 1, 1);
  Place(3, "ａ部隊", 0, 9, 10, 90, 2, 1);
  Place(7, "ｂ部隊", 3, 7, 30, 10, 3, 1);
  Place(41, "赤部隊", 1, 10, 30, 10, 9, 9);  // RED's
  RetirementList list;
  ASSERT_EQ(BuildRetirementList(1, &list), 3);
  EXPECT_EQ(Parties(list), std::vector<int>({0, 3, 7}));
  const struct {
    int column;
    std::vector<int> order;
  } cases[] = {
      {kRetireColumnType, {7, 0, 3}},      // classes 0, 6, 18
      {kRetireColumnName, {3, 7, 0}},      // ａ, ｂ, ｃ
      {kRetireColumnWeapon, {0, 7, 3}},    // 戦車, 戦闘機, 歩兵 by their bytes
      {kRetireColumnStrength, {3, 7, 0}},  // 9, 7, 5
      {kRetireColumnLevel, {3, 7, 0}},
      {kRetireColumnMorale, {7, 0, 3}},    // 30, 20, 10
      {kRetireColumnFuel, {3, 0, 7}},      // 90, 40, 10
      {kRetireColumnNumber, {0, 3, 7}},
  };
  // The list is sorted in place, so each case starts from the order the previous one left. That is
  // harmless because no two units share a key in any column. Type, name, weapon and number ascend;
  // strength, level, morale and fuel descend. The number column comes last and restores the slot
  // order needed by the check after the loop.
  for (const auto& c : cases) {
    SortRetirementList(&list, c.column);
    EXPECT_EQ(Parties(list), c.order) << GetRetirementColumnTitle(c.column);
  }
  SortRetirementList(&list, 8);  // no such column: unchanged
  EXPECT_EQ(Parties(list), std::vector<int>({0, 3, 7}));
  // Nations are numbered from 1 to 4, so both neighbours of that range give an empty list.
  EXPECT_EQ(BuildRetirementList(0, &list), 0);
  EXPECT_EQ(BuildRetirementList(5, &list), 0);
  EXPECT_STREQ(GetRetirementColumnTitle(7), "Full");
  EXPECT_STREQ(GetRetirementColumnTitle(2), "部隊名");
}

TEST_F(UnopenedDialogsTest, RetirementRowTexts) {
  Place(3, "ａ部隊", 1, 9, 10, 90, 2, 1);
  RetirementRow row;
  FormatRetirementRow(3, &row);
  // Numbers are shown one higher than the slot and padded on the left: two characters for number,
  // strength and morale, three for fuel.
  EXPECT_STREQ(row.text[kRetireColumnNumber], " 4");
  EXPECT_STREQ(row.text[kRetireColumnName], "ａ部隊");
  EXPECT_STREQ(row.text[kRetireColumnWeapon], "戦車");
  EXPECT_STREQ(row.text[kRetireColumnStrength], " 9");
  EXPECT_STREQ(row.text[kRetireColumnMorale], "10");
  EXPECT_STREQ(row.text[kRetireColumnFuel], " 90");
  EXPECT_NE(row.text[kRetireColumnLevel][0], 0) << "a rank letter";
  EXPECT_EQ(row.weaponClass, 6);
  FormatRetirementRow(4, &row);  // a free row
  // A free slot gives 255 as its class and empty texts, so a row can be formatted without asking
  // first whether a unit is there.
  EXPECT_EQ(row.weaponClass, 255);
  EXPECT_STREQ(row.text[kRetireColumnName], "");
}

// Retiring takes the units off the map, out of their site and carrier and deletes their cargo;
// the funds stay as they are.
TEST_F(UnopenedDialogsTest, RetiringDeletesTheChosenUnitsWithoutRefund) {
  Site(0, kSiteArmyBase, 1, 5, 5);
  Place(0, "一", 1, 5, 20, 40, 1, 1);
  PartyRecord* stored = Place(1, "二", 1, 5, 20, 40, kNoIndex, 0);
  // A stored unit has the position of its site without being named in the hex cell. Only its flag
  // and the site's list tell where it is.
  stored->x = 5;
  stored->y = 5;
  stored->flags = kPartyStored;
  GetSiteTable()[0].stored[0] = 1;
  // Unit 4 stands behind unit 1 in the list, so retiring unit 1 must move it forward and not leave
  // a gap at the front.
  GetSiteTable()[0].stored[1] = 4;
  PartyRecord* ship = Place(2, "艦", 2, 10, 20, 40, 8, 8);
  PartyRecord* cargo = Place(3, "載", 0, 5, 20, 40, kNoIndex, 0);
  cargo->x = 8;
  cargo->y = 8;
  cargo->flags = kPartyAboard;
  cargo->carrier = 2;
  // A second passenger lets the test tell one retired passenger from an emptied ship: the count
  // falls from 2 to 1 and the ship stays marked as carrying.
  PartyRecord* cargo2 = Place(5, "積", 0, 5, 20, 40, kNoIndex, 0);
  cargo2->x = 8;
  cargo2->y = 8;
  cargo2->flags = kPartyAboard;
  cargo2->carrier = 2;
  ship->cargo[0] = 3;
  ship->cargo[1] = 5;
  ship->cargoCount = 2;
  ship->flags = kPartyCarrying;
  Place(4, "四", 1, 5, 20, 40, kNoIndex, 0)->flags = kPartyStored;
  const s32 funds = GetNation(1)->funds;

  const u8 first[] = {0, 1, 5, 9};  // 9 holds no unit: skipped
  // The result counts the chosen units that were really deleted: four indices are given, slot 9 is
  // empty, so 3 is returned.
  EXPECT_EQ(RetireParties(first, 4), 3);
  EXPECT_EQ(GetParty(0)->weapon, kNoIndex);
  EXPECT_EQ(GetHexCell(1, 1)->party, kNoIndex);
  EXPECT_EQ(GetParty(1)->weapon, kNoIndex);
  EXPECT_EQ(GetSiteTable()[0].stored[0], 4) << "the site's list closes up";
  EXPECT_EQ(GetSiteTable()[0].stored[1], kNoIndex);
  EXPECT_EQ(GetParty(5)->weapon, kNoIndex);
  EXPECT_EQ(ship->cargoCount, 1) << "the carrier lets the retired unit go";
  EXPECT_EQ(ship->cargo[1], kNoIndex);
  EXPECT_TRUE(ship->flags & kPartyCarrying);

  const u8 second[] = {2};
  // The passenger deleted together with the ship is not counted; the result is 1 although two
  // units are gone.
  EXPECT_EQ(RetireParties(second, 1), 1);
  EXPECT_EQ(GetParty(2)->weapon, kNoIndex);
  EXPECT_EQ(GetParty(3)->weapon, kNoIndex) << "its cargo goes with it";
  EXPECT_EQ(GetHexCell(8, 8)->party, kNoIndex);
  // Unit 4 was never chosen, so it must outlive both calls, including the shift in the site's
  // list.
  EXPECT_EQ(GetParty(4)->weapon, 1);
  EXPECT_EQ((long)GetNation(1)->funds, (long)funds);
  EXPECT_EQ((int)GetTurnStatsTable()[0].partiesLost, 0) << "retiring is no loss in battle";
}

// ---- the site table and 陣営情報 ----

TEST_F(UnopenedDialogsTest, SiteTableCountsByOwnerAndKindWithTotals) {
  Site(0, kSiteCapital, 1, 1, 1);
  Site(1, kSiteCity, 1, 2, 1);
  Site(2, kSiteCity, 2, 3, 1);
  Site(3, kSiteNavalBase, 4, 4, 1);
  Site(4, kSiteCity, kNeutralOwner, 5, 1);
  Site(5, kSiteAirBase, 0, 6, 1);
  Site(6, 3, 1, 7, 1);  // not a site kind: not counted
  MapSiteCounts counts;
  CountMapSitesByKind(&counts);
  // Rows are the owner less one and columns are the kinds, so nation 4's naval base is in row 3,
  // column 4. The neutral city and the air base with owner 0 share the unowned row. Three cities
  // have three different owners and add up to 3, and the grand total is 6 of the 7 sites because
  // kind 3 is left out.
  EXPECT_EQ(counts.count[0][0], 1);
  EXPECT_EQ(counts.count[0][1], 1);
  EXPECT_EQ(counts.count[0][kMapSiteCountTotalColumn], 2);
  EXPECT_EQ(counts.count[1][1], 1);
  EXPECT_EQ(counts.count[3][4], 1);
  EXPECT_EQ(counts.count[kMapSiteCountUnownedRow][1], 1);
  EXPECT_EQ(counts.count[kMapSiteCountUnownedRow][2], 1);
  EXPECT_EQ(counts.count[kMapSiteCountTotalRow][1], 3);
  EXPECT_EQ(counts.count[kMapSiteCountTotalRow][kMapSiteCountTotalColumn], 6);
  // A name field has 16 bytes and may fill them completely, so the text needs one more for the
  // terminator.
  char text[17];
  EXPECT_STREQ(GetMapSiteCountRowTitle(1, text), "ＲＥＤ国");
  EXPECT_STREQ(GetMapSiteCountRowTitle(kMapSiteCountUnownedRow, text), "所属なし");
  EXPECT_STREQ(GetMapSiteCountRowTitle(kMapSiteCountTotalRow, text), "合計");
  EXPECT_STREQ(GetMapSiteCountRowTitle(9, text), "");
  // The expected title is read from the terrain table and not written out, because a site column
  // carries the name of its terrain.
  char capital[17];
  CopyFieldText(capital, GetTerrainTable()[kSiteCapital].name, 16);
  EXPECT_STREQ(GetMapSiteCountColumnTitle(0, text), capital);
  EXPECT_STREQ(GetMapSiteCountColumnTitle(kMapSiteCountTotalColumn, text), "合計");
}

TEST_F(UnopenedDialogsTest, StateInfoLinesOfANation) {
  GetNation(2)->siteCounts[1] = 3;
  GetNation(2)->siteCounts[4] = 1;
  StateInfoLines lines;
  BuildStateInfoLines(2, &lines);
  // The lines are searched and not compared as a whole, so the labels around the values may change
  // without breaking the test.
  EXPECT_NE(std::string(lines.name).find("ＲＥＤ国"), std::string::npos);
  EXPECT_NE(std::string(lines.turn).find("  9"), std::string::npos);
  EXPECT_NE(std::string(lines.funds).find("10000"), std::string::npos);
  EXPECT_NE(std::string(lines.market).find("110%"), std::string::npos);
  char city[17];
  CopyFieldText(city, GetTerrainTable()[kSiteCity].name, 16);
  // The checked lines sit one below the index of their count: siteCounts[1] appears in counts[0]
  // and siteCounts[4] in counts[3]. Each count is padded to two characters at the end of its line.
  EXPECT_EQ(std::string(lines.counts[0]).find(city), 0u);
  EXPECT_EQ(std::string(lines.counts[0]).substr(std::string(lines.counts[0]).size() - 2), " 3");
  EXPECT_EQ(std::string(lines.counts[3]).substr(std::string(lines.counts[3]).size() - 2), " 1");
  // An unknown nation must still give usable lines, with 0 for the funds.
  BuildStateInfoLines(7, &lines);  // no such nation
  EXPECT_NE(std::string(lines.funds).find(" 0"), std::string::npos);
}

// ---- the class-up notice ----

TEST_F(UnopenedDialogsTest, ClassUpPictureLiesInTheBmpFolderAndNamesTheUnit) {
  SetProgramFolder("C:\\game\\");
  char path[64];
  ASSERT_NE(GetClassUpPicturePath(path, sizeof path), nullptr);
  EXPECT_STREQ(path, "C:\\game\\bmp\\classup.bmp");
  // The full path has 23 characters and needs a terminator. If it does not fit, the result is null
  // and the buffer holds an empty string, never a shortened path.
  char tiny[8];
  EXPECT_EQ(GetClassUpPicturePath(tiny, sizeof tiny), nullptr);
  EXPECT_STREQ(tiny, "");
  Place(12, "昇進部隊", 1, 10, 20, 40, 1, 1);
  char line[kClassUpLineBytes];
  // Only the unit's name and the full-width space after it are fixed; the rest of the line is left
  // open. A free slot and an index outside the table both give an empty line.
  EXPECT_EQ(std::string(FormatClassUpLine(12, line)).find("昇進部隊　"), 0u);
  EXPECT_STREQ(FormatClassUpLine(13, line), "");
  EXPECT_STREQ(FormatClassUpLine(200, line), "");
}

// ---- the battle animation's test ----

TEST_F(UnopenedDialogsTest, FightTestStagesTheTypedBattleAndPutsTheSlotsBack) {
  Place(kRealFightTestAttackerSlot, "青", 1, 4, 20, 40, 3, 4);
  // These are copies and not pointers, because staging writes over both slots and the copies are
  // what the restored records are compared with at the end.
  const PartyRecord attacker = *GetParty(kRealFightTestAttackerSlot);
  const PartyRecord defender = *GetParty(kRealFightTestDefenderSlot);  // a free row
  GetHexCell(3, 4)->terrain = kTerrainForest;
  // Each pair holds the attacker's value and then the defender's: weapons 3 and 2, planes 8 and 6,
  // losses 2 and 5.
  const RealFightTestValues typed = {{3, 2}, {8, 6}, {2, 5}};
  RealFightTestSaved saved;
  BattleRecord record;
  StageRealFightTest(typed, &saved, &record);
  EXPECT_EQ(GetParty(0)->weapon, 3);
  EXPECT_EQ(GetParty(0)->strength, 8);
  EXPECT_EQ(GetParty(40)->weapon, 2);
  EXPECT_EQ(GetParty(40)->strength, 6);
  EXPECT_EQ(record.attacker, 0);
  EXPECT_EQ(record.defender, 40);
  EXPECT_EQ((int)record.attack.hits, 5) << "the attacker's hits are the defender's losses";
  EXPECT_EQ((int)record.defence.hits, 2);
  // The packed position has x in the low byte and y above it: 3 + 4 * 256 = 1027.
  EXPECT_EQ((int)record.attack.position, 3 | 4 << 8) << "the attacker stays on its hex";
  EXPECT_EQ((int)record.defence.position, 1) << "a free slot stands at (1, 0)";
  EXPECT_EQ((int)record.attackerTerrain, (int)kTerrainForest);
  EXPECT_EQ((int)record.distance, 1);
  EXPECT_EQ((int)record.attackerFires, 1);
  RestoreRealFightTest(saved);
  // The comparison covers every byte, so a field that staging changed and the restore forgot would
  // show up, even in the slot that was free.
  EXPECT_EQ(std::memcmp(GetParty(0), &attacker, sizeof attacker), 0);
  EXPECT_EQ(std::memcmp(GetParty(40), &defender, sizeof defender), 0);

  const RealFightTestValues wild = {{-1, 300}, {0, 12}, {5, -2}};
  // A weapon outside the table becomes 0, also when it is too large, and planes are held between 1
  // and 10. Losses are limited by the corrected number of planes: 5 losses with 0 typed planes
  // become 1, because the planes were raised to 1 first.
  const RealFightTestValues v = ClampRealFightTestValues(wild);
  EXPECT_EQ(v.weapon[0], 0);
  EXPECT_EQ(v.weapon[1], 0);
  EXPECT_EQ(v.planes[0], 1);
  EXPECT_EQ(v.planes[1], 10);
  EXPECT_EQ(v.losses[0], 1) << "no more losses than planes";
  EXPECT_EQ(v.losses[1], 0);
}

// ---- the event movies ----

TEST_F(UnopenedDialogsTest, EventMovie21LiesInTheBaseFolderTheOthersInTheFireFolder) {
  char path[300];
  TempFolder folder;
  // Two different folders are set, so the resulting path shows which setting was used: CDROMDrive
  // for movie 21, FirePath for movie 5.
  folder.Write("ovwin.ini", "[DI dar Udizuza]\r\nCDROMDrive=D:\\data\\\r\nFirePath=D:\\data\\fire\\\r\n");
  // The folder must end in a separator and must be set before the settings are read, because that
  // is where the ini file is looked for.
  SetProgramFolder((folder.Root() + "/").c_str());
  ASSERT_EQ(ReadSettings(), 1);
  ASSERT_NE(GetEventMoviePath(21, path, sizeof path), nullptr);
  EXPECT_STREQ(path, "D:\\data\\rmove21.avi");
  ASSERT_NE(GetEventMoviePath(5, path, sizeof path), nullptr);
  // The movie number is written with two digits, so 5 becomes 05; 100 would need three and is
  // refused.
  EXPECT_STREQ(path, "D:\\data\\fire\\rmove05.avi");
  EXPECT_EQ(GetEventMoviePath(100, path, sizeof path), nullptr);
  EXPECT_STREQ(path, "");
  char tiny[10];
  EXPECT_EQ(GetEventMoviePath(21, tiny, sizeof tiny), nullptr);
  EXPECT_STREQ(tiny, "");
}

// ---- the program's own save dialog ----

TEST(FileSaveDialogNames, SpacesAreTrimmedAndQuestionMarksRefused) {
  // The names are read as double-byte text, so they must be walked from the start, character by
  // character. A full-width space is the bytes 0x81 0x40. In "\x89\x81@" the 0x81 belongs to the
  // character before it and 0x40 is a plain "@", so looking at the last two bytes alone would cut
  // off part of the name.
  struct Case {
    const char* typed;
    int result;
    const char* name;
  } cases[] = {
      {"save1", kSaveNameOk, "save1"},
      {"  save1  ", kSaveNameOk, "save1"},
      {"　save1　", kSaveNameOk, "save1"},
      {" 　 save 1　 ", kSaveNameOk, "save 1"},
      {"新規　ゲーム", kSaveNameOk, "新規　ゲーム"},
      {"\x89\x81@", kSaveNameOk, "\x89\x81@"},  // a trail byte 0x81 and "@" are no full-width space
      {"\x89\x81H.ozg", kSaveNameOk, "\x89\x81H.ozg"},  // nor "？"
      {"", kSaveNameEmpty, ""},
      {"   ", kSaveNameEmpty, ""},
      {"　　 ", kSaveNameEmpty, ""},
      {"?", kSaveNameWildcard, ""},
      {"a?b.ozg", kSaveNameWildcard, ""},
      {"ゲーム？", kSaveNameWildcard, ""},
      {"　？　", kSaveNameWildcard, ""},
  };
  for (const Case& c : cases) {
    // The old content makes sure that a refused name is really overwritten with an empty string.
    char out[kSaveDialogPathSize] = "junk";
    EXPECT_EQ(CheckSaveFileName(c.typed, out, sizeof out), c.result) << c.typed;
    EXPECT_STREQ(out, c.name) << c.typed;
  }
  // Four bytes hold three characters and the terminator, so "abcd" is too long even after its
  // spaces are trimmed.
  char small[4] = "x";
  EXPECT_EQ(CheckSaveFileName(" abcd ", small, sizeof small), kSaveNameTooLong);
  EXPECT_STREQ(small, "");
  EXPECT_EQ(CheckSaveFileName(nullptr, small, sizeof small), kSaveNameEmpty);
}

TEST(FileSaveDialogNames, FoldersJoinAndStepOnCharacters) {
  struct Join {
    const char* folder;
    const char* name;
    const char* path;
  } joins[] = {
      {"C:\\games", "a.ozg", "C:\\games\\a.ozg"},
      {"C:\\games\\", "a.ozg", "C:\\games\\a.ozg"},
      {"C:\\表", "a.ozg", "C:\\表\\a.ozg"},  // 表's trail byte is a backslash
      {"", "a.ozg", "a.ozg"},
  };
  // A separator is added only where one is missing, and none at all after an empty folder.
  // Comparing the folder's last byte with a backslash is not enough, since the second byte of 表
  // has the same value and the separator would be left out.
  for (const Join& j : joins) {
    char out[kSaveDialogPathSize];
    EXPECT_EQ(JoinSaveFilePath(j.folder, j.name, out, sizeof out), 1) << j.path;
    EXPECT_STREQ(out, j.path);
  }
  char out[kSaveDialogPathSize];
  // The lengths are chosen to miss by one: the folder, one separator and the five characters of
  // "a.ozg" fill the buffer exactly and leave no room for the terminator.
  const std::string longFolder(kSaveDialogPathSize - 6, 'f');
  EXPECT_EQ(JoinSaveFilePath(longFolder.c_str(), "a.ozg", out, sizeof out), 0);
  EXPECT_STREQ(out, "");

  // Entries come in the form a folder list shows them: "[..]" goes up, "[name]" goes down and
  // "[-d-]" changes the drive. Text without brackets or with nothing inside them is refused, and
  // so is going up from a drive's root. Each accepted result ends in a backslash, whether or not
  // the starting folder did.
  struct Step {
    const char* folder;
    const char* entry;
    const char* next;  // null: refused
  } steps[] = {
      {"C:\\games\\", "[..]", "C:\\"},
      {"C:\\games\\saves\\", "[..]", "C:\\games\\"},
      {"C:\\", "[..]", nullptr},
      {"C:\\games\\", "[saves]", "C:\\games\\saves\\"},
      {"C:\\games", "[保存]", "C:\\games\\保存\\"},
      {"C:\\games\\", "[-d-]", "D:\\"},
      {"C:\\a\\表\\", "[..]", "C:\\a\\"},
      {"C:\\a\\表", "[..]", "C:\\a\\"},
      {"C:\\games\\", "saves", nullptr},
      {"C:\\games\\", "[]", nullptr},
      {"C:\\games\\", "[-1-]", "C:\\games\\-1-\\"},  // a folder named "-1-"
  };
  for (const Step& s : steps) {
    // Unlike joining a path, a refused step must leave the buffer as it was, so the caller keeps
    // its current folder; the preset text shows that.
    char next[kSaveDialogPathSize] = "unchanged";
    EXPECT_EQ(EnterSaveFolder(s.folder, s.entry, next, sizeof next), s.next ? 1 : 0) << s.folder << " " << s.entry;
    EXPECT_STREQ(next, s.next ? s.next : "unchanged") << s.folder << " " << s.entry;
  }
  char tiny[8] = "tiny";
  EXPECT_EQ(EnterSaveFolder("C:\\games\\", "[saves]", tiny, sizeof tiny), 0);
}

TEST(FileSaveDialogNames, TheBufferHoldsTheLastPathOrNothing) {
  SetFileSaveDialogPath(nullptr);
  EXPECT_STREQ(GetFileSaveDialogPath(), "");
  SetFileSaveDialogPath("C:\\games\\a.ozg");
  EXPECT_STREQ(GetFileSaveDialogPath(), "C:\\games\\a.ozg");
  // The text is exactly as long as the buffer and leaves no room for the terminator. It is dropped
  // completely, and the earlier path goes too, so a shortened path is never handed out.
  SetFileSaveDialogPath(std::string(kSaveDialogPathSize, 'x').c_str());
  EXPECT_STREQ(GetFileSaveDialogPath(), "");
}

// ---- the log window ----

TEST(DebugWindowName, DebugwinFollowedByDayHourMinuteAndSecond) {
  // The numbers are joined without padding: day 5, 13:07:09 becomes 51379, and midnight on day 31
  // becomes 31000.
  struct Case {
    int day, hour, minute, second;
    const char* name;
  } cases[] = {{5, 13, 7, 9, "DEBUGWIN51379"}, {31, 0, 0, 0, "DEBUGWIN31000"}, {1, 23, 59, 59, "DEBUGWIN1235959"}};
  for (const Case& c : cases) {
    char name[kDebugWindowClassNameSize];
    EXPECT_EQ(FormatDebugWindowClassName(c.day, c.hour, c.minute, c.second, name, sizeof name), (int)strlen(c.name));
    EXPECT_STREQ(name, c.name);
  }
  char small[10];
  // A buffer of 10 holds nine characters and the terminator, so the name is cut after the first
  // digit of the day. The result is the length really written, not the length the full name would
  // have had.
  EXPECT_EQ(FormatDebugWindowClassName(31, 23, 59, 59, small, sizeof small), 9);
  EXPECT_STREQ(small, "DEBUGWIN3");
  EXPECT_EQ(FormatDebugWindowClassName(1, 1, 1, 1, nullptr, 8), 0);
}

}  // namespace
