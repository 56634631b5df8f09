// Control predicates as tables: controllers here and elsewhere, alliances, capitals, waiting
// parties, site allocation and leaving a carrier.
#include <gtest/gtest.h>

#include "game/control_predicates.h"
#include "game/selection.h"
#include "game/turn_driver.h"
#include "game/unit_orders.h"
#include "network/play_mode.h"
#include "tests/core/range_fixture.h"

namespace {

int g_slot = 0;
int g_host = 1;
int OwnSlot() { return g_slot; }
int IsHost() { return g_host; }
int SlotCountry(int slot) { return slot == 2 ? 3 : 0; }

class ControlTest : public RangeWorld {
 protected:
  void TearDown() override {
    SetSessionQueryHooks(nullptr);
    ResetTurnDriver();
    ResetPartyOrder(0);
    RangeWorld::TearDown();
  }
};

TEST_F(ControlTest, ControllersPlayedHere) {
  struct Case { int local, slot, controller, expected; };
  const Case cases[] = {
      {1, 0, 0, 0}, {1, 0, 1, 0}, {1, 0, 2, 1}, {1, 0, 3, 0}, {1, 0, 4, 1}, {1, 0, 5, 0},
      {0, 0, 2, 0}, {0, 0, 3, 0}, {0, 0, 4, 0}, {0, 0, 5, 1}, {0, 0, 6, 0},
      {0, 2, 5, 0}, {0, 2, 7, 1}, {0, 3, 8, 1}, {0, 3, 0, 0},
  };
  SessionQueryHooks hooks = {OwnSlot, SlotCountry, nullptr};
  SetSessionQueryHooks(&hooks);
  for (const Case& c : cases) {
    SetLocalGame(c.local);
    g_slot = c.slot;
    EXPECT_EQ(IsLocalHumanController(c.controller), c.expected)
        << "local " << c.local << " slot " << c.slot << " controller " << c.controller;
  }
  // In a network game exactly one nation is played here.
  SetLocalGame(0);
  g_slot = 2;
  for (int n = 1; n <= 4; ++n) SetController(n, 4 + n);
  int here = 0;
  for (int n = 0; n <= 5; ++n) here += IsNationLocalHuman(n);
  EXPECT_EQ(here, 1);
  EXPECT_EQ(IsNationLocalHuman(3), 1);
  EXPECT_EQ(GetLocalPlayerNationIndex(), 3);
  SetLocalGame(1);
  EXPECT_EQ(GetLocalPlayerNationIndex(), 255);
  EXPECT_EQ(IsNationLocalHuman(3), 0);
  SetController(1, kControllerComputer);
  EXPECT_EQ(IsCurrentNationComputer(), 1);
  GetGameHeader()->nationInCharge = 0;  // a map not yet started
  EXPECT_EQ(IsCurrentNationComputer(), 0);
}

TEST_F(ControlTest, Alliances) {
  Ally(1, 4);
  struct Case { int a, b, expected; };
  const Case cases[] = {{1, 1, 1}, {1, 4, 1}, {4, 1, 1}, {1, 2, 0}, {2, 3, 0}, {0, 1, 0}, {1, 5, 0}, {5, 5, 0}};
  for (const Case& c : cases) EXPECT_EQ(AreNationsAllied(c.a, c.b), c.expected) << c.a << "-" << c.b;
  EXPECT_EQ(GetAllianceMask(1), 0x09);
  EXPECT_EQ(GetAllianceMask(7), 0);
}

TEST_F(ControlTest, CapitalOrItsSubstitute) {
  LabelRecord* labels = GetLabelTable();
  PlaceSite(4, kSiteCity, 1, 3, 3, 2);
  PlaceSite(9, kSiteCapital, 1, 12, 14, 2);
  PlaceSite(12, kSiteCapital, 1, 20, 20, 2);
  PlaceSite(2, kSiteCapital, 2, 30, 30, 2);
  // Nation 2 lost its capital to nation 1 (owner changed) and has victory labels instead.
  GetSite(2)->owner = 1;
  labels[12 + 8].target = 255;               // free
  labels[12 + 9].target = 42;                // its party of slot 1 (index 41)
  labels[12 + 10].target = 222;              // a terrain label further on: not reached
  PlaceParty(2, 1, kTank, 33, 7);
  // Nation 3: a terrain label placed on a hex.
  labels[24 + 8].target = 222;
  labels[24 + 8].x = 6;
  labels[24 + 8].y = 9;
  // Nation 4: a label on a free party slot, and one out of range.
  labels[36 + 8].target = 400;
  struct Case { int nation, x, y; SiteRecord* site; };
  const Case cases[] = {
      {1, 30, 30, GetSite(2)}, {2, 33, 7, nullptr}, {3, 6, 9, nullptr},
      {4, 255, 255, nullptr},  {0, 255, 255, nullptr}, {5, 255, 255, nullptr},
  };
  for (const Case& c : cases) {
    u8 x = 0, y = 0;
    EXPECT_EQ(GetCapitalHex(c.nation, &x, &y), c.site) << c.nation;
    EXPECT_EQ(x, c.x) << c.nation;
    EXPECT_EQ(y, c.y) << c.nation;
  }
}

TEST_F(ControlTest, WaitingPartiesAndSiteAllocation) {
  SetController(1, kControllerHuman);
  SetController(2, kControllerComputer);
  u8 list[40];
  EXPECT_EQ(ListUnallocatedParties(1, list), 0);
  int a = PlaceParty(1, 7, kTank, 0, 0);
  int b = PlaceParty(1, 3, kTank, 0, 0);
  int out = PlaceParty(1, 5, kTank, 0, 0);
  PlaceParty(1, 9, kTank, 0, 0);  // deployed
  GetParty(a)->flags = kPartyFlag2;
  GetParty(b)->flags = kPartyFlag2 | kPartyActed;
  GetParty(out)->flags = kPartyFlag2 | kPartyFlag40;
  ASSERT_EQ(ListUnallocatedParties(1, list), 2);
  EXPECT_EQ(list[0], 3);
  EXPECT_EQ(list[1], 7);
  EXPECT_EQ(ListUnallocatedParties(5, list), 0);
  EXPECT_EQ(ListUnallocatedParties(0, list), 0);
  PlaceSite(10, kSiteAirBase, 1, 4, 4, 2);
  PlaceSite(11, kSiteCity, 1, 5, 5, 2);
  GetSite(11)->capacity = 0;
  PlaceSite(12, kSiteArmyBase, 2, 6, 6, 2);
  struct Case { const char* name; int site, expected; };
  const Case cases[] = {
      {"own base with waiting parties", 10, 2}, {"no storage", 11, 0}, {"another nation's", 12, 0},
      {"no site", 255, 0}, {"index out of range", 230, 0}, {"free row", 13, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckSiteAllocationAt(c.site), c.expected) << c.name;
  GetParty(a)->flags = 0;
  GetParty(b)->flags = 0;
  EXPECT_EQ(CheckSiteAllocationAt(10), 1);
  GetGameHeader()->nationInCharge = 2;
  EXPECT_EQ(CheckSiteAllocationAt(10), 0);
}

TEST_F(ControlTest, LeavingACarrier) {
  enum { kClassCarrier = 13, kClassLandingShip = 16, kClassTransport = 3 };
  GetWeaponTable()[kDestroyer].weaponClass = kClassLandingShip;
  GetWeaponTable()[kFighter].weaponClass = kClassCarrier;
  GetWeaponTable()[kUnarmed].weaponClass = kClassTransport;
  SetTerrain(4, 4, kTerrainShallows);
  PlaceSite(0, kSiteAirBase, 1, 8, 8, 2);
  int shipOnShallows = PlaceParty(1, 0, kDestroyer, 4, 4);
  int shipAtSea = PlaceParty(1, 1, kDestroyer, 5, 4);
  int carrier = PlaceParty(1, 2, kFighter, 6, 4);
  int lorry = PlaceParty(1, 3, kUnarmed, 7, 4);
  int stowedLorry = PlaceParty(1, 4, kUnarmed, 8, 8);
  GetParty(stowedLorry)->flags = kPartyStored;
  int free = 30;
  struct Case { const char* name; int carrier, expected; };
  const Case cases[] = {
      {"landing ship on shallows", shipOnShallows, 1}, {"landing ship at sea", shipAtSea, 0},
      {"carrier class", carrier, 1},                   {"transport in the field", lorry, 0},
      {"transport stowed on an air base", stowedLorry, 1}, {"carrier slot free", free, 0},
      {"carrier index out of range", 200, 0},
  };
  for (const Case& c : cases) {
    int cargo = PlaceParty(1, 20, kTank, 0, 0);
    GetParty(cargo)->flags = kPartyAboard;
    GetParty(cargo)->carrier = (u8)c.carrier;
    EXPECT_EQ(CanPartyLeaveCarrier(cargo), c.expected) << c.name;
  }
  EXPECT_EQ(CanPartyLeaveCarrier(lorry), 1);  // not aboard
  EXPECT_EQ(CanPartyLeaveCarrier(255), 0);
  EXPECT_EQ(CanPartyLeaveCarrier(free), 0);
}

TEST_F(ControlTest, OutOfThisUsersHands) {
  struct Case { int local, host, thinking, currentController, expected; };
  const Case cases[] = {
      {1, 1, 0, kControllerHuman, 0},    {1, 1, 1, kControllerHuman, 1},
      {1, 1, 0, kControllerComputer, 0}, {1, 1, 1, kControllerComputer, 1},
      {0, 1, 1, kControllerNetSlot0, 1}, {0, 1, 0, kControllerNetSlot0, 0},
      {0, 1, 0, kControllerComputer, 1},
      {0, 0, 1, kControllerNetSlot0, 0},  // a guest never thinks for its own nation: the person acts
      {0, 0, 0, kControllerNetSlot0, 0}, {0, 0, 0, 6, 1},
  };
  SessionQueryHooks hooks = {OwnSlot, SlotCountry, IsHost};
  SetSessionQueryHooks(&hooks);
  g_slot = 0;
  for (const Case& c : cases) {
    SetLocalGame(c.local);
    g_host = c.host;
    SetThinkingFlag(c.thinking);
    SetController(1, c.currentController);
    EXPECT_EQ(IsComputerOrRemoteInControl(), c.expected)
        << "local " << c.local << " host " << c.host << " thinking " << c.thinking << " controller "
        << c.currentController;
  }
}

TEST_F(ControlTest, SelectedSiteAndTheOrdersSavedCell) {
  SetController(1, kControllerHuman);
  PlaceSite(10, kSiteAirBase, 1, 4, 4, 2);
  int waiting = PlaceParty(1, 7, kTank, 0, 0);
  GetParty(waiting)->flags = kPartyFlag2;
  SelectHex(4, 4, 0);
  EXPECT_EQ(CheckSiteAllocation(), 2);
  SelectHex(5, 4, 0);
  EXPECT_EQ(CheckSiteAllocation(), 0);
  // The origin copy until the party moved away; then the destination copy.
  int tank = PlaceParty(1, 2, kTank, 8, 8);
  HexCell origin = {kTerrainForest, 1, (u8)tank, 10, 0, 0x01};
  HexCell destination = {kTerrainPlain, 0, 255, 255, 0x12, 0x03};
  *GetSavedOriginCell() = origin;
  *GetSavedDestinationCell() = destination;
  PartyOrderState* order = GetPartyOrderState();
  order->originX = order->destX = 8;
  order->originY = order->destY = 8;
  struct Case { int state, destX; const HexCell* expected; };
  const Case cases[] = {{kOrderSelected, 8, GetSavedOriginCell()}, {kOrderMoved, 8, GetSavedOriginCell()},
                        {kOrderSelected, 9, GetSavedOriginCell()}, {kOrderMoved, 9, GetSavedDestinationCell()}};
  for (const Case& c : cases) {
    order->state = c.state;
    order->destX = (u8)c.destX;
    EXPECT_EQ(GetOrderHexCopy(), c.expected) << c.state << " " << c.destX;
  }
  order->state = kOrderSelected;
  HexInfo info = {};
  info.x = 3;
  info.partyRecord = nullptr;
  GetOrderHexInfo(&info);
  EXPECT_EQ(info.x, 3);
  EXPECT_EQ(info.terrain, kTerrainForest);
  EXPECT_EQ(info.sightMask, 0x01);
  EXPECT_EQ(info.party, tank);
  EXPECT_EQ(info.weaponRecord, GetWeaponTable() + kTank);
  EXPECT_EQ(info.partyRecord, nullptr);
  EXPECT_EQ(info.siteRecord, GetSite(10));
  GetSavedOriginCell()->party = 190;  // a damaged byte names no record
  GetSavedOriginCell()->site = 250;
  GetOrderHexInfo(&info);
  EXPECT_EQ(info.weaponRecord, nullptr);
  EXPECT_EQ(info.siteRecord, nullptr);
}

}  // namespace
