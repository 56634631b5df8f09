// weapon_info.cpp -- the weapon sentences, the weapon list's rows and its sort.
#include "display/weapon_info.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/game_tables.h"
#include "graphics/string_table.h"
#include "graphics/text_helpers.h"

namespace {

// Appends `text` to the buffer, cut to its size.
void Append(char* out, size_t size, const char* text) {
  // The builders append to a buffer that already holds a string, so each must store a terminator
  // first. When only the terminator's byte is left, nothing is added.
  size_t used = std::strlen(out);
  if (used + 1 >= size) return;
  std::snprintf(out + used, size - used, "%s", text);
}

// Appends a name of a "・"-joined list.
void AppendItem(char* out, size_t size, const char* text, int* count) {
  // The count is tested before it grows, so the first name gets no separator and each later one is
  // preceded by it.
  if ((*count)++) Append(out, size, "・");
  Append(out, size, text);
}

// Columns 4-6 are the attack of arms 0-2 and columns 7-9 their defence; any other column gives 0.
int ArmValue(const WeaponRecord& w, int column) {
  switch (column) {
    case 4: return w.arms[0].attack;
    case 5: return w.arms[1].attack;
    case 6: return w.arms[2].attack;
    case 7: return w.arms[0].defence;
    case 8: return w.arms[1].defence;
    case 9: return w.arms[2].defence;
  }
  return 0;
}

// Numeric columns only: the name column, 2, is compared as text in SortWeaponEntries. A missing
// record sorts as 0, and the price is read as unsigned so that large values don't turn negative.
long SortKey(int weapon, int column) {
  const WeaponRecord* w = GetWeapon(weapon);
  if (!w) return 0;
  switch (column) {
    case 0: return weapon;
    case 1: return w->weaponClass;
    case 3: return w->speed;
    case 10: return (u16)w->price;
  }
  return ArmValue(*w, column);
}

}  // namespace

// The vehicle flag counts only together with the site flag; alone it still gives the negative
// sentence.
const char* FormatWeaponSupplyText(int supplyFlags) {
  static char text[96];
  text[0] = 0;
  if (supplyFlags & kSupplyAtSite) {
    Append(text, sizeof text, "収納中の時");
    if (supplyFlags & kSupplyByVehicle) Append(text, sizeof text, "か、補給車の回りで");
    Append(text, sizeof text, "、補給可能です。");
  } else {
    Append(text, sizeof text, "補給できません。");
  }
  return text;
}

// Goes through FormatWeaponAbilityTextOf and so shares its buffer: a call of either one overwrites
// the other's text.
const char* FormatWeaponAbilityText(int abilityFlags, int weapon) {
  return FormatWeaponAbilityTextOf(abilityFlags, GetWeapon(weapon));
}

const char* FormatWeaponAbilityTextOf(int abilityFlags, const WeaponRecord* w) {
  static char text[64];
  text[0] = 0;
  int count = 0;
  if (abilityFlags & kAbilityOccupies) AppendItem(text, sizeof text, "占領", &count);
  // A null record drops only this item, since the move type can't be checked; the first ability
  // needs just its flag.
  if ((abilityFlags & kAbilityRivers) && w && w->moveType != 0) AppendItem(text, sizeof text, "渡河", &count);
  if (count) Append(text, sizeof text, "が、可能です。");
  return text;
}

const char* FormatWeaponBoardingText(int boardFlags) {
  static char text[96];
  static const struct {
    int bit, string;
  } kCarriers[] = {{1, 22413}, {2, 22417}, {4, 22403}, {8, 22416}, {0x10, 22414}};
  text[0] = 0;
  int count = 0;
  // The table's order, not the bits' order in the flags, fixes the order of the names. With flags
  // 1 and 8 the text is string 22413, the separator, string 22416 and the ending.
  for (const auto& carrier : kCarriers)
    if (boardFlags & carrier.bit) AppendItem(text, sizeof text, LoadStringShort(carrier.string), &count);
  if (count) Append(text, sizeof text, "に、搭乗可能です。");
  return text;
}

// The same bit is read from both sides: FormatWeaponBoardingText names the carriers in a weapon's
// flags, while the cargo text looks for the weapons that have a carrier's bit.
int GetCarrierBoardBit(int weaponClass) {
  switch (weaponClass) {
    case 3: return 4;
    case 13: return 1;
    case 14: return 0x10;
    case 16: return 8;
    case 17: return 2;
  }
  return 0;
}

int IsCargoCarrierClass(int weaponClass) { return GetCarrierBoardBit(weaponClass) != 0; }

const char* FormatWeaponCargoText(int weaponClass, int capacity) {
  return FormatWeaponCargoTextIn(GetWeaponTable(), weaponClass, capacity);
}

