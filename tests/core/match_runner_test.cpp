// match_runner_test.cpp -- the match runner on a handful of games: a game between two think
// levels on a bundled map ends, keeps the table invariants after every order and is the same
// game on the same seed, in one process or split between two; a game cut short is a draw at its
// limit; the results survive the line the child processes send; the table counts wins per
// level, draws and how the capitals fell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/turn_driver.h"
#include "graphics/fixed_random.h"
#include "graphics/program_folder.h"
#include "support/seeded_random.h"
#include "tests/core/invariants.h"
#include "tests/core/test_support.h"
#include "think/region_survey.h"
#include "think/think_hooks.h"
#include "tools/matchrun/match_game.h"
#include "tools/matchrun/match_jobs.h"
#include "tools/matchrun/match_table.h"

namespace {

std::string CheckTables() {
  ::testing::AssertionResult cells = CheckPartyCellInvariants();
  if (!cells) return cells.message();
  ::testing::AssertionResult keeping = CheckKeepingInvariants();
  return keeping ? "" : keeping.message();
}

class MatchRunner : public ::testing::Test {
 protected:
  void SetUp() override {
    // The games draw from the random streams the later tests share: they get them back as
    // they were.
    randomSeed_ = GetRandomSeed();
    localSeed_ = GetLocalRandomSeed();
    std::string error;
    ASSERT_EQ(PrepareMatchData(DistFolder(), "", &error), 1) << error;
  }
  void TearDown() override {
    SetRandomSeed(randomSeed_);
    SetLocalRandomSeed(localSeed_);
    ResetFixedRandom();
    SetGameRunState(0);
    SetThinkHooks(nullptr);
    SetProgramFolder(nullptr);
    FreeRegionSurvey();
    FreeGameData();
  }
  uint32_t randomSeed_ = 0, localSeed_ = 0;
};

TEST_F(MatchRunner, GamesEndKeepTheirInvariantsAndRepeatOnTheirSeed) {
  std::vector<MatchPairing> pairings;
  ASSERT_EQ(ParseMatchPairings("1v3", &pairings), 1);
  std::vector<MatchGameSetup> plan = PlanMatchGames(DistFolder(), pairings, {"small.ozm"}, 7, 2, 0);
  ASSERT_EQ(plan.size(), 2u);
  EXPECT_NE(plan[0].levels[1], plan[1].levels[1]) << "consecutive seeds swap the sides";
  // The first game again with a limit of two turns, too short for a capital to fall: a draw.
  std::vector<MatchGameSetup> shortGame = PlanMatchGames(DistFolder(), pairings, {"small.ozm"}, 7, 1, 2);
  ASSERT_EQ(shortGame.size(), 1u);
  plan.push_back(shortGame[0]);
  ASSERT_EQ(LoadMapFileIntoTables((DistFolder() + "/map/small.ozm").c_str(), nullptr), 1);
  const int mapTurnLimit = GetGameHeader()->turnLimit;
  std::vector<MatchGameResult> one = RunMatchGames(plan, 1, CheckTables);
  std::vector<MatchGameResult> two = RunMatchGames(plan, 2, CheckTables);
  ASSERT_EQ(two.size(), one.size());
  for (size_t i = 0; i < one.size(); ++i) {
    EXPECT_EQ(one[i].fault, "") << plan[i].seed;
    EXPECT_GT(one[i].turns, 0);
    EXPECT_GT(one[i].steps, 0);
    EXPECT_EQ(FormatMatchResult(two[i]), FormatMatchResult(one[i])) << "the same game in a child process";
    if (one[i].winnerNation) {
      ASSERT_FALSE(one[i].falls.empty());
      EXPECT_EQ(one[i].falls[0].by, one[i].winnerNation);
      EXPECT_EQ(one[i].winnerLevel, plan[i].levels[one[i].winnerNation]);
      EXPECT_LE(one[i].falls[0].turn, one[i].turns);
    } else {
      // A draw: no nation fell, so the game ran to its turn limit.
      EXPECT_EQ(one[i].turns, plan[i].turnLimit ? plan[i].turnLimit : mapTurnLimit) << plan[i].seed;
      EXPECT_EQ(one[i].winnerLevel, 0);
    }
  }
  EXPECT_NE(one[0].winnerNation, 0) << "the first game on the map's own limit is decided";
  EXPECT_EQ(one[2].winnerNation, 0) << "the two-turn game is a draw";
  EXPECT_TRUE(one[2].falls.empty()) << "no capital fell in two turns";
}

TEST(MatchTable, ResultsSurviveTheirLineAndBadLinesAreRefused) {
  MatchGameResult r;
  r.setup.map = "duel.ozm";
  r.setup.seed = 12;
  r.setup.levels[1] = 1;
  r.setup.levels[2] = 3;
  r.turns = 9;
  r.winnerNation = 2;
  r.winnerLevel = 3;
  r.steps = 4321;
  r.battles[2] = 17;
  r.threatened[1] = 3;
  r.guarded[1] = 2;
  CapitalFall f;
  f.nation = 1, f.level = 1, f.turn = 9, f.by = 2, f.ownNear = 4, f.ownOnHex = 0, f.stored = 2;
  r.falls.push_back(f);
  r.fault = "turn 3: a broken cell";
  MatchGameResult back;
  ASSERT_EQ(ParseMatchResult(FormatMatchResult(r), &back), 1);
  EXPECT_EQ(FormatMatchResult(back), FormatMatchResult(r));
  EXPECT_EQ(back.falls.at(0).ownNear, 4);
  for (const char* bad : {"", "duel.ozm 12", "duel.ozm 1 0 1 3 0 0 9 2 3 4 0 0 0 0 0 0 0 0 0 0 0 0 9 |"})
    EXPECT_EQ(ParseMatchResult(bad, &back), 0) << bad;
}

TEST(MatchTable, PairingsAndPercentiles) {
  std::vector<MatchPairing> p;
  EXPECT_EQ(ParseMatchPairings("1v3,2v2", &p), 1);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[1].a, 2);
  for (const char* bad : {"", "1v4", "13", "1v3,x"}) EXPECT_EQ(ParseMatchPairings(bad, &p), 0) << bad;
  std::vector<int> v = {9, 1, 5, 7, 3};
  EXPECT_EQ(MatchPercentile(&v, 50), 5);
  EXPECT_EQ(MatchPercentile(&v, 10), 1);
  EXPECT_EQ(MatchPercentile(&v, 90), 9);
  std::vector<int> none;
  EXPECT_EQ(MatchPercentile(&none, 50), 0);
}

