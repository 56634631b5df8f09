// economy.cpp -- income, the market rate, funds and the turn statistics.
#include "game/economy.h"

#include <cstdint>

#include "game/game_tables.h"

namespace {

// Keeps each nation's funds, market rate and per-turn statistics. The writers find the current
// turn's row through GetCurrentTurnStats and skip a nation that has none; turns past the last row
// share it, so turn 120 still writes row 100. Running sums are taken in 64 bits and then clamped
// to the width of their field. At a turn start UpdateMarketRate reads the spending of the turn
// before, while BookTurnIncome pays the income and records the new turn's figures.
int CurrentTurnRow() {
  int turn = GetGameHeader()->turn;
  return turn < kTurnStatsTurns ? turn : kTurnStatsTurns - 1;
}

// The ceiling is a rule of the game, the floor only the range of the field, so funds may go
// negative. 9,999,900 plus 500 is stored as 9,999,999.
s32 ClampFunds(int64_t funds) {
  if (funds > kMaxFunds) return kMaxFunds;
  if (funds < INT32_MIN) return INT32_MIN;
  return (s32)funds;
}

// The statistics' sums, held to their fields' range as funds are: a saved game may carry any
// figure, and the next loss or purchase must not wrap it round to a negative one.
s16 ClampStat16(int64_t sum) {
  if (sum > INT16_MAX) return INT16_MAX;
  if (sum < INT16_MIN) return INT16_MIN;
  return (s16)sum;
}

s32 ClampStat32(int64_t sum) {
  if (sum > INT32_MAX) return INT32_MAX;
  if (sum < INT32_MIN) return INT32_MIN;
  return (s32)sum;
}

// Turns 0 to the current turn (held to 100).
int LastStatsTurn() { return CurrentTurnRow(); }

}  // namespace

TurnStats* GetTurnStatsRow(int nation, int turn) {
  if (nation < 1 || nation > kNationCount || turn < 0 || turn >= kTurnStatsTurns) return nullptr;
  // Rows lie nation by nation, 101 to each: nation 2, turn 5 is row 101 + 5 = 106.
  return GetTurnStatsTable() + (nation - 1) * kTurnStatsTurns + turn;
}

TurnStats* GetCurrentTurnStats(int nation) { return GetTurnStatsRow(nation, CurrentTurnRow()); }

s32 CalcNationIncome(int nation) {
  const NationRecord* record = GetNation(nation);
  if (!record) return 0;
  const SiteKindRecord* kinds = GetSiteKindTable();
  // Only the first two site kinds earn. Two capitals and three cities give 2 x 500 + 3 x 300 =
  // 1,900.
  return (s32)kinds[kSiteCapital - kSiteCapital].income * record->siteCounts[0] +
         (s32)kinds[kSiteCity - kSiteCapital].income * record->siteCounts[1];
}

int CalcNextMarketRate(s32 spending, s32 income, int oldRate) {
  // The ratio is truncated before it is scaled, as the published rate has always been; the
  // sum is taken in 64 bits so that huge spending saturates at 200 instead of wrapping.
  int64_t s = (int64_t)spending * 17 / 10;
  // Zero income skips the division and leaves the scaled spending as the ratio. With income 500,
  // spending 1,000 and old rate 100, 1,700 / 500 truncates to 3 and the new rate is (300 + 300) /
  // 4 = 150.
  if (income != 0) s /= income;
  int64_t m = (s * 100 + (int64_t)oldRate * 3) / 4;
  if (m < kMinMarketRate) return kMinMarketRate;
  if (m > kMaxMarketRate) return kMaxMarketRate;
  return (int)m;
}

void UpdateMarketRate() {
  const GameHeader* header = GetGameHeader();
  int nation = header->nationInCharge;
  NationRecord* record = GetNation(nation);
  if (!record || header->turn < kMarketRateFromTurn) return;
  const TurnStats* last = GetTurnStatsRow(nation, header->turn - 1);
  // A missing row counts as no spending, which lowers the rate by a quarter, from 100 to 75 for
  // example, but not below 70.
  s32 spending = last ? last->productionSpending : 0;
  record->marketRate = (u8)CalcNextMarketRate(spending, CalcNationIncome(nation), record->marketRate);
}

