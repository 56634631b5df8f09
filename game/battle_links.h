// battle_links.h -- the calls the battle execution makes into rules that live in other
// modules: the turn statistics, the nation's ruin and the clearing of a unit label.
//
// Each link forwards through a small table that a test may fill with SetBattleLinks. The
// defaults are the rules themselves:
//   checkNationRuin   CheckNationRuin (game/occupation.h);
//   clearUnitLabel    the row is emptied, its comment kept;
//   statistics        AddStrengthInflicted, AddStrengthLost, AddPartiesLost (game/economy.h).
#pragma once

#include "game/game_records.h"

struct BattleLinks {
  void (*checkNationRuin)(int nation);                    // the nation's fall when nothing is left
  void (*clearUnitLabel)(int row);                        // a unit label row cleared, comment kept
  void (*addStrengthInflicted)(int nation, int hits);     // TurnStats byte 4
  void (*addStrengthLost)(int nation, int strength, int weapon);  // bytes 6 and 18 (value)
  void (*addPartiesLost)(int nation, int count);          // byte 8
};

// Installs the links; entries left null keep their defaults. Null restores all defaults.
void SetBattleLinks(const BattleLinks* links);

namespace battle_links {
void CheckNationRuin(int nation);
void ClearUnitLabel(int row);
void AddStrengthInflicted(int nation, int hits);
void AddStrengthLost(int nation, int strength, int weapon);
void AddPartiesLost(int nation, int count);
}  // namespace battle_links
