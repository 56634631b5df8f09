// map_view_popup.h -- the unit popup menu of a map click: which units a hex offers (its own
// party, the units stored in its site, each carrier's cargo in a submenu) and the command ids
// that lead back to them.
//
// Design notes:
//  1. The menu is built here as a model: per menu its item count and the unit at each
//     position, the items appended in order (ordinary item, submenu, separator) and one item
//     record per appended item in the work buffer from byte 4808. The Win32 view turns the
//     model into real menus (map_view_win32.cpp).
//  2. Command ids run from 2100 over all menus: position p of menu k has id 2100 + (the item
//     counts of menus 0 to k - 1) + p. A carrier's own entry in its submenu carries the id of
//     its place in menu 0.
//  3. Sizes hold every case: menu 0 holds the hex's party and all 16 units a site can store;
//     every one of them may be a carrier with a submenu of itself and up to 6 cargo units.
#pragma once

#include "game/game_records.h"
#include "game/game_tables.h"

enum {
  kPopupFirstId = 2100,
  kPopupTopEntries = 1 + kSiteStoreSlots,        // the hex's party and the stored units
  kPopupMenuCount = 1 + kPopupTopEntries,         // menu 0 and one submenu per carrier
  kPopupMenuEntries = kPopupTopEntries,           // positions a menu may use
  kPopupItemTextSize = 30,
  kPopupMaxItems = kPopupTopEntries * (2 + kCargoSlots),  // 17 top items, 17 x (carrier + 6)
};

enum PopupAppendKind {
  kPopupItem = 0,       // an ordinary item with a command id
  kPopupSubmenu = 1,    // an item that opens a submenu
  kPopupSeparator = 2,
};

// UnitPopupMenu record: one per menu.
struct UnitPopupMenu {
  void* handle;                   // the platform's menu (HMENU), null until made
  s32 count;                      // item count used for the ids
  s32 units[kPopupMenuEntries];   // unit index at each position, 255 none
};

// An appended item, in order.
struct PopupAppend {
  int menu;     // the menu it goes into
  int kind;     // PopupAppendKind
  int id;       // command id (ordinary items)
  int submenu;  // the menu it opens (submenu items)
  int item;     // its item record (-1 for a separator)
};

#pragma pack(push, 1)
// Item record, 34 bytes in the work buffer: the unit and its menu text.
struct UnitPopupItem {
  s32 unit;
  char text[kPopupItemTextSize];
};
#pragma pack(pop)
static_assert(sizeof(UnitPopupItem) == 34, "UnitPopupItem is 34 bytes");
static_assert(kWorkPopupEntries + kPopupMaxItems * 34 <= kWorkBufferSize, "popup items fit the work buffer");

UnitPopupMenu* GetUnitPopupMenus();  // kPopupMenuCount records
int GetPopupAppendCount();
const PopupAppend* GetPopupAppend(int index);
UnitPopupItem* GetPopupItem(int index);  // null outside the appended items
int GetPopupItemCount();

// Clears the model (counts 0, units 255, nothing appended); the platform menus must already be
// gone.
void ResetUnitPopupMenus();
// Builds the menu for the SelectedHex (see the algorithm in the .cpp). Returns 1 when a menu
// was built; 0 when the caller goes on with the hex's unit (the model is reset then; the one
// stored unit of an own site may have become the selected unit).
int BuildUnitPopupMenu();
// The unit of a command id: 255 for ids outside 2100 .. 2100 + all counts - 1, an empty
// position, or a unit that may not act from where it is (CanPartyLeaveCarrier).
int FindPopupMenuUnit(int id);
// "%-16s\t%2d\t%s\t" with the unit's name, strength and "済"/"未", cut to 26 bytes.
void FormatUnitMenuItem(int party, char out[kPopupItemTextSize]);
// Units stored in a site (its used slots).
int CountSiteUnits(const SiteRecord* site);
