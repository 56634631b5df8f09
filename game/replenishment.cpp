// replenishment.cpp -- the planes, the cost and the funds limit of a replenishment, and who
// decides it.
#include "game/replenishment.h"

#include "game/control_predicates.h"
#include "game/dialog_hooks.h"
#include "game/display_hooks.h"
#include "game/game_tables.h"
#include "network/play_mode.h"
#include "network/relay_hooks.h"
#include "support/machine_state.h"

namespace {

enum { kFullStrength = 10 };

// What this machine's pass offered the parties whose owners decide at another machine (design
// note 3): the turn of the offer (0 none), the planes offered and whether an answer was taken.
struct ReplenishOffers {
  u8 turn[kPartyCount];
  u8 planes[kPartyCount];
  u8 taken[kPartyCount];
};

ReplenishOffers g_offers = {};
// Each machine of a network game run in one process keeps its own (support/machine_state.h).
const int kOffersPerMachine = RegisterMachineState(&g_offers, sizeof g_offers);

int IsPartyIndex(int index) { return index >= 0 && index < kPartyCount; }

PartyRecord* UsedParty(int index) {
  PartyRecord* party = GetParty(index);
  return party && GetWeapon(party->weapon) ? party : nullptr;
}

void ApplyPurchase(int index, int planes) {
  PartyRecord* party = GetParty(index);
  NationRecord* nation = GetNation(GetPartyNation(index));
  nation->funds -= (s32)GetWeapon(party->weapon)->price * planes;
  party->strength = (u8)(party->strength + planes);
}

}  // namespace

int CanBeReplenished(int index) {
  const PartyRecord* party = UsedParty(index);
  if (!party || !(party->flags & kPartyStoredReplenishing) || party->strength >= kFullStrength) return 0;
  if (!(GetWeapon(party->weapon)->supplyFlags & kSupplyReplenishMask)) return 0;
  return IsOnMap(party->x, party->y) && GetHexCell(party->x, party->y)->owner == GetPartyNation(index);
}

int CalcReplenishment(int index, ReplenshRequest* request) {
  *request = ReplenshRequest{};
  const PartyRecord* party = UsedParty(index);
  const NationRecord* nation = party ? GetNation(GetPartyNation(index)) : nullptr;
  if (!party || !nation) return 0;
  const WeaponRecord* weapon = GetWeapon(party->weapon);
  request->party = (u8)index;
  request->funds = nation->funds;
  request->strengthBefore = party->strength;
  if (party->strength >= kFullStrength) return 0;
  int planes = kFullStrength - party->strength;
  if (planes > weapon->replenishAmount) planes = weapon->replenishAmount;
  s32 price = weapon->price;
  if (nation->funds < price * planes) {
    while (planes > 0 && price * planes > nation->funds) --planes;
    if (planes == 0) return 0;
  }
  request->planes = (u16)planes;
  request->cost = price * planes;
  return 1;
}

int Replensh(int index) {
  ReplenshRequest request;
  if (!CalcReplenishment(index, &request)) return 0;
  int nation = GetPartyNation(index);
  const NationRecord* record = GetNation(nation);
  int result = kReplenishOk;
  if (IsNationLocalHuman(nation)) {
    const PartyRecord* party = GetParty(index);
    ScrollToHex(party->x, party->y);
    ReplenshRequest shown = request;
    shown.funds = request.funds - request.cost;
    result = ShowReplenshDialog(&shown);
  } else if (!IsLocalGame() && record->controller != kControllerComputer) {
    // The owner decides on its own machine; its purchase arrives by relay, and the host takes
    // no more than this offer.
    g_offers.turn[index] = GetGameHeader()->turn;
    g_offers.planes[index] = (u8)request.planes;
    g_offers.taken[index] = 0;
    return 0;
  }
  if (result != kReplenishOk) return 0;
  ApplyPurchase(index, request.planes);
  if (!IsLocalGame() && IsNationLocalHuman(nation) && request.planes > 0) RelayReplenishment(index, request.planes);
  return kReplenishOk;
}

int ApplyNetReplenishment(int index, int planes) {
  const PartyRecord* party = UsedParty(index);
  if (!party || planes <= 0) return 0;
  int nation = GetPartyNation(index);
  const NationRecord* record = GetNation(nation);
  // The owner answers in its replenishment phase; the host has announced that phase and stepped
  // on without waiting (the phases up to the action phase run by themselves), so the answer may
  // find the nation in any of its phases from the replenishment on, never before it nor in
  // another nation's turn (the owner's later requests come after the answer).
  const GameHeader* header = GetGameHeader();
  if (!record || nation != header->nationInCharge || header->phase < kPhaseReplenish ||
      header->phase > kPhaseProduction)
    return 0;
  if (record->controller == kControllerComputer || IsNationLocalHuman(nation)) return 0;
  if (!CanBeReplenished(index)) return 0;
  ReplenshRequest allowed;
  if (!CalcReplenishment(index, &allowed) || planes > allowed.planes) return 0;
  ApplyPurchase(index, planes);
  return 1;
}

int GetReplenishmentOffer(int index) {
  if (!IsPartyIndex(index) || g_offers.turn[index] == 0 || g_offers.turn[index] != GetGameHeader()->turn) return -1;
  return g_offers.planes[index];
}

int IsReplenishmentOfferTaken(int index) { return GetReplenishmentOffer(index) >= 0 && g_offers.taken[index]; }

void TakeReplenishmentOffer(int index) {
  if (GetReplenishmentOffer(index) >= 0) g_offers.taken[index] = 1;
}

void ForgetReplenishmentOffers() { g_offers = ReplenishOffers{}; }
