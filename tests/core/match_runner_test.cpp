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
  ::testing::AssertionResult tables = CheckAllInvariants();
  return tables ? "" : tables.message();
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

// A check that only a table state outside the action phase breaks: the think steps never see
// it, the phase steps do.
std::string BrokenOutsideTheActionPhase() {
  return GetGameHeader()->phase != kPhaseAction ? "outside the action phase" : "";
}
// A check that breaks once the game is over.
std::string BrokenAfterTheGame() { return GetGameInProgress() ? "" : "after the game"; }

TEST_F(MatchRunner, TheTablesAreCheckedBetweenPhasesAndAtTheEnd) {
  std::vector<MatchPairing> pairings;
  ASSERT_EQ(ParseMatchPairings("1v3", &pairings), 1);
  std::vector<MatchGameSetup> plan = PlanMatchGames(DistFolder(), pairings, {"small.ozm"}, 7, 1, 2);
  ASSERT_EQ(plan.size(), 1u);
  MatchGameResult between = PlayMatchGame(plan[0], BrokenOutsideTheActionPhase);
  EXPECT_EQ(between.fault, "turn 1 nation 1 before phase 0: outside the action phase");
  EXPECT_EQ(between.steps, 0) << "the game stops at the phase step that broke it";
  MatchGameResult end = PlayMatchGame(plan[0], BrokenAfterTheGame);
  EXPECT_NE(end.fault.find("after the game"), std::string::npos) << end.fault;
  EXPECT_EQ(end.turns, 2);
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
  r.fallenNation = 1;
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
  EXPECT_EQ(back.fallenNation, 1);
  for (const char* bad : {"", "duel.ozm 12", "duel.ozm 1 0 1 3 0 0 9 2 3 1 4 0 0 0 0 0 0 0 0 0 0 0 0 9 |"})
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
  std::vector<MatchGameResult> results(4);
  const int winners[] = {3, 1, 0, 1};  // levels; 0: a draw
  for (int i = 0; i < 4; ++i) {
    MatchGameResult& r = results[i];
    r.setup.map = "duel.ozm";
    r.setup.levels[1] = i % 2 ? 3 : 1;
    r.setup.levels[2] = i % 2 ? 1 : 3;
    r.setup.levels[3] = i == 3 ? 1 : 0;  // the last game is one of three nations
    r.turns = 10 + 10 * i;
    r.battles[1] = r.battles[2] = 5;
    if (!winners[i]) continue;
    r.winnerLevel = winners[i];
    r.winnerNation = r.setup.levels[1] == winners[i] ? 1 : 2;
    // In the game of three, nation 2 (level 1) made nation 3 (level 1 too) fall.
    r.fallenNation = i == 3 ? 3 : 3 - r.winnerNation;
    CapitalFall f;
    f.nation = r.fallenNation;
    f.ownNear = i == 0 ? 0 : 3;
    f.stored = 1;
    r.falls.push_back(f);
  }
  std::vector<MatchRow> rows = SummariseMatchResults(results, pairing, {"duel.ozm"});
  ASSERT_EQ(rows.size(), 2u);
  const MatchRow& all = rows.back();
  EXPECT_EQ(all.map, "all");
  EXPECT_EQ(all.games, 4);
  EXPECT_EQ(all.decided, 2) << "a fall inside one level's side decides nothing between the levels";
  EXPECT_EQ(all.within, 1);
  EXPECT_EQ(all.draws, 1);
  EXPECT_EQ(all.winsA, 1);
  EXPECT_EQ(all.winsB, 1);
  EXPECT_EQ(all.turnsMedian, 20);
  EXPECT_EQ(all.fallsNear[0], 1);
  EXPECT_EQ(all.fallsNear[2], 2);
  EXPECT_EQ(all.storedLost, 3);
  EXPECT_NE(FormatMatchTable(results, {pairing}, {"duel.ozm"}).find("level 1 won 50%"), std::string::npos);
  // A level against itself: every fall decides the game.
  MatchPairing self;
  self.a = self.b = 1;
  results[3].setup.levels[1] = 1;
  std::vector<MatchRow> selfRows = SummariseMatchResults({results[3]}, self, {"duel.ozm"});
  ASSERT_FALSE(selfRows.empty());
  EXPECT_EQ(selfRows.back().decided, 1);
  EXPECT_EQ(selfRows.back().within, 0);
}

class MatchWinner : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(AllocGameData(), 1); }
  void TearDown() override { FreeGameData(); }
};

TEST_F(MatchWinner, TheWinnerIsTheNationLeftStanding) {
  const struct {
    const char* name;
    int nations;         // nations 1..n take part
    int fallen;          // 0: none fell
    int conqueror;       // NationRecord byte 37 of the fallen nation
    int winner;
  } cases[] = {
      {"two nations, 2 fell to 1", 2, 2, 1, 1},
      {"two nations, 1 fell by its own order: 2 is left", 2, 1, 1, 2},
      {"three nations, 3 fell to 2", 3, 3, 2, 2},
      {"three nations, 1 surrendered to 3", 3, 1, 3 + 128, 3},
      {"three nations, 3 fell by its own order: nobody won", 3, 3, 3, 0},
      {"three nations, nobody fell", 3, 0, 0, 0},
  };
  for (const auto& c : cases) {
    for (int n = 1; n <= kNationCount; ++n) {
      NationRecord* nation = GetNation(n);
      nation->controller = n <= c.nations ? kControllerComputer : kControllerNone0;
      nation->turnOfFall = n == c.fallen ? 7 : 0;
      nation->conqueror = n == c.fallen ? (u8)c.conqueror : 0;
    }
    EXPECT_EQ(FindMatchWinner(), c.winner) << c.name;
  }
}

}  // namespace
