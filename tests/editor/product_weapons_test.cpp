// The production-weapon editor's work table: filling from and writing to the nations, the row
// filter of both lists, adding, removing and clearing, and the row texts.
#include <cstring>
#include <string>

#include "editor/edit_map_buffer.h"
#include "editor/edit_product_weapons.h"
#include "tests/editor/editor_fixture.h"

namespace edittest {
namespace {

// The fixture defines eight weapons in an otherwise zeroed weapon table, so each expected row can
// be worked out by hand. Weapon 0 is an air weapon under every tab, 1 to 3 are one valid weapon
// per altitude, and 4 to 7 copy weapon 1 with a single field spoiled.
class ProductWeaponsTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    MapData::NewMap(kTerrainSea);
    WeaponRecord* table = EditGetWeaponTable();
    // Zeroed entries have no price and no producible flag, so weapons not defined below stay out
    // of the lists.
    memset(table, 0, kWeaponCatalogueSize);
    Define(0, 0, 10);  // an air weapon of any nationality
    Define(1, 0, 2);
    Define(2, 1, 2);   // ground
    Define(3, 2, 5);   // sea
    Define(4, 0, 2);
    table[4].price = 0;
    Define(5, 0, 2);
    table[5].kindFlags = 0;
    Define(6, 0, 2);
    table[6].weaponClass = 255;
    Define(7, 0, 2);
    table[7].serial = 255;
  }
  // The values set here pass the filter; SetUp then spoils one field at a time, so a refusal can
  // only come from that field.
  void Define(int index, int altitude, int maker) {
    WeaponRecord& w = EditGetWeaponTable()[index];
    SetFieldText(w.name, 16, "兵器");
    w.altitude = (u8)altitude;
    w.makerNation = (u8)maker;
    w.price = 12;
    w.serial = (u8)index;
    w.kindFlags = kKindProducible;
    w.weaponClass = 1;
  }
  // Needs a filled work_, because weapons the nation has already chosen are left out of the
  // result. The row buffer has room for the whole weapon table.
  std::vector<int> Catalogue(int n, int kind, int tab) {
    int rows[kWeaponCount];
    const int count = BuildProductCatalogueRows(work_, n, kind, tab, rows);
    return std::vector<int>(rows, rows + count);
  }
  // Takes nations 1 to 4, while the work table functions count them from 0: Nation(2) matches
  // index 1 there.
  NationRecord& Nation(int n) { return MapData::GetImageNations()[n - 1]; }
  // Holds nothing usable until FillProductWeaponWork runs. Nation 0 takes the first 60 bytes,
  // three lists of 20 slots.
  u8 work_[kProductWorkSize];
};

