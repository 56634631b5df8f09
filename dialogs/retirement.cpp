// retirement.cpp -- the retirement table's rows, sort and deletion.
#include "dialogs/retirement.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/battle.h"
#include "game/combat_values.h"
#include "game/game_tables.h"

namespace {

// Builds, sorts and formats the rows of the retirement table and deletes the units chosen from it.
// The list holds party indices only, so each sort and each row reads the current unit records.
// Building keeps just the slots in use, which is what lets the sort look up records without
// checking them. Deletion checks each index again, since removing one unit can take others with
// it.
const PartyRecord* UsedParty(int index) {
  const PartyRecord* p = GetParty(index);
  return p && p->weapon != kNoIndex ? p : nullptr;
}

// 255 marks a missing weapon record and sorts after the lower classes.
int WeaponClassOf(const PartyRecord& p) {
  const WeaponRecord* w = GetWeapon(p.weapon);
  return w ? w->weaponClass : 255;
}

void WeaponName(const PartyRecord& p, char out[17]) {
  const WeaponRecord* w = GetWeapon(p.weapon);
  if (w) CopyFieldText(out, w->name, 16);
  else out[0] = 0;
}

// 1 when party a goes before party b under the column.
bool Before(int a, int b, int column) {
  // Dereferenced unchecked: the indices must come from BuildRetirementList.
  const PartyRecord& pa = *GetParty(a);
  const PartyRecord& pb = *GetParty(b);
  char ta[17], tb[17];
  // The comparisons are strict, so equal keys give false both ways. The stable sort needs this to
  // keep their earlier order.
  switch (column) {
    case kRetireColumnNumber: return a < b;
    case kRetireColumnType: return WeaponClassOf(pa) < WeaponClassOf(pb);
    case kRetireColumnName:
      // Copied into terminated buffers for strcmp, which orders by byte value, not by dictionary.
      CopyFieldText(ta, pa.name, 16);
      CopyFieldText(tb, pb.name, 16);
      return std::strcmp(ta, tb) < 0;
    case kRetireColumnWeapon:
      WeaponName(pa, ta);
      WeaponName(pb, tb);
      return std::strcmp(ta, tb) < 0;
    case kRetireColumnStrength: return pa.strength > pb.strength;
    case kRetireColumnLevel: return pa.experience > pb.experience;
    case kRetireColumnMorale: return pa.morale > pb.morale;
    case kRetireColumnFuel: return pa.fuel > pb.fuel;
  }
  return false;
}

// Takes a carried unit out of its carrier's cargo list.
void LeaveCarrier(int index) {
  PartyRecord* p = GetParty(index);
  // A unit that is not aboard has no cargo entry to clear.
  if (!(p->flags & kPartyAboard)) return;
  PartyRecord* carrier = GetParty(p->carrier);
  if (!carrier || carrier->weapon == kNoIndex) return;
  for (u8& slot : carrier->cargo) {
    if (slot != index) continue;
    slot = kNoIndex;
    // The test keeps the count from going below 0.
    if (carrier->cargoCount) --carrier->cargoCount;
    break;
  }
  // The carrying flag goes when the last unit has left.
  if (carrier->cargoCount == 0) carrier->flags &= ~kPartyCarrying;
}

}  // namespace

const char* GetRetirementColumnTitle(int column) {
  static const char* const kTitles[kRetireColumnCount] = {"NO", "TP", "部隊名", "兵器名", "機数", "Ｌｖ", "士気", "Full"};
  return column >= 0 && column < kRetireColumnCount ? kTitles[column] : "";
}

int BuildRetirementList(int nation, RetirementList* out) {
  out->count = 0;
  if (nation < 1 || nation > kNationCount) return 0;
  for (int slot = 0; slot < kPartySlotsPerNation; slot++) {
    // Each nation has its own block of slots: with 40 to a nation, slot 3 of nation 2 is index 43.
    const int index = (nation - 1) * kPartySlotsPerNation + slot;
    if (UsedParty(index)) out->parties[out->count++] = (u8)index;
  }
  return out->count;
}

void SortRetirementList(RetirementList* list, int column) {
  if (column < 0 || column >= kRetireColumnCount || list->count <= 1) return;
  std::stable_sort(list->parties, list->parties + list->count, [column](u8 a, u8 b) { return Before(a, b, column); });
}

void FormatRetirementRow(int party, RetirementRow* out) {
  std::memset(out, 0, sizeof *out);
  // An unused slot keeps this value and empty texts.
  out->weaponClass = 255;
  const PartyRecord* p = UsedParty(party);
  if (!p) return;
  out->weaponClass = WeaponClassOf(*p);
  // The number shown starts at 1 within the nation: index 43 gives 43 % 40 + 1 = 4.
  snprintf(out->text[kRetireColumnNumber], kRetireRowTextBytes, "%2d", party % kPartySlotsPerNation + 1);
  snprintf(out->text[kRetireColumnType], kRetireRowTextBytes, "%2d", out->weaponClass);
  CopyFieldText(out->text[kRetireColumnName], p->name, 16);
  WeaponName(*p, out->text[kRetireColumnWeapon]);
  snprintf(out->text[kRetireColumnStrength], kRetireRowTextBytes, "%2d", p->strength);
  char rank[8] = "";
  GetPartyRankText(party, rank);
  snprintf(out->text[kRetireColumnLevel], kRetireRowTextBytes, "%s", rank);
  snprintf(out->text[kRetireColumnMorale], kRetireRowTextBytes, "%2d", p->morale);
  snprintf(out->text[kRetireColumnFuel], kRetireRowTextBytes, "%3d", (int)p->fuel);
}

int RetireParties(const u8* parties, int count) {
  int deleted = 0;
  for (int i = 0; i < count; i++) {
    const int index = parties[i];
    const PartyRecord* p = UsedParty(index);
    // A unit chosen together with its carrier may already be gone by its turn; it is then skipped
    // and not counted.
    if (!p) continue;
    // `p` points into the live table, so the cargo list is copied before the deletion can change
    // it.
    u8 cargo[kCargoSlots];
    std::memcpy(cargo, p->cargo, sizeof cargo);
    // Leaving the carrier and the hex both read the unit's record, so they come before its
    // deletion. A unit retired ahead of its carrier is thereby also out of the carrier's cargo
    // list.
    LeaveCarrier(index);
    RemovePartyFromHex(p->x, p->y, index);
    DeletePartyWithCargo(index, 1);
    // Its cargo goes with it; retiring is no loss in battle, so nothing is counted as lost.
    for (u8 c : cargo)
      if (c != index) DeleteCargoParty(c);
    deleted++;
  }
  return deleted;
}
