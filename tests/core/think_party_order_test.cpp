// think_party_order_test.cpp -- the computer player's orders: the wire image, each order type
// carried out through the state machine, refused orders taken back, and the battle seed and
// surrender word travelling with every type.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/battle.h"
#include "game/control_predicates.h"
#include "game/display_hooks.h"
#include "game/game_tables.h"
#include "game/turn_driver.h"
#include "game/unit_orders.h"
#include "graphics/fixed_random.h"
#include "network/play_mode.h"
#include "support/seeded_random.h"
#include "tests/core/invariants.h"
#include "tests/core/think_fixture.h"
#include "think/party_order.h"
#include "think/think_program.h"

namespace {

// Tests a computer order along its whole way: Cursor picks the party, an Emit call fills the order
// and runs it through the state machine, and the relay hook keeps a copy that can be written to
// the wire and replayed. Successful orders are checked by their effect on the tables, refused ones
// by the tables being unchanged. The later tests follow the battle seed and the surrender word,
// which a replay must take from the order and not from the local generator. Seed source and
// received seed are global, so TearDown resets both before the world goes.
class ThinkOrders : public ThinkWorld {
 protected:
  void TearDown() override {
    SetBattleSeedSource(nullptr);
    ForgetReceivedBattleSeed();
    ThinkWorld::TearDown();
  }
  // Makes party p the one under the computer's cursor.
  static void Cursor(int party) {
    // Sets the same three fields as ThinkWorld::CursorOn but leaves the context's route pointer
    // alone, so the Emit calls can be tested without a think context.
    PartyOrder* order = GetThinkPartyOrder();
    order->party = (s16)party;
    order->partyRecord = GetParty(party);
    order->weapon = GetWeapon(GetParty(party)->weapon);
  }
};

// A constant source makes a freshly drawn battle seed easy to tell from one that was left in the
// state.
u32 SeedSeven() { return 777; }

TEST_F(ThinkOrders, TheWireImageIsWrittenFieldByFieldAndReadWithLocalPointers) {
  int carrier = PlaceParty(1, 5, kOwLandingShip, 12, 8);
  // The site stands on the order's destination (20, 21), so the reader has a destSite to find
  // again from the coordinates.
  MakeSite(3, kSiteArmyBase, 1, 20, 21);
  PartyOrder order = {};
  order.party = 7;
  order.partyRecord = reinterpret_cast<PartyRecord*>(0x1234);  // never travels
  order.carried = kCarriedAboard;
  order.carrier = (s16)carrier;
  order.slot = 1;
  order.hasDestination = 1;
  order.destX = 20;
  order.destY = 21;
  order.type = kModeLoad;
  // Two different bytes show the byte order: 0x0102 must be written as 2, 1. The -2 in the next
  // field shows that the sign survives, as FE FF.
  order.targetX = 0x0102;
  order.targetY = -2;
  order.loadCarrier = (s16)carrier;
  order.surrender = 0xABCD;
  order.battleSeed = 0x11223344;
  u8 wire[kPartyOrderWireSize];
  WritePartyOrderWire(&order, wire);
  // The four rows hold 18 + 10 + 14 + 14 = 56 bytes. Pointers are written as four zero bytes each,
  // which puts the type at offset 42, the offset that the refusal cases below overwrite.
  const u8 expected[kPartyOrderWireSize] = {
      7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // party, four pointer placeholders
      1, 0, 5, 0, 0, 0, 0, 0, 1, 0,                          // carried, carrier, placeholder, slot
      1, 0, 20, 0, 21, 0, 0, 0, 0, 0, 0, 0, 0, 0,            // destination, two placeholders
      5, 0, 2, 1, 0xFE, 0xFF, 5, 0, 0xCD, 0xAB, 0x44, 0x33, 0x22, 0x11};
  // Both sides become strings of explicit length, because the image is full of zero bytes that
  // would end a plain C string.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(wire), sizeof wire),
            std::string(reinterpret_cast<const char*>(expected), sizeof expected));

