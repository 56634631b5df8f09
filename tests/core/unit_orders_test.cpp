// unit_orders_test.cpp -- the unit-order state machine: selection, walking, completion,
// cancelling, hidden parties and ambushes, replay on another machine, map repair.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/fog_of_war.h"
#include "game/hex_geometry.h"
#include "game/move_range.h"
#include "game/order_commands.h"
#include "game/selection.h"
#include "game/turn_driver.h"
#include "game/unit_orders.h"
#include "graphics/message_boxes.h"
#include "network/relay_hooks.h"
#include "support/seeded_random.h"
#include "tests/core/invariants.h"
#include "tests/core/order_fixture.h"

namespace {

// The tests drive one unit order at a time through the global order state: a party is placed,
// selected, pointed at a hex and then confirmed or cancelled. A hex cell names the party standing
// on it, while the party record holds its own position, so the checks after a step tell which of
// the two has changed. TableImage snapshots catch leftovers of orders that were refused or
// cancelled. Where a hidden party interferes, a relay hook records the order, and one test replays
// it on restored tables with the same random seed to get the same result.
class UnitOrders : public OrderWorld {};

// What the relay saw of the order when it was relayed.
struct RelayedOrder {
  // Held by value, because the order state is global and is already idle again by the time a test
  // looks at an order that ended on the way.
  int party, destX, destY, mode, state;
};
// RecordRelay takes no argument, so the record has to live outside the tests. It survives from one
// order to the next: clear it before installing the hook, or the size checks count older orders.
std::vector<RelayedOrder> g_relayed;
void RecordRelay() {
  const PartyOrderState* o = GetPartyOrderState();
  g_relayed.push_back({o->party, o->destX, o->destY, o->mode, o->state});
}

TEST_F(UnitOrders, SelectionRefusesOtherNationsActedWaitingAndOutOfOrder) {
  int own = PlaceParty(1, 0, kOwTank, 10, 10);
  int enemy = PlaceParty(2, 0, kOwTank, 20, 20);
  struct Case {
    int party;
    u16 flags;
    int selected;
  } cases[] = {
      {own, 0, 1}, {enemy, 0, 0}, {own, kPartyActed, 0}, {own, kPartyFlag2, 0}, {own, kPartyFlag40, 0},
      {kNoIndex, 0, 0},
  };
  // The cases share one pair of parties. The chosen party gets exactly the case's flags before the
  // selection and 0 afterwards, so no flag leaks into the next case.
  for (const Case& c : cases) {
    if (c.party != kNoIndex) Party(c.party)->flags = c.flags;
    // Taken after the case's flags are written; otherwise a refused selection would show the
    // test's own flag as a difference.
    TableImage before = TableImage::Take();
    // With kNoIndex there is no record to read a position from, so an empty hex stands in for it.
    int x = c.party == kNoIndex ? 5 : Party(c.party)->x, y = c.party == kNoIndex ? 5 : Party(c.party)->y;
    EXPECT_EQ(SelectOrderParty(c.party, x, y), c.selected) << c.party << " flags " << c.flags;
    EXPECT_EQ(GetPartyOrderState()->state, c.selected ? kOrderSelected : kOrderIdle);
    if (!c.selected) {
      EXPECT_EQ(before.FirstDifference(TableImage::Take()), "");
    }
    if (c.selected) {
      EXPECT_TRUE(Party(own)->flags & kPartyInOrder);
      EXPECT_EQ(SelectOrderParty(c.party, x, y), 0) << "only one order at a time";
      // From the selected state a single cancel ends the order. Without it the next case would be
      // refused for the open order and not for its own reason.
      OnOrderCommand(kCommandCancel);
      EXPECT_EQ(GetPartyOrderState()->state, kOrderIdle);
    }
    if (c.party != kNoIndex) Party(c.party)->flags = 0;
  }
}

// Cancelling goes back one stage at a time: from moved to selected, then from selected to idle.
// Each stage has to undo its own changes, and only after the second one must the tables equal the
// image taken before the selection.
TEST_F(UnitOrders, SelectMoveCancelLeavesCellsFuelFlagsAndSightUnchanged) {
  int tank = PlaceParty(1, 0, kOwTank, 10, 10);
  PlaceParty(1, 1, kOwScout, 12, 10);
  PlaceParty(2, 0, kOwTank, 30, 30);
  TableImage before = TableImage::Take();

  ASSERT_TRUE(Select(tank));
  EXPECT_TABLE_INVARIANTS();
  // Pointing already moves the party in the hex cells, while its record keeps the origin. The
  // first cancel relies on that kept position to put the party back.
  ASSERT_EQ(PointAt(13, 13), 1);
  EXPECT_EQ(GetPartyOrderState()->state, kOrderMoved);
  EXPECT_EQ(GetHexCell(13, 13)->party, tank);
  EXPECT_EQ(GetHexCell(10, 10)->party, kNoIndex);
  EXPECT_EQ(Party(tank)->x, 10) << "the position changes only when the order completes";
  EXPECT_TABLE_INVARIANTS();

  ASSERT_EQ(OnOrderCommand(kCommandCancel), 1);  // back to selected, at the origin
  EXPECT_EQ(GetPartyOrderState()->state, kOrderSelected);
  EXPECT_EQ(GetHexCell(10, 10)->party, tank);
  EXPECT_EQ(GetHexCell(13, 13)->party, kNoIndex);
  EXPECT_TRUE(IsHexReached(14, 10)) << "the range is shown again from the origin";
  EXPECT_EQ(LastCommandWindowShow(), 1);
  EXPECT_TABLE_INVARIANTS();

  ASSERT_EQ(OnOrderCommand(kCommandCancel), 1);  // the order is gone
  EXPECT_EQ(GetPartyOrderState()->state, kOrderIdle);
  EXPECT_EQ(LastCommandWindowShow(), 0);
  EXPECT_EQ(before.FirstDifference(TableImage::Take()), "");
  EXPECT_EQ(OnOrderCommand(kCommandCancel), 0) << "idle: nothing to cancel";
}

// Here the order runs to its end. Four steps from column 10 to column 14 cost one fuel each, so 50
// becomes 46, and the flags must equal kPartyActed exactly, which also proves that kPartyInOrder
// was taken off.
TEST_F(UnitOrders, ConfirmedMoveTakesPositionFuelActedAndSight) {
  int tank = PlaceParty(1, 0, kOwTank, 10, 10, 50);
  ASSERT_TRUE(Select(tank));
  EXPECT_EQ(ConfirmAt(14, 10), 0) << "not moved yet";
  ASSERT_EQ(PointAt(14, 10), 1);
  EXPECT_EQ(ConfirmAt(13, 10), 0) << "only the destination completes";
  ASSERT_EQ(ConfirmAt(14, 10), 1);
  const PartyRecord* p = Party(tank);
  EXPECT_EQ(p->x, 14);
  EXPECT_EQ(p->y, 10);
  EXPECT_EQ(int(p->fuel), 46);
  EXPECT_EQ(int(p->flags), kPartyActed);
  EXPECT_EQ(GetHexCell(14, 10)->party, tank);
  EXPECT_EQ(GetHexCell(10, 10)->party, kNoIndex);
  // A tank at (10, 10) does not even see a hex three columns away, as the hidden party tests
  // assert, so (16, 10) can only be seen from the new position.
  EXPECT_TRUE(IsHexVisibleToNation(16, 10, 1)) << "sight around the destination";
  EXPECT_EQ(GetSelectedUnitIndex(), tank);
  EXPECT_EQ(GetPartyOrderState()->state, kOrderIdle);
  EXPECT_TABLE_INVARIANTS();
}

// The party's own hex is a valid destination with no steps. Confirming there costs no fuel but
// still uses up the party's action.
TEST_F(UnitOrders, ConfirmInPlaceCompletesWithoutFuel) {
  int tank = PlaceParty(1, 0, kOwTank, 10, 10, 50);
  ASSERT_TRUE(Select(tank));
  ASSERT_EQ(PointAt(10, 10), 1);
  ASSERT_EQ(ConfirmAt(10, 10), 1);
  EXPECT_EQ(int(Party(tank)->fuel), 50);
  EXPECT_EQ(int(Party(tank)->flags), kPartyActed);
  EXPECT_TABLE_INVARIANTS();
}

TEST_F(UnitOrders, DestinationOutsideTheRangeIsRefused) {
  int tank = PlaceParty(1, 0, kOwTank, 10, 10, 3);  // fuel 3 limits the range to 3
  ASSERT_TRUE(Select(tank));
  EXPECT_EQ(PointAt(14, 10), 0);
  // A refused destination leaves the order open, so the next hex can be pointed at without
  // selecting again: (14, 10) is four steps away, (13, 10) is three.
  EXPECT_EQ(GetPartyOrderState()->state, kOrderSelected);
  EXPECT_EQ(PointAt(13, 10), 1);
}

TEST_F(UnitOrders, VisiblePartyWhereNeitherStowNorBoardIsRefused) {
  int tank = PlaceParty(1, 0, kOwTank, 10, 10);
  PlaceParty(1, 1, kOwScout, 12, 10);
  ASSERT_TRUE(Select(tank));
  EXPECT_EQ(PointAt(12, 10), 0);
  EXPECT_EQ(GetPartyOrderState()->state, kOrderSelected);
  // The refused hex must not stay behind as the pointed one; the order still points at the tank's
  // own column.
  EXPECT_EQ(GetPartyOrderState()->pointedX, 10);
  EXPECT_TABLE_INVARIANTS();
}

// The range cannot show the unseen scout, so (15, 10) is accepted and the walk finds the obstacle.
// The tank enters columns 11 and 12, is refused at 13 and pays for all three, so 50 becomes 47.
TEST_F(UnitOrders, HiddenPartyInThePathStopsTheMoveAndTheRefusedStepIsPaid) {
  int tank = PlaceParty(1, 0, kOwTank, 10, 10, 50);
  int scout = PlaceParty(2, 0, kOwScout, 13, 10);  // unarmed: cannot ambush; unseen at distance 3
  // This is a precondition: a party that was seen would already block its hex in the range, and
  // the walk would never run into it.
  ASSERT_FALSE(IsHexVisibleToNation(13, 10, 1));
  g_relayed.clear();
  GetRelayHooks()->relayUnitOrder = RecordRelay;
  ASSERT_TRUE(Select(tank));
  // A return of 0 does not mean that nothing happened. The order completed at the hex where the
  // walk stopped, so the record, the fuel and the idle state have to be checked to tell this from
  // a refusal.
  EXPECT_EQ(PointAt(15, 10), 0) << "the order ended on the way";
  const PartyRecord* p = Party(tank);
  EXPECT_EQ(p->x, 12);
  EXPECT_EQ(p->y, 10);
  EXPECT_TRUE(p->flags & kPartyActed);
  EXPECT_EQ(int(p->fuel), 50 - 3) << "two steps made and the refused one";
  EXPECT_EQ(GetHexCell(13, 10)->party, scout);
  EXPECT_EQ(GetPartyOrderState()->state, kOrderIdle);
  ASSERT_EQ(g_relayed.size(), 1u);
  EXPECT_EQ(g_relayed[0].destX, 15) << "the relay carries the hex the order pointed at";
  EXPECT_TABLE_INVARIANTS();
}

// Without fog the enemy is known before the range is computed, so its hex is left out from the
// start, and a move elsewhere goes through pointing and confirming as usual.
TEST_F(UnitOrders, FogOffMeansNoAmbushAndVisibleEnemiesBlock) {
  SetFog(0);
  int tank = PlaceParty(1, 0, kOwTank, 10, 10, 50);
  PlaceParty(2, 0, kOwTank, 13, 10);
  ASSERT_TRUE(Select(tank));
  EXPECT_FALSE(IsHexReached(13, 10)) << "a visible enemy blocks its hex";
  ASSERT_EQ(PointAt(12, 11), 1);
  ASSERT_EQ(ConfirmAt(12, 11), 1);
  EXPECT_EQ(Party(tank)->x, 12);
  EXPECT_TABLE_INVARIANTS();
}

TEST_F(UnitOrders, AmbusherNextToThePathStopsTheMoverAndShowsTheNotice) {
  int tank = PlaceParty(1, 0, kOwTank, 10, 10, 50);
  int enemy = PlaceParty(2, 0, kOwTank, 13, 11);  // next to (12, 10)... and unseen
  ASSERT_FALSE(IsHexVisibleToNation(13, 11, 1));
  // Recorded message boxes would otherwise carry over and upset the count of exactly one notice
  // below.
  ClearRecordedMessageBoxes();
  ASSERT_TRUE(Select(tank));
  EXPECT_EQ(PointAt(16, 10), 0);
  EXPECT_EQ(GetPartyOrderState()->state, kOrderIdle);
  const PartyRecord* p = Party(tank);
  // A destroyed party has kNoIndex as its weapon, and its position would mean nothing. The mover
  // must have survived before the distance to the ambusher is measured.
  ASSERT_NE(p->weapon, kNoIndex);
  EXPECT_TRUE(p->flags & kPartyActed);
  // The test asks for a hex beside the ambusher, not for one particular hex of the path.
  EXPECT_LT(GetHexDistance(p->x, p->y, 13, 11), 2) << "stopped next to the ambusher";
  EXPECT_EQ(GetHexCell(13, 11)->party, enemy);
  EXPECT_LT(p->morale, 20) << "the ambusher's counter-attack hit the mover";
  EXPECT_EQ(Party(enemy)->morale, 20 - 6) << "the mover dealt nothing";
  EXPECT_TRUE(p->flags & kPartyNoMoraleGain);
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, " ");
  // Searching backwards from position 0 can match only at the very start, so this checks the
  // beginning of the text and leaves the rest open.
  EXPECT_EQ(GetRecordedMessageBoxes()[0].text.rfind("敵W0", 0), 0u);
  EXPECT_TABLE_INVARIANTS();
}

