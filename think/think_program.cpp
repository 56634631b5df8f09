// think_program.cpp -- the think-program interpreter and the computer player's context.
#include "think/think_program.h"

#include <cstring>

#include "game/control_predicates.h"
#include "game/game_random.h"
#include "game/game_tables.h"
#include "game/hex_geometry.h"
#include "game/turn_driver.h"
#include "think/party_order.h"
#include "think/production_planner.h"
#include "think/think_commands.h"
#include "support/machine_state.h"

namespace {

// Far above the 12-15 hex limit in ChooseTargetNation, so a nation without a capital is never
// taken as near but can still be the last resort.
enum { kFarAway = 9999 };

ThinkContext g_context = {};
bool g_contextInitialised = false;
// Each machine of a network game run in one process keeps its own (support/machine_state.h).
const int kContextPerMachine = RegisterMachineState(&g_context, sizeof g_context);
// The flag is kept per machine along with the context. If it were shared, a second machine would
// skip the initialisation and keep its zeroed coordinates.
const int kContextInitialisedPerMachine = RegisterMachineState(&g_contextInitialised, sizeof g_contextInitialised);

// Zeroed coordinates would name the hex (0, 0), which is on the map, so they are set to 255 before
// first use. Only the first call does this, because the target must survive from one phase to the
// next.
void InitialiseContextOnce() {
  if (g_contextInitialised) return;
  g_context.capitalX = g_context.capitalY = kNoIndex;
  g_context.targetX = g_context.targetY = kNoIndex;
  g_contextInitialised = true;
}

const NationRecord* Nation(int n) { return GetNation(n); }

void CapitalOf(int nation, u8* x, u8* y) {
  const NationRecord* record = Nation(nation);
  u16 word = record ? record->capital : (u16)kNoPosition;
  *x = (u8)PositionX(word);
  *y = (u8)PositionY(word);
}

// Whether a non-allied party stands on a hex within `radius` of (cx, cy).
int ThreatWithin(int cx, int cy, int radius) {
  // Without a capital nothing counts as a threat.
  if (!IsOnMap(cx, cy)) return 0;
  int own = g_context.nation;
  for (int y = cy - radius; y <= cy + radius; ++y) {
    if (y < 0 || y >= kMapSize) continue;
    for (int x = cx - radius; x <= cx + radius; ++x) {
      if (x < 0 || x >= kMapSize) continue;
      int index = GetHexCell(x, y)->party;
      const PartyRecord* party = GetParty(index);
      if (!party || party->weapon == kNoIndex) continue;
      if (AreNationsAllied(own, GetPartyNation(index))) continue;
      // The loops scan a square, whose corners lie farther away than the radius, so the exact hex
      // distance decides.
      if (GetHexDistance(cx, cy, x, y) <= radius) return 1;
    }
  }
  return 0;
}

// Copies the command at the program's index into the cursor; past the 64th it reads as the end.
void LoadCommand(int index) {
  // The index advances even past the end. The command then stays zeroed, and its letter 0 is what
  // ends the program in StepThinkAction.
  g_context.commandIndex = index;
  memset(&g_context.command, 0, sizeof g_context.command);
  if (!g_context.program || index >= kThinkProgramLength) return;
  const ThinkCommand* c = g_context.program + index;
  // A copy, because StepThinkAction counts the passes down and the shared program table must stay
  // intact for later turns.
  g_context.command = {c->letter, c->passes, c->param[0], c->param[1], c->param[2], c->unused5};
}

// Counts whole commands, not passes or parties: 3 of 12 commands done gives 25. An empty program
// reads as complete, which also avoids a division by zero.
int Percent() {
  if (g_context.count <= 0) return 100;
  int done = g_context.done < g_context.count ? g_context.done : g_context.count;
  return done * 100 / g_context.count;
}

// The next command; a program ends at its last command (the 64th at most).
void NextCommand() {
  ++g_context.done;
  LoadCommand(g_context.commandIndex + 1);
}

int IsCommandLetter(int letter) { return letter >= 'A' && letter <= 'Z'; }

// The first used, unacted party of the range from `index` on; the end index when none.
int NextUnactedParty(int index) {
  // Clamped from below only; an index at or past the end skips the loop and returns the end index.
  if (index < g_context.firstParty) index = g_context.firstParty;
  for (; index < g_context.endParty; ++index) {
    const PartyRecord* party = GetParty(index);
    if (party->weapon != kNoIndex && !(party->flags & kPartyActed)) return index;
  }
  return g_context.endParty;
}

}  // namespace