  PlaceParty(1, 7, kOwTank, 12, 8);  // the party now stands on the carrier's hex here
  GetHexCell(12, 8)->party = 7;
  PartyOrder read;
  ASSERT_EQ(ReadPartyOrderWire(wire, sizeof wire, &read), 1);
  EXPECT_EQ(read.party, 7);
  // The pointers come from the reader's own tables through the indices and coordinates, so the
  // 0x1234 set above must not reappear.
  EXPECT_EQ(read.partyRecord, GetParty(7));
  EXPECT_EQ(read.weapon, GetWeapon(kOwTank));
  EXPECT_EQ(read.cell, GetHexCell(12, 8));
  // The party's own hex (12, 8) has no site, so the pointer is null although the destination's is
  // not.
  EXPECT_EQ(read.site, nullptr);
  EXPECT_EQ(read.carrierRecord, GetParty(carrier));
  EXPECT_EQ(read.destCell, GetHexCell(20, 21));
  EXPECT_EQ(read.destSite, GetSite(3));
  EXPECT_EQ(read.surrender, 0xABCD);
  EXPECT_EQ(read.battleSeed, 0x11223344);
  EXPECT_EQ(read.targetY, -2);
}

TEST_F(ThinkOrders, BadWireImagesAreRefused) {
  u8 wire[kPartyOrderWireSize] = {};
  PartyOrder order = {};
  order.party = 3;
  const struct {
    const char* name;
    int offset, value, size, ok;
  } cases[] = {
      {"well formed", 0, 3, kPartyOrderWireSize, 1},
      {"short", 0, 3, kPartyOrderWireSize - 1, 0},
      {"type 7", 42, 7, kPartyOrderWireSize, 0},
      {"type -1", 42, 0xFF, kPartyOrderWireSize, 0},
      {"party 160", 0, 160, kPartyOrderWireSize, 0},
  };
  for (const auto& c : cases) {
    // The image is rebuilt for each case, so exactly one field differs from a valid move order of
    // party 3.
    memset(wire, 0, sizeof wire);
    wire[0] = 3;
    wire[c.offset] = (u8)c.value;
    // A low byte of 0xFF alone would read as 255; the high byte is needed to make the 16-bit value
    // -1.
    if (c.value == 0xFF) wire[c.offset + 1] = 0xFF;
    PartyOrder out = order;
    // 99 is a marker: a refused read must leave the caller's order as it was, not half filled.
    out.party = 99;
    EXPECT_EQ(ReadPartyOrderWire(wire, c.size, &out), c.ok) << c.name;
    if (!c.ok) {
      EXPECT_EQ(out.party, 99) << c.name << ": untouched";
    }
  }
  // An end order may name any party: only the type matters.
  memset(wire, 0, sizeof wire);
  wire[0] = 0x2C;
  wire[1] = 0x01;  // 300
  wire[42] = kOrderTypeEnd;
  PartyOrder end;
  ASSERT_EQ(ReadPartyOrderWire(wire, sizeof wire, &end), 1);
  // Party 300 has no record, so the pointer must be null and not an address beyond the table.
  EXPECT_EQ(end.partyRecord, nullptr);
}