// Replays a relayed move on this machine's tables as the executor does for an order of another
// machine: select at the party's position, compute the range, point, confirm, reset.
void ReplayMove(int party, int destX, int destY) {
  // An order still open would make the selection below fail, since only one can exist at a time.
  ResetPartyOrder(0);
  // The relayed order carries the party and the destination but no origin, so the start comes from
  // this machine's own table, which must still be as it was before the order.
  int x = GetParty(party)->x, y = GetParty(party)->y;
  SelectHex(x, y, 0);
  SelectOrderParty(party, x, y);
  CalcUnitMoveRange(party, x, y);
  SelectHex(destX, destY, 0);
  SetOrderDestination(GetHexCell(destX, destY)->party, destX, destY);
  // The results are ignored on purpose. When a hidden party ends the order during the walk, this
  // confirm finds nothing to complete and must leave the tables alone; the caller compares the
  // tables instead.
  ConfirmOrderAtHex(party, destX, destY);
  ResetPartyOrder(1);
}

TEST_F(UnitOrders, AReplayedAmbushedMoveChargesTheSameStepsEverywhere) {
  struct Case {
    const char* name;
    int weapon, x, y;  // the hidden party of nation 2
  } cases[] = {{"hidden party in the path", kOwScout, 13, 10}, {"ambusher beside the path", kOwTank, 13, 11}};
  for (const Case& c : cases) {
    int tank = PlaceParty(1, 0, kOwTank, 10, 10, 50);
    PlaceParty(2, 0, c.weapon, c.x, c.y);
    TableImage start = TableImage::Take();
    // Both runs start from the same seed, so random draws made on the way cannot cause a
    // difference by themselves.
    SetLocalRandomSeed(1234);
    g_relayed.clear();
    GetRelayHooks()->relayUnitOrder = RecordRelay;
    ASSERT_TRUE(Select(tank));
    PointAt(16, 10);
    // Asserted, not just expected, because the replay reads element 0.
    ASSERT_EQ(g_relayed.size(), 1u) << c.name;
    TableImage acting = TableImage::Take();

    // The other machine: the same tables before the order, the relayed order replayed.
    GetRelayHooks()->relayUnitOrder = nullptr;
    // The hook is off by now, so the replay is not recorded as a second order. The copies bring
    // back only hexes and parties; the order state is reset by ReplayMove.
    memcpy(GetHexTable(), start.hexes.data(), start.hexes.size());
    memcpy(GetPartyTable(), start.parties.data(), start.parties.size());
    SetLocalRandomSeed(1234);
    ReplayMove(g_relayed[0].party, g_relayed[0].destX, g_relayed[0].destY);
    EXPECT_EQ(acting.FirstDifference(TableImage::Take()), "") << c.name;
    // googletest calls these once per test, so the second case gets its fresh world by hand.
    TearDown();
    SetUp();
  }
}

