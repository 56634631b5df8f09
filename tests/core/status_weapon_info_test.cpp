// status_weapon_info_test.cpp -- the status table's scales, statistics, lines and military
// groups, and the weapon encyclopaedia's sentences, listing, row texts, sort and ratings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "display/label_table.h"
#include "display/status_table.h"
#include "display/terrain_list.h"
#include "display/weapon_info.h"
#include "game/game_tables.h"

namespace {

// The fixture gives each test newly allocated game tables that hold no usable weapon and no unit,
// so a result depends only on what the test places. Tests write records straight into the tables
// and then call the display functions, which read them back.
class StatusAndWeapons : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    // The zeroing has to come before the loop below, or it would wipe the kNoIndex marks. Class 0
    // is a real class, so a record left at zero would pass for a weapon of that class.
    std::memset(GetWeaponTable(), 0, sizeof(WeaponRecord) * kWeaponCount);
    for (int i = 0; i < kWeaponCount; i++) GetWeaponTable()[i].weaponClass = kNoIndex;
    // Weapon 0 is a real record too, so a party left at zero would count as a unit that carries
    // it.
    for (int i = 0; i < kPartyCount; i++) GetParty(i)->weapon = kNoIndex;
  }
  void TearDown() override { FreeGameData(); }
  // Fills in what a weapon needs to be listed: a class, a price, the producible flag and a serial.
  // The other fields stay zero from SetUp, and the returned pointer lets a test set one more field
  // or break one condition.
  WeaponRecord* Weapon(int index, const char* name, int weaponClass, int price) {
    WeaponRecord* w = &GetWeaponTable()[index];
    SetFieldText(w->name, 16, name);
    w->weaponClass = (u8)weaponClass;
    w->price = (u16)price;
    w->kindFlags = kKindProducible;
    w->serial = (u8)index;
    return w;
  }
  // The table is one row of kTurnStatsTurns entries per nation. Nations count from 1, so Stats(2,
  // 3) is entry kTurnStatsTurns + 3.
  TurnStats* Stats(int nation, int turn) { return GetTurnStatsTable() + (nation - 1) * kTurnStatsTurns + turn; }
};

TEST_F(StatusAndWeapons, SiteAxisDoublesUpTo200) {
  // The counts sit on both sides of each step: 50 still fits the first axis, 51 needs 100, and 101
  // needs 200. A count of 250 is past the last axis and stays at 200.
  struct Case {
    int count, max, label, tick;
  } cases[] = {{0, 50, 10, 5}, {50, 50, 10, 5}, {51, 100, 25, 5}, {100, 100, 25, 5}, {101, 200, 50, 10}, {250, 200, 50, 10}};
  for (const Case& c : cases) {
    GetNation(3)->siteCounts[2] = (u8)c.count;
    StatusScales scales;
    ResetStatusScales(&scales);
    GrowSiteAxis(&scales);
    EXPECT_EQ(scales.siteMax, c.max) << c.count;
    EXPECT_EQ(scales.siteLabel, c.label) << c.count;
    EXPECT_EQ(scales.siteTick, c.tick) << c.count;
  }
}

TEST_F(StatusAndWeapons, GraphScaleTopsAndTurnAxis) {
  // One set of scales is carried through all the calls, so their order matters: the 7000 case
  // expects the top left by the income page.
  StatusScales scales;
  ResetStatusScales(&scales);
  // In hundreds 45000 is 450, which does not fit under 400, so the next top, 600, is taken.
  Stats(2, 3)->income = 45000;
  ChooseStatusGraphScale(&scales, kStatusPageIncome, 5);
  EXPECT_EQ(scales.valueTop, 600) << "income in hundreds";
  EXPECT_EQ(scales.turnMax, 50);
  Stats(1, 4)->enemyStrengthDestroyed = 7000;
  ChooseStatusGraphScale(&scales, kStatusPageDestroyed, 5);
  EXPECT_EQ(scales.valueTop, 600) << "no top holds 7000: it stays";
  // This overwrites the 7000 in the same entry. A value of 150 is too big for a top of 100 and
  // gets 200.
  Stats(1, 4)->enemyStrengthDestroyed = 150;
  ChooseStatusGraphScale(&scales, kStatusPageDestroyed, 5);
  EXPECT_EQ(scales.valueTop, 200);
  Stats(1, 5)->strengthLost = 999;
  ChooseStatusGraphScale(&scales, kStatusPageLosses, 5);
  EXPECT_EQ(scales.valueTop, 100) << "turn 5 itself is not counted yet";
  // Turn 51 does not fit the 50-turn axis, so the axis doubles to 100.
  ChooseStatusGraphScale(&scales, kStatusPageLosses, 51);
  EXPECT_EQ(scales.turnMax, 100);
  EXPECT_EQ(scales.turnLabel, 25);
  ChooseStatusGraphScale(&scales, kStatusPageLosses, 101);
  EXPECT_EQ(scales.turnMax, 100) << "the turn axis stops at 100";
}

