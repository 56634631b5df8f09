// turn_driver_test.cpp -- the turn and phase driver scripted headless: the nation cycle, the
// turn limit, phases that pass by themselves, the end-phase, next-unit and next-site commands,
// deferred phase steps, and the end of an action phase on every machine of a network game.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/tool_panel.h"
#include "game/control_predicates.h"
#include "game/dialog_hooks.h"
#include "game/display_hooks.h"
#include "game/frame_hooks.h"
#include "game/order_commands.h"
#include "game/order_links.h"
#include "game/settings.h"
#include "game/sound_hooks.h"
#include "game/selection.h"
#include "game/turn_driver.h"
#include "game/unit_orders.h"
#include "network/play_mode.h"
#include "network/relay_hooks.h"
#include "tests/core/invariants.h"
#include "tests/core/order_fixture.h"
#include "think/party_order.h"

namespace {

// The starting phase is set here on top of what OrderWorld prepares. Tests that loop over cases
// call TearDown and SetUp themselves between cases, so both must be repeatable within one test
// body.
class TurnDriver : public OrderWorld {
 protected:
  void SetUp() override {
    OrderWorld::SetUp();
    GetGameHeader()->phase = kPhaseTurnStart;
  }
};

// SelectNextNation moves nationInCharge and returns 1 when the search passed the last nation,
// which is the sign that a new turn begins. A nation counts as in play when its controller takes
// part and it has not fallen.
TEST_F(TurnDriver, TheNationCycleSkipsNationsNotInPlay) {
  struct Case {
    const char* name;
    // Entry n - 1 belongs to nation n. Controllers 0 and 1 take no part: with {2, 0, 1, 3} and
    // nation 1 in charge, nations 2 and 3 are passed over and nation 4 is next.
    int controllers[4];
    int fallen[4];
    int from;
    int next;
    int wrapped;
  } cases[] = {
      {"next in order", {2, 3, 3, 3}, {0, 0, 0, 0}, 1, 2, 0},
      {"skips no-part controllers", {2, 0, 1, 3}, {0, 0, 0, 0}, 1, 4, 0},
      {"skips the fallen", {2, 3, 3, 0}, {0, 5, 0, 0}, 1, 3, 0},
      {"wraps to the first", {2, 3, 0, 0}, {0, 0, 0, 0}, 2, 1, 1},
      {"wraps past the fallen", {0, 3, 2, 3}, {0, 0, 0, 0}, 4, 2, 1},
      {"alone: wraps to itself", {2, 0, 0, 0}, {0, 0, 0, 0}, 1, 1, 1},
  };
  for (const Case& c : cases) {
    for (int n = 1; n <= 4; ++n) {
      SetController(n, c.controllers[n - 1]);
      // A turnOfFall other than 0 takes the nation out of the cycle even though its controller
      // still takes part.
      GetNation(n)->turnOfFall = (u8)c.fallen[n - 1];
    }
    GetGameHeader()->nationInCharge = (u8)c.from;
    EXPECT_EQ(SelectNextNation(), c.wrapped) << c.name;
    EXPECT_EQ(GetGameHeader()->nationInCharge, c.next) << c.name;
  }
  SetController(3, kControllerNone1);
  GetGameHeader()->nationInCharge = 3;
  // RunPhase returns 1 when the driver may move on and 0 when it must wait. A nation out of play
  // has to pass, or the cycle would stall on it.
  for (int phase = 0; phase <= 6; ++phase) EXPECT_EQ(RunPhase(phase), 1) << "a nation not in play passes " << phase;
  // Nation 3 is still in charge and still out of play, yet the answer turns to 0, so the closed
  // game takes precedence over the pass.
  SetGameRunState(0);
  EXPECT_EQ(RunPhase(0), 0) << "no game open";
}

TEST_F(TurnDriver, AGameWithTurnLimitLEndsAtTurnL) {
  struct Case {
    int limit;
    // The limit is held to 1..100: 200 ends at turn 100, and 0 ends at turn 1 rather than running
    // without end.
    int endsAt;
  } cases[] = {{1, 1}, {3, 3}, {100, 100}, {200, 100}, {0, 1}};
  for (const Case& c : cases) {
    SetController(1, kControllerComputer);  // two computer nations with nothing to do
    // InitGameProgress resets turn, nation and phase just when started is 0. With it left set, the
    // position already in the header would be kept.
    GetGameHeader()->started = 0;
    GetGameHeader()->turnLimit = (u8)c.limit;
    InitGameProgress();
    EXPECT_EQ(GetGameHeader()->turn, 1);
    int advances = 0;
    // The longest case needs 100 * 2 * 6 = 1200 advances, so the bound of 2000 stops a runaway
    // loop without cutting a proper game short.
    while (GetGameInProgress() && advances < 2000) {
      ASSERT_EQ(RunCurrentPhase(), 1) << "every phase passes";
      int r = AdvancePhase();
      EXPECT_NE(r, 3) << "never a turn above 100";
      ++advances;
    }
    EXPECT_TRUE(IsGameOverDeclared()) << c.limit;
    EXPECT_EQ(GetGameHeader()->turn, c.endsAt) << c.limit;
    // The advance that ends the game is counted too: a limit of 3 gives 3 turns * 2 nations * 6
    // phases = 36.
    EXPECT_EQ(advances, c.endsAt * 2 * 6) << "every phase of both nations in every turn";
    TearDown();
    SetUp();
  }
}

TEST_F(TurnDriver, RunPendingPhasesPlaysALocalComputerGameToItsEnd) {
  SetController(1, kControllerComputer);
  GetGameHeader()->started = 0;
  GetGameHeader()->turnLimit = 4;
  InitGameProgress();
  // One message is enough for the whole game: in a local game the driver goes on from phase to
  // phase while they pass, here until turn 4 is over.
  OnPhaseStepMessage();  // the WM_PHASESTEP after the game started
  EXPECT_FALSE(GetGameInProgress());
  EXPECT_EQ(GetGameHeader()->turn, 4);
  EXPECT_TRUE(IsGameOverDeclared());
}

// Production waits for the person in each of these cases, so a nation with nothing to move can
// still build. The action phase passes when CountDeployedParties would have nothing to count.
TEST_F(TurnDriver, ANationWithoutDeployedPartiesPassesItsActionPhaseOnly) {
  struct Case {
    const char* name;
    int parties;
    u16 flags;
    int actionPasses;
  } cases[] = {{"no party", 0, 0, 1}, {"all waiting", 2, kPartyFlag2, 1}, {"one deployed", 2, 0, 0}};
  for (const Case& c : cases) {
    // Parties carrying kPartyFlag2 exist but are not deployed, so two of them pass the action
    // phase just as an empty nation does.
    for (int slot = 0; slot < c.parties; ++slot) Party(PlaceParty(1, slot, kOwTank, 5 + slot, 5))->flags = c.flags;
    EXPECT_EQ(RunPhase(kPhaseAction), c.actionPasses) << c.name;
    EXPECT_EQ(RunPhase(kPhaseProduction), 0) << c.name << ": production still waits";
    TearDown();
    SetUp();
  }
  // Scripted: the loop stops where the person must act.
  RunPendingPhases();
  // The last SetUp left no parties and the turn-start phase. The loop therefore runs through the
  // action phase as well and comes to rest at production, still with nation 1.
  EXPECT_EQ(GetGameHeader()->phase, kPhaseProduction);
  EXPECT_EQ(GetGameHeader()->nationInCharge, 1);
}

TEST_F(TurnDriver, AutoPlayLetsTheComputerPlayThePersonsNation) {
  PlaceParty(1, 0, kOwTank, 5, 5);
  EXPECT_EQ(RunPhase(kPhaseAction), 0);
  // Nothing but the flag changes between the two calls: the same deployed tank that made the phase
  // wait now lets it pass.
  ToggleAutoPlay();
  EXPECT_EQ(RunPhase(kPhaseAction), 1) << "the computer has nothing to do";
  EXPECT_EQ(RunPhase(kPhaseProduction), 1);
  ClearAutoPlayFlag();
  EXPECT_FALSE(GetAutoPlayFlag());
}

TEST_F(TurnDriver, EndActionPhaseBurnsIdleFuelAndClearsActedFlags) {
  GetGameHeader()->phase = kPhaseAction;
  // The arguments are nation, slot, weapon, column, row and fuel. This fighter keeps its acted
  // flag clear, so it is the idle one: 50 - 5 = 45 at the end of the phase.
  int fighter = PlaceParty(1, 0, kOwFighter, 5, 5, 50);
  int acted = PlaceParty(1, 1, kOwFighter, 7, 5, 50);
  Party(acted)->flags = kPartyActed;
  int tank = PlaceParty(1, 2, kOwTank, 9, 5, 50);
  Party(tank)->flags = kPartyActed;
  EndActionPhase();
  EXPECT_EQ(GetGameHeader()->phase, kPhaseProduction);
  EXPECT_EQ(int(Party(fighter)->fuel), 45);
  EXPECT_EQ(int(Party(acted)->fuel), 50) << "an aircraft that acted burns nothing";
  // The flag decides who burns fuel, so it may be cleared only after the fuel is taken. Cleared
  // first, this fighter would count as idle and drop to 45 as well.
  EXPECT_EQ(int(Party(acted)->flags), 0);
  EXPECT_EQ(int(Party(tank)->flags), 0);
  // A repeated command must not carry the nation past production, so the call does nothing once
  // the action phase is over.
  EndActionPhase();  // wrong phase now
  EXPECT_EQ(GetGameHeader()->phase, kPhaseProduction);
}

// An order left half given when the action phase ends is taken back first, whichever way the
// phase ends: no order is in progress, the party stands where it was selected, every cell and
// party is as before the order, and in a hot-seat game the next nation's first click selects.
TEST_F(TurnDriver, AnOrderLeftPendingIsTakenBackWhenTheActionPhaseEnds) {
  // Nation 1's tank stands at (10, 10); `arrange` adds what the order needs and returns the
  // party to order, `give` leaves its order in progress (1 when it could).
  struct Order {
    const char* name;
    int (*arrange)(int tank);
    int (*give)(int party);
    // What the order state must show before the phase ends. It is asserted, so a case whose order
    // never got under way stops there instead of passing with nothing to take back.
    int state, mode;
  } orders[] = {
      {"selected", [](int tank) { return tank; }, [](int p) { return Select(p); }, kOrderSelected, kModeMove},
      {"walked", [](int tank) { return tank; }, [](int p) -> int { return Select(p) && PointAt(12, 10); },
       kOrderMoved, kModeMove},
      {"a fighter walked onto its own carrier",
       [](int) {
         enum { kClassCarrier = 13, kBoardsCarriers = 0x01 };
         // The landing ship is turned into a carrier and the fighter into a type that may board
         // one. Walking from (10, 12) to (13, 12) then ends on an occupied cell, and taking it
         // back must leave the carrier in place.
         GetWeaponTable()[kOwLandingShip].weaponClass = kClassCarrier;
         GetWeaponTable()[kOwFighter].boardFlags = kBoardsCarriers;
         GetWeaponTable()[kOwFighter].supplyFlags = 0;  // no idle fuel burnt at the phase's end
         PlaceParty(1, 1, kOwLandingShip, 13, 12);
         return PlaceParty(1, 2, kOwFighter, 10, 12);
       },
       [](int p) -> int { return Select(p) && PointAt(13, 12); }, kOrderMoved, kModeMove},
      {"taken out of its base",
       [](int tank) {
         // The base lies on the tank's own cell. Selecting the tank takes it out, so undoing the
         // order has to restore the stored place in the site as well as the party and the cell.
         StoreInSite(tank, PlaceSite(0, kSiteArmyBase, 1, 10, 10));
         return tank;
       },
       [](int p) { return Select(p); }, kOrderSelected, kModeMove},
      {"battle chosen where it stands",
       [](int tank) {
         // One column from the tank, so battle can be chosen without a walk. Slot 1 is used
         // because slot 0 of nation 2 already holds the party for the next nation's click.
         PlaceParty(2, 1, kOwTank, 11, 10);
         return tank;
       },
       [](int p) {
         if (!Select(p)) return 0;
         UpdateCommandButtons();
         return OnOrderCommand(kCommandBattle);
       },
       kOrderSelected, kModeBattle},
      {"battle chosen after a walk",
       [](int tank) {
         SetFog(0);  // the target in sight from where the walk ends
         // The walk goes from column 10 to 13 and ends beside this target at column 14, so both
         // the walk and the chosen battle are pending when the phase ends.
         PlaceParty(2, 1, kOwTank, 14, 10);
         return tank;
       },
       [](int p) {
         if (!Select(p) || !PointAt(13, 10)) return 0;
         UpdateCommandButtons();
         return OnOrderCommand(kCommandBattle);
       },
       kOrderMoved, kModeBattle},
  };
  struct Way {
    const char* name;
    void (*end)();
  } ways[] = {
      {"the tool panel's end-phase button", [] { PressEndPhaseButton(nullptr); }},
      {"the end-phase command (Ctrl+E)", [] { EndActionPhase(); }},
      {"the computer's end order on auto-play",
       [] {
         // Auto-play is on just around the end order. Left on, nation 1's production would no
         // longer wait for a person in the steps that follow.
         ToggleAutoPlay();
         PerformEndOrder();
         ClearAutoPlayFlag();
       }},
  };
  for (const Way& way : ways) {
    for (const Order& o : orders) {
      SCOPED_TRACE(std::string(way.name) + ", " + o.name);
      // Each of the 3 * 6 = 18 combinations gets a fresh world, because the arrangements change
      // the weapon table, the fog and the sites.
      TearDown();
      SetUp();
      GetGameHeader()->phase = kPhaseAction;
      SetController(2, kControllerHuman);  // hot seat: nation 2 is played here too
      // Placed before the snapshot, so it belongs to both images and does not show up as a
      // difference.
      int next = PlaceParty(2, 0, kOwTank, 30, 30);
      int party = o.arrange(PlaceParty(1, 0, kOwTank, 10, 10));
      // Taken after the arrangement and before the order: what `arrange` set up is the state to
      // return to, and just the order's own traces can make the images differ.
      TableImage before = TableImage::Take();
      ASSERT_TRUE(o.give(party));
      ASSERT_EQ(GetPartyOrderState()->state, o.state);
      ASSERT_EQ(GetPartyOrderState()->mode, o.mode);
      way.end();
      EXPECT_EQ(GetGameHeader()->phase, kPhaseProduction);
      EXPECT_EQ(GetPartyOrderState()->state, kOrderIdle);
      EXPECT_EQ(Party(party)->flags & kPartyInOrder, 0);
      EXPECT_TABLE_INVARIANTS();
      TableImage after = TableImage::Take();
      EXPECT_TRUE(after.hexes == before.hexes) << "the cells are as before the order";
      EXPECT_TRUE(after.parties == before.parties) << "the parties are as before the order";
      EXPECT_TRUE(after.sites == before.sites);

      EndProductionPhase();
      // EndProductionPhase only queues the step. Serving it runs nation 2 from its turn start up
      // to its action phase, where the loop stops because a person has a deployed party there.
      EXPECT_EQ(RunQueuedPhaseStep(), 1);
      ASSERT_EQ(GetGameHeader()->nationInCharge, 2);
      ASSERT_EQ(GetGameHeader()->phase, kPhaseAction);
      EXPECT_EQ(Select(next), 1) << "the next nation's first click selects its party";
      EXPECT_TABLE_INVARIANTS();
    }
  }
}

TEST_F(TurnDriver, EndProductionPhaseAlwaysAsksForAPhaseStepAndResetsTheCounters) {
  GetGameHeader()->phase = kPhaseAction;
  PlaceParty(1, 3, kOwTank, 5, 5);
  SelectNextParty();
  // The counter holds the slot found last, and slot 3 is the one place with a party. It must
  // return to 0 later, or the next nation's search would start in the middle of its slots.
  EXPECT_EQ(GetNextPartyCounter(), 3);
  EndProductionPhase();  // wrong phase: nothing but the step and the counters
  EXPECT_EQ(GetGameHeader()->phase, kPhaseAction);
  EXPECT_EQ(GetNextPartyCounter(), 0);
  // The first call serves the step queued above and reports 1. The second finds nothing queued, so
  // a single request is not served twice.
  EXPECT_EQ(RunQueuedPhaseStep(), 1);
  EXPECT_EQ(RunQueuedPhaseStep(), 0);
}

TEST_F(TurnDriver, NextUnitSkipsActedAndAboardAndNeverLeavesTheNationsSlots) {
  GetGameHeader()->phase = kPhaseAction;
  int first = PlaceParty(1, 0, kOwTank, 5, 5);
  int acted = PlaceParty(1, 1, kOwTank, 6, 5);
  Party(acted)->flags = kPartyActed;
  int aboard = PlaceParty(1, 2, kOwTank, 7, 5);
  Party(aboard)->flags = kPartyAboard;
  int third = PlaceParty(1, 3, kOwTank, 8, 5);
  // The search starts one past the counter. From 0 it tries 1 (acted), 2 (aboard) and stops at 3;
  // the next call runs on through the empty slots and wraps to 0.
  SelectNextParty();
  EXPECT_EQ(GetSelectedUnitIndex(), third) << "slot 1 is tried first; acted and aboard are skipped";
  SelectNextParty();
  EXPECT_EQ(GetSelectedUnitIndex(), first);
  GetGameHeader()->phase = kPhaseProduction;
  // The search resumes after slot 0, so slot 1 comes next, and its acted flag no longer rules it
  // out.
  SelectNextParty();
  EXPECT_EQ(GetSelectedUnitIndex(), acted) << "outside the action phase acted parties count";

  // A slot count from the file beyond 40 is held to the nation's own 40 slots.
  GetGameHeader()->nationInCharge = 4;
  SetController(4, kControllerHuman);
  GetNation(4)->partySlots = 255;
  ResetSelectedHex();
  // Nation n's parties start at index (n - 1) * 40, so nation 4 owns 120 to 159. Three hundred
  // calls are more than the 255 slots claimed, enough for an unbounded counter to run past 39.
  for (int i = 0; i < 300; ++i) SelectNextParty();
  EXPECT_EQ(GetSelectedUnitIndex(), kNoIndex);
  EXPECT_LT(GetNextPartyCounter(), 40);
  // With no slots at all there is nothing to search. The call simply has to return, without
  // dividing by the count or looping on it.
  GetNation(4)->partySlots = 0;
  SelectNextParty();
}

TEST_F(TurnDriver, NextSiteOffersCapitalsAndBasesWithRoomInProduction) {
  GetGameHeader()->phase = kPhaseProduction;
  // A plain city is not offered in production, though it belongs to the nation in charge.
  PlaceSite(1, kSiteCity, 1, 3, 3);
  int full = PlaceSite(2, kSiteArmyBase, 1, 5, 3, 1);
  // The one place of this base is taken, so it has no room for a new party and is passed over. The
  // air base below belongs to nation 2 and is passed over too.
  GetSite(full)->stored[0] = 5;
  PlaceSite(3, kSiteAirBase, 2, 7, 3);
  int base = PlaceSite(4, kSiteNavalBase, 1, 9, 3);
  int capital = PlaceSite(5, kSiteCapital, 1, 11, 3);
  SelectNextSite();
  EXPECT_EQ(GetSelectedSiteIndex(), base);
  SelectNextSite();
  EXPECT_EQ(GetSelectedSiteIndex(), capital);
  SelectNextSite();
  // Sites 4 and 5 are the two that qualify, so the third call wraps round to site 4.
  EXPECT_EQ(GetSelectedSiteIndex(), base);
  // In the action phase: a site holding a party of the nation that has not acted.
  GetGameHeader()->phase = kPhaseAction;
  int tank = PlaceParty(1, 0, kOwTank, 5, 3);
  StoreInSite(tank, full);
  // The place still held the 5 written above, so the tank's own index goes over it. The rule is
  // now turned round: a full base is offered because the party inside can still act.
  GetSite(full)->stored[0] = (u8)tank;
  ResetSelectedHex();
  SelectNextSite();
  EXPECT_EQ(GetSelectedSiteIndex(), full);
  GetGameHeader()->phase = kPhaseSupply;
  ResetSelectedHex();
  // Neither the production rule nor the action rule applies in the supply phase, so the cleared
  // selection stays empty.
  SelectNextSite();
  EXPECT_EQ(GetSelectedSiteIndex(), kNoIndex);
}

int g_notices = 0;
// Runs from within the turn start. Both calls below must merely leave a step pending: if either
// ran a phase, the turn start would begin again inside itself and reach this notice a second time.
int NoticeThatAsksForAPhaseStep(int) {
  ++g_notices;
  OnPhaseStepMessage();  // a WM_PHASESTEP taken by a pump inside the phase
  RunPendingPhases();
  return 1;
}

TEST_F(TurnDriver, APhaseStepAskedForInsideAPhaseIsDeferred) {
  PlaceParty(1, 0, kOwTank, 5, 5);
  g_notices = 0;
  GetDialogHooks()->showMarketNotice = NoticeThatAsksForAPhaseStep;
  RunPendingPhases();
  EXPECT_EQ(g_notices, 1) << "no nested turn start";
  EXPECT_EQ(GetGameHeader()->phase, kPhaseAction);
  EXPECT_EQ(RunQueuedPhaseStep(), 0) << "the deferred step was served by the running loop";
  RequestPhaseStep();
  // Asking and serving are separate here: RequestPhaseStep marks the step, and RunQueuedPhaseStep
  // below carries it out and returns 1.
  EXPECT_EQ(GetGameHeader()->phase, kPhaseAction) << "headless, a request waits to be served";
  EXPECT_EQ(RunQueuedPhaseStep(), 1);
}

TEST_F(TurnDriver, GameDecisionAndEnemies) {
  struct Case {
    const char* name;
    int local;
    int controllers[4];
    // Bit n - 1 stands for nation n, so 1, 2, 4 and 8 are nations allied with themselves alone, 3
    // joins nations 1 and 2, and 7 joins 1 to 3.
    int alliance[4];
    int current;
    int decided;
  } cases[] = {
      {"two enemies", 1, {2, 3, 0, 0}, {1, 2, 4, 8}, 1, 0},
      {"allied only", 1, {2, 3, 0, 0}, {3, 3, 4, 8}, 1, 1},
      {"no person left", 1, {3, 3, 0, 0}, {1, 2, 4, 8}, 1, 1},
      {"local: current has an enemy", 1, {2, 3, 3, 0}, {3, 3, 4, 8}, 3, 0},
      {"local: current allied with all", 1, {2, 3, 3, 0}, {7, 3, 7, 8}, 3, 1},
      {"network: some pair still enemies", 0, {5, 6, 7, 0}, {3, 3, 4, 8}, 1, 0},
      {"network: all allied", 0, {5, 6, 7, 0}, {7, 7, 7, 8}, 1, 1},
  };
  for (const Case& c : cases) {
    SetLocalGame(c.local);
    for (int n = 1; n <= 4; ++n) {
      SetController(n, c.controllers[n - 1]);
      GetNation(n)->allianceBits = (u8)c.alliance[n - 1];
    }
    GetGameHeader()->nationInCharge = (u8)c.current;
    EXPECT_EQ(IsGameDecided(), c.decided) << c.name;
  }
  SetLocalGame(1);
}

TEST_F(TurnDriver, SurrenderReadinessAndPartyCounts) {
  GetGameHeader()->turn = 10;
  for (int slot = 0; slot < 10; ++slot) PlaceParty(2, slot, kOwTank, slot, 20);
  GetNation(2)->siteCounts[0] = 5;
  // Turn 10 with ten parties and five sites is enough for the computer to offer surrender. One
  // more party takes the readiness away.
  EXPECT_EQ(IsComputerReadyToSurrender(2), 1);
  PlaceParty(2, 10, kOwTank, 10, 20);
  EXPECT_EQ(IsComputerReadyToSurrender(2), 0) << "11 parties";
  EXPECT_EQ(CountPartiesOfNation(2), 11);
  EXPECT_EQ(CountDeployedParties(2), 11);
  // Index 43 is slot 3 of nation 2, from (2 - 1) * 40 + 3. The party still exists, but the
  // deployed count falls from 11 to 10.
  Party(40 + 3)->flags = kPartyFlag2;
  EXPECT_EQ(CountDeployedParties(2), 10);
  GetGameHeader()->turn = 9;
  EXPECT_EQ(IsComputerReadyToSurrender(2), 0);
  EXPECT_EQ(IsComputerReadyToSurrender(1), 0) << "a person's nation never offers";
  // Nation numbers outside 1..4 get a plain 0 here and in the count below, instead of indexing the
  // nation table.
  EXPECT_EQ(IsComputerReadyToSurrender(0), 0);
  EXPECT_EQ(CountPartiesOfNation(9), 0);
  EXPECT_EQ(CountSurvivingHumanNations(), 1);
}

// ---- Network: several machines, emulated by swapping the tables ----

struct Machine {
  // Byte copies of the two shared blocks; together with the slot they are what is swapped to play
  // another machine. The list of sent messages is not part of it, so it gathers the traffic of all
  // machines in order.
  std::string mapState, force;
  int slot;
};

// Tells which machine the code is running as. The session hooks below read it, so setting it is
// enough to change from host (slot 0) to guest; slot s plays nation s + 1.
int g_slot = 0;
int OwnSlot() { return g_slot; }
int IsHost() { return g_slot == 0; }
int SlotCountry(int slot) { return slot; }

struct Message {
  std::string kind;
  // For a turn-phase message these are nation, phase and turn. For a request they are nation,
  // request code and 0.
  int a, b, c;
};
std::vector<Message> g_sent;
void RecordSendTurnPhase(int nation, int phase, int turn) { g_sent.push_back({"turn phase", nation, phase, turn}); }
void RecordRequestTurnPhase(int nation, int code) { g_sent.push_back({"request", nation, code, 0}); }

// The length is given explicitly because the blocks may contain zero bytes. The slot is left
// alone; the test sets it once.
void SaveMachine(Machine& m) {
  m.mapState.assign(reinterpret_cast<const char*>(LockMapStateBlock()), kMapStateBlockSize);
  m.force.assign(reinterpret_cast<const char*>(LockForceBlock()), kForceBlockSize);
}
// Overwrites the live tables, so the machine played until now must be saved first or its changes
// are lost.
void LoadMachine(const Machine& m) {
  memcpy(LockMapStateBlock(), m.mapState.data(), kMapStateBlockSize);
  memcpy(LockForceBlock(), m.force.data(), kForceBlockSize);
  g_slot = m.slot;
}

// What a guest does with a turn-and-phase message of the host.
void ReceiveTurnPhase(int nation, int phase, int turn) {
  GameHeader* h = GetGameHeader();
  // A state already reached is ignored. Without this, a repeated message would run the phase again
  // and burn the idle fuel twice.
  if (h->nationInCharge == nation && h->phase == phase && h->turn == turn) return;
  // Entering production means an action phase has just ended, so this machine burns the idle fuel
  // itself. It is done while the header still shows the old phase, before the new one is run.
  if (phase == kPhaseProduction) links::ConsumeIdleAircraftFuel();
  h->nationInCharge = (u8)nation;
  h->phase = (u8)phase;
  h->turn = (u8)turn;
  RunPhase(phase);
}

// Nations 1 to 3 are played from slots 0 to 2, and the game stands at nation 2's action phase in
// turn 3. The relay hooks record messages instead of sending them, so a test delivers them by
// hand.
class NetworkTurnDriver : public OrderWorld {
 protected:
  void SetUp() override {
    OrderWorld::SetUp();
    SetLocalGame(0);
    SessionQueryHooks session = {OwnSlot, SlotCountry, IsHost};
    SetSessionQueryHooks(&session);
    RelayHooks relay = {};
    relay.sendTurnPhase = RecordSendTurnPhase;
    relay.requestTurnPhase = RecordRequestTurnPhase;
    SetRelayHooks(&relay);
    g_sent.clear();
    for (int n = 1; n <= 3; ++n) SetController(n, kControllerNetSlot0 + n - 1);
    GameHeader* h = GetGameHeader();
    h->nationInCharge = 2;
    h->phase = kPhaseAction;
    h->turn = 3;
  }
};

TEST_F(NetworkTurnDriver, TheGuestEndingItsActionPhaseBurnsIdleFuelLikeEveryMachine) {
  int fighter = PlaceParty(2, 0, kOwFighter, 20, 20, 50);
  int tank = PlaceParty(2, 1, kOwTank, 22, 20, 50);
  Party(tank)->flags = kPartyActed;
  PlaceParty(1, 0, kOwFighter, 10, 10, 50);  // another nation's aircraft burns nothing now
  Machine host, guest, other;
  host.slot = 0;
  guest.slot = 1;
  other.slot = 2;
  // The three machines start from identical tables, so a difference at the end can come only from
  // how each one handled the end of the phase.
  SaveMachine(host);
  SaveMachine(guest);
  SaveMachine(other);

  LoadMachine(guest);  // the person at slot 1 ends nation 2's action phase
  EndActionPhase();
  ASSERT_EQ(g_sent.size(), 1u);
  EXPECT_EQ(g_sent[0].kind, "request");
  EXPECT_EQ(g_sent[0].a, 2);
  // A guest does not announce a phase itself. It asks the host, and the one message so far is that
  // request.
  EXPECT_EQ(g_sent[0].b, kRequestEndAction);
  SaveMachine(guest);

  LoadMachine(host);  // the host advances the guest's phase and broadcasts it
  AdvancePhaseForGuest();
  ASSERT_EQ(g_sent.size(), 2u);
  EXPECT_EQ(g_sent[1].kind, "turn phase");
  EXPECT_EQ(g_sent[1].b, kPhaseProduction);
  SaveMachine(host);

  // The guest that asked receives the broadcast like the other one. Its fuel must end at 45 and
  // not 40, whether the burning happened when it ended the phase or when the message came.
  for (Machine* receiver : {&guest, &other}) {
    LoadMachine(*receiver);
    ReceiveTurnPhase(g_sent[1].a, g_sent[1].b, g_sent[1].c);
    SaveMachine(*receiver);
  }

  LoadMachine(host);
  TableImage onHost = TableImage::Take();
  EXPECT_EQ(int(Party(fighter)->fuel), 45);
  EXPECT_EQ(int(Party(tank)->flags), 0);
  LoadMachine(guest);
  // An empty string means that no difference was found between the two images.
  EXPECT_EQ(onHost.FirstDifference(TableImage::Take()), "") << "the guest that ended the phase";
  LoadMachine(other);
  EXPECT_EQ(onHost.FirstDifference(TableImage::Take()), "") << "another guest";
}

TEST_F(NetworkTurnDriver, TheHostEndingItsOwnActionPhaseSendsTheNewPhase) {
  GetGameHeader()->nationInCharge = 1;
  g_slot = 0;
  PlaceParty(1, 0, kOwTank, 5, 5);
  EndActionPhase();
  ASSERT_EQ(g_sent.size(), 1u);
  EXPECT_EQ(g_sent[0].kind, "turn phase");
  EXPECT_EQ(g_sent[0].a, 1);
  EXPECT_EQ(g_sent[0].b, kPhaseProduction);
  EXPECT_EQ(g_sent[0].c, 3);
  g_sent.clear();
  // Slot 2 plays nation 3 while nation 1 is in charge. The command sends neither a phase nor a
  // request.
  g_slot = 2;  // not this machine's nation: nothing
  GetGameHeader()->phase = kPhaseAction;
  EndActionPhase();
  EXPECT_TRUE(g_sent.empty());
}

// Ctrl+F3 in a network game does nothing: on the host and on a guest the person's own phases
// wait for the person, and a flag left over from a local game is not read.
TEST_F(NetworkTurnDriver, AutoPlayDoesNothingInANetworkGame) {
  for (int slot : {0, 1}) {
    g_slot = slot;
    GetGameHeader()->nationInCharge = (u8)(slot + 1);
    PlaceParty(slot + 1, 0, kOwTank, 5 + 3 * slot, 5);
    ToggleAutoPlay();
    EXPECT_EQ(GetAutoPlayFlag(), 0) << "slot " << slot;
    EXPECT_EQ(RunPhase(kPhaseAction), 0) << "slot " << slot << ": the person acts";
    // The phase could also wait while a computer was at work on it, so the thinking flag is
    // checked to show that none was started.
    EXPECT_EQ(GetThinkingFlag(), 0) << "slot " << slot;
    EXPECT_EQ(RunPhase(kPhaseProduction), 0) << "slot " << slot << ": the person produces";
  }
  SetLocalGame(1);  // switched on in a local game, then a network game begins without a reset
  ToggleAutoPlay();
  ASSERT_EQ(GetAutoPlayFlag(), 1);
  SetLocalGame(0);
  g_slot = 0;
  GetGameHeader()->nationInCharge = 1;
  EXPECT_EQ(RunPhase(kPhaseAction), 0);
  EXPECT_EQ(RunPhase(kPhaseProduction), 0);
  ClearAutoPlayFlag();
}

// The host announces a phase before it runs it, so what the phase does and relays (a production,
// a replenishment) reaches every guest after the guest entered the phase itself.
int g_actedWhenSent = -1;
// Has to be set before a phase is announced, since the recording hook below uses it as an index.
int g_watchedParty = -1;
// Captures the acted flag at the moment of sending, then records the message as usual. The flag's
// value tells whether the turn start, which clears it, had run by then.
void RecordActedWhenSent(int nation, int phase, int turn) {
  g_actedWhenSent = GetParty(g_watchedParty)->flags & kPartyActed;
  RecordSendTurnPhase(nation, phase, turn);
}

TEST_F(NetworkTurnDriver, TheHostAnnouncesAPhaseBeforeItRunsIt) {
  g_slot = 0;
  GetGameHeader()->nationInCharge = 1;
  GetGameHeader()->phase = kPhaseTurnStart;
  g_watchedParty = PlaceParty(1, 0, kOwTank, 5, 5);
  Party(g_watchedParty)->flags = kPartyActed;  // the turn start clears it
  GetRelayHooks()->sendTurnPhase = RecordActedWhenSent;
  // Marks a step as due without running it. On the host of a network game one RunPendingPhases
  // call then completes a single phase, so there is one message and the game stands at supply.
  SetPhaseStepPending();
  RunPendingPhases();
  ASSERT_EQ(g_sent.size(), 1u);
  EXPECT_EQ(g_sent[0].b, kPhaseTurnStart);
  EXPECT_EQ(g_actedWhenSent, kPartyActed) << "sent before the turn start ran";
  EXPECT_EQ(Party(g_watchedParty)->flags & kPartyActed, 0) << "then run";
  EXPECT_EQ(GetGameHeader()->phase, kPhaseSupply);
}

TEST_F(NetworkTurnDriver, TheHostStepsOnePhaseAtATimeAndSendsEachState) {
  g_slot = 0;
  GetGameHeader()->nationInCharge = 1;
  GetGameHeader()->phase = kPhaseTurnStart;
  PlaceParty(1, 0, kOwTank, 5, 5);
  SetPhaseStepPending();
  // Each call announces and completes one phase and leaves the next step pending. In contrast to a
  // local game, the loop does not run on by itself.
  for (int i = 0; i < 4; ++i) RunPendingPhases();  // phases 0-3 complete
  EXPECT_EQ(GetGameHeader()->phase, kPhaseAction);
  EXPECT_TRUE(IsPhaseStepPending());
  RunPendingPhases();  // the person here must act: the step waits
  EXPECT_FALSE(IsPhaseStepPending());
  EXPECT_EQ(GetGameHeader()->phase, kPhaseAction);
  ASSERT_EQ(g_sent.size(), 5u);
  // Phases 0 to 3 were sent as they completed, and the fifth call sent phase 4 before waiting on
  // it, which makes five messages numbered 0 to 4.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(g_sent[i].b, i);
  g_slot = 1;  // a guest never steps
  RunPendingPhases();
  EXPECT_EQ(g_sent.size(), 5u);
}

TEST_F(NetworkTurnDriver, TheHostEndsTheGameAtTheTurnLimitWithTheSignal) {
  g_slot = 0;
  GetGameHeader()->turnLimit = 3;
  // Turn 3 has reached the limit of 3, so no new turn begins and the result is 0.
  EXPECT_EQ(AdvanceTurn(), 0);
  EXPECT_TRUE(IsGameOverDeclared());
  ASSERT_EQ(g_sent.size(), 1u);
  // The end of the game travels as an ordinary turn-phase message with kPhaseNothing and turn 0, a
  // pair that no running turn has.
  EXPECT_EQ(g_sent[0].b, kPhaseNothing);
  EXPECT_EQ(g_sent[0].c, 0);
  // The same process plays the guest next, so the host's declaration must be cleared or it would
  // be taken for the guest's.
  ClearGameOverDeclared();
  g_slot = 1;  // a guest learns the end from the host
  EXPECT_EQ(AdvanceTurn(), 0);
  EXPECT_FALSE(IsGameOverDeclared());
}

}  // namespace

