// control_predicates_state.cpp -- the control predicates that read other modules' state: the
// turn driver's thinking flag, the SelectedHex and the order in progress.
#include "game/control_predicates.h"

#include "game/game_tables.h"
#include "game/selection.h"
#include "game/turn_driver.h"
#include "game/unit_orders.h"
#include "network/play_mode.h"

// Answers the control questions that depend on the running turn, the selected site and the order
// in progress, reading that state without changing it. In a network game the thinking flag counts
// only on the host; otherwise the answer rests on who plays the current nation. GetOrderHexInfo
// takes its cell from GetOrderHexCopy, so both describe the same saved hex.
int IsComputerOrRemoteInControl() {
  if (IsLocalGame()) return GetThinkingFlag() ? 1 : 0;
  if (SessionIsHost() && GetThinkingFlag()) return 1;
  return IsNationLocalHuman(GetGameHeader()->nationInCharge) ? 0 : 1;
}

int CheckSiteAllocation() { return CheckSiteAllocationAt(GetSelectedSiteIndex()); }

const HexCell* GetOrderHexCopy() {
  const PartyOrderState* order = GetPartyOrderState();
  if (order->state == kOrderMoved && (order->destX != order->originX || order->destY != order->originY))
    return GetSavedDestinationCell();
  return GetSavedOriginCell();
}

void GetOrderHexInfo(HexInfo* info) {
  const HexCell* cell = GetOrderHexCopy();
  info->terrain = cell->terrain;
  info->sightMask = cell->sightMask;
  info->party = cell->party;
  info->site = cell->site;
  const PartyRecord* party = GetParty(cell->party);
  // The bound yields null for a weapon index beyond the table instead of a pointer past its end.
  info->weaponRecord = party && party->weapon < kWeaponCount ? GetWeaponTable() + party->weapon : nullptr;
  info->siteRecord = GetSite(cell->site);
}
