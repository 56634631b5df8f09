// supply.cpp -- supply, replenishment phase, fuel and crashes.
#include "game/supply.h"

#include "game/battle.h"
#include "game/combat_values.h"
#include "game/display_hooks.h"
#include "game/economy.h"
#include "game/game_tables.h"
#include "game/hex_geometry.h"
#include "game/notice_hooks.h"
#include "game/replenishment.h"
#include "game/turn_driver.h"

namespace {

// Walks the party slots of the nation in charge, in separate passes for supply, replenishment and
// the fuel that idle aircraft burn. A slot becomes a global party index, and the party records are
// changed in place. RefillParty does the topping up whether a carrier, a site or a supply vehicle
// provides it, and CrashPartyOutOfFuel books and deletes an aircraft whose fuel ran out. The fuel
// pass depends on the acted flags and clears them itself at its end.
enum {
  kMaxMorale = 30,
  kClassSupplyVehicle = 11,
  kClassCarrierA = 13,
  kClassCarrierB = 14,
};

// A non-null result has a weapon record, so callers use GetWeapon(party->weapon) without a null
// check.
PartyRecord* UsedParty(int index) {
  PartyRecord* party = GetParty(index);
  return party && GetWeapon(party->weapon) ? party : nullptr;
}

int IsStowed(const PartyRecord* party) { return (party->flags & (kPartyStored | kPartyStoredReplenishing)) != 0; }

int CurrentNation() { return GetGameHeader()->nationInCharge; }
int IsNation(int n) { return n >= 1 && n <= kNationCount; }
// Nations count from 1 and slots from 0, so slot 0 of nation 2 has index kPartySlotsPerNation.
int SlotIndex(int nation, int slot) { return (nation - 1) * kPartySlotsPerNation + slot; }

// 1 when the party is aboard a carrier (class 13 or 14) that can service it.
int IsAboardCarrier(const PartyRecord* party) {
  if (!(party->flags & kPartyAboard)) return 0;
  const PartyRecord* carrier = UsedParty(party->carrier);
  if (!carrier) return 0;
  int cls = GetWeapon(carrier->weapon)->weaponClass;
  return cls == kClassCarrierA || cls == kClassCarrierB;
}

// The first party of the nation with a supply vehicle among the six neighbours (order A), or 255.
int FindSupplier(const PartyRecord* party, int nation) {
  if (!IsOnMap(party->x, party->y)) return kNoIndex;
  HexInfo around[6];
  GetHexNeighbours(party->x, party->y, around);
  for (const HexInfo& n : around) {
    const PartyRecord* other = UsedParty(n.party);
    if (!other || GetPartyNation(n.party) != nation) continue;
    // The first match ends the search even when it has no ammunition left; SupplyParty tests that.
    if (GetWeapon(other->weapon)->weaponClass == kClassSupplyVehicle) return n.party;
  }
  return kNoIndex;
}

void SupplyParty(int index, int nation) {
  PartyRecord* party = UsedParty(index);
  if (!party) return;
  // The flag costs the party the gain of this one pass, as it is cleared right after. With morale
  // 20 and rank minimum 50 the sum is 20 + 5 + 8 = 33, which is held to 30.
  if (!(party->flags & kPartyNoMoraleGain)) {
    int morale = party->morale + GetRankMinimum(index) / 10 + 8;
    party->morale = (u8)(morale < kMaxMorale ? morale : kMaxMorale);
  }
  party->flags &= ~kPartyNoMoraleGain;
  // These parties refill at no supplier's expense, before the weapon's supply flags are looked at.
  if (IsAboardCarrier(party) || IsStowed(party)) {
    RefillParty(index);
    return;
  }
  if (!(GetWeapon(party->weapon)->supplyFlags & kSupplyByVehicle)) return;
  PartyRecord* supplier = UsedParty(FindSupplier(party, nation));
  // RefillParty stands last, so it runs only with a supplier that has ammunition, and the supplier
  // pays only when something changed. When it has one left, the needy party in the lower slot gets
  // it.
  if (supplier && supplier->ammunition > 0 && RefillParty(index)) --supplier->ammunition;
}

}  // namespace