// The fighter makes one step but is charged at least half its speed, so its 5 fuel drops to 0 and
// it is lost. The tank uses its 2 fuel on two steps and stays on the map, so only the aircraft is
// destroyed by an empty tank.
TEST_F(UnitOrders, AnAircraftThatRunsOutOfFuelCrashesAtItsDestination) {
  int fighter = PlaceParty(1, 0, kOwFighter, 10, 10, 5);  // at least half its speed: 5
  int tank = PlaceParty(1, 1, kOwTank, 20, 10, 2);
  ASSERT_TRUE(Select(fighter));
  ASSERT_EQ(PointAt(11, 10), 1);
  ASSERT_EQ(ConfirmAt(11, 10), 1);
  EXPECT_EQ(Party(fighter)->weapon, kNoIndex) << "crashed";
  EXPECT_EQ(GetHexCell(11, 10)->party, kNoIndex);
  ASSERT_TRUE(Select(tank));
  ASSERT_EQ(PointAt(22, 10), 1);
  ASSERT_EQ(ConfirmAt(22, 10), 1);
  EXPECT_EQ(int(Party(tank)->fuel), 0) << "a ground party stays with fuel 0";
  EXPECT_EQ(Party(tank)->x, 22);
  EXPECT_TABLE_INVARIANTS();
}

