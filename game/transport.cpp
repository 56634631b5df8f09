// transport.cpp -- stowing, boarding and leaving, cargo with its carrier, merging, transforming.
#include "game/transport.h"

#include <cstring>

#include "game/battle.h"
#include "game/control_predicates.h"
#include "game/display_hooks.h"
#include "game/game_tables.h"
#include "game/hex_geometry.h"
#include "game/hex_marks.h"
#include "game/occupation.h"
#include "game/sound_hooks.h"
#include "game/unit_orders.h"
#include "network/relay_hooks.h"

namespace {

// Moves parties into and out of sites and carriers, merges two parties and changes a party's
// weapon. The Can... and Is... functions test a choice without changing anything; the acting
// functions repeat only part of those tests, so the question comes first. Most of them share the
// current order: its party, its origin, pointed and target hexes, and a saved copy of the order
// hex. A party's place is recorded twice, in its own flags and in the site's or carrier's list,
// and both sides must change together.
enum {
  kClassTransportPlane = 3,
  kClassCarrierA = 13,
  kClassCarrierB = 14,
  kClassLandingShip = 16,
  kClassTransportShip = 17,
  kClassInfantry = 18,
  kFullStrength = 10,
};

PartyRecord* UsedParty(int index) {
  PartyRecord* party = GetParty(index);
  return party && GetWeapon(party->weapon) ? party : nullptr;
}

// Takes null, so WeaponOf(UsedParty(i)) can be chained and checked once at the end.
const WeaponRecord* WeaponOf(const PartyRecord* party) { return party ? GetWeapon(party->weapon) : nullptr; }

SiteRecord* UsedSite(int index) {
  SiteRecord* site = GetSite(index);
  return site && site->kind != kSiteFree ? site : nullptr;
}

// The site of the order's hex (from the saved cell), or null.
SiteRecord* OrderHexSite() {
  const HexCell* copy = GetOrderHexCopy();
  return copy ? UsedSite(copy->site) : nullptr;
}

// Reads the live map, while OrderHexSite reads the saved copy of the cell.
SiteRecord* SiteAt(int x, int y) { return IsOnMap(x, y) ? UsedSite(GetHexCell(x, y)->site) : nullptr; }

int TerrainAt(int x, int y) { return IsOnMap(x, y) ? GetHexCell(x, y)->terrain : -1; }

int IsStowed(const PartyRecord* party) { return (party->flags & (kPartyStored | kPartyStoredReplenishing)) != 0; }

// Removes `index` from a list of `count` entries and closes the gap, keeping the order; 1 when
// it was there.
int RemoveFromList(u8* list, int count, int index) {
  for (int i = 0; i < count; ++i) {
    if (list[i] != index) continue;
    // The ranges overlap, hence memmove. Removing 7 from 5 7 9 11 moves two bytes to give 5 9 11,
    // and the last entry becomes kNoIndex.
    memmove(list + i, list + i + 1, count - 1 - i);
    list[count - 1] = kNoIndex;
    return 1;
  }
  return 0;
}

// The board flag a party needs for a carrier class; 0 for a class nobody boards.
int BoardBitForClass(int cls) {
  // The values are bits of the boarding weapon's boardFlags, tested in CanBoardParty.
  switch (cls) {
    case kClassTransportPlane: return 0x04;
    case kClassCarrierA: return 0x01;
    case kClassCarrierB: return 0x10;
    case kClassLandingShip: return 0x08;
    case kClassTransportShip: return 0x02;
    default: return 0;
  }
}

// The place rule of a carrier by its class.
int CarrierPlaceAllows(const PartyRecord* carrier, int cls) {
  const HexCell* copy = GetOrderHexCopy();
  int orderTerrain = copy ? copy->terrain : -1;
  int carrierTerrain = TerrainAt(carrier->x, carrier->y);
  switch (cls) {
    case kClassCarrierA:
    // Terrain is compared with site kinds here, so the terrain code of a base hex has to equal its
    // site kind. When the order hex is a naval base, the carrier must itself be stowed.
    case kClassCarrierB: return orderTerrain != kSiteNavalBase || IsStowed(carrier);
    // Only the ship's own hex counts here, not the hex of the order.
    case kClassLandingShip: return carrierTerrain == kTerrainShallows || carrierTerrain == kSiteNavalBase;
    case kClassTransportShip:
      // The ship must lie in a naval base; if the order hex is one too, it must also be stowed.
      return carrierTerrain == kSiteNavalBase && (orderTerrain != kSiteNavalBase || IsStowed(carrier));
    case kClassTransportPlane:
      return carrierTerrain == kSiteAirBase && (orderTerrain != kSiteAirBase || IsStowed(carrier));
    // No place rule for other classes; CanBoardParty still refuses them because their board bit is
    // 0.
    default: return 1;
  }
}

// Returns the lowest free slot within the capacity, or -1 when there is none. A null carrier has
// capacity 0 and so gives -1.
int FreeCargoPlace(const PartyRecord* carrier) {
  int capacity = GetCargoCapacity(WeaponOf(carrier));
  for (int i = 0; i < capacity; ++i)
    if (carrier->cargo[i] == kNoIndex) return i;
  return -1;
}

// Integer division rounds down: 6 points at 20 and 3 points at 11 give (120 + 33) / 9 = 17. The
// weights must not add up to 0.
int WeightedAverage(int d, int targetValue, int m, int sourceValue) { return (d * targetValue + m * sourceValue) / (d + m); }

}  // namespace

