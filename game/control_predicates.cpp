// control_predicates.cpp -- who controls which nation, alliances, capitals, waiting parties,
// leaving a carrier, and the saved cell under the order in progress.
#include "game/control_predicates.h"

#include <cstring>

#include "game/game_tables.h"
#include "network/play_mode.h"

namespace {

// Answers who plays a nation, who its allies are, where its capital lies, which parties wait for
// allocation and whether a party can leave its carrier. Control is decided from the nation's
// controller: a local game compares it with fixed values, a network game with the slot reported by
// the session hooks. Answers are worked out from the game tables on each call; the hook set
// g_session is the only changeable state kept here.
enum {
  kWeaponClassCarrierA = 13,
  kWeaponClassCarrierB = 14,
  kWeaponClassLandingShip = 16,
  kLabelTerrainTarget = 222,
  kLabelFreeTarget = 255,
  kVictoryLabelFirst = 8,  // victory-condition labels: slots +8 to +11 of a nation's twelve
  kVictoryLabelSlots = 4,
};

int DefaultOwnNetSlot() { return 0; }
int DefaultSlotCountryIndex(int) { return kNoIndex; }
int DefaultIsSessionHost() { return 1; }

const SessionQueryHooks kDefaultSessionHooks = {DefaultOwnNetSlot, DefaultSlotCountryIndex, DefaultIsSessionHost};
SessionQueryHooks g_session = kDefaultSessionHooks;

const NationRecord* CurrentNation() { return GetNation(GetGameHeader()->nationInCharge); }

}  // namespace

void SetSessionQueryHooks(const SessionQueryHooks* hooks) {
  // Starting from the defaults drops hooks of an earlier installation and leaves no entry null, so
  // the session functions can call them without a test.
  g_session = kDefaultSessionHooks;
  if (!hooks) return;
  if (hooks->getOwnNetSlot) g_session.getOwnNetSlot = hooks->getOwnNetSlot;
  if (hooks->getSlotCountryIndex) g_session.getSlotCountryIndex = hooks->getSlotCountryIndex;
  if (hooks->isSessionHost) g_session.isSessionHost = hooks->isSessionHost;
}

int SessionOwnSlot() { return g_session.getOwnNetSlot(); }
int SessionSlotCountryIndex(int slot) { return g_session.getSlotCountryIndex(slot); }
int SessionIsHost() { return g_session.isSessionHost(); }

int IsLocalHumanController(int controller) {
  if (controller == kControllerNone0 || controller == kControllerNone1 || controller == kControllerComputer)
    return 0;
  if (IsLocalGame()) return controller == kControllerHuman || controller == kControllerLocalHuman;
  // At network slot 2 only controller 7 matches; the local values 2 and 4 count for nothing here.
  return controller == kControllerNetSlot0 + g_session.getOwnNetSlot();
}

int IsNationLocalHuman(int nation) {
  const NationRecord* record = GetNation(nation);
  return record ? IsLocalHumanController(record->controller) : 0;
}

int IsCurrentNationComputer() {
  const NationRecord* record = CurrentNation();
  return record && record->controller == kControllerComputer;
}

int GetLocalPlayerNationIndex() {
  if (IsLocalGame()) return kNoIndex;
  return g_session.getSlotCountryIndex(g_session.getOwnNetSlot());
}

int AreNationsAllied(int a, int b) {
  const NationRecord* record = GetNation(a);
  // The range test on b also keeps the shift below within 0 to 3.
  if (!record || b < 1 || b > kNationCount) return 0;
  // Only a's mask is read, so the answer for (a, b) can differ from (b, a) if the two masks
  // disagree. Nation 3 is bit 2.
  return a == b || ((record->allianceBits >> (b - 1)) & 1);
}

u8 GetAllianceMask(int nation) {
  const NationRecord* record = GetNation(nation);
  return record ? record->allianceBits : 0;
}

SiteRecord* GetCapitalHex(int nation, u8* x, u8* y) {
  *x = *y = kNoIndex;
  if (nation < 1 || nation > kNationCount) return nullptr;
  for (int i = 0; i < kSiteCount; ++i) {
    SiteRecord* site = GetSite(i);
    if (site->kind == kSiteCapital && site->owner == nation) {
      *x = site->x;
      *y = site->y;
      return site;
    }
  }
  // Nation numbers start at 1: for nation 2 the search covers labels 20 to 23.
  const LabelRecord* labels = GetLabelTable() + (nation - 1) * kLabelsPerNation + kVictoryLabelFirst;
  for (int i = 0; i < kVictoryLabelSlots; ++i) {
    const LabelRecord* label = &labels[i];
    if (label->target == kLabelFreeTarget) continue;
    if (label->target == kLabelTerrainTarget || label->onMap) {
      *x = label->x;
      *y = label->y;
    } else {
      // Party targets are stored one higher than the party index, so target 1 means party 0.
      const PartyRecord* party = GetParty(label->target - 1);
      if (party && party->weapon != kNoIndex) {
        *x = party->x;
        *y = party->y;
      }
    }
    // The first used label settles the search. If its party is gone, the position stays (255, 255)
    // and later labels are not tried; null tells the caller that no capital site was found.
    return nullptr;
  }
  return nullptr;
}

int ListUnallocatedParties(int nation, u8* list) {
  if (nation < 1 || nation > kNationCount) return 0;
  int count = 0;
  for (int slot = 0; slot < kPartySlotsPerNation; ++slot) {
    // Nation 2 owns parties 40 to 79. The list receives the slot within the nation, so a caller
    // must add the nation's base to get a party index.
    const PartyRecord* party = GetParty((nation - 1) * kPartySlotsPerNation + slot);
    if (party->weapon != kNoIndex && (party->flags & kPartyFlag2) && !(party->flags & kPartyFlag40))
      list[count++] = (u8)slot;
  }
  return count;
}

int CheckSiteAllocationAt(int siteIndex) {
  const SiteRecord* site = GetSite(siteIndex);
  if (!site || site->kind == kSiteFree) return 0;
  if (!IsNationLocalHuman(site->owner) || site->owner != GetGameHeader()->nationInCharge) return 0;
  if (site->capacity == 0) return 0;
  u8 list[kPartySlotsPerNation];
  return ListUnallocatedParties(site->owner, list) > 0 ? 2 : 1;
}

int CanPartyLeaveCarrier(int partyIndex) {
  const PartyRecord* party = GetParty(partyIndex);
  if (!party || party->weapon == kNoIndex) return 0;
  if (!(party->flags & kPartyAboard)) return 1;
  const PartyRecord* carrier = GetParty(party->carrier);
  if (!carrier || carrier->weapon == kNoIndex) return 0;
  const WeaponRecord* weapon = GetWeapon(carrier->weapon);
  // Off the map, -1 stands for no terrain and keeps GetHexCell from being called with a bad
  // position.
  int terrain = IsOnMap(carrier->x, carrier->y) ? GetHexCell(carrier->x, carrier->y)->terrain : -1;
  // Tested before the carrier's weapon, so a carrier stowed at a base lets its party leave
  // whatever its class.
  if ((carrier->flags & (kPartyStored | kPartyStoredReplenishing)) &&
      (terrain == kSiteAirBase || terrain == kSiteNavalBase))
    return 1;
  if (!weapon) return 0;
  if (weapon->weaponClass == kWeaponClassLandingShip && terrain == kTerrainShallows) return 1;
  return weapon->weaponClass == kWeaponClassCarrierA || weapon->weaponClass == kWeaponClassCarrierB;
}
