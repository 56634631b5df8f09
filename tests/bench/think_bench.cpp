// think_bench.cpp -- the computer player on the bundled four-nation map: one nation's whole
// action and production phase with 40 parties, and a whole game between four computer nations.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/control_predicates.h"
#include "game/fog_of_war.h"
#include "game/frame_hooks.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/hex_geometry.h"
#include "game/move_range.h"
#include "game/parameter_files.h"
#include "game/turn_driver.h"
#include "game/unit_orders.h"
#include "graphics/fixed_random.h"
#include "graphics/program_folder.h"
#include "network/play_mode.h"
#include "support/seeded_random.h"
#include "think/region_survey.h"
#include "think/think_program.h"
#include "tav_build_paths.h"

namespace {

const char kMap[] = "continent.ozm";
enum { kGameTurnLimit = 8 };  // the bundled game's first fall comes later: the game runs to its limit

std::string DistFolder() {
  const char* env = getenv("TAV_DIST_DIR");
  return env && *env ? env : TAV_DIST_DIR;
}

// The tables of a new game on the map, every nation computer-run at think level 2.
bool LoadNewGame() {
  if (!GetGameHeader() && !AllocGameData()) return false;
  if (!AllocRegionSurvey() || !SetProgramFolder(DistFolder().c_str()) || !LoadParameterFiles()) return false;
  std::string path = DistFolder() + "/map/" + kMap;
  if (!LoadMapFileIntoTables(path.c_str(), nullptr)) return false;
  SetLocalGame(1);
  memset(GetTurnStatsTable(), 0, sizeof(TurnStats) * kNationCount * kTurnStatsTurns);
  ResetAllParties();
  ApplySiteKindDefaults();
  ResetNationsForGame();
  GetGameHeader()->unitLimit = kPartySlotsPerNation;
  for (int i = 0; i < kHexCount; ++i) GetHexTable()[i].party = kNoIndex;
  for (int n = 1; n <= kNationCount; ++n) {
    NationRecord* nation = GetNation(n);
    if (nation->controller != kControllerNone0 && nation->controller != kControllerNone1)
      nation->controller = kControllerComputer;
    nation->thinkLevel = 2;
  }
  CountSitesByOwner();
  SortNationWeaponLists();
  return true;
}

// Places `count` parties of the nation's producible weapons on the free hexes nearest its
// capital that each weapon can enter.
void DeployParties(int nation, int count) {
  const NationRecord* record = GetNation(nation);
  int cx = PositionX(record->capital), cy = PositionY(record->capital);
  std::vector<int> weapons;
  for (int list = 0; list < 3; ++list)
    for (u8 w : record->producible[list])
      if (GetWeapon(w)) weapons.push_back(w);
  for (int slot = 0; slot < count && !weapons.empty(); ++slot) {
    const WeaponRecord* weapon = GetWeapon(weapons[slot % weapons.size()]);
    int best = -1, bestDistance = 1000;
    for (int i = 0; i < kHexCount; ++i) {
      int x = i % kMapSize, y = i / kMapSize;
      if (GetHexTable()[i].party != kNoIndex || GetHexTable()[i].site != kNoIndex) continue;
      if (GetEntryCost(weapon, x, y) == kWorkNoEntry) continue;
      int d = GetHexDistance(cx, cy, x, y);
      if (d < bestDistance) {
        best = i;
        bestDistance = d;
      }
    }
    if (best < 0) return;
    int index = (nation - 1) * kPartySlotsPerNation + slot;
    PartyRecord* p = GetParty(index);
    memcpy(p->name, weapon->name, sizeof p->name);
    p->weapon = (u8)(weapon - GetWeaponTable());
    p->strength = 10;
    p->x = (u8)(best % kMapSize);
    p->y = (u8)(best / kMapSize);
    p->fuel = (s16)weapon->fuel;
    p->flags = 0;
    p->morale = 30;
    p->ammunition = weapon->attacks;
    GetHexTable()[best].party = (u8)index;
  }
}

struct Snapshot {
  std::vector<u8> mapState, force;
  void Take() {
    mapState.assign(LockMapStateBlock(), LockMapStateBlock() + kMapStateBlockSize);
    force.assign(LockForceBlock(), LockForceBlock() + kForceBlockSize);
  }
  void Restore() const {
    memcpy(LockMapStateBlock(), mapState.data(), mapState.size());
    memcpy(LockForceBlock(), force.data(), force.size());
  }
};

void ResetRun() {
  ResetTurnDriver();
  ClearGameOverDeclared();
  ResetPartyOrder(1);
  ResetFixedRandom();
  SetLocalRandomSeed(12345);
  SetGameRunState(2);
}

// Nation 1 of the four-nation map with 40 parties (the others with 10 each) in turn 5: its
// action phase run step by step to the end order, then its production phase.
void BM_ComputerNationPhases40Parties(benchmark::State& state) {
  if (!LoadNewGame()) {
    state.SkipWithError("the bundled data could not be loaded");
    return;
  }
  DeployParties(1, 40);
  for (int n = 2; n <= kNationCount; ++n) DeployParties(n, 10);
  GameHeader* header = GetGameHeader();
  header->started = 1;
  header->turn = 5;
  header->nationInCharge = 1;
  header->phase = kPhaseAction;
  GetNation(1)->funds = 20000;
  RecomputeFog();
  Snapshot start;
  start.Take();
  long steps = 0, phases = 0;
  for (auto _ : state) {
    state.PauseTiming();
    start.Restore();
    ResetRun();
    state.ResumeTiming();
    if (StartThinkAction(GetWorkGrid(), GetWorkBuffer() + kWorkThinkScratch)) {
      SetThinkingFlag(1);
      while (GetThinkingFlag()) {
        StepThinkAction();
        ++steps;
      }
    }
    RunThinkProduction(GetWorkGrid(), GetWorkBuffer() + kWorkThinkScratch);
    ++phases;
  }
  state.counters["steps/phase"] = phases ? (double)steps / phases : 0;
  SetGameRunState(0);
}
BENCHMARK(BM_ComputerNationPhases40Parties)->Unit(benchmark::kMillisecond);

// A new game on the four-nation map between four computer nations, played to its turn limit.
void BM_ComputerGameToTurnLimit(benchmark::State& state) {
  if (!LoadNewGame()) {
    state.SkipWithError("the bundled data could not be loaded");
    return;
  }
  GetGameHeader()->turnLimit = kGameTurnLimit;
  Snapshot start;
  start.Take();
  long steps = 0, games = 0, turns = 0;
  for (auto _ : state) {
    state.PauseTiming();
    start.Restore();
    ResetRun();
    state.ResumeTiming();
    InitGameProgress();
    OnPhaseStepMessage();
    while (GetGameInProgress()) {
      if (GetThinkingFlag()) {
        StepThinkAction();
        ++steps;
      } else if (!RunQueuedPhaseStep()) {
        break;
      }
    }
    turns += GetGameHeader()->turn;
    ++games;
  }
  state.counters["turns"] = games ? (double)turns / games : 0;
  state.counters["steps"] = games ? (double)steps / games : 0;
}
BENCHMARK(BM_ComputerGameToTurnLimit)->Unit(benchmark::kMillisecond);

}  // namespace