// Held to the length of the stored array, so loops up to this value stay inside it.
int GetSiteStoreCapacity(const SiteRecord* site) {
  return site->capacity < kSiteStoreSlots ? site->capacity : (int)kSiteStoreSlots;
}

int GetCargoCapacity(const WeaponRecord* weapon) {
  if (!weapon) return 0;
  return weapon->cargoCapacity < kCargoSlots ? weapon->cargoCapacity : (int)kCargoSlots;
}

// ---------------------------------------------------------------- stowing

int CanStowAtOrderHex(int index) {
  const WeaponRecord* weapon = WeaponOf(UsedParty(index));
  const SiteRecord* site = OrderHexSite();
  if (!weapon || !site) return 0;
  if (!AreNationsAllied(GetPartyNation(index), site->owner) || site->capacity == 0) return 0;
  int capacity = GetSiteStoreCapacity(site), used = 0, already = 0;
  // The whole capacity is scanned without stopping, because both the number of used places and the
  // party's own entry are needed.
  for (int i = 0; i < capacity; ++i) {
    if (site->stored[i] != kNoIndex) ++used;
    if (site->stored[i] == index) already = 1;
  }
  // A party already in this site has its place, so a full site does not turn it away.
  if (used >= capacity && !already) return 0;
  // The kind of site decides which altitude value it accepts: 1 for capital, city and army base, 0
  // for an air base, 2 for a naval base.
  switch (site->kind) {
    case kSiteCapital:
    case kSiteCity:
    case kSiteArmyBase: return weapon->altitude == 1;
    case kSiteAirBase: return weapon->altitude == 0;
    case kSiteNavalBase: return weapon->altitude == 2;
    default: return 0;
  }
}

// The loop does not look for an entry the party already has, so it must have left its old place
// first or it would be listed twice. The result is 1 even when nothing was stowed.
int StowPartyInSite() {
  const PartyOrderState* order = GetPartyOrderState();
  PartyRecord* party = UsedParty(order->party);
  SiteRecord* site = SiteAt(order->pointedX, order->pointedY);
  if (!party || !site) return 1;
  for (int i = 0; i < GetSiteStoreCapacity(site); ++i) {
    if (site->stored[i] != kNoIndex) continue;
    site->stored[i] = order->party;
    party->flags |= kPartyStored;
    // The second flag is added to the first, and IsStowed accepts either; UnloadOrderParty clears
    // both together.
    if (site->serviceFlags & 0x02) party->flags |= kPartyStoredReplenishing;
    break;
  }
  return 1;
}

// ---------------------------------------------------------------- boarding and leaving

