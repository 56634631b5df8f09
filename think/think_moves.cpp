// think_moves.cpp -- the scoring and moving operations that the think commands share: reach,
// acting from a carrier, cell ratings, the best cell, approaching, moving along a route and the
// target scores of the attack and fire commands.
#include <cstring>

#include "game/combat_values.h"
#include "game/control_predicates.h"
#include "game/fog_of_war.h"
#include "game/game_random.h"
#include "game/game_tables.h"
#include "game/hex_geometry.h"
#include "think/party_order.h"
#include "think/think_commands.h"
#include "think/think_program.h"
#include "think/think_search.h"

namespace {

enum {
  kClassTransportPlane = 3,
  kClassCarrier = 13,
  kClassHeliCarrier = 14,
  kClassLandingShip = 16,
  kClassTransportShip = 17,
  kIndirectOnly = 1,
  kMaxScore = 255,
  kRouteSearchPoints = 1000,
  kFireProbePoints = 15,
};

int Own() { return GetThinkContext()->nation; }

int TerrainAt(int x, int y) { return IsOnMap(x, y) ? GetHexCell(x, y)->terrain : -1; }

RouteStep* RouteBuffer() {
  RouteStep* route = GetThinkContext()->route;
  return route ? route : reinterpret_cast<RouteStep*>(GetWorkBuffer() + kWorkThinkScratch2);
}

void ClearValues() { ClearWorkGridValues(GetThinkContext()->grid); }

// A copy of the party's own range, kept while MoveTowards searches the whole map for its route,
// so that the range need not be searched again afterwards.
WorkCell g_partyRange[kHexCount];

void SaveRange() { memcpy(g_partyRange, GetThinkContext()->grid, sizeof g_partyRange); }
void RestoreRange() { memcpy(GetThinkContext()->grid, g_partyRange, sizeof g_partyRange); }

// The rating of RateApproachHexes on a grid that holds the party's range: party cells out, and
// every reachable cell nearer to (x, y) than the party's own hex rated by its distance to it.
// Only such a cell is a step towards (x, y): an approach that could only stand aside or step
// back leaves the party where it is.
void RateRangeTowards(const PartyRecord* party, int x, int y) {
  ClearPartyCells(0);
  ClearValues();
  int here = GetHexDistance(party->x, party->y, x, y);
  for (int cy = 0; cy < kMapSize; ++cy)
    for (int cx = 0; cx < kMapSize; ++cx) {
      WorkCell* cell = ThinkCell(cx, cy);
      if (cell->state == kWorkReachable && GetHexDistance(cx, cy, x, y) < here)
        cell->value = (u8)RateByDistance(cx, cy, x, y);
    }
}

// The party's own range with its reach (enemies block, no marks).
void PartyRange(const PartyOrder* order, int points) {
  const PartyRecord* party = order->partyRecord;
  ThinkRange(party->x, party->y, order->weapon, points, Own(), 0, 0);
}

// Expected hits of the order's party against `target` as a score byte: clamped to 255, and 0
// below the least hits or when no value can be computed.
int TargetScore(const PartyOrder* order, int target, int noRangeTest, int leastHits) {
  EngagementResult attack = {}, defence = {};
  if (!CalcBattleValuesWithFlags(noRangeTest, 1, 0, order->party, target, &attack, &defence, 0)) return 0;
  int hits = attack.expectedHits;
  if (hits < leastHits) return 0;
  return hits > kMaxScore ? (int)kMaxScore : hits;
}

// The non-allied party on a state-2 cell that the own nation sees itself, or 255.
int EnemyOnBorderCell(int x, int y) {
  if (ThinkState(x, y) != kWorkZoneOrBorder) return kNoIndex;
  int index = GetHexCell(x, y)->party;
  if (!ThinkUsedParty(index) || AreNationsAllied(Own(), GetPartyNation(index))) return kNoIndex;
  if (!IsHexSeenByNation(MakePositionWord(x, y), Own())) return kNoIndex;
  return index;
}

// Whether `target` lies within the party's weapon range against its class (never at distance 1
// for an indirect-only slot).
int WithinFireRange(const PartyOrder* order, int target) {
  const PartyRecord* party = order->partyRecord;
  const PartyRecord* other = ThinkUsedParty(target);
  const WeaponRecord* otherWeapon = other ? GetWeapon(other->weapon) : nullptr;
  const WeaponArm* arm = GetArmAgainst(order->weapon, otherWeapon);
  if (!arm) return 0;
  int distance = GetHexDistance(party->x, party->y, other->x, other->y);
  return distance <= arm->range && !(distance == 1 && arm->type == kIndirectOnly);
}

}  // namespace

