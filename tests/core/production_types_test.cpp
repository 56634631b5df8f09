// Production-type editor: what it offers (an exact nationality match), the 20-weapon lists,
// removal, names of 16 bytes, saving into the existing "product.zrp" from byte 16 on, and the
// ways of leaving (Esc asks; Cancel in that question saves nothing).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialogs/production_types.h"
#include "game/game_tables.h"
#include "game/parameter_files.h"
#include "graphics/message_boxes.h"
#include "graphics/program_folder.h"
#include "tests/core/test_support.h"

namespace {

// Drives the production-type editor through its functions, without a window, on a weapon table and
// a "product.zrp" made afresh for each test. A test opens the editor, picks nationality and
// category, which decide the offered weapons and the list being edited, then adds, removes or
// renames. The edits stay in the editor's state until EndProductionEdit gets OK. The header's
// length of 16 is passed explicitly because a plain C string would end at its first zero byte.
const std::string kHeader = std::string("ZRPRDCT\0\x05\x01\x07\x07\x07\x07\x00\x09", 16);

// Makes a weapon that passes the whole offer filter, so a test can spoil one field at a time. The
// price follows the index: weapon 4 costs 14. Clearing the record first removes what an earlier
// case changed.
void SetWeapon(int index, int altitude, int nationality) {
  WeaponRecord* w = GetWeaponTable() + index;
  memset(w, 0, sizeof *w);
  snprintf(w->name, sizeof w->name, "W%03d", index);
  w->altitude = (u8)altitude;
  w->makerNation = (u8)nationality;
  w->weaponClass = 6;
  w->kindFlags = kKindProducible;
  w->price = (u16)(10 + index);
  w->serial = 1;
}

// Gives each test its own game tables and its own program folder, so saving touches only the
// temporary file. The game data must exist before the weapon table is filled.
class ProductionTypesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    previousFolder_ = GetProgramFolder();
    ASSERT_EQ(SetProgramFolder(dir_.Root().c_str()), 1);
    ClearRecordedMessageBoxes();
    SetHeadlessMessageBoxAnswer(0);
    // Slots not set below are blank and marked kNoIndex, so the offer counts in the tests come
    // from the 33 weapons placed here.
    for (int i = 0; i < kWeaponCount; i++) {
      memset(GetWeaponTable() + i, 0, sizeof(WeaponRecord));
      GetWeaponTable()[i].serial = kNoIndex;
    }
    // Thirty ground weapons of nationality 3, two air ones, one of nationality 10.
    for (int i = 0; i < 30; i++) SetWeapon(i, 1, 3);
    SetWeapon(40, 0, 3);
    SetWeapon(41, 0, 3);
    SetWeapon(50, 1, 10);
    ProductionType types[16];
    // Fills the lists with kNoIndex, their empty entry. The names must be written after this or
    // they would be wiped.
    memset(types, kNoIndex, sizeof types);
    for (int t = 0; t < 16; t++) snprintf(types[t].name, sizeof types[t].name, "TYPE%02d", t);
    body_ = std::string(reinterpret_cast<const char*>(types), sizeof types);
    // The bytes after the body let a test see that saving leaves the rest of the file alone.
    dir_.Write("product.zrp", kHeader + body_ + "TAIL");
  }
  void TearDown() override {
    SetHeadlessMessageBoxAnswer(0);
    SetProgramFolder(previousFolder_.c_str());
    FreeGameData();
  }
  // Skips the 16 header bytes and takes 16 types of 76 bytes, 1216 in all, without what follows.
  // substr throws if the file has fewer than 16 bytes.
  std::string FileBody() const { return dir_.Read("product.zrp").substr(16, 1216); }

  TempFolder dir_;
  std::string previousFolder_;
  std::string body_;
};

TEST_F(ProductionTypesTest, OfferFilterIsExact) {
  struct Case {
    const char* name;
    void (*change)(WeaponRecord*);
    int category, nationality, offered;
  } cases[] = {
      {"plain", [](WeaponRecord*) {}, 1, 3, 1},
      {"serial 255", [](WeaponRecord* w) { w->serial = 255; }, 1, 3, 0},
      {"class 255", [](WeaponRecord* w) { w->weaponClass = 255; }, 1, 3, 0},
      {"not producible", [](WeaponRecord* w) { w->kindFlags = 0x01; }, 1, 3, 0},
      {"price 0", [](WeaponRecord* w) { w->price = 0; }, 1, 3, 0},
      {"other nationality", [](WeaponRecord*) {}, 1, 4, 0},
      {"other category", [](WeaponRecord*) {}, 0, 3, 0},
      {"nationality 10 under filter 3", [](WeaponRecord* w) { w->makerNation = 10; }, 1, 3, 0},
      {"nationality 10 under filter 10", [](WeaponRecord* w) { w->makerNation = 10; }, 1, 10, 1},
  };
  for (const Case& c : cases) {
    // Weapon 7 is rebuilt for each case, so only that case's change is in force.
    SetWeapon(7, 1, 3);
    c.change(GetWeaponTable() + 7);
    EXPECT_EQ(IsWeaponProducibleFor(7, c.category, c.nationality), c.offered) << c.name;
  }
  EXPECT_EQ(IsWeaponProducibleFor(255, 1, 3), 0);
}