ThinkContext* GetThinkContext() {
  InitialiseContextOnce();
  return &g_context;
}

int GetThinkLevel(int nation) {
  // Levels below 1 give 1 and levels above 3 give 3, so the result minus one is a valid program
  // number.
  const NationRecord* record = Nation(nation);
  if (!record || record->thinkLevel < 1) return 1;
  return record->thinkLevel > kThinkProgramCount ? (int)kThinkProgramCount : record->thinkLevel;
}

int ThinkDistance(int x1, int y1, int x2, int y2) {
  if (!IsOnMap(x1, y1) || !IsOnMap(x2, y2)) return kFarAway;
  return GetHexDistance(x1, y1, x2, y2);
}

void BuildThinkContext(WorkCell* grid, u8* scratch) {
  InitialiseContextOnce();
  ThinkContext* c = &g_context;
  c->header = GetGameHeader();
  c->sites = GetSiteTable();
  c->nations = GetNationTable();
  c->hexes = GetHexTable();
  c->parties = GetPartyTable();
  c->stats = GetTurnStatsTable();
  c->weapons = GetWeaponTable();
  int nation = c->header->nationInCharge;
  // Nation 0 gets an empty party range below, and StartThinkProgram refuses to run for it.
  c->nation = (u8)(nation >= 1 && nation <= kNationCount ? nation : 0);
  CapitalOf(c->nation, &c->capitalX, &c->capitalY);
  c->grid = grid;
  c->scratch = scratch;
  // Both phases use the same scratch area, so both pointers are cleared here and the caller sets
  // the one its phase needs afterwards.
  c->siteList = nullptr;
  c->route = nullptr;
  // Nation 3, for example, owns slots 80 to 119; endParty is exclusive.
  c->firstParty = c->nation ? (c->nation - 1) * kPartySlotsPerNation : 0;
  c->endParty = c->nation ? c->firstParty + kPartySlotsPerNation : 0;
  // These two calls come last because they read the nation, capital and grid set above.
  CheckCapitalThreats();
  ChooseTargetNation();
}

void CheckCapitalThreats() {
  g_context.nearThreat = (u8)ThreatWithin(g_context.capitalX, g_context.capitalY, kThinkNearThreatRadius);
  g_context.farThreat = (u8)ThreatWithin(g_context.capitalX, g_context.capitalY, kThinkFarThreatRadius);
}

void ChooseTargetNation() {
  ThinkContext* c = &g_context;
  int own = c->nation;
  if (!own || !c->grid) return;
  // What the probe reaches from the own capital; a nation without capital reaches nothing and
  // never starts a search off the map.
  ResetWorkGrid(c->grid);
  const WeaponRecord* probe = GetWeapon(kThinkMoverWeapon);
  if (IsOnMap(c->capitalX, c->capitalY) && probe) {
    MoveRangeQuery query = {};
    query.grid = c->grid;
    query.queue = GetMoveQueue();
    query.startX = c->capitalX;
    query.startY = c->capitalY;
    query.weapon = probe;
    query.movePoints = kThinkTargetSearchPoints;
    query.nation = (s16)own;
    query.markAttackable = 0;
    query.ignoreEnemies = 1;
    CalcMoveRange(&query);
  }
  int distance[kNationCount + 1] = {};
  int reached[kNationCount + 1] = {};
  int candidates = 0, only = 0;
  for (int n = 1; n <= kNationCount; ++n) {
    if (n == own || !IsNationInPlay(n) || AreNationsAllied(own, n)) continue;
    u8 x, y;
    CapitalOf(n, &x, &y);
    distance[n] = ThinkDistance(c->capitalX, c->capitalY, x, y);
    // The map test must come first: a missing capital has coordinates 255 and would index outside
    // the grid.
    reached[n] = IsOnMap(x, y) && c->grid[y * kMapSize + x].cost != kWorkUnreached;
    ++candidates;
    only = n;
  }
  // Leaving here also keeps the old coordinates and reachability, so the three target fields still
  // belong together.
  if (candidates == 0) return;  // the target stays as it was
  int target = only;
  if (candidates > 1) {
    // Keeps the two low bits of the random number and adds 12, giving 12 to 15: 50 has low bits 2,
    // so the limit is 14.
    int limit = (RandomPercent() & 3) | 12;
    int bestNear = 0, bestReached = 0, bestAny = 0;
    for (int n = 1; n <= kNationCount; ++n) {
      if (n == own || !IsNationInPlay(n) || AreNationsAllied(own, n)) continue;
      // The strict comparison lets the lower-numbered nation win a tie. Reachability plays no part
      // in this choice.
      if (distance[n] <= limit && (!bestNear || distance[n] < distance[bestNear])) bestNear = n;
      if (reached[n] && (!bestReached || distance[n] < distance[bestReached])) bestReached = n;
      if (!bestAny || distance[n] < distance[bestAny]) bestAny = n;
    }
    // The nearest capital within the limit wins, then the nearest reachable one, then the nearest
    // of all. With limit 13, an unreachable capital at 14 loses to a reachable one at 20.
    target = bestNear ? bestNear : bestReached ? bestReached : bestAny;
  }
  c->targetNation = (u8)target;
  CapitalOf(target, &c->targetX, &c->targetY);
  c->targetReachable = (u8)reached[target];
}