TEST_F(UnitOrders, APartyTakenOutOfACarrierCannotBeConfirmedInPlace) {
  SetTerrainTable(GetConstantTerrainTable());
  GetHexCell(10, 10)->terrain = kTerrainShallows;
  int ship = PlaceParty(1, 0, kOwLandingShip, 10, 10);
  int tank = PlaceParty(1, 1, kOwTank, 11, 10);
  // The tank is aboard the ship.
  GetHexCell(11, 10)->party = kNoIndex;
  // Being aboard is recorded on both sides, and the two must agree: the passenger has the ship's
  // position, a flag and the carrier's index, while the ship has the cargo entry, the count and
  // its own flag. The hex cell names only the ship.
  PartyRecord* t = Party(tank);
  t->x = 10;
  t->flags |= kPartyAboard;
  t->carrier = (u8)ship;
  Party(ship)->cargo[0] = (u8)tank;
  Party(ship)->cargoCount = 1;
  Party(ship)->flags |= kPartyCarrying;
  ASSERT_TRUE(Select(tank));
  ASSERT_EQ(PointAt(10, 10), 1);
  EXPECT_EQ(ConfirmAt(10, 10), 0) << "it must move, board, land or be cancelled";
  // The first cancel returns to the selected state and the second ends the order. The passenger
  // shares the ship's hex, so the cell must end up naming the ship and not the tank.
  OnOrderCommand(kCommandCancel);
  OnOrderCommand(kCommandCancel);
  EXPECT_EQ(GetHexCell(10, 10)->party, ship);
  EXPECT_TABLE_INVARIANTS();
}