int CanBoardParty(int index, int carrierIndex) {
  const PartyRecord* party = UsedParty(index);
  const PartyRecord* carrier = UsedParty(carrierIndex);
  if (!party || !carrier || index == carrierIndex || GetPartyNation(index) != GetPartyNation(carrierIndex)) return 0;
  const WeaponRecord* carrierWeapon = WeaponOf(carrier);
  int cls = carrierWeapon->weaponClass;
  if (!CarrierPlaceAllows(carrier, cls)) return 0;
  if (!(carrierWeapon->abilityFlags & kAbilityCarries) || GetCargoCapacity(carrierWeapon) == 0) return 0;
  // A party already aboard needs no further place. With capacity 2 and two aboard, either of those
  // two still passes the next test while a third party fails.
  int aboardAlready = (party->flags & kPartyAboard) && party->carrier == carrierIndex;
  if ((carrier->cargoCount >= GetCargoCapacity(carrierWeapon) || FreeCargoPlace(carrier) < 0) && !aboardAlready)
    return 0;
  int bit = BoardBitForClass(cls);
  // A bit of 0 marks a carrier class that nobody boards, so it ends in a refusal whatever the
  // party's boardFlags are.
  return bit && (WeaponOf(party)->boardFlags & bit) != 0;
}

int CanBoardAtOrderHex(int index) {
  const WeaponRecord* weapon = WeaponOf(UsedParty(index));
  const HexCell* copy = GetOrderHexCopy();
  if (!weapon || weapon->weaponClass == kClassInfantry || !copy) return 0;
  const SiteRecord* site = OrderHexSite();
  // On a site hex the carriers come from the site's store alone; a party standing on the hex is
  // not considered, and one suitable stored carrier is enough.
  if (site) {
    if (site->kind != kSiteAirBase && site->kind != kSiteNavalBase) return 0;
    for (int i = 0; i < GetSiteStoreCapacity(site); ++i)
      if (site->stored[i] != kNoIndex && CanBoardParty(index, site->stored[i])) return 1;
    return 0;
  }
  const WeaponRecord* carrierWeapon = WeaponOf(UsedParty(copy->party));
  if (!carrierWeapon || GetPartyNation(copy->party) != GetPartyNation(index)) return 0;
  int cls = carrierWeapon->weaponClass;
  // Outside a site only these three classes take parties aboard. Transport planes and transport
  // ships are reached through the stored parties of a base.
  if (cls != kClassCarrierA && cls != kClassCarrierB && cls != kClassLandingShip) return 0;
  return CanBoardParty(index, copy->party);
}

// Lists the party standing on the cell first, then the stored ones in slot order, up to
// kBoardingCandidateMax. Boarding rules are not applied here, so an entry may still be refused by
// CanBoardParty.
int ListBoardingCandidates(const HexCell* cell, int moving, u8 out[kBoardingCandidateMax]) {
  if (!cell) return 0;
  int count = 0;
  if (cell->party != kNoIndex && cell->party != moving && UsedParty(cell->party)) out[count++] = cell->party;
  if (const SiteRecord* site = UsedSite(cell->site)) {
    for (int i = 0; i < GetSiteStoreCapacity(site) && count < kBoardingCandidateMax; ++i)
      if (UsedParty(site->stored[i])) out[count++] = site->stored[i];
  }
  return count;
}

int IsBoardingChoice(int index, int carrierIndex) {
  u8 listed[kBoardingCandidateMax];
  const int count = ListBoardingCandidates(GetOrderHexCopy(), index, listed);
  // The carrier must be on the order hex before the boarding rules are asked, so a carrier
  // elsewhere is refused even if it has room.
  for (int i = 0; i < count; ++i)
    if (listed[i] == carrierIndex) return CanBoardParty(index, carrierIndex);
  return 0;
}

// Links both sides: the cargo slot names the party and the party names its carrier, with flags and
// count to match. Only a free slot is required here, not the rules of CanBoardParty. A party
// aboard another carrier must be unloaded first, or its old cargo entry would remain.
int BoardParty(int carrierIndex) {
  const PartyOrderState* order = GetPartyOrderState();
  PartyRecord* carrier = UsedParty(carrierIndex);
  PartyRecord* party = UsedParty(order->party);
  if (!carrier || !party || carrierIndex == order->party) return 0;
  int place = FreeCargoPlace(carrier);
  if (place < 0) return 0;
  carrier->cargo[place] = order->party;
  party->carrier = (u8)carrierIndex;
  party->flags |= kPartyAboard;
  ++carrier->cargoCount;
  carrier->flags |= kPartyCarrying;
  return 1;
}

