// unit_table_test.cpp -- the unit table's state codes, sort orders (empty slots, equal keys,
// reverse), row texts and label marks, warning colours, header hits and size snapping, and what
// the unit information window shows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "display/info_windows.h"
#include "display/unit_table.h"
#include "game/game_tables.h"
#include "game/selection.h"
#include "display/weapon_info.h"
#include "game/unit_orders.h"
#include "graphics/text_helpers.h"
#include "network/play_mode.h"

namespace {

// Each test fills a few party slots, lets the unit table or the unit information window work on
// them and compares the result, often as one short string. The sort column and direction outlive a
// call, so the fixture resets them before and after each test, along with the selection and the
// order state the window depends on. Weapon 0 is a ground tank and weapon 1 a jet, and both can
// cross rivers.
class UnitTable : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    SetLocalGame(1);
    ResetUnitTableSort();
    for (int i = 0; i < kPartyCount; i++) {
      PartyRecord* p = GetParty(i);
      std::memset(p, 0, sizeof *p);
      // Zero is a real weapon here, so a zeroed record would count as a tank. kNoIndex is what
      // makes the slot empty.
      p->weapon = kNoIndex;
      // Label slot 0 is a real label too, shown as L1, so unused entries need kNoIndex.
      std::memset(p->labelSlots, kNoIndex, sizeof p->labelSlots);
    }
    WeaponRecord* w = GetWeaponTable();
    SetFieldText(w[0].name, 16, "Tank");
    w[0].weaponClass = 6;
    w[0].moveType = 1;
    w[0].speed = 6;
    w[0].fuel = 100;
    w[0].abilityFlags = kAbilityRivers;
    SetFieldText(w[1].name, 16, "Jet");
    w[1].weaponClass = 0;
    w[1].moveType = 0;
    w[1].fuel = 50;
    w[1].abilityFlags = kAbilityRivers;
    ResetSelectedHex();
    GetPartyOrderState()->state = kOrderIdle;
  }
  void TearDown() override {
    ResetUnitTableSort();
    FreeGameData();
  }
  // A unit of nation 1 in slot `slot`.
  PartyRecord* Unit(int slot, const char* name, int weapon, int fuel, int strength = 10) {
    // Only the party record is filled. A test that selects the unit by its hex must also enter it
    // in the cell at column `slot`, row 3.
    PartyRecord* p = GetParty(slot);
    SetFieldText(p->name, 16, name);
    p->weapon = (u8)weapon;
    p->fuel = (s16)fuel;
    p->strength = (u8)strength;
    p->x = (u8)slot;
    p->y = 3;
    p->morale = 20;
    return p;
  }
  std::string Order(int column) {
    UnitTableItem items[kUnitTableRows];
    // The list is built anew on each call, so a result never depends on an earlier sort, only on
    // the stored direction. The first six rows are printed as slot numbers, with "e" after an
    // empty slot.
    BuildUnitTableItems(1, items);
    SortUnitTableItems(1, items, column);
    std::string out;
    for (int i = 0; i < 6; i++) out += std::to_string(items[i].slot) + (items[i].weapon == kNoIndex ? "e " : " ");
    return out;
  }
};

// The cases with two flags fix the priority: 0x40 wins over 0x02, that over 0x01, that over 0x08,
// and that over 0x10. A bit without a code of its own, such as 0x8000, gives 0.
TEST_F(UnitTable, StateCodesTakeTheFirstMatchingFlag) {
  struct Case {
    int flags, code;
  } cases[] = {{0, 0}, {0x80, 1}, {0x04, 2}, {0x10, 3}, {0x20, 3}, {0x08 | 0x10, 4},
               {0x01 | 0x08, 5}, {0x02 | 0x01, 6}, {0x40 | 0x02, 7}, {0x8000, 0}};
  for (const Case& c : cases) EXPECT_EQ(GetPartyStateCode(c.flags), c.code) << c.flags;
  EXPECT_STREQ(GetPartyStateText(5), "行動済");
  // The blank text has three full-width spaces, as wide as the three characters of a real state.
  EXPECT_STREQ(GetPartyStateText(0), "　　　");
}

