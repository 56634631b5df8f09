// unit_dialogs.cpp -- the boarding list, the unit details view and the renaming of a unit.
#include "dialogs/unit_dialogs.h"

#include <cstdio>
#include <cstring>

#include "game/combat_values.h"
#include "game/game_tables.h"
#include "game/transport.h"
#include "game/unit_orders.h"
#include "graphics/string_table.h"
#include "support/sjis_text.h"

namespace {

// Turns unit records into what the boarding list, the details form and the renaming dialog show,
// and writes an edited name back. A unit counts as used only if its record and its weapon both
// exist; the readers go through this one test, so they may use the weapon without checking it
// again. The boarding texts are tab-separated, and SplitPlaceOnColumns and GetPlaceOnColumnX take
// them apart again for the painter, so the format and the column count belong together.
const PartyRecord* UsedParty(int index) {
  const PartyRecord* party = GetParty(index);
  return party && GetWeapon(party->weapon) ? party : nullptr;
}

void AddEntry(int unit, int moving, int last, PlaceOnEntry* out, int* count) {
  const PartyRecord* party = UsedParty(unit);
  // Unused units and entries beyond the limit are dropped silently, so the list can be shorter
  // than the candidates and *count is the number really written.
  if (!party || *count >= kPlaceOnMaxEntries) return;
  PlaceOnEntry* entry = out + (*count)++;
  memset(entry, 0, sizeof *entry);
  entry->unit = (u8)unit;
  entry->available = CanBoardParty(moving, unit) ? 1 : 0;
  entry->iconCode = GetWeapon(party->weapon)->weaponClass;
  entry->nation = GetPartyNation(unit);
  char name[17], cargo[16];
  CopyFieldText(name, party->name, 16);
  FormatPlaceOnCargo(unit, moving, cargo);
  const char* acted = (party->flags & kPartyActed) ? "済" : "未";
  // The leading tab makes column 0 empty, followed by name, strength, acted mark and cargo. The
  // optional last tab would only begin a sixth piece, which SplitPlaceOnColumns does not reach.
  snprintf(entry->text, sizeof entry->text, last ? "\t%16s\t%d\t%s\t%s\t" : "\t%16s\t%d\t%s\t%s", name,
           (int)party->strength, acted, cargo);
}

}  // namespace

void FormatPlaceOnCargo(int carrier, int moving, char out[16]) {
  const PartyRecord* party = UsedParty(carrier);
  int capacity = party ? GetCargoCapacity(GetWeapon(party->weapon)) : 0;
  // An unused carrier also has capacity 0 and leaves here, so party is not null below.
  if (capacity == 0) {
    snprintf(out, 16, "%5s", " ");
    return;
  }
  int loaded = party->cargoCount;
  const PartyRecord* mover = UsedParty(moving);
  // A unit already aboard this carrier does not count against its own place: with 3 of 4 loaded,
  // one of them the mover, the text is "2/4".
  if (mover && (mover->flags & kPartyAboard) && mover->carrier == carrier && loaded > 0) loaded--;
  snprintf(out, 16, "%d/%d", loaded, capacity);
}

int BuildPlaceOnList(const HexCell* cell, PlaceOnEntry* out, int* count) {
  *count = 0;
  if (!cell) return -1;
  int moving = GetPartyOrderState()->party;
  u8 units[kBoardingCandidateMax];
  const int listed = ListBoardingCandidates(cell, moving, units);
  // The cell's own unit, listed first when it is not the moving one, ends its text with a tab.
  const int cellFirst = listed > 0 && cell->party != moving && units[0] == cell->party;
  for (int i = 0; i < listed; i++) AddEntry(units[i], moving, cellFirst && i == 0, out, count);
  // The index refers to the entries written, not to the candidates, so it fits the list even when
  // AddEntry has dropped some.
  for (int i = 0; i < *count; i++)
    if (out[i].available) return i;
  return -1;
}

int SplitPlaceOnColumns(const char* text, char columns[kPlaceOnColumns][kPlaceOnColumnBytes + 1]) {
  for (int i = 0; i < kPlaceOnColumns; i++) columns[i][0] = 0;
  if (!text) return 0;
  int n = 0;
  const char* p = text;
  while (n < kPlaceOnColumns) {
    const char* tab = strchr(p, '\t');
    size_t length = tab ? (size_t)(tab - p) : strlen(p);
    char piece[kPlaceOnTextBytes];
    // A piece is first cut to the local buffer, then to the column size by SjisCopy, which does
    // not leave half of a double-byte character.
    size_t take = length < sizeof piece - 1 ? length : sizeof piece - 1;
    memcpy(piece, p, take);
    piece[take] = 0;
    SjisCopy(columns[n], kPlaceOnColumnBytes + 1, piece);
    n++;
    // The text after the last tab is a column too, even when it is empty; an empty string
    // therefore gives one column.
    if (!tab) break;
    p = tab + 1;
  }
  return n;
}

