// matchrun_bench.cpp -- the match runner's pace: games between think levels 1 and 3 on the
// bundled two- and three-nation maps, played by two processes as the runner plays them (without
// the invariant checks the runner program adds), as games per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/game_tables.h"
#include "graphics/program_folder.h"
#include "think/region_survey.h"
#include "think/think_hooks.h"
#include "tools/matchrun/match_game.h"
#include "tools/matchrun/match_jobs.h"
#include "tools/matchrun/match_table.h"
#include "tav_build_paths.h"

namespace {

std::string BenchDistFolder() {
  const char* env = getenv("TAV_DIST_DIR");
  return env && *env ? env : TAV_DIST_DIR;
}

void BM_MatchRunnerGamesOnTwoProcesses(benchmark::State& state) {
  std::string error;
  if (!PrepareMatchData(BenchDistFolder(), "", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<MatchPairing> pairings;
  ParseMatchPairings("1v3,2v2", &pairings);
  std::vector<MatchGameSetup> plan =
      PlanMatchGames(BenchDistFolder(), pairings, {"duel.ozm", "small.ozm", "trio.ozm"}, 1, 4, 0);
  size_t games = 0;
  for (auto _ : state) {
    std::vector<MatchGameResult> results = RunMatchGames(plan, 2, nullptr);
    games += results.size();
    benchmark::DoNotOptimize(results.data());
  }
  state.SetItemsProcessed((int64_t)games);
  SetThinkHooks(nullptr);
  SetProgramFolder(nullptr);
  FreeRegionSurvey();
  FreeGameData();
}
BENCHMARK(BM_MatchRunnerGamesOnTwoProcesses)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