TEST_F(ThinkOrders, EachOrderTypeFinishesThroughTheStateMachine) {
  // Move; battle from a neighbour; stow in a base; load into a stored transport plane; occupy.
  SetCapital(2, 40, 40, 9);
  // Each step below uses its own row of the map, so the parties of one order do not block or
  // threaten those of the next.
  int tank = PlaceParty(1, 0, kOwTank, 5, 5);
  Cursor(tank);
  EmitMoveOrder(8, 5);
  EXPECT_EQ(Party(tank)->x, 8);
  EXPECT_TRUE(Party(tank)->flags & kPartyActed);
  // Three hexes of plain ground cost three of the tank's 50 fuel. The unary plus hands the macro a
  // copy of the value instead of a reference to the record's field.
  EXPECT_EQ(+Party(tank)->fuel, 50 - 3);
  EXPECT_RULE_INVARIANTS();

  int attacker = PlaceParty(1, 1, kOwTank, 5, 10);
  int enemy = PlaceParty(2, 0, kOwTank, 9, 10);
  Cursor(attacker);
  // The arguments are the destination flag, the hex to move to and the hex to attack: the tank
  // goes from (5, 10) to (8, 10) and fights the enemy at (9, 10).
  EmitBattleOrder(1, 8, 10, 9, 10);
  EXPECT_EQ(Party(attacker)->x, 8) << "moved next to the target";
  EXPECT_TRUE(Party(attacker)->flags & kPartyActed);
  EXPECT_EQ(GetBattleRecord()->attacker, attacker);
  EXPECT_EQ(GetBattleRecord()->defender, enemy);
  EXPECT_RULE_INVARIANTS();

  MakeSite(0, kSiteArmyBase, 1, 12, 15);
  int stowing = PlaceParty(1, 2, kOwTank, 10, 15);
  Cursor(stowing);
  EmitStowOrder(1, 12, 15);
  EXPECT_TRUE(Party(stowing)->flags & kPartyStored);
  EXPECT_EQ(GetSite(0)->stored[0], stowing);
  // A stored party is listed in the site and must no longer occupy the map cell, or it would exist
  // twice.
  EXPECT_EQ(GetHexCell(12, 15)->party, kNoIndex);
  EXPECT_RULE_INVARIANTS();

  MakeSite(1, kSiteAirBase, 1, 16, 20);
  int plane = PlaceParty(1, 3, kOwTransportPlane, 16, 20);
  // The plane is put into the air base first, so the tank has to board a carrier that is in a site
  // and not on the map.
  Stow(plane, 1);
  int boarding = PlaceParty(1, 4, kOwTank, 14, 20);
  Cursor(boarding);
  EmitLoadOrder(1, 16, 20, plane);
  EXPECT_TRUE(Party(boarding)->flags & kPartyAboard);
  EXPECT_EQ(Party(boarding)->carrier, plane);
  EXPECT_EQ(Party(plane)->cargoCount, 1);
  EXPECT_RULE_INVARIANTS();

  MakeSite(2, kSiteCity, kNeutralOwner, 22, 25);
  int infantry = PlaceParty(1, 6, kOwInfantry, 20, 25);
  Cursor(infantry);
  // The destination is the city itself; on arrival the infantry changes into the occupier weapon
  // and the city changes its owner from neutral to nation 1.
  EmitTransformOrder(1, 22, 25);
  EXPECT_EQ(Party(infantry)->weapon, kOwOccupier);
  EXPECT_EQ(GetSite(2)->owner, 1);
  EXPECT_RULE_INVARIANTS();

  // The relayed copies are counted by type to show that each order went out exactly once.
  int types[kOrderTypeEnd + 1] = {};
  for (const PartyOrder& o : Orders()) ++types[o.type];
  EXPECT_EQ(types[kModeMove], 1);
  EXPECT_EQ(types[kModeBattle], 1);
  EXPECT_EQ(types[kModeStow], 1);
  EXPECT_EQ(types[kModeLoad], 1);
  EXPECT_EQ(types[kModeTransform], 1);
}

TEST_F(ThinkOrders, AGunFiresFromWhereItStands) {
  int gun = PlaceParty(1, 0, kTwGun, 5, 5);
  int enemy = PlaceParty(2, 0, kOwTank, 8, 5);
  Cursor(gun);
  // With the destination flag 0 the gun stays put. Its target at (8, 5) is three hexes away, just
  // at the range of 3 set in the fixture.
  EmitBattleOrder(0, 5, 5, 8, 5);
  EXPECT_EQ(Party(gun)->x, 5);
  EXPECT_TRUE(Party(gun)->flags & kPartyActed);
  EXPECT_EQ(GetBattleRecord()->defender, enemy);
  EXPECT_RULE_INVARIANTS();
}

