// move_range.h -- movement range search and route tracing over the WorkGrid.
//
// Design notes.
// 1. The search knows only the grid, the tables' cost rule and the start. A query fills the
//    caller's WorkGrid; the global one (GetWorkGrid) and its ring queue (GetMoveQueue) serve the
//    map view, the order machine and the computer player.
// 2. CalcMoveRange runs five passes: SetEntryCosts (entry cost of every cell for the mover),
//    MarkEnemyBlocks (visible enemies block their cell, those with a zone of control mark their
//    neighbours), FloodMoveCosts (breadth-first relaxation in neighbour order B, an equal cost
//    relaxes again), SetRangeStates and ClearWorkGridValues.
// 3. Terrain code 0 is never entered (its table cost of 0 would make two such cells queue each
//    other forever and would let a route end early on a cell of cost 0 that is not the start).
//    Any other cell of entry cost 0 (a custom table) is queued again only on a strictly lower cost.
// 4. The ring queue has kMoveQueueLength (2,304) positions, one per hex; a cell is in the queue
//    at most once at a time, so the frontier can never overflow.
// 5. Indices read from files (terrain code, weapon, movement type, altitude class, party
//    positions) are range-checked where they index a table; an out-of-range one makes its cell
//    impassable or its party ignored.
#pragma once

#include "game/game_records.h"
#include "game/game_tables.h"

// WorkGrid cell, 4 bytes; cell (x, y) at index y * 48 + x.
#pragma pack(push, 1)
struct WorkCell {
  u8 value;   // entry cost during a search (255 = cannot be entered); 0 after it, free for the caller
  u8 state;   // WorkCellState
  s16 cost;   // accumulated cost from the start; -1 (65535 unsigned) = unreached
};
#pragma pack(pop)
static_assert(sizeof(WorkCell) == 4, "WorkCell is 4 bytes");

enum WorkCellState {
  kWorkOutOfRange = 0,
  kWorkReachable = 1,   // also: queued, during the search
  kWorkZoneOrBorder = 2,  // zone of control (entered, not passed), or attackable border
};

enum {
  kWorkNoEntry = 255,  // entry cost of a cell that cannot be entered
  kWorkUnreached = -1,
  // Steps a route may hold in the work buffer's walked-path area (from kWorkWalkedPath up to the
  // computer player's scratch area), leaving room for the (0, 0) end mark.
  kRouteMaxSteps = (kWorkThinkScratch - kWorkWalkedPath) / 2 - 1,
};

// The parameter record of CalcMoveRange. It holds pointers, so its documented 26-byte layout
// holds only in 32-bit builds; nothing of it is saved or sent.
#pragma pack(push, 2)
struct MoveRangeQuery {
  WorkCell* grid;              // 48 x 48 cells
  u16* queue;                  // ring of kMoveQueueLength positions (x low byte, y high byte)
  u16 startX;
  u16 startY;
  const WeaponRecord* weapon;  // the mover's weapon
  s16 movePoints;
  s16 nation;                  // the mover's nation 1-4
  s16 markAttackable;          // 1: mark the attackable border instead of zones of control
  s32 ignoreEnemies;           // 1: enemies neither block nor exert zones of control
};
#pragma pack(pop)
static_assert(sizeof(void*) != 4 || sizeof(MoveRangeQuery) == 26, "MoveRangeQuery is 26 bytes on 32-bit");

// One step of a route: the move from one hex to the next, signed bytes. (0, 0) ends a list.
struct RouteStep {
  int8_t dx;
  int8_t dy;
};
static_assert(sizeof(RouteStep) == 2, "RouteStep");

// Every cell: value 0, state 0, cost -1.
void ResetWorkGrid(WorkCell* grid);
// Byte 0 (value) of every cell to 0; states and costs stay.
void ClearWorkGridValues(WorkCell* grid);

// The entry cost of a cell (x, y) for a weapon: road, river and shallows rules, terrain cost;
// kWorkNoEntry for terrain 0, an unknown terrain code, a movement type outside 0-4 or a
// table cost of 255.
int GetEntryCost(const WeaponRecord* weapon, int x, int y);

// Fills the query's grid as described above; returns 0. A query without grid, queue or weapon,
// or with a start off the map, leaves the grid reset (nothing reached) and returns 0.
int CalcMoveRange(const MoveRangeQuery* query);

// Whether an enemy party exerts a zone of control against a mover of the given altitude class
// (0 air, 1 ground, 2 sea): ammunition above 0 and, in the attack slot of that class, an attack
// value above 0 without the indirect-only flag. 0 for an unknown weapon or class.
int HasZoneOfControl(const PartyRecord* enemy, int moverAltitude);

// The usual query for a party at hex (x, y): the global WorkGrid and MoveQueue, the party's
// weapon, movement points = its fuel capped at the weapon's speed (at least 0), its nation, no
// attack marking, enemies not ignored. Returns 1, or 0 (grid reset, nothing reached) for a
// party index outside 0-159, a free slot, an unknown weapon or a hex off the map.
int CalcUnitMoveRange(int partyIndex, int x, int y);

// Traces the route from the start of the last search to (targetX, targetY) backwards through the
// grid (first neighbour in order B with the smallest accumulated cost) and writes it into
// `steps` from the start, ended by (0, 0). `steps` must hold maxSteps + 1 entries; maxSteps is
// clamped to 0..kRouteMaxSteps. Returns the number of steps; 0 (with only the end mark written)
// when the target is the start, off the map, has no route to the start, or its route would not
// fit in maxSteps.
int TraceRoute(const WorkCell* grid, RouteStep* steps, int targetX, int targetY,
               int maxSteps = kRouteMaxSteps);
