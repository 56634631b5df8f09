// combat_fixture.h -- small battle fixtures for the combat tests: a plain 48 x 48 map with
// every hex seen, no parties, the constant terrain table, and helpers to make weapons and
// place parties.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "game/game_records.h"

// One attack slot: range, attack, defence, kind.
struct ArmValues {
  int range;
  int attack;
  int defence;
  int kind;
};

class CombatFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Empties the tables again (every party gone, plain terrain), as SetUp leaves them.
  static void ClearTables();

  // Writes weapon `index`: altitude class, movement type, slots against air, ground, sea.
  static WeaponRecord* MakeWeapon(int index, int altitude, int moveType, ArmValues air, ArmValues ground,
                                  ArmValues sea, int price = 100);
  // Places a party of `nation` in `slot` with `weapon` at (x, y); strength 10, morale 30,
  // ammunition 5, experience 0 unless changed afterwards. Returns the party index.
  static int PlaceParty(int nation, int slot, int weapon, int x, int y, int strength = 10);
  static PartyRecord* Party(int index);
  static void SetTerrain(int x, int y, int terrain);

  // Records every random draw (kind, value) made while the fixture runs.
  static std::vector<std::pair<int, int>>& Draws();
};
