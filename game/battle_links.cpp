// battle_links.cpp -- the battle's links into the statistics, ruin and label rules; the
// defaults call those rules (economy.h, occupation.h).
#include "game/battle_links.h"

#include <cstring>

#include "game/economy.h"
#include "game/game_tables.h"
#include "game/occupation.h"

namespace {

// Battle code calls the battle_links functions, which forward through the one shared table g_links
// to whichever function is installed there. The table starts with the defaults, which call the
// game rules directly, and SetBattleLinks rebuilds it. No entry is ever null, so the forwarders
// call without a test.
void DefaultCheckNationRuin(int nation) { CheckNationRuin(nation); }

// A row outside 0 to kLabelCount - 1 is ignored, so nothing outside the table is written.
void DefaultClearUnitLabel(int row) {
  if (row < 0 || row >= kLabelCount) return;
  LabelRecord* label = GetLabelTable() + row;
  // The comment is copied out first because the memset wipes the whole record.
  char comment[sizeof label->comment];
  memcpy(comment, label->comment, sizeof comment);
  memset(label, 0, sizeof *label);
  // The memset leaves 0 in these fields, so the no-index mark has to be set afterwards.
  label->x = label->y = kNoIndex;
  label->target = kNoIndex;
  label->weaponClass = kNoIndex;
  memcpy(label->comment, comment, sizeof comment);
}

void DefaultAddStrengthInflicted(int nation, int hits) { AddStrengthInflicted(nation, hits); }
void DefaultAddStrengthLost(int nation, int strength, int weapon) { AddStrengthLost(nation, strength, weapon); }
void DefaultAddPartiesLost(int nation, int count) { AddPartiesLost(nation, count); }

const BattleLinks kDefaults = {DefaultCheckNationRuin, DefaultClearUnitLabel, DefaultAddStrengthInflicted,
                               DefaultAddStrengthLost, DefaultAddPartiesLost};
BattleLinks g_links = kDefaults;

}  // namespace

void SetBattleLinks(const BattleLinks* links) {
  // Starting from the defaults drops links from an earlier call: installing only addPartiesLost
  // after a table with checkNationRuin brings the default ruin check back.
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