TEST_F(StatusAndWeapons, ValueScalingAndLineEnds) {
  // The expected heights fit value * 200 / top, held between 0 and 198. So 300 of 400 gives 150,
  // while 599 of 600 would give 199 and is cut to 198.
  struct Case {
    int value, top, scaled;
  } cases[] = {{50, 100, 100},  {150, 200, 150},  {300, 400, 150},   {599, 600, 198},  {600, 600, 198},
               {750, 1500, 100}, {1499, 1500, 198}, {1500, 1500, 198}, {7000, 6000, 198}, {-5, 100, 0}};
  for (const Case& c : cases) EXPECT_EQ(ScaleStatusValue(c.value, c.top), c.scaled) << c.value << "/" << c.top;
  // Every value up to the top lands inside the plot (y = 201 - scaled between 3 and 201).
  for (int top : {100, 200, 400, 600, 800, 1000, 1500, 2000, 3000, 5000, 6000})
    for (int value = 0; value <= top; value += top / 50) {
      // Every top divides by 50, so the steps reach the top itself and both ends are tried: 0
      // gives y 201, and the top gives 201 - 198 = 3.
      int y = 201 - ScaleStatusValue(value, top);
      ASSERT_GE(y, 3) << value << "/" << top;
      ASSERT_LE(y, 201) << value << "/" << top;
    }
  EXPECT_EQ(GetStatusLastTurn(1, 1), 0) << "before turn 1 ends nothing is drawn";
  EXPECT_EQ(GetStatusLastTurn(1, 10), 9);
  // The fall on turn 6 comes before the current turn 10, so the line ends at 6 - 1 = 5 and not at
  // 9.
  GetNation(1)->turnOfFall = 6;
  EXPECT_EQ(GetStatusLastTurn(1, 10), 5) << "a fallen nation stops before its fall";
  // Nation 5 and turn 101 are out of range, and both give 0.
  EXPECT_EQ(GetStatusStatistic(kStatusPageIncome, 5, 1), 0);
  EXPECT_EQ(GetStatusStatistic(kStatusPageIncome, 1, 101), 0);
  GetNation(2)->controller = 1;
  GetNation(3)->controller = 3;
  EXPECT_EQ(IsStatusNationInPlay(2), 0);
  EXPECT_EQ(IsStatusNationInPlay(3), 1);
}

TEST_F(StatusAndWeapons, MilitaryGroups) {
  // Classes do not map to groups in order: 5 belongs to group 4, while 4 and 6 belong to groups 1
  // and 2. A class outside the groups gives -1, which must not be used as an index into the
  // counts.
  struct Case {
    int weaponClass, group;
  } cases[] = {{0, 0}, {3, 0}, {4, 1}, {6, 2}, {7, -1}, {9, 2}, {10, 2}, {8, 3}, {11, 3},
               {5, 4}, {12, 4}, {18, 4}, {13, 5}, {17, 5}, {19, -1}, {255, -1}};
  for (const Case& c : cases) EXPECT_EQ(GetMilitaryGroup(c.weaponClass), c.group) << c.weaponClass;
  Weapon(0, "Tank", 6, 10);
  Weapon(1, "Light", 7, 10);
  // Each nation has 40 party slots, so 40 to 42 are the first three of nation 2.
  GetParty(40)->weapon = 0;
  GetParty(41)->weapon = 1;
  GetParty(42)->weapon = 0;
  int counts[kStatusGroupCount];
  CountUnitsByGroup(2, counts);
  EXPECT_EQ(counts[2], 2);
  EXPECT_EQ(counts[0] + counts[1] + counts[3] + counts[4] + counts[5], 0) << "light tanks are not counted";
  // A quarter of the total gives a width of 60. A total of zero gives 0 instead of a division by
  // zero.
  EXPECT_EQ(GetTerritoryShareWidth(10, 40), 60);
  EXPECT_EQ(GetTerritoryShareWidth(1, 0), 0);
}

