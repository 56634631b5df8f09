// edit_weapon_detail.cpp -- the editor's weapon detail page: its texts, bars and pictures.
#include "editor/edit_weapon_detail.h"

#include <cstdio>
#include <cstring>

#include "display/weapon_info.h"
#include "editor/edit_map_buffer.h"
#include "graphics/string_table.h"

namespace {

// Turns one weapon record into plain data for the dialog to draw: placed texts, value bars, bitmap
// numbers and a photograph path. The builders change nothing; beyond the record they read string
// resources and, for cargo and transformation, the editor's weapon table. Texts and bars of a
// weapon slot take their height from the same row function, so they stay aligned. Nation, class
// and movement values beyond their lists give an empty text, or bitmap 0, instead of an index
// outside a table.
enum {
  kStrPossible = 55,       // "可能"
  kStrImpossible = 56,     // "不可能"
  kStrNationalityFirst = 29,
  kStrNoNationality = 97,  // "－－－－－－－－"
  kStrMoveFirst = 77,      // movement types 0-4
  kClassNames = 20,
  kNationalities = 10,
  kMoveTypes = 5,
  kSlotRowFirst = 184,
  kSlotRowStep = 19,
};

// 24 bytes hold even a 64-bit long with its sign and terminator.
std::string Number(long value) {
  char text[24];
  snprintf(text, sizeof text, "%ld", value);
  return text;
}

// A string of the editor's table cut to `bytes` (never half a character: LoadStringShort's
// buffer keeps whole characters).
std::string EditorString(int id, int bytes) {
  char text[64];
  // The extra byte is for the terminator, and the buffer caps the text at 63 bytes. A limit of 8
  // leaves room for four double-byte characters.
  LoadStringInto(id, text, bytes + 1 < (int)sizeof text ? bytes + 1 : (int)sizeof text);
  return text;
}

// 255 marks a weapon slot without a range and is shown as a dash.
std::string RangeText(int range) { return range == 255 ? "-" : Number(range); }

// The editor's class names (strings 57-76) are listed in an order of their own; each class of
// the catalogue takes the one that names it: 0 戦闘機, 1 攻撃機, 2 ＶＴＯＬ, 3 輸送機, 4 攻撃ヘリ,
// 5 輸送ヘリ (the helicopter that carries its infantry), 6 戦車, 7 軽戦車, 8 偵察車, 9 自走砲,
// 10 対空車両, 11 補給車, 12 輸送車 (the infantry's carrier), 13 空母, 14 ヘリ空母, 15 戦艦,
// 16 揚陸艦, 17 輸送艦, 18 歩兵; 19 ヘリ空母 as the list's last name. "偵察機" names no class.
const int kClassNameString[20] = {57, 58, 59, 61, 62, 69, 63, 64, 67, 66, 65, 71, 70, 73, 76, 72, 75, 74, 68, 76};

}  // namespace

int GetWeaponDetailSlotRow(int slot) { return kSlotRowFirst + kSlotRowStep * slot; }

