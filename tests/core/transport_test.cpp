// transport_test.cpp -- stowing, boarding and leaving with list compaction, cargo moving with
// its carrier, the capacities held to the arrays, merging and its weighted averages.
#include <gtest/gtest.h>

#include "game/hex_marks.h"
#include "game/order_commands.h"
#include "game/transport.h"
#include "game/unit_orders.h"
#include "network/relay_hooks.h"
#include "tests/core/invariants.h"
#include "tests/core/rules_fixture.h"

namespace {

// Counts the calls of the relay hook. SetUp zeroes it, so a test that carries out one order can
// expect exactly 1.
int g_relays = 0;
void CountRelay() { ++g_relays; }

// World for the transport rules. The helpers write the order state, the map cells and the terrain
// directly, so a test can call BoardParty or UnloadOrderParty without first selecting and
// pointing. What they leave half linked, the test must complete before it checks the invariants.
class Transport : public RulesWorld {
 protected:
  void SetUp() override {
    RulesWorld::SetUp();
    g_relays = 0;
    GetRelayHooks()->relayUnitOrder = CountRelay;
  }
  // Makes party p the order party at its hex (no order state: the invariants see no order).
  static void OrderFor(int p) {
    // Origin, pointed and destination cell all become the party's own hex, and that hex is copied
    // as the saved origin. The party's coordinates must therefore be on the map when this is
    // called.
    PartyOrderState* order = GetPartyOrderState();
    const PartyRecord* party = GetParty(p);
    order->party = (u8)p;
    order->nation = GetPartyNation(p);
    order->originX = order->pointedX = order->destX = party->x;
    order->originY = order->pointedY = order->destY = party->y;
    *GetSavedOriginCell() = *GetHexCell(party->x, party->y);
  }
  // Puts a party that left its carrier or storage on a free hex of the map.
  static void StandOn(int p, int x, int y) {
    // The party's coordinates and the cell's party are two sides of one link and are written
    // together. A cell the party held before is not cleared here.
    GetParty(p)->x = (u8)x;
    GetParty(p)->y = (u8)y;
    GetHexCell(x, y)->party = (u8)p;
  }
  static void SetTerrain(int x, int y, int terrain) { GetHexCell(x, y)->terrain = (u8)terrain; }
  static std::vector<int> Cargo(int carrier) {
    std::vector<int> list;
    // The whole array is copied, unused entries included, so a comparison also proves that the
    // tail behind the last party is empty.
    for (u8 entry : GetParty(carrier)->cargo) list.push_back(entry);
    return list;
  }
  static std::vector<int> Stored(int site) {
    std::vector<int> list;
    for (int i = 0; i < 6; ++i) list.push_back(GetSite(site)->stored[i]);
    return list;
  }
};

// Stands for a free entry in the expected lists.
const int N = kNoIndex;

TEST_F(Transport, BoardingAndLeavingKeepTheLinksAndCompactTheList) {
  int carrier = PlaceParty(1, 0, kRwCarrier, 10, 10);
  int a = PlaceParty(1, 1, kOwFighter, 11, 10);
  int b = PlaceParty(1, 2, kOwFighter, 12, 10);
  int c = PlaceParty(1, 3, kOwFighter, 13, 10);
  for (int p : {a, b, c}) {
    // The order is taken while the party still stands on its own hex. Then that cell is emptied
    // and x becomes 10, which puts the party on the carrier's hex (all are on row 10), while the
    // cell there goes on naming the carrier.
    OrderFor(p);
    GetHexCell(GetParty(p)->x, GetParty(p)->y)->party = N;
    GetParty(p)->x = 10;
    EXPECT_EQ(BoardParty(carrier), 1);
    EXPECT_RULE_INVARIANTS();
  }
  EXPECT_EQ(Cargo(carrier), (std::vector<int>{a, b, c, N, N, N}));
  EXPECT_EQ(+Party(carrier)->cargoCount, 3);
  EXPECT_TRUE(Party(carrier)->flags & kPartyCarrying);

  // The middle entry leaves, which is the case that needs compaction: a, b, c becomes a, c with no
  // gap.
  OrderFor(b);
  EXPECT_EQ(UnloadOrderParty(), 1);
  StandOn(b, 9, 10);
  EXPECT_EQ(Cargo(carrier), (std::vector<int>{a, c, N, N, N, N})) << "the list keeps its order";
  EXPECT_EQ(+Party(b)->carrier, N);
  EXPECT_FALSE(Party(b)->flags & kPartyAboard);
  EXPECT_RULE_INVARIANTS();

  OrderFor(a);
  UnloadOrderParty();
  StandOn(a, 11, 10);
  OrderFor(c);
  UnloadOrderParty();
  StandOn(c, 12, 10);
  EXPECT_EQ(+Party(carrier)->cargoCount, 0);
  EXPECT_FALSE(Party(carrier)->flags & kPartyCarrying) << "its last cargo left";
  EXPECT_RULE_INVARIANTS();
}

TEST_F(Transport, ACarrierMovesItsCargo) {
  // Sea from column 5 to 19 gives the ship a path from 10 to 13. The tanks start on the rows below
  // it and are then put aboard.
  for (int x = 5; x < 20; ++x) SetTerrain(x, 10, kTerrainSea);
  int ship = PlaceParty(1, 0, kOwLandingShip, 10, 10);
  int tank = PlaceParty(1, 1, kOwTank, 10, 11);
  int scout = PlaceParty(1, 2, kOwTank, 10, 12);
  PutAboard(tank, ship);
  PutAboard(scout, ship);
  EXPECT_RULE_INVARIANTS();
  ASSERT_TRUE(Select(ship));
  ASSERT_EQ(PointAt(13, 10), 1);
  ASSERT_EQ(ConfirmAt(13, 10), 1);
  // Only the ship was ordered, yet the parties aboard must show its new coordinates too.
  for (int p : {ship, tank, scout}) {
    EXPECT_EQ(+Party(p)->x, 13) << p;
    EXPECT_EQ(+Party(p)->y, 10) << p;
  }
  // One relay for the whole move, not one for each party aboard.
  EXPECT_EQ(g_relays, 1);
  EXPECT_RULE_INVARIANTS();
}

TEST_F(Transport, StowingFlagsByTheSiteAndLeavingStorageCompactsIt) {
  MakeSite(0, kSiteAirBase, 1, 10, 10);  // replenishes
  MakeSite(1, kSiteCity, 1, 20, 20);     // stores only
  int fighter = PlaceParty(1, 0, kOwFighter, 10, 10);
  ASSERT_TRUE(Select(fighter));
  UpdateCommandButtons();
  ASSERT_EQ(OnOrderCommand(kCommandStow), 1);
  // Masking with both flags compares them together, so a missing flag fails here and a surplus one
  // fails for the city below.
  EXPECT_EQ(Party(fighter)->flags & (kPartyStored | kPartyStoredReplenishing), kPartyStored | kPartyStoredReplenishing);
  int tank = PlaceParty(1, 1, kOwTank, 20, 20);
  ASSERT_TRUE(Select(tank));
  UpdateCommandButtons();
  ASSERT_EQ(OnOrderCommand(kCommandStow), 1);
  EXPECT_EQ(Party(tank)->flags & (kPartyStored | kPartyStoredReplenishing), kPartyStored);
  EXPECT_RULE_INVARIANTS();

  int a = PlaceParty(1, 2, kOwTank, 20, 19);
  int c = PlaceParty(1, 3, kOwTank, 20, 21);
  Stow(a, 1);
  Stow(c, 1);
  EXPECT_EQ(Stored(1), (std::vector<int>{tank, a, c, N, N, N}));
  EXPECT_RULE_INVARIANTS();
  ASSERT_TRUE(Select(a));  // out of storage onto the site's hex
  ASSERT_EQ(PointAt(22, 20), 1);
  ASSERT_EQ(ConfirmAt(22, 20), 1);
  EXPECT_EQ(Stored(1), (std::vector<int>{tank, c, N, N, N, N}));
  EXPECT_FALSE(Party(a)->flags & (kPartyStored | kPartyStoredReplenishing));
  EXPECT_RULE_INVARIANTS();
}

TEST_F(Transport, CapacitiesAreHeldToTheArrays) {
  // A table value of 200 exceeds the cargo array, so the capacity must come back as kCargoSlots.
  // The site store of 40 below is cut in the same way.
  GetWeaponTable()[kRwCarrier].cargoCapacity = 200;
  EXPECT_EQ(GetCargoCapacity(GetWeaponTable() + kRwCarrier), kCargoSlots);
  EXPECT_EQ(GetCargoCapacity(nullptr), 0);
  MakeSite(0, kSiteAirBase, 1, 10, 10, 40);
  EXPECT_EQ(GetSiteStoreCapacity(GetSite(0)), kSiteStoreSlots);

  // A carrier whose count disagrees with its full list takes nobody.
  int carrier = PlaceParty(1, 0, kRwCarrier, 20, 20);
  // Every entry is filled while the count says 1. A check of the count alone would find room and
  // write a party into a list that has none.
  for (int i = 0; i < kCargoSlots; ++i) Party(carrier)->cargo[i] = (u8)(10 + i);
  Party(carrier)->cargoCount = 1;
  int fighter = PlaceParty(1, 1, kOwFighter, 21, 20);
  OrderFor(fighter);
  EXPECT_EQ(CanBoardParty(fighter, carrier), 0);
  EXPECT_EQ(BoardParty(carrier), 0);
  EXPECT_FALSE(Party(fighter)->flags & kPartyAboard);
}

TEST_F(Transport, WhereACarrierTakesCargo) {
  struct Case {
    const char* name;
    int carrierWeapon, carrierTerrain, stowCarrier, boards;
    int carrierNation = 1;  // another nation's carrier is allied with the tank's
  } cases[] = {
      {"a landing ship on shallows", kOwLandingShip, kTerrainShallows, 0, 1},
      {"a landing ship at sea", kOwLandingShip, kTerrainSea, 0, 0},
      {"a landing ship in a naval base", kOwLandingShip, kSiteNavalBase, 0, 1},
      {"a transport plane stored in the air base", kOwTransportPlane, kSiteAirBase, 1, 1},
      {"a transport plane standing on the air base", kOwTransportPlane, kSiteAirBase, 0, 0},
      {"a transport plane in the field", kOwTransportPlane, kTerrainPlain, 0, 0},
      {"an allied nation's landing ship on shallows", kOwLandingShip, kTerrainShallows, 0, 0, 2},
      {"an allied nation's transport plane stored in the air base", kOwTransportPlane, kSiteAirBase, 1, 0, 2},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh world, so the fixture is torn down and set up by hand. The closing
    // TearDown of the test then matches the last SetUp.
    TearDown();
    SetUp();
    // Terrain and site kinds share one numbering: values from kSiteCapital up make a site, lower
    // ones only change the hex.
    if (c.carrierTerrain >= kSiteCapital)
      MakeSite(0, c.carrierTerrain, 1, 10, 10);
    else
      SetTerrain(10, 10, c.carrierTerrain);
    // Equal alliance bits make the two nations allies, so a refusal here cannot come from their
    // being enemies.
    if (c.carrierNation != 1) GetNation(1)->allianceBits = GetNation(c.carrierNation)->allianceBits = 0x03;
    int carrier = PlaceParty(c.carrierNation, 0, c.carrierWeapon, 10, 10);
    if (c.stowCarrier) Stow(carrier, 0);
    int tank = PlaceParty(1, 1, kOwTank, 10, 10);  // the order stands on the carrier's hex
    OrderFor(tank);
    EXPECT_EQ(CanBoardParty(tank, carrier), c.boards) << c.name;
  }
}

TEST_F(Transport, MergingGivesStrengthAndStrengthWeightedAverages) {
  struct Case {
    int sourceStrength, targetStrength;
    int targetAfter, sourceAfter;
    // The weights are the target's old strength and the strength that moves, not the source's
    // whole strength. With 6 and 7 the target fills to 10, so 3 move and 3 stay: fuel is (280 +
    // 300) / 10 = 58, and ammunition (7 + 15) / 10 = 2, as the division drops the remainder. With
    // 3 and 4 all 3 move, and fuel is 460 / 7 = 65.
    int fuel, experience, morale, ammunition;
  } cases[] = {
      {6, 7, 10, 3, (7 * 40 + 3 * 100) / 10, (7 * 20 + 3 * 50) / 10, (7 * 10 + 3 * 30) / 10, (7 * 1 + 3 * 5) / 10},
      {3, 4, 7, 0, (4 * 40 + 3 * 100) / 7, (4 * 20 + 3 * 50) / 7, (4 * 10 + 3 * 30) / 7, (4 * 1 + 3 * 5) / 7},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    // The last argument is the starting fuel, 100 here and 40 for the target, as the expected
    // averages assume.
    int source = PlaceParty(1, 0, kRwMergeable, 10, 10, 100);
    int target = PlaceParty(1, 1, kRwMergeable, 11, 10, 40);
    PartyRecord* s = Party(source);
    PartyRecord* t = Party(target);
    s->strength = (u8)c.sourceStrength;
    t->strength = (u8)c.targetStrength;
    s->experience = 50;
    t->experience = 20;
    s->morale = 30;
    t->morale = 10;
    s->ammunition = 5;
    t->ammunition = 1;
    ASSERT_TRUE(Select(source));
    UpdateCommandButtons();
    ASSERT_EQ(GetCommandButtonState(1), 1) << "a partner stands next to it";
    ASSERT_EQ(OnOrderCommand(kCommandMerge), 1);
    EXPECT_TRUE(HasAttackMark(11, 10));
    // Pointing at the marked partner merges at once. It returns 0 and needs no confirming, unlike
    // a move.
    EXPECT_EQ(PointAt(11, 10), 0);
    EXPECT_EQ(+t->strength, c.targetAfter);
    EXPECT_EQ(+t->fuel, c.fuel);
    EXPECT_EQ(+t->experience, c.experience);
    EXPECT_EQ(+t->morale, c.morale);
    EXPECT_EQ(+t->ammunition, c.ammunition);
    EXPECT_TRUE(t->flags & kPartyActed);
    // A source with strength left keeps its hex and has acted; an emptied one must vanish from the
    // party table and from the map.
    if (c.sourceAfter) {
      EXPECT_EQ(+s->strength, c.sourceAfter);
      EXPECT_TRUE(s->flags & kPartyActed);
      EXPECT_EQ(+GetHexCell(10, 10)->party, source);
    } else {
      EXPECT_EQ(+s->weapon, kNoIndex) << "an emptied source is deleted";
      EXPECT_EQ(+GetHexCell(10, 10)->party, kNoIndex);
    }
    EXPECT_EQ(g_relays, 1);
    EXPECT_EQ(+GetPartyOrderState()->state, kOrderIdle);
    EXPECT_FALSE(HasAttackMark(11, 10));
    EXPECT_RULE_INVARIANTS();
  }
}

TEST_F(Transport, OnlyWeakenedPartiesOfTheSameWeaponAndNationMerge) {
  int source = PlaceParty(1, 0, kRwMergeable, 10, 10);
  int full = PlaceParty(1, 1, kRwMergeable, 11, 10);
  int other = PlaceParty(1, 2, kOwTank, 9, 10);
  int enemy = PlaceParty(2, 0, kRwMergeable, 10, 11);
  int far = PlaceParty(1, 3, kRwMergeable, 14, 10);
  // Each candidate fails for one reason: the neighbour by its full strength, the others by weapon,
  // nation or distance. These three are weakened so that strength cannot be what rules them out.
  Party(other)->strength = Party(enemy)->strength = Party(far)->strength = 5;
  OrderFor(source);
  u8 list[6];
  EXPECT_EQ(FindMergePartners(source, list), 0);
  // The list starts uninitialised, so the search must fill all six entries even when it finds
  // nobody.
  for (u8 entry : list) EXPECT_EQ(entry, kNoIndex);
  // One point below full is enough for a partner, even though the source itself is at 10.
  Party(full)->strength = 9;
  EXPECT_EQ(FindMergePartners(source, list), 1);
  EXPECT_EQ(list[0], full);
  EXPECT_EQ(list[1], kNoIndex);
  EXPECT_EQ(MergeParties(source, source), 0);
  Party(full)->strength = 10;
  EXPECT_EQ(MergeParties(source, full), 0) << "a full target takes nothing";
  EXPECT_EQ(+Party(source)->strength, 10);

  // A merge order that names no partner (a replayed or computer order) changes nothing.
  Party(full)->strength = 9;
  PartyOrderState* order = GetPartyOrderState();
  // A valid partner stands at 11, 10, but the order names the enemy at 10, 11. The merge must be
  // refused rather than turned to the valid neighbour.
  order->targetParty = (u8)enemy;
  order->targetX = 10;
  order->targetY = 11;
  // Taken after the order fields are written, so the comparison sees only what TryMergeAtOrder
  // changes.
  TableImage before = TableImage::Take();
  EXPECT_EQ(TryMergeAtOrder(), 0);
  EXPECT_EQ(before.FirstDifference(TableImage::Take()), "");
}

}  // namespace
