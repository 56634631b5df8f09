// match_table.h -- the match runner's plan and its table: which games a run plays (think-level
// pairings, maps, seeds) and what the results come to per pairing and map: wins per level,
// draws, the length of the games and how the capitals fell. Between two levels a game counts as
// decided only when a nation of one level made a nation of the other fall.
#pragma once

#include <string>
#include <vector>

#include "tools/matchrun/match_game.h"

// A pairing of two think levels; a == b plays a level against itself.
struct MatchPairing {
  int a = 1, b = 3;
};

// Parses "1v3,2v3,2v2" (levels 1-3, separated by commas). 1, or 0 for a malformed list.
int ParseMatchPairings(const std::string& text, std::vector<MatchPairing>* out);

// The levels of a map's taking-part nations (in nation order) for a pairing: they alternate
// a, b, a, b; an odd seed starts with b, so that over consecutive seeds each level plays every
// side of the map.
void AssignPairingLevels(const std::vector<int>& nations, const MatchPairing& pairing, unsigned seed,
                         int levels[kNationCount + 1]);

// The games of a run: for each pairing, each map, seeds first to first + count - 1.
std::vector<MatchGameSetup> PlanMatchGames(const std::string& programFolder, const std::vector<MatchPairing>& pairings,
                                          const std::vector<std::string>& maps, unsigned firstSeed, int seedCount,
                                          int turnLimit);

// One row of the table: the games of a pairing on a map (or on all maps).
struct MatchRow {
  std::string map;
  int games = 0, decided = 0, draws = 0, faults = 0;
  int winsA = 0, winsB = 0;        // decided games won by a nation of level a, of level b
  // Games of two levels that a fall inside one level's side ended (a nation conquered by a
  // nation of its own level, in a game of three or four): neither decided nor drawn between
  // the levels. Always 0 when a level plays itself.
  int within = 0;
  int turnsMedian = 0, turnsLow = 0, turnsHigh = 0;  // median, 10th and 90th percentile
  int turnsMin = 0, turnsMax = 0;
  int falls = 0;                   // capitals taken
  int fallsNear[3] = {};           // by own parties within two hexes: 0, 1-2, 3 or more
  int storedLost = 0;              // own parties stored in the capitals that fell
  int threatenedA = 0, guardedA = 0;  // threatened action phases of level a's nations, those that ended guarded
  int threatenedB = 0, guardedB = 0;  // the same for level b
  int battles = 0;                 // battles fought on orders, by all nations
  int gamesWithoutBattleBySide = 0;  // games in which a level's nations fought no battle
};

// The rows of a pairing: one per map (in the order of `maps`) and the total last.
std::vector<MatchRow> SummariseMatchResults(const std::vector<MatchGameResult>& results, const MatchPairing& pairing,
                                            const std::vector<std::string>& maps);

// The table of a whole run, every pairing after the other, as text.
std::string FormatMatchTable(const std::vector<MatchGameResult>& results, const std::vector<MatchPairing>& pairings,
                             const std::vector<std::string>& maps);

// The value at percentile p (0-100) of `values` (sorted in place; nearest rank); 0 when empty.
int MatchPercentile(std::vector<int>* values, int p);