TEST_F(ThinkOrders, ARefusedOrderIsTakenBackAndLeavesThePartyUnacted) {
  SetFog(1);
  int tank = PlaceParty(1, 0, kOwTank, 5, 5);
  // This party is the obstacle of the second case and, as party 1, the false carrier of the last
  // one: a tank cannot take a tank aboard.
  PlaceParty(1, 1, kOwTank, 7, 5);
  const struct {
    const char* name;
    int type, withDestination, x, y, tx, ty;
  } cases[] = {
      {"move out of range", kModeMove, 1, 30, 30, 30, 30},
      {"move onto an own party", kModeMove, 1, 7, 5, 7, 5},
      {"battle against nothing", kModeBattle, 1, 6, 6, 9, 9},
      {"battle from here against nothing", kModeBattle, 0, 5, 5, 6, 5},
      {"stow without a site", kModeStow, 0, 5, 5, 5, 5},
      {"transform a tank", kModeTransform, 0, 5, 5, 5, 5},
      {"load into a tank", kModeLoad, 1, 7, 5, 7, 5},
  };
  for (const auto& c : cases) {
    // The image is taken anew for each case, so a change left behind by one refusal is reported
    // under its own name.
    TableImage before = TableImage::Take();
    Cursor(tank);
    switch (c.type) {
      case kModeMove: EmitMoveOrder(c.x, c.y); break;
      case kModeBattle: EmitBattleOrder(c.withDestination, c.x, c.y, c.tx, c.ty); break;
      case kModeStow: EmitStowOrder(c.withDestination, c.x, c.y); break;
      case kModeTransform: EmitTransformOrder(c.withDestination, c.x, c.y); break;
      default: EmitLoadOrder(c.withDestination, c.x, c.y, 1); break;
    }
    EXPECT_EQ(GetPartyOrderState()->state, kOrderIdle) << c.name;
    // An empty string means no difference: the order may have moved the party partly before it
    // failed, and taking it back must restore what was changed.
    EXPECT_EQ(TableImage::Take().FirstDifference(before), "") << c.name;
    EXPECT_FALSE(Party(tank)->flags & (kPartyActed | kPartyInOrder)) << c.name;
    // An order that breaks a game rule costs just that order. An order given in the wrong phase or
    // for the wrong controller stops the thinking, as the next test shows.
    EXPECT_TRUE(GetThinkingFlag()) << c.name << ": the thinking goes on";
  }
}

TEST_F(ThinkOrders, OrdersRunOnlyInTheActionPhaseOfAComputerNation) {
  int tank = PlaceParty(1, 0, kOwTank, 5, 5);
  const struct {
    const char* name;
    int phase, controller, autoPlay, runs;
  } cases[] = {
      {"computer, action", kPhaseAction, kControllerComputer, 0, 1},
      {"computer, production", kPhaseProduction, kControllerComputer, 0, 0},
      {"person, auto-play", kPhaseAction, kControllerHuman, 1, 1},
      {"person", kPhaseAction, kControllerHuman, 0, 0},
      {"person here (4)", kPhaseAction, kControllerLocalHuman, 0, 0},
  };
  for (const auto& c : cases) {
    GetGameHeader()->phase = (u8)c.phase;
    SetController(1, c.controller);
    // The call flips the flag, so it is made only when the wanted value differs from the current
    // one.
    if (GetAutoPlayFlag() != c.autoPlay) ToggleAutoPlay();
    // The cases that must not run clear this flag, so it has to be set again before each case.
    SetThinkingFlag(1);
    Party(tank)->flags = 0;
    Cursor(tank);
    EmitMoveOrder(6, 5);
    EXPECT_EQ((Party(tank)->flags & kPartyActed) != 0, c.runs == 1) << c.name;
    EXPECT_EQ(GetThinkingFlag(), c.runs) << c.name << ": a refused order stops the thinking";
    // Where the order ran, the tank is put back on (5, 5) by hand, in its record and in both
    // cells, so the next case starts from the same place.
    if (Party(tank)->x != 5) {
      GetHexCell(Party(tank)->x, Party(tank)->y)->party = kNoIndex;
      Party(tank)->x = 5;
      GetHexCell(5, 5)->party = (u8)tank;
    }
  }
}

TEST_F(ThinkOrders, TheEndOrderAdvancesThePhaseOnceAndAsksForAStep) {
  PlaceParty(1, 0, kOwTank, 5, 5);
  Cursor(0);
  EmitEndOrder();
  EXPECT_EQ(GetGameHeader()->phase, kPhaseProduction);
  EXPECT_FALSE(GetThinkingFlag());
  EmitEndOrder();  // outside the action phase: nothing more
  EXPECT_EQ(GetGameHeader()->phase, kPhaseProduction);
  // The second end order came outside the action phase and was not relayed, so a single record is
  // left.
  ASSERT_EQ(Orders().size(), 1u);
  EXPECT_EQ(Orders()[0].type, kOrderTypeEnd);
}

