// edit_product_weapons.h -- the production-weapon editor's rules: the work table of the four
// nations' three weapon lists, the row filter of the two lists, adding, removing and clearing.
//
// The work table holds 4 nations x 3 lists (0 air, 1 ground, 2 sea) x 20 slots, entry
// n * 60 + k * 20 + i, 255 an empty slot. The dialog edits it and the map takes it on OK only
// (the clear-all button too: Cancel keeps every list as it was).
#pragma once

#include "game/game_records.h"

enum {
  kProductWorkSize = 240,
  kProductListSlots = 20,
  kProductNationalityAny = 10,  // a weapon listed under every nationality tab
};

// The entry of nation index n (0-3), list k (0-2), slot i (0-19).
inline int ProductWorkIndex(int n, int k, int i) { return n * 60 + k * 20 + i; }

// 1 when the nation's (1-4) lists were never edited: the first two entries of its air list are
// both 0.
int IsNationWeaponListUnset(int nation);
// Fills the work table from the four nations of MapData's map (unset nations as 255).
void FillProductWeaponWork(u8 work[kProductWorkSize]);
// Writes the whole work table into the nations (OK); the document counts as modified when a
// list changed.
void WriteProductWeaponWork(const u8 work[kProductWorkSize]);
// The rows' common filter: class not 255, price not 0, serial not 255, producible, altitude =
// list kind.
int PassesProductWeaponFilter(const WeaponRecord* weapon, int kind);
// The catalogue list's rows for nation index n, list kind and nationality tab: weapon indices
// passing the filter, of nationality 10 or the tab, not yet in the nation's list. Returns the
// count written into rows (at most 255).
int BuildProductCatalogueRows(const u8 work[kProductWorkSize], int n, int kind, int nationality, int rows[kWeaponCount]);
// The chosen list's rows: the slots 0-19 of the nation's list whose weapon passes the filter
// (the slot of each row). Returns the count.
int BuildProductChosenRows(const u8 work[kProductWorkSize], int n, int kind, int slots[kProductListSlots]);
// Puts the weapon into the first empty slot of the list; 0 when the list is full.
int AddProductWeapon(u8 work[kProductWorkSize], int n, int kind, int weapon);
// Empties one slot.
void RemoveProductWeaponSlot(u8 work[kProductWorkSize], int n, int kind, int slot);
// Empties the work table (every nation's 60 entries); the map follows on OK.
void ClearAllProductWeapons(u8 work[kProductWorkSize]);
// The nation page the dialog opens on: page 1-4 -> 0-3; 0, 5 and others -> 0.
int GetProductWeaponStartPage(int page);
// A row's price text: price x 10 as "%5d" (16 bytes are enough).
void FormatProductWeaponPrice(const WeaponRecord* weapon, char* out, int size);
// The count text: string 96 "兵器数：%2d/20" with the count.
void FormatProductWeaponCount(int count, char* out, int size);
// The weapon's name: its 16 bytes and a zero.
void CopyWeaponName(const WeaponRecord* weapon, char out[17]);
