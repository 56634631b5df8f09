// order_links.cpp -- the order machine's and the turn driver's links into the neighbouring rule
// modules, with the interim behaviour of those that have not joined the core yet.
#include "game/order_links.h"

#include <cstring>

#include "game/battle.h"
#include "game/battle_links.h"
#include "game/control_predicates.h"
#include "game/display_hooks.h"
#include "game/game_tables.h"
#include "game/hex_geometry.h"
#include "game/hex_marks.h"
#include "game/settings.h"
#include "game/turn_driver.h"
#include "game/unit_orders.h"

namespace {

enum {
  kClassTransportPlane = 3,
  kClassCarrierA = 13,
  kClassCarrierB = 14,
  kClassLandingShip = 16,
  kClassTransportShip = 17,
  kClassInfantry = 18,
};

PartyRecord* UsedParty(int index) {
  PartyRecord* party = GetParty(index);
  return party && party->weapon != kNoIndex ? party : nullptr;
}

const WeaponRecord* WeaponOf(const PartyRecord* party) { return party ? GetWeapon(party->weapon) : nullptr; }

// The site of the order's hex (from the saved cell), or null.
SiteRecord* OrderHexSite() {
  const HexCell* copy = GetOrderHexCopy();
  if (!copy) return nullptr;
  SiteRecord* site = GetSite(copy->site);
  return site && site->kind != kSiteFree ? site : nullptr;
}

// The site standing on hex (x, y), or null.
SiteRecord* SiteAt(int x, int y) {
  if (!IsOnMap(x, y)) return nullptr;
  SiteRecord* site = GetSite(GetHexCell(x, y)->site);
  return site && site->kind != kSiteFree ? site : nullptr;
}

int StoredCapacity(const SiteRecord* site) {
  return site->capacity < kSiteStoreSlots ? site->capacity : (int)kSiteStoreSlots;
}

int CargoCapacity(const WeaponRecord* weapon) {
  if (!weapon) return 0;
  return weapon->cargoCapacity < kCargoSlots ? weapon->cargoCapacity : (int)kCargoSlots;
}

int IsStowed(const PartyRecord* party) { return (party->flags & (kPartyStored | kPartyStoredReplenishing)) != 0; }

// Removes `index` from a list of `count` entries and closes the gap, keeping the order.
void RemoveFromList(u8* list, int count, int index) {
  for (int i = 0; i < count; ++i) {
    if (list[i] != index) continue;
    for (int j = i; j + 1 < count; ++j) list[j] = list[j + 1];
    list[count - 1] = kNoIndex;
    return;
  }
}

int TerrainAt(int x, int y) { return IsOnMap(x, y) ? GetHexCell(x, y)->terrain : -1; }

}  // namespace

