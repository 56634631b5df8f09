// order_commands_test.cpp -- the order-finishing commands: cancel levels, stowing, boarding,
// transforming, the button states and the refusals.
#include <gtest/gtest.h>

#include "game/dialog_hooks.h"
#include "game/order_commands.h"
#include "game/turn_driver.h"
#include "game/unit_orders.h"
#include "network/relay_hooks.h"
#include "tests/core/invariants.h"
#include "tests/core/order_fixture.h"

namespace {

// Runs orders through the fixture's world: a test places parties and sites, picks a party with
// Select, walks it with PointAt, then finishes or cancels the order with OnOrderCommand. The walk
// is provisional until a finishing command spends fuel, and cancelling gives everything back.
// Button rows 0 to 5 are refreshed by UpdateCommandButtons, so tests that read them after a
// selection or walk call it first.
class OrderCommands : public OrderWorld {};

// Answer given by ChooseCarrier. It keeps its value between tests, so a test that installs the
// hook sets it first.
int g_carrierChoice = kNoIndex;
int ChooseCarrier() { return g_carrierChoice; }
// Process-wide count that the fixture does not reset, so each test that reads it sets it to 0
// beforehand.
int g_relays = 0;
void CountRelay() { ++g_relays; }

// Each cancel takes back one level: battle mode to move mode, then moved to selected, then
// selected to idle. The snapshot is taken before Select, so the last comparison proves that the
// whole round trip leaves the tables untouched, including the fuel of 50.
TEST_F(OrderCommands, ThreeCancelsFromAMovedUnitInBattleModeStepBackToIdle) {
  int tank = PlaceParty(1, 0, kOwTank, 10, 10, 50);
  TableImage before = TableImage::Take();
  ASSERT_TRUE(Select(tank));
  ASSERT_EQ(PointAt(13, 10), 1);
  ASSERT_EQ(OnOrderCommand(kCommandBattle), 1);
  EXPECT_EQ(GetPartyOrderState()->mode, kModeBattle);
  // In battle mode cancel, row 5, is the one button left enabled, so there is still a way back.
  for (int row = 0; row < 5; ++row) EXPECT_EQ(GetCommandButtonState(row), 0) << "row " << row;
  EXPECT_EQ(GetCommandButtonState(5), 1);
  EXPECT_EQ(OnOrderCommand(kCommandTransform), 0) << "a disabled button does nothing";

  ASSERT_EQ(OnOrderCommand(kCommandCancel), 1);  // drops the mode
  EXPECT_EQ(GetPartyOrderState()->mode, kModeMove);
  EXPECT_EQ(GetPartyOrderState()->state, kOrderMoved);
  EXPECT_EQ(GetHexCell(13, 10)->party, tank);
  EXPECT_EQ(LastCommandWindowShow(), 1);
  ASSERT_EQ(OnOrderCommand(kCommandCancel), 1);  // back at the origin
  EXPECT_EQ(GetPartyOrderState()->state, kOrderSelected);
  EXPECT_EQ(GetHexCell(10, 10)->party, tank);
  EXPECT_EQ(LastCommandWindowShow(), 1);
  ASSERT_EQ(OnOrderCommand(kCommandCancel), 1);  // the selection is dropped
  EXPECT_EQ(GetPartyOrderState()->state, kOrderIdle);
  EXPECT_EQ(LastCommandWindowShow(), 0);
  EXPECT_EQ(Party(tank)->x, 10);
  EXPECT_EQ(int(Party(tank)->fuel), 50);
  EXPECT_EQ(before.FirstDifference(TableImage::Take()), "");
}

// The fighter stands on the air base already, yet stowing costs fuel: the fixture gives it speed
// 10 and the idle fuel flag, so 10 / 2 = 5 is taken and 50 becomes 45.
TEST_F(OrderCommands, StowingSpendsTheMoveFuelEvenWithoutAMoveAndRestoresTheCell) {
  int base = PlaceSite(0, kSiteAirBase, 1, 10, 10);
  int fighter = PlaceParty(1, 0, kOwFighter, 10, 10, 50);
  // Copied by value, because the order writes to the live cell. The only change expected
  // afterwards is that the party field becomes empty.
  HexCell cellBefore = *GetHexCell(10, 10);
  g_relays = 0;
  // Installed on the hooks that SetUp has just reset. TearDown resets them again, so the counter
  // does not stay attached for the next test.
  GetRelayHooks()->relayUnitOrder = CountRelay;
  ASSERT_TRUE(Select(fighter));
  UpdateCommandButtons();
  ASSERT_EQ(GetCommandButtonState(3), 1);
  ASSERT_EQ(OnOrderCommand(kCommandStow), 1);
  const PartyRecord* p = Party(fighter);
  EXPECT_EQ(int(p->fuel), 45) << "half the speed for an aircraft that burns fuel when idle";
  EXPECT_TRUE(p->flags & kPartyStored);
  EXPECT_TRUE(p->flags & kPartyActed);
  EXPECT_EQ(GetSite(base)->stored[0], fighter);
  HexCell expected = cellBefore;
  expected.party = kNoIndex;
  EXPECT_EQ(memcmp(GetHexCell(10, 10), &expected, sizeof expected), 0);
  EXPECT_EQ(g_relays, 1);
  EXPECT_EQ(GetPartyOrderState()->state, kOrderIdle);
  EXPECT_TABLE_INVARIANTS();
}

// Three plain hexes cost one fuel each, so 50 becomes 47. Unlike the fighter, the tank has no idle
// fuel flag and pays for its steps alone. Both ends of the walk must finish without a party, while
// the destination keeps its site.
TEST_F(OrderCommands, StowingAfterAMoveRestoresTheDestinationCell) {
  int base = PlaceSite(0, kSiteArmyBase, 1, 13, 10);
  int tank = PlaceParty(1, 0, kOwTank, 10, 10, 50);
  HexCell baseCell = *GetHexCell(13, 10);
  ASSERT_TRUE(Select(tank));
  ASSERT_EQ(PointAt(13, 10), 1);
  UpdateCommandButtons();
  ASSERT_EQ(GetCommandButtonState(3), 1);
  ASSERT_EQ(OnOrderCommand(kCommandStow), 1);
  EXPECT_EQ(int(Party(tank)->fuel), 47);
  EXPECT_EQ(Party(tank)->x, 13);
  EXPECT_EQ(GetSite(base)->stored[0], tank);
  EXPECT_EQ(GetHexCell(13, 10)->party, kNoIndex);
  EXPECT_EQ(GetHexCell(13, 10)->site, baseCell.site);
  EXPECT_EQ(GetHexCell(10, 10)->party, kNoIndex);
  EXPECT_TABLE_INVARIANTS();
}

// The base lies at the origin, so the tank can be stowed once the walk to (13, 10) is cancelled. A
// step count left over from that walk would show up here as 47 instead of 50.
TEST_F(OrderCommands, AnUndoneWalkIsNotChargedByALaterStow) {
  PlaceSite(0, kSiteArmyBase, 1, 10, 10);
  int tank = PlaceParty(1, 0, kOwTank, 10, 10, 50);
  ASSERT_TRUE(Select(tank));
  ASSERT_EQ(PointAt(13, 10), 1);
  ASSERT_EQ(OnOrderCommand(kCommandCancel), 1);  // back to the origin, nothing spent
  ASSERT_EQ(OnOrderCommand(kCommandStow), 1);
  EXPECT_EQ(int(Party(tank)->fuel), 50) << "the cancelled walk's steps are not paid";
  EXPECT_EQ(Party(tank)->x, 10);
  EXPECT_TABLE_INVARIANTS();
}

// The ship is placed and stored before the tank is placed, because storing it empties the cell
// that the tank then takes. With zero steps walked the fuel stays at 50.
TEST_F(OrderCommands, BoardingWithoutMovingSpendsNothingAndRestoresTheCell) {
  int base = PlaceSite(0, kSiteNavalBase, 1, 10, 10);
  int ship = PlaceParty(1, 0, kOwLandingShip, 10, 10);
  StoreInSite(ship, base);
  int tank = PlaceParty(1, 1, kOwTank, 10, 10, 50);
  HexCell cellBefore = *GetHexCell(10, 10);
  g_carrierChoice = ship;
  GetDialogHooks()->chooseCarrier = ChooseCarrier;
  ASSERT_TRUE(Select(tank));
  UpdateCommandButtons();
  // A naval base does not take the tank itself, so stowing is off and boarding is offered instead.
  EXPECT_EQ(GetCommandButtonState(3), 0);
  ASSERT_EQ(GetCommandButtonState(4), 1);
  ASSERT_EQ(OnOrderCommand(kCommandLoad), 1);
  const PartyRecord* p = Party(tank);
  EXPECT_EQ(int(p->fuel), 50);
  // The link is kept on both sides: the rider carries the flag and the carrier's index, and the
  // carrier lists the rider and counts it.
  EXPECT_TRUE(p->flags & kPartyAboard);
  EXPECT_EQ(p->carrier, ship);
  EXPECT_EQ(Party(ship)->cargo[0], tank);
  EXPECT_EQ(Party(ship)->cargoCount, 1);
  HexCell expected = cellBefore;
  expected.party = kNoIndex;
  EXPECT_EQ(memcmp(GetHexCell(10, 10), &expected, sizeof expected), 0);
  EXPECT_TABLE_INVARIANTS();
}

// The walk of three hexes is paid on boarding, 50 to 47, even though the party leaves the map at
// its end.
TEST_F(OrderCommands, BoardingAfterAMoveSpendsFuelAndRestoresTheDestinationCell) {
  int base = PlaceSite(0, kSiteNavalBase, 1, 13, 10);
  int ship = PlaceParty(1, 0, kOwLandingShip, 13, 10);
  StoreInSite(ship, base);
  int tank = PlaceParty(1, 1, kOwTank, 10, 10, 50);
  // Taken after the ship was stored and before the tank arrives, so the copy has no party and can
  // be compared whole, without adjusting a field.
  HexCell baseCell = *GetHexCell(13, 10);
  g_carrierChoice = ship;
  GetDialogHooks()->chooseCarrier = ChooseCarrier;
  ASSERT_TRUE(Select(tank));
  ASSERT_EQ(PointAt(13, 10), 1);
  UpdateCommandButtons();
  ASSERT_EQ(GetCommandButtonState(4), 1);
  ASSERT_EQ(OnOrderCommand(kCommandLoad), 1);
  EXPECT_EQ(int(Party(tank)->fuel), 47);
  EXPECT_TRUE(Party(tank)->flags & kPartyAboard);
  EXPECT_EQ(memcmp(GetHexCell(13, 10), &baseCell, sizeof baseCell), 0);
  EXPECT_EQ(GetHexCell(10, 10)->party, kNoIndex);
  EXPECT_TABLE_INVARIANTS();
}

// No chooseCarrier hook is installed here. The snapshot is taken after Select, so the comparison
// covers just the refused command, and the order stays selected with the command window shown for
// another try.
TEST_F(OrderCommands, ACancelledCarrierChoiceLeavesTheOrderAsItWas) {
  int base = PlaceSite(0, kSiteNavalBase, 1, 10, 10);
  int ship = PlaceParty(1, 0, kOwLandingShip, 10, 10);
  StoreInSite(ship, base);
  int tank = PlaceParty(1, 1, kOwTank, 10, 10, 50);
  ASSERT_TRUE(Select(tank));
  TableImage before = TableImage::Take();
  ASSERT_EQ(OnOrderCommand(kCommandLoad), 0);  // the headless boarding dialog is cancelled
  EXPECT_EQ(GetPartyOrderState()->state, kOrderSelected);
  EXPECT_EQ(GetPartyOrderState()->mode, kModeMove);
  EXPECT_EQ(LastCommandWindowShow(), 1);
  EXPECT_EQ(before.FirstDifference(TableImage::Take()), "");
}

// With a computer controller and the thinking flag set, the carrier comes from the order's
// targetParty and not from the dialog. The bad values include the no-index marker, a party slot
// that was never placed, and the tank itself.
TEST_F(OrderCommands, ABadCarrierFromTheExecutorChangesNothing) {
  SetController(1, kControllerComputer);
  SetThinkingFlag(1);
  int tank = PlaceParty(1, 1, kOwTank, 10, 10, 50);
  ASSERT_TRUE(Select(tank));
  TableImage before = TableImage::Take();
  for (int carrier : {200, (int)kNoIndex, 39, tank}) {
    GetPartyOrderState()->targetParty = (u8)carrier;
    EXPECT_EQ(OnOrderCommand(kCommandLoad), 0) << carrier;
    EXPECT_EQ(before.FirstDifference(TableImage::Take()), "") << carrier;
  }
}

// A carrier with no cargo place left refuses the boarding before anything moves: the party
// stays where the order put it (and the executor's cancels bring it home), never off the map.
TEST_F(OrderCommands, AFullCarrierRefusesTheBoardingAndThePartyStaysWhereItStood) {
  // Runs the same refusal along both routes: first with the carrier in targetParty, then with a
  // person answering through the dialog hook.
  for (int executor : {1, 0}) {
    if (executor) {
      SetController(1, kControllerComputer);
      SetThinkingFlag(1);
    }
    int base = PlaceSite(0, kSiteNavalBase, 1, 13, 10);
    int full = PlaceParty(1, 0, kOwLandingShip, 13, 10);
    int roomy = PlaceParty(1, 1, kOwLandingShip, 13, 10);
    StoreInSite(full, base);
    StoreInSite(roomy, base);
    // The riders are put together by hand. They are placed away from the base so that PlaceParty
    // does not overwrite its cell, their own cells are then emptied, and their coordinates are set
    // to the ship's.
    for (int slot = 0; slot < 2; ++slot) {  // two riders fill the first ship's two places
      int rider = PlaceParty(1, 2 + slot, kOwTank, 20 + slot, 20);
      GetHexCell(20 + slot, 20)->party = kNoIndex;
      Party(rider)->flags |= kPartyAboard;
      Party(rider)->carrier = (u8)full;
      Party(rider)->x = 13;
      Party(rider)->y = 10;
      Party(full)->cargo[slot] = (u8)rider;
    }
    // The count and the flag have to agree with the two cargo entries written above, since the
    // table invariants are checked at the end of the pass.
    Party(full)->cargoCount = 2;
    Party(full)->flags |= kPartyCarrying;
    int tank = PlaceParty(1, 4, kOwTank, 10, 10, 50);
    // Two snapshots serve two checks: this one is compared after the cancels have brought the tank
    // home, the later one right after the refusal, when the tank must still stand at (13, 10).
    TableImage start = TableImage::Take();
    ASSERT_TRUE(Select(tank));
    ASSERT_EQ(PointAt(13, 10), 1);
    UpdateCommandButtons();
    // The button is enabled thanks to the second ship, so the refusal below comes from the command
    // checking the chosen carrier, not from a disabled button.
    ASSERT_EQ(GetCommandButtonState(4), 1) << "the other ship has room";
    TableImage moved = TableImage::Take();
    // Both sources name the full ship, so whichever one the current pass reads gives the same
    // choice.
    GetPartyOrderState()->targetParty = (u8)full;
    g_carrierChoice = full;
    GetDialogHooks()->chooseCarrier = ChooseCarrier;
    EXPECT_EQ(OnOrderCommand(kCommandLoad), 0) << "executor " << executor;
    EXPECT_EQ(moved.FirstDifference(TableImage::Take()), "") << "executor " << executor;
    EXPECT_EQ(GetPartyOrderState()->state, kOrderMoved);
    EXPECT_EQ(GetHexCell(13, 10)->party, tank) << "the party stands where the order put it";
    EXPECT_FALSE(Party(tank)->flags & kPartyAboard);
    if (!executor) { EXPECT_EQ(LastCommandWindowShow(), 1) << "the person may choose again"; }
    while (GetPartyOrderState()->state != kOrderIdle) ASSERT_EQ(OnOrderCommand(kCommandCancel), 1);
    EXPECT_EQ(start.FirstDifference(TableImage::Take()), "") << "executor " << executor;
    EXPECT_EQ(GetHexCell(10, 10)->party, tank);
    EXPECT_TABLE_INVARIANTS();
    // Rebuilds the world between passes, which also makes nation 1 human again for the second one.
    // The framework's own SetUp and TearDown still pair up, because each pass ends with a fresh
    // SetUp.
    TearDown();
    SetUp();
  }
}

// The executor's boarding (the carrier chosen by the computer) relays a load order, so that a
// machine replaying it boards too instead of only moving the party.
int g_relayedMode = -1, g_relayedCarrier = -1;
// Copies the mode and carrier while the relay call is running, because the order state is shared
// and may change once the command has finished.
void RecordRelayedOrder() {
  g_relayedMode = GetPartyOrderState()->mode;
  g_relayedCarrier = GetPartyOrderState()->targetParty;
}

// A relayed move order would leave the tank beside the ship on the replaying machine, so both the
// load mode and the carrier's index must be in place when the hook is called.
TEST_F(OrderCommands, TheExecutorsBoardingIsRelayedAsALoad) {
  SetController(1, kControllerComputer);
  SetThinkingFlag(1);
  int base = PlaceSite(0, kSiteNavalBase, 1, 10, 10);
  int ship = PlaceParty(1, 0, kOwLandingShip, 10, 10);
  StoreInSite(ship, base);
  int tank = PlaceParty(1, 1, kOwTank, 10, 10, 50);
  ASSERT_TRUE(Select(tank));
  GetPartyOrderState()->targetParty = (u8)ship;
  GetRelayHooks()->relayUnitOrder = RecordRelayedOrder;
  ASSERT_EQ(OnOrderCommand(kCommandLoad), 1);
  EXPECT_TRUE(Party(tank)->flags & kPartyAboard);
  EXPECT_EQ(g_relayedMode, kModeLoad);
  EXPECT_EQ(g_relayedCarrier, ship);
}

// The target weapon comes from the infantry's transformTarget in the fixture's weapon table. Two
// hexes walked take the fuel from 50 to 48, and unlike stowing or boarding the party stays on its
// destination cell.
TEST_F(OrderCommands, TransformChangesTheWeaponSpendsFuelAndCompletes) {
  int infantry = PlaceParty(1, 0, kOwInfantry, 10, 10, 50);
  g_relays = 0;
  GetRelayHooks()->relayUnitOrder = CountRelay;
  ASSERT_TRUE(Select(infantry));
  ASSERT_EQ(PointAt(12, 10), 1);
  UpdateCommandButtons();
  ASSERT_EQ(GetCommandButtonState(2), 1);
  ASSERT_EQ(OnOrderCommand(kCommandTransform), 1);
  const PartyRecord* p = Party(infantry);
  EXPECT_EQ(p->weapon, kOwOccupier);
  EXPECT_TRUE(p->flags & kPartyTransformed);
  EXPECT_TRUE(p->flags & kPartyActed);
  EXPECT_EQ(int(p->fuel), 48);
  EXPECT_EQ(p->x, 12);
  EXPECT_EQ(GetHexCell(12, 10)->party, infantry);
  EXPECT_EQ(g_relays, 1);
  EXPECT_EQ(GetPartyOrderState()->state, kOrderIdle);
  EXPECT_TABLE_INVARIANTS();
}

// The plane has both cargo places free, so boarding would be possible. The base takes the fighter
// as well, and then only the stow button is enabled.
TEST_F(OrderCommands, StowBeatsBoardOnABaseWhereBothArePossible) {
  int base = PlaceSite(0, kSiteAirBase, 1, 10, 10);
  int plane = PlaceParty(1, 0, kOwTransportPlane, 10, 10);
  StoreInSite(plane, base);
  // Changes the shared weapon table for this test alone; SetUp writes the fighter's record afresh
  // for the next one.
  GetWeaponTable()[kOwFighter].boardFlags = 0x04;  // may board transport planes
  int fighter = PlaceParty(1, 1, kOwFighter, 10, 10, 50);
  ASSERT_TRUE(Select(fighter));
  UpdateCommandButtons();
  EXPECT_EQ(GetCommandButtonState(3), 1);
  EXPECT_EQ(GetCommandButtonState(4), 0);
  EXPECT_EQ(GetCommandButtonState(2), 0) << "a fighter does not transform";
}

TEST_F(OrderCommands, IdsOutsideTheSixAndCommandsWithoutAnOrderAreIgnored) {
  for (int id : {20040, 20047, 0, -1}) EXPECT_EQ(OnOrderCommand(id), 0) << id;
  // The six valid ids are refused too while no party is selected.
  for (int id = kCommandBattle; id <= kCommandCancel; ++id) EXPECT_EQ(OnOrderCommand(id), 0) << "idle " << id;
  EXPECT_EQ(GetCommandButtonState(6), 0);
  // Row 9 is outside the six rows, and writing to it must not switch on one of the rows checked
  // below.
  SetCommandButtonState(9, 1);
  UpdateCommandButtons();  // idle: nothing to finish
  for (int row = 0; row < 5; ++row) EXPECT_EQ(GetCommandButtonState(row), 0) << row;
  EXPECT_EQ(GetCommandButtonState(5), 1);
}

}  // namespace