int StartThinkAction(WorkCell* grid, u8* scratch) {
  BuildThinkContext(grid, scratch);
  // Must follow BuildThinkContext, which clears the route pointer.
  g_context.route = reinterpret_cast<RouteStep*>(scratch + kThinkScratchSecondArea);
  return StartThinkProgram();
}

int StartThinkProgram() {
  ThinkContext* c = &g_context;
  // Cleared first, so that after an early return StepThinkAction reports 100 instead of resuming
  // an older program.
  c->running = 0;
  c->count = c->done = 0;
  if (!c->nation || CountPartiesOfNation(c->nation) == 0) return 0;
  // Programs lie one after another in the table, 64 commands each, so level 2 starts at command
  // 64.
  c->program = GetThinkCommandTable() + (GetThinkLevel(c->nation) - 1) * kThinkProgramLength;
  LoadCommand(0);
  if (c->command.letter == 0) return 0;
  while (c->count < kThinkProgramLength && c->program[c->count].letter != 0) ++c->count;
  PartyOrder* cursor = GetThinkPartyOrder();
  cursor->party = (s16)c->firstParty;
  cursor->partyRecord = GetParty(c->firstParty);
  c->running = 1;
  return 1;
}

int StepThinkAction() {
  ThinkContext* c = &g_context;
  if (!c->running) return 100;
  if (c->command.letter == 0 || c->done >= c->count) {
    // Cleared so that further calls return 100 without emitting a second end order.
    c->running = 0;
    EmitEndOrder();
    return 100;
  }
  PartyOrder* cursor = GetThinkPartyOrder();
  // Skipping takes one step and ignores the passes of the entry, but it counts as a finished
  // command, so the percentage can still reach 100.
  if (!IsCommandLetter(c->command.letter)) {  // not a command: skipped
    NextCommand();
    cursor->party = (s16)c->firstParty;
    return Percent();
  }
  // Searched again from the cursor, since the party stored there may have acted since the last
  // step.
  int index = NextUnactedParty(cursor->party);
  if (index < c->endParty) {
    PartyRecord* party = GetParty(index);
    cursor->party = (s16)index;
    cursor->partyRecord = party;
    cursor->weapon = GetWeapon(party->weapon);
    RunThinkCommand(c->command.letter, cursor);
    // Moves on even if the handler gave no order; such a party is offered the command again only
    // in a later pass.
    index = NextUnactedParty(index + 1);  // the parties passed over need no step of their own
  }
  if (index >= c->endParty) {
    // The pass ends in the same step as its last party. Passes is a byte decremented before the
    // test: 1 ends the command now, while 0 wraps to 255 and gives 256 passes. With no unacted
    // party left, each step still uses up one pass.
    if (--c->command.passes == 0) NextCommand();
    index = c->firstParty;
  }
  cursor->party = (s16)index;
  cursor->partyRecord = GetParty(index);
  return Percent();
}

void RunThinkProduction(WorkCell* grid, u8* scratch) {
  BuildThinkContext(grid, scratch);
  // Set after BuildThinkContext has cleared it and before the planner runs.
  g_context.siteList = scratch + kThinkScratchSecondArea;
  PlanProduction();
  ResetWorkGrid(grid);
}
