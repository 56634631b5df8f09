// match_table.cpp -- the match runner's plan and table (see match_table.h).
#include "tools/matchrun/match_table.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

// Builds the game plan from text pairings and maps, then folds finished game results into rows and
// prints them. The plan and the table meet only through the setup each result carries: a row takes
// the games whose map matches and whose nonzero levels are exactly the pairing's, so a 2v2 table
// ignores a 1v2 game and the order of the results does not matter. Each row is computed from its
// own set of games, the total from all of them together. MatchPercentile sorts its input in place,
// and the summary relies on that.
int IsPairingGame(const MatchGameResult& r, const MatchPairing& pairing) {
  int seenA = 0, seenB = 0;
  for (int n = 1; n <= kNationCount; ++n) {
    int level = r.setup.levels[n];
    if (level == 0) continue;
    if (level != pairing.a && level != pairing.b) return 0;
    seenA |= level == pairing.a;
    seenB |= level == pairing.b;
  }
  return seenA && seenB;
}

// Whether no nation of `level` in the game fought a battle on an order.
int LevelNeverFought(const MatchGameResult& r, int level) {
  // Tells a level that is absent from the game (0) from one that is present but fought nothing
  // (1). Battles are booked under the attacker's nation, so a nation that was only attacked still
  // counts as not having fought.
  int any = 0;
  for (int n = 1; n <= kNationCount; ++n) {
    if (r.setup.levels[n] != level) continue;
    any = 1;
    if (r.battles[n] > 0) return 0;
  }
  return any;
}

// Folds one set of games into a row. Games equal decided plus within plus draws plus the faulted
// games without a winner; a faulted game still adds its turns, falls and battles to the row.
MatchRow Summarise(const std::vector<const MatchGameResult*>& games, const MatchPairing& pairing, const std::string& map) {
  MatchRow row;
  row.map = map;
  std::vector<int> turns;
  for (const MatchGameResult* r : games) {
    ++row.games;
    if (!r->fault.empty()) ++row.faults;
    turns.push_back(r->turns);
    int fallenLevel = r->fallenNation ? r->setup.levels[r->fallenNation] : 0;
    // Must come before the decided branch: in a 1v3 game of three nations where a level 3 nation
    // falls to the other level 3 nation, both levels are 3 and the game says nothing about 1
    // against 3. For a level against itself the test is skipped, and every win counts as decided
    // for side a.
    if (r->winnerNation && pairing.a != pairing.b && r->winnerLevel == fallenLevel) {
      ++row.within;
    } else if (r->winnerNation) {
      ++row.decided;
      if (r->winnerLevel == pairing.a) ++row.winsA;
      else if (r->winnerLevel == pairing.b) ++row.winsB;
    } else if (r->fault.empty()) {
      ++row.draws;
    }
    for (const CapitalFall& f : r->falls) {
      ++row.falls;
      // Sorts the defenders into three buckets: 0 goes to index 0, 1 or 2 to index 1, 3 and more
      // to index 2.
      ++row.fallsNear[f.ownNear == 0 ? 0 : f.ownNear < 3 ? 1 : 2];
      row.storedLost += f.stored;
    }
    for (int n = 1; n <= kNationCount; ++n) {
      row.battles += r->battles[n];
      // When both levels are the same this branch takes every nation and the b counters stay 0,
      // which is why the table then prints only the a share.
      if (r->setup.levels[n] == pairing.a) {
        row.threatenedA += r->threatened[n];
        row.guardedA += r->guarded[n];
      } else if (r->setup.levels[n] == pairing.b) {
        row.threatenedB += r->threatened[n];
        row.guardedB += r->guarded[n];
      }
    }
    // A game counts once even when both levels stayed idle.
    if (LevelNeverFought(*r, pairing.a) || (pairing.b != pairing.a && LevelNeverFought(*r, pairing.b)))
      ++row.gamesWithoutBattleBySide;
  }
  if (!turns.empty()) {
    row.turnsMedian = MatchPercentile(&turns, 50);
    row.turnsLow = MatchPercentile(&turns, 10);
    row.turnsHigh = MatchPercentile(&turns, 90);
    // Front and back are the extremes only because the percentile calls above left the turns
    // sorted.
    row.turnsMin = turns.front();
    row.turnsMax = turns.back();
  }
  return row;
}