// Auto-play turned on while the person's order is half given (a fighter walked onto its own
// carrier): the computer's first order takes the person's back first, so the carrier keeps its
// cell and the fighter stands where it was selected, out of any order.
TEST_F(ThinkOrders, APersonsOrderLeftHalfGivenIsTakenBackBeforeTheComputersFirst) {
  // The selection below is made as a person's would be, so the nation must not be computer-run
  // yet.
  SetController(1, kControllerHuman);
  int carrier = PlaceParty(1, 0, kRwCarrier, 12, 5);
  int fighter = PlaceParty(1, 1, kOwFighter, 8, 5);
  int tank = PlaceParty(1, 2, kOwTank, 5, 10);
  ASSERT_TRUE(Select(fighter));
  // Pointing at the carrier's hex leaves the fighter's order open, with the fighter not yet acted;
  // this is the half-given state that the computer's order meets.
  ASSERT_EQ(PointAt(12, 5), 1);
  ToggleAutoPlay();
  Cursor(tank);
  EmitMoveOrder(8, 10);
  // Auto-play is switched off again so that the flag does not carry over into later tests.
  ClearAutoPlayFlag();
  EXPECT_EQ(Party(tank)->x, 8) << "the computer's order went through";
  EXPECT_EQ(GetHexCell(12, 5)->party, carrier);
  EXPECT_EQ(GetHexCell(8, 5)->party, fighter);
  EXPECT_EQ(Party(fighter)->flags & (kPartyInOrder | kPartyActed), 0);
  EXPECT_RULE_INVARIANTS();
}

TEST_F(ThinkOrders, TheExecutedOrderCarriesTheBattleSeedAndSurrenderOfEveryType) {
  SetLocalGame(0);  // this machine hosts the network game (the session hooks' defaults)
  SetBattleSeedSource(SeedSeven);
  MakeSite(0, kSiteArmyBase, 1, 10, 20);
  MakeSite(1, kSiteCity, kNeutralOwner, 14, 20);
  // One party per type: the mover, the attacker, the occupier, the stower, the loader.
  const int parties[] = {PlaceParty(1, 0, kOwTank, 5, 20), PlaceParty(1, 1, kOwTank, 5, 24), -1,
                         PlaceParty(1, 3, kOwInfantry, 12, 20), PlaceParty(1, 4, kOwTank, 8, 20),
                         PlaceParty(1, 5, kOwTank, 5, 30)};
  PlaceParty(2, 0, kOwTank, 9, 24);
  // The array above is indexed by order type; the -1 stands at the merge type, which the loop
  // skips before using it.
  for (int type = kModeMove; type <= kModeLoad; ++type) {
    if (type == kModeMerge) continue;  // the computer never merges
    // A different value for each type shows that the order takes what the state holds now: 4242
    // for a move, 4245 for a transformation.
    GetPartyOrderState()->battleSeed = 4242 + type;  // what the last battle left
    Cursor(parties[type]);
    switch (type) {
      case kModeMove: EmitMoveOrder(6, 20); break;
      case kModeBattle: EmitBattleOrder(1, 8, 24, 9, 24); break;
      case kModeTransform: EmitTransformOrder(1, 14, 20); break;
      case kModeStow: EmitStowOrder(1, 10, 20); break;
      default: EmitLoadOrder(0, 0, 0, 7); break;  // refused: no such carrier
    }
    // Only a battle draws a new seed, the 777 of the source; the other types carry the value that
    // was already in the state.
    s32 expected = type == kModeBattle ? 777 : 4242 + type;
    EXPECT_EQ(GetThinkPartyOrder()->battleSeed, expected) << type;
    ASSERT_FALSE(Orders().empty());
    EXPECT_EQ(Orders().back().battleSeed, expected) << type << ": the relayed order carries it";
    EXPECT_EQ(Orders().back().surrender, GetThinkPartyOrder()->surrender) << type;
    // The load is refused because party 7 is no carrier, so its party stays unacted, yet its order
    // was relayed with the seed 4247 checked above.
    EXPECT_EQ((Party(parties[type])->flags & kPartyActed) != 0, type != kModeLoad) << type;
  }
  EXPECT_EQ(GetSite(1)->owner, 1);
}

// During a replay, the state machine already works with the received seed and surrender word.
int g_seenReceived = 0;
// Runs from the display hooks in the middle of an order, because the received seed is dropped
// before ReplayPartyOrder returns and cannot be seen afterwards.
void WatchSeed() {
  const PartyOrderState* s = GetPartyOrderState();
  if (IsReceivedBattleSeedInUse() && s->battleSeed == 0x5EED && s->surrender == 1) g_seenReceived = 1;
}