void BookTurnIncome() {
  const GameHeader* header = GetGameHeader();
  int nation = header->nationInCharge;
  NationRecord* record = GetNation(nation);
  // Nothing here marks the income as paid, so the caller must call this once per turn start.
  if (!record || header->phase != kPhaseTurnStart) return;
  s32 income = CalcNationIncome(nation);
  if (header->turn >= kIncomeFromTurn) AddNationFunds(nation, income);
  if (header->turn >= 1) SetTurnIncome(nation, income);
  // Sites and force value are recorded from turn 0 on; only the two income steps wait for a later
  // turn.
  RecordSiteCount(nation);
  RecordForceValue(nation);
}

void AddNationFunds(int nation, s32 amount) {
  NationRecord* record = GetNation(nation);
  if (record) record->funds = ClampFunds((int64_t)record->funds + amount);
}

void RecordNationTurnStats(int nation) {
  SetTurnIncome(nation, CalcNationIncome(nation));
  RecordSiteCount(nation);
  RecordForceValue(nation);
}

void RecordFallenNationStats(int nation) {
  RecordSiteCount(nation);
  RecordForceValue(nation);
  SetTurnIncome(nation, 0);
}

void AddStrengthInflicted(int nation, int hits) {
  if (TurnStats* stats = GetCurrentTurnStats(nation))
    stats->enemyStrengthDestroyed = ClampStat16((int64_t)stats->enemyStrengthDestroyed + hits);
}

void AddStrengthLost(int nation, int strength, int weapon) {
  TurnStats* stats = GetCurrentTurnStats(nation);
  if (!stats) return;
  stats->strengthLost = ClampStat16((int64_t)stats->strengthLost + strength);
  // An unknown weapon still counts as lost strength; only the value needs its price.
  if (const WeaponRecord* w = GetWeapon(weapon))
    stats->valueLost = ClampStat32((int64_t)stats->valueLost + (int64_t)strength * w->price);
}

void AddPartiesLost(int nation, int count) {
  if (TurnStats* stats = GetCurrentTurnStats(nation))
    stats->partiesLost = ClampStat16((int64_t)stats->partiesLost + count);
}

void AddProductionSpending(int nation, s32 amount) {
  if (TurnStats* stats = GetCurrentTurnStats(nation))
    stats->productionSpending = ClampStat32((int64_t)stats->productionSpending + amount);
}

void SetTurnIncome(int nation, s32 income) {
  if (TurnStats* stats = GetCurrentTurnStats(nation)) stats->income = income;
}

void RecordSiteCount(int nation) {
  TurnStats* stats = GetCurrentTurnStats(nation);
  if (!stats) return;
  // A row exists only for nations 1 to 4, so the nation number is already checked here.
  const NationRecord* record = GetNation(nation);
  int sites = 0;
  for (int k = 0; k < kSiteKindCount; ++k) sites += record->siteCounts[k];
  stats->sitesHeld = (s16)sites;
}

void RecordForceValue(int nation) {
  TurnStats* stats = GetCurrentTurnStats(nation);
  if (!stats) return;
  int count = 0;
  s32 value = 0;
  for (int slot = 0; slot < kPartySlotsPerNation; ++slot) {
    // Each nation owns a block of 40 slots: nation 3 starts at party 80.
    const PartyRecord* party = GetParty((nation - 1) * kPartySlotsPerNation + slot);
    const WeaponRecord* weapon = GetWeapon(party->weapon);
    if (!weapon || party->strength == 0) continue;
    // The flags are not looked at, so parties aboard a carrier or stored in a site count too.
    ++count;
    value += (s32)weapon->price * party->strength;
  }
  stats->partiesHeld = (s16)count;
  stats->forceValue = value;
}

s32 SumProductionSpending(int nation) {
  int64_t sum = 0;
  // A nation outside 1-4 has no rows, so its sum is 0. Clamping waits until the end, so a large
  // figure in one row cannot cut the sum short.
  for (int turn = 0; turn <= LastStatsTurn(); ++turn)
    if (const TurnStats* stats = GetTurnStatsRow(nation, turn)) sum += stats->productionSpending;
  return ClampStat32(sum);
}

s16 SumPartiesLost(int nation) {
  int64_t sum = 0;
  for (int turn = 0; turn <= LastStatsTurn(); ++turn)
    if (const TurnStats* stats = GetTurnStatsRow(nation, turn)) sum += stats->partiesLost;
  return ClampStat16(sum);
}