TEST_F(UnitTable, FuelSortPutsFullestFirstAndEmptySlotsLast) {
  Unit(1, "a", 0, 30);
  Unit(3, "b", 0, 90);
  Unit(4, "c", 0, 60);
  EXPECT_EQ(Order(9), "3 4 1 0e 2e 5e ");
  ClickUnitTableSortColumn(9);  // becomes the sort column
  ClickUnitTableSortColumn(9);  // the same again: reversed
  EXPECT_EQ(GetUnitTableReverse(), 1);
  EXPECT_EQ(Order(9), "1 4 3 0e 2e 5e ") << "empty slots stay at the end when reversed";
}

// Sorting by number is the exception to empty slots going last: they keep their places between the
// units.
TEST_F(UnitTable, NumberSortKeepsEmptySlotsInPlace) {
  Unit(1, "a", 0, 30);
  Unit(3, "b", 0, 90);
  EXPECT_EQ(Order(0), "0e 1 2e 3 4e 5e ");
}

TEST_F(UnitTable, EqualKeysKeepTheirOrderUnlessReversed) {
  Unit(1, "a", 0, 50);
  Unit(2, "b", 0, 50);
  Unit(3, "c", 0, 50);
  EXPECT_EQ(Order(9), "1 2 3 0e 4e 5e ");
  ClickUnitTableSortColumn(9);
  ClickUnitTableSortColumn(9);
  // Only a difference is asked for, because the exact order of swapped equal keys depends on how
  // the sort exchanges rows.
  EXPECT_NE(Order(9), "1 2 3 0e 4e 5e ") << "reverse inverts every result, equal keys swap too";
}

TEST_F(UnitTable, NameSortAscendsAndHeaderClicksToggle) {
  Unit(0, "delta", 0, 1);
  Unit(1, "alpha", 0, 1);
  Unit(2, "charlie", 1, 1);
  EXPECT_EQ(Order(4), "1 2 0 3e 4e 5e ");
  EXPECT_EQ(Order(5), "2 1 0 3e 4e 5e ") << "Jet before Tank; the exchange that brings it forward moves slot 0 back";
  ClickUnitTableSortColumn(4);
  EXPECT_EQ(GetUnitTableSortColumn(), 4);
  // The first click on a column selects it; only another click on the same column turns the
  // direction round.
  EXPECT_EQ(GetUnitTableReverse(), 0);
  ClickUnitTableSortColumn(6);
  EXPECT_EQ(GetUnitTableSortColumn(), 6);
  EXPECT_EQ(GetUnitTableReverse(), 0) << "another column keeps the direction";
}

// A comparison that folds ASCII case, as the system's does, to stand in for it natively.
int CompareFoldingCase(const char* a, const char* b) {
  for (;; a++, b++) {
    // Bytes are widened as unsigned so that values above 0x7F sort after ASCII. The loop ends at
    // the first difference or at the common end, and a shorter name comes first because its
    // terminator is 0.
    int x = (unsigned char)*a, y = (unsigned char)*b;
    if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
    if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
    if (x != y || !x) return x - y;
  }
}

// The same three names are sorted twice. By bytes "C" (0x43) comes before "a" (0x61) and "b"
// (0x62), which gives slots 1, 2, 0; with the folding hook the order is alpha, bravo, Charlie,
// slots 2, 0, 1.
TEST_F(UnitTable, NameSortsOrderAsTheInstalledComparison) {
  Unit(0, "bravo", 0, 1);
  Unit(1, "Charlie", 0, 1);
  Unit(2, "alpha", 0, 1);
  EXPECT_EQ(Order(4), "1 2 0 3e 4e 5e ") << "byte order without a hook: capitals first";
  EXPECT_LT(CompareNames("Charlie", "alpha"), 0);
  SetNameCompareHook(CompareFoldingCase);
  EXPECT_EQ(Order(4), "2 0 1 3e 4e 5e ");
  EXPECT_GT(CompareNames("Charlie", "alpha"), 0);
  EXPECT_EQ(CompareNames(nullptr, ""), 0);
  // The weapon list's names descend by the same comparison.
  WeaponRecord* w = GetWeaponTable();
  for (int i = 0; i < 3; i++) {
    static const char* const kNames[3] = {"bravo", "Charlie", "alpha"};
    SetFieldText(w[i].name, 16, kNames[i]);
  }
  // The entries are weapon indices, and the sort rearranges them in place. Descending with folded
  // case gives Charlie, bravo, alpha, so 1, 0, 2.
  unsigned char entries[3] = {0, 1, 2};
  SortWeaponEntries(entries, 3, 2, 0);
  EXPECT_EQ(entries[0], 1);
  EXPECT_EQ(entries[1], 0);
  EXPECT_EQ(entries[2], 2);
  // The hook is global and TearDown does not remove it, so it has to be taken out here or later
  // name sorts would fold case too.
  SetNameCompareHook(nullptr);
  SortWeaponEntries(entries, 3, 2, 0);
  EXPECT_EQ(entries[0], 0) << "byte order again: lower-case b after capital C";
}

