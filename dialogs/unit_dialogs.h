// unit_dialogs.h -- what the three dialogs of one unit offer and show: the boarding and landing
// choice "搭載／着艦" (which carriers and site-stored units the ordered unit may board), the
// unit details form "部隊詳細情報" and the renaming of a unit. Portable; the dialogs are in
// unit_dialogs_win32.h.
#pragma once

#include "game/game_records.h"

enum {
  kPlaceOnListId = 24006,
  kPlaceOnItemHeight = 18,
  kPlaceOnMaxEntries = 1 + kSiteStoreSlots,  // the cell's unit and the site's stored units
  kPlaceOnTextBytes = 96,
  kPlaceOnColumns = 5,
  kPlaceOnColumnBytes = 40,
  kPlaceOnCancelled = 255,
  kPartyNameEditId = 23000,
  kPartyNameBytes = 16,
};

// One candidate of the boarding list.
struct PlaceOnEntry {
  u8 unit;                       // party index
  int available;                 // CanBoardParty(moving unit, this unit)
  int iconCode;                  // the weapon class
  int nation;                    // the entry unit's nation
  char text[kPlaceOnTextBytes];  // "\t%16s\t%d\t%s\t%s\t" (the cell's unit) or without the last tab
};

// The candidates for the unit of the order in progress on the map cell `cell` (the order hex's
// copy): the cell's unit first unless it is none or the moving unit, then the units stored in
// the cell's site in storage order. Writes at most kPlaceOnMaxEntries entries and their count;
// returns the index of the first entry that may be boarded, or -1.
int BuildPlaceOnList(const HexCell* cell, PlaceOnEntry* out, int* count);
// A candidate's cargo column: "%d/%d" of its loaded units (the moving unit not counted when it
// is already aboard) and its capacity, or five blanks when its weapon carries nothing.
void FormatPlaceOnCargo(int carrier, int moving, char out[16]);
// The item painter's columns: the text split at tabs into at most five columns of at most 40
// bytes each (cut on a character boundary); returns the count.
int SplitPlaceOnColumns(const char* text, char columns[kPlaceOnColumns][kPlaceOnColumnBytes + 1]);
// The x of column i: left + 16 for the first, each next 7 x (length of the previous) + 14 further.
int GetPlaceOnColumnX(int left, const char columns[kPlaceOnColumns][kPlaceOnColumnBytes + 1], int i);

// ---- Unit details ----
enum {
  kDetailsFormWidth = 489,
  kDetailsFormHeight = 345,
  kDetailsMaxCargo = 6,
};

// One weapon slot row of the form.
struct PartyDetailsSlot {
  int y;           // the row's top: 249, 268, 287
  char range[8];   // "%d", "-" for 255
  int attack;      // the attack rating
  int defence;     // the defence rating
  int possible;    // 1: string 22902 "可能", 0: 22903 "不可能"
};

// Everything the form shows of a unit and its weapon but the weapon sentences and pictures.
struct PartyDetailsView {
  int unit;
  int weapon;                 // 255 for a free slot
  int nation;                 // the icon row: the unit's nation, 5 for unit 255
  int iconCode;               // the weapon class
  int altitude;               // the background photo of the weapon picture
  int pictureNumber;          // "real%03df.bmp"
  char name[17];
  char strength[8];           // "%d"
  char morale[8];
  char experience[8];
  char rank[3];
  char x[8], y[8];
  char className[9];
  char weaponName[17];
  char vision[8];
  char moveType[14];
  char ammunition[16];        // "%d/%d"
  char speed[16];             // "%d/%d"
  int speedBlue;              // the speed in blue (a river-crossing ground weapon)
  char fuel[8];               // "%3d"
  char fuelMax[8];            // "/%3d"
  int showSentence;           // 1 when the unit carries nothing: the carrying or boarding sentence
  int cargoSentence;          // 1 for a carrier class (3, 13, 14, 16, 17): the cargo sentence
  int cargoCount;             // names of the loaded units
  char cargoNames[kDetailsMaxCargo][17];
  PartyDetailsSlot slots[3];
};

// Fills the view; 0 (only the unit index and row 5 set) for a free or unknown slot.
int BuildPartyDetailsView(int unit, PartyDetailsView* out);
// Where loaded unit i's name goes: three a row at x 56, 196, 336, rows at y 185 and 206.
void GetPartyDetailsCargoPos(int i, int* x, int* y);
// 1 for the weapon classes whose sentence is the cargo sentence (3, 13, 14, 16, 17).
int IsCarrierClass(int weaponClass);

// ---- Renaming ----
// The unit's 16-byte name into a 17-byte buffer, terminated; 0 (empty) for a free slot.
int GetPartyNameForEdit(int unit, char out[kPartyNameBytes + 1]);
// The unit's name becomes `text`, cut to 16 bytes on a character boundary and padded with
// zeros (an empty text gives an empty name). 1, or 0 for a free or unknown slot.
int SetPartyNameFromEdit(int unit, const char* text);