std::string Percent(int part, int whole) {
  if (whole == 0) return "-";
  char text[16];
  // Adding half the divisor rounds to the nearest whole percent: 2 of 3 gives (200 + 1) / 3 = 67.
  snprintf(text, sizeof text, "%d%%", (part * 100 + whole / 2) / whole);
  return text;
}

}  // namespace

int ParseMatchPairings(const std::string& text, std::vector<MatchPairing>* out) {
  std::vector<MatchPairing> pairings;
  std::istringstream in(text);
  std::string item;
  // An empty item between two commas fails the length test, but a trailing comma yields no further
  // item, so "1v3," is accepted. Spaces are not skipped.
  while (std::getline(in, item, ',')) {
    if (item.size() != 3 || (item[1] != 'v' && item[1] != 'V')) return 0;
    MatchPairing p;
    p.a = item[0] - '0';
    p.b = item[2] - '0';
    if (p.a < 1 || p.a > kMatchLevelCount || p.b < 1 || p.b > kMatchLevelCount) return 0;
    pairings.push_back(p);
  }
  // The caller's list is replaced only once the whole text has parsed.
  if (pairings.empty()) return 0;
  *out = pairings;
  return 1;
}

void AssignPairingLevels(const std::vector<int>& nations, const MatchPairing& pairing, unsigned seed,
                         int levels[kNationCount + 1]) {
  for (int n = 0; n <= kNationCount; ++n) levels[n] = 0;
  for (size_t k = 0; k < nations.size(); ++k) {
    int n = nations[k];
    if (n < 1 || n > kNationCount) continue;
    // Alternates by position in the list, not by nation number, so gaps do not disturb it: nations
    // 1, 2, 4 with seed 1 get b, a, b, and with seed 2 a, b, a.
    levels[n] = (k + seed) % 2 == 0 ? pairing.a : pairing.b;
  }
}

std::vector<MatchGameSetup> PlanMatchGames(const std::string& programFolder, const std::vector<MatchPairing>& pairings,
                                          const std::vector<std::string>& maps, unsigned firstSeed, int seedCount,
                                          int turnLimit) {
  std::vector<MatchGameSetup> plan;
  for (const std::string& map : maps) {
    std::vector<int> nations = ReadMapNations(programFolder, map);
    // A map without nations adds no games, and so gets no row later.
    if (nations.empty()) continue;
    for (const MatchPairing& pairing : pairings)
      for (int i = 0; i < seedCount; ++i) {
        MatchGameSetup setup;
        setup.map = map;
        setup.seed = firstSeed + (unsigned)i;
        setup.turnLimit = turnLimit;
        AssignPairingLevels(nations, pairing, setup.seed, setup.levels);
        plan.push_back(setup);
      }
  }
  return plan;
}

int MatchPercentile(std::vector<int>* values, int p) {
  if (values->empty()) return 0;
  std::sort(values->begin(), values->end());
  // Rounds the rank up: 10 values at p = 90 give (900 + 99) / 100 = 9, the ninth value. An even
  // count takes the lower middle as its median. At p = 0 the rank is 0, hence the clamp below.
  size_t rank = (values->size() * (size_t)p + 99) / 100;  // nearest rank, 1-based
  if (rank < 1) rank = 1;
  if (rank > values->size()) rank = values->size();
  return (*values)[rank - 1];
}

std::vector<MatchRow> SummariseMatchResults(const std::vector<MatchGameResult>& results, const MatchPairing& pairing,
                                            const std::vector<std::string>& maps) {
  std::vector<MatchRow> rows;
  std::vector<const MatchGameResult*> all;
  for (const std::string& map : maps) {
    std::vector<const MatchGameResult*> games;
    for (const MatchGameResult& r : results)
      if (r.setup.map == map && IsPairingGame(r, pairing)) games.push_back(&r);
    if (games.empty()) continue;
    rows.push_back(Summarise(games, pairing, map));
    all.insert(all.end(), games.begin(), games.end());
  }
  // Summarised afresh from the pooled games, since medians and percentiles cannot be added up from
  // the map rows.
  if (!all.empty()) rows.push_back(Summarise(all, pairing, "all"));
  return rows;
}