TEST_F(UnitTable, RowTexts) {
  PartyRecord* p = Unit(2, "Alpha", 0, 45, 7);
  p->flags = kPartyActed;
  p->ammunition = 3;
  char text[200];
  int icon = 0;
  // The columns are separated by tabs. Slot 2 is shown as number 3, and the icon is the weapon's
  // class, 6 for the tank; the empty slot further down gives 255.
  FormatUnitTableRow(1, UnitTableItem{2, 0}, text, sizeof text, &icon);
  EXPECT_STREQ(text, "3\t行動済\t 2  3\tAlpha\tTank\t7\tＥ\t20\t45\t3\t   \t");
  EXPECT_EQ(icon, 6);
  FormatUnitTableRow(1, UnitTableItem{5, kNoIndex}, text, sizeof text, &icon);
  EXPECT_STREQ(text, "  6\t------\t-- --\t----------------\t----------------\t--\t--\t--\t---\t--\t---");
  EXPECT_EQ(icon, 255);
  p->x = kNoIndex;
  FormatUnitTableRow(1, UnitTableItem{2, 0}, text, sizeof text, &icon);
  EXPECT_NE(std::strstr(text, "\t-- "), nullptr) << "a unit off the map shows dashes";
}

TEST_F(UnitTable, LabelMarkOnlyForThisMachinesPerson) {
  PartyRecord* p = Unit(0, "a", 0, 10);
  GetNation(1)->controller = kControllerLocalHuman;
  GetNation(2)->controller = kControllerComputer;
  struct Case {
    int slot;
    const char* mark;
  } cases[] = {{255, ""}, {0, "L1"}, {3, "L4"}, {4, "L5"}, {7, "L8"}, {8, "☆"}, {11, "☆"}, {12 + 1, ""}};
  // Slots 0 to 7 become L1 to L8, one more than the index. Slots 8 and 11 show the star, and 13
  // and 255 show nothing.
  for (const Case& c : cases) {
    p->labelSlots[0] = (u8)c.slot;
    char mark[4];
    FormatLabelMark(1, 0, mark);
    EXPECT_STREQ(mark, c.mark) << c.slot;
  }
}

TEST_F(UnitTable, WarningColours) {
  PartyRecord* p = Unit(0, "a", 0, 100, 10);
  struct Case {
    int strength, morale, fuel, column, colour;
  } cases[] = {
      {10, 30, 100, 6, kCellColourText}, {6, 30, 100, 6, kCellColourAmber}, {2, 30, 100, 6, kCellColourRed},
      {10, 18, 100, 8, kCellColourAmber}, {10, 6, 100, 8, kCellColourRed},   {10, 19, 100, 8, kCellColourText},
      {10, 30, 61, 9, kCellColourText},  {10, 30, 60, 9, kCellColourAmber}, {10, 30, 20, 9, kCellColourRed},
      {10, 30, 0, 9, kCellColourRed},    {10, 30, -1, 9, kCellColourText},  {10, 30, 100, 7, kCellColourText},
  };
  // The limits fit 60% and 20% of 10 strength, 30 morale and the 100 fuel of weapon 0: amber from
  // 6, 18 and 60 down, red from 2, 6 and 20 down. Fuel 0 is still red, but a negative value gets
  // the normal colour, and column 7 never warns in these cases.
  for (const Case& c : cases) {
    p->strength = (u8)c.strength;
    p->morale = (u8)c.morale;
    p->fuel = (s16)c.fuel;
    EXPECT_EQ(GetUnitTableCellColour(0, c.column), c.colour) << c.strength << " " << c.morale << " " << c.fuel;
  }
  EXPECT_EQ(GetUnitTableCellColour(5, 6), kCellColourText) << "an empty slot";
  // For column 12 the first argument is a weapon index, not a party slot. Both weapons have the
  // river ability, so only the way they move can explain the different colours.
  EXPECT_EQ(GetUnitTableCellColour(0, 12), kCellColourBlue) << "weapon 0 crosses rivers on the ground";
  EXPECT_EQ(GetUnitTableCellColour(1, 12), kCellColourText) << "a flying weapon is never blue";
  EXPECT_EQ(GetUnitTableCellColour(254, 12), kCellColourText);
}

