// The weapon detail page: its texts and places, the class names of the catalogue's classes, the
// sentences over the editor's catalogue, the bars, the pictures it names and the transform switch.
#include <cstring>
#include <string>
#include <vector>

#include "editor/edit_map_buffer.h"
#include "editor/edit_weapon_detail.h"
#include "tests/editor/editor_fixture.h"

namespace edittest {
namespace {

// Checks the weapon detail page without painting it: the builders turn a catalogue record into
// lists of placed texts and bars, bitmap numbers and a photograph path, and the tests read those.
// Texts carry no name, so they are found by the left and top of their rectangle, and moving one on
// the page means changing its numbers here. The records live in the editor's shared catalogue,
// because some results depend on other records too: what a carrier can carry, and the target of a
// transform.
class WeaponDetailTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // Clears records left from elsewhere, which could add to the carrier sentences. Zero is still
    // a real value in places: class 0 is "戦闘機" and nation 0 "アメリカ".
    memset(EditGetWeaponTable(), 0, kWeaponCatalogueSize);
  }
  WeaponRecord& Weapon(int i) { return EditGetWeaponTable()[i]; }
  // The text drawn in the rectangle starting at (left, top).
  static std::string TextAt(const std::vector<WeaponDetailText>& texts, int left, int top, int* align = nullptr,
                            int* blue = nullptr) {
    // The first match wins. The out values are written only on a match, so after a miss they keep
    // what the caller had.
    for (const WeaponDetailText& t : texts)
      if (t.left == left && t.top == top) {
        if (align) *align = t.align;
        if (blue) *blue = t.blue;
        return t.text;
      }
    // Differs from "", which means that a text is there but empty.
    return "(none)";
  }
};

TEST_F(WeaponDetailTest, TheFieldsStandInTheirPlacesWithTheirTexts) {
  WeaponRecord& w = Weapon(7);
  SetFieldText(w.name, 16, "試作戦車");
  w.makerNation = 9;
  w.price = 4500;
  w.weaponClass = 6;
  w.sightRange = 3;
  w.moveType = 1;
  w.attacks = 8;
  w.speed = 5;
  w.fuel = 1200;
  w.abilityFlags = 0x81;  // occupies, crosses rivers
  w.supplyFlags = 0x09;
  w.boardFlags = 0x04;
  // The first value is the range, where 255 is shown as "-". The fifth is the type that picks
  // "不可能" for 0 and "可能" for 1.
  w.arms[0] = {255, 0, 10, 20, 0, 0};
  w.arms[1] = {2, 0, 40, 80, 1, 0};
  const auto texts = BuildWeaponDetailTexts(w);
  int align = -1, blue = -1;
  EXPECT_EQ(TextAt(texts, 324, 14, &align), "日本");
  EXPECT_EQ(align, kDetailRight);
  // The page shows ten times the stored price: 4500 becomes 45000. The CSV export writes the
  // stored number.
  EXPECT_EQ(TextAt(texts, 324, 34, &align), "45000");
  EXPECT_EQ(align, kDetailRight);
  EXPECT_EQ(TextAt(texts, 120, 60, &align), "戦車");
  EXPECT_EQ(align, kDetailCentre);
  EXPECT_EQ(TextAt(texts, 240, 60), "試作戦車");
  EXPECT_EQ(TextAt(texts, 418, 60), "3");
  EXPECT_EQ(TextAt(texts, 98, 80), "地上(ｷｬﾀﾋﾟﾗ)");
  EXPECT_EQ(TextAt(texts, 260, 80), "8");
  EXPECT_EQ(TextAt(texts, 330, 80, nullptr, &blue), "5");
  EXPECT_EQ(blue, 1) << "a ground weapon that crosses rivers shows its speed in blue";
  EXPECT_EQ(TextAt(texts, 396, 80), "1200");
  EXPECT_EQ(TextAt(texts, 98, 99), "占領・渡河が、可能です。");
  EXPECT_EQ(TextAt(texts, 98, 119), "収納中の時か、補給車の回りで、補給可能です。");
  EXPECT_EQ(TextAt(texts, 38, 138), "輸送機に、搭乗可能です。");
  EXPECT_EQ(TextAt(texts, 186, 184), "-") << "range 255";
  EXPECT_EQ(TextAt(texts, 186, 203), "2");
  EXPECT_EQ(TextAt(texts, 262, 184), "不可能");
  EXPECT_EQ(TextAt(texts, 262, 203), "可能");
  // The two rows end at different right edges, 336 and 334. The loop would pass if a text were
  // absent, but the TextAt checks above have already found both.
  for (const WeaponDetailText& t : texts) {
    if (t.left == 262 && t.top == 184) { EXPECT_EQ(t.right, 336); }
    if (t.left == 262 && t.top == 203) { EXPECT_EQ(t.right, 334); }
  }
  w.moveType = 0;  // flying: never blue
  // Only the move type has changed, the river flag is still set, and blue was 1 before, so the 0
  // must come from this call.
  TextAt(BuildWeaponDetailTexts(w), 330, 80, nullptr, &blue);
  EXPECT_EQ(blue, 0);
}

