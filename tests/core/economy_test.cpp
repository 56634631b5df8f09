// economy_test.cpp -- income, the market rate, the funds cap and the turn statistics rows.
#include <gtest/gtest.h>

#include <cstring>

#include "game/economy.h"
#include "game/frame_hooks.h"
#include "game/game_files.h"
#include "game/turn_driver.h"
#include "tests/core/rules_fixture.h"

namespace {

// Runs the economy rules against the game's shared tables: sites, parties and header values go in,
// and the nation record or its row in the turn statistics is read back. TurnStart plays the
// opening of one turn, first the market rate and then the income. The rate looks back at the
// spending in the previous turn's row, while the income is booked into the current turn's row.
class Economy : public RulesWorld {
 protected:
  // Nation 1 with `capitals` capitals and `cities` cities.
  static void GiveSites(int capitals, int cities) {
    // The index runs on through both loops, so GiveSites(1, 2) makes the capital at 0 and the
    // cities at 1 and 2 and no city overwrites a capital.
    int index = 0;
    for (int i = 0; i < capitals; ++i, ++index) MakeSite(index, kSiteCapital, 1, index, 1);
    for (int i = 0; i < cities; ++i, ++index) MakeSite(index, kSiteCity, 1, index, 1);
  }
  // The phase has to be set before the calls, because BookTurnIncome pays nothing in another
  // phase.
  static void TurnStart(int turn) {
    GetGameHeader()->turn = (u8)turn;
    GetGameHeader()->phase = kPhaseTurnStart;
    UpdateMarketRate();
    BookTurnIncome();
  }
};

TEST(MarketRate, FollowsTheSpendingAgainstTheIncome) {
  struct Case {
    // Each expected rate is (ratio x 100 + 3 x oldRate) / 4, held to 70..200, where ratio is
    // spending x 1.7 over the income in whole numbers. For 1000 against 800 from 100 the ratio is
    // 2, so (200 + 300) / 4 = 125.
    s32 spending, income;
    int oldRate, expected;
  } cases[] = {
      {0, 800, 100, 75},          // nothing spent: a quarter of the way down
      {0, 800, 70, 70},           // never below 70
      {1000, 800, 100, 125},      // 1700 / 800 = 2 (truncated before it is scaled)
      {10, 800, 100, 75},         // 17 / 800 = 0
      {800, 800, 100, 100},       // 1360 / 800 = 1
      {4, 0, 70, 200},            // no income: spending is not divided, 6 x 100 saturates
      {2, 0, 70, 127},            // (300 + 210) / 4
      {2000000000, 0, 100, 200},  // huge spending saturates instead of wrapping around
      {100000, 300, 200, 200},    // never above 200
  };
  for (const Case& c : cases)
    EXPECT_EQ(CalcNextMarketRate(c.spending, c.income, c.oldRate), c.expected)
        << c.spending << " / " << c.income << " from " << c.oldRate;
}

TEST_F(Economy, TheMarketRateMovesFromTurnFourOnWithLastTurnsSpending) {
  GiveSites(1, 1);  // income 800
  // Turn 4 reads this row. TurnStart(3) books income into the same row and must leave the spending
  // alone, or the rate would fall to 75 instead of rising to 125.
  GetTurnStatsRow(1, 3)->productionSpending = 1000;
  for (int turn = 1; turn <= 3; ++turn) {
    TurnStart(turn);
    EXPECT_EQ(+GetNation(1)->marketRate, 100) << turn;
  }
  TurnStart(4);
  EXPECT_EQ(+GetNation(1)->marketRate, 125);
  TurnStart(5);  // nothing spent in turn 4
  EXPECT_EQ(+GetNation(1)->marketRate, (0 + 125 * 3) / 4);
}

TEST_F(Economy, IncomeIsPaidFromTurnTwoAndBookedFromTurnOne) {
  GiveSites(1, 2);
  GetNation(1)->funds = 1000;
  EXPECT_EQ(CalcNationIncome(1), 500 + 2 * 300);
  // Turn 1 fills in the statistics row but leaves the funds at 1000; the first 1100 arrives in
  // turn 2.
  TurnStart(1);
  EXPECT_EQ(+GetNation(1)->funds, 1000);
  EXPECT_EQ(+GetTurnStatsRow(1, 1)->income, 1100);
  EXPECT_EQ(+GetTurnStatsRow(1, 1)->sitesHeld, 3);
  TurnStart(2);
  EXPECT_EQ(+GetNation(1)->funds, 2100);
  TurnStart(3);
  EXPECT_EQ(+GetNation(1)->funds, 3200);
  GetGameHeader()->phase = kPhaseSupply;  // only the turn start pays
  BookTurnIncome();
  EXPECT_EQ(+GetNation(1)->funds, 3200);
}

TEST_F(Economy, FundsNeverExceedTheCap) {
  GiveSites(1, 0);
  // With an income of 500, 9999499 lands exactly on the cap, and 12000000, already above it, is
  // brought down.
  for (s32 start : {9999600, 9999499, 9999999, 12000000}) {
    GetNation(1)->funds = start;
    TurnStart(2);
    EXPECT_EQ(+GetNation(1)->funds, kMaxFunds) << start;
  }
  GetNation(1)->funds = 9999498;
  TurnStart(2);
  EXPECT_EQ(+GetNation(1)->funds, 9999998);
}

TEST_F(Economy, TheForceValueAndTheFallenNationsRow) {
  PlaceParty(1, 0, kOwTank, 3, 3);       // price 10, strength 10
  PlaceParty(1, 5, kRwMergeable, 4, 3);  // price 20
  Party(5)->strength = 4;
  PlaceParty(1, 6, kOwScout, 5, 3);
  Party(6)->strength = 0;  // not counted
  GiveSites(1, 1);
  GetGameHeader()->turn = 7;
  RecordNationTurnStats(1);
  // The row points into the live table, so the later RecordFallenNationStats call shows through
  // it.
  const TurnStats* row = GetTurnStatsRow(1, 7);
  EXPECT_EQ(+row->partiesHeld, 2);
  // Price times strength, summed: 100 for the tank and 80 for the weakened party, 180 in all.
  EXPECT_EQ(+row->forceValue, 10 * 10 + 20 * 4);
  EXPECT_EQ(+row->income, 800);
  EXPECT_EQ(+row->sitesHeld, 2);
  RecordFallenNationStats(1);
  EXPECT_EQ(+row->income, 0);
  EXPECT_EQ(+row->partiesHeld, 2);
}

TEST_F(Economy, StatisticsRowsStayInsideTheTable) {
  // These two rows pin the ends of the table: turn 0 has a row of its own, and turn 100 of nation
  // 4 is the last.
  EXPECT_EQ(GetTurnStatsRow(1, 0), GetTurnStatsTable());
  EXPECT_EQ(GetTurnStatsRow(4, 100), GetTurnStatsTable() + 4 * kTurnStatsTurns - 1);
  for (int nation : {0, 5, 255}) EXPECT_EQ(GetTurnStatsRow(nation, 1), nullptr) << nation;
  for (int turn : {-1, 101, 255}) EXPECT_EQ(GetTurnStatsRow(1, turn), nullptr) << turn;

  // A turn byte beyond the table (never written by the driver) books into turn 100.
  std::string before(reinterpret_cast<const char*>(GetTurnStatsTable()), sizeof(TurnStats) * 4 * kTurnStatsTurns);
  GetGameHeader()->turn = 200;
  AddStrengthLost(4, 3, kOwTank);
  AddPartiesLost(4, 1);
  // Nations 255 and 0 have no row, so these two calls must be dropped without a write.
  AddStrengthInflicted(255, 9);
  AddPartiesLost(0, 1);
  EXPECT_EQ(+GetTurnStatsRow(4, 100)->strengthLost, 3);
  EXPECT_EQ(+GetTurnStatsRow(4, 100)->valueLost, 30);
  EXPECT_EQ(+GetTurnStatsRow(4, 100)->partiesLost, 1);
  std::string after(reinterpret_cast<const char*>(GetTurnStatsTable()), before.size());
  // Comparing the whole table byte by byte lets a write to some other row add to the count.
  int changed = 0;
  for (size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
  EXPECT_LE(changed, 6) << "only turn 100 of nation 4 changed";
}

TEST_F(Economy, SumsRunOverTurnsZeroToTheCurrentTurn) {
  for (int turn = 0; turn <= 5; ++turn) {
    GetTurnStatsRow(2, turn)->productionSpending = 100;
    GetTurnStatsRow(2, turn)->partiesLost = 2;
  }
  GetGameHeader()->turn = 3;
  // Rows 0 to 3 count, 4 x 100; the filled rows 4 and 5 lie ahead of the current turn and stay
  // out.
  EXPECT_EQ(SumProductionSpending(2), 400);
  EXPECT_EQ(SumPartiesLost(2), 8);
  GetGameHeader()->turn = 1;
  // The 50 goes on top of the 100 in the current turn's row, so turns 0 and 1 give 100 + 150.
  AddProductionSpending(2, 50);
  EXPECT_EQ(SumProductionSpending(2), 250);
}

TEST_F(Economy, TheTurnStopsAtTheLimitWhichIsHeldToTheStatisticsTable) {
  for (int limit : {100, 101, 255}) {
    GetGameHeader()->turnLimit = (u8)limit;
    GetGameHeader()->turn = 100;
    EXPECT_EQ(GetEffectiveTurnLimit(), 100) << limit;
    AdvanceTurn();
    EXPECT_EQ(+GetGameHeader()->turn, 100) << limit;
    // The game-over mark and the run state outlive a pass of the loop, so both are set again
    // before the next limit.
    ClearGameOverDeclared();
    SetGameRunState(2);
  }
}

}  // namespace
