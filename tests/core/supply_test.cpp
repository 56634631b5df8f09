// supply_test.cpp -- the supply pass, move and idle fuel, and crashes.
#include <gtest/gtest.h>

#include "game/economy.h"
#include "game/supply.h"
#include "game/turn_driver.h"
#include "tests/core/invariants.h"
#include "tests/core/rules_fixture.h"

namespace {

// The tests place units in the rules world, run one supply or fuel step and read the party records
// back. The phase starts as supply; a test of another phase sets it itself.
class Supply : public RulesWorld {
 protected:
  void SetUp() override {
    RulesWorld::SetUp();
    GetGameHeader()->phase = kPhaseSupply;
  }
  static WeaponRecord* Weapon(int index) { return GetWeaponTable() + index; }
};

TEST_F(Supply, MoraleGainFollowsTheRank) {
  // The gains fit 8 + experience / 10, so 170 gives 25. At 250 the sum is 33, and the cap makes it
  // 30.
  struct Case {
    int experience, gain;
  } cases[] = {{0, 8}, {20, 10}, {50, 13}, {100, 18}, {170, 25}, {250, 30}};
  for (const Case& c : cases) {
    // Each pass places the party in the same slot and hex, so slot 0 still holds the last case's
    // unit after the loop.
    int p = PlaceParty(1, 0, kOwTank, 10, 10);
    Party(p)->experience = (u8)c.experience;
    Party(p)->morale = 0;
    RunSupplyPass();
    EXPECT_EQ(+Party(p)->morale, c.gain) << "experience " << c.experience;
  }
  Party(0)->morale = 25;
  RunSupplyPass();
  EXPECT_EQ(+Party(0)->morale, 30) << "capped at 30";
}

TEST_F(Supply, APartyThatFoughtGainsNoMoraleOnce) {
  int p = PlaceParty(1, 0, kOwTank, 10, 10);
  Party(p)->morale = 10;
  Party(p)->flags |= kPartyNoMoraleGain;
  // The first pass clears the flag instead of adding morale, so the second pass is the one that
  // gives 10 + 8 = 18.
  RunSupplyPass();
  EXPECT_EQ(+Party(p)->morale, 10);
  EXPECT_FALSE(Party(p)->flags & kPartyNoMoraleGain);
  RunSupplyPass();
  EXPECT_EQ(+Party(p)->morale, 18);
}

TEST_F(Supply, OnlyTheCurrentNationIsSupplied) {
  int mine = PlaceParty(1, 0, kOwTank, 10, 10);
  int theirs = PlaceParty(2, 0, kOwTank, 20, 20);
  Party(mine)->morale = Party(theirs)->morale = 0;
  // Nation 1 is on turn here, so the pass leaves the party of nation 2 at 0.
  RunSupplyPass();
  EXPECT_EQ(+Party(mine)->morale, 8);
  EXPECT_EQ(+Party(theirs)->morale, 0);
}

TEST_F(Supply, StowedPartiesAndCargoOfCarriersAreRefilled) {
  MakeSite(0, kSiteArmyBase, 1, 10, 10);
  // The last argument is the fuel. Starting at 3 makes a refill to 100 easy to tell from no supply
  // at all.
  int stowed = PlaceParty(1, 0, kOwTank, 10, 10, 3);
  Stow(stowed, 0);
  int carrier = PlaceParty(1, 1, kRwCarrier, 20, 20);
  // A party is placed on a free hex of its own first and only then put aboard.
  int onCarrier = PlaceParty(1, 2, kOwFighter, 21, 20, 3);
  PutAboard(onCarrier, carrier);
  int ship = PlaceParty(1, 3, kOwLandingShip, 30, 30);
  int onShip = PlaceParty(1, 4, kOwTank, 31, 30, 3);
  PutAboard(onShip, ship);
  for (int p : {stowed, onCarrier, onShip}) Party(p)->ammunition = 0;
  // The rules are checked before the pass as well, so a failure after it points to the pass and
  // not to the set-up.
  EXPECT_RULE_INVARIANTS();
  RunSupplyPass();
  EXPECT_EQ(+Party(stowed)->fuel, 100);
  EXPECT_EQ(+Party(stowed)->ammunition, 5);
  EXPECT_EQ(+Party(onCarrier)->fuel, 100);
  EXPECT_EQ(+Party(onShip)->fuel, 3) << "a landing ship is no carrier";
  EXPECT_RULE_INVARIANTS();
}

TEST_F(Supply, ASupplyVehicleSpendsOneAmmunitionPerPartyItChanged) {
  // A truck supplies only weapons that carry this flag, so the tank is given it here.
  Weapon(kOwTank)->supplyFlags = kSupplyByVehicle;
  int truck = PlaceParty(1, 0, kRwSupplyTruck, 10, 10);
  Party(truck)->ammunition = 2;
  // The hexes at 11 and 9 touch the truck at 10, while 14 is out of its reach. Of the two
  // neighbours only this one lacks fuel, so the truck goes from 2 ammunition to 1.
  int needy = PlaceParty(1, 1, kOwTank, 11, 10, 20);
  int full = PlaceParty(1, 2, kOwTank, 9, 10, 100);
  int far = PlaceParty(1, 3, kOwTank, 14, 10, 20);
  RunSupplyPass();
  EXPECT_EQ(+Party(needy)->fuel, 100);
  EXPECT_EQ(+Party(full)->fuel, 100);
  EXPECT_EQ(+Party(far)->fuel, 20) << "not next to the truck";
  EXPECT_EQ(+Party(truck)->ammunition, 1) << "the full tank cost nothing";

  Party(truck)->ammunition = 0;
  // The tank is drained again so that there is something to supply; a full tank would prove
  // nothing about the empty truck.
  Party(needy)->fuel = 20;
  RunSupplyPass();
  EXPECT_EQ(+Party(needy)->fuel, 20) << "an empty truck supplies nothing";
}

TEST_F(Supply, MoveFuel) {
  struct Case {
    int weapon, hexes, use;
  } cases[] = {
      {kOwFighter, 1, 5},  // an aircraft that burns fuel when idle pays at least half its speed
      {kOwFighter, 7, 7},
      {kOwTransportPlane, 1, 1},  // an aircraft without that flag pays the hexes
      {kOwTank, 0, 0},
      {kOwTank, 3, 3},
  };
  // For an aircraft that burns idle fuel the cost is the larger of the hexes and its minimum,
  // which is 5 for this fighter.
  for (const Case& c : cases) EXPECT_EQ(CalcMoveFuelUse(Weapon(c.weapon), c.hexes), c.use) << c.weapon;
  // Without a weapon record there is no flag or speed to read, so the hexes are the cost.
  EXPECT_EQ(CalcMoveFuelUse(nullptr, 4), 4);
}

TEST_F(Supply, IdleAircraftBurnFuelAtTheEndOfTheActionPhase) {
  GetGameHeader()->phase = kPhaseAction;
  MakeSite(0, kSiteAirBase, 1, 10, 10);
  int idle = PlaceParty(1, 0, kOwFighter, 20, 20, 50);
  int acted = PlaceParty(1, 1, kOwFighter, 21, 20, 50);
  // The acted flag spares the aircraft for one phase only, because the same call clears it.
  Party(acted)->flags |= kPartyActed;
  // Fuel of 3 is less than the 5 a fighter burns, so this one and the one aboard the carrier would
  // crash if they were not exempt.
  int stowed = PlaceParty(1, 2, kOwFighter, 10, 10, 3);
  Stow(stowed, 0);
  int carrier = PlaceParty(1, 3, kRwCarrier, 30, 30);
  int aboard = PlaceParty(1, 4, kOwFighter, 31, 30, 3);
  PutAboard(aboard, carrier);
  // This plane does not burn fuel when idle, so it keeps its 50 without having acted.
  int plain = PlaceParty(1, 5, kOwTransportPlane, 22, 20, 50);
  int enemy = PlaceParty(2, 0, kOwFighter, 40, 40, 50);
  ConsumeIdleAircraftFuel();
  EXPECT_EQ(+Party(idle)->fuel, 45);
  EXPECT_EQ(+Party(acted)->fuel, 50);
  EXPECT_FALSE(Party(acted)->flags & kPartyActed) << "the acted flags are cleared";
  EXPECT_EQ(+Party(stowed)->fuel, 3);
  EXPECT_EQ(+Party(aboard)->fuel, 3);
  EXPECT_EQ(+Party(plain)->fuel, 50);
  EXPECT_EQ(+Party(enemy)->fuel, 50);
  EXPECT_TRUE(Notices().empty());
  EXPECT_RULE_INVARIANTS();
}

TEST_F(Supply, AnAircraftThatRunsDryCrashesAndTakesItsCargo) {
  // The plane burns no idle fuel without this flag. With it, the 4 units of fuel do not last the
  // phase.
  GetWeaponTable()[kOwTransportPlane].supplyFlags = kSupplyIdleFuel;
  int plane = PlaceParty(1, 0, kOwTransportPlane, 20, 20, 4);
  int cargo = PlaceParty(1, 1, kOwTank, 21, 20);
  PutAboard(cargo, plane);
  EXPECT_RULE_INVARIANTS();
  ConsumeIdleAircraftFuel();
  EXPECT_EQ(+Party(plane)->weapon, kNoIndex);
  EXPECT_EQ(+Party(cargo)->weapon, kNoIndex);
  EXPECT_EQ(+GetHexCell(20, 20)->party, kNoIndex);
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0], "fall 0 1");
  // The loss count includes the cargo, although only one notice is shown for the crash.
  EXPECT_EQ(+GetCurrentTurnStats(1)->partiesLost, 2) << "the plane and its cargo";
  EXPECT_EQ(+GetCurrentTurnStats(1)->strengthLost, 10);
  EXPECT_RULE_INVARIANTS();
}