int GetPlaceOnColumnX(int left, const char columns[kPlaceOnColumns][kPlaceOnColumnBytes + 1], int i) {
  int x = left + 16;
  // Widths are estimated at 7 pixels a byte. The empty column 0 adds only the gap of 14, so the
  // name starts at left + 30, and a 16-byte name puts the next column 126 further.
  for (int k = 1; k <= i && k < kPlaceOnColumns; k++) x += 7 * (int)strlen(columns[k - 1]) + 14;
  return x;
}

// ---------------------------------------------------------------- details

int IsCarrierClass(int weaponClass) {
  return weaponClass == 3 || weaponClass == 13 || weaponClass == 14 || weaponClass == 16 || weaponClass == 17;
}

int BuildPartyDetailsView(int unit, PartyDetailsView* out) {
  memset(out, 0, sizeof *out);
  out->unit = unit;
  // These values remain for an unused unit, whose texts stay empty from the memset.
  out->weapon = kNoIndex;
  out->nation = 5;
  const PartyRecord* party = UsedParty(unit);
  if (!party) return 0;
  const WeaponRecord* weapon = GetWeapon(party->weapon);
  out->weapon = party->weapon;
  out->nation = GetPartyNation(unit);
  out->iconCode = weapon->weaponClass;
  out->altitude = weapon->altitude;
  out->pictureNumber = weapon->pictureNumber;
  CopyFieldText(out->name, party->name, 16);
  snprintf(out->strength, sizeof out->strength, "%d", (int)party->strength);
  snprintf(out->morale, sizeof out->morale, "%d", (int)party->morale);
  snprintf(out->experience, sizeof out->experience, "%d", (int)party->experience);
  GetPartyRankText(unit, out->rank);
  snprintf(out->x, sizeof out->x, "%d", (int)party->x);
  snprintf(out->y, sizeof out->y, "%d", (int)party->y);
  LoadWeaponClassName(weapon->weaponClass, out->className);
  CopyFieldText(out->weaponName, weapon->name, 16);
  snprintf(out->vision, sizeof out->vision, "%d", (int)weapon->sightRange);
  LoadMoveTypeName(weapon->moveType, out->moveType);
  snprintf(out->ammunition, sizeof out->ammunition, "%d/%d", (int)party->ammunition, (int)weapon->attacks);
  // Fuel limits the speed shown: speed 8 with 5 fuel left reads "5/8".
  int speed = weapon->speed < party->fuel ? weapon->speed : party->fuel;
  snprintf(out->speed, sizeof out->speed, "%d/%d", speed, (int)weapon->speed);
  out->speedBlue = weapon->moveType != 0 && (weapon->abilityFlags & kAbilityRivers) != 0;
  snprintf(out->fuel, sizeof out->fuel, "%3d", (int)party->fuel);
  snprintf(out->fuelMax, sizeof out->fuelMax, "/%3d", (int)weapon->fuel);
  // The sentence and the cargo names exclude each other, because both depend on the same
  // cargoCount.
  out->showSentence = party->cargoCount == 0;
  out->cargoSentence = IsCarrierClass(weapon->weaponClass);
  if (party->cargoCount != 0) {
    for (int i = 0; i < kCargoSlots; i++) {
      const PartyRecord* loaded = UsedParty(party->cargo[i]);
      // Unused slots are skipped and the names closed up, so out->cargoCount counts names and can
      // be lower than the party's own count.
      if (loaded) CopyFieldText(out->cargoNames[out->cargoCount++], loaded->name, 16);
    }
  }
  for (int k = 0; k < 3; k++) {
    PartyDetailsSlot* slot = out->slots + k;
    const WeaponArm& arm = weapon->arms[k];
    slot->y = 249 + 19 * k;
    // A range of 255 is shown as a dash, not as a number.
    if (arm.range == 255)
      snprintf(slot->range, sizeof slot->range, "-");
    else
      snprintf(slot->range, sizeof slot->range, "%d", (int)arm.range);
    slot->attack = arm.attack;
    slot->defence = arm.defence;
    slot->possible = arm.type != 0;
  }
  return 1;
}

void GetPartyDetailsCargoPos(int i, int* x, int* y) {
  // Names fill a row before the next: i = 4 is at x 196, y 206. Any index from 3 on takes the
  // second row.
  static const int kColumns[3] = {56, 196, 336};
  *x = kColumns[i % 3];
  *y = i < 3 ? 185 : 206;
}

// ---------------------------------------------------------------- renaming

int GetPartyNameForEdit(int unit, char out[kPartyNameBytes + 1]) {
  out[0] = 0;
  const PartyRecord* party = UsedParty(unit);
  if (!party) return 0;
  CopyFieldText(out, party->name, kPartyNameBytes);
  return 1;
}

int SetPartyNameFromEdit(int unit, const char* text) {
  PartyRecord* party = GetParty(unit);
  // Repeats the test of UsedParty, which returns a const record, because the name is written here.
  if (!party || !GetWeapon(party->weapon)) return 0;
  SetFieldText(party->name, sizeof party->name, text ? text : "");
  return 1;
}
