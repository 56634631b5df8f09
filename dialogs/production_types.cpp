// production_types.cpp -- the production-type editor's offer, edits, names, saving and leaving.
#include "dialogs/production_types.h"

#include <cstdio>
#include <cstring>

#include "game/game_tables.h"
#include "game/parameter_files.h"

namespace {

enum { kLeaveQuestionId = 22106 };

const char kEditorCaption[] = "生産タイプ編集";

// The functions of this file share this one session. The candidates and offeredCount are derived
// from the type number, category, filter and edited list, so a change to any of these must be
// followed by RebuildOfferedWeapons before the offer is read again.
ProductionEditState g_edit;

int WeaponInEditedList(int weapon) {
  const u8* list = GetEditedList();
  for (int i = 0; i < kTypeListLength; i++)
    if (list[i] == weapon) return 1;
  return 0;
}

void FillItem(ProductionListItem* item, int weapon) {
  const WeaponRecord* record = GetWeapon(weapon);
  char name[17] = "";
  long price = 0;
  if (record) {
    CopyFieldText(name, record->name, sizeof record->name);
    price = (long)record->price * 10;
  }
  // A weapon without a record still gets a row, with an empty name, price 0 and kNoIndex as icon
  // code, so row i of the list keeps standing for entry i of the session.
  snprintf(item->text, sizeof item->text, "%-16s\t%6ld\t", name, price);
  item->iconCode = record ? (int)record->weaponClass : (int)kNoIndex;
  item->available = 1;
  item->nation = 1;
  item->value = weapon;
}

// The position to select after the list at that place changed: the same one, one less at the
// end, -1 for an empty list.
int KeepPosition(int item, int count) {
  // With 5 entries left, position 2 stays 2 and position 5 becomes 4.
  if (count <= 0) return -1;
  return item < count ? item : count - 1;
}

}  // namespace

ProductionEditState* GetProductionEditState() { return &g_edit; }

void ResetCandidateFlags(ProductionListEntry* candidates) {
  for (int i = 0; i < kCandidateEntries; i++) candidates[i] = {kNoIndex, 1};
}

int IsWeaponProducibleFor(int weapon, int category, int nationality) {
  const WeaponRecord* record = GetWeapon(weapon);
  if (!record) return 0;
  return record->serial != kNoIndex && record->weaponClass != kNoIndex && (record->kindFlags & kKindProducible) &&
         record->price != 0 && record->makerNation == nationality && record->altitude == category;
}

int OpenProductionEdit(WindowRef owner) {
  memset(&g_edit, 0, sizeof g_edit);
  g_edit.lastList = kLastListProducible;
  if (!ReadProductExp(owner, g_edit.types)) return 0;
  // The rebuild follows the read because it tests each weapon against the lists just loaded.
  RebuildOfferedWeapons();
  return 1;
}

// Type number 2 gives types[12]. The pointer leads into the session's copy, so writing through it
// is an edit. The index is not checked here; SelectEditedType keeps it in range.
ProductionType* GetEditedType() { return &g_edit.types[kFirstUserType + g_edit.typeNumber]; }
u8* GetEditedList() { return GetEditedType()->lists[g_edit.category]; }

int CountEditedList() {
  const u8* list = GetEditedList();
  // A full list has no kNoIndex entry to end the count, so the length is tested before the entry
  // is read.
  int count = 0;
  while (count < kTypeListLength && list[count] != kNoIndex) count++;
  return count;
}

int RebuildOfferedWeapons() {
  // Without the reset, entries past a now shorter offer would keep weapons of the previous one.
  ResetCandidateFlags(g_edit.candidates);
  int count = 0;
  for (int weapon = 0; weapon < kWeaponCount; weapon++) {
    if (!IsWeaponProducibleFor(weapon, g_edit.category, g_edit.filter) || WeaponInEditedList(weapon)) continue;
    // Entries are packed from 0, which makes the row number in the offered list the index into
    // candidates.
    g_edit.candidates[count++] = {(u8)weapon, 1};
  }
  g_edit.offeredCount = count;
  return count;
}