TEST_F(ThinkOrders, AReplayHandsTheReceivedSeedAndSurrenderInForEveryType) {
  GetDisplayHooks()->redrawMapView = WatchSeed;
  GetDisplayHooks()->refreshToolWindows = WatchSeed;
  MakeSite(0, kSiteArmyBase, 1, 10, 20);
  int tank = PlaceParty(1, 0, kOwTank, 5, 20);
  for (int type = kModeMove; type <= kOrderTypeEnd; ++type) {  // the end order fights nothing:
    g_seenReceived = type == kOrderTypeEnd;                    // only its forgetting is checked
    // The same tank serves for each type, and a party that has acted would be refused before the
    // state machine starts.
    Party(tank)->flags &= ~kPartyActed;
    PartyOrder order = {};
    order.party = (s16)tank;
    order.hasDestination = 1;
    // The destination is taken from the present position, since a successful move has shifted the
    // tank for the later types.
    order.destX = (s16)(Party(tank)->x + 1);
    order.destY = 20;
    order.targetX = order.destX;
    order.targetY = 20;
    order.type = (s16)type;
    order.loadCarrier = kNoIndex;
    order.battleSeed = 0x5EED;
    order.surrender = 1;
    // The order is built by hand and not read from the wire, so its pointers have to be filled
    // from the indices and coordinates first.
    RebuildPartyOrderPointers(&order);
    SetThinkingFlag(1);
    GetGameHeader()->phase = kPhaseAction;
    ReplayPartyOrder(&order);
    EXPECT_EQ(g_seenReceived, 1) << type;
    EXPECT_FALSE(IsReceivedBattleSeedInUse()) << type << ": forgotten afterwards";
    // Whether the order was carried out or refused, the state machine must come back to idle,
    // ready for the next one.
    EXPECT_EQ(GetPartyOrderState()->state, kOrderIdle) << type;
  }
}

TEST_F(ThinkOrders, AReplayedBattleComesOutAsOnTheHost) {
  SetLocalGame(0);
  SetBattleSeedSource(SeedSeven);
  int attacker = PlaceParty(1, 0, kOwTank, 5, 10);
  PlaceParty(2, 0, kOwTank, 9, 10);
  // The start image serves twice: to put the guest's tables where the host began, and to prove at
  // the end that the battle changed something.
  TableImage start = TableImage::Take();
  ResetFixedRandom();
  SetRandomSeed(1);
  Cursor(attacker);
  EmitBattleOrder(1, 8, 10, 9, 10);
  TableImage host = TableImage::Take();
  ASSERT_FALSE(Orders().empty());
  u8 wire[kPartyOrderWireSize];
  // The relayed copy is sent, not the cursor's order, so the guest gets what the hook saw.
  WritePartyOrderWire(&Orders().back(), wire);

  // The guest: the same start, another generator state, the order from the wire.
  memcpy(GetHexTable(), start.hexes.data(), start.hexes.size());
  memcpy(GetPartyTable(), start.parties.data(), start.parties.size());
  memcpy(GetSiteTable(), start.sites.data(), start.sites.size());
  memcpy(GetNationTable(), start.nations.data(), start.nations.size());
  memcpy(GetGameHeader(), start.header.data(), start.header.size());
  SessionQueryHooks guest = {[]() { return 1; }, [](int) { return 255; }, []() { return 0; }};
  SetSessionQueryHooks(&guest);
  ResetFixedRandom();
  // The guest's generator is seeded differently on purpose: equal results then have to come from
  // the seed in the order and not from two generators in step.
  SetRandomSeed(987654321u);
  PartyOrder received;
  // The wire is read after the tables are restored, because the reader looks up cells and sites in
  // the tables as they stand.
  ASSERT_EQ(ReadPartyOrderWire(wire, sizeof wire, &received), 1);
  ReplayPartyOrder(&received);
  // Hexes, parties, sites, nations and header must equal the host's; the first difference is
  // printed if they do not.
  EXPECT_EQ(TableImage::Take().FirstDifference(host), "");
  EXPECT_NE(TableImage::Take().FirstDifference(start), "") << "the battle changed something";
}

}  // namespace