TEST_F(StatusAndWeapons, SupplyAbilityAndBoardingSentences) {
  // The value is a set of bits: 1 gives the stowed wording, and 9, which adds bit 8, also names
  // the supply truck.
  EXPECT_STREQ(FormatWeaponSupplyText(0), "補給できません。");
  EXPECT_STREQ(FormatWeaponSupplyText(1), "収納中の時、補給可能です。");
  EXPECT_STREQ(FormatWeaponSupplyText(9), "収納中の時か、補給車の回りで、補給可能です。");
  // Move type 0 marks a flying weapon. It suppresses only the river part (0x80) of the sentence;
  // the capture part (0x01) is shown for either type.
  Weapon(0, "Tank", 6, 10)->moveType = 1;
  Weapon(1, "Jet", 0, 10)->moveType = 0;
  EXPECT_STREQ(FormatWeaponAbilityText(0x81, 0), "占領・渡河が、可能です。");
  EXPECT_STREQ(FormatWeaponAbilityText(0x80, 1), "") << "a flying weapon does not cross rivers";
  EXPECT_STREQ(FormatWeaponAbilityText(0x01, 1), "占領が、可能です。");
  EXPECT_STREQ(FormatWeaponBoardingText(0), "");
  // Each of the five low bits names one carrier, in bit order, so 4 alone is the transport plane.
  EXPECT_STREQ(FormatWeaponBoardingText(0x1F), "空母・輸送艦・輸送機・揚陸艦・ヘリ空母に、搭乗可能です。");
  EXPECT_STREQ(FormatWeaponBoardingText(4), "輸送機に、搭乗可能です。");
}

TEST_F(StatusAndWeapons, CargoSentence) {
  // The carrier's class selects one boarding bit, and the sentence names the kinds of weapon that
  // have it. Class 3 matches bit 4, found on the helicopter and the infantry; class 17 matches bit
  // 2, found on the tank.
  Weapon(0, "Heli", 4, 10)->boardFlags = 4;
  Weapon(1, "Inf", 18, 10)->boardFlags = 4 | 1;
  Weapon(2, "Tank", 6, 10)->boardFlags = 2;
  EXPECT_STREQ(FormatWeaponCargoText(3, 4), "ﾍﾘｺﾌﾟﾀｰ・歩兵が、4部隊搭載可能です。");
  // A capacity of 0 leaves the number out but keeps the sentence.
  EXPECT_STREQ(FormatWeaponCargoText(3, 0), "ﾍﾘｺﾌﾟﾀｰ・歩兵が、部隊搭載可能です。");
  EXPECT_STREQ(FormatWeaponCargoText(17, 2), "地上部隊が、2部隊搭載可能です。");
  EXPECT_STREQ(FormatWeaponCargoText(14, 2), "") << "nothing boards a helicopter carrier here";
  EXPECT_STREQ(FormatWeaponCargoText(6, 2), "") << "not a carrier";
  EXPECT_EQ(IsCargoCarrierClass(3), 1);
  EXPECT_EQ(IsCargoCarrierClass(15), 0);
}

TEST_F(StatusAndWeapons, ListingRowsAndSort) {
  // Three weapons can be listed, and each of the three after them fails a single condition.
  Weapon(0, "Bravo", 6, 30)->speed = 5;
  Weapon(1, "Alpha", 0, 10)->speed = 9;
  Weapon(2, "Charlie", 13, 20)->speed = 5;
  Weapon(3, "Free", 6, 0);                      // no price
  Weapon(4, "Hidden", 6, 10)->kindFlags = 0;    // not producible
  Weapon(5, "Unlisted", 6, 10)->serial = 255;
  unsigned char entries[255];
  int count = BuildWeaponList(entries);
  ASSERT_EQ(count, 3);
  auto order = [&](int column, int reverse) {
    unsigned char copy[255];
    // Each call sorts its own copy, so every sort starts from 0, 1, 2. The check on equal keys
    // depends on that.
    std::memcpy(copy, entries, sizeof copy);
    SortWeaponEntries(copy, count, column, reverse);
    std::string out;
    for (int i = 0; i < count; i++) out += std::to_string(copy[i]);
    return out;
  };
  EXPECT_EQ(order(0, 0), "012");
  EXPECT_EQ(order(0, 1), "210");
  EXPECT_EQ(order(1, 0), "102") << "by class";
  EXPECT_EQ(order(2, 0), "201") << "names descend";
  EXPECT_EQ(order(2, 1), "102");
  EXPECT_EQ(order(3, 0), "102") << "movement descends, equal keys keep their order";
  // Prices descend: 30, 20, 10 belong to weapons 0, 2, 1.
  EXPECT_EQ(order(10, 0), "021");
  EXPECT_EQ(NextWeaponReverse(21010, 21010, 0), 1);
  EXPECT_EQ(NextWeaponReverse(21010, 21010, 1), 0);
  EXPECT_EQ(NextWeaponReverse(21011, 21010, 1), 0) << "another header starts in its default order";
  char text[160];
  FormatWeaponListRow(1, text, sizeof text);
  // The row number is one above the index, speed is padded to two places, and a price of 10 is
  // shown as 100. Every column ends in a tab, the last one included.
  EXPECT_STREQ(text, "2\t戦闘機\tAlpha\t 9\t0\t0\t0\t0\t0\t0\t100\t");
}