TEST_F(Supply, TheCrashRule) {
  int computer = PlaceParty(2, 0, kOwFighter, 30, 30, 0);
  EXPECT_EQ(CrashPartyOutOfFuel(computer), 1);
  EXPECT_TRUE(Notices().empty()) << "no notice for a computer nation";
  // The call empties the tank's fuel from 2 to 0 even though it returns 0: the result tells
  // whether the party crashed, not whether its fuel changed.
  int tank = PlaceParty(1, 0, kOwTank, 10, 10, 2);
  EXPECT_EQ(CrashPartyOutOfFuel(tank), 0);
  EXPECT_EQ(+Party(tank)->fuel, 0);
  EXPECT_EQ(+Party(tank)->weapon, kOwTank) << "a ground unit stays";
  MakeSite(0, kSiteAirBase, 1, 12, 12);
  int stowed = PlaceParty(1, 1, kOwFighter, 12, 12, 2);
  Stow(stowed, 0);
  EXPECT_EQ(CrashPartyOutOfFuel(stowed), 0);
  EXPECT_EQ(CrashPartyOutOfFuel(kNoIndex), 0);
  // No party was placed in slot 159, so an empty slot is refused just as kNoIndex is.
  EXPECT_EQ(CrashPartyOutOfFuel(159), 0);
}

}  // namespace

