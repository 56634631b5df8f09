// fog_of_war.h -- what each nation sees: the seen-by bits of the HexCells.
//
// HexCell byte 5 holds bit n - 1 when nation n (or its alliance) sees the hex; with fog off
// (GameHeader byte 43 not 1) every hex has the four low bits set. Sight is marked by alliance:
// every hex a nation sees gets the nation's whole alliance mask, so allies share what they see.
// The fog is recomputed as a whole at turn start and when the view or the conditions change;
// during the action phase sight is only added (walked paths, destinations, captured sites).
#pragma once

#include "game/game_records.h"

// 1 when fog of war is in force (GameHeader byte 43 is 1).
int IsFogOn();

// Fog on: clears the four low seen-by bits of every cell, then MarkNationSight for nations 1-4.
// Fog off: sets the four low bits of every cell.
void RecomputeFog();

// Marks the sight of a nation in play: each of its sites with the site's vision radius, each of
// its parties on the map (slots up to NationRecord byte 22, at most 40) with its weapon's vision,
// all with the nation's alliance mask. Nothing for a nation not in play or outside 1-4. Sites
// and parties with positions off the map or unknown weapons add nothing.
void MarkNationSight(int nation);

// Fog on: ORs mask into the seen-by bits of every hex within `radius` steps of (x, y). Fog off:
// nothing.
void MarkSightAround(int x, int y, int radius, u8 mask);

// 1 when fog is off, else 1 when the cell's seen-by bits share a bit with the nation's alliance
// mask. 0 for a hex off the map or a nation outside 1-4 (with fog on).
int IsHexVisibleToNation(int x, int y, int nation);

// The nation's own seen-by bit of the cell (allies not counted), 0 or 1; packedHex is x | y << 8.
// 0 for a hex off the map or a nation outside 1-4.
int IsHexSeenByNation(u16 packedHex, int nation);

// 1 when fog is off, when the nation is played at this machine, or when any nation of the mask
// is: whether the person here watches a hex with that seen-by mask.
int IsSeenByLocalPlayer(u8 mask, int nation);

// 1 when the party slot is used and the party is on the map (none of the flags aboard, stored,
// stored-replenishing). 0 for an index outside 0-159.
int IsPartyOnMap(int partyIndex);

// Clears the current nation's alliance bits in every cell and marks the sight of each nation of
// that alliance again. Nothing in the game calls it.
void RecomputeAllianceSight();
