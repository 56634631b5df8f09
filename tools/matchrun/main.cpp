// main.cpp -- tavmatchrun: games between the computer player's think levels on the bundled maps,
// headless, with the table invariants checked after every order and every phase, and the table
// of what they came to. Not part of the game.
//
//   tavmatchrun [--dist FOLDER] [--programs FILE] [--levels 1v3,1v2,...] [--maps duel,trio,...]
//               [--seeds N] [--first-seed S] [--turns N] [--jobs N] [--games]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tests/core/invariants.h"
#include "tools/matchrun/match_game.h"
#include "tools/matchrun/match_jobs.h"
#include "tools/matchrun/match_table.h"

namespace {

// The defaults quoted here repeat the initial values at the top of main, so a changed default has
// to be changed in both places.
const char kUsage[] =
    "usage: tavmatchrun [options]\n"
    "  --dist FOLDER     the program folder with WEAPON.PRM, THINKCMD.PRM, product.zrp and map/ (build/dist)\n"
    "  --programs FILE   think programs in the text form of data/think_programs.txt instead of THINKCMD.PRM\n"
    "  --levels LIST     pairings of think levels, e.g. 1v3,1v2,2v3,2v2 (default 1v3,1v2,2v3,1v1,2v2,3v3)\n"
    "  --maps LIST       map names without .ozm (default duel,trio,continent,islands,small)\n"
    "  --seeds N         games per pairing and map (default 50)\n"
    "  --first-seed S    the first seed (default 1)\n"
    "  --turns N         turn limit instead of each map's\n"
    "  --jobs N          processes to play in (default 2)\n"
    "  --games           also list every game\n"
    "  --trace           write every order to standard error (one process)\n";

// Turns the test library's assertion result into the string form the game loop tests: empty when
// the tables hold, otherwise the message of what broke.
std::string CheckTables() {
  ::testing::AssertionResult tables = CheckAllInvariants();
  return tables ? "" : tables.message();
}

// Empty items are dropped, so "duel,,trio," gives just duel and trio.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ','))
    if (!item.empty()) items.push_back(item);
  return items;
}

// The whole text must be a number within low and high: "50x" stops at the x and is refused. On
// refusal *out keeps its earlier value.
int ParseCount(const char* text, int low, int high, int* out) {
  char* end = nullptr;
  long v = strtol(text, &end, 10);
  if (!end || *end || v < low || v > high) return 0;
  *out = (int)v;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dist = "build/dist", programs, levels = "1v3,1v2,2v3,1v1,2v2,3v3";
  std::string maps = "duel,trio,continent,islands,small";
  int seeds = 50, firstSeed = 1, turns = 0, jobs = 2, listGames = 0, trace = 0;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    int ok = 1;
    // The switches without a value go on to the next argument here; the options below use up two
    // arguments, which the ++i at the end of the loop accounts for.
    if (a == "--games") {
      listGames = 1;
      continue;
    }
    if (a == "--trace") {
      trace = 1;
      continue;
    }
    if (a == "--help" || a == "-h") {
      fputs(kUsage, stdout);
      return 0;
    }
    // An option standing last has no value to take and is refused like an unknown one. Exit status
    // 2 stands for a bad command line, 1 for data that failed to load or games with faults.
    if (!value) ok = 0;
    else if (a == "--dist") dist = value;
    else if (a == "--programs") programs = value;
    else if (a == "--levels") levels = value;
    else if (a == "--maps") maps = value;
    else if (a == "--seeds") ok = ParseCount(value, 1, 100000, &seeds);
    else if (a == "--first-seed") ok = ParseCount(value, 0, 2000000000, &firstSeed);
    else if (a == "--turns") ok = ParseCount(value, 1, 100, &turns);
    else if (a == "--jobs") ok = ParseCount(value, 1, 64, &jobs);
    else ok = 0;
    if (!ok) {
      fprintf(stderr, "tavmatchrun: bad option %s\n%s", a.c_str(), kUsage);
      return 2;
    }
    ++i;
  }
  // Done after the whole command line is read, so that --trace wins over a --jobs given before or
  // after it, and the orders of different games do not mix in one stream.
  if (trace) {
    SetMatchTrace(stderr);
    jobs = 1;
  }
  std::vector<MatchPairing> pairings;
  if (!ParseMatchPairings(levels, &pairings)) {
    fprintf(stderr, "tavmatchrun: --levels wants pairings like 1v3,2v2\n");
    return 2;
  }
  std::vector<std::string> mapFiles;
  // A name that already has a dot is taken as a file name: duel becomes duel.ozm, while duel.ozm
  // stays as it is.
  for (const std::string& m : SplitList(maps)) mapFiles.push_back(m.find('.') == std::string::npos ? m + ".ozm" : m);
  std::string error;
  if (!PrepareMatchData(dist, programs, &error)) {
    fprintf(stderr, "tavmatchrun: %s\n", error.c_str());
    return 1;
  }
  // turns is 0 unless --turns was given, and SetUpGame then keeps the map's own limit.
  std::vector<MatchGameSetup> plan = PlanMatchGames(dist, pairings, mapFiles, (unsigned)firstSeed, seeds, turns);
  if (plan.empty()) {
    fprintf(stderr, "tavmatchrun: no map to play in %s/map\n", dist.c_str());
    return 1;
  }
  // A steady clock, so that a change of the system time during a long run cannot spoil the games
  // per second.
  auto start = std::chrono::steady_clock::now();
  std::vector<MatchGameResult> results = RunMatchGames(plan, jobs, CheckTables);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  int faults = 0;
  for (const MatchGameResult& r : results) {
    if (!r.fault.empty()) ++faults;
    // A game with a fault is listed even without --games, since the line carries its seed and
    // levels, which are needed to play it again.
    if (listGames || !r.fault.empty()) printf("%s\n", FormatMatchResult(r).c_str());
  }
  fputs(FormatMatchTable(results, pairings, mapFiles).c_str(), stdout);
  printf("\n%zu games in %.1f s on %d process(es): %.2f games per second\n", results.size(), seconds, jobs,
         seconds > 0 ? results.size() / seconds : 0.0);
  if (faults) printf("%d game(s) broke an invariant or did not end\n", faults);
  // Any faulty game makes the run fail, so a script can go by the exit status alone.
  return faults ? 1 : 0;
}