std::vector<WeaponDetailText> BuildWeaponDetailTexts(const WeaponRecord& w) {
  std::vector<WeaponDetailText> texts;
  auto add = [&texts](int l, int t, int r, int b, const std::string& text, int align, int blue = 0) {
    texts.push_back(WeaponDetailText{l, t, r, b, text, align, blue});
  };
  const int maker = w.makerNation;
  // Makers 0-9 take strings 29-38, so maker 3 reads string 32. Maker 10 shows the dashes, and a
  // higher value shows nothing.
  add(324, 14, 430, 30,
      maker < kNationalities ? EditorString(kStrNationalityFirst + maker, 16)
                             : maker == kNationalities ? EditorString(kStrNoNationality, 16) : std::string(),
      kDetailRight);
  const u16 price = w.price;
  // The record holds a tenth of the price shown: 250 appears as 2500.
  add(324, 34, 430, 50, Number((long)price * 10), kDetailRight);
  // The class goes through the order table, not straight to a string number: class 5 reads string
  // 69, class 6 string 63.
  add(120, 60, 176, 76, w.weaponClass < kClassNames ? EditorString(kClassNameString[w.weaponClass], 8) : std::string(),
      kDetailCentre);
  // A name that fills all 16 bytes has no terminator in the record; the zeroed 17th byte supplies
  // it.
  char name[17] = {};
  memcpy(name, w.name, 16);
  add(240, 60, 356, 76, name, kDetailLeft);
  add(418, 60, 430, 76, Number(w.sightRange), kDetailCentre);
  add(98, 80, 198, 96, w.moveType < kMoveTypes ? EditorString(kStrMoveFirst + w.moveType, 12) : std::string(),
      kDetailLeft);
  add(260, 80, 280, 96, Number(w.attacks), kDetailRight);
  // Blue needs both a movement type other than 0 and the river ability.
  add(330, 80, 366, 96, Number(w.speed), kDetailCentre, w.moveType != 0 && (w.abilityFlags & kAbilityRivers) ? 1 : 0);
  const u16 fuel = w.fuel;
  add(396, 80, 428, 96, Number(fuel), kDetailCentre);
  add(98, 99, 430, 115, FormatWeaponAbilityTextOf(w.abilityFlags, &w), kDetailLeft);
  add(98, 119, 430, 135, FormatWeaponSupplyText(w.supplyFlags), kDetailLeft);
  // Both sentences share this one field, so the class decides which is built. The cargo sentence
  // gets the editor's own table to look weapons up in.
  add(38, 138, 428, 154,
      IsCargoCarrierClass(w.weaponClass) ? FormatWeaponCargoTextIn(EditGetWeaponTable(), w.weaponClass, w.cargoCapacity)
                                         : FormatWeaponBoardingText(w.boardFlags),
      kDetailLeft);
  for (int slot = 0; slot < 3; slot++) {
    const int y = GetWeaponDetailSlotRow(slot);
    const WeaponArm& arm = w.arms[slot];
    // Rows fall at 184, 203 and 222. A height of 18 in a step of 19 leaves one pixel between them.
    add(186, y, 258, y + 18, RangeText(arm.range), kDetailCentre);
    add(262, y, slot == 0 ? 336 : 334, y + 18, EditorString(arm.type ? kStrPossible : kStrImpossible, 16), kDetailCentre);
  }
  return texts;
}

std::vector<WeaponDetailBar> BuildWeaponDetailBars(const WeaponRecord& w) {
  std::vector<WeaponDetailBar> bars;
  for (int slot = 0; slot < 3; slot++) {
    const int y = GetWeaponDetailSlotRow(slot) + 1;
    const WeaponArm& arm = w.arms[slot];
    char value[8];
    // The buffer is used twice. Each bar copies it into its own string, so formatting the defence
    // leaves the attack text intact.
    FormatWeaponRatingValue(arm.attack, value);
    bars.push_back(WeaponDetailBar{110, y, GetWeaponRatingColumn(arm.attack), 0, value});
    FormatWeaponRatingValue(arm.defence, value);
    bars.push_back(WeaponDetailBar{374, y, GetWeaponRatingColumn(arm.defence), 16, value});
  }
  return bars;
}

int GetWeaponDetailClassBitmap(const WeaponRecord& w) {
  // Class 19 gives 217, the last icon; class 20 and above give 0.
  return w.weaponClass < kClassNames ? kWeaponDetailClassFirst + w.weaponClass : 0;
}

int GetWeaponDetailFlagBitmap(const WeaponRecord& w) {
  // Unlike the name lists, the limit is inclusive: nation 10 has a flag too, 197, just below the
  // first class icon at 198.
  return w.makerNation <= kNationalities ? kWeaponDetailFlagFirst + w.makerNation : 0;
}

std::string GetWeaponDetailPhotoPath(const char* folder, const WeaponRecord& w) {
  char name[32];
  const u16 picture = w.pictureNumber;
  // The number is padded to at least three digits, so picture 7 gives "real007f.bmp".
  snprintf(name, sizeof name, "real%03df.bmp", picture);
  // No separator is added, so the folder must end in one. A null folder leaves the bare file name.
  return std::string(folder ? folder : "") + name;
}

int HasWeaponDetailTarget(int base) {
  const WeaponRecord* table = EditGetWeaponTable();
  // The base is checked before it is used as an index, so -1 or a missing table simply means no
  // switch.
  if (!table || base < 0 || base >= kWeaponCount) return 0;
  const int target = table[base].transformTarget;
  return target != kWeaponDetailNoTarget && target < kWeaponCount;
}

int NextWeaponDetailShown(int base, int shown, std::string* buttonText) {
  // This test also guarantees the table and the index used below. When it fails, the button text
  // is left untouched.
  if (!HasWeaponDetailTarget(base)) return shown;
  const int target = EditGetWeaponTable()[base].transformTarget;
  // With base 10 and target 42, showing 10 leads to 42 and "<<変形". Showing 42, or anything else
  // that is not the base, leads back to 10.
  const int next = shown == base ? target : base;
  if (buttonText) *buttonText = next == base ? "変形>>" : "<<変形";
  return next;
}