TEST_F(ProductionTypesTest, OpeningOffersTheFilteredWeaponsNotInTheType) {
  ASSERT_EQ(OpenProductionEdit(nullptr), 1);
  SelectEditNationality(3);
  SelectEditCategory(1);
  // The offer holds weapons 0 to 29: 40 and 41 have altitude 0, and 50 has nationality 10.
  EXPECT_EQ(GetProductionEditState()->offeredCount, 30);
  EXPECT_EQ(CountEditedList(), 0);
  int next;
  // The argument is a position in the offer, not a weapon index. The two agree here only because
  // the untouched offer starts at weapon 0.
  ASSERT_EQ(AddWeaponToType(4, &next), 1);
  // The selection stays at position 4, which weapon 5 has moved into.
  EXPECT_EQ(next, 4);
  EXPECT_EQ(GetEditedList()[0], 4);
  EXPECT_EQ(GetProductionEditState()->offeredCount, 29);  // weapon 4 left the offer
  EXPECT_EQ(GetProductionEditState()->candidates[4].index, 5);
  ProductionListItem items[kCandidateEntries];
  ASSERT_EQ(BuildEditedListItems(items), 1);
  EXPECT_STREQ(items[0].text, "W004            \t   140\t");  // price x 10, no market rate
  // The item's nation is not the weapon's maker nationality, which is 3.
  EXPECT_EQ(items[0].nation, 1);
  EXPECT_EQ(items[0].available, 1);
  SelectEditNationality(10);
  EXPECT_EQ(GetProductionEditState()->offeredCount, 1);  // only the weapon of nationality 10
  EXPECT_EQ(GetProductionEditState()->candidates[0].index, 50);
  EXPECT_EQ(CountEditedList(), 1);  // the type's list ignores the filter
}

TEST_F(ProductionTypesTest, TwentyOneWeaponsDoNotFit) {
  ASSERT_EQ(OpenProductionEdit(nullptr), 1);
  SelectEditNationality(3);
  SelectEditCategory(1);
  int next = 0;
  // Position 0 is taken each time. The offer closes up after each add, so this moves weapons 0 to
  // 19 and leaves 10 of the 30.
  for (int i = 0; i < 20; i++) ASSERT_EQ(AddWeaponToType(0, &next), 1) << i;
  EXPECT_EQ(CountEditedList(), 20);
  // The list is copied before the refused add, so its contents can be compared as well as its
  // count.
  std::string list(reinterpret_cast<const char*>(GetEditedList()), 20);
  EXPECT_EQ(AddWeaponToType(0, &next), 0);  // the 21st: nothing happens
  EXPECT_EQ(CountEditedList(), 20);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(GetEditedList()), 20), list);
  EXPECT_EQ(GetEditedType()->lists[0][0], kNoIndex);  // the other lists untouched
  EXPECT_EQ(GetProductionEditState()->offeredCount, 10);
}

TEST_F(ProductionTypesTest, RemovingTheFirstOfThreeMovesTheOthersUp) {
  ASSERT_EQ(OpenProductionEdit(nullptr), 1);
  SelectEditNationality(3);
  SelectEditCategory(1);
  int next;
  // Positions shift as weapons leave: after weapon 0 the offer is 1, 2, 3, so position 1 is weapon
  // 2; then it is 1, 3, 4, so position 2 is weapon 4.
  for (int i = 0; i < 3; i++) ASSERT_EQ(AddWeaponToType(i, &next), 1);  // weapons 0, 2, 4
  ASSERT_EQ(RemoveWeaponFromType(0, &next), 1);
  const u8* list = GetEditedList();
  EXPECT_EQ(list[0], 2);
  EXPECT_EQ(list[1], 4);
  for (int i = 2; i < 20; i++) EXPECT_EQ(list[i], kNoIndex) << i;
  // The next selection is the same position, now held by weapon 2.
  EXPECT_EQ(next, 0);
  EXPECT_EQ(GetProductionEditState()->candidates[0].index, 0);  // offered again in its place
  ASSERT_EQ(RemoveWeaponFromType(1, &next), 1);
  EXPECT_EQ(next, 0);  // the last one went: the one before
  ASSERT_EQ(RemoveWeaponFromType(0, &next), 1);
  // -1 means that nothing is left to select.
  EXPECT_EQ(next, -1);
  EXPECT_EQ(RemoveWeaponFromType(0, &next), 0);
}