// The party records are taken as the truth and the cells are brought into line with them. A cell
// that names an absent, free or carried party is emptied, and the moved party is entered at its
// recorded position (20, 10).
TEST_F(UnitOrders, RepairMapPartyIndicesFixesBadCellsWithoutWritingOutside) {
  int tank = PlaceParty(1, 0, kOwTank, 10, 10);
  int aboard = PlaceParty(1, 1, kOwTank, 11, 10);
  Party(aboard)->flags |= kPartyAboard;
  int moved = PlaceParty(1, 2, kOwTank, 12, 10);
  Party(moved)->x = 20;  // its cell still says (12, 10)
  int lost = PlaceParty(1, 3, kOwTank, 13, 10);
  // Using this column to find a cell would reach outside the hex table, so the repair has to check
  // the position before it writes.
  Party(lost)->x = 200;  // a position off the map
  GetHexCell(5, 5)->party = 200;                   // no such party
  GetHexCell(6, 5)->party = 39;                    // a free slot
  RepairMapPartyIndices();
  EXPECT_EQ(GetHexCell(10, 10)->party, tank);
  EXPECT_EQ(GetHexCell(11, 10)->party, kNoIndex);
  EXPECT_EQ(GetHexCell(12, 10)->party, kNoIndex);
  EXPECT_EQ(GetHexCell(20, 10)->party, moved);
  EXPECT_EQ(GetHexCell(13, 10)->party, kNoIndex);
  EXPECT_EQ(GetHexCell(5, 5)->party, kNoIndex);
  EXPECT_EQ(GetHexCell(6, 5)->party, kNoIndex);
  // This party still has no cell that could name it, which the invariants would report, so its
  // slot is freed first.
  Party(lost)->weapon = kNoIndex;
  EXPECT_TABLE_INVARIANTS();
}