// Reads kWeaponCount records, so the table must hold that many. The buffer is emptied before the
// early return, so an unsuitable class doesn't show the previous text.
const char* FormatWeaponCargoTextIn(const WeaponRecord* table, int weaponClass, int capacity) {
  static char text[128];
  text[0] = 0;
  int bit = GetCarrierBoardBit(weaponClass);
  if (!bit || !table) return text;
  // Only whether a group is above 0 matters later. A weapon of a class without a case, for example
  // 3 or 7, adds to no group even if it may board.
  int groups[5] = {0, 0, 0, 0, 0};  // helicopters, VTOL, aircraft, ground units, infantry
  for (int i = 0; i < kWeaponCount; i++) {
    if (!(table[i].boardFlags & bit)) continue;
    switch (table[i].weaponClass) {
      case 4: case 5: groups[0]++; break;
      case 2: groups[1]++; break;
      case 0: case 1: groups[2]++; break;
      case 6: case 8: case 9: case 10: case 11: case 12: case 15: groups[3]++; break;
      case 18: groups[4]++; break;
    }
  }
  static const char* const kGroupNames[5] = {"ﾍﾘｺﾌﾟﾀｰ", "ＶＴＯＬ", "航空機", "地上部隊", "歩兵"};
  int count = 0;
  for (int g = 0; g < 5; g++)
    if (groups[g]) AppendItem(text, sizeof text, kGroupNames[g], &count);
  if (!count) return text;
  Append(text, sizeof text, "が、");
  // A capacity of 0 leaves out the number but keeps the sentence. Infantry alone with capacity 2
  // gives "歩兵が、2部隊搭載可能です。".
  if (capacity != 0) {
    char number[12];
    std::snprintf(number, sizeof number, "%d", capacity);
    Append(text, sizeof text, number);
  }
  Append(text, sizeof text, "部隊搭載可能です。");
  return text;
}

// The result is a pixel offset into the rating sheet, whose icons are 16 wide. 59 gives 16 and 60
// gives 32, while 255, printed as "-", falls under the last return.
int GetWeaponRatingColumn(int value) {
  if (value < 20) return 0;
  if (value < 60) return 16;
  if (value < 100) return 32;
  return 0;
}

void FormatWeaponRatingValue(int value, char out[8]) {
  if (value == 255) {
    std::snprintf(out, 8, "-");
  } else {
    std::snprintf(out, 8, "%d", value);
  }
}

int IsWeaponListed(int weapon) {
  const WeaponRecord* w = GetWeapon(weapon);
  if (!w) return 0;
  return w->weaponClass != kNoIndex && (u16)w->price != 0 && w->serial != kNoIndex && (w->kindFlags & kKindProducible);
}

int BuildWeaponList(unsigned char entries[255]) {
  int count = 0;
  // Index order is also the order of column 0, so a fresh list already counts as sorted by its
  // first header.
  for (int i = 0; i < kWeaponCount; i++)
    if (IsWeaponListed(i)) entries[count++] = (unsigned char)i;
  return count;
}

void FormatWeaponListRow(int weapon, char* out, size_t size) {
  const WeaponRecord* w = GetWeapon(weapon);
  if (!w) {
    if (size) out[0] = 0;
    return;
  }
  char className[9], name[17];
  LoadWeaponClassName(w->weaponClass, className);
  CopyFieldText(name, w->name, 16);
  // Every field ends in a tab, the last one too, and DrawWeaponListRow splits the row at them. The
  // number shown is the index + 1, and the price is stored in tens: 250 is shown as 2500.
  std::snprintf(out, size, "%d\t%s\t%s\t%2d\t%d\t%d\t%d\t%d\t%d\t%d\t%ld\t", weapon + 1, className, name, w->speed,
                w->arms[0].attack, w->arms[1].attack, w->arms[2].attack, w->arms[0].defence, w->arms[1].defence,
                w->arms[2].defence, (long)(u16)w->price * 10);
}

void SortWeaponEntries(unsigned char* entries, int count, int column, int reverse) {
  auto comes_first = [column, reverse](unsigned char a, unsigned char b) {
    int order;  // < 0 when a comes first
    if (column == 2) {
      char na[17] = "", nb[17] = "";
      if (const WeaponRecord* w = GetWeapon(a)) CopyFieldText(na, w->name, 16);
      if (const WeaponRecord* w = GetWeapon(b)) CopyFieldText(nb, w->name, 16);
      // The names are swapped to get descending order; a missing record compares as an empty name.
      order = CompareNames(nb, na);
    } else {
      long ka = SortKey(a, column), kb = SortKey(b, column);
      // For speeds 5 and 3 in column 3, kb - ka is -2, so the faster weapon comes first.
      long difference = column <= 1 ? ka - kb : kb - ka;
      order = difference < 0 ? -1 : difference > 0 ? 1 : 0;
    }
    // Negating the order leaves ties at 0, so the comparison stays a valid strict ordering in both
    // directions.
    if (reverse) order = -order;
    return order < 0;
  };
  // The stable sort keeps ties in their previous order: sorting by speed and then by class leaves
  // each class ordered by speed.
  if (count > 1) std::stable_sort(entries, entries + count, comes_first);
}

// Clicking one header three times after another was sorted gives 0, 1, 0; changing to a different
// header gives 0.
int NextWeaponReverse(int clicked, int lastSorted, int reverse) { return clicked == lastSorted && !reverse ? 1 : 0; }

int IsWeaponInProductionLists(int nation, int weapon) {
  const NationRecord* record = GetNation(nation);
  // The range test comes before the search, so an index outside the weapon table can't match a
  // list entry by chance.
  if (!record || weapon < 0 || weapon >= kWeaponCount) return 0;
  for (int list = 0; list < 3; list++)
    for (int i = 0; i < 20; i++)
      if (record->producible[list][i] == weapon) return 1;
  return 0;
}
