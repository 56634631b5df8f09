// invariants_test.cpp -- the checks of the values and links that every rule keeps find each
// fault they name: funds and market percent out of bounds, a party's strength, experience or
// morale out of bounds, a label and a party that do not name each other, a fallen nation that
// still holds something, and a party flagged in an order when none is in progress.
#include <gtest/gtest.h>

#include <functional>

#include "game/battle.h"
#include "game/game_tables.h"
#include "game/labels.h"
#include "game/unit_orders.h"
#include "tests/core/invariants.h"
#include "tests/core/rules_fixture.h"

namespace {

class StateInvariants : public RulesWorld {
 protected:
  // Nation 1 with a labelled tank and a carried victory-condition label, nation 2 with a tank
  // and a city: a state every check accepts.
  void Build() {
    tank_ = PlaceParty(1, 0, kOwTank, 10, 10);
    carrier_ = PlaceParty(1, 1, kOwTank, 12, 10);
    enemy_ = PlaceParty(2, 0, kOwTank, 20, 20);
    MakeSite(0, kSiteCity, 2, 25, 25);
    const int unitRow = GetNationLabelRow(2, 0);  // nation 2 follows nation 1's tank
    GetLabelTable()[unitRow].target = (u16)(tank_ + 1);
    Party(tank_)->labelSlots[1] = (u8)unitRow;
    GiveCarriedVictoryLabel(1, 8, carrier_);
  }
  int tank_ = 0, carrier_ = 0, enemy_ = 0;
};

TEST_F(StateInvariants, EachFaultIsFoundAndACleanStatePasses) {
  const struct {
    const char* name;
    std::function<void(int tank, int carrier, int enemy)> spoil;  // null: nothing spoilt
  } cases[] = {
      {"a clean state", nullptr},
      {"funds above 9,999,999", [](int, int, int) { GetNation(1)->funds = 10000000; }},
      {"negative funds", [](int, int, int) { GetNation(2)->funds = -1; }},
      {"market percent below 70", [](int, int, int) { GetNation(1)->marketRate = 69; }},
      {"market percent above 200", [](int, int, int) { GetNation(2)->marketRate = 201; }},
      {"strength 0 on a used party", [](int tank, int, int) { GetParty(tank)->strength = 0; }},
      {"strength 11", [](int, int, int enemy) { GetParty(enemy)->strength = 11; }},
      {"experience 251", [](int tank, int, int) { GetParty(tank)->experience = 251; }},
      {"morale 31", [](int tank, int, int) { GetParty(tank)->morale = 31; }},
      {"a label slot whose row names another party",
       [](int tank, int, int) { GetLabelTable()[GetParty(tank)->labelSlots[1]].target = 100; }},
      {"a unit label whose party lost its slot", [](int tank, int, int) { GetParty(tank)->labelSlots[1] = kNoIndex; }},
      {"a carried label whose carrier lost its slot",
       [](int, int carrier, int) { GetParty(carrier)->labelSlots[0] = kNoIndex; }},
      {"a slot naming another nation's victory label",
       [](int, int, int enemy) { GetParty(enemy)->labelSlots[0] = (u8)GetNationLabelRow(1, 8); }},
      {"a fallen nation with a party", [](int, int, int) { GetNation(2)->turnOfFall = 3; }},
      {"a party flagged 0x8000 between orders", [](int tank, int, int) { GetParty(tank)->flags |= kPartyInOrder; }},
  };
  for (const auto& c : cases) {
    Build();
    ASSERT_TRUE(CheckStateInvariants()) << "before: " << c.name;
    if (c.spoil) c.spoil(tank_, carrier_, enemy_);
    EXPECT_EQ((bool)CheckStateInvariants(), c.spoil == nullptr) << c.name;
    EXPECT_EQ((bool)CheckAllInvariants(), c.spoil == nullptr) << c.name;
    TearDown();
    SetUp();
  }
}

TEST_F(StateInvariants, AFallenNationHoldsNothingAndOnlyTheOrderPartyIsFlagged) {
  Build();
  // Nation 2 fallen without its party but still owning its city: a fault; the city neutral, none.
  RemovePartyFromHex(20, 20, enemy_);
  DeletePartyWithCargo(enemy_, 0);
  GetNation(2)->turnOfFall = 3;
  EXPECT_FALSE(CheckStateInvariants());
  GetSite(0)->owner = kNeutralOwner;
  GetHexCell(25, 25)->owner = kNeutralOwner;
  GetNation(2)->siteCounts[kSiteCity - kSiteCapital] = 0;
  ::testing::AssertionResult all = CheckAllInvariants();
  EXPECT_TRUE(all) << all.message();
  // While an order is in progress its party carries 0x8000; no other may.
  ASSERT_EQ(Select(tank_), 1);
  EXPECT_TRUE(CheckStateInvariants());
  GetParty(carrier_)->flags |= kPartyInOrder;
  EXPECT_FALSE(CheckStateInvariants());
}

}  // namespace