int GetMoveReach(const PartyRecord* party, const WeaponRecord* weapon) {
  if (!party || !weapon) return 0;
  int fuel = party->fuel > 0 ? party->fuel : 0;
  return fuel < weapon->speed ? fuel : weapon->speed;
}

// Not aboard: 1. Aboard a carrier stowed in a site: a transport plane needs the hex to be an air
// base, a landing or transport ship a naval base, any other carrier gives 1. Aboard a carrier on
// the map: carriers (classes 13, 14) give 1, a landing ship needs shallows, others 0.
int CanActFromCarrier(const PartyRecord* party) {
  if (!party) return 0;
  if (!(party->flags & kPartyAboard)) return 1;
  const PartyRecord* carrier = ThinkUsedParty(party->carrier);
  const WeaponRecord* weapon = carrier ? GetWeapon(carrier->weapon) : nullptr;
  if (!weapon) return 0;
  int terrain = TerrainAt(party->x, party->y);
  if (IsPartyStowed(carrier)) {
    switch (weapon->weaponClass) {
      case kClassTransportPlane: return terrain == kSiteAirBase;
      case kClassLandingShip:
      case kClassTransportShip: return terrain == kSiteNavalBase;
      default: return 1;
    }
  }
  switch (weapon->weaponClass) {
    case kClassCarrier:
    case kClassHeliCarrier: return 1;
    case kClassLandingShip: return terrain == kTerrainShallows;
    default: return 0;
  }
}

void ClearPartyCells(int alliesOnly) {
  const HexCell* cells = GetHexTable();
  WorkCell* grid = GetThinkContext()->grid;
  for (int i = 0; i < kHexCount; ++i) {
    int index = cells[i].party;
    const PartyRecord* party = ThinkUsedParty(index);
    if (!party || (party->flags & (kPartyAboard | kPartyStored | kPartyStoredReplenishing))) continue;
    if (alliesOnly && !AreNationsAllied(Own(), GetPartyNation(index))) continue;
    grid[i].state = kWorkOutOfRange;
  }
}

int RateByDistance(int x1, int y1, int x2, int y2) {
  if (!IsOnMap(x1, y1) || !IsOnMap(x2, y2)) return 0;
  int rate = 126 - GetHexDistance(x1, y1, x2, y2);
  return rate < 1 ? 1 : rate;
}

int FindBestCell(int state, int maximise, int* outX, int* outY) {
  const WorkCell* grid = GetThinkContext()->grid;
  int best = maximise ? 0 : 255, found = 0;
  for (int y = 0; y < kMapSize; ++y) {
    for (int x = 0; x < kMapSize; ++x) {
      const WorkCell& cell = grid[y * kMapSize + x];
      if (cell.state != state) continue;
      int value = cell.value;
      int better = maximise ? value > best : value < best;
      int tie = value == best && (maximise ? best != 0 : best != 255);
      if (!better && !(tie && RandomPercent() % 100 >= 50)) continue;
      best = value;
      *outX = x;
      *outY = y;
      found = 1;
    }
  }
  return found;
}

void RateApproachHexes(PartyOrder* order, int x, int y) {
  PartyRange(order, GetMoveReach(order->partyRecord, order->weapon));
  RateRangeTowards(order->partyRecord, x, y);
}

void ApproachTarget(PartyOrder* order, int /*points*/, int x, int y) {
  if (!IsOnMap(x, y)) return;
  RateApproachHexes(order, x, y);
  int bx, by;
  if (FindBestCell(kWorkReachable, 1, &bx, &by)) EmitMoveOrder(bx, by);
}

