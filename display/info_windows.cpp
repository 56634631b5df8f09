// info_windows.cpp -- what the unit and terrain information windows show.
#include "display/info_windows.h"

#include "game/fog_of_war.h"
#include "game/game_tables.h"
#include "game/selection.h"
#include "game/unit_orders.h"

// Chooses which party the unit window describes and limits what is told about it: an order under
// way takes precedence over the selected hex, and the result goes on to the visibility and
// movement queries.
int GetUnitInfoShownUnit() {
  const PartyOrderState* order = GetPartyOrderState();
  if (order && order->state != kOrderIdle) return order->party;
  return GetSelectedHex()->unit;
}

int IsUnitInfoVisible(int party) {
  const PartyRecord* p = GetParty(party);
  if (!p || p->weapon == kNoIndex) return 0;
  return IsHexVisibleToNation(p->x, p->y, GetGameHeader()->nationInCharge) ? 1 : 0;
}

int GetUnitInfoMovePoints(int party) {
  const PartyRecord* p = GetParty(party);
  const WeaponRecord* w = p ? GetWeapon(p->weapon) : nullptr;
  if (!w) return 0;
  // Negative fuel counts as 0: with speed 6, fuel -2 gives 0, fuel 4 gives 4 and fuel 9 gives 6.
  int fuel = p->fuel;
  if (fuel < 0) fuel = 0;
  return w->speed < fuel ? w->speed : fuel;
}

int IsUnitInfoPictureHit(int x, int y) { return x >= 9 && x <= 41 && y >= 7 && y <= 39; }
