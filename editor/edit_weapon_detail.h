// edit_weapon_detail.h -- what the editor's weapon detail dialog shows of one catalogue weapon:
// its text fields with their places, the value bars, the pictures it names, and the switch
// between the weapon and the weapon it transforms into. The Win32 dialog draws these.
//
// Design notes:
//  1. Every place is in the dialog's 448 x 300 canvas. Texts are 12-pixel Mincho, single line,
//     vertically centred; the sentences come from the weapon encyclopaedia's builders, over the
//     editor's own catalogue.
//  2. Classes are the catalogue's (0-18). The class name is the editor's string that names the
//     class (its strings 57-76 follow an order of their own); the carrying sentence is shown for
//     the carrier classes a weapon can board, the boarding sentence for every other weapon.
//  3. The photograph is the game's front view of the weapon ("real%03df.bmp" with the weapon's
//     picture number, as the battles show it) from the game's "WeaponPath" folder.
#pragma once

#include <string>
#include <vector>

#include "game/game_records.h"

enum {
  kWeaponDetailWidth = 448,  // the dialog's client and canvas
  kWeaponDetailHeight = 300,
  kWeaponDetailPanel = 186,        // the panel background, drawn at (10, 0) with key 255
  kWeaponDetailFlagFirst = 187,    // nationality flags 0-10
  kWeaponDetailClassFirst = 198,   // class icons 0-19 (monochrome, 16 x 16)
  kWeaponDetailBars = 219,         // the value bars: 48 x 32, three bands by two rows
  kWeaponDetailNoTarget = 255,
};

enum WeaponDetailAlign { kDetailLeft = 0, kDetailCentre = 1, kDetailRight = 2 };

// One text of the page.
struct WeaponDetailText {
  int left, top, right, bottom;
  std::string text;  // Shift-JIS
  int align;         // WeaponDetailAlign
  int blue;          // 1: drawn in blue (the speed of a ground weapon that crosses rivers)
};

// One value bar: the 16 x 16 cell (column, row) of bitmap 219 at (x + 23, y), the value text
// ("-" for 255) at (x + 55, y + 2).
struct WeaponDetailBar {
  int x, y;
  int column, row;  // pixels into the bar picture
  std::string value;
};

// The texts of the page for a weapon (strings from the editor's string table).
std::vector<WeaponDetailText> BuildWeaponDetailTexts(const WeaponRecord& weapon);
// The six bars (attack at x 110 and defence at x 374 on the rows of the three weapon slots).
std::vector<WeaponDetailBar> BuildWeaponDetailBars(const WeaponRecord& weapon);
// The rows of the three weapon slots: y = 184 + 19 w.
int GetWeaponDetailSlotRow(int slot);
// The class icon's bitmap (198 + class) and the flag's (187 + nationality); 0 when the value
// names none.
int GetWeaponDetailClassBitmap(const WeaponRecord& weapon);
int GetWeaponDetailFlagBitmap(const WeaponRecord& weapon);
// The photograph's path: the folder (with its trailing separator) and "real%03df.bmp".
std::string GetWeaponDetailPhotoPath(const char* folder, const WeaponRecord& weapon);

// The switch of button 1040: the dialog opened on `base` (its target 255 or a catalogue
// index). 1 when a switch exists.
int HasWeaponDetailTarget(int base);
// The weapon shown after a press when `shown` is shown: the target after the base, the base
// after the target; the button's new text into `buttonText` ("<<変形" while the target is
// shown, "変形>>" while the base is). Without a target the shown weapon stays.
int NextWeaponDetailShown(int base, int shown, std::string* buttonText);