TEST(MatchTable, RowsCountWinsDrawsAndFalls) {
  MatchPairing pairing;  // 1 against 3
  std::vector<MatchGameResult> results(3);
  const int winners[] = {3, 1, 0};  // levels; 0: a draw
  for (int i = 0; i < 3; ++i) {
    MatchGameResult& r = results[i];
    r.setup.map = "duel.ozm";
    r.setup.levels[1] = i % 2 ? 3 : 1;
    r.setup.levels[2] = i % 2 ? 1 : 3;
    r.turns = 10 + 10 * i;
    r.battles[1] = r.battles[2] = 5;
    if (!winners[i]) continue;
    r.winnerLevel = winners[i];
    r.winnerNation = r.setup.levels[1] == winners[i] ? 1 : 2;
    CapitalFall f;
    f.nation = 3 - r.winnerNation;
    f.ownNear = i == 0 ? 0 : 3;
    f.stored = 1;
    r.falls.push_back(f);
  }
  std::vector<MatchRow> rows = SummariseMatchResults(results, pairing, {"duel.ozm"});
  ASSERT_EQ(rows.size(), 2u);
  const MatchRow& all = rows.back();
  EXPECT_EQ(all.map, "all");
  EXPECT_EQ(all.games, 3);
  EXPECT_EQ(all.decided, 2);
  EXPECT_EQ(all.draws, 1);
  EXPECT_EQ(all.winsA, 1);
  EXPECT_EQ(all.winsB, 1);
  EXPECT_EQ(all.turnsMedian, 20);
  EXPECT_EQ(all.fallsNear[0], 1);
  EXPECT_EQ(all.fallsNear[2], 1);
  EXPECT_EQ(all.storedLost, 2);
  EXPECT_NE(FormatMatchTable(results, {pairing}, {"duel.ozm"}).find("level 1 won 50%"), std::string::npos);
}

}  // namespace
