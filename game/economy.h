// economy.h -- income, the market rate, funds and the per-nation, per-turn statistics.
//
// Design notes.
// 1. A nation's income is 500 per capital and 300 per city it owns (the site-kind incomes times
//    NationRecord bytes 24 and 25); it is paid at the start of its turn from turn 2 on, and funds
//    never exceed 9,999,999.
// 2. The market percent (NationRecord byte 38, 70-200) moves at each turn start after turn 3 a
//    quarter of the way towards 100 x ((last turn's spending x 17 / 10) / income).
// 3. TurnStats rows are (nation - 1) * 101 + turn for turns 0-100; every writer goes through
//    GetTurnStatsRow, which answers null outside those rows, so no turn or nation number read
//    from a file can write outside the table. Rows of the current turn are held to turn 100.
// 4. Every statistic that is added to, and the two sums over the turns, is held to its field's
//    range (-32,768 .. 32,767 or -2^31 .. 2^31 - 1): a saved game may carry any figure there, and
//    one more loss or purchase never wraps it round.
#pragma once

#include "game/game_records.h"

enum {
  kMaxFunds = 9999999,
  kMinMarketRate = 70,
  kMaxMarketRate = 200,
  kMarketRateFromTurn = 4,  // the market rate first moves at the start of turn 4
  kIncomeFromTurn = 2,
};

// The TurnStats row of nation 1-4 and turn 0-100; null otherwise.
TurnStats* GetTurnStatsRow(int nation, int turn);
// The row of the current turn (GameHeader byte 33, held to 100); null for a nation outside 1-4.
TurnStats* GetCurrentTurnStats(int nation);

// 500 x capitals + 300 x cities (the site-kind incomes); 0 for a nation outside 1-4.
s32 CalcNationIncome(int nation);
// Turn start of the current nation, before the income: the new market percent (nothing up to
// turn 3, nothing for a nation outside 1-4).
void UpdateMarketRate();
// The market percent that follows `oldRate` after a turn of `spending` against `income`.
int CalcNextMarketRate(s32 spending, s32 income, int oldRate);
// Turn start of the current nation (phase 0): funds += income from turn 2 on (at most
// 9,999,999); from turn 1 on the turn's income, site count and force value are booked.
void BookTurnIncome();

// Income, sites, parties and force value of the current turn (the results use it for the
// nations after the current one).
void RecordNationTurnStats(int nation);
// A fallen nation's row: sites, parties and force value, income 0.
void RecordFallenNationStats(int nation);

// TurnStats byte 4 += hits (nothing for a nation outside 1-4, e.g. 255).
void AddStrengthInflicted(int nation, int hits);
// Byte 6 += strength; byte 18 += strength x the weapon's price (nations 1-4).
void AddStrengthLost(int nation, int strength, int weapon);
// Byte 8 += count (nations 1-4).
void AddPartiesLost(int nation, int count);
// Byte 22 += amount: what the purchases of the turn cost (nations 1-4).
void AddProductionSpending(int nation, s32 amount);
// Byte 10 = income.
void SetTurnIncome(int nation, s32 income);
// Byte 0 = the sum of the nation's site counts of kinds 10-14.
void RecordSiteCount(int nation);
// Byte 2 = parties with a weapon and strength above 0; byte 14 = the sum of price x strength.
void RecordForceValue(int nation);

// Sum of byte 22 over turns 0 to the current turn (held to 100).
s32 SumProductionSpending(int nation);
// Sum of byte 8 over the same turns, as a 16-bit value.
s16 SumPartiesLost(int nation);

// Funds += amount, held to -2^31 .. 9,999,999 (nothing for a nation outside 1-4).
void AddNationFunds(int nation, s32 amount);
