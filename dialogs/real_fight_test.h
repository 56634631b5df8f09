// real_fight_test.h -- the battle animation's test dialog "ﾘｱﾙﾌｧｲﾄテスト" (template 10008, command
// 40013, which no menu item or key sends): the animation played from typed values. The weapons
// go for the time of the animation into the first unit slots of BLUE (the attacker) and RED (the
// defender), which get their records back afterwards. Portable: the values, the staging and the
// record; the dialog is in real_fight_test_win32.h.
#pragma once

#include "dialogs/battle_animation.h"  // kRealFightTestTemplate, kRealFightTestCommand
#include "game/battle.h"
#include "game/game_records.h"

enum {
  kRealFightTestAttackerSlot = 0,                      // BLUE's first unit
  kRealFightTestDefenderSlot = kPartySlotsPerNation,   // RED's first unit
};

// The typed values; side 0 the attacker, 1 the defender.
struct RealFightTestValues {
  int weapon[2];  // weapon index 0-254
  int planes[2];  // strength 1-10
  int losses[2];  // planes this side loses, 0-planes
};

// The two unit records as they were, to be put back.
struct RealFightTestSaved {
  PartyRecord party[2];
};

// Values in range: weapons 0-254 (another becomes 0), planes 1-10, losses 0 to the planes.
RealFightTestValues ClampRealFightTestValues(const RealFightTestValues& values);
// Keeps the two slots' records in `saved`, puts the weapons with their planes there (at their
// hexes when on the map, else at (0, 0) and (1, 0)) and fills `record` as a battle at distance 1
// in which each side's hits are the other's losses. The values are clamped first.
void StageRealFightTest(const RealFightTestValues& values, RealFightTestSaved* saved, BattleRecord* record);
// Puts the two records back.
void RestoreRealFightTest(const RealFightTestSaved& saved);