TEST_F(WeaponDetailTest, EachClassOfTheCatalogueTakesTheEditorsNameForIt) {
  const char* const names[] = {"戦闘機", "攻撃機", "ＶＴＯＬ", "輸送機", "攻撃ヘリ", "輸送ヘリ", "戦車",
                               "軽戦車", "偵察車", "自走砲", "対空車両", "補給車", "輸送車", "空母",
                               "ヘリ空母", "戦艦", "揚陸艦", "輸送艦", "歩兵"};
  WeaponRecord& w = Weapon(0);
  // Classes 0 to 18 map to consecutive bitmaps from 198, so the tank, class 6, has 204.
  for (int c = 0; c < 19; c++) {
    w.weaponClass = (u8)c;
    EXPECT_EQ(TextAt(BuildWeaponDetailTexts(w), 120, 60), names[c]) << c;
    EXPECT_EQ(GetWeaponDetailClassBitmap(w), 198 + c);
  }
  // An unknown class still places a text, but an empty one, and 0 stands for no bitmap.
  w.weaponClass = 255;
  EXPECT_EQ(TextAt(BuildWeaponDetailTexts(w), 120, 60), "");
  EXPECT_EQ(GetWeaponDetailClassBitmap(w), 0);
}

TEST_F(WeaponDetailTest, NoNationalityShowsDashesAndTheLastFlag) {
  WeaponRecord& w = Weapon(0);
  w.makerNation = 10;
  EXPECT_EQ(TextAt(BuildWeaponDetailTexts(w), 324, 14), "－－－－－－－－");
  // Flags count up from 187, so nation 10, the one without a nationality, has 187 + 10 = 197.
  // Nation 11 is past the end and gives 0.
  EXPECT_EQ(GetWeaponDetailFlagBitmap(w), 197);
  w.makerNation = 0;
  EXPECT_EQ(TextAt(BuildWeaponDetailTexts(w), 324, 14), "アメリカ");
  EXPECT_EQ(GetWeaponDetailFlagBitmap(w), 187);
  w.makerNation = 11;
  EXPECT_EQ(GetWeaponDetailFlagBitmap(w), 0);
}

TEST_F(WeaponDetailTest, ACarrierShowsWhatItCarriesCountedOverTheEditorsCatalogue) {
  Weapon(1).weaponClass = 6;  // a tank that boards transport planes
  Weapon(1).boardFlags = 0x04;
  Weapon(2).weaponClass = 18;  // infantry that boards them too
  Weapon(2).boardFlags = 0x04;
  WeaponRecord& plane = Weapon(0);
  plane.weaponClass = 3;
  plane.cargoCapacity = 2;
  // Only the plane is passed in; the kinds it carries are gathered from the catalogue records
  // whose boardFlags admit them. Class 6 is named by its group, "地上部隊", and class 18 as "歩兵".
  EXPECT_EQ(TextAt(BuildWeaponDetailTexts(plane), 38, 138), "地上部隊・歩兵が、2部隊搭載可能です。");
}

TEST_F(WeaponDetailTest, BarsTakeTheirBandsAndValues) {
  WeaponRecord& w = Weapon(0);
  w.arms[0] = {1, 0, 10, 255, 0, 0};
  w.arms[1] = {1, 0, 40, 80, 0, 0};
  w.arms[2] = {1, 0, 120, 99, 0, 0};
  const auto bars = BuildWeaponDetailBars(w);
  ASSERT_EQ(bars.size(), 6u);
  // Each weapon slot gives two bars, attack at x 110 and defence at x 374, with rows 19 pixels
  // apart. The value picks the column: 10 takes 0, 40 takes 16, 80 and 99 take 32. Both 120 and
  // 255 fall back to column 0, but 120 is still printed while 255 becomes "-".
  const struct {
    int x, y, column, row;
    const char* value;
  } expected[] = {{110, 185, 0, 0, "10"},  {374, 185, 0, 16, "-"},   {110, 204, 16, 0, "40"},
                  {374, 204, 32, 16, "80"}, {110, 223, 0, 0, "120"}, {374, 223, 32, 16, "99"}};
  for (size_t i = 0; i < 6; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(bars[i].x, expected[i].x);
    EXPECT_EQ(bars[i].y, expected[i].y);
    EXPECT_EQ(bars[i].column, expected[i].column);
    EXPECT_EQ(bars[i].row, expected[i].row);
    EXPECT_EQ(bars[i].value, expected[i].value);
  }
}

TEST_F(WeaponDetailTest, ThePhotographIsTheGamesFrontViewOfTheWeapon) {
  Weapon(0).pictureNumber = 42;
  // The number is padded to three digits, and the folder is passed with its closing backslash.
  EXPECT_EQ(GetWeaponDetailPhotoPath("C:\\game\\real\\", Weapon(0)), "C:\\game\\real\\real042f.bmp");
}

TEST_F(WeaponDetailTest, TheSwitchGoesToTheTargetAndBackAndItsArrowShowsTheWay) {
  Weapon(4).transformTarget = 9;
  Weapon(9).transformTarget = 255;  // the target itself names none: the switch still returns
  std::string text;
  EXPECT_EQ(HasWeaponDetailTarget(4), 1);
  // The first argument is the chosen weapon and stays 4 throughout; the second is the one now
  // shown. The way back therefore needs nothing from record 9.
  EXPECT_EQ(NextWeaponDetailShown(4, 4, &text), 9);
  EXPECT_EQ(text, "<<変形");
  EXPECT_EQ(NextWeaponDetailShown(4, 9, &text), 4);
  EXPECT_EQ(text, "変形>>");
  Weapon(5).transformTarget = 255;
  EXPECT_EQ(HasWeaponDetailTarget(5), 0);
  // Without a target both the shown weapon and the caller's text must stay as they were.
  text = "unchanged";
  EXPECT_EQ(NextWeaponDetailShown(5, 5, &text), 5);
  EXPECT_EQ(text, "unchanged");
  // Indexes outside the catalogue, whose records run from 0 to 254, count as having no target.
  EXPECT_EQ(HasWeaponDetailTarget(-1), 0);
  EXPECT_EQ(HasWeaponDetailTarget(255), 0);
}

}  // namespace
}  // namespace edittest
