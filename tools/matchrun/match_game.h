// match_game.h -- one headless game between computer nations for the match runner: the bundled
// data loaded once per process, a new game from a map with every taking-part nation run by the
// computer at a chosen think level, played order by order to its end with the table invariants
// checked after every think step, between every two phases and at the end, and what the game
// came to.
//
// Design notes.
// 1. The game tables are global, so one process plays one game at a time; the runner splits
//    its games between processes (match_jobs.h), never threads.
// 2. A game is set up as the new-game flow sets it up (the map's resets, the production-type
//    lists, the sites prepared by the first phase), without windows: every hook stays unfilled,
//    so notices, battles and pictures show nothing and the phase steps are served here.
// 3. The runtime's random numbers of a local game come from the local seed, set from the game's
//    seed before the first phase: the same seed and data play the same game everywhere.
// 4. A capital's fall is seen after the order that took it; what stood around it is counted
//    before every order, so the counts are those of the moment the order began (the fall of a
//    nation deletes its parties).
// 5. Two hooks serve a game while it is played and are put back afterwards: the message pump,
//    which the phase driver calls before each phase it runs, checks the tables there; the
//    map's battle effect, which only a battle that took place shows, counts the battles.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "game/game_records.h"

enum { kMatchLevelCount = 3 };

// One game to play.
struct MatchGameSetup {
  std::string map;                 // file name in the program folder's map folder, "duel.ozm"
  unsigned seed = 1;               // the local random seed
  int levels[kNationCount + 1] = {};  // think level 1-3 of nations 1-4 (0: the map's)
  int turnLimit = 0;               // 0: the map's
};

// A capital taken from its nation.
struct CapitalFall {
  int nation = 0;     // whose capital
  int level = 0;      // its think level
  int turn = 0;
  int by = 0;         // the nation whose order took it
  int ownNear = 0;    // own parties on the map within two hexes of it (the hex included)
  int ownOnHex = 0;   // 1 when an own party stood on the capital hex itself
  int stored = 0;     // own parties stored inside it (destroyed with it)
  int warned = 0;     // 1 when the nation's last action phase began with an enemy within 8 hexes
  int leftGuarded = 0;  // 1 when that phase ended with an own party on the capital hex
  int takerAltitude = -1;  // altitude class of the infantry that took it (0 air, 1 ground), -1 unknown
};

// What a game came to.
struct MatchGameResult {
  MatchGameSetup setup;
  int turns = 0;             // the turn the game ended in
  int winnerNation = 0;      // the nation left standing (FindMatchWinner); 0 for a draw
  int winnerLevel = 0;
  int fallenNation = 0;      // the first nation (in nation order) that fell; 0 none
  int steps = 0;             // think steps
  int battles[kNationCount + 1] = {};  // battles fought on orders, by the attacker's nation
  int threatened[kNationCount + 1] = {};  // action phases begun with an enemy within 8 hexes of the capital
  int guarded[kNationCount + 1] = {};     // of those, the phases that ended with an own party on its hex
  std::vector<CapitalFall> falls;
  std::string fault;         // the first broken invariant or failure; "" none
};

// The runner's check of the tables after a think step, between phases and at the end of the
// game: "" when every invariant holds, else what broke. Null checks nothing.
typedef std::string (*MatchInvariantCheck)();

// Allocates the game tables (once) and loads the program folder's WEAPON.PRM, THINKCMD.PRM and
// product.zrp; with `programsFile` not empty, its think programs (the text form of
// data/think_programs.txt) replace those of THINKCMD.PRM. 1, or 0 with a message.
int PrepareMatchData(const std::string& programFolder, const std::string& programsFile, std::string* error);

// Plays one game to its end (a fall, or the turn limit) on the data PrepareMatchData loaded.
// A broken invariant stops the game (after the think step or the phase step it broke in) and
// is reported in `fault`.
MatchGameResult PlayMatchGame(const MatchGameSetup& setup, MatchInvariantCheck check);

// The nation left standing at the end of a game: the only nation in play; when more than one
// is (a game of three or four ends at its first fall), the one among them that made a nation
// fall (its conqueror, with or without the surrender bit); 0 when none qualifies, as when a
// nation fell by its own order's doing.
int FindMatchWinner();

// Writes every order of the games played in this process to `trace` (null: none): turn, nation,
// command letter, party, weapon, think category, from, order, destination and target.
void SetMatchTrace(FILE* trace);

// The taking-part nations of a map in the program folder (controller other than 0 and 1), in
// nation order; empty when the map cannot be read.
std::vector<int> ReadMapNations(const std::string& programFolder, const std::string& map);

// One line of text for a result and back (the child processes' reports). Parse returns 1, or 0
// for a line it does not understand.
std::string FormatMatchResult(const MatchGameResult& result);
int ParseMatchResult(const std::string& line, MatchGameResult* result);
