// fog_of_war.cpp -- marking and asking the seen-by bits of the HexCells.
#include "game/fog_of_war.h"

#include "game/control_predicates.h"
#include "game/game_tables.h"
#include "game/hex_geometry.h"
#include "game/turn_driver.h"

namespace {

// Maintains the low four sightMask bits of the hexes and answers who sees what. RecomputeFog
// resets the bits of the whole map, MarkNationSight walks a nation's sites and parties, and
// MarkSightAround ORs the alliance mask into the hexes in range. Marking only adds bits, so sight
// that has ended goes away only when the bits are cleared first. The queries read the stored bits
// and compute no sight themselves.
enum {
  kAllNationBits = 0x0F,
  kPartyOffMapMask = kPartyAboard | kPartyStored | kPartyStoredReplenishing,  // 0x38
};

}  // namespace

int IsFogOn() { return GetGameHeader()->searchFlag == 1; }

void RecomputeFog() {
  HexCell* cells = GetHexTable();
  if (!IsFogOn()) {
    for (int i = 0; i < kHexCount; ++i) cells[i].sightMask |= kAllNationBits;
    return;
  }
  // Every cell is cleared before the first nation is marked; clearing between nations would erase
  // what an ally had just added.
  for (int i = 0; i < kHexCount; ++i) cells[i].sightMask &= (u8)~kAllNationBits;
  for (int n = 1; n <= kNationCount; ++n) MarkNationSight(n);
}

void MarkNationSight(int nation) {
  const NationRecord* record = GetNation(nation);
  if (!record || !IsNationInPlay(nation)) return;
  u8 mask = record->allianceBits;
  for (int i = 0; i < kSiteCount; ++i) {
    const SiteRecord* site = GetSite(i);
    if (site->kind == kSiteFree || site->owner != nation) continue;
    MarkSightAround(site->x, site->y, site->sightRange, mask);
  }
  int slots = record->partySlots;
  // A larger count would run on into the next nation's parties.
  if (slots > kPartySlotsPerNation) slots = kPartySlotsPerNation;
  for (int slot = 0; slot < slots; ++slot) {
    int index = (nation - 1) * kPartySlotsPerNation + slot;
    if (!IsPartyOnMap(index)) continue;
    const PartyRecord* party = GetParty(index);
    const WeaponRecord* weapon = GetWeapon(party->weapon);
    if (weapon) MarkSightAround(party->x, party->y, weapon->sightRange, mask);
  }
}

void MarkSightAround(int x, int y, int radius, u8 mask) {
  if (!IsFogOn() || !IsOnMap(x, y)) return;
  // Rows farther than the radius cannot be within it; columns likewise.
  int y0 = y - radius < 0 ? 0 : y - radius, y1 = y + radius >= kMapSize ? kMapSize - 1 : y + radius;
  int x0 = x - radius < 0 ? 0 : x - radius, x1 = x + radius >= kMapSize ? kMapSize - 1 : x + radius;
  // The box only saves work; the distance decides. Radius 4 around (2, 3) scans columns 0-6 and
  // rows 0-7.
  for (int hy = y0; hy <= y1; ++hy)
    for (int hx = x0; hx <= x1; ++hx)
      if (GetHexDistance(x, y, hx, hy) <= radius) GetHexCell(hx, hy)->sightMask |= mask;
}

int IsHexVisibleToNation(int x, int y, int nation) {
  if (!IsFogOn()) return 1;
  if (!IsOnMap(x, y)) return 0;
  return (GetHexCell(x, y)->sightMask & GetAllianceMask(nation)) != 0;
}

int IsHexSeenByNation(u16 packedHex, int nation) {
  int x = PositionX(packedHex), y = PositionY(packedHex);
  if (!IsOnMap(x, y) || nation < 1 || nation > kNationCount) return 0;
  // Nation 3 reads bit 2. Fog is not asked about here, so with fog off the answer rests on
  // RecomputeFog having set the bits.
  return (GetHexCell(x, y)->sightMask >> (nation - 1)) & 1;
}

int IsSeenByLocalPlayer(u8 mask, int nation) {
  if (!IsFogOn() || IsNationLocalHuman(nation)) return 1;
  for (int n = 1; n <= kNationCount; ++n)
    if ((mask >> (n - 1) & 1) && IsNationLocalHuman(n)) return 1;
  return 0;
}

int IsPartyOnMap(int partyIndex) {
  const PartyRecord* party = GetParty(partyIndex);
  return party && party->weapon != kNoIndex && !(party->flags & kPartyOffMapMask);
}

void RecomputeAllianceSight() {
  u8 mask = GetAllianceMask(GetGameHeader()->nationInCharge);
  if (!mask) return;
  HexCell* cells = GetHexTable();
  // Allies marked these cells with the same mask, so each of them has to be marked again below.
  for (int i = 0; i < kHexCount; ++i) cells[i].sightMask &= (u8)~mask;
  for (int n = 1; n <= kNationCount; ++n)
    if (mask >> (n - 1) & 1) MarkNationSight(n);
}
