// think_commands.h -- the behaviours of the think programs, one per command letter, and the
// scoring and moving operations they share.
//
// Design notes.
// 1. A handler looks at the party under the interpreter's cursor (the PartyOrder), decides
//    whether the command concerns it (its weapon's think category and its state), scores
//    candidate hexes in the WorkGrid and emits at most one order (think/party_order.h). A
//    command that does not concern the party passes it over without using it up.
// 2. Scores live in the cells' value byte (0 = no candidate). The supply and boarding searches
//    also put a code into a cell's accumulated-cost word once the search is over: a carrier's
//    party index (below 160), 1000 for a site to stow in, 2000 for a supply vehicle to stand by.
// 3. Expected hits are clamped to 255 before they become a score, so the best targets stay the
//    best instead of wrapping to "none".
// 4. Every search starts from a hex on the map; a goal off the map (a missing capital) orders
//    nothing.
#pragma once

#include "game/game_records.h"

struct PartyOrder;

// Think categories (WeaponRecord byte 18).
enum ThinkCategory {
  kThinkAttackAir = 0,
  kThinkAttackGround = 1,
  kThinkAttackSea = 2,
  kThinkSupportAir = 3,
  kThinkSupportGround = 4,
  kThinkSupportSea = 5,
  kThinkInfantry = 6,
  kThinkCarrier = 7,
  kThinkSupplyVehicle = 8,
  kThinkTransport = 9,
  kThinkRecon = 10,
  kThinkCategoryCount = 11,
};

// Codes in the cost word after the supply and boarding searches.
enum {
  kThinkCodeStow = 1000,
  kThinkCodeSupplyVehicle = 2000,
};

// Runs the handler of command letter 'A'-'Z' for the party of the order (the letters J, P, T,
// U, Y and Z and any other value do nothing).
void RunThinkCommand(int letter, PartyOrder* order);

// ---- Shared operations (the party is the order's) ----
// The smaller of the party's fuel (at least 0) and its weapon's speed.
int GetMoveReach(const PartyRecord* party, const WeaponRecord* weapon);
// 1 when the party may act from where it is kept (see think_commands.cpp).
int CanActFromCarrier(const PartyRecord* party);
// State 0 for the hex of every party on the map: with alliesOnly only the own and allied ones.
void ClearPartyCells(int alliesOnly);
// 126 - hex distance, as a byte (at least 1 on the map; 0 when a hex lies off it).
int RateByDistance(int x1, int y1, int x2, int y2);
// The best cell in `state`: maximising the largest value above 0, minimising the smallest below
// 255; an equal value takes the place on a coin flip (RandomPercent). 1 with the hex, else 0.
int FindBestCell(int state, int maximise, int* outX, int* outY);
// The party's range with its reach; party cells out; every reachable cell nearer to (x, y)
// than the party's own hex rated by its distance to (x, y), the others left at 0.
void RateApproachHexes(PartyOrder* order, int x, int y);
// Moves to the best cell towards (x, y); with no reachable cell nearer than where it stands the
// party stays (no order), so an approach never takes it farther from (x, y). `points` is not
// used: the move must lie within the party's plain reach.
void ApproachTarget(PartyOrder* order, int points, int x, int y);
// Moves along the route towards (x, y) as far as the reach allows.
void MoveTowards(PartyOrder* order, int x, int y);
// Defends the own capital under near threat (with defend), else advances on the target capital.
// A defender on the capital hex (or stowed there) gets an order in place and has acted; another
// approaches the capital, where a free zone-of-control cell beside it counts as reachable.
void AdvanceOrDefend(PartyOrder* order, int defend);
// Target scores in state-2 cells: attack targets reachable with `points`, fire targets with
// `extraPoints` (0: from where the party stands, within its weapon's range).
void FindAttackTargets(PartyOrder* order, int points, int leastHits);
void FindFireTargets(PartyOrder* order, int extraPoints, int leastHits);