int HasCargoPlaceFor(int index, int carrierIndex) {
  const PartyRecord* party = UsedParty(index);
  const PartyRecord* carrier = UsedParty(carrierIndex);
  if (!party || !carrier || index == carrierIndex) return 0;
  // Its present slot counts as a place, even on a full carrier.
  if ((party->flags & kPartyAboard) && party->carrier == carrierIndex) return 1;
  return FreeCargoPlace(carrier) >= 0;
}

// Takes the order's party out of its site or its carrier. The result is 1 only after leaving a
// carrier; leaving a site returns 0 even when it worked, so 0 does not mean that nothing changed.
int UnloadOrderParty() {
  const PartyOrderState* order = GetPartyOrderState();
  PartyRecord* party = UsedParty(order->party);
  if (!party) return 0;
  if (IsStowed(party)) {
    // The store is looked up at the order's origin, so that must still be the hex where the party
    // is stowed.
    SiteRecord* site = SiteAt(order->originX, order->originY);
    if (!site || !AreNationsAllied(order->nation, site->owner)) return 0;
    if (site->capacity) {
      RemoveFromList(site->stored, kSiteStoreSlots, order->party);
      party->flags &= ~(kPartyStored | kPartyStoredReplenishing);
    }
    return 0;
  }
  if (!(party->flags & kPartyAboard)) return 0;
  if (PartyRecord* carrier = UsedParty(party->carrier)) {
    // The count drops only for an entry that was really found and never below 0, so the carrying
    // flag goes when the last cargo leaves.
    if (RemoveFromList(carrier->cargo, kCargoSlots, order->party) && carrier->cargoCount) --carrier->cargoCount;
    if (carrier->cargoCount == 0) carrier->flags &= ~kPartyCarrying;
  }
  party->flags &= ~kPartyAboard;
  party->carrier = kNoIndex;
  return 1;
}

void MoveCargoWithCarrier(int index) {
  const PartyRecord* carrier = UsedParty(index);
  if (!carrier || carrier->cargoCount == 0) return;
  const PartyOrderState* order = GetPartyOrderState();
  // All slots are visited and unused entries skipped. Only the carrier's direct cargo gets the
  // order's destination, which must be set before the call.
  for (u8 entry : carrier->cargo) {
    PartyRecord* cargo = UsedParty(entry);
    if (!cargo) continue;
    cargo->x = order->destX;
    cargo->y = order->destY;
  }
}

// ---------------------------------------------------------------- transformation

int CanTransformParty(int index) {
  const WeaponRecord* weapon = WeaponOf(UsedParty(index));
  if (!weapon || !(weapon->abilityFlags & kAbilityTransforms)) return 0;
  const WeaponRecord* target = GetWeapon(weapon->transformTarget);
  const HexCell* copy = GetOrderHexCopy();
  // The limits on terrain and moveType keep the table lookup below inside its bounds.
  if (!target || !copy || copy->terrain >= kTerrainCount || target->moveType > 4) return 0;
  // A move cost of 255 bars the hex to that move type, so a party cannot change into a weapon that
  // could not stand there.
  return GetTerrainTable()[copy->terrain].moveCost[target->moveType] != 255;
}

// Terrain is not tested here; CanTransformParty does that.
void TransformParty() {
  PartyRecord* party = UsedParty(GetPartyOrderState()->party);
  const WeaponRecord* weapon = WeaponOf(party);
  const WeaponRecord* target = weapon ? GetWeapon(weapon->transformTarget) : nullptr;
  if (!target) return;
  party->weapon = weapon->transformTarget;
  // Toggled rather than set, so changing back to the first weapon clears the flag again.
  party->flags ^= kPartyTransformed;
  if (target->abilityFlags & kAbilityOccupies) OccupySiteAtOrder();
}

// ---------------------------------------------------------------- merging

int IsMergePartner(int index, int targetIndex, int x, int y) {
  const PartyRecord* party = UsedParty(index);
  const PartyRecord* target = UsedParty(targetIndex);
  if (!party || !target || index == targetIndex) return 0;
  if (!(WeaponOf(party)->kindFlags & kKindMerges)) return 0;
  if (GetPartyNation(index) != GetPartyNation(targetIndex) || target->weapon != party->weapon) return 0;
  if (target->strength >= kFullStrength) return 0;
  return GetHexDistance(x, y, target->x, target->y) == 1;
}

