// battle_links.cpp -- the battle's links into the statistics, ruin and label rules, with the
// interim defaults of those that have not joined the core yet.
#include "game/battle_links.h"

#include <cstring>

#include "game/game_tables.h"

namespace {

// The TurnStats row of a nation 1-4 in the current turn (at most 100), or null.
TurnStats* CurrentStats(int nation) {
  if (nation < 1 || nation > kNationCount) return nullptr;
  int turn = GetGameHeader()->turn;
  if (turn >= kTurnStatsTurns) turn = kTurnStatsTurns - 1;
  return GetTurnStatsTable() + (nation - 1) * kTurnStatsTurns + turn;
}

void DefaultCheckNationRuin(int) {}

void DefaultClearUnitLabel(int row) {
  if (row < 0 || row >= kLabelCount) return;
  LabelRecord* label = GetLabelTable() + row;
  char comment[sizeof label->comment];
  memcpy(comment, label->comment, sizeof comment);
  memset(label, 0, sizeof *label);
  label->x = label->y = kNoIndex;
  label->target = kNoIndex;
  label->weaponClass = kNoIndex;
  memcpy(label->comment, comment, sizeof comment);
}

void DefaultAddStrengthInflicted(int nation, int hits) {
  if (TurnStats* stats = CurrentStats(nation)) stats->enemyStrengthDestroyed = (s16)(stats->enemyStrengthDestroyed + hits);
}

void DefaultAddStrengthLost(int nation, int strength, int weapon) {
  TurnStats* stats = CurrentStats(nation);
  if (!stats) return;
  stats->strengthLost = (s16)(stats->strengthLost + strength);
  const WeaponRecord* w = GetWeapon(weapon);
  if (w) stats->valueLost += strength * (s32)w->price;
}

void DefaultAddPartiesLost(int nation, int count) {
  if (TurnStats* stats = CurrentStats(nation)) stats->partiesLost = (s16)(stats->partiesLost + count);
}

const BattleLinks kDefaults = {DefaultCheckNationRuin, DefaultClearUnitLabel, DefaultAddStrengthInflicted,
                               DefaultAddStrengthLost, DefaultAddPartiesLost};
BattleLinks g_links = kDefaults;

}  // namespace

void SetBattleLinks(const BattleLinks* links) {
  g_links = kDefaults;
  if (!links) return;
  if (links->checkNationRuin) g_links.checkNationRuin = links->checkNationRuin;
  if (links->clearUnitLabel) g_links.clearUnitLabel = links->clearUnitLabel;
  if (links->addStrengthInflicted) g_links.addStrengthInflicted = links->addStrengthInflicted;
  if (links->addStrengthLost) g_links.addStrengthLost = links->addStrengthLost;
  if (links->addPartiesLost) g_links.addPartiesLost = links->addPartiesLost;
}

namespace battle_links {
void CheckNationRuin(int nation) { g_links.checkNationRuin(nation); }
void ClearUnitLabel(int row) { g_links.clearUnitLabel(row); }
void AddStrengthInflicted(int nation, int hits) { g_links.addStrengthInflicted(nation, hits); }
void AddStrengthLost(int nation, int strength, int weapon) { g_links.addStrengthLost(nation, strength, weapon); }
void AddPartiesLost(int nation, int count) { g_links.addPartiesLost(nation, count); }
}  // namespace battle_links
