// edit_weapon_csv.h -- the weapon catalogue written as the text table "weapon.csv".
#pragma once

#include <string>

#include "game/game_records.h"

// Clears the 16-byte buffer and writes the flag byte as eight characters from bit 7 to bit 0:
// "o" for a set bit, "x" for a clear one.
void FormatFlagBitsOX(char out[16], int flags);
// The header line, ending in LF.
const char* GetWeaponCsvHeader();
// One record's line, ending in LF. The name is quoted (its quotes doubled) only when it holds a
// comma, a double quote or a line end.
std::string FormatWeaponCsvLine(const WeaponRecord& weapon);
// Writes the header and one line per catalogue record (255, all zero without a catalogue) to
// "weapon.csv" in the program folder, replacing the whole file. Shows nothing; returns 0.
int ExportWeaponCsv();
