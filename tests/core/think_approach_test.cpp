// think_approach_test.cpp -- what the commands the think programs lean on for defence and
// approach order on a small fixture: N and O bring attackers and guns home when an enemy stands
// near the own capital and send them towards the target capital otherwise; G and X (attackers,
// ground and air) and H and W (fire support, ground and air) close in on a target that lies
// beyond this turn's strike, only as far as their reach factor looks and only at their least
// strength.
#include <gtest/gtest.h>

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