TEST_F(ProductWeaponsTest, TheFilterTakesProducibleListedWeaponsOfTheListsAltitude) {
  const WeaponRecord* table = EditGetWeaponTable();
  const int expected[][3] = {{1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  for (int w = 0; w < 8; w++)
    for (int kind = 0; kind < 3; kind++) EXPECT_EQ(PassesProductWeaponFilter(&table[w], kind), expected[w][kind]) << w;
  EXPECT_EQ(PassesProductWeaponFilter(nullptr, 0), 0);
}

TEST_F(ProductWeaponsTest, AWeaponOfAnyNationalityIsListedUnderEveryTab) {
  FillProductWeaponWork(work_);
  for (int tab = 0; tab < 10; tab++) {
    const std::vector<int> rows = Catalogue(0, 0, tab);
    // Tab 2 holds weapon 0 and its own weapon 1; weapons 4 to 7 also have maker 2 but fail the
    // filter.
    EXPECT_EQ(rows.front(), 0) << tab;
    EXPECT_EQ(rows.size(), tab == 2 ? 2u : 1u) << tab;
  }
  EXPECT_EQ(Catalogue(0, 1, 2), std::vector<int>{2});
  EXPECT_EQ(Catalogue(0, 2, 5), std::vector<int>{3});
}

TEST_F(ProductWeaponsTest, AChosenWeaponLeavesTheCatalogueOfThatNationOnly) {
  FillProductWeaponWork(work_);
  ASSERT_EQ(AddProductWeapon(work_, 0, 0, 1), 1);
  EXPECT_EQ(Catalogue(0, 0, 2), std::vector<int>{0});
  EXPECT_EQ(Catalogue(1, 0, 2), (std::vector<int>{0, 1}));
  int slots[kProductListSlots];
  ASSERT_EQ(BuildProductChosenRows(work_, 0, 0, slots), 1);
  // The row gives the slot number, not the weapon; both happen to be 0 here.
  EXPECT_EQ(slots[0], 0);
  EXPECT_EQ(BuildProductChosenRows(work_, 0, 1, slots), 0);
}

TEST_F(ProductWeaponsTest, AddingFillsTheFirstEmptySlotAndAFullListTakesNothing) {
  FillProductWeaponWork(work_);
  // The same weapon may be added repeatedly; only free slots limit a list.
  for (int i = 0; i < kProductListSlots; i++) ASSERT_EQ(AddProductWeapon(work_, 2, 1, 2), 1);
  EXPECT_EQ(AddProductWeapon(work_, 2, 1, 2), 0);
  RemoveProductWeaponSlot(work_, 2, 1, 5);
  EXPECT_EQ(work_[ProductWorkIndex(2, 1, 5)], kNoIndex);
  int slots[kProductListSlots];
  EXPECT_EQ(BuildProductChosenRows(work_, 2, 1, slots), 19);
  // Rows skip the gap while the slots stay in place, so row 5 now maps to slot 6 and a removal
  // must use the slot number.
  EXPECT_EQ(slots[5], 6);  // the emptied slot shows no row
  ASSERT_EQ(AddProductWeapon(work_, 2, 1, 2), 1);
  EXPECT_EQ(work_[ProductWorkIndex(2, 1, 5)], 2);
  // Nation 4, list 3 and weapon 255 are each just out of range and are refused.
  EXPECT_EQ(AddProductWeapon(work_, 4, 1, 2), 0);
  EXPECT_EQ(AddProductWeapon(work_, 0, 3, 2), 0);
  EXPECT_EQ(AddProductWeapon(work_, 0, 0, 255), 0);
}

TEST_F(ProductWeaponsTest, AnUnsetNationOpensWithEmptyListsAndOkWritesTheWholeTable) {
  // Two zeros at the start of the first list make the nation count as unset, so the 2 in its
  // second list is dropped as well. Nation 2 keeps its leading 0, which is a real weapon index.
  Nation(1).producible[0][0] = Nation(1).producible[0][1] = 0;
  Nation(1).producible[1][0] = 2;
  Nation(2).producible[0][0] = 0;
  Nation(2).producible[1][3] = 2;
  FillProductWeaponWork(work_);
  for (int i = 0; i < 60; i++) EXPECT_EQ(work_[i], kNoIndex) << i;
  EXPECT_EQ(work_[ProductWorkIndex(1, 0, 0)], 0);
  EXPECT_EQ(work_[ProductWorkIndex(1, 1, 3)], 2);
  AddProductWeapon(work_, 3, 2, 3);
  WriteProductWeaponWork(work_);
  EXPECT_EQ(Nation(1).producible[0][0], kNoIndex);
  EXPECT_EQ(Nation(1).producible[1][0], kNoIndex);
  EXPECT_EQ(Nation(4).producible[2][0], 3);
  EXPECT_EQ(Nation(2).producible[1][3], 2);
}

TEST_F(ProductWeaponsTest, ClearingAllEmptiesTheListsOnlyWhenTheyAreWritten) {
  for (int n = 1; n <= 4; n++) Nation(n).producible[2][7] = 3;
  FillProductWeaponWork(work_);
  MarkEditorDocumentSaved();
  ClearAllProductWeapons(work_);
  for (int i = 0; i < kProductWorkSize; i++) EXPECT_EQ(work_[i], kNoIndex);
  // Nothing reached the map yet: a cancel keeps every list.
  for (int n = 1; n <= 4; n++) EXPECT_EQ(Nation(n).producible[2][7], 3) << n;
  EXPECT_EQ(IsEditorDocumentModified(), 0);
  // OK writes the empty lists and marks the document modified.
  WriteProductWeaponWork(work_);
  for (int n = 1; n <= 4; n++)
    for (int k = 0; k < 3; k++)
      for (int i = 0; i < 20; i++) EXPECT_EQ(Nation(n).producible[k][i], kNoIndex);
  EXPECT_EQ(IsEditorDocumentModified(), 1);
}

TEST_F(ProductWeaponsTest, WritingListsThatDidNotChangeLeavesTheDocumentUnmodified) {
  Nation(1).producible[0][0] = 1;
  Nation(1).producible[0][1] = 2;
  FillProductWeaponWork(work_);
  WriteProductWeaponWork(work_);  // the never-edited nations 2-4 take empty lists
  MarkEditorDocumentSaved();
  FillProductWeaponWork(work_);
  WriteProductWeaponWork(work_);
  EXPECT_EQ(IsEditorDocumentModified(), 0);
  // Adding does not apply the catalogue filter: weapon 5 is not producible, yet it enters the list
  // and changes the map.
  AddProductWeapon(work_, 0, 0, 5);
  WriteProductWeaponWork(work_);
  EXPECT_EQ(IsEditorDocumentModified(), 1);
}

TEST_F(ProductWeaponsTest, RowTextsAndTheStartPage) {
  char text[64];
  FormatProductWeaponCount(0, text, sizeof text);
  EXPECT_STREQ(text, "兵器数： 0/20");
  FormatProductWeaponCount(20, text, sizeof text);
  EXPECT_STREQ(text, "兵器数：20/20");
  FormatProductWeaponPrice(&EditGetWeaponTable()[0], text, sizeof text);
  // The stored price of 12 is shown times ten, padded to five columns.
  EXPECT_STREQ(text, "  120");
  char name[17];
  CopyWeaponName(&EditGetWeaponTable()[0], name);
  EXPECT_STREQ(name, "兵器");
  // Nations 1 to 4 open pages 0 to 3; anything else opens page 0.
  const int pages[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 0}, {-1, 0}};
  for (const auto& p : pages) EXPECT_EQ(GetProductWeaponStartPage(p[0]), p[1]) << p[0];
}

}  // namespace
}  // namespace edittest
