// think_planner_test.cpp -- the production planner and the region survey: the unit-limit and
// army-size gates, purchases only with money, the new party's record, deficits into wishes,
// the choice of weapon and site, and the survey's regions and reference point.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/economy.h"
#include "game/game_tables.h"
#include "game/hex_geometry.h"
#include "game/turn_driver.h"
#include "support/seeded_random.h"
#include "tests/core/invariants.h"
#include "tests/core/think_fixture.h"
#include "think/production_planner.h"
#include "think/region_survey.h"
#include "think/think_commands.h"
#include "think/think_program.h"

namespace {

// Tests how the computer nation decides what to buy and where. The planner's steps are checked one
// by one: the gates that stop buying, the counts that turn into wishes, the choice of weapon, and
// the choice of site, which at level 3 uses the region survey; Plan runs them together. SetUp
// gives both nations a capital that builds ground units, three ground weapons at 100 each and
// ample funds, so a test changes just the value it is about. Contexts, counts and surveys are
// snapshots and must be built again after parties are placed.
class ThinkPlanner : public ThinkWorld {
 protected:
  void SetUp() override {
    ThinkWorld::SetUp();
    GetGameHeader()->phase = kPhaseProduction;
    GetGameHeader()->unitLimit = 40;
    GetGameHeader()->turn = 5;
    SetCapital(1, 5, 5, 0);
    SetCapital(2, 30, 30, 1);
    GetSite(0)->productionMask = GetSite(1)->productionMask = 2;  // capitals build ground units
    for (int n = 1; n <= 2; ++n) {
      NationRecord* nation = GetNation(n);
      // Slots not filled below hold kNoIndex, so the air and sea lists are empty and wishes for
      // those classes find no weapon.
      memset(nation->producible, kNoIndex, sizeof nation->producible);
      nation->producible[1][0] = kOwTank;
      nation->producible[1][1] = kOwInfantry;
      nation->producible[1][2] = kTwGun;
      nation->funds = 100000;
    }
    for (int w : {(int)kOwTank, (int)kOwInfantry, (int)kTwGun}) Weapon(w)->price = 10;  // 100 at market 100
  }
  static void Plan() { RunThinkProduction(GetWorkGrid(), GetWorkBuffer() + kWorkThinkScratch); }
  // Lines the tanks up 40 to a row, from row 42 for nation 1 and row 44 for nation 2, so the two
  // nations never share a hex and stay far from the capitals.
  static void FillSlots(int nation, int count) {
    for (int slot = 0; slot < count; ++slot) PlaceParty(nation, slot, kOwTank, slot % 40, 40 + nation * 2 + slot / 40);
  }
};

TEST_F(ThinkPlanner, ANewPartyIsStoredInItsSiteActedAtFullStrength) {
  GetSite(0)->serviceFlags = 0x03;
  Plan();
  ASSERT_GT(CountPartiesOfNation(1), 0);
  // The nation had no parties, so the first purchase takes slot 0; which weapon it is depends on
  // the wishes, hence the comparison with its own weapon row.
  const PartyRecord* p = Party(0);
  const WeaponRecord* w = GetWeapon(p->weapon);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(memcmp(p->name, w->name, sizeof p->name), 0);
  EXPECT_EQ(p->strength, 10);
  EXPECT_EQ(p->x, 5);
  EXPECT_EQ(p->y, 5);
  EXPECT_EQ(+p->fuel, +w->fuel);
  EXPECT_EQ(p->ammunition, w->attacks);
  // A bought party counts as having acted, so it cannot move in the turn of its purchase.
  EXPECT_EQ(p->flags, kPartyActed | kPartyStored | kPartyStoredReplenishing);
  EXPECT_EQ(p->experience, 0);
  EXPECT_EQ(p->morale, 30);
  EXPECT_EQ(p->cargoCount, 0);
  for (u8 c : p->cargo) EXPECT_EQ(c, kNoIndex);
  for (u8 l : p->labelSlots) EXPECT_EQ(l, kNoIndex);
  EXPECT_EQ(p->carrier, kNoIndex);
  EXPECT_EQ(GetSite(0)->stored[0], 0);
  EXPECT_EQ(GetHexCell(5, 5)->party, kNoIndex) << "in the site, not on the map";
  int bought = CountPartiesOfNation(1);
  // The number bought is left open, but funds and the spending statistic must both agree with it
  // at 100 for each party.
  EXPECT_EQ(+GetNation(1)->funds, 100000 - bought * 100);
  EXPECT_EQ(+GetCurrentTurnStats(1)->productionSpending, bought * 100);
  EXPECT_LE(bought, 6) << "the capital stores six";
  EXPECT_RULE_INVARIANTS();
}

TEST_F(ThinkPlanner, NoMoneyGivesNoPartyAndUnchangedFunds) {
  // 99 is one short of the price of 100, so the comparison is tested right at its edge; the run
  // with exactly 100 follows below.
  for (int funds : {0, 99}) {
    GetNation(1)->funds = funds;
    TableImage before = TableImage::Take();
    Plan();
    EXPECT_EQ(CountPartiesOfNation(1), 0) << funds;
    EXPECT_EQ(TableImage::Take().FirstDifference(before), "") << funds;
    EXPECT_EQ(+GetCurrentTurnStats(1)->productionSpending, 0);
  }
  GetNation(1)->funds = 100;
  Plan();
  EXPECT_EQ(CountPartiesOfNation(1), 1) << "exactly one affordable";
  EXPECT_EQ(+GetNation(1)->funds, 0);
}

TEST_F(ThinkPlanner, TheUnitLimitStopsThePurchases) {
  const struct {
    int limit, parties, buys;
  } cases[] = {{3, 3, 0}, {3, 5, 0}, {4, 3, 1}, {0, 0, 0}};
  // The rows cover the limit reached, exceeded, and one below, where one purchase still fits
  // although there is money for more. A limit of 0 allows no party at all and does not mean
  // unlimited.
  for (const auto& c : cases) {
    GetGameHeader()->unitLimit = (u8)c.limit;
    FillSlots(1, c.parties);
    int before = CountPartiesOfNation(1);
    BuildContext();  // the limit is the context's nation's, as in the production phase
    EXPECT_EQ(IsUnitLimitReached(), c.buys == 0) << c.limit << "/" << c.parties;
    Plan();
    EXPECT_EQ(CountPartiesOfNation(1) - before, c.buys) << c.limit << "/" << c.parties;
    // The world is rebuilt by hand between the cases. The last SetUp is matched by the TearDown
    // that GoogleTest calls after the test.
    TearDown();
    SetUp();
  }
}

TEST_F(ThinkPlanner, AFarStrongerUnthreatenedNationBuysNothing) {
  const struct {
    const char* name;
    int own, other, threat, large;
  } cases[] = {
      {"31 against 20", 31, 20, 0, 1},
      {"30 against 20: not more than half again", 30, 20, 0, 0},
      {"28 against 19: the others are small", 28, 19, 0, 0},
      {"threatened", 31, 20, 1, 0},
  };
  for (const auto& c : cases) {
    FillSlots(1, c.own);
    FillSlots(2, c.other);
    // The enemy tank at (8, 8) is close to the capital at (5, 5). Slot 39 is free, since the
    // largest filling of nation 2 takes slots 0 to 19.
    if (c.threat) PlaceParty(2, 39, kOwTank, 8, 8);
    BuildContext();
    // The list gets the second scratch area, the one CursorOn uses for the route, so a test cannot
    // keep a route and a site list at once.
    GetThinkContext()->siteList = GetWorkBuffer() + kWorkThinkScratch + kThinkScratchSecondArea;
    // With 20 others the bound is 30: 31 is more than half again as much, 30 is not. A threat
    // overrides the size.
    EXPECT_EQ(IsArmyLargeEnough(), c.large) << c.name;
    int before = CountPartiesOfNation(1);
    Plan();
    EXPECT_EQ(CountPartiesOfNation(1) > before, !c.large) << c.name;
    TearDown();
    SetUp();
  }
}

TEST_F(ThinkPlanner, DeficitsBecomeWishes) {
  // Target parties by class (air, ground, sea) against own attackers and support by class.
  const struct {
    int air, ground, sea;       // the target's parties
    int ownAir, ownGround;      // own attackers of categories 0 and 1
    int first;                  // 0 attackers, 3 support
    std::vector<int> wishes;
  } cases[] = {
      {0, 0, 0, 0, 0, 0, {0, 1, 1, 1, 1}},     // no deficit: 1 air, 4 ground
      {5, 1, 0, 0, 0, 0, {0, 0, 0, 0, 1}},     // air ahead of ground: 4 air, 1 ground
      {1, 1, 3, 0, 0, 0, {0, 1, 1, 2, 2}},     // sea above both: two sea wishes
      {4, 1, 2, 0, 0, 0, {0, 0, 0, 1, 2}},     // some sea: one
      {5, 1, 0, 5, 0, 0, {0, 1, 1, 1, 1}},     // the own air attackers cover the air
      {5, 1, 0, 0, 0, 3, {3, 3, 3, 4}},        // support: four wishes
      {0, 3, 4, 0, 0, 3, {3, 4, 5, 5}},
  };
  // Indexed by class, so the three counts of a case become fighters, tanks and landing ships of
  // the enemy.
  int weaponByClass[3] = {kOwFighter, kOwTank, kOwLandingShip};
  for (const auto& c : cases) {
    int slot = 0;
    int counts[3] = {c.air, c.ground, c.sea};
    for (int cls = 0; cls < 3; ++cls)
      for (int i = 0; i < counts[cls]; ++i, ++slot) PlaceParty(2, slot, weaponByClass[cls], slot, 40);
    for (int i = 0; i < c.ownAir; ++i) PlaceParty(1, i, kOwFighter, i, 44);
    for (int i = 0; i < c.ownGround; ++i) PlaceParty(1, 10 + i, kOwTank, i, 45);
    BuildContext();
    // The counting has to come before WishByDeficit, which works from those totals and not from
    // the party table.
    CountProductionForces();
    ProductionWishList list = {};
    // In the fifth case five own fighters cancel the five enemy aircraft, so the mix falls back to
    // one air and four ground. With first = 3 the same rule yields support categories 3 to 5, and
    // four wishes instead of five.
    WishByDeficit(&list, c.first);
    std::vector<int> wishes(list.categories, list.categories + list.count);
    EXPECT_EQ(wishes, c.wishes) << c.air << "/" << c.ground << "/" << c.sea << " first " << c.first;
    TearDown();
    SetUp();
  }
}

TEST_F(ThinkPlanner, TheWishListFollowsFogTurnAndThreat) {
  const struct {
    const char* name;
    int fog, turn, threat, recon, supply;
  } cases[] = {
      {"fog, turn 5", 1, 5, 0, 1, 1},
      {"no fog: no scouts", 0, 5, 0, 0, 1},
      {"turn 2: no supply vehicle", 1, 2, 0, 1, 0},
      {"turn 3", 1, 3, 0, 1, 1},
  };
  for (const auto& c : cases) {
    SetFog(c.fog);
    GetGameHeader()->turn = (u8)c.turn;
    BuildContext();
    CountProductionForces();
    ProductionWishList list = {};
    BuildWishList(&list);
    std::vector<int> wishes(list.categories, list.categories + list.count);
    // Infantry leads the list in each case, so it is considered first while money lasts.
    EXPECT_EQ(wishes[0], kThinkInfantry) << c.name;
    int recon = 0, supply = 0;
    for (int w : wishes) {
      recon += w == kThinkRecon;
      supply += w == kThinkSupplyVehicle;
    }
    EXPECT_EQ(recon, c.recon) << c.name;
    EXPECT_EQ(supply, c.supply) << c.name;
    // With fog on turn 5 the sum is 3 + 1 + 5 + 4 + 2 + 1 = 16; without fog or before turn 3 one
    // entry drops out.
    EXPECT_EQ(list.count, 3 + c.recon + 5 + 4 + 2 + c.supply) << c.name;
  }
  // Under far threat: five attackers of air or ground, the support deficits, two infantry.
  PlaceParty(2, 0, kOwTank, 12, 12);
  // The threat is worked out when the context is built, so the context must be rebuilt after the
  // tank is placed at (12, 12).
  BuildContext();
  ASSERT_EQ(GetThinkContext()->farThreat, 1);
  CountProductionForces();
  ProductionWishList list = {};
  BuildWishList(&list);
  ASSERT_EQ(list.count, 11);
  for (int i = 0; i < 5; ++i) EXPECT_LE(list.categories[i], kThinkAttackGround);
  for (int i = 5; i < 9; ++i) EXPECT_TRUE(list.categories[i] >= 3 && list.categories[i] <= 5);
  EXPECT_EQ(list.categories[9], kThinkInfantry);
  EXPECT_EQ(list.categories[10], kThinkInfantry);
  // Twenty more wishes on top of eleven pass the end of the list; those that do not fit are
  // dropped and the count stays at the limit.
  for (int i = 0; i < 20; ++i) AddWish(&list, kThinkRecon);
  EXPECT_EQ(list.count, kProductionWishLimit);
}

TEST_F(ThinkPlanner, AffordableWeaponsAndTheSiteNearestTheTarget) {
  BuildContext();
  GetThinkContext()->siteList = GetWorkBuffer() + kWorkThinkScratch + kThinkScratchSecondArea;
  // The last argument is a weapon class to insist on, with -1 for no preference. The gun does have
  // class 9, but its category is support, so the next call finds nothing.
  EXPECT_EQ(PickAffordableWeapon(1, kThinkAttackGround, -1), kOwTank);
  EXPECT_EQ(PickAffordableWeapon(1, kThinkAttackGround, 9), -1) << "no tank of class 9";
  EXPECT_EQ(PickAffordableWeapon(0, kThinkAttackGround, -1), -1) << "empty air list";
  GetNation(1)->funds = 99;
  EXPECT_EQ(PickAffordableWeapon(1, kThinkAttackGround, -1), -1);
  GetNation(1)->funds = 100000;
  // Sites: the capital at (5, 5); two army bases, the nearer to the target capital (30, 30) cut
  // off from it; the site list measures both and prefers the reachable one.
  MakeSite(2, kSiteArmyBase, 1, 20, 20);
  MakeSite(3, kSiteArmyBase, 1, 27, 27);
  GetSite(2)->productionMask = GetSite(3)->productionMask = 2;
  for (int y = 0; y < kMapSize; ++y)
    for (int x = 0; x < kMapSize; ++x) {
      int d = GetHexDistance(x, y, 27, 27);
      // Blocks the ring of hexes next to (27, 27), which cuts that base off while the base itself
      // stays on open ground.
      if (d >= 1 && d <= 1) GetHexCell(x, y)->terrain = kTerrainBlocked;
    }
  // The entries follow the site numbers 0, 2 and 3; site 1 belongs to the enemy and is left out.
  // An entry with kNoIndex closes the list.
  ASSERT_EQ(BuildProductionSiteList(), 3);
  const ProductionSiteEntry* list = GetProductionSiteList();
  EXPECT_EQ(list[3].site, kNoIndex);
  EXPECT_EQ(list[2].reachable, 0);
  EXPECT_EQ(list[1].reachable, 1);
  EXPECT_EQ(PickProductionSite(1), 2) << "reachable beats nearer";
  EXPECT_EQ(PickProductionSite(0), -1) << "nobody builds aircraft";
  // Each pick uses up one entry of the site. With the pick above these three make four, so the
  // next one has to go elsewhere, and the cut-off base is passed over for the capital.
  for (int i = 0; i < 3; ++i) PickProductionSite(1);
  EXPECT_EQ(PickProductionSite(1), 0) << "its four entries taken: the capital next";
}

TEST_F(ThinkPlanner, RegionsOfTheMap) {
  const struct {
    int x, y, region;
  } cases[] = {{0, 0, 0}, {7, 7, 0}, {8, 0, 1}, {47, 0, 5}, {0, 8, 6}, {47, 47, 35}, {255, 255, -1}, {48, 0, -1}};
  // Regions are 8 x 8 hexes, six to a row: region = y / 8 x 6 + x / 8, so (47, 47) gives 5 x 6 + 5
  // = 35. Coordinates off the map give -1 and must not be used as an index.
  for (const auto& c : cases) EXPECT_EQ(GetRegionOfHex(c.x, c.y), c.region) << c.x << "," << c.y;
  PlaceParty(1, 0, kOwTank, 47, 47);
  PlaceParty(1, 1, kOwFighter, 8, 0);
  int lost = PlaceParty(1, 2, kOwTank, 3, 3);
  GetHexCell(3, 3)->party = kNoIndex;
  Party(lost)->x = Party(lost)->y = 255;  // off the map: counted nowhere
  FillRegionSurvey();
  const RegionRecord* r = GetRegionSurvey();
  // Party counts are indexed from 0 for nation 1, while the site counts further down are indexed
  // by the owner number itself.
  EXPECT_EQ(r[35].parties[0], 1);
  EXPECT_EQ(+r[35].strength[0], 10);
  // The second index is the altitude: 1 for the tank on the ground, 0 for the fighter in the air.
  EXPECT_EQ(r[35].byAltitude[0][1], 1);
  EXPECT_EQ(r[1].byAltitude[0][0], 1);
  int total = 0;
  for (int i = 0; i < kRegionCount; ++i) total += r[i].parties[0];
  EXPECT_EQ(total, 2);
  EXPECT_EQ(r[0].sites[1], 1) << "the capital at (5, 5)";
  // 30 / 8 = 3 in both directions, so the region is 3 x 6 + 3 = 21.
  EXPECT_EQ(r[21].sites[2], 1) << "the enemy capital at (30, 30)";
}

TEST_F(ThinkPlanner, TheReferencePointIsTheCentreOfTheRegionWithMostOwnParties) {
  BuildContext();
  u8 x, y;
  FillRegionSurvey();
  ChooseProductionRegion(&x, &y);
  // 255 marks that there is no point, so a caller must test for it before measuring distances.
  EXPECT_EQ(x, 255) << "no parties: no reference point";
  // Two regions with two parties each: region 14 (corner 16, 16) is nearer (30, 30) than
  // region 0.
  PlaceParty(1, 0, kOwTank, 1, 1);
  PlaceParty(1, 1, kOwTank, 2, 1);
  PlaceParty(1, 2, kOwTank, 17, 17);
  PlaceParty(1, 3, kOwTank, 18, 17);
  // An enemy party in region 5 must not draw the point there, because only the nation's own
  // parties count.
  PlaceParty(2, 0, kOwTank, 40, 2);
  FillRegionSurvey();
  ChooseProductionRegion(&x, &y);
  // The centre is the region's corner plus 3: 16 + 3 = 19 in both directions. Distance to the
  // enemy capital only decides between regions with equal counts.
  EXPECT_EQ(x, 19);
  EXPECT_EQ(y, 19);
  u8 rx, ry;
  GetProductionReference(1, &rx, &ry);
  EXPECT_EQ(rx, 19);
  // A third party in region 0 makes it the best.
  PlaceParty(1, 4, kOwTank, 3, 1);
  FillRegionSurvey();
  ChooseProductionRegion(&x, &y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 3);
}

TEST_F(ThinkPlanner, AtLevelThreeTheSitesAreMeasuredFromTheRegion) {
  // The fixture sets level 2, at which this measuring from the region is not asked for.
  GetNation(1)->thinkLevel = 3;
  MakeSite(2, kSiteArmyBase, 1, 40, 5);
  GetSite(2)->productionMask = 2;
  BuildContext();
  GetThinkContext()->siteList = GetWorkBuffer() + kWorkThinkScratch + kThinkScratchSecondArea;
  ASSERT_EQ(BuildProductionSiteList(), 2);
  EXPECT_EQ(+GetProductionSiteList()[0].referenceDistance, 0) << "no parties: from the own capital";
  for (int i = 0; i < 3; ++i) PlaceParty(1, i, kOwTank, 41 + i, 4);
  // The three tanks at x 41 to 43 lie in region 5, whose corner is (40, 0) and centre (43, 3). The
  // list is built again because the reference distances are stored in its entries.
  ASSERT_EQ(BuildProductionSiteList(), 2);
  EXPECT_EQ(+GetProductionSiteList()[1].referenceDistance, GetHexDistance(43, 3, 40, 5)) << "region 5's centre";
}

}  // namespace
