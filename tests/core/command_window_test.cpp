// command_window_test.cpp -- the command window's rules against the real order rules: the
// sheet cell each button shows, which buttons need repainting, that recomputing the states at a
// paint marks no targets, and the enable states where a unit stands after its move.
#include <gtest/gtest.h>

#include "display/command_window.h"
#include "game/game_tables.h"
#include "game/hex_marks.h"
#include "game/unit_orders.h"
#include "tests/core/order_fixture.h"

namespace {

class CommandWindow : public OrderWorld {};

int MarkedHexes() {
  int count = 0;
  for (int y = 0; y < kMapSize; ++y)
    for (int x = 0; x < kMapSize; ++x) count += HasAttackMark(x, y);
  return count;
}

TEST_F(CommandWindow, EachButtonShowsTheSheetCellOfItsStateAndPush) {
  SetCommandButtonState(2, 0);
  struct Case {
    int id, selected, ok, x, y;
  } cases[] = {
      {kCommandBattle, 0, 1, 0, 0},     {kCommandBattle, 1, 1, 0, 22},  {kCommandTransform, 0, 1, 44, 44},
      {kCommandTransform, 1, 1, 44, 44}, {kCommandCancel, 1, 1, 110, 22}, {kCommandCancel, 0, 1, 110, 0},
      {20040, 0, 0, -1, -1},            {20047, 1, 0, -1, -1},
  };
  for (const Case& c : cases) {
    int x = -1, y = -1;
    EXPECT_EQ(CommandButtonSourceCell(c.id, c.selected, &x, &y), c.ok) << c.id;
    EXPECT_EQ(x, c.x) << c.id << " selected " << c.selected;
    EXPECT_EQ(y, c.y) << c.id << " selected " << c.selected;
  }
  const CommandButtonPlace* places = GetCommandButtonPlaces();
  for (int row = 0; row < kCommandButtonCount; ++row) {
    EXPECT_EQ(places[row].id, kCommandBattle + row);
    EXPECT_LE(places[row].x + places[row].width, kCommandClientWidth);
    EXPECT_LE(places[row].y + places[row].height, kCommandClientHeight);
  }
}

TEST_F(CommandWindow, RecomputingTheStatesReportsTheRowsThatChanged) {
  // Idle: rows 0-4 go off, cancel stays on.
  EXPECT_EQ(UpdateCommandButtonsChanged(), 0x1F);
  EXPECT_EQ(UpdateCommandButtonsChanged(), 0) << "nothing changed since";
  int tank = PlaceParty(1, 0, kOwTank, 10, 10);
  PlaceParty(2, 0, kOwTank, 11, 10);
  ASSERT_TRUE(Select(tank));
  EXPECT_EQ(UpdateCommandButtonsChanged(), 0x01) << "an enemy stands next to it: battle";
  EXPECT_EQ(GetCommandButtonState(5), 1);
}

TEST_F(CommandWindow, RecomputingTheStatesInABattleModeMarksNoTargets) {
  int tank = PlaceParty(1, 0, kOwTank, 10, 10);
  PlaceParty(2, 0, kOwTank, 11, 10);
  GetHexMark(11, 10)->flags |= kMarkSeen;  // what the map rendering marks for the viewer
  ASSERT_TRUE(Select(tank));
  UpdateCommandButtons();
  EXPECT_EQ(MarkedHexes(), 0) << "the test marks nothing while the marks are not shown";
  ASSERT_EQ(GetCommandButtonState(0), 1);
  ASSERT_EQ(OnOrderCommand(kCommandBattle), 1);
  ASSERT_TRUE(AreAttackMarksShown());
  EXPECT_EQ(MarkedHexes(), 1) << "the chosen battle marks the enemy";
  ClearAttackMarks();
  SetAttackMarksShown();
  UpdateCommandButtons();  // what every paint of the window does
  EXPECT_EQ(MarkedHexes(), 0) << "the battle and merge tests are skipped in a battle mode";
  for (int row = 0; row < 5; ++row) EXPECT_EQ(GetCommandButtonState(row), 0) << row;
}

TEST_F(CommandWindow, OntoAnotherUnitOnlyTheCarrierOrdersRemainOntoAnEmptySiteAllDo) {
  // Moved onto the hex of a landing ship in the shallows to board it: battle, merge and
  // transform are off even with an enemy next to it.
  GetHexCell(13, 10)->terrain = kTerrainShallows;
  GetWeaponTable()[kOwTank].abilityFlags |= kAbilityShallows;
  int ship = PlaceParty(1, 1, kOwLandingShip, 13, 10);
  int tank = PlaceParty(1, 0, kOwTank, 10, 10);
  PlaceParty(2, 0, kOwScout, 14, 10);  // unarmed: it never ambushes the walk
  GetHexMark(14, 10)->flags |= kMarkSeen;
  ASSERT_TRUE(Select(tank));
  ASSERT_EQ(PointAt(13, 10), 1);
  UpdateCommandButtons();
  EXPECT_EQ(GetCommandButtonState(4), 1) << "board the ship";
  for (int row : {0, 1, 2, 3}) EXPECT_EQ(GetCommandButtonState(row), 0) << row;
  ASSERT_EQ(OnOrderCommand(kCommandCancel), 1);
  ASSERT_EQ(OnOrderCommand(kCommandCancel), 1);
  ASSERT_EQ(GetPartyOrderState()->state, kOrderIdle);
  EXPECT_EQ(GetHexCell(13, 10)->party, ship) << "the ship's cell is back";

  // Onto an own empty army base next to an enemy: stow and battle.
  PlaceSite(0, kSiteArmyBase, 1, 13, 11);
  ASSERT_TRUE(Select(tank));
  ASSERT_EQ(PointAt(13, 11), 1);
  UpdateCommandButtons();
  EXPECT_EQ(GetCommandButtonState(3), 1) << "stow";
  EXPECT_EQ(GetCommandButtonState(4), 0) << "no carrier here";
  EXPECT_EQ(GetCommandButtonState(0), 1) << "the enemy at (14, 10) is next to it";
}

}  // namespace
