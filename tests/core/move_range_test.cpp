// Movement range and routes on small fixture maps, checked against a simple cost oracle
// (Dijkstra over the entry costs, with the blocked cells and zones of control each case names).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <queue>
#include <set>
#include <utility>
#include <vector>

#include "game/hex_geometry.h"
#include "game/move_range.h"
#include "tests/core/range_fixture.h"

namespace {

typedef std::pair<int, int> Hex;

const WeaponRecord* Weapon(int index) { return GetWeaponTable() + index; }
int Index(int x, int y) { return y * kMapSize + x; }

// The oracle: least entry-cost sums within the movement points; a blocked cell is never
// entered, a zone-of-control cell is entered but not left, the start is never re-entered.
struct Expected {
  std::vector<int> cost = std::vector<int>(kHexCount, -1);
  std::vector<int> state = std::vector<int>(kHexCount, 0);
};

Expected OracleRange(const WeaponRecord* w, Hex start, int points, const std::set<Hex>& blocked,
                     const std::set<Hex>& zones) {
  Expected e;
  typedef std::pair<int, int> Item;  // cost, cell
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
  e.cost[Index(start.first, start.second)] = 0;
  open.push({0, Index(start.first, start.second)});
  while (!open.empty()) {
    Item item = open.top();
    open.pop();
    int x = item.second % kMapSize, y = item.second / kMapSize;
    if (item.first != e.cost[item.second]) continue;
    if (Hex(x, y) != start && zones.count(Hex(x, y))) continue;
    for (int c = 0; c < kHexCompassCount; ++c) {
      int nx, ny;
      if (!GetCompassNeighbour(x, y, c, &nx, &ny) || Hex(nx, ny) == start || blocked.count(Hex(nx, ny)))
        continue;
      int entry = GetEntryCost(w, nx, ny);
      if (entry == kWorkNoEntry) continue;
      int g = item.first + entry;
      int& known = e.cost[Index(nx, ny)];
      if (g > points || (known >= 0 && known <= g)) continue;
      known = g;
      open.push({g, Index(nx, ny)});
    }
  }
  for (int i = 0; i < kHexCount; ++i)
    if (e.cost[i] >= 0) e.state[i] = zones.count(Hex(i % kMapSize, i / kMapSize)) ? 2 : 1;
  e.state[Index(start.first, start.second)] = 1;
  return e;
}

// Every reached cell's route runs from the start by neighbour steps, passes no zone of control,
// and its entry costs add up to the cell's cost.
void ExpectRoutesSound(const WorkCell* grid, const WeaponRecord* w, Hex start) {
  static RouteStep steps[kRouteMaxSteps + 1];
  for (int i = 0; i < kHexCount; ++i) {
    if (grid[i].cost <= 0) continue;
    int tx = i % kMapSize, ty = i / kMapSize;
    int count = TraceRoute(grid, steps, tx, ty);
    ASSERT_GT(count, 0) << tx << "," << ty;
    int x = start.first, y = start.second, sum = 0;
    for (int s = 0; s < count; ++s) {
      int nx = x + steps[s].dx, ny = y + steps[s].dy;
      ASSERT_EQ(GetHexDistance(x, y, nx, ny), 1) << "step " << s << " to " << tx << "," << ty;
      if (s > 0) {
        ASSERT_NE(grid[Index(x, y)].state, 2) << "passes a zone of control";
      }
      x = nx;
      y = ny;
      sum += GetEntryCost(w, x, y);
    }
    ASSERT_EQ(Hex(x, y), Hex(tx, ty));
    ASSERT_EQ(sum, grid[i].cost) << tx << "," << ty;
    ASSERT_EQ(steps[count].dx, 0);
    ASSERT_EQ(steps[count].dy, 0);
  }
}

// The six neighbours of an enemy with a zone of control.
std::set<Hex> ZoneAround(int x, int y, std::set<Hex> zones = {}) {
  for (int c = 0; c < kHexCompassCount; ++c) {
    int nx, ny;
    if (GetCompassNeighbour(x, y, c, &nx, &ny)) zones.insert(Hex(nx, ny));
  }
  return zones;
}

class MoveRangeTest : public RangeWorld {
 protected:
  WorkCell* Run(int weapon, Hex start, int points, int nation = 1, int markAttackable = 0, int ignore = 0) {
    MoveRangeQuery q = {};
    q.grid = GetWorkGrid();
    q.queue = GetMoveQueue();
    q.startX = (u16)start.first;
    q.startY = (u16)start.second;
    q.weapon = Weapon(weapon);
    q.movePoints = (s16)points;
    q.nation = (s16)nation;
    q.markAttackable = (s16)markAttackable;
    q.ignoreEnemies = ignore;
    EXPECT_EQ(CalcMoveRange(&q), 0);
    return GetWorkGrid();
  }
  void ExpectMatchesOracle(int weapon, Hex start, int points, const std::set<Hex>& blocked,
                           const std::set<Hex>& zones, int nation = 1, int ignore = 0) {
    const WorkCell* grid = Run(weapon, start, points, nation, 0, ignore);
    Expected e = OracleRange(Weapon(weapon), start, points, blocked, zones);
    for (int i = 0; i < kHexCount; ++i) {
      ASSERT_EQ(grid[i].cost, e.cost[i]) << "cost at " << i % kMapSize << "," << i / kMapSize;
      ASSERT_EQ(grid[i].state, e.state[i]) << "state at " << i % kMapSize << "," << i / kMapSize;
      ASSERT_EQ(grid[i].value, 0);
    }
    ExpectRoutesSound(grid, Weapon(weapon), start);
  }
  // A river down column 10 with a road across it on row 20, shallows down column 14, a forest
  // patch, mountains, the sea from column 30 and a strip of code 0 on row 30.
  void BuildTerrainScene() {
    for (int y = 0; y < kMapSize; ++y) {
      SetTerrain(10, y, kTerrainRiver);
      SetTerrain(14, y, kTerrainShallows);
      for (int x = 30; x < kMapSize; ++x) SetTerrain(x, y, kTerrainSea);
    }
    for (int x = 9; x <= 11; ++x) GetHexCell(x, 20)->roads = 0x12;  // E and W
    for (int y = 15; y < 18; ++y)
      for (int x = 5; x < 9; ++x) SetTerrain(x, y, kTerrainForest);
    for (int x = 16; x < 20; ++x) SetTerrain(x, 22, kTerrainMountain);
    GetHexCell(17, 22)->roads = 0x01;
    for (int x = 0; x < 30; ++x) SetTerrain(x, 30, kTerrainBlocked);
  }
};

TEST_F(MoveRangeTest, EntryCostsFollowRoadsRiversAndShallows) {
  struct Case { const char* name; int weapon, terrain, roads, cost; };
  const Case cases[] = {
      {"tank plain", kTank, kTerrainPlain, 0, 1},
      {"tank forest", kTank, kTerrainForest, 0, 2},
      {"tyres plain", kArtillery, kTerrainPlain, 0, 2},
      {"tyres on a road", kArtillery, kTerrainPlain, 0x04, 1},
      {"tank river", kTank, kTerrainRiver, 0, 255},
      {"tank river with road", kTank, kTerrainRiver, 0x20, 1},
      {"marine river", kMarine, kTerrainRiver, 0, 1},
      {"tank shallows", kTank, kTerrainShallows, 0, 255},
      {"tank shallows with road", kTank, kTerrainShallows, 0x01, 1},
      {"marine shallows", kMarine, kTerrainShallows, 0, 1},
      {"tank mountain", kTank, kTerrainMountain, 0, 255},
      {"tank mountain with road", kTank, kTerrainMountain, 0x08, 1},
      {"ship sea", kDestroyer, kTerrainSea, 0, 1},
      {"ship shallows without the flag", kDestroyer, kTerrainShallows, 0, 255},
      {"ship takes no road", kDestroyer, kTerrainPlain, 0x3F, 255},
      {"ship naval base", kDestroyer, kSiteNavalBase, 0, 2},
      {"aircraft river without the flag", kFighter, kTerrainRiver, 0, 255},
      {"aircraft river with a road", kFighter, kTerrainRiver, 0x02, 255},
      {"aircraft mountain", kFighter, kTerrainMountain, 0, 1},
      {"code 0", kFighter, kTerrainBlocked, 0, 255},
      {"code 0 with a road", kTank, kTerrainBlocked, 0x3F, 255},
      {"road bits above the six", kTank, kTerrainMountain, 0xC0, 255},
      {"unknown terrain code", kTank, 16, 0, 255},
      {"unknown terrain code with road", kTank, 200, 0x01, 255},
  };
  for (const Case& c : cases) {
    SetTerrain(3, 3, c.terrain);
    GetHexCell(3, 3)->roads = (u8)c.roads;
    EXPECT_EQ(GetEntryCost(Weapon(c.weapon), 3, 3), c.cost) << c.name;
  }
  GetWeaponTable()[kTank].moveType = 9;  // a damaged catalogue row
  SetTerrain(3, 3, kTerrainPlain);
  EXPECT_EQ(GetEntryCost(Weapon(kTank), 3, 3), 255);
  EXPECT_EQ(GetEntryCost(nullptr, 3, 3), 255);
  EXPECT_EQ(GetEntryCost(Weapon(kFighter), 48, 3), 255);
}

TEST_F(MoveRangeTest, TerrainSceneMatchesTheOracleForEveryMovementType) {
  BuildTerrainScene();
  struct Case { const char* name; int weapon; Hex start; int points; };
  const Case cases[] = {
      {"tank crosses the river only on the road", kTank, {8, 20}, 12},
      {"tank over the mountain road", kTank, {17, 25}, 9},
      {"marine wades rivers and shallows", kMarine, {8, 20}, 9},
      {"tyres", kArtillery, {12, 18}, 11},
      {"aircraft", kFighter, {20, 28}, 20},
      {"ship in the sea", kDestroyer, {32, 20}, 8},
      {"long reach over the whole map", kTank, {0, 0}, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectMatchesOracle(c.weapon, c.start, c.points, {}, {});
  }
  // Nothing crosses the code-0 strip: below it only what the aircraft reaches round the end.
  const WorkCell* grid = Run(kTank, {5, 28}, 30);
  for (int x = 0; x < 30; ++x) EXPECT_EQ(grid[Index(x, 30)].cost, -1) << x;
  EXPECT_EQ(grid[Index(5, 32)].cost, -1);
}

TEST_F(MoveRangeTest, ZonesOfControlAndBlocksOfVisibleEnemies) {
  SetController(2, kControllerHuman);
  SetController(3, kControllerComputer);
  SetController(4, kControllerNone0);
  Ally(1, 3);
  PlaceParty(1, 0, kTank, 14, 20);                       // the mover itself
  PlaceParty(2, 0, kTank, 18, 20);                       // zone of control
  PlaceParty(2, 1, kArtillery, 12, 16);                  // indirect fire only: blocks only
  int dry = PlaceParty(2, 2, kTank, 10, 24);             // no ammunition: blocks only
  GetParty(dry)->ammunition = 0;
  int waiting = PlaceParty(2, 3, kTank, 16, 16);         // waiting for allocation: ignored
  GetParty(waiting)->flags = kPartyFlag2;
  PlaceParty(3, 0, kTank, 12, 22);                       // an ally: neither
  PlaceParty(4, 0, kTank, 16, 23);                       // not in the game: neither
  PlaceParty(2, 4, kUnarmed, 19, 17);                    // no attack against ground: blocks only
  int lost = PlaceParty(2, 5, kTank, 0, 0);              // position off the map: ignored
  GetParty(lost)->x = 200;
  std::set<Hex> zones = ZoneAround(18, 20);
  const std::set<Hex> blocked = {{18, 20}, {12, 16}, {10, 24}, {19, 17}};
  ExpectMatchesOracle(kTank, {14, 20}, 10, blocked, zones);
  // The same with enemies ignored, and from inside the zone (the start is always left).
  ExpectMatchesOracle(kTank, {14, 20}, 10, {}, {}, 1, 1);
  ExpectMatchesOracle(kTank, {17, 20}, 6, blocked, zones);
  // An aircraft mover meets the air slot: the unarmed row has none either, the tank has one.
  ExpectMatchesOracle(kFighter, {14, 20}, 8, blocked, zones);
}

TEST_F(MoveRangeTest, OnlyEnemiesTheMoverItselfSeesCount) {
  SetController(2, kControllerComputer);
  SetController(3, kControllerHuman);
  Ally(1, 3);
  SetFog(1);
  PlaceParty(2, 0, kTank, 18, 20);
  PlaceParty(2, 1, kTank, 12, 20);
  GetHexCell(12, 20)->sightMask = 0x01;  // nation 1 sees this one
  GetHexCell(18, 20)->sightMask = 0x04;  // only the ally sees this one
  ExpectMatchesOracle(kTank, {15, 20}, 8, {{12, 20}}, ZoneAround(12, 20));
  SetFog(0);  // with fog off every enemy counts
  ExpectMatchesOracle(kTank, {15, 20}, 8, {{12, 20}, {18, 20}}, ZoneAround(18, 20, ZoneAround(12, 20)));
}

TEST_F(MoveRangeTest, AttackMarkingShowsTheSeenBorder) {
  SetController(2, kControllerComputer);
  SetFog(1);
  for (int i = 0; i < kHexCount; ++i) GetHexTable()[i].sightMask = 0x01;
  GetHexCell(20, 16)->sightMask = 0;  // just beyond reach, unseen
  PlaceParty(2, 0, kArtillery, 20, 23);  // blocks, exerts no zone: an attackable border cell
  const WorkCell* grid = Run(kTank, {20, 20}, 3, 1, 1);
  for (int y = 0; y < kMapSize; ++y)
    for (int x = 0; x < kMapSize; ++x) {
      int d = GetHexDistance(20, 20, x, y);
      int expected = (d <= 3 && Hex(x, y) != Hex(20, 23)) ? 1 : (d == 4 || Hex(x, y) == Hex(20, 23)) ? 2 : 0;
      if (Hex(x, y) == Hex(20, 16)) expected = 0;
      ASSERT_EQ(grid[Index(x, y)].state, expected) << x << "," << y;
    }
}

TEST_F(MoveRangeTest, UnitRangeCapsFuelAtSpeed) {
  struct Case { int fuel, reach; };
  const Case cases[] = {{4, 4}, {10, 10}, {50, 10}, {0, 0}, {-3, 0}};
  int tank = PlaceParty(1, 0, kTank, 24, 24);
  for (const Case& c : cases) {
    GetParty(tank)->fuel = (s16)c.fuel;
    ASSERT_EQ(CalcUnitMoveRange(tank, 24, 24), 1);
    const WorkCell* grid = GetWorkGrid();
    for (int i = 0; i < kHexCount; ++i) {
      int d = GetHexDistance(24, 24, i % kMapSize, i / kMapSize);
      ASSERT_EQ(grid[i].cost, d <= c.reach ? d : -1) << "fuel " << c.fuel;
    }
  }
  // Refused queries leave nothing reached.
  GetParty(tank)->weapon = 255;
  EXPECT_EQ(CalcUnitMoveRange(tank, 24, 24), 0);
  EXPECT_EQ(CalcUnitMoveRange(170, 24, 24), 0);
  EXPECT_EQ(CalcUnitMoveRange(255, 24, 24), 0);
  for (int i = 0; i < kHexCount; ++i) ASSERT_EQ(GetWorkGrid()[i].cost, -1);
}

TEST_F(MoveRangeTest, RouteTakesTheFirstNeighbourInOrderBAtEqualCost) {
  Run(kTank, {10, 10}, 5);
  RouteStep steps[8];
  // (10, 12) is reached at cost 2 through (9, 11) or (10, 11): order B looks at NW before NE.
  ASSERT_EQ(TraceRoute(GetWorkGrid(), steps, 10, 12), 2);
  EXPECT_EQ(steps[0].dx, -1);
  EXPECT_EQ(steps[0].dy, 1);
  EXPECT_EQ(steps[1].dx, 1);
  EXPECT_EQ(steps[1].dy, 1);
  EXPECT_EQ(steps[2].dx, 0);
  EXPECT_EQ(steps[2].dy, 0);
  // (12, 10) through (11, 10) only: straight east.
  ASSERT_EQ(TraceRoute(GetWorkGrid(), steps, 12, 10), 2);
  EXPECT_EQ(steps[0].dx, 1);
  EXPECT_EQ(steps[1].dx, 1);
  // An unreached target beside the range goes through its first cheapest reached neighbour;
  // the start and hexes without a way back give no step.
  ASSERT_EQ(TraceRoute(GetWorkGrid(), steps, 16, 10), 6);
  EXPECT_EQ(TraceRoute(GetWorkGrid(), steps, 10, 10), 0);
  EXPECT_EQ(TraceRoute(GetWorkGrid(), steps, 40, 40), 0);
  EXPECT_EQ(steps[0].dx, 0);
  EXPECT_EQ(steps[0].dy, 0);
  EXPECT_EQ(TraceRoute(GetWorkGrid(), steps, -1, 60), 0);
}

TEST_F(MoveRangeTest, CodeZeroNeverEndsARouteEarly) {
  // Code 0 costs 0 in the terrain table; the start's neighbours of code 0 would otherwise take
  // cost 0 and look like the start to the tracer.
  SetTerrain(9, 11, kTerrainBlocked);
  SetTerrain(10, 11, kTerrainBlocked);
  SetTerrain(11, 10, kTerrainBlocked);
  const WorkCell* grid = Run(kTank, {10, 10}, 10);
  RouteStep steps[16];
  int count = TraceRoute(grid, steps, 10, 13);
  ASSERT_GT(count, 0);
  int x = 10, y = 10;
  for (int s = 0; s < count; ++s) {
    x += steps[s].dx;
    y += steps[s].dy;
    EXPECT_NE(GetHexCell(x, y)->terrain, kTerrainBlocked);
  }
  EXPECT_EQ(Hex(x, y), Hex(10, 13));
  EXPECT_EQ(count, grid[Index(10, 13)].cost);
  ExpectRoutesSound(grid, Weapon(kTank), {10, 10});
}

TEST_F(MoveRangeTest, ZeroCostTablesStillEnd) {
  // Before the parameter loader runs the terrain table is all zeros: every entry costs 0.
  static const TerrainRecord kZeroTable[kTerrainCount] = {};
  SetTerrainTable(kZeroTable);
  const WorkCell* grid = Run(kTank, {3, 3}, 5);
  for (int i = 0; i < kHexCount; ++i) ASSERT_EQ(grid[i].cost, 0);
  SetTerrainTable(GetConstantTerrainTable());
}

TEST_F(MoveRangeTest, LongRoutesStayInsideTheWalkedPathArea) {
  // A serpentine corridor: walls of mountains on every other row, open at alternate ends,
  // makes the far corner more than 1,100 steps from the start.
  for (int y = 1; y < kMapSize; y += 2)
    for (int x = 0; x < kMapSize; ++x)
      if (x != ((y / 2) % 2 ? 0 : kMapSize - 1)) SetTerrain(x, y, kTerrainMountain);
  const WorkCell* grid = Run(kTank, {0, 0}, 30000);
  int far = grid[Index(0, 46)].cost > 0 ? Index(0, 46) : Index(47, 46);
  ASSERT_GT(grid[far].cost, kRouteMaxSteps);
  u8* buffer = GetWorkBuffer();
  memset(buffer + kWorkWalkedPath, 0xAB, kWorkThinkScratch + 64 - kWorkWalkedPath);
  RouteStep* steps = reinterpret_cast<RouteStep*>(buffer + kWorkWalkedPath);
  EXPECT_EQ(TraceRoute(grid, steps, far % kMapSize, far / kMapSize), 0);
  EXPECT_EQ(steps[0].dx, 0);
  EXPECT_EQ(steps[0].dy, 0);
  for (int i = kWorkThinkScratch; i < kWorkThinkScratch + 64; ++i) ASSERT_EQ(buffer[i], 0xAB) << i;
  // A route that fits is written whole; a bound below its length refuses it.
  int near = Index(47, 2);
  int length = grid[near].cost;
  ASSERT_GT(length, 48);
  EXPECT_EQ(TraceRoute(grid, steps, 47, 2), length);
  EXPECT_EQ(TraceRoute(grid, steps, 47, 2, length - 1), 0);
  EXPECT_EQ(TraceRoute(grid, steps, 47, 2, length), length);
}

TEST_F(MoveRangeTest, BadQueriesLeaveTheGridReset) {
  MoveRangeQuery q = {};
  q.grid = GetWorkGrid();
  q.queue = GetMoveQueue();
  q.weapon = Weapon(kTank);
  q.movePoints = 5;
  q.nation = 1;
  q.startX = 48;
  EXPECT_EQ(CalcMoveRange(&q), 0);
  q.startX = 3;
  q.weapon = nullptr;
  EXPECT_EQ(CalcMoveRange(&q), 0);
  for (int i = 0; i < kHexCount; ++i) ASSERT_EQ(GetWorkGrid()[i].cost, -1);
  EXPECT_EQ(CalcMoveRange(nullptr), 0);
  // A mover nation outside 1-4 treats every nation in play as an enemy and sees nothing.
  SetController(2, kControllerComputer);
  PlaceParty(2, 0, kTank, 5, 3);
  ExpectMatchesOracle(kTank, {3, 3}, 4, {{5, 3}}, ZoneAround(5, 3), 9);
}

}  // namespace