void SelectEditedType(int typeNumber) {
  // This also drops the -1 a combo box reports when nothing is selected.
  if (typeNumber < 0 || typeNumber >= kUserTypeCount) return;
  g_edit.typeNumber = typeNumber;
  RebuildOfferedWeapons();
}

void SelectEditCategory(int category) {
  if (category < 0 || category > 2) return;
  g_edit.category = category;
  RebuildOfferedWeapons();
}

void SelectEditNationality(int nationality) {
  if (nationality < 0 || nationality >= kNationalityCount) return;
  g_edit.filter = nationality;
  RebuildOfferedWeapons();
}

int AddWeaponToType(int item, int* nextItem) {
  if (nextItem) *nextItem = item;
  if (item < 0 || item >= g_edit.offeredCount) return 0;
  int count = CountEditedList();
  if (count >= kTypeListLength) return 0;
  // Used places are contiguous, so the count is also the first free place. The weapon must be
  // taken before the rebuild, which overwrites the candidates.
  GetEditedList()[count] = g_edit.candidates[item].index;
  RebuildOfferedWeapons();
  if (nextItem) *nextItem = KeepPosition(item, g_edit.offeredCount);
  return 1;
}

int RemoveWeaponFromType(int item, int* nextItem) {
  if (nextItem) *nextItem = item;
  int count = CountEditedList();
  if (item < 0 || item >= count) return 0;
  u8* list = GetEditedList();
  // Removing place 1 of 7, 9, 4 first gives 7, 4, 4; the second loop then fills from place 2 on,
  // leaving 7, 4 and kNoIndex.
  for (int i = item; i + 1 < count; i++) list[i] = list[i + 1];
  for (int i = count - 1; i < kTypeListLength; i++) list[i] = kNoIndex;
  RebuildOfferedWeapons();  // the weapon is offered again when it passes the filter
  if (nextItem) *nextItem = KeepPosition(item, count - 1);
  return 1;
}

void SetProductionTypeName(int typeNumber, const char* name) {
  if (typeNumber < 0 || typeNumber >= kUserTypeCount) return;
  SetFieldText(g_edit.types[kFirstUserType + typeNumber].name, kProductionTypeNameBytes, name ? name : "");
}

void GetProductionTypeNameText(int typeNumber, char out[17]) {
  out[0] = 0;
  if (typeNumber < 0 || typeNumber >= kUserTypeCount) return;
  CopyFieldText(out, g_edit.types[kFirstUserType + typeNumber].name, kProductionTypeNameBytes);
}

// The array needs room for offeredCount items; the caller passes one of kCandidateEntries.
int BuildOfferedItems(ProductionListItem* items) {
  for (int i = 0; i < g_edit.offeredCount; i++) FillItem(&items[i], g_edit.candidates[i].index);
  return g_edit.offeredCount;
}

int BuildEditedListItems(ProductionListItem* items) {
  int count = CountEditedList();
  const u8* list = GetEditedList();
  for (int i = 0; i < count; i++) FillItem(&items[i], list[i]);
  return count;
}

int SaveProductionEdit(WindowRef owner) {
  if (!WriteProductExp(owner, g_edit.types)) return 0;
  // The reload comes only after a successful write, so a failed save leaves the game's table as it
  // was.
  LoadProductionTypes();
  return 1;
}

int ConfirmLeaveProductionEdit(WindowRef owner) {
  return AskOkCancelMessage(owner, kLeaveQuestionId, kEditorCaption) == kIdOk;
}

int EndProductionEdit(WindowRef owner, int command) {
  switch (command) {
    case kProductionEditCmdOk:
      return SaveProductionEdit(owner) ? 1 : -1;
    case kProductionEditCmdCancel:
      return 0;
    case kProductionEditCmdEscape:
      return ConfirmLeaveProductionEdit(owner) ? 0 : -1;
    default:
      return -1;
  }
}
