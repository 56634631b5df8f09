// weapon_info.h -- the weapon encyclopaedia's portable part: the sentences about a weapon's
// supply, abilities, boarding and cargo (shared with the unit details and the editor's weapon
// details), which weapons the list shows, its row texts, and its sort by any of eleven columns.
#pragma once

#include <cstddef>

struct WeaponRecord;

enum {
  kWeaponHeaderFirst = 21008,  // header buttons 21008-21018, columns 0-10
  kWeaponColumns = 11,
  kWeaponListWidth = 516,
  kWeaponRowHeight = 18,
};

// The sentences, in one shared buffer each (valid until the next call of the same builder).
// Supply: flag 1 "収納中の時" (+ "か、補給車の回りで" with flag 8) + "、補給可能です。", else
// "補給できません。". Abilities: "占領" (flag 1) and "渡河" (flag 0x80, not for a flying weapon)
// joined by "・" + "が、可能です。", else "". Boarding: the carriers of flags 1, 2, 4, 8, 0x10
// + "に、搭乗可能です。", else "". Cargo: the groups of weapons that may board a carrier class,
// "が、", the capacity (when not 0) and "部隊搭載可能です。"; "" for other classes or no group.
const char* FormatWeaponSupplyText(int supplyFlags);
const char* FormatWeaponAbilityText(int abilityFlags, int weapon);
const char* FormatWeaponBoardingText(int boardFlags);
const char* FormatWeaponCargoText(int weaponClass, int capacity);
// The same two over another catalogue than the game's (the editor's copy): the weapon itself,
// and the 255 records the cargo groups are counted over (empty text without a table).
const char* FormatWeaponAbilityTextOf(int abilityFlags, const WeaponRecord* weapon);
const char* FormatWeaponCargoTextIn(const WeaponRecord* table, int weaponClass, int capacity);
// The boarding bit a carrier class takes on (3 -> 4, 13 -> 1, 14 -> 0x10, 16 -> 8, 17 -> 2), 0 otherwise.
int GetCarrierBoardBit(int weaponClass);
// 1 for a carrier class (3, 13, 14, 16, 17): its details show the cargo sentence.
int IsCargoCarrierClass(int weaponClass);

// The rating icon column of a value: 0 below 20, 16 for 20-59, 32 for 60-99, 0 from 100.
int GetWeaponRatingColumn(int value);
// The rating text: "-" for 255, else the number.
void FormatWeaponRatingValue(int value, char out[8]);

// 1 when the list shows the weapon: class not 255, price not 0, serial not 255, producible.
int IsWeaponListed(int weapon);
// Fills `entries` with the listed weapons in index order; the count.
int BuildWeaponList(unsigned char entries[255]);
// The row text of a weapon (tab-separated, 11 fields).
void FormatWeaponListRow(int weapon, char* out, size_t size);
// Sorts the entries by a column 0-10 (ascending for 0 and 1, descending otherwise; names
// compare as text, descending); reverse flips every comparison.
void SortWeaponEntries(unsigned char* entries, int count, int column, int reverse);
// The header-click rule: reverse becomes 1 exactly when the same header as last time is clicked
// and reverse was 0.
int NextWeaponReverse(int clicked, int lastSorted, int reverse);
// 1 when the weapon is in one of the nation's three production lists.
int IsWeaponInProductionLists(int nation, int weapon);