void MoveTowards(PartyOrder* order, int x, int y) {
  const PartyRecord* party = order->partyRecord;
  int reach = GetMoveReach(party, order->weapon);
  if (!IsOnMap(x, y) || reach == 0 || !IsOnMap(party->x, party->y)) return;
  int px = party->x, py = party->y, own = Own();
  PartyRange(order, reach);
  if (ThinkState(x, y) == kWorkReachable) return;
  SaveRange();
  ThinkRange(px, py, order->weapon, kRouteSearchPoints, own, 0, 0);
  int reached = IsThinkReached(x, y);
  if (!reached) {
    ThinkRange(px, py, order->weapon, kRouteSearchPoints, own, 0, 1);
    reached = IsThinkReached(x, y);
  }
  int goalX = x, goalY = y;
  if (reached) {
    RouteStep* route = RouteBuffer();
    int steps = TraceRoute(GetThinkContext()->grid, route, x, y);
    RestoreRange();
    int cx = px, cy = py;
    for (int i = 0; i < steps; ++i) {
      int nx = cx + route[i].dx, ny = cy + route[i].dy;
      if (ThinkState(nx, ny) != kWorkReachable) break;
      cx = nx;
      cy = ny;
    }
    if (cx == px && cy == py) return;
    goalX = cx;
    goalY = cy;
  } else {
    RestoreRange();
  }
  RateRangeTowards(party, goalX, goalY);
  int bx, by;
  if (FindBestCell(kWorkReachable, 1, &bx, &by)) EmitMoveOrder(bx, by);
}

namespace {

// The defence of the own capital at (x, y): a party already there holds it with an order in
// place (which makes it acted, so that no later command walks it off); any other comes as near
// as it can, and a cell beside the capital that an enemy's zone of control holds counts too,
// since it is entered though not passed: a capital hex left empty next to an enemy is refilled.
void DefendCapital(PartyOrder* order, int x, int y) {
  const PartyRecord* party = order->partyRecord;
  if (!IsOnMap(x, y)) return;
  if (party->x == x && party->y == y && !(party->flags & kPartyAboard)) {
    EmitMoveOrder(x, y);
    return;
  }
  RateApproachHexes(order, x, y);
  int here = GetHexDistance(party->x, party->y, x, y);
  HexInfo around[6];
  GetHexNeighbours(x, y, around);
  for (int i = -1; i < 6; ++i) {
    int cx = i < 0 ? x : around[i].x, cy = i < 0 ? y : around[i].y;
    if (!IsOnMap(cx, cy) || GetHexDistance(cx, cy, x, y) >= here) continue;
    WorkCell* cell = ThinkCell(cx, cy);
    if (cell->state != kWorkZoneOrBorder || cell->cost == kWorkUnreached) continue;  // party cells are out already
    cell->state = kWorkReachable;
    cell->value = (u8)RateByDistance(cx, cy, x, y);
  }
  int bx, by;
  if (FindBestCell(kWorkReachable, 1, &bx, &by)) EmitMoveOrder(bx, by);
}

}  // namespace

void AdvanceOrDefend(PartyOrder* order, int defend) {
  const ThinkContext* c = GetThinkContext();
  if (!CanActFromCarrier(order->partyRecord)) return;
  if (defend && c->nearThreat)
    DefendCapital(order, c->capitalX, c->capitalY);
  else
    MoveTowards(order, c->targetX, c->targetY);
}

void FindAttackTargets(PartyOrder* order, int points, int leastHits) {
  const PartyRecord* party = order->partyRecord;
  ThinkRange(party->x, party->y, order->weapon, points, Own(), 1, 0);
  ClearPartyCells(1);
  ClearValues();
  for (int y = 0; y < kMapSize; ++y)
    for (int x = 0; x < kMapSize; ++x) {
      int target = EnemyOnBorderCell(x, y);
      if (target != kNoIndex) ThinkCell(x, y)->value = (u8)TargetScore(order, target, 1, leastHits);
    }
}

void FindFireTargets(PartyOrder* order, int extraPoints, int leastHits) {
  const PartyRecord* party = order->partyRecord;
  ThinkRange(party->x, party->y, GetWeapon(kThinkMoverWeapon), extraPoints + kFireProbePoints, Own(), 1, 0);
  ClearPartyCells(1);
  ClearValues();
  for (int y = 0; y < kMapSize; ++y)
    for (int x = 0; x < kMapSize; ++x) {
      int target = EnemyOnBorderCell(x, y);
      if (target == kNoIndex) continue;
      if (extraPoints == 0 && !WithinFireRange(order, target)) continue;
      ThinkCell(x, y)->value = (u8)TargetScore(order, target, extraPoints != 0, leastHits);
    }
}