namespace {

// These tests set the header's phase before each step, so the fixture adds nothing to the rules
// world.
class DriverPhases : public RulesWorld {};

TEST_F(DriverPhases, TheDriverRunsIncomeSupplyAndReplenishmentInTheirPhases) {
  MakeSite(0, kSiteCapital, 1, 10, 10);
  GetNation(1)->funds = 1000;
  int tank = PlaceParty(1, 0, kOwTank, 20, 20);
  Party(tank)->morale = 0;
  int plane = PlaceParty(1, 1, kRwRepairable, 10, 10);
  Party(plane)->strength = 8;
  Stow(plane, 0);
  // The turn decides which statistics row receives the income, and the test reads the row of turn
  // 2.
  GetGameHeader()->turn = 2;
  // The phase is both in the header and in the argument, so the two are made to agree before each
  // call.
  GetGameHeader()->phase = kPhaseTurnStart;
  EXPECT_EQ(RunPhase(kPhaseTurnStart), 1);
  // The one capital pays 500, which takes the funds from 1000 to 1500.
  EXPECT_EQ(+GetNation(1)->funds, 1500);
  EXPECT_EQ(+GetTurnStatsRow(1, 2)->income, 500);
  GetGameHeader()->phase = kPhaseSupply;
  EXPECT_EQ(RunPhase(kPhaseSupply), 1);
  EXPECT_EQ(+Party(tank)->morale, 8);
  GetGameHeader()->phase = kPhaseReplenish;
  EXPECT_EQ(RunPhase(kPhaseReplenish), 1);  // the headless dialog confirms itself
  EXPECT_EQ(+Party(plane)->strength, 10);
  // Two missing points of strength at 300 each cost 600, which leaves 900.
  EXPECT_EQ(+GetNation(1)->funds, 1500 - 2 * 300);
  EXPECT_RULE_INVARIANTS();
}

}  // namespace
