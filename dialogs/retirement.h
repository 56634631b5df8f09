// retirement.h -- the retirement table "退　役　表": a nation's units in a list that eight column
// buttons sort ("NO", "TP", "部隊名", "兵器名", "機数", "Ｌｖ", "士気", "Full"), from which the
// person picks any number to retire; retiring deletes them without refund. No command opens the
// dialog (retirement_win32.h). Portable: the rows, the sort and the deletion.
#pragma once

#include <cstddef>

#include "game/game_records.h"

enum RetirementColumn {
  kRetireColumnNumber = 0,    // "NO": the slot, ascending
  kRetireColumnType = 1,      // "TP": the weapon class, ascending
  kRetireColumnName = 2,      // "部隊名": the unit's name
  kRetireColumnWeapon = 3,    // "兵器名": the weapon's name
  kRetireColumnStrength = 4,  // "機数": planes, most first
  kRetireColumnLevel = 5,     // "Ｌｖ": experience, most first
  kRetireColumnMorale = 6,    // "士気": most first
  kRetireColumnFuel = 7,      // "Full": fuel, most first
  kRetireColumnCount = 8,
  kRetireRowTextBytes = 24,
};

// The nation's units in the table's order.
struct RetirementList {
  int count;                          // 0-40
  u8 parties[kPartySlotsPerNation];   // party indices
};

// The column buttons' texts, 0-7.
const char* GetRetirementColumnTitle(int column);
// The used units of nation 1-4 in slot order (none for another nation). Returns the count.
int BuildRetirementList(int nation, RetirementList* out);
// Orders the list by a column (equal keys keep their order); another column changes nothing.
void SortRetirementList(RetirementList* list, int column);
// The texts of one row, column by column: slot "%2d", weapon class "%2d", the names, "%2d"
// strength, the rank letter, "%2d" morale, "%3d" fuel; and the weapon class for the icon.
struct RetirementRow {
  char text[kRetireColumnCount][kRetireRowTextBytes];
  int weaponClass;  // 255 for a unit without a weapon
};
void FormatRetirementRow(int party, RetirementRow* out);
// Deletes the units (taken off their hex or site, out of their carrier, their cargo with them,
// their labels released); nothing is paid back. Indices that hold no unit are skipped. Returns
// how many were deleted.
int RetireParties(const u8* parties, int count);
