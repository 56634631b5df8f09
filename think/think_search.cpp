// think_search.cpp -- the computer player's searches on its WorkGrid.
#include "think/think_search.h"

#include "game/game_tables.h"
#include "think/think_program.h"

namespace {
enum { kMaxSearchPoints = 30000 };  // well inside the 16-bit costs of the search
}

// Cells lie row by row, so one step in y moves kMapSize cells. Nothing is checked here, which is
// why the readers below test IsOnMap first.
WorkCell* ThinkCell(int x, int y) { return GetThinkContext()->grid + y * kMapSize + x; }

void ThinkRange(int x, int y, const WeaponRecord* weapon, int points, int nation, int markAttackable,
                int ignoreEnemies) {
  WorkCell* grid = GetThinkContext()->grid;
  if (!grid) return;
  if (!weapon || !IsOnMap(x, y)) {
    // Clearing the grid keeps the results of an earlier search from being read as this one's.
    ResetWorkGrid(grid);
    return;
  }
  MoveRangeQuery query = {};
  query.grid = grid;
  query.queue = GetMoveQueue();
  query.startX = (u16)x;
  query.startY = (u16)y;
  query.weapon = weapon;
  // The limit is applied before the cast to 16 bits: 40000 becomes 30000, where the bare cast
  // would give -25536, and -5 becomes 0.
  query.movePoints = (s16)(points < 0 ? 0 : points > kMaxSearchPoints ? kMaxSearchPoints : points);
  query.nation = (s16)nation;
  query.markAttackable = (s16)(markAttackable ? 1 : 0);
  query.ignoreEnemies = ignoreEnemies ? 1 : 0;
  CalcMoveRange(&query);
}

int IsThinkReached(int x, int y) { return IsOnMap(x, y) && ThinkCell(x, y)->cost != kWorkUnreached; }

int ThinkState(int x, int y) { return IsOnMap(x, y) ? ThinkCell(x, y)->state : 0; }

// A record whose weapon is kNoIndex counts as an unused slot.
PartyRecord* ThinkUsedParty(int index) {
  PartyRecord* party = GetParty(index);
  return party && party->weapon != kNoIndex ? party : nullptr;
}

SiteRecord* ThinkSiteAt(int x, int y) {
  if (!IsOnMap(x, y)) return nullptr;
  SiteRecord* site = GetSite(GetHexCell(x, y)->site);
  return site && site->kind != kSiteFree ? site : nullptr;
}

int CountFreeStorage(const SiteRecord* site) {
  if (!site) return 0;
  // The limit keeps the loop inside stored[] when the capacity is larger than the array. A site
  // with capacity 3 and one entry taken gives 2.
  int capacity = site->capacity < kSiteStoreSlots ? site->capacity : (int)kSiteStoreSlots, free = 0;
  for (int i = 0; i < capacity; ++i)
    if (site->stored[i] == kNoIndex) ++free;
  return free;
}

int SiteKindTakesAltitude(int kind, int altitude) {
  switch (kind) {
    case kSiteCapital:
    case kSiteCity:
    case kSiteArmyBase: return altitude == 1;
    case kSiteAirBase: return altitude == 0;
    case kSiteNavalBase: return altitude == 2;
    default: return 0;
  }
}

int IsPartyStowed(const PartyRecord* party) {
  return party && (party->flags & (kPartyStored | kPartyStoredReplenishing)) != 0;
}

// Being aboard is tested here in addition to the two stowed flags, so this is not simply the
// opposite of IsPartyStowed.
int IsPartyStandingOnMap(const PartyRecord* party) {
  return party && party->weapon != kNoIndex && IsOnMap(party->x, party->y) &&
         !(party->flags & (kPartyAboard | kPartyStored | kPartyStoredReplenishing));
}