TEST_F(StatusAndWeapons, RatingsAndProductionLists) {
  // The values sit at the band edges: column 16 runs from 20 to 59 and column 32 from 60 to 99.
  // From 100 the column is 0 again, and 255 prints as a dash.
  struct Case {
    int value, column;
    const char* text;
  } cases[] = {{0, 0, "0"}, {19, 0, "19"}, {20, 16, "20"}, {59, 16, "59"}, {60, 32, "60"},
               {99, 32, "99"}, {100, 0, "100"}, {255, 0, "-"}};
  for (const Case& c : cases) {
    EXPECT_EQ(GetWeaponRatingColumn(c.value), c.column) << c.value;
    char text[8];
    FormatWeaponRatingValue(c.value, text);
    EXPECT_STREQ(text, c.text);
  }
  // Zero would mean weapon 0, so the lists are emptied with kNoIndex before the one entry is set.
  std::memset(GetNation(2)->producible, kNoIndex, sizeof GetNation(2)->producible);
  GetNation(2)->producible[1][4] = 7;
  EXPECT_EQ(IsWeaponInProductionLists(2, 7), 1);
  EXPECT_EQ(IsWeaponInProductionLists(2, 8), 0);
  EXPECT_EQ(IsWeaponInProductionLists(5, 7), 0);
}

TEST_F(StatusAndWeapons, LabelBoxGeometry) {
  // Rows are 80 high. Kind 0 uses the nation's row, so nation 3 gives 2 * 80 = 160; kinds 1 and 2
  // use rows 4 and 5, at 320 and 400.
  struct Case {
    int style, kind, nation, x, y;
  } cells[] = {{0, 0, 1, 0, 0}, {1, 0, 3, 192, 160}, {0, 1, 2, 0, 320}, {1, 2, 4, 192, 400}, {2, 1, 1, 0, 0}};
  for (const Case& c : cells) {
    int x, y;
    GetLabelSheetCell(c.style, c.kind, c.nation, &x, &y);
    EXPECT_EQ(x, c.x) << c.style << "/" << c.kind;
    EXPECT_EQ(y, c.y) << c.style << "/" << c.kind;
  }
  // Box 1 runs from (28, 8) to (220, 88). The point (250, 50) lies in the gap before the next
  // column and hits nothing.
  EXPECT_EQ(FindLabelBoxAt(28, 8), 1);
  EXPECT_EQ(FindLabelBoxAt(28 + 192, 8 + 80), 1) << "edges included";
  EXPECT_EQ(FindLabelBoxAt(278, 98), 4);
  EXPECT_EQ(FindLabelBoxAt(250, 50), 0);
  // The first and third arguments count from 1 and the second from 0, so (2, 1, 3) gives 1 * 12 +
  // 1 * 4 + 2. A 5 in either counted argument gives -1.
  EXPECT_EQ(GetLabelSlotOf(2, 1, 3), 12 + 4 + 2);
  EXPECT_EQ(GetLabelSlotOf(5, 0, 1), -1);
  EXPECT_EQ(GetLabelSlotOf(1, 0, 5), -1);
  EXPECT_EQ(GetLabelUnitNumber(40 + 7 + 1, 2), 8) << "slot 7 of nation 2 shows number 8";
}

TEST_F(StatusAndWeapons, TerrainListTexts) {
  SetTerrainTable(GetConstantTerrainTable());
  char text[8];
  // A null cost or defence means that the text is not checked for that row. Defence depends on the
  // type as well: terrain 4 gives 30 to type 1 but 0 to types 0 and 4.
  struct Case {
    int terrain, type;
    const char* cost;
    const char* defence;
  } cases[] = {{6, 1, "×", nullptr}, {6, 3, "×", nullptr}, {1, 3, "－", nullptr}, {15, 1, nullptr, "－"},
               {15, 0, nullptr, "－"}, {4, 1, nullptr, " 30"}, {4, 0, nullptr, "  0"}, {4, 4, nullptr, "  0"}};
  for (const Case& c : cases) {
    if (c.cost) {
      FormatTerrainCost(c.terrain, c.type, text);
      EXPECT_STREQ(text, c.cost) << c.terrain << "/" << c.type;
    }
    if (c.defence) {
      FormatTerrainDefence(c.terrain, c.type, text);
      EXPECT_STREQ(text, c.defence) << c.terrain << "/" << c.type;
    }
  }
  FormatTerrainSiteValue(10, 0, text);
  EXPECT_STREQ(text, "5");
  FormatTerrainSiteValue(10, 1, text);
  EXPECT_STREQ(text, "500");
  FormatTerrainSiteValue(10, 2, text);
  EXPECT_STREQ(text, "6");
  // Terrain 1 has no site values, so a dash is shown instead of a zero.
  FormatTerrainSiteValue(1, 0, text);
  EXPECT_STREQ(text, "－");
}

}  // namespace