int FindMergePartners(int index, u8* list) {
  // The list needs room for six entries and is emptied before any test, so it is valid after a
  // refusal too. A null list is allowed when only the answer matters.
  if (list) memset(list, kNoIndex, 6);
  const PartyRecord* party = UsedParty(index);
  if (!party || !(WeaponOf(party)->kindFlags & kKindMerges)) return 0;
  const PartyOrderState* order = GetPartyOrderState();
  HexInfo around[6];
  GetHexNeighbours(order->pointedX, order->pointedY, around);
  int count = 0;
  for (const HexInfo& n : around) {
    if (!IsMergePartner(index, n.party, order->pointedX, order->pointedY)) continue;
    if (list) list[count] = n.party;
    ++count;
    // Besides answering, the search marks the partners' hexes, but only while attack marks are
    // shown.
    if (AreAttackMarksShown()) GetHexMark(n.x, n.y)->flags |= kMarkAttack;
  }
  return count > 0;
}

int TryMergeAtOrder() {
  const PartyOrderState* order = GetPartyOrderState();
  PartyRecord* source = UsedParty(order->party);
  PartyRecord* target = UsedParty(order->targetParty);
  if (!source || !target || order->party == order->targetParty) return 0;
  // The old positions are kept because both records are moved to the order's hexes for the
  // attempt: the distance test reads the target's, and MergeParties clears the source's cell by
  // its x and y. A failed attempt puts all four values back.
  u8 sx = source->x, sy = source->y, tx = target->x, ty = target->y;
  source->x = order->pointedX;
  source->y = order->pointedY;
  target->x = order->targetX;
  target->y = order->targetY;
  if (IsMergePartner(order->party, order->targetParty, order->pointedX, order->pointedY)) {
    // The party leaves its store or carrier first, so that no list keeps the index of a party that
    // the merge may delete.
    UnloadOrderParty();
    if (MergeParties(order->party, order->targetParty)) return 1;
  }
  source->x = sx;
  source->y = sy;
  target->x = tx;
  target->y = ty;
  return 0;
}

int MergeAtOrder() {
  PartyOrderState* order = GetPartyOrderState();
  // The destination becomes the pointed hex only after a merge, and before CompleteOrderMove. A
  // refused merge leaves it alone and returns to the command window with mode 0.
  if (TryMergeAtOrder()) {
    order->destX = order->pointedX;
    order->destY = order->pointedY;
    CompleteOrderMove();
    ClearAttackMarks();
    RelayUnitOrder();
    ResetPartyOrder(1);
    RedrawMapView();
    return 1;
  }
  ClearAttackMarks();
  order->mode = 0;
  ShowCommandWindow(1);
  return 0;
}

int MergeParties(int sourceIndex, int targetIndex) {
  PartyRecord* source = UsedParty(sourceIndex);
  PartyRecord* target = UsedParty(targetIndex);
  if (!source || !target || sourceIndex == targetIndex) return 0;
  if (const PartyRecord* mover = UsedParty(GetPartyOrderState()->party)) PlayMoveSound(0, mover->weapon);
  int d = target->strength;
  // Moves as much strength as fits. Target 7 and source 5 give m = 3, leaving 10 and 2; with
  // source 2, m is 2, leaving 9 and an empty source that is deleted.
  int m = source->strength < kFullStrength - d ? source->strength : kFullStrength - d;
  // Stops for a full target or an empty source, and also keeps the divisor d + m above 0 in the
  // averages below.
  if (m <= 0) return 0;
  target->strength = (u8)(d + m);
  // Weighted with d and m because target->strength already holds the sum. Strength that stays
  // behind does not count, and the source keeps its own values.
  target->fuel = (s16)WeightedAverage(d, target->fuel, m, source->fuel);
  target->experience = (u8)WeightedAverage(d, target->experience, m, source->experience);
  target->morale = (u8)WeightedAverage(d, target->morale, m, source->morale);
  target->ammunition = (u8)WeightedAverage(d, target->ammunition, m, source->ammunition);
  target->flags |= kPartyActed;
  source->flags |= kPartyActed;
  source->strength = (u8)(source->strength - m);
  if (source->strength == 0) {
    // The cell is cleared before the deletion, while the record still holds its position.
    RemovePartyFromHex(source->x, source->y, sourceIndex);
    DeletePartyWithCargo(sourceIndex, 0);
  }
  return 1;
}
