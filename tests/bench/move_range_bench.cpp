// CalcMoveRange on a full 48 x 48 map with mixed terrain, a road grid and enemy parties.
#include <benchmark/benchmark.h>

#include <cstring>

#include "game/game_tables.h"
#include "game/move_range.h"

namespace {

// A deterministic world: terrain from a small generator, roads every sixth row and column,
// 40 enemy tanks of nation 2 spread over the map, fog off.
void BuildWorld() {
  static bool built = false;
  if (built) return;
  built = true;
  AllocGameData();
  SetTerrainTable(GetConstantTerrainTable());
  GetGameHeader()->searchFlag = 0;
  for (int n = 1; n <= kNationCount; ++n) {
    GetNation(n)->controller = n <= 2 ? 3 : 0;
    GetNation(n)->allianceBits = (u8)(1 << (n - 1));
  }
  static const u8 kTerrains[] = {1, 1, 1, 2, 3, 4, 4, 5, 6, 7, 9, 1};
  u32 seed = 12345;
  for (int y = 0; y < kMapSize; ++y)
    for (int x = 0; x < kMapSize; ++x) {
      seed = seed * 1103515245u + 12345u;
      HexCell* c = GetHexCell(x, y);
      c->terrain = kTerrains[(seed >> 16) % sizeof kTerrains];
      c->party = c->site = kNoIndex;
      c->roads = (x % 6 == 0 || y % 6 == 0) ? 0x12 : 0;
      c->sightMask = 0x0F;
    }
  for (int i = 0; i < kPartyCount; ++i) {
    memset(GetParty(i), 0, sizeof(PartyRecord));
    GetParty(i)->weapon = kNoIndex;
  }
  WeaponRecord* tank = GetWeaponTable();
  memset(tank, 0, sizeof *tank);
  tank->altitude = 1;
  tank->moveType = 1;
  tank->speed = 12;
  for (WeaponArm& arm : tank->arms) arm.attack = 5;
  for (int slot = 0; slot < kPartySlotsPerNation; ++slot) {
    PartyRecord* p = GetParty(kPartySlotsPerNation + slot);
    p->weapon = 0;
    p->x = (u8)((slot * 7 + 3) % kMapSize);
    p->y = (u8)((slot * 11 + 5) % kMapSize);
    p->ammunition = 5;
    GetHexCell(p->x, p->y)->party = (u8)(kPartySlotsPerNation + slot);
  }
}

void RunQuery(benchmark::State& state, int points) {
  BuildWorld();
  MoveRangeQuery q = {};
  q.grid = GetWorkGrid();
  q.queue = GetMoveQueue();
  q.startX = 24;
  q.startY = 24;
  q.weapon = GetWeaponTable();
  q.movePoints = (s16)points;
  q.nation = 1;
  for (auto _ : state) {
    CalcMoveRange(&q);
    benchmark::DoNotOptimize(q.grid[0].cost);
  }
}

// A unit's usual range: 12 movement points.
void BM_CalcMoveRange_Speed12(benchmark::State& state) { RunQuery(state, 12); }
// The computer player's wide searches: enough points to reach the whole map.
void BM_CalcMoveRange_WholeMap(benchmark::State& state) { RunQuery(state, 1000); }

BENCHMARK(BM_CalcMoveRange_Speed12);
BENCHMARK(BM_CalcMoveRange_WholeMap);

}  // namespace
