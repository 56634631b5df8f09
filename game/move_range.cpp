// move_range.cpp -- the movement range search (entry costs, enemy blocks, flood, states) and the
// route tracer. See move_range.h for the design notes.
#include "game/move_range.h"

#include <cstring>

#include "game/control_predicates.h"
#include "game/fog_of_war.h"
#include "game/game_tables.h"
#include "game/hex_geometry.h"

static_assert((int)kMoveQueueLength >= (int)kHexCount, "one queue position per hex: the frontier never overflows");
static_assert(2 * ((int)kRouteMaxSteps + 1) <= (int)kWorkThinkScratch - (int)kWorkWalkedPath, "route fits its area");

namespace {

enum {
  kMoveTypeAir = 0,
  kMoveTypeSea = 4,
  kMoveTypeCount = 5,
  kAltitudeCount = 3,
  kIndirectOnly = 1,  // attack kind that never fires at distance 1
  kRoadBitsMask = 0x3F,
  kTraceStartBest = 32767,
};

inline int CellIndex(int x, int y) { return y * kMapSize + x; }

// The order-B neighbour d of (x, y); returns 0 when it lies off the map.
inline int OrderBNeighbour(int x, int y, int d, int* nx, int* ny) {
  *nx = x + ((y & 1) ? HexNeighbourOffsets.dxOdd[d] : HexNeighbourOffsets.dxEven[d]);
  *ny = y + HexNeighbourOffsets.dy[d];
  return IsOnMap(*nx, *ny);
}

// Whether the nation sees the cell for the search: fog off, or its own seen-by bit.
inline int SearchSees(const HexCell* cell, int nation, int fogOn) {
  if (!fogOn) return 1;
  if (nation < 1 || nation > kNationCount) return 0;
  return (cell->sightMask >> (nation - 1)) & 1;
}

// The entry cost of one cell: code 0 and unknown codes or movement types are never entered;
// a road serves every movement type but air and sea; rivers and shallows need their ability.
inline int CellEntryCost(const HexCell* cell, const WeaponRecord* weapon, const TerrainRecord* table) {
  int type = weapon->moveType, terrain = cell->terrain;
  if (type >= kMoveTypeCount || terrain >= kTerrainCount || terrain == kTerrainBlocked) return kWorkNoEntry;
  if (type != kMoveTypeAir && type != kMoveTypeSea && (cell->roads & kRoadBitsMask))
    return table[kTerrainRoad].moveCost[type];
  if (terrain == kTerrainRiver && !(weapon->abilityFlags & kAbilityRivers)) return kWorkNoEntry;
  if (terrain == kTerrainShallows && !(weapon->abilityFlags & kAbilityShallows)) return kWorkNoEntry;
  return table[terrain].moveCost[type];
}

// Entry costs of every cell for the weapon; every state 0, every cost -1; the start entry cost
// 255 (no route comes back through it) and accumulated cost 0. The cost of each terrain code
// for the weapon is worked out once (CellEntryCost of a cell without and with a road), so that
// the cells only look it up.
void SetEntryCosts(WorkCell* grid, const WeaponRecord* weapon, int startX, int startY) {
  const HexCell* cells = GetHexTable();
  const TerrainRecord* table = GetTerrainTable();
  u8 plain[256], road[256];
  memset(plain, kWorkNoEntry, sizeof plain);  // codes from kTerrainCount on are never entered
  memset(road, kWorkNoEntry, sizeof road);
  for (int t = 0; t < kTerrainCount; ++t) {
    HexCell probe = {};
    probe.terrain = (u8)t;
    plain[t] = (u8)CellEntryCost(&probe, weapon, table);
    probe.roads = kRoadBitsMask;
    road[t] = (u8)CellEntryCost(&probe, weapon, table);
  }
  for (int i = 0; i < kHexCount; ++i) {
    grid[i].value = (cells[i].roads & kRoadBitsMask) ? road[cells[i].terrain] : plain[cells[i].terrain];
    grid[i].state = kWorkOutOfRange;
    grid[i].cost = kWorkUnreached;
  }
  WorkCell* start = &grid[CellIndex(startX, startY)];
  start->value = kWorkNoEntry;
  start->cost = 0;
}

// Visible enemy parties block their cells; those with a zone of control against the mover
// give their six neighbours state 2.
void MarkEnemyBlocks(WorkCell* grid, const WeaponRecord* weapon, int nation) {
  u8 moverMask = GetAllianceMask(nation);
  int fogOn = IsFogOn();
  for (int n = 1; n <= kNationCount; ++n) {
    const NationRecord* other = GetNation(n);
    if (other->controller == kControllerNone0 || other->controller == kControllerNone1) continue;
    if (other->allianceBits & moverMask) continue;
    for (int slot = 0; slot < kPartySlotsPerNation; ++slot) {
      const PartyRecord* party = GetParty((n - 1) * kPartySlotsPerNation + slot);
      if (party->weapon == kNoIndex || (party->flags & kPartyRangeIgnoreMask)) continue;
      if (!IsOnMap(party->x, party->y)) continue;
      if (!SearchSees(GetHexCell(party->x, party->y), nation, fogOn)) continue;
      grid[CellIndex(party->x, party->y)].value = kWorkNoEntry;
      if (!HasZoneOfControl(party, weapon->altitude)) continue;
      for (int d = 0; d < 6; ++d) {
        int nx, ny;
        if (OrderBNeighbour(party->x, party->y, d, &nx, &ny)) grid[CellIndex(nx, ny)].state = kWorkZoneOrBorder;
      }
    }
  }
}

// Breadth-first relaxation over the ring queue in neighbour order B. An equal cost relaxes again
// (and requeues an idle cell), except on a cell of entry cost 0, which needs a strictly lower
// cost so that two such cells cannot queue each other forever. Zone-of-control cells (state 2)
// take their cost but are never queued.
// The order-B neighbours of every cell as cell indices (-1 off the map), worked out once: the
// search and the border marking visit them for every cell they touch.
struct NeighbourTable {
  short cell[kHexCount][6];
  NeighbourTable() {
    for (int y = 0; y < kMapSize; ++y)
      for (int x = 0; x < kMapSize; ++x)
        for (int d = 0; d < 6; ++d) {
          int nx, ny;
          cell[CellIndex(x, y)][d] = OrderBNeighbour(x, y, d, &nx, &ny) ? (short)CellIndex(nx, ny) : (short)-1;
        }
  }
};

const NeighbourTable& Neighbours() {
  static const NeighbourTable table;
  return table;
}

void FloodMoveCosts(WorkCell* grid, u16* queue, int startX, int startY, int movePoints) {
  const NeighbourTable& around = Neighbours();
  int head = 0, tail = 1;
  queue[0] = MakePositionWord(startX, startY);
  while (head != tail) {
    int index = CellIndex(PositionX(queue[head]), PositionY(queue[head]));
    WorkCell* current = &grid[index];
    int base = (u16)current->cost;
    for (int d = 0; d < 6; ++d) {
      int n = around.cell[index][d];
      if (n < 0) continue;
      WorkCell* next = &grid[n];
      if (next->value == kWorkNoEntry) continue;
      int g = base + next->value;
      if (g > movePoints) continue;
      int known = (u16)next->cost;
      if (known < g || (known == g && next->value == 0)) continue;
      next->cost = (s16)g;
      if (next->state == kWorkOutOfRange) {
        queue[tail] = MakePositionWord(n % kMapSize, n / kMapSize);
        if (++tail == kMoveQueueLength) tail = 0;
        next->state = kWorkReachable;
      }
    }
    current->state = kWorkOutOfRange;
    if (++head == kMoveQueueLength) head = 0;
  }
}

// Final states: with markAttackable, reached cells 1 and seen unreached cells beside a reached
// one 2 (the attackable border); else reached cells 1 except zones of control, which stay 2.
void SetRangeStates(WorkCell* grid, int nation, int markAttackable) {
  int fogOn = IsFogOn();
  for (int y = 0; y < kMapSize; ++y)
    for (int x = 0; x < kMapSize; ++x) {
      WorkCell* cell = &grid[CellIndex(x, y)];
      if (!markAttackable) {
        if (cell->cost == kWorkUnreached)
          cell->state = kWorkOutOfRange;
        else if (cell->state != kWorkZoneOrBorder)
          cell->state = kWorkReachable;
        continue;
      }
      if (cell->cost != kWorkUnreached) {
        cell->state = kWorkReachable;
        continue;
      }
      cell->state = kWorkOutOfRange;
      if (!SearchSees(GetHexCell(x, y), nation, fogOn)) continue;
      const short* around = Neighbours().cell[CellIndex(x, y)];
      for (int d = 0; d < 6; ++d) {
        if (around[d] >= 0 && grid[around[d]].cost != kWorkUnreached) {
          cell->state = kWorkZoneOrBorder;
          break;
        }
      }
    }
}

}  // namespace

