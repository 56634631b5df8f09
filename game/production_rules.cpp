// production_rules.cpp -- the price, record, storage, funds and statistics of a produced party.
#include "game/production_rules.h"

#include <cstdint>
#include <cstring>

#include "game/control_predicates.h"
#include "game/economy.h"
#include "game/game_tables.h"
#include "network/play_mode.h"
#include "network/relay_hooks.h"

namespace {

enum {
  kNewPartyStrength = 10,
  kNewPartyMorale = 30,
};

// Callers add or subtract in 64 bits and narrow only here, so a sum past the range stops at the
// limit instead of wrapping: 2,147,483,000 + 1,800 gives 2,147,483,647.
s32 HoldToS32(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return (s32)value;
}

// The flags of a party produced in the site: acted, and stored / stored replenishing by the
// site's service flags.
u16 ProducedPartyFlags(const SiteRecord* site) {
  // The two service bits are independent: a site with both set gives 0x01 + 0x10 + 0x20 = 0x31.
  u16 flags = kPartyActed;
  if (site->serviceFlags & 0x01) flags |= kPartyStored;
  if (site->serviceFlags & 0x02) flags |= kPartyStoredReplenishing;
  return flags;
}

}  // namespace

s32 CalcProductionCost(int price, int marketPercent) {
  if (price < 0 || marketPercent < 0) return 0;
  // The product is formed in 64 bits and divided last, so only the final fraction is lost: price 7
  // at market 95 gives 6,650 / 100 = 66.
  return (s32)((int64_t)price * 10 * marketPercent / 100);
}

s32 CalcWeaponCostForNation(int weapon, int nation) {
  const WeaponRecord* record = GetWeapon(weapon);
  const NationRecord* owner = GetNation(nation);
  // An unknown weapon or nation costs 0, which looks like a free weapon; CreateProducedParty
  // therefore checks both first.
  if (!record || !owner) return 0;
  return CalcProductionCost(record->price, owner->marketRate);
}

void ChargeProductionCost(int nation, s32 cost) {
  // Nothing here tests whether the funds cover the cost: 1,000 less 1,800 leaves -800.
  if (NationRecord* record = GetNation(nation)) record->funds = HoldToS32((int64_t)record->funds - cost);
}

void RefundProductionCost(int nation, s32 cost) {
  if (NationRecord* record = GetNation(nation)) record->funds = HoldToS32((int64_t)record->funds + cost);
}

int FindFreePartySlot(int nation, int fromSlot) {
  if (nation < 1 || nation > kNationCount) return -1;
  if (fromSlot < 0) fromSlot = 0;
  // Nations count from 1, so nation 3 starts at record 80. The slot returned is relative to that
  // start, not a party index.
  const PartyRecord* parties = GetPartyTable() + (nation - 1) * kPartySlotsPerNation;
  for (int slot = fromSlot; slot < kPartySlotsPerNation; slot++)
    if (parties[slot].weapon == kNoIndex) return slot;
  return -1;
}

int FindFreeStorageSlot(int siteIndex) {
  const SiteRecord* site = GetSite(siteIndex);
  if (!site) return -1;
  // Capacity limits the search even where later slots are empty; a capacity of 0 finds no place.
  int capacity = site->capacity < kSiteStoreSlots ? (int)site->capacity : (int)kSiteStoreSlots;
  for (int slot = 0; slot < capacity; slot++)
    if (site->stored[slot] == kNoIndex) return slot;
  return -1;
}

void FillProducedPartyRecord(PartyRecord* party, int weapon, const SiteRecord* site) {
  const WeaponRecord* record = GetWeapon(weapon);
  if (!party || !record || !site) return;
  memcpy(party->name, record->name, sizeof party->name);
  party->weapon = (u8)weapon;
  party->strength = kNewPartyStrength;
  party->x = site->x;
  party->y = site->y;
  party->fuel = (s16)record->fuel;
  party->flags = ProducedPartyFlags(site);
  party->experience = 0;
  party->morale = kNewPartyMorale;
  party->cargoCount = 0;
  party->ammunition = record->attacks;
  // Empty cargo, carrier and label entries must hold 255, because 0 is itself a valid party index.
  memset(party->cargo, kNoIndex, sizeof party->cargo);
  party->carrier = kNoIndex;
  memset(party->labelSlots, kNoIndex, sizeof party->labelSlots);
}

int CreateProducedParty(int nation, int siteIndex, int weapon, int fromSlot, int chargeFunds) {
  SiteRecord* site = GetSite(siteIndex);
  if (!site || !GetWeapon(weapon) || !GetNation(nation)) return -1;
  int slot = FindFreePartySlot(nation, fromSlot);
  int place = FindFreeStorageSlot(siteIndex);
  // Both places are found before anything is written, so a failure leaves funds, statistics and
  // records as they were.
  if (slot < 0 || place < 0) return -1;
  s32 cost = CalcWeaponCostForNation(weapon, nation);
  if (chargeFunds) ChargeProductionCost(nation, cost);
  // Spending is booked even when chargeFunds is 0 and the funds stay untouched.
  AddProductionSpending(nation, cost);
  // Slot 5 of nation 2 becomes index 45. The highest index, 159, fits the byte-sized storage entry
  // and stays clear of the 255 marker.
  int partyIndex = (nation - 1) * kPartySlotsPerNation + slot;
  FillProducedPartyRecord(GetParty(partyIndex), weapon, site);
  site->stored[place] = (u8)partyIndex;
  return partyIndex;
}

int PlaceAllocatedParty(int partyIndex, int siteIndex) {
  const SiteRecord* site = GetSite(siteIndex);
  PartyRecord* party = GetParty(partyIndex);
  if (!site || !party || party->weapon == kNoIndex || GetPartyNation(partyIndex) != site->owner) return 0;
  if (!(party->flags & kPartyFlag2) || (party->flags & kPartyFlag40)) return 0;
  party->x = site->x;
  party->y = site->y;
  // The old storage bits are cleared before the new site's are added, so none carry over: 0x12
  // placed in a site with only service bit 1 set becomes 0x21.
  party->flags = (u16)((party->flags & ~(kPartyFlag2 | kPartyActed | kPartyStored | kPartyStoredReplenishing)) |
                       ProducedPartyFlags(site));
  return 1;
}

void RelayProduction(int nation, int siteIndex, int weapon) {
  if (IsLocalGame()) return;
  if (SessionIsHost())
    BroadcastProduction(nation, siteIndex, weapon);
  else
    RequestProduction(nation, siteIndex, weapon);
}

int ApplyNetProduction(int nation, int siteIndex, int weapon) {
  // No price is passed in: the cost comes from this machine's own market rate, so the funds match
  // the sender's only while both hold the same rate.
  return CreateProducedParty(nation, siteIndex, weapon, 0, 1);
}