namespace links {

// ---- battles ----
int BattleAtOrder() { return ::BattleAtOrder(); }
int MarkAttackTargets(int party) { return ::MarkAttackTargets(party); }
void ResolveAmbush(int mover, int ambusher) { ::ResolveAmbush(mover, ambusher, 0); }


// ---- transport, stowing, transformation ----
int CanStowAtOrderHex(int partyIndex) {
  const PartyRecord* party = UsedParty(partyIndex);
  const WeaponRecord* weapon = WeaponOf(party);
  const SiteRecord* site = OrderHexSite();
  if (!weapon || !site) return 0;
  int nation = GetPartyNation(partyIndex);
  if (!AreNationsAllied(nation, site->owner) || site->capacity == 0) return 0;
  int capacity = StoredCapacity(site), used = 0, already = 0;
  for (int i = 0; i < capacity; ++i) {
    if (site->stored[i] != kNoIndex) ++used;
    if (site->stored[i] == partyIndex) already = 1;
  }
  if (used >= capacity && !already) return 0;
  switch (site->kind) {
    case kSiteCapital:
    case kSiteCity:
    case kSiteArmyBase: return weapon->altitude == 1;
    case kSiteAirBase: return weapon->altitude == 0;
    case kSiteNavalBase: return weapon->altitude == 2;
    default: return 0;
  }
}

int StowPartyInSite() {
  PartyOrderState* order = GetPartyOrderState();
  PartyRecord* party = UsedParty(order->party);
  SiteRecord* site = SiteAt(order->pointedX, order->pointedY);
  if (!party || !site) return 1;
  for (int i = 0; i < StoredCapacity(site); ++i) {
    if (site->stored[i] != kNoIndex) continue;
    site->stored[i] = order->party;
    party->flags |= kPartyStored;
    if (site->serviceFlags & 0x02) party->flags |= kPartyStoredReplenishing;
    break;
  }
  return 1;
}

int CanBoardParty(int partyIndex, int carrierIndex) {
  const PartyRecord* party = UsedParty(partyIndex);
  const PartyRecord* carrier = UsedParty(carrierIndex);
  const WeaponRecord* partyWeapon = WeaponOf(party);
  const WeaponRecord* carrierWeapon = WeaponOf(carrier);
  if (!partyWeapon || !carrierWeapon || GetPartyNation(partyIndex) != GetPartyNation(carrierIndex)) return 0;
  const HexCell* copy = GetOrderHexCopy();
  int orderTerrain = copy ? copy->terrain : -1;
  int carrierTerrain = TerrainAt(carrier->x, carrier->y);
  switch (carrierWeapon->weaponClass) {
    case kClassCarrierA:
    case kClassCarrierB:
      if (orderTerrain == kSiteNavalBase && !IsStowed(carrier)) return 0;
      break;
    case kClassLandingShip:
      if (carrierTerrain != kTerrainShallows && carrierTerrain != kSiteNavalBase) return 0;
      break;
    case kClassTransportShip:
      if (carrierTerrain != kSiteNavalBase) return 0;
      if (orderTerrain == kSiteNavalBase && !IsStowed(carrier)) return 0;
      break;
    case kClassTransportPlane:
      if (carrierTerrain != kSiteAirBase) return 0;
      if (orderTerrain == kSiteAirBase && !IsStowed(carrier)) return 0;
      break;
    default: break;
  }
  if (!(carrierWeapon->abilityFlags & kAbilityCarries) || carrierWeapon->cargoCapacity == 0) return 0;
  if (carrier->cargoCount >= carrierWeapon->cargoCapacity) {
    if (!(party->flags & kPartyAboard) || party->carrier != carrierIndex) return 0;
  }
  int bit;
  switch (carrierWeapon->weaponClass) {
    case kClassTransportPlane: bit = 0x04; break;
    case kClassCarrierA: bit = 0x01; break;
    case kClassCarrierB: bit = 0x10; break;
    case kClassLandingShip: bit = 0x08; break;
    case kClassTransportShip: bit = 0x02; break;
    default: return 0;
  }
  return (partyWeapon->boardFlags & bit) != 0;
}

int CanBoardAtOrderHex(int partyIndex) {
  const WeaponRecord* weapon = WeaponOf(UsedParty(partyIndex));
  if (!weapon || weapon->weaponClass == kClassInfantry) return 0;
  const HexCell* copy = GetOrderHexCopy();
  if (!copy) return 0;
  const SiteRecord* site = OrderHexSite();
  if (site) {
    if (site->kind != kSiteAirBase && site->kind != kSiteNavalBase) return 0;
    for (int i = 0; i < StoredCapacity(site); ++i)
      if (site->stored[i] != kNoIndex && CanBoardParty(partyIndex, site->stored[i])) return 1;
    return 0;
  }
  const PartyRecord* carrier = UsedParty(copy->party);
  const WeaponRecord* carrierWeapon = WeaponOf(carrier);
  if (!carrierWeapon || GetPartyNation(copy->party) != GetPartyNation(partyIndex)) return 0;
  int cls = carrierWeapon->weaponClass;
  if (cls != kClassCarrierA && cls != kClassCarrierB && cls != kClassLandingShip) return 0;
  return CanBoardParty(partyIndex, copy->party);
}

int BoardParty(int carrierIndex) {
  PartyOrderState* order = GetPartyOrderState();
  PartyRecord* carrier = UsedParty(carrierIndex);
  PartyRecord* party = UsedParty(order->party);
  if (!carrier || !party) return 0;
  int capacity = CargoCapacity(WeaponOf(carrier));
  for (int i = 0; i < capacity; ++i) {
    if (carrier->cargo[i] != kNoIndex) continue;
    carrier->cargo[i] = order->party;
    party->carrier = (u8)carrierIndex;
    party->flags |= kPartyAboard;
    ++carrier->cargoCount;
    carrier->flags |= kPartyCarrying;
    break;
  }
  return 1;
}

int UnloadOrderParty() {
  PartyOrderState* order = GetPartyOrderState();
  PartyRecord* party = UsedParty(order->party);
  if (!party) return 0;
  if (IsStowed(party)) {
    SiteRecord* site = SiteAt(order->originX, order->originY);
    if (!site || !AreNationsAllied(order->nation, site->owner)) return 0;
    if (site->capacity) {
      RemoveFromList(site->stored, StoredCapacity(site), order->party);
      party->flags &= ~(kPartyStored | kPartyStoredReplenishing);
    }
    return 0;
  }
  if (party->flags & kPartyAboard) {
    PartyRecord* carrier = UsedParty(party->carrier);
    if (carrier) {
      RemoveFromList(carrier->cargo, CargoCapacity(WeaponOf(carrier)), order->party);
      if (carrier->cargoCount) --carrier->cargoCount;
      if (carrier->cargoCount == 0) carrier->flags &= ~kPartyCarrying;
    }
    party->flags &= ~kPartyAboard;
    party->carrier = kNoIndex;
    return 1;
  }
  return 0;
}

void MoveCargoWithCarrier(int partyIndex) {
  const PartyRecord* carrier = UsedParty(partyIndex);
  if (!carrier || carrier->cargoCount == 0) return;
  const PartyOrderState* order = GetPartyOrderState();
  for (int i = 0; i < kCargoSlots; ++i) {
    PartyRecord* cargo = UsedParty(carrier->cargo[i]);
    if (!cargo) continue;
    cargo->x = order->destX;
    cargo->y = order->destY;
  }
}

int CanTransformParty(int partyIndex) {
  const WeaponRecord* weapon = WeaponOf(UsedParty(partyIndex));
  if (!weapon || !(weapon->abilityFlags & kAbilityTransforms)) return 0;
  const WeaponRecord* target = GetWeapon(weapon->transformTarget);
  const HexCell* copy = GetOrderHexCopy();
  const TerrainRecord* terrain = GetTerrainTable();
  if (!target || !copy || copy->terrain >= kTerrainCount || target->moveType > 4) return 0;
  return terrain[copy->terrain].moveCost[target->moveType] != 255;
}

void TransformParty() {
  PartyRecord* party = UsedParty(GetPartyOrderState()->party);
  const WeaponRecord* weapon = WeaponOf(party);
  if (!weapon || !GetWeapon(weapon->transformTarget)) return;
  party->weapon = weapon->transformTarget;
  party->flags ^= kPartyTransformed;
}

int FindMergePartners(int, u8* list) {
  if (list) memset(list, kNoIndex, 6);
  return 0;
}

int MergeAtOrder() {
  ClearAttackMarks();
  GetPartyOrderState()->mode = 0;
  ShowCommandWindow(1);
  return 0;
}

// ---- supply and fuel ----
int CalcMoveFuelUse(const WeaponRecord* weapon, int hexesMoved) {
  if (weapon && weapon->moveType == 0 && (weapon->supplyFlags & kSupplyIdleFuel) && hexesMoved < weapon->speed / 2)
    return weapon->speed / 2;
  return hexesMoved;
}

// Interim: the crash notice joins with the supply rules.
int CrashPartyOutOfFuel(int partyIndex) {
  PartyRecord* party = UsedParty(partyIndex);
  if (!party) return 0;
  const WeaponRecord* weapon = WeaponOf(party);
  if (weapon && weapon->moveType == 0 && !IsStowed(party) && !(party->flags & kPartyAboard)) {
    int nation = GetPartyNation(partyIndex);
    battle_links::AddStrengthLost(nation, party->strength, party->weapon);
    battle_links::AddPartiesLost(nation, 1);
    DeletePartyWithCargo(partyIndex, 0);
    return 1;
  }
  party->fuel = 0;
  return 0;
}

void ConsumeIdleAircraftFuel() {
  int nation = GetGameHeader()->nationInCharge;
  if (nation < 1 || nation > kNationCount) return;
  int crashed = 0;
  for (int slot = 0; slot < kPartySlotsPerNation; ++slot) {
    int index = (nation - 1) * kPartySlotsPerNation + slot;
    PartyRecord* party = UsedParty(index);
    const WeaponRecord* weapon = WeaponOf(party);
    if (!weapon || weapon->moveType != 0 || !(weapon->supplyFlags & kSupplyIdleFuel)) continue;
    if ((party->flags & kPartyActed) || IsStowed(party) || (party->flags & kPartyAboard)) continue;
    int fuel = party->fuel - weapon->speed / 2;
    party->fuel = (s16)(fuel > 0 ? fuel : 0);
    if (party->fuel > 0) continue;
    int x = party->x, y = party->y;
    CrashPartyOutOfFuel(index);
    if (IsOnMap(x, y) && GetHexCell(x, y)->party == index) GetHexCell(x, y)->party = kNoIndex;
    crashed = 1;
  }
  ClearActedFlags();
  if (crashed) RedrawMapView();
}

void RunSupplyPass() {}
void RunReplenishmentPass() {}

// ---- economy, occupation, labels ----
void UpdateMarketRate() {}
void BookTurnIncome() {}
void InitSitesForGame() {}
int RemindVictoryLabel(int) { return 1; }

// ---- settings ----
int GetHalvikSetting() { return GetSettings()->halvik; }

int GetEnvironmentSwitch(int index) {
  if (index < 0 || index >= kEnvironmentSwitchCount) return 0;
  return reinterpret_cast<const u8*>(GetEnvironmentSettings())[index];
}

// ---- computer player (interim: nothing to do, so its phases complete at once) ----
int StartThinkAction(WorkCell*, u8*) { return 0; }
void RunThinkProduction(WorkCell*, u8*) {}

}  // namespace links