void ResetWorkGrid(WorkCell* grid) {
  for (int i = 0; i < kHexCount; ++i) {
    grid[i].value = 0;
    grid[i].state = kWorkOutOfRange;
    grid[i].cost = kWorkUnreached;
  }
}

void ClearWorkGridValues(WorkCell* grid) {
  for (int i = 0; i < kHexCount; ++i) grid[i].value = 0;
}

int GetEntryCost(const WeaponRecord* weapon, int x, int y) {
  if (!weapon || !IsOnMap(x, y)) return kWorkNoEntry;
  return CellEntryCost(GetHexCell(x, y), weapon, GetTerrainTable());
}

int HasZoneOfControl(const PartyRecord* enemy, int moverAltitude) {
  if (!enemy || enemy->ammunition == 0 || moverAltitude < 0 || moverAltitude >= kAltitudeCount) return 0;
  const WeaponRecord* weapon = GetWeapon(enemy->weapon);
  if (!weapon) return 0;
  const WeaponArm& arm = weapon->arms[moverAltitude];
  return arm.attack > 0 && arm.type != kIndirectOnly;
}

int CalcMoveRange(const MoveRangeQuery* query) {
  if (!query || !query->grid) return 0;
  WorkCell* grid = query->grid;
  int x = query->startX, y = query->startY;
  if (!query->queue || !query->weapon || !IsOnMap(x, y)) {
    ResetWorkGrid(grid);
    return 0;
  }
  SetEntryCosts(grid, query->weapon, x, y);
  if (!query->ignoreEnemies) MarkEnemyBlocks(grid, query->weapon, query->nation);
  FloodMoveCosts(grid, query->queue, x, y, query->movePoints);
  SetRangeStates(grid, query->nation, query->markAttackable);
  ClearWorkGridValues(grid);
  return 0;
}