void RunSupplyPass() {
  int nation = CurrentNation();
  if (!IsNation(nation)) return;
  for (int slot = 0; slot < kPartySlotsPerNation; ++slot) SupplyParty(SlotIndex(nation, slot), nation);
}

void RunReplenishmentPass() {
  int nation = CurrentNation();
  if (!IsNation(nation)) return;
  for (int slot = 0; slot < kPartySlotsPerNation; ++slot) {
    int index = SlotIndex(nation, slot);
    if (CanBeReplenished(index)) Replensh(index);
  }
}

int RefillParty(int index) {
  PartyRecord* party = UsedParty(index);
  if (!party) return 0;
  const WeaponRecord* weapon = GetWeapon(party->weapon);
  int changed = 0;
  // Only a shortfall is filled; a value above the capacity stays as it is.
  if (party->fuel < (int)weapon->fuel) {
    party->fuel = (s16)weapon->fuel;
    changed = 1;
  }
  if (party->ammunition < weapon->attacks) {
    party->ammunition = weapon->attacks;
    changed = 1;
  }
  return changed;
}

int CalcMoveFuelUse(const WeaponRecord* weapon, int hexesMoved) {
  // With speed 9 the floor is 4: a move of 3 hexes costs 4, a move of 6 costs 6.
  if (weapon && weapon->moveType == 0 && (weapon->supplyFlags & kSupplyIdleFuel) && hexesMoved < weapon->speed / 2)
    return weapon->speed / 2;
  return hexesMoved;
}

void ConsumeIdleAircraftFuel() {
  int nation = CurrentNation();
  if (!IsNation(nation)) return;
  int crashed = 0;
  for (int slot = 0; slot < kPartySlotsPerNation; ++slot) {
    int index = SlotIndex(nation, slot);
    PartyRecord* party = UsedParty(index);
    if (!party) continue;
    const WeaponRecord* weapon = GetWeapon(party->weapon);
    if (weapon->moveType != 0 || !(weapon->supplyFlags & kSupplyIdleFuel)) continue;
    if ((party->flags & (kPartyActed | kPartyAboard)) || IsStowed(party)) continue;
    int fuel = party->fuel - weapon->speed / 2;
    // With speed 10 and fuel 3 the result of 3 - 5 is held to 0 and the aircraft crashes; fuel 5
    // ends at 0 and crashes too.
    party->fuel = (s16)(fuel > 0 ? fuel : 0);
    if (party->fuel > 0) continue;
    // Kept aside because the crash deletes the record. The cell is emptied only if it still names
    // this party.
    int x = party->x, y = party->y;
    if (CrashPartyOutOfFuel(index) && IsOnMap(x, y) && GetHexCell(x, y)->party == index)
      GetHexCell(x, y)->party = kNoIndex;
    crashed = 1;
  }
  // The map draws an acted party dark: once the flags are cleared it is redrawn here, where they
  // change, so that every machine shows it (a network guest comes here from the host's phase
  // message, and nothing else on that path redraws its map).
  int acted = 0;
  // Must run before ClearActedFlags, which removes what it looks for; one acted party is enough to
  // end the scan.
  for (int slot = 0; slot < kPartySlotsPerNation && !acted; ++slot) {
    const PartyRecord* party = GetParty(SlotIndex(nation, slot));
    acted = party && party->weapon != kNoIndex && (party->flags & kPartyActed);
  }
  ClearActedFlags();
  if (crashed || acted) RedrawMapView();
}

int CrashPartyOutOfFuel(int index) {
  PartyRecord* party = UsedParty(index);
  if (!party) return 0;
  const WeaponRecord* weapon = GetWeapon(party->weapon);
  if (weapon->moveType != 0 || IsStowed(party) || (party->flags & kPartyAboard)) {
    party->fuel = 0;
    return 0;
  }
  int nation = GetPartyNation(index);
  const NationRecord* record = GetNation(nation);
  if (record && record->controller != kControllerComputer) ShowFallDialog(index, 1);
  // Booked before the deletion, since strength and weapon are read from the record.
  AddStrengthLost(nation, party->strength, party->weapon);
  AddPartiesLost(nation, 1);
  DeletePartyWithCargo(index, 0);
  return 1;
}
