// production_types.h -- the production-type editor's work on its copy of "product.zrp": which
// weapons it offers, adding and removing them in a user type's lists, renaming a type, saving,
// and the question asked when the person leaves with Esc. Portable; the dialog window
// (production_types_win32.cpp) turns its messages into these calls.
//
// Design notes.
// 1. The editor edits the user types 10-15 (type number 0-5 in its combo box) of a copy of the
//    16 types read at opening; nothing reaches the file or the game's table before OK.
// 2. A weapon is offered for the category and nationality filter when its serial (byte 58) and
//    class (byte 19) are not 255, it is producible (kind flag 0x10), its price is not 0, its
//    nationality (byte 53) equals the filter exactly (10 offers only weapons of nationality 10),
//    its altitude (byte 16) is the category, and the type's list for the category lacks it.
// 3. A list holds at most 20 weapons, used places first, 255 after them; a 21st is refused.
// 4. Saving writes the copy into the existing file from byte 16 on (WriteProductExp) and
//    reloads the game's table; leaving by Esc asks first: OK leaves without saving, Cancel
//    goes back to the dialog with nothing saved.
#pragma once

#include "dialogs/production_dialog.h"  // ProductionListEntry, ProductionListItem
#include "game/game_records.h"
#include "graphics/message_boxes.h"

enum {
  kFirstUserType = 10,
  kUserTypeCount = 6,
  kTypeListLength = 20,
  kNationalityCount = 11,  // 0-9 maker nations, 10 none
  kProductionTypeNameBytes = 16,
};

struct ProductionEditState {
  int typeNumber;    // 0-5: record 10 + number
  int category;      // 0 air, 1 ground, 2 sea
  int filter;        // nationality 0-10
  int lastList;      // kLastListProducible or kLastListStock (the type's list)
  int offeredCount;  // used entries of candidates
  ProductionListEntry candidates[kCandidateEntries];  // {weapon, 1 may be offered}
  ProductionType types[16];                            // the copy of the file's body
};

ProductionEditState* GetProductionEditState();

// Sets all 255 entries to {255, 1}.
void ResetCandidateFlags(ProductionListEntry* candidates);
// 1 when the weapon passes the editor's filter for the category and nationality (design note 2,
// without the "not in the type" test); 0 for an index outside 0-254.
int IsWeaponProducibleFor(int weapon, int category, int nationality);

// Opening: the copy read from "product.zrp" (ReadProductExp with its error boxes), filter 0,
// type 0, category 0, candidates rebuilt. 1, or 0 when the file could not be read.
int OpenProductionEdit(WindowRef owner);
// The edited type's record (10 + type number) and its list for the current category.
ProductionType* GetEditedType();
u8* GetEditedList();
// Weapons in the edited list (used places before the first 255).
int CountEditedList();
// Rebuilds the offered weapons (in weapon order) after any change; returns their count.
int RebuildOfferedWeapons();
// Selections: type number 0-5, category 0-2, nationality 0-10 (others are ignored); each resets
// the flags and rebuilds the offer.
void SelectEditedType(int typeNumber);
void SelectEditCategory(int category);
void SelectEditNationality(int nationality);

// Add of offered entry `item`: into the first free place of the edited list. *nextItem gets the
// offered entry to select afterwards (the same position, one less at the end, -1 when none is
// left). 1 done; 0 when the list holds 20 weapons or the item is not offered (nothing changed).
int AddWeaponToType(int item, int* nextItem);
// Remove of list place `item`: the following weapons move forward, 255 fills the end; the weapon
// is offered again when it passes the filter. *nextItem as for the add, in the type's list.
int RemoveWeaponFromType(int item, int* nextItem);
// The type's new name: at most 16 bytes, cut on a character boundary, NUL-padded; a name of 16
// bytes keeps no terminator. Nothing for a type number outside 0-5.
void SetProductionTypeName(int typeNumber, const char* name);
// The name of user type 0-5 with a terminator (17 bytes).
void GetProductionTypeNameText(int typeNumber, char out[17]);

// The lines of the offered list and of the type's list ("%-16s\t%6ld\t": name, price x 10; the
// weapon's class as icon, available 1, nation 1, the weapon as value); return the counts.
int BuildOfferedItems(ProductionListItem* items);
int BuildEditedListItems(ProductionListItem* items);

// OK: writes the copy (WriteProductExp, with its error boxes) and reloads the game's types
// (LoadProductionTypes). 1 saved; 0 when the write failed (the dialog stays open).
int SaveProductionEdit(WindowRef owner);
// Esc: asks string 22106 "セーブせずに終了します。よろしいですか。" with OK and Cancel. Returns 1
// when the dialog is to close (OK: nothing saved), 0 when it stays open (Cancel: nothing saved).
int ConfirmLeaveProductionEdit(WindowRef owner);

// The ways the editor ends: OK (20001) saves and ends with 1 (IDOK), or stays open (-1) when the
// save failed; the "ｷｬﾝｾﾙ" button (20002) ends with 0 without saving; Esc (IDCANCEL, 2) asks
// ConfirmLeaveProductionEdit: 0 to leave unsaved, -1 to stay. -1 for any other command.
enum {
  kProductionEditCmdOk = 20001,
  kProductionEditCmdCancel = 20002,
  kProductionEditCmdEscape = 2,
};
int EndProductionEdit(WindowRef owner, int command);
