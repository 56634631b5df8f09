// think_commands_test.cpp -- the behaviours of the command letters and their shared scoring:
// the best cell and its coin flips, clamped target scores, attacking from a neighbour, firing,
// occupying, supplying, repairing, boarding and the transports' landings.
#include <gtest/gtest.h>

#include <vector>

#include "game/combat_values.h"
#include "game/game_random.h"
#include "game/battle.h"
#include "game/game_tables.h"
#include "game/hex_geometry.h"
#include "game/move_range.h"
#include "game/unit_orders.h"
#include "support/seeded_random.h"
#include "tests/core/invariants.h"
#include "tests/core/think_fixture.h"
#include "think/think_commands.h"
#include "think/think_program.h"

namespace {

using ThinkCommands = ThinkWorld;

// Counts the draws made while CountDraw is installed as the recorder. The count carries over
// between uses, so it is set to 0 before recording.
int g_draws = 0;
void CountDraw(int, int) { ++g_draws; }

// The work grid is stored row by row: (3, 1) is index 1 * kMapSize + 3. State and value are cut to
// a byte, so a value above 255 would wrap.
void SetCell(int x, int y, int state, int value) {
  WorkCell* cell = GetWorkGrid() + y * kMapSize + x;
  cell->state = (u8)state;
  cell->value = (u8)value;
}

TEST_F(ThinkCommands, TheBestCellTakesTheHighestValueAndFlipsACoinOnTies) {
  BuildContext();
  ResetWorkGrid(GetWorkGrid());
  int x = -1, y = -1;
  EXPECT_EQ(FindBestCell(kWorkReachable, 1, &x, &y), 0) << "value 0 is never a candidate";
  SetCell(1, 1, kWorkReachable, 5);
  SetCell(3, 1, kWorkReachable, 5);
  SetCell(2, 2, kWorkReachable, 7);
  SetCell(4, 4, kWorkZoneOrBorder, 9);  // another state
  g_draws = 0;
  SetRandomDrawRecorder(CountDraw);
  // Row by row, the scan meets 5 at (1, 1), an equal 5 at (3, 1), which costs a draw, and then 7
  // at (2, 2), which wins outright. The 9 at (4, 4) is in another state and does not compete.
  ASSERT_EQ(FindBestCell(kWorkReachable, 1, &x, &y), 1);
  SetRandomDrawRecorder(nullptr);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(g_draws, 1) << "one coin flip for the one tie met on the way";
  ASSERT_EQ(FindBestCell(kWorkReachable, 0, &x, &y), 1);
  // Both cells holding 5 lie in row 1, so y is certain while x depends on the coin. The cells at
  // value 0 are no candidates here either, or one of them would be the minimum.
  EXPECT_EQ(y, 1) << "minimising: a 5";
  // A later equal cell replaces an earlier one with even odds.
  SetCell(2, 2, kWorkReachable, 0);
  int later = 0;
  // With (2, 2) back at 0, each seed decides between (1, 1) and (3, 1). An even coin gives about
  // 200 wins in 400 with a standard deviation of 10, so the bounds lie six deviations away. Fixed
  // seeds make the count the same on each run.
  for (u32 seed = 1; seed <= 400; ++seed) {
    SetLocalRandomSeed(seed);
    FindBestCell(kWorkReachable, 1, &x, &y);
    later += x == 3;
  }
  EXPECT_GT(later, 140);
  EXPECT_LT(later, 260);
}

TEST_F(ThinkCommands, ExpectedHitsAboveTwoFiftyFiveStayTheBestScore) {
  // The attacker's huge attack hits target A for far more than 255 and target B for a little
  // under 255: A must rank first, not wrap to a small byte.
  WeaponRecord* strong = Weapon(kOwTank);
  for (WeaponArm& arm : strong->arms) arm.attack = 255;
  WeaponRecord* weak = Weapon(kRwMergeable);
  int attacker = PlaceParty(1, 0, kOwTank, 5, 10);
  int a = PlaceParty(2, 0, kRwMergeable, 9, 8);
  int b = PlaceParty(2, 1, kTwGun, 9, 12);
  // Weapon records are shared by the parties that carry them, so these changes also reach the
  // parties already placed. Defence 0 against 4 is what sets the two scores apart.
  for (WeaponArm& arm : weak->arms) arm.defence = 0;
  for (WeaponArm& arm : Weapon(kTwGun)->arms) arm.defence = 4;
  EngagementResult ra, rd;
  ASSERT_EQ(CalcBattleValuesWithFlags(1, 1, 0, attacker, a, &ra, &rd, 0), 1);
  int hitsA = ra.expectedHits;
  ASSERT_EQ(CalcBattleValuesWithFlags(1, 1, 0, attacker, b, &ra, &rd, 0), 1);
  int hitsB = ra.expectedHits;
  // These asserts prove that the set-up produces the overflow case before the command is judged on
  // it. For example, 300 cut to a byte is 44 and would lose to a B of 200, while 300 clamped to
  // 255 still wins.
  ASSERT_GT(hitsA, 255);
  ASSERT_LT(hitsA & 0xFF, hitsB) << "a wrapped byte would rank A below B";
  ASSERT_LE(hitsB, 255);
  BuildContext();
  RunCommand('F', attacker, 1, 1);
  ASSERT_EQ(Orders().size(), 1u);
  EXPECT_EQ(Orders()[0].type, kModeBattle);
  EXPECT_EQ(Orders()[0].targetX, 9);
  EXPECT_EQ(Orders()[0].targetY, 8) << "target A";
}

TEST_F(ThinkCommands, AnAttackerStrikesFromTheFirstReachableNeighbourInOrderB) {
  // Order B around (10, 10): SW (9, 11), W (9, 10), NW (9, 9), NE (10, 9), E (11, 10), SE (10, 11).
  const struct {
    const char* name;
    // `orders` is the number of orders expected; at 0 the fromX and fromY columns are not looked
    // at.
    int x, y, orders, fromX, fromY;
  } cases[] = {
      {"from the west: moves to the free SW neighbour", 8, 10, 1, 9, 11},
      {"standing SW: its own hex comes first, no attack", 9, 11, 0, 0, 0},
  };
  for (const auto& c : cases) {
    int attacker = PlaceParty(1, 0, kOwTank, c.x, c.y);
    int target = PlaceParty(2, 0, kOwTank, 10, 10);
    Orders().clear();
    BuildContext();
    RunCommand('F', attacker, 0, 1);
    ASSERT_EQ((int)Orders().size(), c.orders) << c.name;
    if (c.orders) {
      EXPECT_EQ(Orders()[0].destX, c.fromX) << c.name;
      EXPECT_EQ(Orders()[0].destY, c.fromY) << c.name;
      EXPECT_EQ(GetBattleRecord()->defender, target) << c.name;
    }
    EXPECT_RULE_INVARIANTS();
    // The framework sets the world up once per test, not once per case, so the loop renews it by
    // hand. The last SetUp leaves a world for the framework's own TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(ThinkCommands, ACommandForAnotherCategoryPassesThePartyOver) {
  int infantry = PlaceParty(1, 0, kOwInfantry, 5, 5);
  int tank = PlaceParty(1, 1, kOwTank, 8, 8);
  // A nearby enemy and an enemy capital give the commands something to act on, so that no orders
  // means the party was passed over and not that there was no target.
  PlaceParty(2, 0, kOwTank, 7, 5);
  SetCapital(2, 30, 30, 0);
  BuildContext();
  for (char letter : {'F', 'G', 'E', 'H', 'B', 'N', 'O', 'K', 'L', 'D'}) RunCommand(letter, infantry, 0, 1, 1);
  for (char letter : {'A', 'M', 'S', 'Q', 'E', 'W', 'X', 'V'}) RunCommand(letter, tank, 1, 1, 1);
  for (char letter : {'J', 'P', 'T', 'U', 'Y', 'Z'}) RunCommand(letter, tank, 1, 1, 1);
  EXPECT_TRUE(Orders().empty());
  // A party passed over must stay unacted, or the later commands of a program would leave it
  // alone.
  EXPECT_FALSE(Party(infantry)->flags & kPartyActed);
  RunCommand('Q', infantry);
  EXPECT_EQ(Orders().size(), 1u) << "the infantry is still there for its own command";
}

TEST_F(ThinkCommands, AGunFiresOnlyWithinItsRangeAndNeverIndirectAtOne) {
  int gun = PlaceParty(1, 0, kTwGun, 5, 5);
  int near = PlaceParty(2, 0, kOwTank, 6, 5);
  BuildContext();
  RunCommand('E', gun, 0, 1);
  EXPECT_TRUE(Orders().empty()) << "indirect fire never at distance 1";
  // This tank is 3 hexes from the gun and joins after BuildContext, which is not run again. The
  // near tank stays in place, so the defender check also shows that E skips it.
  int far = PlaceParty(2, 1, kOwTank, 8, 5);
  RunCommand('E', gun, 0, 1);
  ASSERT_EQ(Orders().size(), 1u);
  EXPECT_EQ(Orders()[0].hasDestination, 0) << "fires from where it stands";
  EXPECT_EQ(GetBattleRecord()->defender, far);
  (void)near;
}

TEST_F(ThinkCommands, InfantryOccupiesTheNearestSiteAndAimsAnewBeforeACapital) {
  SetCapital(1, 2, 2, 0);
  SetCapital(2, 9, 5, 1);  // the enemy capital, 3 hexes away
  MakeSite(2, kSiteCity, kNeutralOwner, 20, 20);
  int infantry = PlaceParty(1, 0, kOwInfantry, 6, 5);
  BuildContext();
  // Cleared after BuildContext, so the 2 expected below can only have been set by the command
  // itself.
  GetThinkContext()->targetNation = 0;
  RunCommand('A', infantry);
  EXPECT_EQ(GetThinkContext()->targetNation, 2) << "chosen again before taking a capital";
  ASSERT_EQ(Orders().size(), 1u);
  EXPECT_EQ(Orders()[0].type, kModeTransform);
  EXPECT_EQ(Party(infantry)->weapon, kOwOccupier);
  // Site 1 is the enemy capital; the neutral city went into slot 2.
  EXPECT_EQ(GetSite(1)->owner, 1) << "taken";
  EXPECT_RULE_INVARIANTS();
  // The occupier takes its plain form back in place.
  Party(infantry)->flags &= ~kPartyActed;
  // S runs with the acted flag cleared, as it would be in a later turn. It must undo both parts of
  // the change: the weapon and the transformed flag.
  RunCommand('S', infantry);
  EXPECT_EQ(Party(infantry)->weapon, kOwInfantry);
  EXPECT_FALSE(Party(infantry)->flags & kPartyTransformed);
}

TEST_F(ThinkCommands, InfantryMakesForASiteFartherAway) {
  MakeSite(0, kSiteCity, kNeutralOwner, 20, 5);
  int infantry = PlaceParty(1, 0, kOwInfantry, 5, 5);
  BuildContext();
  RunCommand('A', infantry);
  EXPECT_TRUE(Orders().empty()) << "beyond its reach";
  RunCommand('M', infantry, 5);
  ASSERT_EQ(Orders().size(), 1u);
  EXPECT_EQ(Orders()[0].type, kModeMove);
  // The city lies in the same row, so the whole move shows in x: from 5, as many hexes as the
  // infantry's speed.
  EXPECT_EQ(Party(infantry)->x, 5 + Weapon(kOwInfantry)->speed) << "as far towards it as it goes";
}

TEST_F(ThinkCommands, AnAircraftShortOfFuelMakesForABaseOrACarrier) {
  MakeSite(0, kSiteAirBase, 1, 12, 5);
  int fighter = PlaceParty(1, 0, kOwFighter, 5, 5, 8);  // fuel 8 of 100
  BuildContext();
  // Fuel 8 is below the 30 given here. The base is 7 hexes away, so the fighter can just get
  // there.
  RunCommand('C', fighter, 30, 2);
  ASSERT_EQ(Orders().size(), 1u);
  EXPECT_EQ(Orders()[0].type, kModeStow);
  EXPECT_TRUE(Party(fighter)->flags & kPartyStored);
  EXPECT_EQ(GetSite(0)->stored[0], fighter);
  // At sea the nearest own carrier with room takes it aboard.
  for (int y = 0; y < kMapSize; ++y)
    for (int x = 25; x < kMapSize; ++x) GetHexCell(x, y)->terrain = kTerrainSea;
  int carrier = PlaceParty(1, 1, kRwCarrier, 28, 20);
  int other = PlaceParty(1, 2, kOwFighter, 33, 20, 9);
  // The carrier is 5 hexes away and the air base more than 20, so fuel 9 is enough only for the
  // carrier.
  RunCommand('C', other, 30, 2);
  ASSERT_EQ(Orders().size(), 2u);
  EXPECT_EQ(Orders()[1].type, kModeLoad);
  EXPECT_EQ(Party(other)->carrier, carrier);
  EXPECT_RULE_INVARIANTS();
  // A full tank needs nothing.
  int full = PlaceParty(1, 3, kOwFighter, 5, 9, 100);
  RunCommand('C', full, 30, 2);
  // Still the two earlier orders: fuel 100 is above the limit, so C leaves this fighter alone.
  EXPECT_EQ(Orders().size(), 2u);
}

TEST_F(ThinkCommands, AWeakenedPartyGoesToAnOwnReplenishingSite) {
  MakeSite(0, kSiteArmyBase, 1, 9, 5);
  MakeSite(1, kSiteArmyBase, 2, 7, 5);  // nearer, but the enemy's
  Weapon(kOwTank)->supplyFlags |= 0x02;
  int tank = PlaceParty(1, 0, kOwTank, 5, 5);
  Party(tank)->strength = 3;
  BuildContext();
  RunCommand('V', tank, 2, 2);
  EXPECT_TRUE(Orders().empty()) << "strength 3 is above 2";
  // With the limit raised to 4, the same tank qualifies. It takes the own base 4 hexes away over
  // the enemy's at 2, so ownership outweighs distance.
  RunCommand('V', tank, 4, 2);
  ASSERT_EQ(Orders().size(), 1u);
  EXPECT_TRUE(Party(tank)->flags & kPartyStoredReplenishing) << "stowed in the replenishing base";
  EXPECT_EQ(GetSite(0)->stored[0], tank);
}

TEST_F(ThinkCommands, ASupplyVehicleStandsWhereMostOwnPartiesAre) {
  // A high speed brings the pair of tanks within reach, so the choice of hex rests on the number
  // of neighbours and not on how far the truck can go.
  Weapon(kRwSupplyTruck)->speed = 20;
  int truck = PlaceParty(1, 0, kRwSupplyTruck, 5, 5);
  PlaceParty(1, 1, kOwTank, 9, 8);
  PlaceParty(1, 2, kOwTank, 10, 8);
  PlaceParty(1, 3, kOwTank, 2, 5);
  BuildContext();
  RunCommand('D', truck, 0, 12);
  ASSERT_EQ(Orders().size(), 1u);
  int x = Party(truck)->x, y = Party(truck)->y, around = 0;
  // Counts the own tanks exactly one hex away, leaving out the truck in slot 0. A hex beside the
  // lone tank at (2, 5) would score 1; only one touching both tanks of the pair scores 2.
  for (int p = 1; p <= 3; ++p) around += GetHexDistance(x, y, Party(p)->x, Party(p)->y) == 1;
  EXPECT_EQ(around, 2) << "next to both tanks at (9, 8) and (10, 8)";
}

TEST_F(ThinkCommands, APartyBoardsATransportPlaneStoredInAnOwnAirBase) {
  MakeSite(0, kSiteAirBase, 1, 9, 5);
  int plane = PlaceParty(1, 0, kOwTransportPlane, 9, 5);
  Stow(plane, 0);
  int tank = PlaceParty(1, 1, kOwTank, 5, 5);
  BuildContext();
  // The plane is stowed and does not stand on the map, so the command has to find it through the
  // air base, 4 hexes from the tank.
  RunCommand('I', tank);
  ASSERT_EQ(Orders().size(), 1u);
  EXPECT_EQ(Orders()[0].loadCarrier, plane);
  EXPECT_TRUE(Party(tank)->flags & kPartyAboard);
  EXPECT_RULE_INVARIANTS();
  // Aboard a stored transport plane on its air base, the tank may act again; at sea not.
  EXPECT_EQ(CanActFromCarrier(Party(tank)), 1);
}

// A world cut in two by a sea that runs through all rows, with one column of shallows on each
// coast. The tests start a ship in the middle and watch which coast it makes for.
class ThinkTransports : public ThinkWorld {
 protected:
  // Land x < 15 (own capital at (5, 10)), shallows at x 15 and 34, sea between, land x > 34
  // (the target capital at (45, 10)).
  void SetUp() override {
    ThinkWorld::SetUp();
    for (int y = 0; y < kMapSize; ++y)
      for (int x = 15; x <= 34; ++x) GetHexCell(x, y)->terrain = x == 15 || x == 34 ? kTerrainShallows : kTerrainSea;
    SetCapital(1, 5, 10, 0);
    SetCapital(2, 45, 10, 1);
    WeaponRecord* ship = Weapon(kOwLandingShip);
    // From x 25, where the tests place the ship, the far shallows are 9 hexes away and the near
    // ones 10, so speed 12 reaches either in one move.
    ship->speed = 12;
    // The ability opens columns 15 and 34 to the ship, the hexes on which its cargo may act.
    ship->abilityFlags |= kAbilityShallows;
    ship->boardFlags = 0;
    Weapon(kOwTank)->abilityFlags |= kAbilityShallows;
  }
};

TEST_F(ThinkTransports, ALoadedLandingShipLandsNearestTheTargetAndTheCargoGoesAshore) {
  int ship = PlaceParty(1, 0, kOwLandingShip, 25, 10, 100);
  int tank = PlaceParty(1, 1, kOwTank, 25, 10);
  // Both parties were placed on (25, 10), but a cell names a single party. The ship is written
  // back as the one on the map, and the tank then goes aboard.
  GetHexCell(25, 10)->party = (u8)ship;
  PutAboard(tank, ship);
  BuildContext();
  EXPECT_EQ(CanActFromCarrier(Party(tank)), 0) << "a landing ship at sea";
  RunCommand('K', ship);
  EXPECT_TRUE(Orders().empty()) << "K is for empty transports";
  RunCommand('L', ship);
  ASSERT_EQ(Orders().size(), 1u);
  EXPECT_EQ(Orders()[0].type, kModeStow);
  EXPECT_EQ(Party(ship)->x, 34);
  // The hexes of column 34 in rows 9, 10 and 11 are all 11 from (45, 10), because odd rows sit
  // half a hex farther east. The distance is checked instead of y, as any of them is a right
  // answer.
  EXPECT_EQ(GetHexDistance(34, Party(ship)->y, 45, 10), 11) << "the shallows nearest the target capital";
  EXPECT_EQ(Party(tank)->x, 34) << "the cargo moved with it";
  EXPECT_EQ(CanActFromCarrier(Party(tank)), 1) << "a landing ship on shallows";
  // The tank gets its own order: R advances it straight from the ship, and that one move must also
  // clear its aboard flag and the ship's cargo count.
  RunCommand('R', tank);
  ASSERT_EQ(Orders().size(), 2u);
  EXPECT_GT(Party(tank)->x, 34) << "ashore";
  EXPECT_FALSE(Party(tank)->flags & kPartyAboard);
  EXPECT_EQ(Party(ship)->cargoCount, 0);
  EXPECT_RULE_INVARIANTS();
}

TEST_F(ThinkTransports, AnEmptyTransportGoesBackNearTheOwnCapital) {
  int ship = PlaceParty(1, 0, kOwLandingShip, 25, 10, 100);
  BuildContext();
  RunCommand('L', ship);
  EXPECT_TRUE(Orders().empty()) << "L is for loaded transports";
  RunCommand('K', ship);
  ASSERT_EQ(Orders().size(), 1u);
  EXPECT_EQ(Party(ship)->x, 15);
  // Here the row is certain: (15, 10) is 10 hexes from the capital at (5, 10), while (15, 9) and
  // (15, 11) are 11.
  EXPECT_EQ(Party(ship)->y, 10);
}

TEST_F(ThinkCommands, NoCapitalToAdvanceOnOrdersNothing) {
  GetNation(2)->capital = kNoPosition;
  int tank = PlaceParty(1, 0, kOwTank, 5, 5);
  PlaceParty(2, 0, kOwTank, 40, 40);
  BuildContext();
  // 255 marks the missing target. Both commands below must notice it, or they would head for a hex
  // that is not on the map.
  EXPECT_EQ(GetThinkContext()->targetX, 255);
  RunCommand('R', tank);
  RunCommand('N', tank);
  EXPECT_TRUE(Orders().empty());
}

TEST_F(ThinkCommands, AttackersDefendTheirCapitalUnderNearThreat) {
  SetCapital(1, 10, 10);
  SetCapital(2, 40, 40);
  int tank = PlaceParty(1, 0, kOwTank, 20, 10);
  PlaceParty(2, 0, kOwTank, 10, 16);  // 6 hexes from the capital
  BuildContext();
  ASSERT_EQ(GetThinkContext()->nearThreat, 1);
  RunCommand('N', tank);
  ASSERT_EQ(Orders().size(), 1u);
  // Home is west at x 10 and the target capital east at x 40, so the direction of the change in x
  // tells the two behaviours apart.
  EXPECT_LT(Party(tank)->x, 20) << "back towards the capital, not towards (40, 40)";
}

TEST_F(ThinkCommands, ActingFromACarrier) {
  for (int x = 20; x < kMapSize; ++x) GetHexCell(x, 30)->terrain = kTerrainSea;
  GetHexCell(21, 30)->terrain = kTerrainShallows;
  MakeSite(0, kSiteAirBase, 1, 5, 5);
  MakeSite(1, kSiteNavalBase, 1, 5, 9);
  const struct {
    const char* name;
    // stowSite is the site the carrier is stowed in, or -1 when it stays on the map.
    int carrierWeapon, x, y, stowSite, canAct;
  } cases[] = {
      {"carrier at sea", kRwCarrier, 30, 30, -1, 1},
      {"landing ship at sea", kOwLandingShip, 30, 30, -1, 0},
      {"landing ship on shallows", kOwLandingShip, 21, 30, -1, 1},
      {"transport ship at sea", kTwTransportShip, 30, 30, -1, 0},
      {"transport ship in port", kTwTransportShip, 5, 9, 1, 1},
      {"transport plane in its air base", kOwTransportPlane, 5, 5, 0, 1},
      {"transport plane in the air", kOwTransportPlane, 12, 12, -1, 0},
  };
  for (const auto& c : cases) {
    int carrier = PlaceParty(1, 0, c.carrierWeapon, c.x, c.y);
    if (c.stowSite >= 0) Stow(carrier, c.stowSite);
    int rider = PlaceParty(1, 1, kOwTank, 1, 1);
    // The rider is asked first while on the ground, so a later 0 comes from being aboard this
    // carrier.
    EXPECT_EQ(CanActFromCarrier(Party(rider)), 1) << "not aboard";
    PutAboard(rider, carrier);
    EXPECT_EQ(CanActFromCarrier(Party(rider)), c.canAct) << c.name;
    TearDown();
    SetUp();
    // The new world has lost the terrain and the sites laid before the loop, so they are laid
    // again for the next case.
    for (int x = 20; x < kMapSize; ++x) GetHexCell(x, 30)->terrain = kTerrainSea;
    GetHexCell(21, 30)->terrain = kTerrainShallows;
    MakeSite(0, kSiteAirBase, 1, 5, 5);
    MakeSite(1, kSiteNavalBase, 1, 5, 9);
  }
}

TEST_F(ThinkCommands, ClearPartyCellsAndRatings) {
  int own = PlaceParty(1, 0, kOwTank, 5, 5);
  PlaceParty(2, 0, kOwTank, 6, 5);
  int stowed = PlaceParty(1, 1, kOwTank, 7, 5);
  MakeSite(0, kSiteArmyBase, 1, 7, 5);
  Stow(stowed, 0);
  // The site's cell still names the stowed party (as it does while an order takes it out):
  // only its stowed flag keeps it off the map for the search.
  GetHexCell(7, 5)->party = (u8)stowed;
  BuildContext();
  // Every cell starts as reachable, so a cell found out of range below was changed by
  // ClearPartyCells.
  for (int i = 0; i < kHexCount; ++i) GetWorkGrid()[i].state = kWorkReachable;
  ClearPartyCells(1);
  EXPECT_EQ(GetWorkGrid()[5 * kMapSize + 5].state, kWorkOutOfRange) << "own party";
  EXPECT_EQ(GetWorkGrid()[5 * kMapSize + 6].state, kWorkReachable) << "enemy kept with alliesOnly";
  EXPECT_EQ(GetWorkGrid()[5 * kMapSize + 7].state, kWorkReachable) << "a stowed party is not on the map";
  // Called on the grid as the first call left it; with 0 the enemy's cell is taken out as well.
  ClearPartyCells(0);
  EXPECT_EQ(GetWorkGrid()[5 * kMapSize + 6].state, kWorkOutOfRange);
  EXPECT_EQ(RateByDistance(5, 5, 5, 5), 126);
  // The rating drops by one per hex. These corners are 71 apart and rate 55, still above 0, the
  // value FindBestCell never picks.
  EXPECT_EQ(RateByDistance(0, 0, 47, 47), 126 - GetHexDistance(0, 0, 47, 47));
  EXPECT_EQ(RateByDistance(255, 255, 5, 5), 0);
  EXPECT_EQ(GetMoveReach(Party(own), Weapon(kOwTank)), 6) << "speed below fuel";
  Party(own)->fuel = 2;
  EXPECT_EQ(GetMoveReach(Party(own), Weapon(kOwTank)), 2);
  // The reach is the smaller of speed and fuel, but negative fuel must give 0 and not a negative
  // reach.
  Party(own)->fuel = -3;
  EXPECT_EQ(GetMoveReach(Party(own), Weapon(kOwTank)), 0);
}

}  // namespace
