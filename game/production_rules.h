// production_rules.h -- buying a new party: its price at the market rate, the party record it
// gets, where it is stored, the funds and statistics it moves, and the relay to the other
// machines. The production dialog, the computer's planner and a receiving machine all create
// produced parties through CreateProducedParty, so the same production gives the same bytes
// on every machine.
//
// Design notes.
// 1. Cost = price (WeaponRecord u16 at 51) x 10 x market percent / 100, multiplication first,
//    truncating. A price of 150 at market 120 costs 1,800.
// 2. A new party takes the first free slot (weapon 255) of its nation's 40 from a given slot on,
//    and the first free storage slot of the site within its capacity (at most 16). The rules keep
//    a site's storage compact, so that is the slot after the stored parties.
// 3. Charging and refunding move the funds by exactly the cost (held to the 32-bit range only),
//    so a refund always gives back what the charge took, whatever the funds were.
#pragma once

#include "game/game_records.h"

// price x 10 x market / 100, truncating; 0 for a negative price or market.
s32 CalcProductionCost(int price, int marketPercent);
// The cost of weapon 0-254 at the nation's market percent; 0 for a weapon or nation out of range.
s32 CalcWeaponCostForNation(int weapon, int nation);
// The receiver's name for the same cost: weapon price x 10 x the nation's market / 100.
inline s32 NetProductionCost(int weapon, int nation) { return CalcWeaponCostForNation(weapon, nation); }

// Funds -= cost / funds += cost of nation 1-4 (held to the s32 range; nothing outside 1-4).
void ChargeProductionCost(int nation, s32 cost);
void RefundProductionCost(int nation, s32 cost);

// The first slot 0-39 at or after fromSlot of the nation's parties whose weapon is 255; -1 when
// none is free (or the nation is outside 1-4).
int FindFreePartySlot(int nation, int fromSlot);
// The first storage slot of the site within its capacity (held to 16) that holds 255; -1 when
// none is free or the site index is outside 0-199.
int FindFreeStorageSlot(int siteIndex);

// Fills a new party's record: the weapon's 16-byte name, weapon, strength 10, the site's hex,
// the weapon's fuel, flags 0x01 (acted) plus 0x10 / 0x20 for bits 0 / 1 of the site's service
// flags, experience 0, morale 30, no cargo, the weapon's ammunition, all six cargo slots, the
// carrier and the four label slots 255.
void FillProducedPartyRecord(PartyRecord* party, int weapon, const SiteRecord* site);

// Creates a party of weapon `weapon` for nation 1-4, stored in site `siteIndex`: takes the first
// free party slot from `fromSlot` on and the site's first free storage slot, adds the cost at the
// nation's market rate to this turn's production spending and, when chargeFunds is 1, takes it
// from the funds. Returns the new party index ((nation - 1) x 40 + slot), or -1 with nothing
// changed when there is no free party slot, no free storage slot, or an argument is out of range.
// Sends nothing: the caller relays (RelayProduction).
int CreateProducedParty(int nation, int siteIndex, int weapon, int fromSlot, int chargeFunds);

// Places a party waiting for allocation in site `siteIndex`: a used party of the site owner's
// nation with flag 0x02 and without 0x40 takes the site's hex and the flags of a party produced
// there (acted, plus 0x10 / 0x20 for bits 0 / 1 of the site's service flags, the waiting flag
// cleared); everything else of the record stays. The site's storage is not written: the caller
// puts the party into a storage slot. Returns 1, or 0 with nothing changed.
int PlaceAllocatedParty(int partyIndex, int siteIndex);

// In a network game, tells the others about one produced party: the host broadcasts it, a guest
// asks the host. Nothing in a local game.
void RelayProduction(int nation, int siteIndex, int weapon);

// A production received from another machine: CreateProducedParty from slot 0 with the funds
// charged. Returns the new party index or -1 (nothing changed).
int ApplyNetProduction(int nation, int siteIndex, int weapon);