TEST_F(ProductionTypesTest, NamesOfSixteenBytesKeepNoTerminator) {
  ASSERT_EQ(OpenProductionEdit(nullptr), 1);
  SetProductionTypeName(2, "機甲部隊ABCDEFGH");  // 8 + 8 bytes
  // A name that fills all 16 bytes has no terminator, so it is read by length. User type 2 is
  // entry 10 + 2 = 12 of the table.
  EXPECT_EQ(std::string(GetProductionEditState()->types[12].name, 16), "機甲部隊ABCDEFGH");
  char name[17];
  GetProductionTypeNameText(2, name);
  EXPECT_STREQ(name, "機甲部隊ABCDEFGH");
  // 8 + 7 + 2 bytes make 17. The last character is dropped whole, which leaves 15 bytes and a zero
  // in byte 15.
  SetProductionTypeName(3, "機甲部隊ABCDEFG機");  // a 17th byte would split a character
  GetProductionTypeNameText(3, name);
  EXPECT_STREQ(name, "機甲部隊ABCDEFG");
  EXPECT_EQ(GetProductionEditState()->types[13].name[15], 0);
  // User types run from 0 to 5. Number 6 would be entry 16, one past the table, so the last entry
  // is checked for damage.
  SetProductionTypeName(6, "x");  // not a user type: nothing
  EXPECT_EQ(std::string(GetProductionEditState()->types[16 - 1].name), "TYPE15");
}

TEST_F(ProductionTypesTest, OkWritesTheBodyOnlyAndReloadsTheTypes) {
  ASSERT_EQ(OpenProductionEdit(nullptr), 1);
  SelectEditedType(1);
  SelectEditNationality(3);
  SelectEditCategory(0);
  int next;
  // Category 0 offers weapons 40 and 41, so position 1 is weapon 41.
  ASSERT_EQ(AddWeaponToType(1, &next), 1);
  SetProductionTypeName(1, "新型");
  EXPECT_EQ(FileBody(), body_);  // nothing written before OK
  EXPECT_EQ(EndProductionEdit(nullptr, kProductionEditCmdOk), 1);
  std::string file = dir_.Read("product.zrp");
  // 16 header bytes, 1216 of body and the 4 of the tail: saving neither shortens nor extends the
  // file.
  ASSERT_EQ(file.size(), 1232u + 4);
  EXPECT_EQ(file.substr(0, 16), kHeader);
  EXPECT_EQ(file.substr(1232), "TAIL");
  const ProductionType* types = reinterpret_cast<const ProductionType*>(file.data() + 16);
  EXPECT_EQ(types[11].lists[0][0], 41);
  EXPECT_STREQ(types[11].name, "新型");
  EXPECT_EQ(memcmp(GetProductionTypeTable(), file.data() + 16, 1216), 0);  // the game's table
  EXPECT_TRUE(GetRecordedMessageBoxes().empty());
}

TEST_F(ProductionTypesTest, WaysOfLeaving) {
  struct Case {
    const char* name;
    int command;
    int answer;  // to the Esc question
    int result;  // 1 closed saved, 0 closed unsaved, -1 stays
    int saved;
    size_t boxes;
  } cases[] = {
      {"ｷｬﾝｾﾙ button", kProductionEditCmdCancel, 0, 0, 0, 0},
      {"Esc, then OK", kProductionEditCmdEscape, kIdOk, 0, 0, 1},
      {"Esc, then Cancel", kProductionEditCmdEscape, kIdCancel, -1, 0, 1},
      {"another command", 20013, 0, -1, 0, 0},
  };
  for (const Case& c : cases) {
    dir_.Write("product.zrp", kHeader + body_);
    ClearRecordedMessageBoxes();
    SetHeadlessMessageBoxAnswer(c.answer);
    // The last case opens the editor while the one before it has stayed open, so opening must also
    // work then.
    ASSERT_EQ(OpenProductionEdit(nullptr), 1);
    // An unsaved change is made first; without it a wrongly saved file would look the same as
    // before.
    SetProductionTypeName(0, "changed");
    EXPECT_EQ(EndProductionEdit(nullptr, c.command), c.result) << c.name;
    EXPECT_EQ(FileBody() != body_, c.saved != 0) << c.name;
    ASSERT_EQ(GetRecordedMessageBoxes().size(), c.boxes) << c.name;
    if (c.boxes) {
      EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "セーブせずに終了します。よろしいですか。") << c.name;
      // The low four bits of a message box type choose its buttons; the bits above them hold the
      // icon and other options.
      EXPECT_EQ(GetRecordedMessageBoxes()[0].type & 0xF, (unsigned)kMbOkCancel) << c.name;
    }
  }
}

TEST_F(ProductionTypesTest, AMissingFileKeepsTheEditorOpenAndIsNotCreated) {
  ASSERT_EQ(OpenProductionEdit(nullptr), 1);
  TempFolder empty;
  // The folder is changed only after opening, because opening needs the file too.
  ASSERT_EQ(SetProgramFolder(empty.Root().c_str()), 1);
  EXPECT_EQ(EndProductionEdit(nullptr, kProductionEditCmdOk), -1);
  // Read gives an empty string for a missing file, so this shows that saving did not create one.
  EXPECT_EQ(empty.Read("product.zrp"), "");
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, "product.zrp");
  EXPECT_EQ(OpenProductionEdit(nullptr), 0);  // opening without the file closes at once
}

}  // namespace
