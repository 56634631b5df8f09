// think_approach_test.cpp -- what the commands the think programs lean on for defence and
// approach order on a small fixture: N and O bring attackers and guns home when an enemy stands
// near the own capital and send them towards the target capital otherwise; G and X (attackers,
// ground and air) and H and W (fire support, ground and air) close in on a target that lies
// beyond this turn's strike, only as far as their reach factor looks and only at their least
// strength.
#include <gtest/gtest.h>

#include <vector>

#include "game/game_tables.h"
#include "game/hex_geometry.h"
#include "game/unit_orders.h"
#include "tests/core/invariants.h"
#include "tests/core/think_fixture.h"
#include "think/think_commands.h"
#include "think/think_program.h"

namespace {

enum { kTwAirGun = 13 };  // air fire support: the fighter as a bomber (category 3)

class ThinkApproach : public ThinkWorld {
 protected:
  void SetUp() override {
    ThinkWorld::SetUp();
    WeaponRecord* bomber = Weapon(kTwAirGun);
    *bomber = *Weapon(kOwFighter);
    bomber->thinkType = kThinkSupportAir;
  }
};

int Distance(int party, int x, int y) { return GetHexDistance(GetParty(party)->x, GetParty(party)->y, x, y); }

TEST_F(ThinkApproach, DefendCommandsComeHomeUnderNearThreatAndAdvanceOtherwise) {
  const struct {
    const char* name;
    char letter;
    int weapon;
    int threat;  // 1: an enemy 6 hexes from the own capital; 0: the nearest enemy 20 away
    int orders;  // 0: the command passes the party over
    int home;    // 1: the party ends nearer the own capital, 0: nearer the target capital
  } cases[] = {
      {"N, tank, threatened: comes home", 'N', kOwTank, 1, 1, 1},
      {"N, tank, no threat: advances", 'N', kOwTank, 0, 1, 0},
      {"O, gun, threatened: comes home", 'O', kTwGun, 1, 1, 1},
      {"O, gun, no threat: advances", 'O', kTwGun, 0, 1, 0},
      {"N passes a gun over", 'N', kTwGun, 1, 0, 0},
      {"O passes a tank over", 'O', kOwTank, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SetCapital(1, 10, 10);
    SetCapital(2, 40, 40);
    int party = PlaceParty(1, 0, c.weapon, 20, 20);
    PlaceParty(2, 0, kOwTank, c.threat ? 10 : 30, c.threat ? 16 : 30);
    BuildContext();
    ASSERT_EQ(GetThinkContext()->nearThreat, c.threat) << c.name;
    int homeBefore = Distance(party, 10, 10), targetBefore = Distance(party, 40, 40);
    RunCommand(c.letter, party);
    ASSERT_EQ((int)Orders().size(), c.orders) << c.name;
    if (c.orders && c.home) {
      EXPECT_LT(Distance(party, 10, 10), homeBefore) << c.name;
      EXPECT_GT(Distance(party, 40, 40), targetBefore) << c.name;
    } else if (c.orders) {
      EXPECT_LT(Distance(party, 40, 40), targetBefore) << c.name;
    } else {
      EXPECT_EQ(Distance(party, 10, 10), homeBefore) << c.name;
      EXPECT_FALSE(Party(party)->flags & kPartyActed) << c.name;
    }
    EXPECT_RULE_INVARIANTS();
    TearDown();
    SetUp();
  }
}

TEST_F(ThinkApproach, ADefenderComesAsCloseToItsCapitalAsItCan) {
  // The capital hex is free and within the tank's reach: the tank stands on it.
  SetCapital(1, 10, 10, 0);
  SetCapital(2, 40, 40);
  int tank = PlaceParty(1, 0, kOwTank, 12, 10);
  PlaceParty(2, 0, kOwTank, 10, 17);
  BuildContext();
  RunCommand('N', tank);
  ASSERT_EQ(Orders().size(), 1u);
  EXPECT_EQ(Distance(tank, 10, 10), 0);
  EXPECT_RULE_INVARIANTS();
}

ThinkCommand Command(char letter) { return ThinkCommand{(u8)letter, 1, {0, 0, 0}, 0}; }

// The neighbours of (x, y) in order A, off-map ones left out.
std::vector<HexInfo> Around(int x, int y) {
  HexInfo around[6];
  GetHexNeighbours(x, y, around);
  std::vector<HexInfo> on;
  for (const HexInfo& h : around)
    if (IsOnMap(h.x, h.y)) on.push_back(h);
  return on;
}

TEST_F(ThinkApproach, ADefenderOnItsCapitalHoldsItThroughTheWholeProgram) {
  // An enemy tank 4 hexes from the capital, within a move of it. The program is N, O and then
  // R, which advances whatever has not acted: a defender that N or O left unacted would walk
  // off towards the target capital.
  const struct {
    const char* name;
    int weapon;
    int stowed;  // 1: stowed in the capital instead of standing on its hex
  } cases[] = {
      {"a tank under N", kOwTank, 0},
      {"a gun under O", kTwGun, 0},
      {"a tank stowed in the capital comes out onto its hex", kOwTank, 1},
  };
  for (const auto& c : cases) {
    SetProgram(2, {Command('N'), Command('O'), Command('R')});
    SetCapital(1, 10, 10, 0);
    SetCapital(2, 40, 40);
    int party = PlaceParty(1, 0, c.weapon, 10, 10);
    if (c.stowed) Stow(party, 0);
    PlaceParty(2, 0, kOwTank, 10, 14);
    BuildContext();
    ASSERT_EQ(GetThinkContext()->nearThreat, 1) << c.name;
    EXPECT_GT(RunProgramToEnd(), 0) << c.name;
    // R found it acted and gave it no order (the end of the phase has cleared the flag since).
    ASSERT_EQ(Orders().size(), 2u) << c.name << ": the order in place and the end order";
    EXPECT_EQ(Orders()[0].type, kModeMove) << c.name;
    EXPECT_EQ(Orders()[0].destX, 10) << c.name;
    EXPECT_EQ(Orders()[0].destY, 10) << c.name;
    EXPECT_EQ(Distance(party, 10, 10), 0) << c.name;
    EXPECT_EQ(GetHexCell(10, 10)->party, party) << c.name << ": it stands on the capital hex";
    EXPECT_FALSE(Party(party)->flags & kPartyStored) << c.name;
    EXPECT_EQ(GetGameHeader()->phase, kPhaseProduction) << c.name;
    EXPECT_RULE_INVARIANTS();
    TearDown();
    SetUp();
  }
}

TEST_F(ThinkApproach, ACapitalHexLeftEmptyBesideAnEnemyIsRefilled) {
  // The enemy stands next to the capital, so the capital hex lies in its zone of control: a
  // party may enter it but not pass it. A defender that can reach it steps onto it; one whose
  // way is longer than its reach comes as near as it can.
  const struct {
    const char* name;
    char letter;
    int weapon;
    int fromDistance;  // the defender's distance from the capital, away from the enemy
    int fuel;
    int onCapital;     // 1: it ends on the capital hex
  } cases[] = {
      {"N, tank 3 hexes away", 'N', kOwTank, 3, 50, 1},
      {"O, gun 2 hexes away", 'O', kTwGun, 2, 50, 1},
      {"N, tank next to the capital", 'N', kOwTank, 1, 50, 1},
      {"N, tank 4 hexes away with fuel for 2", 'N', kOwTank, 4, 2, 0},
  };
  for (const auto& c : cases) {
    SetCapital(1, 20, 20, 0);
    SetCapital(2, 40, 40);
    // The enemy east of the capital, the defender straight west of it.
    PlaceParty(2, 0, kOwTank, 21, 20);
    int party = PlaceParty(1, 0, c.weapon, 20 - c.fromDistance, 20, c.fuel);
    ASSERT_EQ(Distance(party, 20, 20), c.fromDistance) << c.name;
    BuildContext();
    ASSERT_EQ(GetThinkContext()->nearThreat, 1) << c.name;
    RunCommand(c.letter, party);
    ASSERT_EQ(Orders().size(), 1u) << c.name;
    if (c.onCapital) {
      EXPECT_EQ(Distance(party, 20, 20), 0) << c.name;
      EXPECT_EQ(GetHexCell(20, 20)->party, party) << c.name;
    } else {
      EXPECT_EQ(Distance(party, 20, 20), c.fromDistance - c.fuel) << c.name;
    }
    EXPECT_TRUE(Party(party)->flags & kPartyActed) << c.name;
    EXPECT_RULE_INVARIANTS();
    TearDown();
    SetUp();
  }
}

TEST_F(ThinkApproach, AnApproachNeverTakesAPartyFartherFromItsTarget) {
  // The tank's reach is held to one hex by its fuel unless said otherwise; the target is (20,
  // 20). Own tanks fill the cells the case names, so that the free cells left are the others.
  enum Fill { kNothing, kNearerAndEqual, kNearer, kTarget };
  const struct {
    const char* name;
    int x, y, fuel;
    Fill fill;
    int enemyOnTarget;
    int moves;  // 0: the party stays (no order)
  } cases[] = {
      {"open ground, far away: closes in", 20, 30, 50, kNothing, 0, 1},
      {"open ground, one hex at a time: closes in", 20, 23, 1, kNothing, 0, 1},
      {"standing on the target: stays", 20, 20, 50, kNothing, 0, 0},
      {"next to it, an own party on it: stays", 20, 21, 50, kTarget, 0, 0},
      {"next to it, an enemy on it: stays", 20, 21, 50, kNothing, 1, 0},
      {"nearer cells taken, equal ones free: stays", 20, 23, 1, kNearer, 0, 0},
      {"nearer and equal cells taken, only farther ones free: stays", 20, 23, 1, kNearerAndEqual, 0, 0},
  };
  for (const auto& c : cases) {
    SetCapital(1, 2, 2);
    SetCapital(2, 45, 45);
    int party = PlaceParty(1, 0, kOwTank, c.x, c.y, c.fuel);
    int slot = 1;
    if (c.fill == kTarget) PlaceParty(1, slot++, kOwTank, 20, 20);
    if (c.enemyOnTarget) PlaceParty(2, 0, kOwTank, 20, 20);
    int before = Distance(party, 20, 20);
    for (const HexInfo& h : Around(c.x, c.y)) {
      int d = GetHexDistance(h.x, h.y, 20, 20);
      if ((c.fill == kNearer && d < before) || (c.fill == kNearerAndEqual && d <= before))
        PlaceParty(1, slot++, kOwTank, h.x, h.y);
    }
    BuildContext();
    ApproachTarget(CursorOn(party), 0, 20, 20);
    ASSERT_EQ((int)Orders().size(), c.moves) << c.name;
    if (c.moves) {
      EXPECT_LT(Distance(party, 20, 20), before) << c.name;
    } else {
      EXPECT_EQ(Party(party)->x, c.x) << c.name;
      EXPECT_EQ(Party(party)->y, c.y) << c.name;
      EXPECT_FALSE(Party(party)->flags & kPartyActed) << c.name << ": left to the later commands";
    }
    EXPECT_RULE_INVARIANTS();
    TearDown();
    SetUp();
  }
}

TEST_F(ThinkApproach, ApproachCommandsCloseInOnATargetBeyondThisTurnsStrike) {
  // The target stands 14 hexes east: beyond one turn's move and strike, within three reaches.
  const struct {
    const char* name;
    char letter;
    int weapon, x, y;
    int p2, p3;  // least strength, reach factor
    int orders;
  } cases[] = {
      {"G, tank, three reaches: closes in", 'G', kOwTank, 6, 10, 1, 3, 1},
      {"G, tank, one reach: the target is out of sight of the search", 'G', kOwTank, 6, 10, 1, 1, 0},
      {"G, tank below its least strength", 'G', kOwTank, 6, 10, 11, 3, 0},
      {"G passes an aircraft over", 'G', kOwFighter, 6, 10, 1, 3, 0},
      {"X, fighter, three reaches: closes in", 'X', kOwFighter, 0, 10, 1, 3, 1},
      {"X passes a tank over", 'X', kOwTank, 6, 10, 1, 3, 0},
      {"H, gun, three reaches: closes in", 'H', kTwGun, 6, 10, 1, 3, 1},
      {"H, gun below its least strength", 'H', kTwGun, 6, 10, 11, 3, 0},
      {"H passes a tank over", 'H', kOwTank, 6, 10, 1, 3, 0},
      {"W, bomber, three reaches: closes in", 'W', kTwAirGun, 0, 10, 1, 3, 1},
      {"W passes a gun over", 'W', kTwGun, 6, 10, 1, 3, 0},
  };
  for (const auto& c : cases) {
    SetCapital(1, 2, 40);
    SetCapital(2, 40, 40);
    int target = PlaceParty(2, 0, kOwTank, c.x + 14, c.y);
    int party = PlaceParty(1, 0, c.weapon, c.x, c.y, 99);
    BuildContext();
    int before = Distance(party, GetParty(target)->x, GetParty(target)->y);
    RunCommand(c.letter, party, 0, c.p2, c.p3);
    ASSERT_EQ((int)Orders().size(), c.orders) << c.name;
    if (c.orders) {
      EXPECT_EQ(Orders()[0].type, kModeMove) << c.name << ": approaches, does not strike yet";
      EXPECT_LT(Distance(party, GetParty(target)->x, GetParty(target)->y), before) << c.name;
      EXPECT_GT(Distance(party, GetParty(target)->x, GetParty(target)->y), 0) << c.name;
    } else {
      EXPECT_EQ(Distance(party, GetParty(target)->x, GetParty(target)->y), before) << c.name;
    }
    EXPECT_RULE_INVARIANTS();
    TearDown();
    SetUp();
  }
}

}  // namespace
