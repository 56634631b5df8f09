// edit_product_weapons.cpp -- the production-weapon editor's work table and list rows.
#include "editor/edit_product_weapons.h"

#include <cstdio>
#include <cstring>

#include "editor/edit_map_buffer.h"
#include "editor/edit_windows.h"
#include "game/map_data.h"
#include "graphics/string_table.h"

namespace {
// Moves the four nations' weapon lists from the map's nation records into a flat 240-byte work
// table, changes them there and copies them back. One filter decides what both row builders show,
// so a list entry that fails it keeps its slot but has no row. The functions hold no state of
// their own: callers pass the table, fill it before the first edit and rebuild the rows after a
// change.
enum { kStrWeaponCount = 96 };

const WeaponRecord* CatalogueWeapon(int index) {
  const WeaponRecord* table = EditGetWeaponTable();
  return table && index >= 0 && index < kWeaponCount ? &table[index] : nullptr;
}

bool InList(const u8 work[kProductWorkSize], int n, int kind, int weapon) {
  for (int i = 0; i < kProductListSlots; i++)
    if (work[ProductWorkIndex(n, kind, i)] == weapon) return true;
  return false;
}

bool ValidList(int n, int kind) { return n >= 0 && n < 4 && kind >= 0 && kind < 3; }
}  // namespace

int IsNationWeaponListUnset(int nation) {
  const NationRecord* nations = MapData::GetImageNations();
  if (!nations || nation < 1 || nation > 4) return 1;
  // Two entries are tested because a single 0 is weapon index 0, a valid choice. The catalogue
  // leaves out weapons already listed, so the same index is not offered twice and a pair of zeros
  // can stand for an untouched record.
  return nations[nation - 1].producible[0][0] == 0 && nations[nation - 1].producible[0][1] == 0;
}

void FillProductWeaponWork(u8 work[kProductWorkSize]) {
  memset(work, kNoIndex, kProductWorkSize);
  const NationRecord* nations = MapData::GetImageNations();
  if (!nations) return;
  for (int n = 0; n < 4; n++) {
    // Skipping leaves the 255s from memset; copying the zeros would show weapon 0 as chosen twice.
    // On OK the 255s reach the record, which then no longer counts as unset.
    if (IsNationWeaponListUnset(n + 1)) continue;
    for (int k = 0; k < 3; k++)
      for (int i = 0; i < kProductListSlots; i++) work[ProductWorkIndex(n, k, i)] = nations[n].producible[k][i];
  }
}

void WriteProductWeaponWork(const u8 work[kProductWorkSize]) {
  NationRecord* nations = MapData::GetImageNations();
  if (!nations) return;
  // The snapshot must precede the writes, since the comparison after the loop needs the old bytes.
  const std::vector<uint8_t> before = SnapshotEditorMap();
  for (int n = 0; n < 4; n++)
    for (int k = 0; k < 3; k++)
      for (int i = 0; i < kProductListSlots; i++) nations[n].producible[k][i] = work[ProductWorkIndex(n, k, i)];
  MarkModifiedIfMapChanged(before);
}

int PassesProductWeaponFilter(const WeaponRecord* w, int kind) {
  if (!w) return 0;
  const u16 price = w->price;
  return w->weaponClass != kNoIndex && price != 0 && w->serial != kNoIndex && (w->kindFlags & kKindProducible) &&
         w->altitude == kind;
}

int BuildProductCatalogueRows(const u8 work[kProductWorkSize], int n, int kind, int nationality, int rows[kWeaponCount]) {
  if (!ValidList(n, kind)) return 0;
  int count = 0;
  for (int index = 0; index < kWeaponCount; index++) {
    const WeaponRecord* w = CatalogueWeapon(index);
    if (!PassesProductWeaponFilter(w, kind)) continue;
    if (w->makerNation != kProductNationalityAny && w->makerNation != nationality) continue;
    if (InList(work, n, kind, index)) continue;
    rows[count++] = index;
  }
  return count;
}

int BuildProductChosenRows(const u8 work[kProductWorkSize], int n, int kind, int slots[kProductListSlots]) {
  if (!ValidList(n, kind)) return 0;
  int count = 0;
  for (int i = 0; i < kProductListSlots; i++) {
    const int weapon = work[ProductWorkIndex(n, kind, i)];
    // An entry without a row still fills its slot: with 20 slots used and 2 failing the filter
    // this returns 18, yet AddProductWeapon finds no room.
    if (weapon != kNoIndex && PassesProductWeaponFilter(CatalogueWeapon(weapon), kind)) slots[count++] = i;
  }
  return count;
}

int AddProductWeapon(u8 work[kProductWorkSize], int n, int kind, int weapon) {
  if (!ValidList(n, kind) || weapon < 0 || weapon >= kWeaponCount) return 0;
  for (int i = 0; i < kProductListSlots; i++) {
    u8& entry = work[ProductWorkIndex(n, kind, i)];
    if (entry == kNoIndex) {
      entry = (u8)weapon;
      return 1;
    }
  }
  return 0;
}

void RemoveProductWeaponSlot(u8 work[kProductWorkSize], int n, int kind, int slot) {
  if (ValidList(n, kind) && slot >= 0 && slot < kProductListSlots) work[ProductWorkIndex(n, kind, slot)] = kNoIndex;
}

void ClearAllProductWeapons(u8 work[kProductWorkSize]) { memset(work, kNoIndex, kProductWorkSize); }

int GetProductWeaponStartPage(int page) { return page >= 1 && page <= 4 ? page - 1 : 0; }

void FormatProductWeaponPrice(const WeaponRecord* weapon, char* out, int size) {
  const u16 price = weapon ? weapon->price : 0;
  // The u16 is promoted to int before the multiplication, so 65535 gives 655350; %5d is a minimum
  // width and lets the sixth digit through.
  snprintf(out, (size_t)size, "%5d", price * 10);
}

void FormatProductWeaponCount(int count, char* out, int size) {
  char format[64];
  LoadStringInto(kStrWeaponCount, format, sizeof format);
  snprintf(out, (size_t)size, format, count);
}

void CopyWeaponName(const WeaponRecord* weapon, char out[17]) {
  memset(out, 0, 17);
  if (weapon) memcpy(out, weapon->name, 16);
}
