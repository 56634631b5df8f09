// think_search.h -- the computer player's searches on its WorkGrid: the range query, cell access
// and the hex tests the commands and the planner share.
#pragma once

#include "game/game_records.h"
#include "game/move_range.h"

// The cell (x, y) of the context's WorkGrid; (x, y) must be on the map.
WorkCell* ThinkCell(int x, int y);
// Runs CalcMoveRange on the context's WorkGrid from (x, y). Movement points are held to
// 0..30000. A start off the map or an unknown weapon leaves the grid reset (nothing reached).
void ThinkRange(int x, int y, const WeaponRecord* weapon, int points, int nation, int markAttackable,
                int ignoreEnemies);
// 1 when the last search reached (x, y) (an accumulated cost); 0 off the map.
int IsThinkReached(int x, int y);
// The state of (x, y) after the last search; 0 off the map.
int ThinkState(int x, int y);

// The used party of an index, or null.
PartyRecord* ThinkUsedParty(int index);
// The used site of a cell, or null.
SiteRecord* ThinkSiteAt(int x, int y);
// Free storage entries of a site within its capacity (at most 16).
int CountFreeStorage(const SiteRecord* site);
// 1 when a site of this kind stores a party of that altitude class (capital, city and army base
// ground units; air base aircraft; naval base ships), as the stow test of the rules has it.
int SiteKindTakesAltitude(int kind, int altitude);
// 1 when a party is stowed in a site (flags 0x10 or 0x20).
int IsPartyStowed(const PartyRecord* party);
// 1 when a party is used and stands on the map itself (not aboard, not stowed).
int IsPartyStandingOnMap(const PartyRecord* party);