TEST_F(UnitOrders, CanAmbushTable) {
  int mover = PlaceParty(1, 0, kOwTank, 10, 10);
  int enemy = PlaceParty(2, 0, kOwTank, 11, 10);
  struct Case {
    const char* name;
    int morale, ammunition, attack, kind, allied, expected;
  } cases[] = {
      {"armed enemy", 20, 5, 5, 0, 0, 1},  {"no morale", 0, 5, 5, 0, 0, 0},
      {"no ammunition", 20, 0, 5, 0, 0, 0}, {"no attack on ground", 20, 5, 0, 0, 0, 0},
      {"indirect only", 20, 5, 5, 1, 0, 0}, {"area fire at 1", 20, 5, 5, 2, 0, 1},
      {"allied", 20, 5, 5, 0, 1, 0},
  };
  // Each row changes one thing against the armed enemy of the first row. The mover has the same
  // weapon, so the edits to the weapon record reach both parties.
  for (const Case& c : cases) {
    PartyRecord* e = Party(enemy);
    e->morale = (u8)c.morale;
    e->ammunition = (u8)c.ammunition;
    WeaponRecord* w = GetWeaponTable() + kOwTank;
    w->arms[1].attack = (u8)c.attack;
    w->arms[1].type = (u8)c.kind;
    // The value 2 is nation 2's own bit alone; 3 adds the bit of nation 1, the mover's nation.
    GetNation(2)->allianceBits = (u8)(c.allied ? 3 : 2);
    EXPECT_EQ(CanAmbush(enemy, mover), c.expected) << c.name;
  }
  // Indices that name no party must give a plain 0.
  EXPECT_EQ(CanAmbush(kNoIndex, mover), 0);
  EXPECT_EQ(CanAmbush(enemy, 200), 0);
}

TEST_F(UnitOrders, SelectionStateReadsCellsAndIgnoresBadIndices) {
  int tank = PlaceParty(1, 0, kOwTank, 10, 10);
  int site = PlaceSite(3, kSiteArmyBase, 1, 12, 12);
  SelectHex(10, 10, 0);
  EXPECT_EQ(GetSelectedUnitIndex(), tank);
  EXPECT_EQ(GetSelectedUnitRecord(), Party(tank));
  // The position is packed with x in the low byte and y in the next: 10 + 10 * 256 = 2570.
  EXPECT_EQ(GetSelectedHexXY(), 10 | (10 << 8));
  SelectHex(12, 12, 0);
  EXPECT_EQ(GetSelectedSiteIndex(), site);
  EXPECT_EQ(GetSelectedHex()->siteRecord, GetSite(site));
  EXPECT_EQ(GetSelectedUnitIndex(), kNoIndex);
  // The cell now holds indices that name neither a party nor a site. The selection must turn them
  // into kNoIndex and a null record instead of passing them on.
  GetHexCell(13, 13)->party = 170;
  GetHexCell(13, 13)->site = 230;
  SelectHex(13, 13, 0);
  EXPECT_EQ(GetSelectedUnitIndex(), kNoIndex);
  EXPECT_EQ(GetSelectedUnitRecord(), nullptr);
  EXPECT_EQ(GetSelectedSiteIndex(), kNoIndex);
  ResetSelectedHex();
  // Hex (0, 0) would pack to 0 as well, so the null cell is what shows that nothing is selected.
  EXPECT_EQ(GetSelectedHexXY(), 0);
  EXPECT_EQ(GetSelectedHexCell(), nullptr);
  SetViewingCountry(2, 0);
  SetViewingCountry(0, 0);
  SetViewingCountry(5, 0);
  // Nation 2 was accepted, and the calls with 0 and 5 changed nothing.
  EXPECT_EQ(GetGameHeader()->sightNation, 2);

  // Seen by the viewer: its sight bit, or the party taking an order while this user acts.
  SetViewingCountry(1, 0);
  int hidden = PlaceParty(1, 5, kOwTank, 30, 30);
  // Clearing the sight bits leaves the order flag as the only thing that can make this hex seen in
  // the checks below.
  GetHexCell(30, 30)->sightMask = 0;
  EXPECT_EQ(IsHexSeenByViewer(GetHexCell(30, 30)), 0);
  Party(hidden)->flags |= kPartyInOrder;
  EXPECT_EQ(IsHexSeenByViewer(GetHexCell(30, 30)), 1);
  SetThinkingFlag(1);
  EXPECT_EQ(IsHexSeenByViewer(GetHexCell(30, 30)), 0) << "not while the computer acts";
  SetThinkingFlag(0);
  GetHexCell(31, 30)->sightMask = 1;
  EXPECT_EQ(IsHexSeenByViewer(GetHexCell(31, 30)), 1);
  EXPECT_EQ(IsHexSeenByViewer(nullptr), 0);
}

}  // namespace