std::string FormatMatchTable(const std::vector<MatchGameResult>& results, const std::vector<MatchPairing>& pairings,
                             const std::vector<std::string>& maps) {
  std::ostringstream out;
  for (const MatchPairing& pairing : pairings) {
    std::vector<MatchRow> rows = SummariseMatchResults(results, pairing, maps);
    if (rows.empty()) continue;
    char line[320];
    if (pairing.a != pairing.b)
      snprintf(line, sizeof line, "level %d against level %d\n", pairing.a, pairing.b);
    else
      snprintf(line, sizeof line, "level %d against itself\n", pairing.a);
    out << line;
    const int two = pairing.a != pairing.b;
    snprintf(line, sizeof line, "  %-10s %5s %7s %6s %6s %5s %6s  %-6s %-9s %-7s  %5s %4s %4s %4s %6s  %-9s %7s %7s\n",
             "map", "games", "decided", two ? "wins-a" : "", two ? "wins-b" : "", "draws", two ? "within" : "", "turns", "p10-p90", "min-max", "falls", "n0", "n1-2", "n3+", "stored",
             pairing.a != pairing.b ? "guard a/b" : "guarded", "battles", "nofight");
    out << line;
    for (const MatchRow& row : rows) {
      // The total's name "all" has no extension; rfind then returns npos and substr keeps the
      // whole name.
      std::string name = row.map.substr(0, row.map.rfind(".ozm"));
      char spread[16], range[16], a[16], b[16], within[16] = "";
      snprintf(spread, sizeof spread, "%d-%d", row.turnsLow, row.turnsHigh);
      snprintf(range, sizeof range, "%d-%d", row.turnsMin, row.turnsMax);
      if (pairing.a != pairing.b) {
        snprintf(a, sizeof a, "%d", row.winsA);
        snprintf(b, sizeof b, "%d", row.winsB);
        snprintf(within, sizeof within, "%d", row.within);
      } else {
        // Empty strings keep the columns aligned under their blank headings.
        a[0] = b[0] = 0;
      }
      std::string guard = pairing.a != pairing.b ? Percent(row.guardedA, row.threatenedA) + "/" +
                                                       Percent(row.guardedB, row.threatenedB)
                                                 : Percent(row.guardedA, row.threatenedA);
      snprintf(line, sizeof line, "  %-10s %5d %7d %6s %6s %5d %6s  %-6d %-9s %-7s  %5d %4d %4d %4d %6d  %-9s %7d %7d\n",
               name.c_str(), row.games, row.decided, a, b, row.draws, within, row.turnsMedian, spread, range, row.falls,
               row.fallsNear[0], row.fallsNear[1], row.fallsNear[2], row.storedLost, guard.c_str(), row.battles,
               row.gamesWithoutBattleBySide);
      out << line;
      if (row.faults) {
        snprintf(line, sizeof line, "  %-10s %d game(s) broke an invariant or did not end\n", "", row.faults);
        out << line;
      }
    }
    // The total is the last row whenever there are rows at all.
    const MatchRow& total = rows.back();
    if (pairing.a != pairing.b && total.decided) {
      // The shares are rounded separately and may not add up to 100: 1 and 7 of 8 print as 13% and
      // 88%.
      snprintf(line, sizeof line, "  level %d won %s and level %d won %s of the decided games\n", pairing.a,
               Percent(total.winsA, total.decided).c_str(), pairing.b, Percent(total.winsB, total.decided).c_str());
      out << line;
    }
    out << '\n';
  }
  out << "  decided: between two levels, the games in which a nation of one level made a nation of the other\n"
         "  fall; within: games ended by a fall inside one level's side (three or four nations). turns: median\n"
         "  game length; p10-p90 and min-max its spread. falls: capitals taken, by own parties within two hexes of\n"
         "  the capital when the order that took it began (n0: none, n1-2, n3+); stored: own parties stored in the\n"
         "  fallen capitals. guarded: action phases begun with an enemy within 8 hexes of the capital that ended\n"
         "  with an own party on the capital hex. battles: battles fought on orders. nofight: games in which one\n"
         "  level fought none.\n";
  return out.str();
}