TEST_F(UnitTable, HeaderHitsAndSizeSnapping) {
  EXPECT_EQ(HitTestUnitTableHeader(10, 10, 605), 0);
  EXPECT_EQ(HitTestUnitTableHeader(600, 10, 605), 11);
  // The same point hits column 11 at width 605, so it is the narrower window that hides the
  // column.
  EXPECT_EQ(HitTestUnitTableHeader(600, 10, 560), -1) << "a column that does not fit";
  EXPECT_EQ(HitTestUnitTableHeader(10, 1, 605), -1);
  EXPECT_EQ(HitTestUnitTableHeader(10, 23, 605), -1);
  // The second argument is added on top of the columns: 400 - 16 leaves 384, which snaps down to
  // the column edge at 276. Widths from the full 605 + 16 upwards are kept.
  EXPECT_EQ(SnapUnitTableWidth(400, 16), 276 + 16);
  EXPECT_EQ(SnapUnitTableWidth(700, 16), 700);
  EXPECT_EQ(SnapUnitTableWidth(605 + 16, 16), 605 + 16);
  // Heights are a fixed 40 plus whole rows of 18, rounded down: 137 loses its odd 7 and becomes
  // 130.
  EXPECT_EQ(SnapUnitTableHeight(40 + 18 * 5 + 7, 18), 40 + 18 * 5);
  EXPECT_EQ(SnapUnitTableHeight(40 + 18 * 5, 18), 40 + 18 * 5);
}

TEST_F(UnitTable, UnitInfoFollowsTheOrderThenTheSelection) {
  Unit(4, "a", 0, 3);
  Unit(5, "b", 0, 30);
  GetHexCell(5, 3)->party = 5;
  SelectHex(5, 3, 0);
  EXPECT_EQ(GetUnitInfoShownUnit(), 5);
  GetPartyOrderState()->state = kOrderSelected;
  GetPartyOrderState()->party = 4;
  // The selected hex still holds unit 5, so only the open order can explain that unit 4 is shown.
  SelectHex(5, 3, 0);
  EXPECT_EQ(GetUnitInfoShownUnit(), 4) << "the order's unit stays shown";
  // Move points are the smaller of speed and fuel, never below 0: speed 6 with fuel 3 gives 3,
  // with fuel 30 gives 6, and with fuel -5 gives 0.
  EXPECT_EQ(GetUnitInfoMovePoints(4), 3) << "fuel below speed";
  EXPECT_EQ(GetUnitInfoMovePoints(5), 6);
  GetParty(4)->fuel = -5;
  EXPECT_EQ(GetUnitInfoMovePoints(4), 0);
  EXPECT_EQ(IsUnitInfoPictureHit(9, 7), 1);
  EXPECT_EQ(IsUnitInfoPictureHit(42, 20), 0);
}

TEST_F(UnitTable, UnitInfoHidesUnseenUnits) {
  Unit(41 - 40, "a", 0, 10);
  // The slot itself decides the nation: slot 1 belongs to nation 1 and slot 41 to nation 2, with
  // no owner written in the record.
  PartyRecord* enemy = GetParty(41);
  enemy->weapon = 0;
  enemy->x = 10;
  enemy->y = 10;
  GetGameHeader()->nationInCharge = 1;
  GetGameHeader()->searchFlag = 1;
  GetHexCell(10, 10)->sightMask = 0;
  GetNation(1)->allianceBits = 1;
  EXPECT_EQ(IsUnitInfoVisible(41), 0);
  // Nothing but this sight bit changes between the two checks, so it alone makes the enemy unit
  // visible.
  GetHexCell(10, 10)->sightMask = 1;
  EXPECT_EQ(IsUnitInfoVisible(41), 1);
  EXPECT_EQ(IsUnitInfoVisible(42), 0) << "no weapon";
  EXPECT_EQ(IsUnitInfoVisible(255), 0);
}

}  // namespace