int CalcUnitMoveRange(int partyIndex, int x, int y) {
  const PartyRecord* party = GetParty(partyIndex);
  const WeaponRecord* weapon = party ? GetWeapon(party->weapon) : nullptr;
  if (!weapon || !IsOnMap(x, y)) {
    ResetWorkGrid(GetWorkGrid());
    return 0;
  }
  int points = party->fuel < weapon->speed ? party->fuel : weapon->speed;
  MoveRangeQuery query = {};
  query.grid = GetWorkGrid();
  query.queue = GetMoveQueue();
  query.startX = (u16)x;
  query.startY = (u16)y;
  query.weapon = weapon;
  query.movePoints = (s16)(points > 0 ? points : 0);
  query.nation = GetPartyNation(partyIndex);
  query.markAttackable = 0;
  query.ignoreEnemies = 0;
  CalcMoveRange(&query);
  return 1;
}

int TraceRoute(const WorkCell* grid, RouteStep* steps, int targetX, int targetY, int maxSteps) {
  if (maxSteps < 0) maxSteps = 0;
  if (maxSteps > kRouteMaxSteps) maxSteps = kRouteMaxSteps;
  steps[0].dx = steps[0].dy = 0;
  if (!grid || !IsOnMap(targetX, targetY)) return 0;
  int x = targetX, y = targetY, count = 0;
  while (grid[CellIndex(x, y)].cost != 0) {
    int best = kTraceStartBest, bestX = -1, bestY = -1;
    for (int d = 0; d < 6; ++d) {
      int nx, ny;
      if (!OrderBNeighbour(x, y, d, &nx, &ny)) continue;
      const WorkCell* cell = &grid[CellIndex(nx, ny)];
      if (cell->cost == kWorkUnreached) continue;
      if (cell->state == kWorkZoneOrBorder && cell->cost != 0) continue;
      if (cell->cost < best) {
        best = cell->cost;
        bestX = nx;
        bestY = ny;
      }
    }
    if (bestX < 0 || count == maxSteps) {  // no way back to the start, or the route would not fit
      steps[0].dx = steps[0].dy = 0;
      return 0;
    }
    steps[count].dx = (int8_t)(x - bestX);
    steps[count].dy = (int8_t)(y - bestY);
    ++count;
    x = bestX;
    y = bestY;
  }
  for (int i = 0, j = count - 1; i < j; ++i, --j) {
    RouteStep t = steps[i];
    steps[i] = steps[j];
    steps[j] = t;
  }
  steps[count].dx = steps[count].dy = 0;
  return count;
}