namespace {

// No starting phase is set here; the tests that depend on one write it to the header themselves.
class TurnDriverFrame : public OrderWorld {};

// The number of pump calls after which the frame counts as active. With 0 it is active from the
// start.
int g_activeAfter = 0;
int g_pumps = 0;
std::vector<int> g_flash;
int g_chimes = 0;
// The pump answers 1 for a message handled, 0 for an idle pass and -1 for quit. Alternating the
// first two makes the wait go through both kinds of pass.
int FakePump() {
  ++g_pumps;
  return g_pumps % 2;  // a message, then an idle pass, and so on
}
int FakeFrameActive() { return g_pumps >= g_activeAfter; }
void RecordFlash(int on) { g_flash.push_back(on); }
void CountChime(int) { ++g_chimes; }

TEST_F(TurnDriverFrame, WaitForLocalPlayerWaitsForTheFrameAndPlaysTheChimes) {
  struct Case {
    const char* name;
    int activeAfter, chimeSw, chimeCnt, chimes;
    // The expected calls in order: 1 switches the caption flash on and 0 switches it off. An empty
    // list means the caption was never touched.
    std::vector<int> flash;
  } cases[] = {
      {"inactive frame: flash, wait, two chimes", 9, 1, 2, 2, {1, 0}},
      {"inactive frame, chimes off", 9, 0, 2, 0, {1, 0}},
      {"active frame: only the chimes", 0, 1, 3, 3, {}},
      {"active frame, chimes off: nothing", 0, 0, 3, 0, {}},
  };
  for (const Case& c : cases) {
    g_activeAfter = c.activeAfter;
    g_pumps = 0;
    g_flash.clear();
    g_chimes = 0;
    GetFrameHooks()->pumpMessage = FakePump;
    GetFrameHooks()->isMainFrameActive = FakeFrameActive;
    GetFrameHooks()->setCaptionFlash = RecordFlash;
    GetSoundHooks()->playChime = CountChime;
    GetEnvironmentSettings()->chimeSw = (u8)c.chimeSw;
    GetEnvironmentSettings()->chimeCnt = (u8)c.chimeCnt;
    WaitForLocalPlayer();
    EXPECT_EQ(g_chimes, c.chimes) << c.name;
    EXPECT_EQ(g_flash, c.flash) << c.name;
    // The inactive rows must pump until the ninth call makes the frame active. The active rows
    // have no minimum to meet.
    if (c.activeAfter) {
      EXPECT_GE(g_pumps, c.activeAfter) << c.name;
    }
  }
  SetController(1, kControllerComputer);  // not played here: no wait at all
  g_pumps = 0;
  WaitForLocalPlayer();
  EXPECT_EQ(g_pumps, 0);
}

int QuitAtOnce() { return -1; }

TEST_F(TurnDriverFrame, TheQuitMessageEndsThePumps) {
  GetFrameHooks()->pumpMessage = QuitAtOnce;
  // With no hook the frame counts as inactive, so the quit result is the one thing that can end
  // the wait below.
  GetFrameHooks()->isMainFrameActive = nullptr;  // never active
  GetGameHeader()->phase = kPhaseTurnStart;
  WaitForLocalPlayer();  // returns although the frame never becomes active
  RunPendingPhases();    // takes the quit message before any phase runs
  EXPECT_EQ(GetGameHeader()->phase, kPhaseTurnStart);
}

TEST_F(TurnDriverFrame, InitGameProgressStartsOnceAndKeepsALoadedPosition) {
  GameHeader* h = GetGameHeader();
  h->started = 0;
  h->turn = 7;
  h->nationInCharge = 3;
  h->phase = 4;
  // With started at 0 the leftover turn 7, nation 3 and phase 4 are thrown away for turn 1, nation
  // 1 and phase 0, and started becomes 1.
  InitGameProgress();
  EXPECT_EQ(h->turn, 1);
  EXPECT_EQ(h->nationInCharge, 1);
  EXPECT_EQ(h->phase, 0);
  EXPECT_EQ(h->started, 1);
  h->turn = 7;
  h->nationInCharge = 2;
  h->phase = 5;
  // Now started is 1, as in a loaded game, so the position must survive. A reset here would send a
  // saved game back to its first turn.
  InitGameProgress();
  EXPECT_EQ(h->turn, 7);
  EXPECT_EQ(h->nationInCharge, 2);
  EXPECT_EQ(h->phase, 5);
  EXPECT_EQ(h->sightNation, 1) << "a computer's turn keeps the last person's view";
}

TEST_F(TurnDriverFrame, BadPositionsAndNationsFromFilesIndexNothingOutside) {
  GameHeader* h = GetGameHeader();
  h->phase = kPhaseAction;
  int lost = OrderWorld::PlaceParty(1, 1, kOwTank, 5, 5);
  // The cell gives up the party before its coordinates are changed, so no cell still points at a
  // party that claims to be elsewhere.
  GetHexCell(5, 5)->party = kNoIndex;
  Party(lost)->x = 60;
  Party(lost)->y = 200;
  SelectNextParty();
  EXPECT_EQ(GetSelectedUnitIndex(), kNoIndex) << "a party off the map is not offered";
  // One number below the range of 1..4 and two above it. RunPhase treats them like a nation out of
  // play and lets the phase pass.
  for (int nation : {0, 5, 200}) {
    h->nationInCharge = (u8)nation;
    EXPECT_EQ(RunPhase(kPhaseAction), 1) << nation;
    // This call and the two selections below have no result to compare; they must return without
    // touching a nation's entry that does not exist.
    ClearActedFlags();
    SelectNextParty();
    SelectNextSite();
    EXPECT_EQ(CountDeployedParties(nation), 0);
    SelectNextNation();
    // The cycle recovers from a bad number by finding a real nation, so play can go on from a
    // damaged file.
    EXPECT_TRUE(IsNationInPlay(h->nationInCharge)) << "a nation in play is found from " << nation;
  }
  GetHexCell(6, 6)->terrain = 200;  // a terrain code outside the table
  int infantry = OrderWorld::PlaceParty(1, 2, kOwInfantry, 6, 6);
  // The infantry can still be selected on the unknown terrain; what it loses is the command that
  // would have to look that terrain up.
  ASSERT_TRUE(Select(infantry));
  UpdateCommandButtons();
  EXPECT_EQ(GetCommandButtonState(2), 0) << "no transform on an unknown terrain";
}

}  // namespace
